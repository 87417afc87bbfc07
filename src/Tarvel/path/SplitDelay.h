#pragma once

#include "Helpers/dsp/DelayFilter.h"
#include "Tarvel/path/Section.h"
#include "Tarvel/path/Stereo.h"

/// Widening by time difference (ITD). A delayed, band-limited copy of the middle is added to the left channel
/// and taken from the right, so it cancels in mono.
class SplitDelay {
public:
    /// At most `kLongestRun` frames.
    void Process(Run run, float width);

    /// Hz. At once.
    void SetBand(float lowCutoff, float highCutoff, float sampleRate);

    /// Frames. The delay moves there by a crossfade, which `StepTowardDelay` starts once in `kGlideFrames`.
    void SetTargetDelay(int delay) { m_nTargetDelay = Limit(delay, 0, kMaxDelay); }
    void StepTowardDelay();

    /// Makes `target` a copy of `source`: its delay, its history and its place in it.
    static void SetDelayState(CDelayFilter<float>& target, const CDelayFilter<float>& source);

private:
    /// One end of the band.
    struct Cut {
        void Tune(BiquadType type, float cutoff, float sampleRate);

        Section<float> section;
        float warpedCutoff = 0;
    };

    static float Middle(Stereo frame) { return (frame.left + frame.right) * 0.5f; }
    /// How far the running crossfade has come. Its steps are a power of two, so the sums are exact.
    float FadeProgress() const { return 1 - static_cast<float>(m_nFadeFramesLeft) * kFadeStep; }

    /// Writes the middle of each frame and gives its delayed copy, crossfaded over the first `fading` frames.
    void DelayWhole(ConstRun run, std::size_t fading, std::span<float> delayed);
    /// The same, for delays that would reach middles of the run written ahead of their reads.
    void DelayFrameByFrame(ConstRun run, std::size_t fading, std::span<float> delayed);
    /// Band-limits the delayed middles, in place, and adds them to the run.
    void Widen(Run run, float width, std::span<float> delayed);

    // A crossfade between two delays reads this one line at both: a second line, copied from it and written
    // alike, would hold the same samples.
    CDelayFilter<float> m_line{kMaxDelay, false};
    int m_nNextDelay = 0;  ///< where the running crossfade goes
    int m_nTargetDelay = 0;
    int m_nFadeFramesLeft = 0;
    Cut m_lowPass;
    Cut m_highPass;
};
