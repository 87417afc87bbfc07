#include <algorithm>
#include <cmath>
#include <numbers>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/displays/FreqGraph.h"
#include "Helpers/effect/VXEffect.h"

VX_SOURCE_STAMP();

namespace {

// Neighbouring bands that show the same bin are kept a hair apart, so that the graphs find their border.
constexpr float kLevelNudge = 1.0000009536743164f;
constexpr float kPhaseNudge = 1.0000100135803223f;

/// Keeps values that die away from becoming denormal.
float Flushed(float value) {
    constexpr float kTiny = 1e-10f;
    return std::abs(value) < kTiny ? 0.0f : value;
}

/// Reads magnitudes out of a power spectrum, and eases a graph's values towards them.
struct LevelReader {
    float Level(BinRange bins) const {
        float peak = 0;
        for (int bin = bins.first; bin < bins.end; ++bin) {
            peak = std::max(peak, static_cast<float>(power[bin]));
        }
        // A value that once became infinite would stay so through all smoothing.
        const float level = std::sqrt(peak) * gain;
        return std::isfinite(level) ? level : 0.0f;
    }

    float Eased(float old, float level) const {
        const float weight = old < level ? rise : fall;
        return Flushed(weight * old + (1 - weight) * level);
    }

    void ReadPoints(const BinWalk& walk, std::span<float> values, bool keepLastValue) const {
        constexpr float kQuietest = 1e-8f;
        float anchor = Level(walk.BinBeforeAxis());
        const int reached = walk.ForEachPoint([&](const BinWalk::Point& point) {
            float level = Level(point.bins);
            if (point.fraction > 0) {
                level = std::exp(std::lerp(std::log(std::max(anchor, kQuietest)),
                                           std::log(std::max(level, kQuietest)), point.fraction));
            } else {
                anchor = level;
            }
            values[point.index] = Eased(values[point.index], level);
        });
        std::ranges::fill(values.subspan(reached), keepLastValue && reached > 0 ? values[reached - 1] : 0.0f);
    }

    int ReadBands(const BinWalk& walk, ResolutionMode mode, std::span<float> values) const {
        float nudge = 1;
        return walk.ForEachBand(mode, [&](const BinWalk::Band& band) {
            std::fill(values.begin() + band.firstPoint, values.begin() + band.endPoint,
                      Eased(values[band.firstPoint], Level(band.bins) * nudge));
            nudge = band.widened ? nudge * kLevelNudge : 1;
        });
    }

    std::span<const double> power;
    float gain;
    float rise;
    float fall;
};

/// Reads angles, measured from the imaginary axis, out of a complex spectrum.
struct PhaseReader {
    float Angle(BinRange bins) const {
        constexpr double kSilentPower = 0.0001;
        Complex<double> sum{};
        for (int bin = bins.first; bin < bins.end; ++bin) {
            sum.re += spectrum[bin].re;
            sum.im += spectrum[bin].im;
        }
        const bool audible = sum.re * sum.re + sum.im * sum.im >= kSilentPower;
        return static_cast<float>(audible ? std::atan2(sum.re, sum.im) : std::numbers::pi / 2);
    }

    void ReadPoints(const BinWalk& walk, std::span<float> values) const {
        constexpr float kTurn = 2 * std::numbers::pi_v<float>;
        float anchor = Angle(walk.BinBeforeAxis());
        const int reached = walk.ForEachPoint([&](const BinWalk::Point& point) {
            float angle = Angle(point.bins);
            if (point.fraction > 0) {
                // The short way round: otherwise two channels in opposite phase would meet between bins.
                angle = anchor + point.fraction * std::remainder(angle - anchor, kTurn);
            } else {
                anchor = angle;
            }
            values[point.index] = Flushed(angle);
        });
        std::ranges::fill(values.subspan(reached), 0.0f);
    }

    int ReadBands(const BinWalk& walk, ResolutionMode mode, std::span<float> values) const {
        float nudge = 1;
        return walk.ForEachBand(mode, [&](const BinWalk::Band& band) {
            std::fill(values.begin() + band.firstPoint, values.begin() + band.endPoint,
                      Flushed(Angle(band.bins) * nudge));
            nudge *= kPhaseNudge;
        });
    }

    std::span<const Complex<double>> spectrum;
};

}  // namespace

/// The store to read now, or null when there is nothing to do.
CFrequencyDataStore* CFreqGraph::SourceOf(int channel, bool force) const {
    const Channel& data = m_channels.at(channel);
    if (data.store == nullptr || (m_bFrozen && !force && !m_bExtractOnce)) {
        return nullptr;
    }
    return data.frozenCopy != nullptr ? data.frozenCopy.get() : data.store;
}

std::optional<BinWalk> CFreqGraph::WalkOver(const CFrequencyDataStore& store) {
    const float sampleRate = GetSampleRate();
    if (store.GetLastBin() == 0 || !(sampleRate > 0)) {
        return std::nullopt;
    }
    return BinWalk{{m_freq.shown, PlotPointCount()}, store.GetLastBin(), sampleRate};
}

void CFreqGraph::ExtractGraphFromDataStore(int channel, bool smooth, bool keepLastValue, bool force) {
    CFrequencyDataStore* source = SourceOf(channel, force);
    if (source == nullptr) {
        return;
    }
    Channel& data = m_channels[channel];
    if (const VXEffect* effect = GetEffect(); effect != nullptr && effect->IsProcessingStopped()) {
        data.store->Clear();
    }
    source->SkipNextMerge();
    const std::optional<BinWalk> walk = WalkOver(*source);
    if (!walk) {
        return;
    }

    const float normalisation = data.store->m_bApplyNormalisation ? data.store->GetNormalisationGain() : 1;
    LevelReader reader{source->GetMagnitudes(), normalisation * source->m_fDisplayGain, 0, 0};
    if (m_bAveraging) {
        reader.rise = reader.fall = 1 - 1 / static_cast<float>(++data.averagedFrames);
    } else if (smooth && !m_bExtractOnce) {  // a frozen graph has only this one step to reach its new axis
        reader.rise = m_fRiseCoefficient;
        reader.fall = m_fFallCoefficient;
    }

    const auto values = std::span(data.values).first(walk->axis.width);
    if (HasBands()) {
        m_nFirstBandWidth = reader.ReadBands(*walk, m_resolutionMode, values);
    } else {
        reader.ReadPoints(*walk, values, keepLastValue);
    }
}

void CFreqGraph::ExtractPhaseGraphFromDataStore(int channel, bool /*smooth*/, bool /*keepLastValue*/,
                                                bool force) {
    const CFrequencyDataStore* source = SourceOf(channel, force);
    if (source == nullptr) {
        return;
    }
    const PhaseReader reader{source->GetComplexValues()};
    const std::optional<BinWalk> walk = WalkOver(*source);
    if (!walk || reader.spectrum.empty()) {
        return;
    }

    Channel& data = m_channels[channel];
    if (m_bAveraging) {
        ++data.averagedFrames;
    }
    const auto values = std::span(data.values).first(walk->axis.width);
    if (HasBands()) {
        m_nFirstBandWidth = reader.ReadBands(*walk, m_resolutionMode, values);
    } else {
        reader.ReadPoints(*walk, values);
    }
}

void CFreqGraph::ExtractStereoGraphs(bool smooth) {
    const CFrequencyDataStore::ReadScope left(m_channels[0].store);
    const CFrequencyDataStore::ReadScope right(m_channels[1].store);
    ExtractGraphFromDataStore(0, smooth, false, false);
    ExtractGraphFromDataStore(1, smooth, false, false);
    m_bExtractOnce = false;
}
