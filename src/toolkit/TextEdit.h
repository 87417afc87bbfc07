#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/EditField.h"
#include "toolkit/ParamDisplay.h"

namespace VXUI {

/// What a text edit tells its parent after an edit.
inline constexpr char kMsgLooseFocus[] = "LooseFocus";

/// A line of text that a click opens for typing. The listener hears once, when Return or the loss of the
/// focus ends the edit. An edit whose control is removed or whose window closes is dropped without a word.
class CTextEdit : public CParamDisplay {
public:
    /// A style bit: only a double click opens the edit.
    static constexpr long kOpensOnDoubleClick = 8192;
    static constexpr size_t kMaxTextLength = 255;

    using TextToShown = void (*)(std::string_view text, std::span<char> shown);
    using TextToShownWithData = void (*)(std::string_view text, std::span<char> shown, void* userData);

    CTextEdit(const CRect& viewSize, CControlListener* controlListener, long controlTag,
              std::string_view text = {}, CBitmap* bitmap = nullptr, long displayStyle = 0);

    /// A typed text arrives here too, before the listener hears of it.
    virtual void setText(std::string_view text);
    const std::string& getText() const { return m_text; }
    virtual void getText(std::span<char> out) const;

    /// These change only what is shown. They go before the display's value converters, which replace the
    /// text itself.
    virtual void setTextEditConvert(TextToShownWithData convert, void* data);
    virtual void setTextEditConvert(TextToShown convert) { m_pEditConvert = convert; }

    bool isEditing() const { return m_pField != nullptr; }

    void drawOGL() override;
    void mouse(CDrawContext* context, CPoint& where, long buttons) override;
    void takeFocus(CDrawContext* context) override;
    void looseFocus(CDrawContext* context) override;
    bool removed(CView* parent) override;
    bool isTypeOf(std::string_view name) const override;

    /// Whether Return ended the last edit.
    bool bWasReturnPressed = false;

protected:
    /// Whether a click is one that may open the edit, once the listener has had its say.
    bool isEditClick(CDrawContext* context, long buttons);
    void beginTyping(CDrawContext* context);

private:
    std::string_view shownText(std::span<char> buffer);
    platform::EditFieldStyle fieldStyle() const;
    void fieldEnded(platform::EditEnd how);

    std::string m_text;
    TextToShown m_pEditConvert = nullptr;
    TextToShownWithData m_pEditConvertWithData = nullptr;
    std::optional<EditBracket> m_edit;
    std::unique_ptr<platform::EditField> m_pField;
};

}  // namespace VXUI
