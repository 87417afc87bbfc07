#include <png.h>

#include "Helpers/base/ScopedValue.h"
#include "ToolkitTest.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Renderer.h"

using namespace VXUI;

namespace {

constexpr long kId = 7;

/// One row of two pixels in any of PNG's layouts, written without the code under test.
std::vector<uint8_t> TwoPixelPng(int colourType, int depth, std::vector<uint8_t> row,
                                 bool interlaced = false) {
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const auto append = [](png_structp writer, png_bytep data, size_t count) {
        std::copy_n(data, count,
                    std::back_inserter(*static_cast<std::vector<uint8_t>*>(png_get_io_ptr(writer))));
    };
    png_set_write_fn(png, &bytes, append, [](png_structp) {});
    png_set_IHDR(png, info, 2, 1, depth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, 0,
                 0);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        const png_color palette[] = {{10, 20, 30}, {40, 50, 60}};
        const png_byte alpha = 99;
        png_set_PLTE(png, info, palette, 2);
        png_set_tRNS(png, info, &alpha, 1, nullptr);
    }
    png_bytep rows = row.data();
    png_set_rows(png, info, &rows);
    png_write_png(png, info, 0, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

TEST(Bitmap, EveryKindOfPngBecomesBlueGreenRedAlpha) {
    const struct {
        const char* kind;
        std::vector<uint8_t> png;
        BgraPixel left, right;
    } cases[] = {
        {"rgba", TwoPixelPng(PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 4, 5, 6, 7, 8}), {3, 2, 1, 4}, {7, 6, 5, 8}},
        {"interlaced",
         TwoPixelPng(PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, true),
         {3, 2, 1, 255},
         {6, 5, 4, 255}},
        {"palette", TwoPixelPng(PNG_COLOR_TYPE_PALETTE, 1, {0x40}), {30, 20, 10, 99}, {60, 50, 40, 255}},
        {"2-bit grey", TwoPixelPng(PNG_COLOR_TYPE_GRAY, 2, {0x70}), {85, 85, 85, 255}, {255, 255, 255, 255}},
        {"16-bit grey, alpha",
         TwoPixelPng(PNG_COLOR_TYPE_GA, 16, {1, 2, 3, 4, 5, 6, 7, 8}),
         {1, 1, 1, 3},
         {5, 5, 5, 7}},
    };
    for (const auto& [kind, png, left, right] : cases) {
        const TestImage image(kId, png);
        const CBitmap bitmap(nullptr, kId);
        ASSERT_EQ(bitmap.getWidth(), 2) << kind;
        EXPECT_EQ(bitmap.getHandle()[0], left) << kind;
        EXPECT_EQ(bitmap.getHandle()[1], right) << kind;
    }
}

TEST(Bitmap, APngCutOrDamagedAnywhereFailsToLoad) {
    const std::vector<uint8_t> whole = Picture::Pattern(4, 4).EncodePng();
    const TestImage sound(kId, whole);
    const size_t firstData = std::string(whole.begin(), whole.end()).find("IDAT");
    for (size_t i = 0; i < whole.size(); ++i) {
        CBitmap bitmap(nullptr, kId);
        ASSERT_TRUE(bitmap.isLoaded());
        const TestImage cut(kId + 1, {whole.begin(), whole.begin() + static_cast<ptrdiff_t>(i)});
        EXPECT_FALSE(bitmap.loadFromResource(cut.Id())) << i;
        EXPECT_FALSE(bitmap.isLoaded());
        EXPECT_EQ(bitmap.getHandle(), nullptr);

        std::vector<uint8_t> flipped = whole;
        flipped[i] ^= 0x10;
        const TestImage damaged(kId + 2, flipped);
        if (i >= firstData) {  // an optional chunk before the pixels is merely skipped
            EXPECT_FALSE(bitmap.loadFromResource(damaged.Id())) << i;
        }
    }
}

TEST(Bitmap, PremultiplyingScalesByAlphaAndCanBeUndone) {
    const TestImage image(kId, Picture::Strip(1, 1, {{10, 20, 30, 0}, {50, 100, 200, 128}}));
    CBitmap bitmap(nullptr, kId);
    bitmap.premultiplyAlpha();
    EXPECT_EQ(*bitmap.getPixelAddress(1, 0), (BgraPixel{0, 0, 0, 0}));
    EXPECT_EQ(*bitmap.getPixelAddress(1, 1), (BgraPixel{100, 50, 25, 128}));
    EXPECT_EQ(bitmap.getPixelAddress(2, 1), nullptr);
    bitmap.unpremultiplyAlpha();
    EXPECT_EQ(*bitmap.getPixelAddress(1, 1), (BgraPixel{199, 99, 49, 128}));
}

/// With textures and without.
class BitmapDrawing : public ToolkitTest, public testing::WithParamInterface<bool> {
    ScopedValue<std::atomic<bool>, bool> m_textures{g_bTexturesEnabled, GetParam()};
};
INSTANTIATE_TEST_SUITE_P(Textures, BitmapDrawing, testing::Bool());

TEST_P(BitmapDrawing, CopiesEveryPixelExactly) {
    for (const auto [width, height] : {CPoint{1, 1}, {48, 48}, {64, 32}, {193, 111}}) {
        const Picture image = Picture::Pattern(width, height);
        const Ref<CBitmap> bitmap = ui.MakeBitmap(image);
        const Picture drawn = Drawn([&] { bitmap->drawOGL(7, 9); });
        EXPECT_EQ(drawn.InkBounds(), CRect::At({7, 9}, width, height));
        EXPECT_EQ(drawn.Crop(CRect::At({7, 9}, width, height)).Distance(image), 0) << width;
        EXPECT_EQ(bitmap->glCreateTexture(CBitmap::kAllRows, 0, false) != 0, GetParam());
    }
}

TEST_P(BitmapDrawing, ShowsThePartThatLiesInTheWindow) {
    const Picture image = Picture::Pattern(640, 435);
    const Ref<CBitmap> bitmap = ui.MakeBitmap(image);
    const Picture drawn = Drawn([&] {
        const ScopedOrigin moved({-400, 50});
        bitmap->drawOGL(-30, -200);
    });
    EXPECT_EQ(drawn.Distance(image.Crop(CRect::At({430, 150}, 200, 120))), 0);
}

TEST_P(BitmapDrawing, ShowsSeveralFramesOfOneLongFilmstripSideBySide) {
    const Picture strip = Picture::Pattern(44, 16281);
    const Ref<CBitmap> bitmap = ui.MakeBitmap(strip);
    const Picture drawn = Drawn([&] {
        bitmap->drawOGL(0, 0, 81, 0);
        bitmap->drawOGL(50, 0, 81, 16200);
        bitmap->drawOGL(100, 0, 81, 16271);  // only ten of these rows exist
        bitmap->drawOGL(150, 0, 81, 20000);
    });
    EXPECT_EQ(drawn.Crop({0, 0, 44, 81}), strip.Crop({0, 0, 44, 81}));
    EXPECT_EQ(drawn.Crop({50, 0, 94, 81}), strip.Crop({0, 16200, 44, 16281}));
    EXPECT_EQ(drawn.Crop({100, 0, 144, 10}), strip.Crop({0, 16271, 44, 16281}));
    EXPECT_EQ(drawn.Crop({100, 0, 200, 120}).InkBounds(), (CRect{0, 0, 44, 10}));
}

TEST_P(BitmapDrawing, BlendsByItsOwnAlphaTimesTheGivenOne) {
    const Ref<CBitmap> bitmap = ui.MakeBitmap(Picture(200, 120, {255, 0, 0, 128}));
    const Picture drawn = Drawn([&] {
        glFillRect({0, 0, 200, 120}, kBlueCColor);
        bitmap->drawOGL(0, 0, CBitmap::kAllRows, 0, 0.5f);
    });
    EXPECT_LE(drawn.Distance(Picture(200, 120, {64, 0, 191, 255})), 1);
}

TEST_P(BitmapDrawing, ShowsWhatWasLoadedLastAndNothingAfterAFailedLoad) {
    const Ref<CBitmap> bitmap = ui.MakeBitmap(Picture(4, 4, kRedCColor));
    const auto draw = [&] { bitmap->drawOGL(0, 0); };
    EXPECT_EQ(Drawn(draw).Count(kRedCColor), 16);
    const TestImage green(kId, Picture(4, 4, kGreenCColor));
    EXPECT_TRUE(bitmap->loadFromResource(kId));
    EXPECT_EQ(Drawn(draw).Count(kGreenCColor), 16);
    EXPECT_FALSE(bitmap->loadFromResource(kId + 1));
    EXPECT_EQ(Drawn(draw).InkBounds(), CRect{});
}

using Textures = ToolkitTest;

TEST_F(Textures, TheSameSliceIsUploadedOnce) {
    const Ref<CBitmap> bitmap = ui.MakeBitmap(Picture(48, 96, kRedCColor));
    const unsigned texture = bitmap->glCreateTexture(48, 48, false);
    EXPECT_EQ(bitmap->getTextureMaxS(), 0.75f);
    EXPECT_EQ(bitmap->getTextureMaxT(), 0.75f);

    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &kGreenCColor);
    EXPECT_EQ(Drawn([&] { bitmap->drawOGL(0, 0, 48, 48); }).At(0, 47), kGreenCColor);
    EXPECT_EQ(Drawn([&] { bitmap->drawOGL(0, 0, 48, 0); }).At(0, 47), kRedCColor);
}

