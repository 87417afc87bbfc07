#include "Helpers/dsp/FreqDomainConvolution.h"

#include <algorithm>
#include <cmath>

#include "Helpers/base/Guard.h"
#include "Helpers/base/Numeric.h"
#include "Helpers/base/SourceStamp.h"
#include "platform/Clock.h"

VX_SOURCE_STAMP();

namespace {

template <class T>
constexpr Complex<T> kUnity = {1, 0};

constexpr uint32_t kLockRetryMs = 1;

}  // namespace

template <class T>
FreqDomainConvolution<T>::FreqDomainConvolution(int fftSize, int kernelLength, int passes)
    : FreqDomainOperator<T>(fftSize),
      m_active(this->GetBinCount(), kUnity<T>),
      m_pending(m_active),
      m_kernel(fftSize),
      m_nKernelLength(std::max(kernelLength, 0)),
      m_nPasses(std::max(passes, 1)) {}

template <class T>
FreqDomainConvolution<T>::~FreqDomainConvolution() {
    Lock();  // lets a last user finish
}

template <class T>
void FreqDomainConvolution<T>::SetIdealisedFreqResponse(Complex<T>* response) {
    std::fill_n(response, this->GetBinCount(), kUnity<T>);
}

template <class T>
void FreqDomainConvolution<T>::Setup(bool defer) {
    Guarded([&] {
        m_nKernelLength -= m_nKernelLength % m_nPasses;
        SetIdealisedFreqResponse(m_pending.data());
        this->m_transform.Backward(m_pending.data(), m_kernel.data());
        ShiftAndApplyWindow(m_kernel.data());
        this->m_transform.Forward(m_pending.data(), m_kernel.data());
        for (Complex<T>& bin : m_pending) {
            const Complex<T> onePass = bin;
            for (int pass = 1; pass < m_nPasses; ++pass) {
                bin *= onePass;
            }
        }
        m_bCommitPending = true;
        if (!defer) {
            CommitSetup();
        }
    });
}

template <class T>
void FreqDomainConvolution<T>::CommitSetup() {
    // A second exchange would bring the previous response back.
    if (!m_bCommitPending) {
        return;
    }
    Lock();
    m_active.swap(m_pending);
    Unlock();
    m_bCommitted = true;
    m_bCommitPending = false;
}

template <class T>
void FreqDomainConvolution<T>::Lock() {
    while (m_locked.test_and_set()) {
        platform::SleepMs(kLockRetryMs);
    }
}

template <class T>
void FreqDomainConvolution<T>::Unlock() {
    m_locked.clear();
}

template <class T>
void FreqDomainConvolution<T>::ShiftAndApplyWindow(T* kernel) {
    const int size = this->m_nFftSize;
    const int length = std::min(m_nKernelLength / m_nPasses, size);
    std::rotate(kernel, kernel + size - length / 2, kernel + size);

    // A kernel as long as the transform has one sample too many. It gives up both ends, and so keeps its
    // centre.
    const int first = length == size ? 1 : 0;
    const int last = length - first;
    std::fill_n(kernel, first, T{});
    std::fill(kernel + last + 1, kernel + size, T{});
    FFT<T>::ApplyWindow(kernel + first, last - first, EWindowType::BlackmanHarris, &m_windowCache);
}

template <class T>
int FreqDomainConvolution<T>::IndexForFreq(float frequency) const {
    if (m_fSampleRate == 0) {
        return 0;
    }
    const double bin = static_cast<double>(this->m_nFftSize) * frequency / m_fSampleRate;
    return Limit(Truncate(bin), 0, this->m_nFftSize / 2);
}

template <class T>
void FftInverseFilter<T>::SetInverseOf(FreqDomainConvolution<T>* source, bool defer) {
    // A larger source would write its response past the end of ours.
    m_pSource = source && source->GetFftSize() == this->GetFftSize() ? source : nullptr;
    if (m_pSource) {
        this->m_fSampleRate = m_pSource->m_fSampleRate;
    }
    this->Setup(defer);
}

template <class T>
void FftInverseFilter<T>::SetIdealisedFreqResponse(Complex<T>* response) {
    if (!m_pSource) {
        FreqDomainConvolution<T>::SetIdealisedFreqResponse(response);
        return;
    }
    m_pSource->SetIdealisedFreqResponse(response);
    const Complex<T> rotation = {std::cos(m_fPhase), std::sin(m_fPhase)};
    for (Complex<T>& bin : std::span(response, this->GetBinCount())) {
        bin = Complex<T>{1 - bin.re, -bin.im} * rotation;
    }
}

template class FreqDomainConvolution<float>;
template class FreqDomainConvolution<double>;
template class FftInverseFilter<float>;
