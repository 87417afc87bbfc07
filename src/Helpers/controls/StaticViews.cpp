#include "Helpers/controls/StaticViews.h"

#include <array>
#include <cstdarg>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"

VX_SOURCE_STAMP();

namespace {

/// The editor's tag for a control that stands for no parameter.
constexpr long kStaticTag = 9999;

}  // namespace

CStaticText::CStaticText(const CRect& viewSize, std::string_view text, VXUI::EOGLFont font,
                         VXUI::CBitmap* bitmap)
    : CParamDisplay(viewSize, bitmap), m_text(text.substr(0, kMaxTextLength)) {
    transparency = true;
    fontID = font;
    tag = kStaticTag;
}

void CStaticText::ShowText(std::string_view text) {
    m_text = text.substr(0, kMaxTextLength);
    setDirty(true);
}

void CStaticText::sprintf(const char* format, ...) {
    if (format == nullptr) {
        return;
    }
    std::array<char, kMaxTextLength + 1> buffer{};
    std::va_list arguments;
    va_start(arguments, format);
    const std::string_view text = FormatTextV(buffer, format, arguments);
    va_end(arguments);
    SetText(text);
}

CStaticRect::CStaticRect(const CRect& viewSize, const CColor& colour)
    : CControl(viewSize, nullptr, 0, nullptr), m_colour(colour) {}

void CStaticRect::drawOGL() {
    VXUI::glFillRect(size, m_colour);
}

CStaticBitmap::CStaticBitmap(const CRect& viewSize, VXUI::CBitmap* bitmap)
    : CControl(viewSize, nullptr, 0, bitmap) {}
