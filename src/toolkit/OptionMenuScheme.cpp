#include "toolkit/OptionMenuScheme.h"

#include "Helpers/base/SourceStamp.h"
#include "platform/MenuColors.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

constexpr int kItemHeight = 18;
constexpr int kSeparatorWidth = 6;

CColor WithoutAlpha(platform::Rgb rgb) {
    return {rgb.red, rgb.green, rgb.blue, 0};
}

}  // namespace

COptionMenuScheme::COptionMenuScheme() {
    const platform::MenuColors system = platform::SystemMenuColors();
    m_backgroundColor = WithoutAlpha(system.background);
    m_selectionColor = WithoutAlpha(system.selection);
    m_textColor = WithoutAlpha(system.text);
    m_highlightedTextColor = WithoutAlpha(system.highlightedText);
    m_greyedTextColor = WithoutAlpha(system.greyedText);
}

void COptionMenuScheme::getItemSize(std::string_view text, CDrawContext* /*context*/,
                                    CPoint& itemSize) const {
    itemSize = {text == kMenuSeparator ? kSeparatorWidth : itemSize.h, kItemHeight};
}

}  // namespace VXUI
