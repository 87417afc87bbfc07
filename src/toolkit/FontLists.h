#pragma once

#include <array>
#include <string_view>

#include "toolkit/Fonts.h"

namespace VXUI {

/// The typeface's glyphs as display lists of one context.
class FontLists {
public:
    /// In the current context. It also fills in the measures that `glTextWidth` uses.
    FontLists();
    void deleteLists();

    /// At the raster position. Codes above 126, and image fonts, draw nothing.
    void draw(std::string_view text, EOGLFont font) const;

private:
    std::array<unsigned, kTypefaceSlotCount> m_listBases{};
};

}  // namespace VXUI
