#include "Helpers/controls/TextButton.h"

#include <algorithm>
#include <array>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

using namespace VXUI;

namespace {

constexpr CColor kHoverBrightening{20, 20, 20, 0};
constexpr std::array kOffAndOn{"off", "on"};
constexpr CPoint kTextPadding{4, 2};

CRect PlaceAt(CPoint position, CHoriTxtAlign align, int width, int height) {
    switch (align) {
        case CHoriTxtAlign::Left: return CRect::At(position, width, height);
        case CHoriTxtAlign::Center: return CRect::At(position - CPoint{width / 2, 0}, width / 2 * 2, height);
        default: return CRect::At(position - CPoint{width, 0}, width, height);
    }
}

}  // namespace

CTextButton::CTextButton(const CRect& viewSize, CControlListener* controlListener, std::string_view text,
                         EOGLFont font, bool showHand, const char* textOnHover)
    : CStaticText(viewSize, text, font), handCursor(showHand), m_normalText(GetText()) {
    listener = controlListener;
    backColor = kBlankCColor;
    if (textOnHover != nullptr) {
        SetHoverText(textOnHover);
    }
}

void CTextButton::SetText(std::string_view text) {
    m_normalText = text;
    ShowCurrentText();
}

void CTextButton::SetHoverText(std::string_view text) {
    hoverText = text;
    hasHoverText = true;
    ShowCurrentText();
}

void CTextButton::SetHovering(bool isHovering) {
    hovering = isHovering;
    ShowCurrentText();
}

void CTextButton::ShowCurrentText() {
    ShowText(hovering && hasHoverText ? hoverText : m_normalText);
}

void CTextButton::setBackColor(CColor colour) {
    CStaticText::setBackColor(colour);
    if (colour != kBlankCColor) {
        hoverColor = AddColorSaturated(colour, kHoverBrightening);
    }
}

void CTextButton::drawOGL() {
    if (const CColor fill = hovering ? hoverColor : backColor; fill != kBlankCColor) {
        glFillRect(size, fill);
    }
    CStaticText::drawOGL();
}

void CTextButton::mouse(CDrawContext* context, CPoint& /*where*/, long buttons) {
    toggleOnLeftClick(context, buttons);
}

void CTextButton::mouseMove(CDrawContext* /*context*/, CPoint& /*where*/, long /*buttons*/) {
    if (handCursor) {
        HookMouseMove(this, CursorKind::Hand, true);
    }
    SetHovering(true);
    MakeCurrentHook();
}

void CTextButton::MouseMovedAway(CDrawContext* /*context*/) {
    SetHovering(false);
    if (handCursor) {
        HookMouseMove(this, CursorKind::Default, true);
    }
}

CTextOnOffButton::CTextOnOffButton(CPoint position, CControlListener* controlListener, CHoriTxtAlign align,
                                   const char* const* twoTexts, EOGLFont font, bool showHand)
    : CTextButton({}, controlListener, "", font, showHand),
      texts(twoTexts != nullptr ? twoTexts : kOffAndOn.data()) {
    const int textWidth = std::max(glTextWidth(texts[0], font), glTextWidth(texts[1], font));
    size = mouseableArea =
        PlaceAt(position, align, textWidth + kTextPadding.h, glFontHeight(font) + kTextPadding.v);
}

void CTextOnOffButton::setValue(float newValue) {
    SetText(texts[newValue == 0.0f ? 0 : 1]);
    CTextButton::setValue(newValue);
}
