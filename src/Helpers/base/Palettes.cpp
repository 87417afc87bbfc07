#include "Helpers/base/ColorTables.h"
#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

// clang-format off
constexpr ColorBoundary kRainbow[] = {
    {-1, {255, 0, 255}}, {0, {0, 0, 0}}, {0.1f, {0, 0, 255}}, {0.4f, {0, 255, 0}},
    {0.6f, {255, 255, 0}}, {1, {255, 0, 0}}, {2, {255, 0, 255}}, {kPaletteEnd, {255, 255, 255}}};
constexpr ColorBoundary kGreenToRed[] = {
    {-1, {0, 0, 0}}, {0, {0, 150, 0}}, {0.1f, {0, 150, 0}}, {0.6f, {255, 255, 0}},
    {1, {255, 0, 0}}, {2, {255, 255, 255}}, {kPaletteEnd, {255, 255, 255}}};
constexpr ColorBoundary kEmbers[] = {
    {-1, {0, 0, 0}}, {0, {0, 0, 0}}, {0.3f, {100, 100, 100}}, {0.8f, {250, 150, 64}},
    {1, {250, 64, 64}}, {2, {255, 255, 255}}, {kPaletteEnd, {255, 255, 255}}};
constexpr ColorBoundary kIce[] = {
    {-1, {0, 0, 0}}, {0, {0, 0, 0}}, {0.1f, {0, 0, 100}}, {0.5f, {0, 0, 255}},
    {1, {255, 255, 255}}, {2, {255, 255, 255}}, {kPaletteEnd, {255, 255, 255}}};
constexpr ColorBoundary kAmber[] = {
    {-1, {0, 0, 0}}, {0, {0, 0, 0}}, {0.1f, {100, 50, 0}}, {0.5f, {255, 150, 0}},
    {1, {255, 255, 255}}, {2, {255, 255, 255}}, {kPaletteEnd, {255, 255, 255}}};
constexpr ColorBoundary kGrey[] = {
    {-1, {0, 0, 0}}, {0, {0, 0, 0}}, {0.05f, {50, 50, 50}}, {0.1f, {100, 100, 100}},
    {1, {255, 255, 255}}, {2, {255, 255, 255}}, {kPaletteEnd, {255, 255, 255}}};
constexpr ColorBoundary kViolet[] = {
    {-1, {255, 0, 255}}, {0, {0, 0, 0}}, {0.05f, {0, 0, 100}}, {0.6f, {255, 0, 255}},
    {1, {255, 255, 255}}, {2, {255, 0, 255}}, {kPaletteEnd, {255, 255, 255}}};
constexpr ColorBoundary kSteps[] = {
    {-1, {255, 0, 255}}, {0, {255, 0, 255}}, {0.0001f, {0, 0, 0}}, {0.05f, {0, 0, 0}},
    {0.0501f, {0, 0, 255}}, {0.3f, {0, 0, 255}}, {0.3001f, {0, 255, 0}}, {0.6f, {0, 255, 0}},
    {0.6001f, {255, 255, 0}}, {0.8f, {255, 255, 0}}, {0.8001f, {255, 0, 0}}, {1, {255, 0, 0}},
    {1.0001f, {255, 0, 255}}, {2, {255, 0, 255}}, {kPaletteEnd, {255, 255, 255}}};
constexpr ColorBoundary kThreshold[] = {
    {-1, {0, 0, 0}}, {0, {0, 0, 0}}, {0.6f, {0, 0, 0}}, {0.6001f, {255, 255, 255}},
    {2, {255, 255, 255}}, {kPaletteEnd, {255, 255, 255}}};

constexpr ColorBoundary kBlueGoldBright[] = {
    {-100, {119, 119, 242}}, {-1, {200, 200, 255}}, {-0.4f, {119, 119, 242}}, {-0.05f, {50, 50, 200}},
    {0, {0, 0, 0}}, {0.05f, {166, 120, 0}}, {0.4f, {236, 177, 0}}, {1, {255, 220, 150}},
    {kPaletteEnd, {236, 177, 0}}};
constexpr ColorBoundary kBlueGold[] = {
    {-100, {119, 119, 242}}, {-1, {119, 119, 242}}, {-0.05f, {50, 50, 200}}, {0, {0, 0, 0}},
    {0.05f, {166, 120, 0}}, {1, {236, 177, 0}}, {kPaletteEnd, {236, 177, 0}}};
constexpr ColorBoundary kBlueGoldSoft[] = {
    {-100, {119, 119, 242}}, {-1, {119, 119, 242}}, {-0.3f, {50, 50, 200}}, {0, {0, 0, 0}},
    {0.3f, {166, 120, 0}}, {1, {236, 177, 0}}, {kPaletteEnd, {236, 177, 0}}};
constexpr ColorBoundary kRedGreenSoft[] = {
    {-100, {255, 0, 0}}, {-1, {255, 0, 0}}, {-0.3f, {100, 0, 0}}, {0, {0, 0, 0}},
    {0.3f, {0, 100, 0}}, {1, {0, 255, 0}}, {kPaletteEnd, {0, 255, 0}}};
