#pragma once

#include "toolkit/Control.h"

namespace VXUI {

/// A row of LEDs, from one picture with all of them lit and one with none. It has no drawing of its own.
class CVuMeter : public CControl {
public:
    CVuMeter(const CRect& viewSize, CBitmap* onBitmap, CBitmap* offBitmap, int ledCount, long meterStyle = 0);

    virtual void setDecreaseStepValue(float step) { m_fDecreaseStep = step; }

    /// Leaves the old value alone.
    void setDirty(bool isDirty) override { dirty = isDirty; }
    bool attached(CView* parent) override;
    bool isTypeOf(std::string_view name) const override;

protected:
    Ref<CBitmap> m_pOnBitmap;
    Ref<CBitmap> m_pOffBitmap;
    int nbLed;
    long style;
    float m_fDecreaseStep = 0.1f;
    // The view's rectangle with its corners in order.
    CRect m_onRect;
    CRect m_offRect;
};

}  // namespace VXUI
