#pragma once

#include <cstdint>
#include <optional>

#include "toolkit/VuMeter.h"

/// An upright LED meter with a logarithmic scale, which holds its peak for a moment.
class CLogVuMeter : public VXUI::CVuMeter {
public:
    using CVuMeter::CVuMeter;

    /// A linear level: 0.03 lights the first LED and 1 the last.
    void SetLevel(float level, float unused = 0.0f);
    /// Brings the held peak, and so the LEDs, up to date. `drawOGL` then paints them.
    virtual void draw(VXUI::CDrawContext* context);

    void drawOGL() override;

protected:
    float m_fLevel = 0.0f;
    float heldValue = 0.0f;

private:
    std::optional<uint32_t> m_nHeldUntil;
    int m_nDarkLeds = nbLed;
};
