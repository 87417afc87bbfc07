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
    void SetDelay(float delay) { m_line.SetDelay(delay); }

private:
    /// Both channels have the same delay, so they share one line and one interpolation.
    using Pair = ChannelPair;

    /// `mix` takes a frame before and after the fill.
    template <class Mix>
    void Split(Run run, Mix mix);

    Section<Lanes> m_filters;
    CFloatDelayFilter<Pair> m_line{kMaxDelay, false};
};
