#pragma once

#include <span>

#include "Helpers/controls/TextEditExtended.h"
#include "toolkit/MouseMoveAwayHook.h"

/// A number that the user drags up and down, turns with the wheel, or types after a double click.
class CTextDrag : public CTextEditExtended, public CMouseMoveAwayHook {
public:
    enum class ETextDragType {
        Linear,
        TenthOctaves,  ///< whole numbers; linear with Shift
        Logarithmic,   ///< needs a range above 0
    };

    CTextDrag(const CRect& viewSize, VXUI::CControlListener* controlListener, long controlTag,
              std::string_view text = {}, VXUI::CBitmap* bitmap = nullptr, long displayStyle = 0);

    /// Also writes the text.
    void setValue(float newValue) override;
    /// What the text says, and so rounded as the format rounds; within the range.
    float getValue() const override;
    float ConvertParamToValue(float param) const override;
    float ConvertValueToParam(float shown) const override;

    static void FormatValue(float number, std::span<char> text, const char* format);
    static void TextToValue(std::string_view text, float& number);

    void mouse(VXUI::CDrawContext* context, CPoint& where, long buttons) override;
    virtual void captureMouse(VXUI::CDrawContext* context, CPoint& where, long buttons);
    using CTextEditExtended::onWheel;
    bool onWheel(VXUI::CDrawContext* context, const CPoint& where, float distance) override;
    /// Nothing is added to the text edit's drawing.
    virtual void draw(VXUI::CDrawContext* /*context*/) {}

    // The formats are printf's, for one number, and must outlive the control.
    const char* m_pszFormat = "%f";         ///< null leaves the text alone
    const char* thousandsFormat = nullptr;  ///< from 1000 up, for a thousandth of the number: "%.1fk"
    ETextDragType m_type = ETextDragType::Linear;
    float displayScale = 1.0f;  ///< the number shown is the value times this

protected:
    float ValueOfText() const override;

private:
    float DraggedValue(float startValue, int pixelsDown, bool fine) const;
    float LogPosition(float shown) const;
    float ValueAtLogPosition(float position) const;
};
