#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Window.h"

namespace platform {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

enum class TextAlign { Left, Center, Right };

struct EditFieldStyle {
    Rgb textColor;
    Rgb backColor;
    TextAlign align = TextAlign::Left;
    std::string_view fontFamily = "Verdana";
    int fontHeight = 11;
    size_t maxBytes = 255;  ///< of UTF-8
};

enum class EditEnd { ReturnKey, FocusLost };

/// One line of text for the user to edit, lying over its parent. It shows until it is destroyed.
class EditField final : public Window {
public:
    /// Takes the keyboard, with all of `text` selected. `onEnd` runs at most once, from the event loop, and
    /// never because the field or its parent is destroyed; it will usually read the text and destroy the
    /// field. Null without a parent.
    static std::unique_ptr<EditField> Create(WindowHandle parent, const Rect& area, std::string_view text,
                                             const EditFieldStyle& style, std::function<void(EditEnd)> onEnd);

    /// Also after the parent has been destroyed.
    const std::string& Text() const { return m_text; }

private:
    EditField() = default;

    std::string m_text;
};

}  // namespace platform
