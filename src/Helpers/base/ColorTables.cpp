#include "Helpers/base/ColorTables.h"

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

using Lookup = CLookupColorUser;

/// How much white and black a hue is mixed with.
struct Shade {
    float white;
    float black;
};

// clang-format off
constexpr std::array<CColor, Lookup::kHues> kHueColors{{
    {255, 0, 0},   {255, 80, 0},    {255, 150, 0},   {255, 255, 0},
    {150, 255, 0}, {0, 255, 0},     {0, 255, 155},   {0, 255, 255},
    {0, 150, 255}, {0, 0, 255},     {150, 0, 255},   {255, 0, 255},
    {255, 0, 150}, {170, 130, 100}, {150, 140, 120}, {150, 150, 150}}};
constexpr std::array<Shade, Lookup::kShades> kColourShades{{
    {0.7f, 0}, {0.3f, 0}, {0, 0},    {0, 0.3f}, {0, 0.5f}, {0.3f, 0.5f}, {0.4f, 0.4f}, {0.5f, 0.3f}}};
constexpr std::array<Shade, Lookup::kShades> kGreyShades{{
    {1, 0},    {0.7f, 0}, {0.4f, 0}, {0.1f, 0}, {0, 0},    {0, 0.3f},    {0, 0.7f},    {0, 1}}};
// clang-format on

constexpr CColor Mix(CColor hue, Shade shade) {
    const float pure = 1.0f - shade.white - shade.black;
    const auto mix = [&](uint8_t c) { return static_cast<uint8_t>(c * pure + 255.0f * shade.white); };
    return {mix(hue.red), mix(hue.green), mix(hue.blue)};
}

constexpr auto kLookupTable = [] {
    std::array<CColor, Lookup::kLookupColors> table;
    auto* entry = table.data();
    for (const CColor& hue : kHueColors) {
        for (const Shade shade : &hue == &kHueColors.back() ? kGreyShades : kColourShades) {
            *entry++ = Mix(hue, shade);
        }
    }
    return table;
}();

}  // namespace

int CLookupColorUser::LookupIndex(float value) {
    return Limit(Truncate(value * kLookupColors), 0, kLookupColors - 1);
}

CColor CLookupColorUser::GetLookupColor(float value) {
    return kLookupTable[LookupIndex(value)];
}

CColor CLookupColorUser::GetLookupEntry(int index) {
    return kLookupTable[Limit(index, 0, kLookupColors - 1)];
}

CColor GetColorForLevel(float level, Palette palette) {
    if (palette.size() < 2) {
        return VXUI::kBlackCColor;
    }
    while (palette.size() > 2 && palette[1].level <= level) {
        palette = palette.subspan(1);
    }
    const auto& [fromLevel, from] = palette[0];
    const auto& [toLevel, to] = palette[1];
    const float share = Limit((level - fromLevel) / (toLevel - fromLevel), 0.0f, 1.0f);
    const auto blend = [share](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * share); };
    return {blend(from.red, to.red), blend(from.green, to.green), blend(from.blue, to.blue)};
}

void ColorBoundaryCache::CheckCachedColorValues(Palette newPalette, float minimum, float maximum) {
    if (newPalette.data() == palette) {
        return;
    }
    palette = newPalette.data();
    for (int i = 0; i < kSize; ++i) {
        colours[i] = GetColorForLevel(minimum + (maximum - minimum) * i / kSize, newPalette);
    }
}
