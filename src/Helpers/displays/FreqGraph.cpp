#include "Helpers/displays/FreqGraph.h"

#include <algorithm>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "Helpers/displays/Notes.h"
#include "Helpers/effect/VXEffect.h"
#include "platform/Clock.h"

VX_SOURCE_STAMP();

CFreqGraph::CFreqGraph(const CRect& viewSize, FlipEditor* editor, VXUI::CControlListener* controlListener,
                       int pointCount)
    : CLayeredOwnerDrawControl(viewSize, editor, controlListener),
      m_nPoints(std::max(pointCount == kAllPoints ? viewSize.width() : pointCount, 0)) {
    for (Channel& channel : m_channels) {
        channel.values.resize(m_nPoints);
        channel.peaks.resize(m_nPoints);
    }
}

float CFreqGraph::GetSampleRate() {
    VXEffect* effect = GetEffect();
    return effect != nullptr ? effect->getSampleRate() : 0.0f;
}

void CFreqGraph::SetFreezeDisplay(bool freeze) {
    constexpr double kLoudPower = 1e6;
    m_bFrozen = freeze;
    for (Channel& channel : std::span(m_channels).first<2>()) {
        channel.frozenCopy.reset();
        if (freeze && channel.store != nullptr) {
            channel.frozenCopy = std::make_unique<CFrequencyDataStore>(channel.store->GetFftSize());
            channel.frozenCopy->CopyFrom(channel.store);
            if (std::ranges::max(channel.frozenCopy->GetMagnitudes()) > kLoudPower) {
                channel.frozenCopy->SwapBuffers();
            }
        }
    }
}

uint32_t CFreqGraph::PeakTick() const {
    return m_bFrozen ? kFrozenTick : platform::TickCount();
}

void CFreqGraph::UpdatePeakHold(float level, int channel, int index, uint32_t now) {
    m_channels.at(channel).peaks.at(index).FollowLevel(level, now, m_nPeakHoldMs, m_fPeakDecay);
}

void CFreqGraph::SetPeakHoldTime(int milliseconds) {
    m_nPeakHoldMs = static_cast<uint32_t>(std::max(milliseconds, 0));
    const uint32_t until = platform::TickCount() + m_nPeakHoldMs;
    for (Channel& channel : m_channels) {
        for (PeakHold& peak : channel.peaks) {
            peak.heldUntil = until;
        }
    }
}

void CFreqGraph::ClearGraphPeaks(int channel) {
    std::ranges::fill(m_channels.at(channel).peaks, PeakHold{});
}

void CFreqGraph::ClearStereoPeaks() {
    ClearGraphPeaks(0);
    ClearGraphPeaks(1);
}

void CFreqGraph::ClearAllGraphValues() {
    for (Channel& channel : m_channels) {
        if (channel.store != nullptr) {
            channel.store->Clear();
            std::ranges::fill(channel.values, 0.0f);
            std::ranges::fill(channel.peaks, PeakHold{});
        }
    }
    RestartAverages();
}

void CFreqGraph::RestartAverages() {
    for (Channel& channel : m_channels) {
        channel.averagedFrames = 0;
    }
}

void CFreqGraph::ZoomableAxis::SetLimits(AxisRange newLimits, AxisRange newDefault) {
    limits = newLimits;
    byDefault = {newDefault.low == kSameAsLimit ? limits.low : newDefault.low,
                 newDefault.high == kSameAsLimit ? limits.high : newDefault.high};
}

void CFreqGraph::SetFreqLimits(float low, float high, float defaultLow, float defaultHigh) {
    m_freq.SetLimits({low, high}, {defaultLow, defaultHigh});
}

void CFreqGraph::SetDbLimits(float low, float high, float defaultLow, float defaultHigh) {
    m_db.SetLimits({low, high}, {defaultLow, defaultHigh});
}

void CFreqGraph::SetFreqRange(float low, float high, bool /*reset*/) {
    if (m_freq.shown == AxisRange{low, high}) {
        return;
    }
    m_freq.shown = {low, high};
    ClearStereoPeaks();
    SetRedrawBackground(true);
    if (m_bFrozen) {
        m_bExtractOnce = true;
    }
    if (m_bAveraging) {
        RestartAverages();
    }
}

void CFreqGraph::SetDbRange(float low, float high) {
    m_db.shown = {low, high};
    ClearStereoPeaks();
    SetRedrawBackground(true);
}

void CFreqGraph::SetRedrawBackground(bool redraw) {
    m_bRedrawBackground = redraw;
    setDirty(true);
}

CRect CFreqGraph::PlotRect() const {
    CRect plot{0, 0, m_drawRect.width(), m_drawRect.height()};
    if (m_bLabelsReserveSpace) {
        plot.left += m_nLeftLabelWidth;
        plot.bottom -= m_nBottomLabelMargin;
    }
    return plot;
}

int CFreqGraph::PlotPointCount() const {
    return std::clamp(m_nPoints - PlotRect().left, 0, m_nPoints);
}

std::string CFreqGraph::FrequencyText(float frequency) const {
    if (m_resolutionMode != ResolutionMode::Chromatic) {
        return FormatToStaticBuffer("%.0fHz", frequency);
    }
    NoteName name{};
    FrequencyToNoteName(name, NearestKey(frequency));
    return name.data();
}

float CFreqGraph::SnapToNote(float frequency) const {
    return m_resolutionMode == ResolutionMode::Chromatic ? KeyFrequency(NearestKey(frequency)) : frequency;
}
