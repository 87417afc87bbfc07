#pragma once

#include "Helpers/dsp/DelayFilter.h"
#include "Tarvel/path/Stereo.h"

/// The end of the path: phase, linear width, the gain of each channel, and bypass.
class OutputStage {
public:
    struct Controls {
        bool invertRight = false;
        int leftDelay = 0;  ///< frames
        float width = 0;    ///< 0 is mono, 0.5 changes nothing, 1 doubles the side
        float bypass = 0;   ///< the share of the dry signal
    };

    /// Writes the host's buffers and answers their peaks. At most `kSubBlockFrames` frames: the audio call
    /// writes its output a piece at a time, each within one sub-block.
    Stereo Write(ConstRun dry, ConstRun wet, Controls controls, float* left, float* right);

    /// Once in `kSubBlockFrames`, which is how long the ramp takes.
    void RampTo(Stereo gain);

private:
    /// The left channel of `wet`, delayed.
    void ShiftLeft(ConstRun wet, int delay, std::span<float> shifted);

    CDelayFilter<float> m_leftLine{kMaxDelay, false};
    Stereo m_gain{1, 1};
    Stereo m_gainStep;
};
