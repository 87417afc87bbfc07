#include "toolkit/SpecialDigit.h"

#include <algorithm>
#include <cmath>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace VXUI {

CSpecialDigit::CSpecialDigit(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                             long initialValue, int digitCount, std::span<const int> xPositions,
                             std::span<const int> yPositions, int digitWidth, int digitHeight,
                             CBitmap* bitmap)
    : CControl(viewSize, controlListener, controlTag, bitmap),
      m_nDigits(digitCount),
      m_nDigitWidth(digitWidth),
      m_nDigitHeight(digitHeight) {
    const int digits = Limit(digitCount, 0, kMaxDigits);
    const int pitch = bitmap != nullptr ? bitmap->getWidth() : 0;
    const auto given = std::min(std::ssize(xPositions), std::ssize(yPositions));
    for (int i = 0; i < digits; ++i) {
        m_positions[i] =
            i < given ? CPoint{xPositions[i], yPositions[i]} : size.topLeft() + CPoint{i * pitch, 0};
    }
    value = static_cast<float>(initialValue);
    vmax = static_cast<float>(std::pow(10.0, digits) - 1.0);
}

float CSpecialDigit::getNormValue() const {
    return Limit(value / getMax(), 0.0f, 1.0f);
}

bool CSpecialDigit::isTypeOf(std::string_view name) const {
    return name == "CSpecialDigit" || CControl::isTypeOf(name);
}

}  // namespace VXUI
