#include "Tarvel/path/OutputStage.h"

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

Stereo OutputStage::Write(ConstRun dry, ConstRun wet, Controls controls, float* left, float* right) {
    m_leftLine.SetDelay(controls.leftDelay);
    const float polarity = controls.invertRight ? -1 : 1;
    const Stereo gainStep = m_gainStep;
    Stereo gain = m_gain;
    Stereo peaks;
    for (std::size_t i = 0; i < wet.size(); ++i) {
        const Stereo phased{m_leftLine.Process(wet[i].left), wet[i].right * polarity};
        const float mid = (phased.left + phased.right) * 0.5f;
        const float side = (phased.left - phased.right) * controls.width;
        const Stereo frame = Crossfade(Stereo{mid + side, mid - side} * gain, dry[i], controls.bypass);
        gain = gain + gainStep;
        peaks = Max(peaks, Abs(frame));
        left[i] = frame.left;
        right[i] = frame.right;
    }
    m_gain = gain;
    return peaks;
}

void OutputStage::RampTo(Stereo gain) {
    m_gainStep = Stereo{gain.left - m_gain.left, gain.right - m_gain.right} * (1.0f / kSubBlockFrames);
}
