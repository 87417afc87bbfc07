#include "Helpers/controls/TextEditExtended.h"

#include "Helpers/base/Formatters.h"
#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

constexpr CColor kDefaultBackColor{100, 100, 100, 255};

}  // namespace

CTextEditExtended::CTextEditExtended(const CRect& viewSize, VXUI::CControlListener* controlListener,
                                     long controlTag, std::string_view text, VXUI::CBitmap* bitmap,
                                     long displayStyle)
    : CTextEdit(viewSize, controlListener, controlTag, text, bitmap, displayStyle) {
    backColor = kDefaultBackColor;
}

void CTextEditExtended::setText(std::string_view text) {
    CTextEdit::setText(text);
    setValue(ValueOfText());
    bounceValue();
}

float CTextEditExtended::ValueOfText() const {
    return ParseValueWithK(getText());
}
