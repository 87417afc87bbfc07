#pragma once

#include "Helpers/dsp/DelayFilter.h"
#include "Tarvel/path/Section.h"
#include "Tarvel/path/Stereo.h"

/// The ITD fill: one band of each channel, a different one on each side, is cut out and put back late.
class Fill {
public:
    Fill();

    void Process(Run run, float mix);
    /// Frames. At once.
    void SetDelay(float delay);

private:
    Section<Lanes> m_filters;
    CFloatDelayFilter<float> m_leftLine{kMaxDelay, false};
    CFloatDelayFilter<float> m_rightLine{kMaxDelay, false};
};
