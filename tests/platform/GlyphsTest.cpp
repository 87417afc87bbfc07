#include <gmock/gmock.h>

#include "platform/Glyphs.h"

using namespace platform;

namespace {

constexpr const char* kInstalledFamily = "DejaVu Sans";
constexpr int kCount = 127;

int InkInRow(const Glyph& glyph, int rowFromBottom) {
    const int rowBytes = (glyph.width + 7) / 8;
    int ink = 0;
    for (int x = 0; x < glyph.width; ++x) {
        ink += (glyph.bits.at(rowFromBottom * rowBytes + x / 8) >> (7 - x % 8)) & 1;
    }
    return ink;
}

}  // namespace

TEST(Glyphs, HaveTheTypefacesProportionsAtEveryHeight) {
    // From the font's own tables, in ems.
    constexpr double kCapHeight = 0.729;
    constexpr double kWidthOfM = 0.863;
    constexpr double kWidthOfSpace = 0.318;
    for (const int asked : {9, 11, 14, 18, 0}) {
        SCOPED_TRACE(asked);
        const int em = asked > 0 ? asked : kDefaultFontHeight;
        const std::vector<Glyph> glyphs = RenderGlyphs(kInstalledFamily, asked, false, kCount);
        ASSERT_EQ(glyphs.size(), kCount);
        EXPECT_NEAR(glyphs['M'].advance, kWidthOfM * em, 1);
        EXPECT_NEAR(glyphs[' '].advance, kWidthOfSpace * em, 1);
        EXPECT_EQ(glyphs['\n'].advance, 0);
        EXPECT_GT(glyphs['g'].height, glyphs['g'].top);

        const Glyph& tee = glyphs['T'];
        EXPECT_NEAR(tee.top, kCapHeight * em, 1);
        EXPECT_EQ(tee.height, tee.top);
        EXPECT_THAT(InkInRow(tee, 0), testing::AnyOf(1, 2));
        EXPECT_GE(InkInRow(tee, tee.height - 1), em / 2);
    }
}

TEST(Glyphs, BoldIsHeavierAndAMissingFamilyHasAStandIn) {
    EXPECT_GT(InkInRow(RenderGlyphs(kInstalledFamily, 18, true, kCount).at('T'), 0),
              InkInRow(RenderGlyphs(kInstalledFamily, 18, false, kCount).at('T'), 0));
    EXPECT_GT(RenderGlyphs("No Such Family", 11, false, kCount).at('T').width, 0);
}
