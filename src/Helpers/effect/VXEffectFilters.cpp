#include <algorithm>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/dsp/FftFilter.h"
#include "Helpers/effect/VXEffect.h"

VX_SOURCE_STAMP();

template <class T>
void VXEffect::UpdateFFTSettings(FftFilter<T>& filter) {
    // Cleared before the size is read, so that one that is registered meanwhile is not lost.
    m_quality.blockSizeChanged = false;
    const bool anyBlockSize = IsLatencyFixedByHost() || m_quality.offlineRender;
    filter.NotifyOfProcessingBlockSize(anyBlockSize ? 0 : m_quality.blockSize.RegisteredSize());
    SetLatencyFromFilter(filter);
    ApplyDitherModeToFilter(filter);
    Notify(&EffectObserver::OnQualityStateChanged);
}

template <class T>
void VXEffect::SetLatencyFromFilter(FftFilter<T>& filter) {
    const int latency = m_quality.reportLatency ? filter.GetOutputLatency() : 0;
    ReportLatency(latency);
    if (m_quality.padLatency) {
        filter.PadWithExtraLatency(std::max(m_quality.firstReportedLatency - latency, 0));
    }
}

template <class T>
void VXEffect::ApplyDitherModeToFilter(FftFilter<T>& filter) {
    filter.m_ditherType = static_cast<EDitherType>(m_quality.ditherMode.load());
}

template void VXEffect::UpdateFFTSettings(FftFilter<float>&);
template void VXEffect::UpdateFFTSettings(FftFilter<double>&);
template void VXEffect::SetLatencyFromFilter(FftFilter<float>&);
template void VXEffect::SetLatencyFromFilter(FftFilter<double>&);
template void VXEffect::ApplyDitherModeToFilter(FftFilter<float>&);
template void VXEffect::ApplyDitherModeToFilter(FftFilter<double>&);