constexpr ColorBoundary kRedGreen[] = {
    {-100, {255, 0, 0}}, {-1, {255, 0, 0}}, {-0.05f, {100, 0, 0}}, {0, {0, 0, 0}},
    {0.05f, {0, 100, 0}}, {1, {0, 255, 0}}, {kPaletteEnd, {0, 255, 0}}};
constexpr ColorBoundary kMirrored[] = {
    {-100, {255, 0, 0}}, {-1, {255, 0, 0}}, {-0.6f, {255, 255, 0}}, {-0.1f, {0, 150, 0}},
    {0, {0, 0, 0}}, {0.1f, {0, 150, 0}}, {0.6f, {255, 255, 0}}, {1, {255, 0, 0}},
    {kPaletteEnd, {255, 0, 0}}};
constexpr ColorBoundary kSpectrum[] = {
    {-100, {255, 0, 0}}, {-1, {255, 0, 0}}, {-0.6f, {255, 100, 0}}, {-0.1f, {255, 255, 0}},
    {0, {0, 0, 0}}, {0.1f, {0, 255, 0}}, {0.6f, {0, 100, 255}}, {1, {0, 0, 255}},
    {kPaletteEnd, {255, 0, 0}}};
constexpr ColorBoundary kVioletYellow[] = {
    {-100, {255, 0, 255}}, {-1, {255, 0, 255}}, {-0.05f, {0, 0, 100}}, {0, {0, 0, 0}},
    {0.05f, {0, 100, 0}}, {1, {255, 255, 0}}, {kPaletteEnd, {255, 255, 0}}};
constexpr ColorBoundary kVioletYellowBright[] = {
    {-100, {255, 0, 255}}, {-1, {255, 200, 255}}, {-0.4f, {255, 0, 255}}, {-0.05f, {0, 0, 100}},
    {0, {0, 0, 0}}, {0.05f, {0, 100, 0}}, {0.4f, {255, 255, 0}}, {1, {255, 255, 200}},
    {kPaletteEnd, {255, 255, 0}}};

constexpr ColorBoundary kTrafficLight[] = {
    {-100, {200, 0, 0}}, {-1, {200, 0, 0}}, {-0.1f, {200, 200, 0}}, {0.1f, {200, 200, 0}},
    {1, {0, 200, 0}}, {kPaletteEnd, {0, 200, 0}}};
constexpr ColorBoundary kPinkBlue[] = {
    {-100, {255, 100, 200}}, {-1, {255, 100, 200}}, {0, {150, 150, 150}}, {1, {100, 100, 255}},
    {kPaletteEnd, {100, 100, 200}}};
constexpr ColorBoundary kRedGreyGreen[] = {
    {-100, {200, 0, 0}}, {-1, {200, 0, 0}}, {-0.5f, {200, 100, 100}}, {0, {150, 150, 150}},
    {1, {0, 200, 0}}, {kPaletteEnd, {0, 200, 0}}};
constexpr ColorBoundary kRedThenGreen[] = {
    {-100, {200, 0, 0}}, {-1, {200, 0, 0}}, {-0.001f, {200, 0, 0}}, {0, {200, 200, 200}},
    {1, {0, 200, 0}}, {kPaletteEnd, {0, 200, 0}}};
constexpr ColorBoundary kRedOrGreen[] = {
    {-100, {200, 0, 0}}, {-1, {200, 0, 0}}, {-0.001f, {200, 0, 0}}, {0, {200, 200, 200}},
    {0.001f, {0, 200, 0}}, {1, {0, 200, 0}}, {kPaletteEnd, {0, 200, 0}}};
constexpr ColorBoundary kYellowBlue[] = {
    {-100, {200, 200, 0}}, {-1, {200, 200, 0}}, {0, {100, 100, 100}}, {1, {0, 0, 200}},
    {kPaletteEnd, {0, 0, 200}}};
constexpr ColorBoundary kYellowGreen[] = {
    {-100, {200, 200, 0}}, {-1, {200, 200, 0}}, {0, {100, 100, 100}}, {1, {0, 200, 0}},
    {kPaletteEnd, {0, 200, 0}}};
// clang-format on

constexpr Palette kLevelList[] = {kRainbow, kGreenToRed, kEmbers, kIce,      kAmber,
                                  kGrey,    kViolet,     kSteps,  kThreshold};
constexpr Palette kBipolarList[] = {kBlueGoldBright, kBlueGold, kBlueGoldSoft, kRedGreenSoft,      kRedGreen,
                                    kMirrored,       kSpectrum, kVioletYellow, kVioletYellowBright};
constexpr Palette kCorrelationList[] = {kTrafficLight, kPinkBlue,   kRedGreyGreen, kRedThenGreen,
                                        kRedOrGreen,   kYellowBlue, kYellowGreen};

}  // namespace

constinit const CColorBoundaryPickerInfo kLevelPalettes{kLevelList, 0.0f, 1.0f};
constinit const CColorBoundaryPickerInfo kBipolarPalettes{kBipolarList, -1.0f, 1.0f};
constinit const CColorBoundaryPickerInfo kCorrelationPalettes{kCorrelationList, -1.0f, 1.0f};
