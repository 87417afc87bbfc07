#include "toolkit/VuMeter.h"

#include <algorithm>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

CRect Normalised(const CRect& rect) {
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
            std::max(rect.top, rect.bottom)};
}

}  // namespace

CVuMeter::CVuMeter(const CRect& viewSize, CBitmap* onBitmap, CBitmap* offBitmap, int ledCount,
                   long meterStyle)
    : CControl(viewSize, nullptr, 0, nullptr),
      m_pOnBitmap(onBitmap),
      m_pOffBitmap(offBitmap),
      nbLed(std::max(ledCount, 1)),
      style(meterStyle),
      m_onRect(Normalised(viewSize)),
      m_offRect(m_onRect) {}

bool CVuMeter::attached(CView* /*parent*/) {
    m_onRect = m_offRect = Normalised(size);
    return true;
}

bool CVuMeter::isTypeOf(std::string_view name) const {
    return name == "CVuMeter" || CControl::isTypeOf(name);
}

}  // namespace VXUI
