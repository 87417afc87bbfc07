#include "Helpers/dsp/FftHighPass.h"

#include <algorithm>
#include <cmath>

#include "Helpers/base/Guard.h"
#include "Helpers/base/Numeric.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/dsp/HighPassCalibration.h"

VX_SOURCE_STAMP();

namespace {

/// The slope is carried on this far below the corner.
constexpr int kBinsBelowCorner = 5;

double LogOfBin(double bin) {
    constexpr double kStandInForZero = 1e-5;
    return std::log(bin > 0 ? bin : kStandInForZero);
}

}  // namespace

template <class T>
void FftHighPass<T>::SetFrequency(float corner, float slope, float floor) {
    ApplyAutoFudge(corner, slope);
    SetDesignFrequency(corner, slope, floor);
}

template <class T>
void FftHighPass<T>::SetDesignFrequency(float corner, float slope, float floor) {
    const Shape shape = {corner, slope, floor};
    if (shape != m_shape || this->IsSetupNeeded()) {
        m_shape = shape;
        this->Setup(false);
    }
}

template <class T>
void FftHighPass<T>::ApplyAutoFudge(float& corner, float& slope) const {
    Guarded([&] {
        if (const HighPassCalibration* calibration = HighPassCalibration::ForSize(this->m_nFftSize)) {
            corner = calibration->DesignFrequencyFor(corner, slope);
        }
    });
}

template <class T>
void FftHighPass<T>::SetIdealisedFreqResponse(Complex<T>* response) {
    const int top = this->m_nFftSize / 2;
    const int corner = this->IndexForFreq(m_shape.corner);
    const double floor = m_shape.floor;

    // Written as a ratio, the knee is exactly the corner where there is no slope or no room for one.
    const double knee = corner > 0 ? corner * std::pow(static_cast<double>(top) / corner, m_shape.slope) : 0;
    const double width = LogOfBin(knee) - LogOfBin(corner);
    const double exponent = width == 0 ? 1 : -std::log(std::max(floor, kHighPassCornerGain)) / width;
    const int start = m_shape.slope != 0 ? corner - kBinsBelowCorner : corner;

    for (int bin = 0; bin <= top; ++bin) {
        double gain = 1;
        if (bin < start) {
            gain = floor;
        } else if (bin <= knee) {
            gain = Limit(std::exp(exponent * (LogOfBin(bin) - LogOfBin(knee))), floor, 1.0);
        }
        response[bin] = {static_cast<T>(gain), 0};
    }
}

template class FftHighPass<float>;
template class FftHighPass<double>;