TEST_F(Textures, OnlyARefusedUploadSwitchesThemOff) {
    const ScopedValue restored(g_bTexturesEnabled, true);
    const Ref<CBitmap> small = ui.MakeBitmap(Picture(4, 4, kRedCColor));
    glEnable(GL_NONE);  // an error that is not the bitmap's
    EXPECT_NE(small->glCreateTexture(CBitmap::kAllRows, 0, false), 0u);

    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    const Ref<CBitmap> huge = ui.MakeBitmap(Picture(2, limit + 1, kGreenCColor));
    EXPECT_EQ(Drawn([&] { huge->drawOGL(0, 0); }).Count(kGreenCColor), 2 * 120);
    EXPECT_FALSE(g_bTexturesEnabled);
    EXPECT_EQ(small->glCreateTexture(2, 0, false), 0u);
    EXPECT_NE(small->glCreateTexture(2, 0, true), 0u);
}

TEST_F(Textures, ABitmapFromAClosedFrameLeavesTheNextFramesTexturesAlone) {
    const Ref<CBitmap> old = ui.MakeBitmap(Picture(4, 4, kRedCColor));
    Drawn([&] { old->drawOGL(0, 0); });
    ui.editor.close();
    ui.editor.open(ui.host->Handle());

    const Ref<CBitmap> fresh = ui.MakeBitmap(Picture(4, 4, kGreenCColor));
    Drawn([&] { fresh->drawOGL(0, 0); });
    old->glReleaseTexture();
    old->setFrame(ui.Frame());
    const Picture drawn = Drawn([&] {
        old->drawOGL(0, 0);
        fresh->drawOGL(10, 0);
    });
    EXPECT_EQ(drawn.Count(kRedCColor), 16);
    EXPECT_EQ(drawn.Count(kGreenCColor), 16);
}

}  // namespace
