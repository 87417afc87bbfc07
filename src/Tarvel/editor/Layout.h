#pragma once

#include <array>

#include "Helpers/base/Geometry.h"
#include "Helpers/effect/ParamIds.h"
#include "Tarvel/Bitmaps.h"
#include "Tarvel/Parameters.h"

/// Where everything lies on the front view, in the editor's pixels. resources/draw.py draws to the same
/// numbers.
namespace layout {

/// A control that takes its size from one frame of its bitmap.
struct Control {
    CPoint position;
    Bitmap bitmap;
    long tag = kNoParamTag;
    int frames = 2;
};

/// It is greyed while the dynamics are off.
struct DynamicsKnob {
    Control knob;
    Bitmap greyed;
};

// The displays
inline constexpr CRect kStereoField{56, 53, 584, 349};
inline constexpr CRect kOverlay{56, 53, 584, 351};
inline constexpr int kFrequencyScaleLength = 176;
inline constexpr int kBandSpacing = 4;
inline constexpr CRect kBalanceDisplay{44, 405, 594, 428};
inline constexpr Control kBalancePosition{{289, 407}, Bitmap::BalancePosition, kNoParamTag, 201};

// The top bar
inline constexpr Control kBypass{{19, 5}, Bitmap::Bypass, Id(ParamId::Bypass)};
inline constexpr Control kABSwitch{{526, 5}, Bitmap::ABSwitch};
inline constexpr Control kCopy{{577, 5}, Bitmap::CopyAToB};
inline constexpr Control kUndo{{127, 5}, Bitmap::UndoOn, kUndoTag};
inline constexpr Control kRedo{{178, 5}, Bitmap::RedoOn, kRedoTag};
inline constexpr Control kPreviousProgram{{232, 8}, Bitmap::PreviousProgram};
inline constexpr Control kNextProgram{{480, 8}, Bitmap::NextProgram};
inline constexpr Control kPresetList{{495, 7}, Bitmap::PresetList};
inline constexpr CRect kProgramName{255, 10, 475, 21};

// The knobs
inline constexpr Control kResolution{{20, 214}, Bitmap::Resolution, Id(ParamId::IidResolution), kMaxBands};
inline constexpr Control kAcuity{{509, 216}, Bitmap::Acuity, Id(ParamId::Acuity), 101};
inline constexpr Control kLinearWidth{{243, 272}, Bitmap::LinearWidth, Id(ParamId::LinearWidth), 201};
inline constexpr CRect kLinearWidthGrip{253, 282, 389, 353};
inline constexpr Control kPhase{{577, 100}, Bitmap::Phase, kNoParamTag, 102};
inline constexpr std::array<DynamicsKnob, 3> kDynamicsKnobs{{
    {{{70, 69}, Bitmap::DepthOn, Id(ParamId::DynamicsDepth), 101}, Bitmap::DepthOff},
    {{{70, 38}, Bitmap::SpeedOn, Id(ParamId::DynamicsSpeed), 101}, Bitmap::SpeedOff},
    {{{20, 69}, Bitmap::ShapeOn, Id(ParamId::DynamicsShape), kShapeCount}, Bitmap::ShapeOff},
}};

// The meters. Their areas take in the printed labels.
inline constexpr Control kInputMeter{{527, 44}, Bitmap::LevelMeter, kNoParamTag, 30};
inline constexpr Control kOutputMeter{{578, 44}, Bitmap::LevelMeter, kNoParamTag, 30};
inline constexpr CRect kInputMeterArea{527, 42, 570, 60};
inline constexpr CRect kOutputMeterArea{578, 42, 621, 60};

// The switches, which lie over the knobs
inline constexpr Control kAutoLevel{{526, 70}, Bitmap::AutoLevel, kNoParamTag, 5};
inline constexpr std::array<Control, 9> kSwitches{{
    {{289, 331}, Bitmap::Analysis, Id(ParamId::Analysis)},
    {{110, 262}, Bitmap::IidInvert, Id(ParamId::IidInvert)},
    {{577, 70}, Bitmap::Mono, Id(ParamId::Mono)},
    {{244, 353}, Bitmap::IidEnable, Id(ParamId::IidEnabled)},
    {{363, 353}, Bitmap::ItdEnable, Id(ParamId::ItdEnabled)},
    {{20, 100}, Bitmap::Dynamics, Id(ParamId::Dynamics)},
    {{20, 40}, Bitmap::TempoSync, Id(ParamId::DynamicsTempoSync)},
    {{289, 354}, Bitmap::Link, Id(ParamId::Link)},
    {{431, 262}, Bitmap::ItdFill, Id(ParamId::ItdFill)},
}};
inline constexpr std::array<Control, 2> kSoloSwitches{{
    {{20, 405}, Bitmap::SoloLeft, Id(ParamId::SoloLeft)},
    {{601, 405}, Bitmap::SoloRight, Id(ParamId::SoloRight)},
}};

inline constexpr CRect kBalanceSlider{20, 393, 619, 404};
inline constexpr CPoint kReadoutName{24, 360};
inline constexpr CPoint kReadoutValue{175, 360};
inline constexpr CRect kPresetBrowser{33, 55, 597, 390};

// The way to the back, and its pages
inline constexpr CRect kLogo{400, 350, 620, 384};
inline constexpr int kHotlinkTop = 324;
inline constexpr int kBackTopMargin = 40;
inline constexpr int kBackTitleAdvance = 35;

}  // namespace layout
