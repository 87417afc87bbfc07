#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Doubles the characters of `special` in `text`, so that FLTK shows them. It takes '@' for the start of a
/// symbol in every label, and '&' for the mark of a shortcut in menus and buttons.
inline std::string EscapeLabel(std::string_view text, std::string_view special) {
    std::string label;
    for (const char character : text) {
        label.append(special.find(character) == std::string_view::npos ? 1 : 2, character);
    }
    return label;
}

}  // namespace platform
