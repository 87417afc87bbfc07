#pragma once

#include "Helpers/dsp/DelayFilter.h"
#include "Tarvel/path/Section.h"
#include "Tarvel/path/Stereo.h"

/// Widening by time difference (ITD). A delayed, band-limited copy of the middle is added to the left channel
/// and taken from the right, so it cancels in mono.
class SplitDelay {
public:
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

    template <class Delay>
    void Widen(Run run, float width, Delay delay);

    // A crossfade between two delays reads this one line at both: a second line, copied from it and written
    // alike, would hold the same samples.
    CDelayFilter<float> m_line{kMaxDelay, false};
    int m_nNextDelay = 0;  ///< where the running crossfade goes
    int m_nTargetDelay = 0;
    int m_nFadeFramesLeft = 0;
    Cut m_lowPass;
    Cut m_highPass;
};
