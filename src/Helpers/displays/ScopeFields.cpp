#include "Helpers/displays/ScopeFields.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Helpers/base/Numeric.h"
#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kSlowBalanceDecay = 0.95f;

}  // namespace

int PolarField::BinOf(float left, float right) {
    const double mid = double{right} + left;
    const double side = double{right} - left;
    const double angle = mid != 0 ? std::atan(side / mid) : std::copysign(kPi / 2, side);
    return std::min(Truncate((angle + kPi / 2) * kBins / kPi), kBins - 1);
}

void PolarField::Add(const ScopeFrame& frame, float decay) {
    std::array<double, kBins> sums{};
    double leftEnergy = 0;
    double rightEnergy = 0;
    for (int i = 0; i < kScopeFrameSize; ++i) {
        const double left = frame.left[i];
        const double right = frame.right[i];
        sums[BinOf(frame.left[i], frame.right[i])] += std::sqrt(left * left + right * right);
        leftEnergy += left * left;
        rightEnergy += right * right;
    }

    for (int bin = 0; bin < kBins; ++bin) {
        const double level = sums[bin] > 0 ? std::log(sums[bin]) : 0;
        levels[bin] = std::lerp(static_cast<float>(level), levels[bin], decay);
        peaks[bin] = std::max(peaks[bin], levels[bin]);
    }
    const double energy = leftEnergy + rightEnergy;
    balance =
        std::lerp(static_cast<float>(energy > 0 ? (rightEnergy - leftEnergy) / energy : 0), balance, decay);
    slowBalance = std::lerp(balance, slowBalance, kSlowBalanceDecay);
}

LissajousField::LissajousField(int halfSize) : m_nHalfSize(halfSize), m_density(Dimension() * Dimension()) {}

void LissajousField::Add(const ScopeFrame& frame, float decay, float gain, bool withTrail) {
    for (float& density : m_density) {
        density = UnlessFaded(density) * decay;
    }
    m_nTrailLength = 0;
    for (int i = 0; i < kScopeFrameSize; ++i) {
        const Cell cell{CellOf(frame.left[i] * gain), CellOf(frame.right[i] * gain)};
        m_density[IndexOf(cell)] += 1 - decay;
        if (withTrail && (m_nTrailLength == 0 || cell != m_trail[m_nTrailLength - 1])) {
            m_trail[m_nTrailLength++] = cell;
        }
    }
}

void LissajousField::Clear() {
    std::ranges::fill(m_density, 0.0f);
    m_nTrailLength = 0;
}

int16_t LissajousField::CellOf(float sample) const {
    return static_cast<int16_t>(Limit(Truncate(m_nHalfSize * (1.0 + sample) + 1), 0, Dimension() - 1));
}
