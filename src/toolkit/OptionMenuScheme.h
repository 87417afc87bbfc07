#pragma once

#include <string_view>

#include "Helpers/base/Color.h"
#include "toolkit/DrawContext.h"

namespace VXUI {

inline constexpr std::string_view kMenuSeparator = "-";

/// The measures and colours of a menu that draws its own items, starting from the system's. The popups of
/// this platform draw themselves and never ask it.
class COptionMenuScheme : public CReferenceCounter {
public:
    COptionMenuScheme();

    /// Any item but a separator keeps the width that `itemSize` comes with.
    virtual void getItemSize(std::string_view text, CDrawContext* context, CPoint& itemSize) const;
    virtual void drawItem(std::string_view /*text*/, long /*id*/, long /*state*/, CDrawContext* /*context*/,
                          const CRect& /*rect*/) {}

    CColor m_backgroundColor;
    CColor m_selectionColor;
    CColor m_textColor;
    CColor m_highlightedTextColor;
    CColor m_greyedTextColor;
};

}  // namespace VXUI
