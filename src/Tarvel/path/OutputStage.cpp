#include "Tarvel/path/OutputStage.h"

#include <algorithm>

#include "Helpers/base/SourceStamp.h"
#include "Tarvel/path/Lanes.h"

VX_SOURCE_STAMP();

namespace {

/// Two frames side by side, each as left and right.
using Frames = Lanes;

Frames Load(const Stereo* frames) {
    return LoadLanes(&frames->left);
}

}  // namespace

// Two frames at a time. Each lane does what it would do alone: the sides of a frame swap places, so that the
// right lane works out the same mid and the side with its sign turned, and the gains step a frame at a time.
Stereo OutputStage::Write(ConstRun dry, ConstRun wet, Controls controls, float* left, float* right) {
    m_leftLine.SetDelay(controls.leftDelay);
    CDelayFilter<float>::Cursor leftLine(m_leftLine);
    const float polarity = controls.invertRight ? -1 : 1;
    const Frames phase{1, polarity, 1, polarity};
    const Frames width = Frames{} + controls.width;
    const Frames keep = Frames{} + (1 - controls.bypass);
    const Frames bypass = Frames{} + controls.bypass;
    const Stereo gainStep = m_gainStep;
    Stereo gain = m_gain;
    Frames peaks{};

    const std::size_t frames = wet.size();
    std::size_t i = 0;
    for (; i + 2 <= frames; i += 2) {
        Frames phased = Load(&wet[i]) * phase;
        phased[0] = leftLine.Process(wet[i].left);
        phased[2] = leftLine.Process(wet[i + 1].left);
        const Frames swapped = __builtin_shufflevector(phased, phased, 1, 0, 3, 2);
        const Frames mid = (phased + swapped) * 0.5f;
        const Frames side = (phased - swapped) * width;
        const Stereo nextGain = gain + gainStep;
        const Frames gains{gain.left, gain.right, nextGain.left, nextGain.right};
        gain = nextGain + gainStep;
        const Frames out = (mid + side) * gains * keep + Load(&dry[i]) * bypass;
        const Frames size = Magnitude(out);
        peaks = peaks > size ? peaks : size;
        left[i] = out[0];
        right[i] = out[1];
        left[i + 1] = out[2];
        right[i + 1] = out[3];
    }
    Stereo peak{std::max(peaks[0], peaks[2]), std::max(peaks[1], peaks[3])};
    for (; i < frames; ++i) {
        const Stereo phased{leftLine.Process(wet[i].left), wet[i].right * polarity};
        const float mid = (phased.left + phased.right) * 0.5f;
        const float side = (phased.left - phased.right) * controls.width;
        const Stereo frame = Crossfade(Stereo{mid + side, mid - side} * gain, dry[i], controls.bypass);
        gain = gain + gainStep;
        peak = Max(peak, Abs(frame));
        left[i] = frame.left;
        right[i] = frame.right;
    }
    m_gain = gain;
    return peak;
}

void OutputStage::RampTo(Stereo gain) {
    m_gainStep = Stereo{gain.left - m_gain.left, gain.right - m_gain.right} * (1.0f / kSubBlockFrames);
}
