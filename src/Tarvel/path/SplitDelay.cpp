#include "Tarvel/path/SplitDelay.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <utility>

#include "Helpers/base/SourceStamp.h"
#include "Tarvel/path/Lanes.h"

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

// The middles of a run go into the line first and come out as whole runs, which leaves only the two
// sections to work a frame at a time.
void SplitDelay::Process(Run run, float width) {
    const std::size_t frames = run.size();
    assert(frames <= kLongestRun);
    const std::size_t fading = std::min<std::size_t>(m_nFadeFramesLeft, frames);
    std::array<float, kLongestRun> buffer;
    const std::span delayed = std::span(buffer).first(frames);
    const int longest = std::max(m_line.GetDelay(), fading > 0 ? m_nNextDelay : 0);
    if (longest + frames <= static_cast<std::size_t>(m_line.GetMaximumDelay()) + 1) {
        DelayWhole(run, fading, delayed);
    } else {
        DelayFrameByFrame(run, fading, delayed);
    }
    m_nFadeFramesLeft -= static_cast<int>(fading);
    if (fading > 0 && m_nFadeFramesLeft == 0) {
        m_line.SetDelay(m_nNextDelay);
    }
    Widen(run, width, delayed);
}

void SplitDelay::DelayWhole(ConstRun run, std::size_t fading, std::span<float> delayed) {
    std::array<float, kLongestRun> middles;
    const std::size_t frames = run.size();
    std::size_t i = 0;
    for (; i + kFramesALane <= frames; i += kFramesALane) {
        const Lanes first = LoadLanes(&run[i].left);
        const Lanes second = LoadLanes(&run[i + 2].left);
        StoreLanes((Lefts(first, second) + Rights(first, second)) * 0.5f, &middles[i]);
    }
    for (; i < frames; ++i) {
        middles[i] = Middle(run[i]);
    }
    m_line.WriteRun(std::span(middles).first(frames));
    m_line.ReadBack(m_line.GetDelay(), delayed);
    if (fading == 0) {
        return;
    }
    // Once the crossfade ends, the rest of the run is read at the new delay.
    std::array<float, kLongestRun> next;
    m_line.ReadBack(m_nNextDelay, std::span(next).first(frames));
    // Four frames at a time, each lane at the mix that it would have alone.
    const float progress = FadeProgress();
    const Lanes lanes{0, 1, 2, 3};
    for (i = 0; i + kFramesALane <= fading; i += kFramesALane) {
        const Lanes mix = progress + (lanes + static_cast<float>(i)) * kFadeStep;
        StoreLanes(Crossfade(LoadLanes(&delayed[i]), LoadLanes(&next[i]), mix), &delayed[i]);
    }
    for (; i < fading; ++i) {
        delayed[i] = Crossfade(delayed[i], next[i], progress + static_cast<float>(i) * kFadeStep);
    }
    std::copy(next.begin() + static_cast<std::ptrdiff_t>(fading),
              next.begin() + static_cast<std::ptrdiff_t>(frames),
              delayed.begin() + static_cast<std::ptrdiff_t>(fading));
}

void SplitDelay::DelayFrameByFrame(ConstRun run, std::size_t fading, std::span<float> delayed) {
    const float progress = FadeProgress();
    for (std::size_t i = 0; i < run.size(); ++i) {
        m_line.Write(Middle(run[i]));
        if (i < fading) {
            const float mix = progress + static_cast<float>(i) * kFadeStep;
            delayed[i] = Crossfade(m_line.Read(), m_line.ReadAt(m_nNextDelay), mix);
        } else {
            delayed[i] = m_line.ReadAt(fading > 0 ? m_nNextDelay : m_line.GetDelay());
        }
    }
}

// The high-pass works on what the low-pass gave a few frames before, so that neither waits for the other.
// Between the first and last few frames the two share one vector, lane by lane.
void SplitDelay::Widen(Run run, float width, std::span<float> delayed) {
    constexpr std::size_t kLead = 4;
    constexpr int kLow = 0;
    constexpr int kHigh = 1;
    Section<float> lowPass = m_lowPass.section;
    Section<float> highPass = m_highPass.section;
    // The side goes to the left and, negated, to the right: a sum with the negated side is the difference.
    const ChannelPair widths{width, -width};
    const auto widen = [&](std::size_t i, float high) {
        run[i] = std::bit_cast<Stereo>(std::bit_cast<ChannelPair>(run[i]) + ChannelPair{high, high} * widths);
    };
    const std::size_t frames = run.size();
    const std::size_t lead = std::min(kLead, frames);
    for (std::size_t i = 0; i < lead; ++i) {
        delayed[i] = lowPass.Process(delayed[i]);
    }
    if (lead < frames) {
        // The other two lanes have no coefficients, so whatever goes through them gives nothing.
        Section<Lanes> both;
        both.SetLane(kLow, lowPass);
        both.SetLane(kHigh, highPass);
        for (std::size_t i = lead; i < frames; ++i) {
            const ChannelPair in{delayed[i], delayed[i - lead]};
            const Lanes out = both.Process(__builtin_shufflevector(in, in, 0, 1, 0, 1));
            delayed[i] = out[kLow];
            widen(i - lead, out[kHigh]);
        }
        lowPass = both.Lane(kLow);
        highPass = both.Lane(kHigh);
    }
    for (std::size_t i = frames - lead; i < frames; ++i) {
        widen(i, highPass.Process(delayed[i]));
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
