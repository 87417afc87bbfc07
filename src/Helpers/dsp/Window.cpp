#include "Helpers/dsp/Window.h"

#include <cmath>
#include <cstddef>
#include <numbers>

#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

/// Every window is a sum of cosines: these are the weights of the harmonics 0 to 3.
constexpr std::array<std::array<float, 4>, kWindowNames.size()> kCosineWeights = {{
    {1.0f},
    {0.53836f, -0.46164f},
    {0.5f, -0.5f},
    {0.42f, -0.5f, 0.08f},
    {0.35875f, -0.48829f, 0.14128f, -0.01168f},
}};

template <class T>
T WindowValue(EWindowType type, int index, int last) {
    if (last == 0) {
        return 1;  // a window of one point is its own centre
    }
    const T angle = static_cast<T>(index) * (2 * std::numbers::pi_v<T> / static_cast<T>(last));
    T value = 0;
    T harmonic = 0;
    for (const float weight : kCosineWeights.at(static_cast<std::size_t>(type))) {
        value += weight * std::cos(harmonic++ * angle);
    }
    return value;
}

template <class T>
void Refresh(WindowCache<T>& cache, int last, EWindowType type) {
    if (std::ssize(cache.values) == last + 1 && cache.type == type) {
        return;
    }
    cache.values.resize(last + 1);
    for (int i = 0; i <= last; ++i) {
        cache.values[i] = WindowValue<T>(type, i, last);
    }
    cache.type = type;
}

}  // namespace

template <class T>
void FFT<T>::ApplyWindow(T* data, int last, EWindowType type, WindowCache<T>* cache) {
    Guarded([&] {
        if (cache) {
            Refresh(*cache, last, type);
        }
        for (int i = 0; i <= last; ++i) {
            data[i] *= cache ? cache->values[i] : WindowValue<T>(type, i, last);
        }
    });
}

template struct FFT<float>;
template struct FFT<double>;
