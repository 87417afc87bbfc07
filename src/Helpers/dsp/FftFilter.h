#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <vector>

#include "Helpers/base/Lock.h"
#include "Helpers/dsp/DelayFilter.h"
#include "Helpers/dsp/Dither.h"
#include "Helpers/dsp/FFT.h"
#include "Helpers/dsp/SampleQueue.h"

class VXEffect;

/// Sees the spectrum of every frame of an `FftFilter`, on the thread that feeds it and under its lock.
template <class T>
class FftFilterCallBack {
public:
    virtual ~FftFilterCallBack() = default;

    /// May change the fftSize / 2 + 1 bins, which stay in place until the filter's next frame is full.
    virtual void Apply(int fftSize, Complex<T>* spectrum, VXEffect* effect) = 0;
};

/// Cuts a stream into frames, shows each frame's spectrum to a callback and streams out what that leaves. T
/// (float or double) is the precision inside. For each audio block, of any length:
///
///     filter.ValuesIn(in, count);
///     filter.CompleteProcessing();
///     filter.ValuesOut(out, count);  // `out` may be `in`
///
/// An analyser leaves out the last call. After construction only `PadWithExtraLatency` allocates.
template <class T>
class FftFilter : public FreqDomainOperator<T> {
public:
    /// `callback` may be null; it is not owned. `effect` is only handed on to it.
    FftFilter(int fftSize, FftFilterCallBack<T>* callback, VXEffect* effect);
    virtual ~FftFilter() = default;

    /// Takes samples up to the end of the current frame. The rest stays in the caller's block for the
    /// `ValuesOut` that follows; without one it is dropped.
    void ValuesIn(const float* in, int count);

    /// Whether a frame has been through the callback and waits for `CompleteProcessing`.
    bool IsFrameReady() const { return m_bFrameReady; }

    /// Turns the waiting frame back into output. False when there is none.
    virtual bool CompleteProcessing();

    /// Asked for more than there is, it gives silence for the rest, and what follows comes that much later.
    void ValuesOut(float* out, int count);

    /// Forgets all audio: the output starts again with the silence of its latency.
    virtual void Clear();

    /// Silences the output that has not been taken yet.
    virtual void ClearOutput();

    /// Clears the filter and shortens its latency by `blockSize` - 1, to 1 at the least. That holds while
    /// every block has this size and blocks and frames end together. 0 stands for blocks of any size.
    virtual bool NotifyOfProcessingBlockSize(int blockSize);

    /// In samples, without the padding.
    virtual int GetOutputLatency() const;

    /// Delays the input by up to 65536 further samples.
    virtual void PadWithExtraLatency(int samples);

    /// New samples in each frame.
    int GetFrameLength() const { return m_nFrameLength; }

    // Settings, which any thread may write.
    std::atomic<EWindowType> m_windowType = EWindowType::Rectangle;
    std::atomic<bool> m_bApplyWindow = false;
    std::atomic<EDitherType> m_ditherType = EDitherType::Off;  ///< counts where T is double

protected:
    /// Frames of `frameLength` samples, padded with zeros to the size of the transform.
    FftFilter(int fftSize, int frameLength, FftFilterCallBack<T>* callback, VXEffect* effect);

    /// Runs the callback on `m_spectrum`.
    virtual void FrequencyDomainTransform();

    /// May rework `m_result` before its first frame length of samples goes out.
    virtual void OperateOverlap() {}

    std::vector<Complex<T>> m_spectrum;
    std::vector<T> m_result;  ///< of the backward transform
    mutable VXUI::Lock m_lock;

private:
    void Feed(std::span<const float> block);
    void AnalyseFrame();
    int Drain(float* out, int count);

    const int m_nFrameLength;
    FftFilterCallBack<T>* const m_pCallback;
    VXEffect* const m_pEffect;

    std::vector<T> m_frame;
    int m_nFilled = 0;
    std::span<const float> m_pendingInput;
    std::atomic<bool> m_bFrameReady = false;  ///< written under the lock
    SampleQueue<T> m_output;
    int m_nLatencyReduction = 0;
    WindowCache<T> m_windowCache;
    std::unique_ptr<CDelayFilter<T>> m_pExtraLatency;
};

/// An `FftFilter` that pads each frame with `overlap` zeros and adds the results where they overlap. A
/// callback that multiplies by the spectrum of a kernel of up to `overlap` + 1 samples then performs a linear
/// convolution.
template <class T>
class FftFilterWithCallBack : public FftFilter<T> {
public:
    FftFilterWithCallBack(int fftSize, int overlap, FftFilterCallBack<T>* callback, VXEffect* effect);

    void Clear() override;

    /// Includes the delay of a symmetric kernel that fills the overlap.
    int GetOutputLatency() const override;

protected:
    void OperateOverlap() override;

private:
    std::vector<T> m_tail;  ///< what earlier frames add to the coming ones
};
