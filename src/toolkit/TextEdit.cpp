#include "toolkit/TextEdit.h"

#include <array>

#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "toolkit/Frame.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

platform::Rgb RgbOf(CColor colour) {
    return {colour.red, colour.green, colour.blue};
}

platform::TextAlign FieldAlign(CHoriTxtAlign align) {
    switch (align) {
        case CHoriTxtAlign::Left: return platform::TextAlign::Left;
        case CHoriTxtAlign::Right: return platform::TextAlign::Right;
        default: return platform::TextAlign::Center;
    }
}

}  // namespace

CTextEdit::CTextEdit(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                     std::string_view text, CBitmap* bitmap, long displayStyle)
    : CParamDisplay(viewSize, bitmap, displayStyle), m_text(text.substr(0, kMaxTextLength)) {
    listener = controlListener;
    tag = controlTag;
    focusWanted = true;
}

void CTextEdit::setText(std::string_view text) {
    changeLook(m_text, text.substr(0, kMaxTextLength));
}

void CTextEdit::getText(std::span<char> out) const {
    CopyText(out, m_text);
}

void CTextEdit::setTextEditConvert(TextToShownWithData convert, void* data) {
    m_pEditConvertWithData = convert;
    userData = data;
}

std::string_view CTextEdit::shownText(std::span<char> buffer) {
    if (m_pEditConvertWithData != nullptr) {
        m_pEditConvertWithData(m_text, buffer, userData);
    } else if (m_pEditConvert != nullptr) {
        m_pEditConvert(m_text, buffer);
    } else if (convertValueToText(buffer)) {
        m_text = TextOf(buffer).substr(0, kMaxTextLength);
    } else {
        return m_text;
    }
    return TextOf(buffer);
}

void CTextEdit::drawOGL() {
    if (!isEditing()) {
        glFillRect(size, backColor);
        // Always in the font of the edit field, whatever the display's own.
        std::array<char, kMaxTextLength + 1> buffer{};
        glDrawViewText(this, size, shownText(buffer), fontColor, horiTxtAlign, EOGLFont::Small);
    }
    setDirty(false);
}

void CTextEdit::mouse(CDrawContext* context, CPoint& /*where*/, long buttons) {
    if (isEditClick(context, buttons) && (!hasStyle(kOpensOnDoubleClick) || isDoubleClick())) {
        beginTyping(context);
    }
}

bool CTextEdit::isEditClick(CDrawContext* context, long buttons) {
    buttons = clickButtons(context, buttons);
    return !listenerTakesClick(context, buttons) && hasLeftButton(buttons) && getFrame() != nullptr &&
           getFrame()->getFocusView() != this;
}

void CTextEdit::beginTyping(CDrawContext* context) {
    m_edit.emplace(*this);
    takeFocus(context);
    if (!isEditing()) {
        looseFocus(context);
    }
}

platform::EditFieldStyle CTextEdit::fieldStyle() const {
    return {.textColor = RgbOf(fontColor),
            .backColor = RgbOf(backColor),
            .align = FieldAlign(horiTxtAlign),
            .maxBytes = kMaxTextLength};
}

void CTextEdit::takeFocus(CDrawContext* /*context*/) {
    if (isEditing() || !isAttached()) {
        return;
    }
    bWasReturnPressed = false;
    CPoint corner = size.topLeft();
    localToFrame(corner);
    const platform::Rect area{corner.h, corner.v, size.width() + 1, size.height() + 1};
    m_pField = platform::EditField::Create(getFrame()->getWindow(), area, m_text, fieldStyle(),
                                           [this](platform::EditEnd how) { fieldEnded(how); });
}

void CTextEdit::fieldEnded(platform::EditEnd how) {
    bWasReturnPressed = how == platform::EditEnd::ReturnKey;
    Guarded([this] { looseFocus(nullptr); });
}

void CTextEdit::looseFocus(CDrawContext* /*context*/) {
    const CFrame::HandlerScope handler(getFrame());
    const Ref<CTextEdit> keepAlive(this);

    // Field and bracket go first, so that the frame's answering call finds nothing left to do.
    const std::optional<std::string> typed = isEditing() ? std::optional(m_pField->Text()) : std::nullopt;
    m_pField.reset();
    m_edit.reset();
    if (getFrame() != nullptr && getFrame()->getFocusView() == this) {
        getFrame()->setFocusView(nullptr);
    }
    if (!typed || !isAttached()) {
        return;
    }
    setText(*typed);
    notifyListener();
    doIdleStuff();
    if (CView* parent = getParentView()) {
        parent->notify(this, kMsgLooseFocus);
    }
}

bool CTextEdit::removed(CView* parent) {
    m_pField.reset();
    m_edit.reset();
    return CParamDisplay::removed(parent);
}

bool CTextEdit::isTypeOf(std::string_view name) const {
    return name == "CTextEdit" || CParamDisplay::isTypeOf(name);
}

}  // namespace VXUI
