#include "toolkit/ParamDisplay.h"

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace VXUI {

CParamDisplay::CParamDisplay(const CRect& viewSize, CBitmap* bitmap, long displayStyle)
    : CControl(viewSize, nullptr, 0, bitmap), style(displayStyle) {
    if (hasStyle(kStartsClean)) {
        CControl::setDirty(false);
    }
}

void CParamDisplay::setStringConvert(ValueToTextWithData convert, void* data) {
    m_pStringConvertWithData = convert;
    userData = data;
}

bool CParamDisplay::convertValueToText(std::span<char> text) const {
    if (m_pStringConvertWithData != nullptr) {
        m_pStringConvertWithData(value, text, userData);
    } else if (stringConvert != nullptr) {
        stringConvert(value, text);
    } else {
        return false;
    }
    return true;
}

void CParamDisplay::drawText(std::string_view text) const {
    glDrawViewText(this, size, text, fontColor, horiTxtAlign, fontID);
}

bool CParamDisplay::isTypeOf(std::string_view name) const {
    return name == "CParamDisplay" || CControl::isTypeOf(name);
}

CTextLabel::CTextLabel(const CRect& viewSize, const char* text, CBitmap* bitmap, long displayStyle)
    : CParamDisplay(viewSize, bitmap, displayStyle) {
    CTextLabel::setText(text);
}

void CTextLabel::setText(const char* text) {
    m_text = text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

bool CTextLabel::isTypeOf(std::string_view name) const {
    return name == "CTextLabel" || CParamDisplay::isTypeOf(name);
}

}  // namespace VXUI
