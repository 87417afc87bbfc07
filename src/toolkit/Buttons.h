#pragma once

#include "toolkit/Control.h"

// The background of either button holds two pictures, one above the other: for 0, and for any other value.

namespace VXUI {

/// Each click switches between 0 and 1.
class COnOffButton : public CControl {
public:
    // Styles. With any other the listener is not told.
    static constexpr long kNotifyAfterDrawing = 0;
    static constexpr long kNotifyBeforeDrawing = 1;

    COnOffButton(const CRect& viewSize, CControlListener* controlListener, long controlTag, CBitmap* bitmap,
                 long buttonStyle = kNotifyAfterDrawing);

    virtual long getStyle() const { return style; }
    virtual void setStyle(long buttonStyle) { style = buttonStyle; }

    void drawOGL() override;
    void mouse(CDrawContext* context, CPoint& where, long buttons) override;
    bool isTypeOf(std::string_view name) const override;

protected:
    long style;
};

/// 1 while it is held down with the pointer on it. The listener always hears it return to 0.
class CKickButton : public CControl {
public:
    CKickButton(const CRect& viewSize, CControlListener* controlListener, long controlTag, CBitmap* bitmap,
                const CPoint& bitmapOffset = {});
    CKickButton(const CRect& viewSize, CControlListener* controlListener, long controlTag, int imageHeight,
                CBitmap* bitmap, const CPoint& bitmapOffset = {});

    void drawOGL() override;
    void mouse(CDrawContext* context, CPoint& where, long buttons) override;
    bool isTypeOf(std::string_view name) const override;

protected:
    // Only kept: the drawing goes by the bitmap's own height.
    CPoint offset;
    int heightOfOneImage;

private:
    void followPress(CDrawContext* context);
};

}  // namespace VXUI
