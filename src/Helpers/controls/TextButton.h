#pragma once

#include <string>
#include <string_view>

#include "Helpers/controls/StaticViews.h"
#include "toolkit/MouseMoveAwayHook.h"

/// A text that lights up under the mouse, where it may also read differently. Clicks are commands: each
/// toggles the value and tells the listener, outside any edit.
class CTextButton : public CStaticText, public CMouseMoveAwayHook {
public:
    CTextButton(const CRect& viewSize, VXUI::CControlListener* controlListener, std::string_view text,
                VXUI::EOGLFont font, bool showHand, const char* textOnHover = nullptr);

    void SetText(std::string_view text) override;
    void SetHoverText(std::string_view text);
    /// The hover colour follows, a little brighter. `kBlankCColor` fills nothing and leaves that colour.
    void setBackColor(CColor colour) override;

    void drawOGL() override;
    void mouse(VXUI::CDrawContext* context, CPoint& where, long buttons) override;
    void mouseMove(VXUI::CDrawContext* context, CPoint& where, long buttons) override;
    void MouseMovedAway(VXUI::CDrawContext* context) override;

    CColor hoverColor{255, 255, 255, 64};
    bool handCursor;

private:
    void ShowCurrentText();
    void SetHovering(bool isHovering);

    bool hasHoverText = false;
    bool hovering = false;
    std::string m_normalText;
    std::string hoverText;
};

/// A text button that reads one text for 0 and another otherwise, and is just large enough for both.
class CTextOnOffButton : public CTextButton {
public:
    /// `align` tells whether `position` is the left end, the middle or the right end of the top edge.
    /// `twoTexts` must outlive the button; null stands for "off" and "on".
    CTextOnOffButton(CPoint position, VXUI::CControlListener* controlListener, VXUI::CHoriTxtAlign align,
                     const char* const* twoTexts, VXUI::EOGLFont font, bool showHand);

    void setValue(float newValue) override;

private:
    const char* const* texts;
};
