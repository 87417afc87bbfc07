#include "Helpers/dsp/FftFilter.h"

#include <algorithm>
#include <functional>

#include "Helpers/base/Guard.h"
#include "Helpers/base/Memory.h"
#include "Helpers/base/Numeric.h"
#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

constexpr int kQueuedTransforms = 4;
constexpr int kMaxExtraLatency = 65536;

}  // namespace

template <class T>
FftFilter<T>::FftFilter(int fftSize, FftFilterCallBack<T>* callback, VXEffect* effect)
    : FftFilter(fftSize, fftSize, callback, effect) {}

template <class T>
FftFilter<T>::FftFilter(int fftSize, int frameLength, FftFilterCallBack<T>* callback, VXEffect* effect)
    : FreqDomainOperator<T>(fftSize),
      m_spectrum(this->GetBinCount()),
      m_result(fftSize),
      m_nFrameLength(frameLength),
      m_pCallback(callback),
      m_pEffect(effect),
      m_frame(fftSize),
      m_output(kQueuedTransforms * fftSize) {
    m_output.Reset(frameLength);
    m_windowCache.values.reserve(fftSize);
}

template <class T>
void FftFilter<T>::ValuesIn(const float* in, int count) {
    const VXUI::ScopedLock lock(&m_lock);
    Feed({in, static_cast<std::size_t>(std::max(count, 0))});
}

template <class T>
void FftFilter<T>::Feed(std::span<const float> block) {
    const int taken = std::min(static_cast<int>(block.size()), m_nFrameLength - m_nFilled);
    T* gathered = m_frame.data() + m_nFilled;
    my_typed_memcpy(gathered, block.data(), taken);
    if (m_pExtraLatency) {
        for (T& sample : std::span(gathered, taken)) {
            sample = m_pExtraLatency->Process(sample);
        }
    }
    m_pendingInput = block.subspan(taken);
    m_nFilled += taken;
    if (m_nFilled == m_nFrameLength) {
        m_nFilled = 0;
        AnalyseFrame();
    }
}

template <class T>
void FftFilter<T>::AnalyseFrame() {
    CompleteProcessing();  // a frame that still waits must not be overwritten
    if (m_bApplyWindow) {
        FFT<T>::ApplyWindow(m_frame.data(), this->m_nFftSize - 1, m_windowType, &m_windowCache);
    }
    this->m_transform.Forward(m_spectrum.data(), m_frame.data());
    Guarded([this] { FrequencyDomainTransform(); });
    m_bFrameReady = true;
}

template <class T>
void FftFilter<T>::FrequencyDomainTransform() {
    if (m_pCallback) {
        m_pCallback->Apply(this->m_nFftSize, m_spectrum.data(), m_pEffect);
    }
}

template <class T>
bool FftFilter<T>::CompleteProcessing() {
    const VXUI::ScopedLock lock(&m_lock);
    if (!m_bFrameReady) {
        return false;
    }
    m_bFrameReady = false;
    this->m_transform.Backward(m_spectrum.data(), m_result.data());
    OperateOverlap();
    m_output.Push(m_result.data(), m_nFrameLength);
    return true;
}

template <class T>
void FftFilter<T>::ValuesOut(float* out, int count) {
    const VXUI::ScopedLock lock(&m_lock);
    int written = 0;
    while (true) {
        CompleteProcessing();
        // Draining between frames keeps a long block from overflowing the queue. It stays behind the input
        // that is still to be read, which may lie in the same buffer.
        written += Drain(out + written, count - written - static_cast<int>(m_pendingInput.size()));
        if (m_pendingInput.empty()) {
            break;
        }
        Feed(m_pendingInput);
    }
    std::fill_n(out + written, count - written, 0.0f);
}

template <class T>
int FftFilter<T>::Drain(float* out, int count) {
    int written = 0;
    for (auto run = m_output.Pop(count); !run.empty(); run = m_output.Pop(count - written)) {
        const int length = static_cast<int>(run.size());
        my_typed_memcpy_with_dither(out + written, run.data(), length, m_ditherType);
        written += length;
    }
    return written;
}

template <class T>
void FftFilter<T>::Clear() {
    const VXUI::ScopedLock lock(&m_lock);
    m_nFilled = 0;
    m_pendingInput = {};
    m_bFrameReady = false;
    std::ranges::fill(m_spectrum, Complex<T>{});
    // The reduction stays, or the latency would no longer be the one reported.
    m_output.Reset(m_nFrameLength - m_nLatencyReduction);
    ClearOutput();
    if (m_pExtraLatency) {
        m_pExtraLatency->Clear();
    }
}

template <class T>
void FftFilter<T>::ClearOutput() {
    const VXUI::ScopedLock lock(&m_lock);
    m_output.Silence();
}

template <class T>
bool FftFilter<T>::NotifyOfProcessingBlockSize(int blockSize) {
    const VXUI::ScopedLock lock(&m_lock);
    m_nLatencyReduction = Limit(blockSize, 1, m_nFrameLength) - 1;
    Clear();
    return true;
}

template <class T>
int FftFilter<T>::GetOutputLatency() const {
    const VXUI::ScopedLock lock(&m_lock);
    return m_nFrameLength - m_nLatencyReduction;
}

template <class T>
void FftFilter<T>::PadWithExtraLatency(int samples) {
    Guarded([&] {
        auto line = std::make_unique<CDelayFilter<T>>(kMaxExtraLatency, false);
        line->SetDelay(samples);
        const VXUI::ScopedLock lock(&m_lock);
        m_pExtraLatency.swap(line);
    });
}

template <class T>
FftFilterWithCallBack<T>::FftFilterWithCallBack(int fftSize, int overlap, FftFilterCallBack<T>* callback,
                                                VXEffect* effect)
    : FftFilter<T>(fftSize, fftSize - Limit(overlap, 0, fftSize - 1), callback, effect),
      m_tail(fftSize - this->GetFrameLength()) {}

template <class T>
void FftFilterWithCallBack<T>::Clear() {
    const VXUI::ScopedLock lock(&this->m_lock);
    FftFilter<T>::Clear();
    std::ranges::fill(m_tail, T{});
}

template <class T>
int FftFilterWithCallBack<T>::GetOutputLatency() const {
    return FftFilter<T>::GetOutputLatency() + static_cast<int>(m_tail.size()) / 2;
}

template <class T>
void FftFilterWithCallBack<T>::OperateOverlap() {
    std::vector<T>& result = this->m_result;
    std::ranges::transform(m_tail, result, result.begin(), std::plus<>());
    std::copy(result.begin() + this->GetFrameLength(), result.end(), m_tail.begin());
}

template class FftFilter<float>;
template class FftFilter<double>;
template class FftFilterWithCallBack<float>;
template class FftFilterWithCallBack<double>;
