// The audio call. Control work has its own three rates; between its steps, the stages work on runs of frames.

#include <algorithm>
#include <utility>

#include "Helpers/base/Guard.h"
#include "Helpers/base/ProcessOptions.h"
#include "Helpers/base/SourceStamp.h"
#include "Tarvel/DisplayFeed.h"
#include "Tarvel/Tarvel.h"

VX_SOURCE_STAMP();

using enum ParamId;

namespace {

/// Where each band after the first stands in the cycle of the dynamics, so that no two move together.
constexpr std::array<float, kMaxBands - 1> kBandPhases{0, 0.5f, 0.4f, 0.8f, 0.3f, 0.2f, 0.7f, 0.1f, 0.9f};

/// The dynamics move the width and the delay of the ITD by this share, up and down.
constexpr float kItdSwing = 0.5f;

constexpr float kCentre = 0.5f;  // of the balance

/// `away` is how far the balance leans to the other side, at most 0.5.
float BalanceGain(float away) {
    return away > 0 ? ATarvel::ParamToAttenuation(away) : 1;
}

}  // namespace

void ATarvel::processReplacing(float** inputs, float** outputs, int frames) {
    if (IsBeingDestroyed()) {
        return;
    }
    Guarded([&] {
        NoteProcessCall(frames);
        const bool profiling = g_bProfiling;
        if (profiling) {
            m_processTime.Start();
        }
        UpdateDawTimeFromProcess();

        const Peaks peaks = ProcessBlock(inputs, outputs, frames);
        UpdateFilters();
        m_pFeed->Feed(m_pDisplaySink, outputs, frames, peaks);

        if (profiling) {
            m_processTime.Stop();
        }
    });
}

ATarvel::CallSettings ATarvel::ReadCallSettings() const {
    return {
        .iidMix = IsOn(IidEnabled) ? Value(IidWidth) : 0,
        .itdWidth = IsOn(ItdEnabled) ? Value(ItdWidth) : 0,
        .fillMix = IsOn(ItdEnabled) && IsOn(ItdFill) ? 1.0f : 0.0f,
        .linearWidth = IsOn(Mono) ? 0 : Value(LinearWidth),
        .bypassMix = IsOn(Bypass) ? 1.0f : 0.0f,
    };
}

// Answers the peaks of every sub-block that the block touches.
Peaks ATarvel::ProcessBlock(float** inputs, float** outputs, int frames) {
    const CallSettings settings = ReadCallSettings();
    Peaks peaks = m_subBlockPeaks;
    for (int done = 0; done < frames;) {
        if (m_glideStep.Fire()) {
            StepGlides(settings);
        }

        const int run =
            std::min({frames - done, m_glideStep.FramesLeft(), m_dynamicsStep.FramesLeft(), kLongestRun});
        ProcessRun(inputs, outputs, done, run, peaks);
        done += run;
        m_glideStep.Pass(run);
        m_dynamicsStep.Pass(run);

        if (m_dynamicsStep.Fire()) {
            StepDynamics();
        }
    }
    return peaks;
}

// A run is read whole before any of it is written, so the host's buffers may be the same. The stages between
// input and output see the run whole; the two ends work in pieces, each within one sub-block.
void ATarvel::ProcessRun(float** inputs, float** outputs, int offset, int frames, Peaks& peaks) {
    const Run dry = Run(m_dry).first(frames);
    const Run wet = Run(m_wet).first(frames);

    constexpr int kMostPieces = kLongestRun / kSubBlockFrames + 1;
    std::array<int, kMostPieces + 1> pieceStarts{};
    std::array<Stereo, kMostPieces> inputPeaks;
    int pieces = 0;
    for (int start = 0, length = m_subBlockEnd.FramesLeft(); start < frames; length = kSubBlockFrames) {
        const int end = std::min(frames, start + length);
        inputPeaks[pieces] = m_input.Read(inputs[0] + offset + start, inputs[1] + offset + start,
                                          dry.subspan(start, end - start));
        pieceStarts[++pieces] = start = end;
    }

    if (m_iidMix.Value() > 0) {
        m_bands.Process(dry, wet, m_iidMix.Value());
    } else {
        std::ranges::copy(dry, wet.begin());
    }
    if (m_itdWidth.Value() > 0) {
        m_splitDelay.Process(wet, m_itdWidth.Value());
    }
    if (m_fillMix.Value() > 0) {
        m_fill.Process(wet, m_fillMix.Value());
    }

    for (int piece = 0; piece < pieces; ++piece) {
        const int start = pieceStarts[piece];
        const int length = pieceStarts[piece + 1] - start;
        const OutputStage::Controls controls{m_bInvert, m_nPhaseShift, m_linearWidth.Value(),
                                             m_bypassMix.Value()};
        const Stereo output = m_output.Write(dry.subspan(start, length), wet.subspan(start, length), controls,
                                             outputs[0] + offset + start, outputs[1] + offset + start);
        m_subBlockPeaks.Include({inputPeaks[piece], output});
        peaks.Include(m_subBlockPeaks);
        m_subBlockEnd.Pass(length);
        if (m_subBlockEnd.Fire()) {
            EndSubBlock();
        }
    }
}

