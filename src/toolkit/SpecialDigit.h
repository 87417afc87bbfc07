#pragma once

#include <array>
#include <span>

#include "toolkit/Control.h"

namespace VXUI {

/// A whole number with a place for the picture of each digit. It has no drawing of its own.
class CSpecialDigit : public CControl {
public:
    /// Further digits get neither a place nor a share of the range.
    static constexpr int kMaxDigits = 7;

    /// Without x positions the digits stand side by side, each as wide as the bitmap.
    CSpecialDigit(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                  long initialValue, int digitCount, std::span<const int> xPositions,
                  std::span<const int> yPositions, int digitWidth, int digitHeight, CBitmap* bitmap);

    /// The value's share of the maximum, from 0 to 1.
    virtual float getNormValue() const;

    bool isTypeOf(std::string_view name) const override;

protected:
    int m_nDigits;
    std::array<CPoint, kMaxDigits> m_positions{};
    int m_nDigitWidth;
    int m_nDigitHeight;
};

}  // namespace VXUI
