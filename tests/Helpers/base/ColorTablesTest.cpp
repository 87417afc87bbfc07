#include <gtest/gtest.h>

#include <cmath>

#include "Helpers/base/ColorTables.h"

namespace {

TEST(ColorTables, TheLookupRunsThroughHuesAndShadesAndEndsInGreys) {
    const std::pair<float, CColor> cases[] = {
        {0, {255, 178, 178}},   {2, {255, 0, 0}},       {4, {127, 0, 0}},       {26, {255, 255, 0}},
        {104, {229, 217, 208}}, {120, {255, 255, 255}}, {122, {192, 192, 192}}, {128, {0, 0, 0}},
        {1e30f, {0, 0, 0}},     {-5, {255, 178, 178}},  {NAN, {255, 178, 178}},
    };
    for (const auto& [entry, colour] : cases) {
        EXPECT_EQ(CLookupColorUser::GetLookupColor(entry / 128), colour) << entry;
    }
}

TEST(ColorTables, APaletteBlendsBetweenItsStopsAndHoldsItsEnds) {
    const std::pair<float, CColor> cases[] = {
        {0.35f, {127, 202, 0}}, {0.6f, {255, 255, 0}},    {1.5f, {255, 127, 127}},
        {-50, {0, 0, 0}},       {1e30f, {255, 255, 255}},
    };
    for (const auto& [level, colour] : cases) {
        EXPECT_EQ(GetColorForLevel(level, kLevelPalettes.palettes[1]), colour) << level;
    }
}

TEST(ColorTables, TheCacheSamplesAgainOnlyForAnotherPalette) {
    const Palette blackThenWhite = kLevelPalettes.palettes[8];
    ColorBoundaryCache cache;
    cache.CheckCachedColorValues(blackThenWhite, 0, 1);
    cache.CheckCachedColorValues(blackThenWhite, 1, 2);
    EXPECT_EQ(cache.colours[119], VXUI::kBlackCColor);
    EXPECT_EQ(cache.colours[121], VXUI::kWhiteCColor);

    cache.CheckCachedColorValues(kCorrelationPalettes.palettes[0], -1, 1);
    EXPECT_EQ(cache.colours[100], (CColor{200, 200, 0}));
}

TEST(ColorTables, ColourArithmeticSaturates) {
    EXPECT_EQ(ScaleColor({200, 100, 50, 255}, 2), (CColor{255, 200, 100, 255}));
    EXPECT_EQ(ScaleColor(VXUI::kWhiteCColor, 0.5f), (CColor{127, 127, 127, 127}));
    EXPECT_EQ(AddColorSaturated({250, 10, 0, 255}, {20, 20, 20, 0}), (CColor{255, 30, 20, 255}));
}

}  // namespace
