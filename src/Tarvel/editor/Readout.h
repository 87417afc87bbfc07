#pragma once

#include <algorithm>
#include <array>

#include "Tarvel/Bitmaps.h"
#include "Tarvel/Parameters.h"

/// The line that names the parameter that was touched last and shows its value. Both are frames of
/// filmstrips.
namespace readout {

/// In place of a parameter's id, these select a peak level.
inline constexpr long kInputLevel = -2;
inline constexpr long kOutputLevel = -1;
/// For a name that nothing selects.
inline constexpr long kUnused = -3;

enum class Strip { Bands, Shape, Frequency, OnOff, Balance, Percent, Phase, LinearWidth, Peak };

struct StripImage {
    Bitmap bitmap;
    int frames;
};

/// In the order of `Strip`.
inline constexpr std::array<StripImage, 9> kStrips{{
    {Bitmap::ReadoutBands, kMaxBands},
    {Bitmap::ReadoutShape, kShapeCount},
    {Bitmap::ReadoutFrequency, 309},
    {Bitmap::ReadoutOnOff, 2},
    {Bitmap::ReadoutBalance, 201},
    {Bitmap::ReadoutPercent, 101},
    {Bitmap::ReadoutPhase, 102},
    {Bitmap::ReadoutLinearWidth, 201},
    {Bitmap::ReadoutPeak, 151},
}};

struct Row {
    long selector;
    Strip strip;
};

/// One for each frame of the name strip, in their order.
inline constexpr std::array<Row, 33> kRows{{
    {Id(ParamId::IidEnabled), Strip::OnOff},
    {Id(ParamId::IidFocusLower), Strip::Frequency},
    {Id(ParamId::IidFocusUpper), Strip::Frequency},
    {Id(ParamId::IidInvert), Strip::OnOff},
    {Id(ParamId::IidLowBound), Strip::Frequency},
    {Id(ParamId::IidResolution), Strip::Bands},
    {Id(ParamId::IidHighBound), Strip::Frequency},
    {Id(ParamId::IidWidth), Strip::Percent},
    {Id(ParamId::ItdEnabled), Strip::OnOff},
    {Id(ParamId::ItdFill), Strip::OnOff},
    {Id(ParamId::ItdLowBound), Strip::Frequency},
    {Id(ParamId::ItdHighBound), Strip::Frequency},
    {Id(ParamId::ItdWidth), Strip::Percent},
    {Id(ParamId::Analysis), Strip::OnOff},
    {Id(ParamId::DynamicsDepth), Strip::Percent},
    {Id(ParamId::DynamicsShape), Strip::Shape},
    {Id(ParamId::DynamicsSpeed), Strip::Percent},
    {Id(ParamId::DynamicsTempoSync), Strip::OnOff},
    {kUnused, Strip::OnOff},  // Input Trim
    {Id(ParamId::AutoTrim), Strip::OnOff},
    {kUnused, Strip::OnOff},  // Output Trim
    {Id(ParamId::LinearWidth), Strip::LinearWidth},
    {Id(ParamId::Link), Strip::OnOff},
    {Id(ParamId::Mono), Strip::OnOff},
    {Id(ParamId::Dynamics), Strip::OnOff},
    {Id(ParamId::PhaseShift), Strip::Phase},
    {Id(ParamId::SoloLeft), Strip::OnOff},
    {Id(ParamId::SoloRight), Strip::OnOff},
    {Id(ParamId::Balance), Strip::Balance},
    {Id(ParamId::Acuity), Strip::Percent},
    {Id(ParamId::Bypass), Strip::OnOff},
    {kInputLevel, Strip::Peak},
    {kOutputLevel, Strip::Peak},
}};

/// Steps of 10 Hz from 20 Hz to 1 kHz, then of 100 Hz to 22 kHz.
constexpr int FrequencyFrame(float hertz) {
    // A round frequency comes back from the logarithmic scale a hair too low, and must not lose a step.
    constexpr float kRoundingAllowance = 1.00001f;
    constexpr int kLowest = 20;
    constexpr int kKnee = 1000;
    constexpr int kFineStep = 10;
    constexpr int kCoarseStep = 100;

    const float shown = hertz * kRoundingAllowance;
    return Truncate(std::min<float>(shown, kKnee) / kFineStep) - kLowest / kFineStep +
           Truncate(std::max<float>(shown - kKnee, 0) / kCoarseStep);
}

/// Steps of 0.1 dB from 0 to -10 dB, then of 1 dB to -60 dB.
constexpr int PeakFrame(float decibels) {
    constexpr int kKnee = 10;
    constexpr int kFineStepsPerDb = 10;

    const float below = -decibels;
    return below <= kKnee ? Truncate(below * kFineStepsPerDb)
                          : kKnee * kFineStepsPerDb + Truncate(below - kKnee);
}

}  // namespace readout
