#pragma once

#include <array>
#include <memory>

#include "Helpers/dsp/Complex.h"
#include "Helpers/dsp/Window.h"

struct FftSizeChoice {
    const char* text;
    int size;
};

/// The transform sizes that a product can offer in a menu.
inline constexpr std::array<FftSizeChoice, 10> kFftSizes = {{
    {"256", 256},
    {"512", 512},
    {"1024", 1024},
    {"2048", 2048},
    {"4096 | Detail", 4096},
    {"8192 | Detail", 8192},
    {"16384 | Time Av", 16384},
    {"32768 | Time Av", 32768},
    {"65536 | Time Av", 65536},
    {"131072 | Time Av", 131072},
}};

/// A product calls these in its set-up and clean-up. They have nothing to do: each transform owns what it
/// needs.
inline void FFT_Init() {}
inline void FFT_Deinit() {}

/// A real Fourier transform of one even length n, in the precision of T (float or double). Transforms may be
/// built and destroyed on any threads at once; each is used by one thread at a time. Running one whose length
/// is a power of two allocates nothing.
template <class T>
class FftTransform {
public:
    explicit FftTransform(int length);
    ~FftTransform();

    /// Prepares for another length. False, like `Forward` and `Backward` after it, when there is no such
    /// transform.
    bool Create(int length);
    void Free();

    /// From n samples to n / 2 + 1 bins, unscaled.
    bool Forward(Complex<T>* spectrum, const T* samples);

    /// From n / 2 + 1 bins, which stay as they are, to n samples, scaled by 1 / n so that it undoes
    /// `Forward`.
    bool Backward(const Complex<T>* spectrum, T* samples);

private:
    class Plans;
    std::unique_ptr<Plans> m_pPlans;
};

/// The base of everything that works on the spectra of frames of one size.
template <class T>
class FreqDomainOperator {
public:
    explicit FreqDomainOperator(int fftSize) : m_nFftSize(fftSize), m_transform(fftSize) {}

    int GetFftSize() const { return m_nFftSize; }
    int GetBinCount() const { return m_nFftSize / 2 + 1; }

protected:
    const int m_nFftSize;
    FftTransform<T> m_transform;
};
