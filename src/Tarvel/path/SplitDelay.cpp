#include "Tarvel/path/SplitDelay.h"

#include <algorithm>
#include <array>
#include <utility>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

// The cutoffs, as fractions of the sample rate, between which a single-precision biquad is stable. Rates
// from 44.1 to 384 kHz never reach them.
constexpr float kLowestCutoff = 0.00005f;
constexpr float kHighestCutoff = 0.499f;

/// A section's history suits only cutoffs near the one that made it. After a longer jump than this, as from
/// one program to the next, it would ring out at up to 50 dB above the signal.
constexpr float kLongestCutoffJump = 4;

}  // namespace

void SplitDelay::Cut::Tune(BiquadType type, float cutoff, float sampleRate) {
    constexpr float kQ = 1;
    constexpr float kGain = 1;
    const float stable = Limit(cutoff, kLowestCutoff * sampleRate, kHighestCutoff * sampleRate);
    const float before = std::exchange(warpedCutoff, Prewarp(stable, sampleRate));
    if (std::max(before, warpedCutoff) > kLongestCutoffJump * std::min(before, warpedCutoff)) {
        section = {};
    }
    section.Tune(DesignBiquad(stable, kQ, sampleRate, kGain, type));
}

void SplitDelay::Process(Run run, float width) {
    const std::size_t fading = std::min<std::size_t>(m_nFadeFramesLeft, run.size());
    if (fading > 0) {
        float progress = 1 - static_cast<float>(m_nFadeFramesLeft) * kFadeStep;
        Widen(run.first(fading), width, [&](float mid) {
            const float mix = std::exchange(progress, progress + kFadeStep);
            m_line.Write(mid);
            return Crossfade(m_line.Read(), m_line.ReadAt(m_nNextDelay), mix);
        });
        m_nFadeFramesLeft -= static_cast<int>(fading);
        if (m_nFadeFramesLeft == 0) {
            m_line.SetDelay(m_nNextDelay);
        }
    }
    if (fading < run.size()) {
        Widen(run.subspan(fading), width, [&](float mid) { return m_line.Process(mid); });
    }
}

// The high-pass works on what the low-pass gave a few frames before, so that neither waits for the other.
template <class Delay>
void SplitDelay::Widen(Run run, float width, Delay delay) {
    constexpr std::size_t kLead = 4;
    Section<float> lowPass = m_lowPass.section;
    Section<float> highPass = m_highPass.section;
    std::array<float, kSubBlockFrames> lowPassed;
    const auto low = [&](std::size_t i) {
        lowPassed[i] = lowPass.Process(delay((run[i].left + run[i].right) * 0.5f));
    };
    const auto high = [&](std::size_t i) {
        const float side = highPass.Process(lowPassed[i]) * width;
        run[i] = {run[i].left + side, run[i].right - side};
    };
    const std::size_t frames = run.size();
    const std::size_t lead = std::min(kLead, frames);
    for (std::size_t i = 0; i < lead; ++i) {
        low(i);
    }
    for (std::size_t i = lead; i < frames; ++i) {
        low(i);
        high(i - lead);
    }
    for (std::size_t i = frames - lead; i < frames; ++i) {
        high(i);
    }
    m_lowPass.section = lowPass;
    m_highPass.section = highPass;
}

void SplitDelay::SetBand(float lowCutoff, float highCutoff, float sampleRate) {
    m_highPass.Tune(BiquadType::HighPass, lowCutoff, sampleRate);
    m_lowPass.Tune(BiquadType::LowPass, highCutoff, sampleRate);
}

void SplitDelay::StepTowardDelay() {
    if (m_line.GetDelay() != m_nTargetDelay && m_nFadeFramesLeft == 0) {
        m_nNextDelay = m_nTargetDelay;
        m_nFadeFramesLeft = kGlideFrames;
    }
}

void SplitDelay::SetDelayState(CDelayFilter<float>& target, const CDelayFilter<float>& source) {
    target = source;  // allocates only when the two differ in size
}
