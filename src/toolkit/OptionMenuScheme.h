#pragma once

#include <string_view>

#include "Helpers/base/Color.h"
#include "toolkit/DrawContext.h"

namespace VXUI {

inline constexpr std::string_view kMenuSeparator = "-";

/// The base for menus that draw their own items. It starts with the colours of the system's menus.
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
