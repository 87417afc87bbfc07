#pragma once

#include <algorithm>
#include <array>

/// The settings, each a value from 0 to 1, and the options. IID is widening by level difference, ITD
/// widening by time difference. Every setting has a twin for A/B comparison at its id + `kSettingCount`.
enum class ParamId : int {
    IidWidth,
    IidResolution,
    LinearWidth,
    PhaseInvert,
    PhaseShift,
    Dynamics,
    Bypass,
    Mono,
    IidEnabled,
    IidFocusLower,
    IidFocusUpper,
    IidLowBound,
    IidHighBound,
    IidInvert,
    ItdEnabled,
    ItdHighBound,
    ItdLowBound,
    ItdWidth,
    Acuity,
    Deprecated1,
    AutoTrim,
    Link,
    DynamicsSpeed,
    DynamicsDepth,
    DynamicsShape,
    DynamicsTempoSync,
    ItdFill,
    SoloLeft,
    SoloRight,
    Balance,
    AutoLevelLeft,
    AutoLevelRight,

    CacheTextures = 9000,
    Analysis,

    ProfilingInfo = 9100,
};

/// The number by which the framework, the host and the controls know a parameter.
constexpr int Id(ParamId id) {
    return static_cast<int>(id);
}

inline constexpr int kSettingCount = 32;
inline constexpr int kProgramParameterCount = 2 * kSettingCount;

inline constexpr int kMaxBands = 10;

/// The two ends of a frequency range stay this far apart.
inline constexpr float kMinRangeSpacing = 0.08f;

enum class Waveform { Sine, Triangle, Square, RandomRamp, RandomStep };
inline constexpr std::array kShapeNames{"Sine", "Triangle", "Square", "RND1", "RND2"};
inline constexpr int kShapeCount = kShapeNames.size();

/// How a value is shown as text.
enum class DisplayRule { Number, OnOff, Frequency, BandCount, Percent, Rate, Shape, Balance, Doubled };

struct ParameterInfo {
    ParamId id;
    const char* key;  ///< what projects and the settings file store it under: never to be changed
    const char* name;
    float defaultValue;
    DisplayRule display;
    const char* label = " ";
};

/// In the order of their ids.
inline constexpr std::array<ParameterInfo, kSettingCount> kSettings{{
    {ParamId::IidWidth, "Width", "IID Width", 1.0f, DisplayRule::Number},
    {ParamId::IidResolution, "Resolution", "IID Resolution", 1.0f, DisplayRule::BandCount},
    {ParamId::LinearWidth, "LinearWidth", "Linear Width", 0.5f, DisplayRule::Percent},
    {ParamId::PhaseInvert, "Invert", "Phase Invert", 0.0f, DisplayRule::OnOff},
    {ParamId::PhaseShift, "Shift", "Phase Shift", 0.0f, DisplayRule::Number},
    {ParamId::Dynamics, "Dynamics", "Dynamics", 0.0f, DisplayRule::Number},
    {ParamId::Bypass, "Bypass", "Bypass", 0.0f, DisplayRule::OnOff},
    {ParamId::Mono, "Mono", "Mono", 0.0f, DisplayRule::OnOff},
    {ParamId::IidEnabled, "WREnabled", "IID Enabled", 1.0f, DisplayRule::OnOff},
    {ParamId::IidFocusLower, "WRLowFreq", "IID Focus Lower", 0.0f, DisplayRule::Frequency},
    {ParamId::IidFocusUpper, "WRHighFreq", "IID Focus Upper", 1.0f, DisplayRule::Frequency},
    {ParamId::IidLowBound, "WRRestrictLowFreq", "IID Low Bound", 0.0f, DisplayRule::Frequency},
    {ParamId::IidHighBound, "WRRestrictHighFreq", "IID High Bound", 1.0f, DisplayRule::Frequency},
    {ParamId::IidInvert, "WRInvert", "IID Invert", 0.0f, DisplayRule::OnOff},
    {ParamId::ItdEnabled, "SplitDelayEnabled", "ITD Enabled", 0.0f, DisplayRule::OnOff},
    {ParamId::ItdHighBound, "SplitDelayLPF", "ITD High Bound", 0.75f, DisplayRule::Frequency},
    {ParamId::ItdLowBound, "SplitDelayHPF", "ITD Low Bound", 0.25f, DisplayRule::Frequency},
    {ParamId::ItdWidth, "SplitDelayMix", "ITD Width", 0.8f, DisplayRule::Number},
    {ParamId::Acuity, "SplitDelayTime", "Acuity", 0.8f, DisplayRule::Number},
    {ParamId::Deprecated1, "Deprecated1", "", 1.0f, DisplayRule::OnOff},
    {ParamId::AutoTrim, "AutoLevel", "Input Trim Auto", 0.0f, DisplayRule::OnOff},
    {ParamId::Link, "Link", "Link II/TD Range", 1.0f, DisplayRule::OnOff},
    {ParamId::DynamicsSpeed, "DynSpeed", "Dynamics Speed", 0.5f, DisplayRule::Rate, " BPS"},
    {ParamId::DynamicsDepth, "DynDepth", "Dynamics Depth", 0.5f, DisplayRule::Number},
    {ParamId::DynamicsShape, "DynType", "Dynamics Shape", 0.0f, DisplayRule::Shape},
    {ParamId::DynamicsTempoSync, "DynTempo", "Dynamics Tempo Sync", 0.0f, DisplayRule::OnOff},
    {ParamId::ItdFill, "HaasEnabled", "ITD Fill", 0.0f, DisplayRule::Number},
    {ParamId::SoloLeft, "SoloL", "Solo Left", 0.0f, DisplayRule::OnOff},
    {ParamId::SoloRight, "SoloR", "Solo Right", 0.0f, DisplayRule::OnOff},
    {ParamId::Balance, "Balance", "Output Balance", 0.5f, DisplayRule::Balance},
    {ParamId::AutoLevelLeft, "AutoLevelAmount0", "Auto Level Amount 0", 0.5f, DisplayRule::Doubled},
    {ParamId::AutoLevelRight, "AutoLevelAmount1", "Auto Level Amount 1", 0.5f, DisplayRule::Doubled},
}};

/// Kept in the user's settings file.
inline constexpr std::array<ParameterInfo, 2> kPersistentOptions{{
    {ParamId::CacheTextures, "CacheTextures", "Cache Textures", 1.0f, DisplayRule::OnOff},
    {ParamId::Analysis, "Analysis", "Analysis", 1.0f, DisplayRule::OnOff},
}};

/// Never stored.
inline constexpr std::array<ParameterInfo, 1> kTransientOptions{{
    {ParamId::ProfilingInfo, "ProfilingInfo", "Profiling Info", 0.0f, DisplayRule::OnOff},
}};

static_assert(
    [] {
        int id = 0;
        return std::ranges::all_of(kSettings, [&](const ParameterInfo& row) { return Id(row.id) == id++; });
    }(),
    "an id indexes kSettings");
