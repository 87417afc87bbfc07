#pragma once

#include <atomic>
#include <span>
#include <vector>

#include "Helpers/dsp/FFT.h"

/// Turns the ideal response that a subclass states into the spectrum of a windowed, linear-phase kernel, for
/// the callback of an `FftFilterWithCallBack` to multiply by. One thread designs while another uses the
/// active response; the user waits only for the exchange of two pointers. T is float or double.
template <class T>
class FreqDomainConvolution : public FreqDomainOperator<T> {
public:
    /// `fftSize` is a power of two. The kernel has `kernelLength` + 1 samples and delays by half its length;
    /// it is a shorter one applied `passes` times. The response starts as the identity.
    FreqDomainConvolution(int fftSize, int kernelLength, int passes);
    virtual ~FreqDomainConvolution();

    /// Writes `GetBinCount` bins: here, the identity.
    virtual void SetIdealisedFreqResponse(Complex<T>* response);

    /// Designs the response. With `defer` it waits for `CommitSetup`, so that several filters can change
    /// together.
    void Setup(bool defer);

    /// Makes the designed response the active one. Does nothing when none is waiting.
    void CommitSetup();

    /// Not re-entrant.
    void Lock();
    void Unlock();

    /// Hold the lock while you read it.
    std::span<const Complex<T>> GetActiveResponse() const { return m_active; }

    bool IsResponseCommitted() const { return m_bCommitted; }
    bool IsSetupNeeded() const { return !m_bCommitted; }
    bool IsCommitPending() const { return m_bCommitPending; }

    /// `Setup` rounds it down to a multiple of the passes.
    int GetKernelLength() const { return m_nKernelLength; }

    /// Cuts the kernel of one pass out of a whole transform's impulse response that is centred on sample 0.
    void ShiftAndApplyWindow(T* kernel);

    /// The bin at or below `frequency`, within the spectrum; 0 without a sample rate.
    int IndexForFreq(float frequency) const;

    float m_fSampleRate = 0;  ///< set by the owner before a design

private:
    std::vector<Complex<T>> m_active;
    std::vector<Complex<T>> m_pending;
    std::vector<T> m_kernel;
    int m_nKernelLength;
    const int m_nPasses;
    WindowCache<T> m_windowCache;
    std::atomic_flag m_locked;
    std::atomic<bool> m_bCommitted = false;      ///< written by a commit
    std::atomic<bool> m_bCommitPending = false;  ///< set by a design, cleared by a commit
};

/// The complement of another filter's ideal response, turned by a phase. T is float.
template <class T>
class FftInverseFilter : public FreqDomainConvolution<T> {
public:
    using FreqDomainConvolution<T>::FreqDomainConvolution;

    /// `source` has the same FFT size and is not owned. Without one, this is the identity.
    void SetInverseOf(FreqDomainConvolution<T>* source, bool defer);

    void SetIdealisedFreqResponse(Complex<T>* response) override;

    float m_fPhase = 0;  ///< radians; counts from the next design

private:
    FreqDomainConvolution<T>* m_pSource = nullptr;
};
