#include "Tarvel/path/OutputStage.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "Helpers/base/SourceStamp.h"
#include "Tarvel/path/Lanes.h"

VX_SOURCE_STAMP();

namespace {

Lanes Larger(Lanes a, Lanes b) {
    return a > b ? a : b;
}

}  // namespace

// Four frames at a time, each channel in a vector of its own, and the gains step a frame at a time.
Stereo OutputStage::Write(ConstRun dry, ConstRun wet, Controls controls, float* left, float* right) {
    const std::size_t frames = wet.size();
    assert(frames <= kSubBlockFrames);
    std::array<float, kSubBlockFrames> buffer;
    const std::span shifted = std::span(buffer).first(frames);
    ShiftLeft(wet, controls.leftDelay, shifted);

    const float polarity = controls.invertRight ? -1 : 1;
    const Lanes width = Lanes{} + controls.width;
    const Lanes keep = Lanes{} + (1 - controls.bypass);
    const Lanes bypass = Lanes{} + controls.bypass;
    const Stereo gainStep = m_gainStep;
    Stereo gain = m_gain;
    Lanes leftPeaks{};
    Lanes rightPeaks{};

    std::size_t i = 0;
    for (; i + kFramesALane <= frames; i += kFramesALane) {
        const Lanes wetFirst = LoadLanes(&wet[i].left);
        const Lanes wetSecond = LoadLanes(&wet[i + 2].left);
        const Lanes dryFirst = LoadLanes(&dry[i].left);
        const Lanes drySecond = LoadLanes(&dry[i + 2].left);
        const Lanes phasedLeft = LoadLanes(&shifted[i]);
        const Lanes phasedRight = Rights(wetFirst, wetSecond) * polarity;
        const Lanes mid = (phasedLeft + phasedRight) * 0.5f;
        const Lanes side = (phasedLeft - phasedRight) * width;
        const Stereo second = gain + gainStep;
        const Stereo third = second + gainStep;
        const Stereo fourth = third + gainStep;
        const Lanes leftGains{gain.left, second.left, third.left, fourth.left};
        const Lanes rightGains{gain.right, second.right, third.right, fourth.right};
        gain = fourth + gainStep;
        const Lanes outLeft = (mid + side) * leftGains * keep + Lefts(dryFirst, drySecond) * bypass;
        const Lanes outRight = (mid - side) * rightGains * keep + Rights(dryFirst, drySecond) * bypass;
        leftPeaks = Larger(leftPeaks, Magnitude(outLeft));
        rightPeaks = Larger(rightPeaks, Magnitude(outRight));
        StoreLanes(outLeft, left + i);
        StoreLanes(outRight, right + i);
    }
    Stereo peak{std::max({leftPeaks[0], leftPeaks[1], leftPeaks[2], leftPeaks[3]}),
                std::max({rightPeaks[0], rightPeaks[1], rightPeaks[2], rightPeaks[3]})};
    for (; i < frames; ++i) {
        const Stereo phased{shifted[i], wet[i].right * polarity};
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

// The left channel goes into the line whole and comes back whole, unless so long a delay would reach back
// past the writes of the run itself.
void OutputStage::ShiftLeft(ConstRun wet, int delay, std::span<float> shifted) {
    m_leftLine.SetDelay(delay);
    const std::size_t frames = wet.size();
    if (static_cast<std::size_t>(m_leftLine.GetDelay()) + frames >
        static_cast<std::size_t>(m_leftLine.GetMaximumDelay()) + 1) {
        CDelayFilter<float>::Cursor line(m_leftLine);
        for (std::size_t i = 0; i < frames; ++i) {
            shifted[i] = line.Process(wet[i].left);
        }
        return;
    }
    std::size_t i = 0;
    for (; i + kFramesALane <= frames; i += kFramesALane) {
        StoreLanes(Lefts(LoadLanes(&wet[i].left), LoadLanes(&wet[i + 2].left)), &shifted[i]);
    }
    for (; i < frames; ++i) {
        shifted[i] = wet[i].left;
    }
    m_leftLine.WriteRun(shifted);
    // Without a delay the line gives back just what went in.
    if (m_leftLine.GetDelay() > 0) {
        m_leftLine.ReadBack(m_leftLine.GetDelay(), shifted);
    }
}

void OutputStage::RampTo(Stereo gain) {
    m_gainStep = Stereo{gain.left - m_gain.left, gain.right - m_gain.right} * (1.0f / kSubBlockFrames);
}
