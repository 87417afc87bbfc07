#include "Helpers/controls/LogVuMeter.h"

#include <cmath>

#include "Helpers/base/SourceStamp.h"
#include "platform/Clock.h"

VX_SOURCE_STAMP();

namespace {

constexpr float kLowestLevel = 0.03f;
constexpr uint32_t kHoldMs = 1500;
constexpr float kFallPerMs = 0.05f;

}  // namespace

void CLogVuMeter::SetLevel(float level, float /*unused*/) {
    m_fLevel = level;
    const float slope = (nbLed - 1) / (std::log(1.0f / kLowestLevel) * nbLed);
    setValue(Limit(1.0f + slope * std::log(level), 0.0f, 1.0f));
}

void CLogVuMeter::draw(VXUI::CDrawContext* /*context*/) {
    const uint32_t now = platform::TickCount();
    if (const auto overdueMs = static_cast<int32_t>(now - m_nHeldUntil.value_or(now)); overdueMs > 0) {
        heldValue -= kFallPerMs * overdueMs;
        m_nHeldUntil = now;
    }
    if (const float current = value; current > heldValue) {
        heldValue = current;
        m_nHeldUntil = now + kHoldMs;
    }
    m_nDarkLeds = Limit(Truncate((vmax - heldValue) * nbLed + 0.5f), 0, nbLed);
}

void CLogVuMeter::drawOGL() {
    draw(nullptr);
    if (m_pOnBitmap == nullptr || m_pOffBitmap == nullptr) {
        return;
    }
    const int rows = m_pOnBitmap->getHeight();
    const int darkRows = rows * m_nDarkLeds / nbLed;
    m_pOffBitmap->drawOGL(m_offRect.left, m_offRect.top, darkRows);
    m_pOnBitmap->drawOGL(m_onRect.left, m_onRect.top + darkRows, rows - darkRows, darkRows);
}