void ATarvel::StepGlides(const CallSettings& targets) {
    m_iidMix.StepToward(targets.iidMix);
    m_itdWidth.StepToward(targets.itdWidth);
    m_itdWidthBase.StepToward(targets.itdWidth);
    m_fillMix.StepToward(targets.fillMix);
    m_linearWidth.StepToward(targets.linearWidth);
    m_bypassMix.StepToward(targets.bypassMix);
    m_splitDelay.StepTowardDelay();
    m_bands.StepTowardPlan();
}

void ATarvel::StepDynamics() {
    m_lfo.Advance(m_fDynamicsRate * BandSet::kWeightRampFrames / getSampleRate(),
                  static_cast<Waveform>(ValueToIndex(Value(DynamicsShape), kShapeCount)));
    m_dynamicsDepth.StepToward(m_bands.IsSettled() && IsOn(Dynamics) ? Value(DynamicsDepth) : 0);
    const float depth = m_dynamicsDepth.Value();
    if (depth == 0) {
        m_bands.Rest();
        return;
    }

    m_bands.Modulate(0, 1);  // the highest band holds the image still
    for (int band = 1; band < m_bands.ActiveCount(); ++band) {
        const float dip = depth * 0.5f * (m_lfo.ValueAt(kBandPhases[band - 1]) + 1);
        m_bands.Modulate(band, ParamToGain(1 - dip));
    }

    const float swing = 1 + kItdSwing * m_lfo.ValueAt(0);
    m_itdWidth.JumpTo(std::min(m_itdWidthBase.Value() * swing, 1.0f));
    m_splitDelay.SetTargetDelay(Truncate(swing * m_fItdDelay));
}

void ATarvel::EndSubBlock() {
    if (const auto measured = m_autoLevel.Measure(std::exchange(m_subBlockPeaks, {}))) {
        SetAutoTrim(*measured);
    }
    const Stereo trim = IsOn(AutoTrim)
                            ? Stereo{Value(AutoLevelLeft), Value(AutoLevelRight)} * AutoLevel::kLargestTrim
                            : Stereo{1, 1};
    m_output.RampTo(Stereo{GetLeftOutputGain(), GetRightOutputGain()} * trim);
}

void ATarvel::SetAutoTrim(const Peaks& measured) {
    // Undoing one channel's trim alone would tip the image to a side.
    const auto step = JoinIntoOneUndoStep();
    SetParamBool(AutoTrim, true);
    if (const auto amount = AutoLevel::Amount(measured.input.left, measured.output.left)) {
        Set(AutoLevelLeft, *amount);
    }
    if (const auto amount = AutoLevel::Amount(measured.input.right, measured.output.right)) {
        Set(AutoLevelRight, *amount);
    }
}

float ATarvel::GetLeftOutputGain() const {
    const float balance = Value(Balance);
    return IsOn(SoloRight) || balance == 1 ? 0 : BalanceGain(balance - kCentre);
}

float ATarvel::GetRightOutputGain() const {
    const float balance = Value(Balance);
    return IsOn(SoloLeft) || balance == 0 ? 0 : BalanceGain(kCentre - balance);
}
