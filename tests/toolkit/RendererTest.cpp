#include "Helpers/base/ScopedValue.h"
#include "ToolkitTest.h"
#include "platform/Glyphs.h"
#include "support/FakeClock.h"
#include "toolkit/Renderer.h"

using namespace VXUI;

namespace {

using Renderer = ToolkitTest;

/// White text on black, set from the platform's glyphs without OpenGL.
Picture Typeset(std::string_view text, int height, CPoint pen) {
    const std::vector<platform::Glyph> glyphs = platform::RenderGlyphs("Verdana", height, false, 127);
    Picture picture(200, 120);
    for (const char character : text) {
        const platform::Glyph& glyph = glyphs.at(character);
        for (int i = 0; i < glyph.width * glyph.height; ++i) {
            const int x = i % glyph.width;
            const int row = i / glyph.width;
            const CPoint place = pen + CPoint{glyph.left + x, glyph.height - glyph.top - 1 - row};
            if ((glyph.bits[row * ((glyph.width + 7) / 8) + x / 8] & (0x80 >> x % 8)) != 0) {
                picture.Fill(CRect::At(place, 1, 1), kWhiteCColor);
            }
        }
        pen.h += glyph.advance;
    }
    return picture;
}

TEST_F(Renderer, TextStandsOnItsBaselineInEveryFontAndAlignment) {
    constexpr std::string_view kText = "Wag 1.5";
    const struct {
        EOGLFont font;
        int height;
        CHoriTxtAlign align;
        int halvesOfSpareBefore;
        int baseline;
    } cases[] = {
        {EOGLFont::Tiny, 9, CHoriTxtAlign::Left, 0, 42},
        {EOGLFont::Small, 11, CHoriTxtAlign::Center, 1, 43},
        {EOGLFont::Medium, 14, CHoriTxtAlign::Right, 2, 45},
        {EOGLFont::Large, 18, CHoriTxtAlign::Center, 1, 47},
    };
    for (const auto& row : cases) {
        const Picture drawn = Drawn([&] {
            glDrawTextInRectColored(nullptr, {10, 30, 110, 50}, kText, kWhiteCColor, row.align, row.font);
        });
        const int x = 10 + (100 - glTextWidth(kText, row.font)) * row.halvesOfSpareBefore / 2;
        EXPECT_GT(drawn.Count(kWhiteCColor), 20);
        EXPECT_EQ(drawn, Typeset(kText, row.height, {x, row.baseline})) << row.height;
    }
}

TEST_F(Renderer, TextThatStartsOutsideTheWindowShowsItsRest) {
    const Picture drawn = Drawn([] {
        glSetColor(kWhiteCColor);
        glMoveRasterTo({-15, 125});
        glPrint("%s %d", "Width", 100);
    });
    EXPECT_GT(drawn.Count(kWhiteCColor), 20);
    EXPECT_EQ(drawn, Typeset("Width 100", 18, {-15, 125}));
}

TEST_F(Renderer, CodesBeyondAsciiTakeNoRoomAndDrawNothing) {
    EXPECT_EQ(glTextWidth("a\xC3\xA9", EOGLFont::Tiny), glTextWidth("a", EOGLFont::Tiny));
    const Picture drawn = Drawn([] {
        glDrawTextInRectColored(nullptr, {0, 0, 100, 20}, "\xC3\xA9", kWhiteCColor, CHoriTxtAlign::Left,
                                EOGLFont::Tiny);
    });
    EXPECT_EQ(drawn.InkBounds(), CRect{});
}

TEST_F(Renderer, AWidthOverrideServesOneText) {
    const int one = glTextWidth("8", EOGLFont::Small);
    glOverrideNextTextWidth("888");
    EXPECT_EQ(glTextWidth("8", EOGLFont::Small), 3 * one);
    glOverrideNextTextWidth("888");
    glDrawTextInRect(nullptr, {}, "8", CHoriTxtAlign::Left, EOGLFont::Small);
    EXPECT_EQ(glTextWidth("8", EOGLFont::Small), one);
}

TEST_F(Renderer, TheSelectionBlinksOverItsCharacters) {
    FakeClock clock(1000);
    const auto selection = [this](size_t start, size_t end) {
        return Drawn([=] {
            glDrawTextWithCaret(nullptr, {10, 30, 110, 50}, "    ", kWhiteCColor, CHoriTxtAlign::Left, start,
                                end);
        });
    };
    const int space = glTextWidth(" ", EOGLFont::Small);
    EXPECT_EQ(selection(1, 3).InkBounds(), (CRect{10 + space, 30, 12 + 3 * space, 50}));
    EXPECT_EQ(selection(9, 9).InkBounds(), CRect::At({10 + 4 * space, 30}, 2, 20));
    EXPECT_NEAR(selection(0, 0).At(10, 30).red, 127, 1);
    clock.Advance(500);
    EXPECT_EQ(selection(1, 3).InkBounds(), CRect{});
}

TEST_F(Renderer, AnImageFontLooksTheSameWithAndWithoutTextures) {
    const Picture sheet = Picture::Pattern(20, 12);
    const TestImage image(5, sheet);
    const GlyphSource source = [](char character) -> const CRect* {
        static constexpr CRect kGlyphs[] = {{0, 0, 6, 8}, {10, 4, 19, 12}};
        return character == 'a' || character == 'b' ? &kGlyphs[character - 'a'] : nullptr;
    };
    const auto draw = [this] {
        glDrawTextInRectColored(&ui.editor, {10, 30, 110, 50}, "b?a", kWhiteCColor, CHoriTxtAlign::Right,
                                EOGLFont::Image1);
    };
    EXPECT_EQ(Drawn(draw).InkBounds(), CRect{});

    CacheGlyphRects(&ui.editor, EOGLFont::Image1, &ui.editor, image.Id(), source);
    EXPECT_EQ(glFontHeight(EOGLFont::Image1), 8);
    for (const bool textures : {true, false}) {
        const ScopedValue switched(g_bTexturesEnabled, textures);
        const Picture drawn = Drawn(draw);
        EXPECT_EQ(drawn.InkBounds(), (CRect{95, 42, 110, 50}));
        EXPECT_EQ(drawn.Crop({95, 42, 104, 50}), sheet.Crop({10, 0, 19, 8}));
        EXPECT_EQ(drawn.Crop({104, 42, 110, 50}), sheet.Crop({0, 4, 6, 12}));
    }
}

TEST_F(Renderer, LinesAndPointsPassThroughTheirPoints) {
    const Picture drawn = Drawn([] {
        glPolyline(std::vector<CPoint>{{10, 10}, {50, 10}, {50, 40}}, kGreenCColor);
        glPolylineColored(std::vector<CPoint>{{0, 60}, {200, 60}}, std::vector{kRedCColor, kBlueCColor});
        glPoints(std::vector<CPoint>{{20, 100}, {30, 100}}, kYellowCColor);
    });
    // A smoothed line on a pixel boundary shares itself between both sides.
    EXPECT_GT(drawn.At(30, 10).green, 60);
    EXPECT_GT(drawn.At(50, 25).green, 60);
    EXPECT_EQ(drawn.At(30, 25), kBlackCColor);
    EXPECT_GT(drawn.At(10, 60).red, drawn.At(10, 60).blue);
    EXPECT_LT(drawn.At(190, 60).red, drawn.At(190, 60).blue);
    EXPECT_EQ(drawn.Count(kYellowCColor), 2);
}

}  // namespace
