#include "Helpers/controls/LogVuMeter.h"
#include "Helpers/controls/OptionMenuExtended.h"
#include "Helpers/controls/StaticViews.h"
#include "support/ControlTest.h"

namespace {

using namespace VXUI;

constexpr CRect kArea{20, 20, 120, 40};

using DisplayControls = ControlTest;

TEST_F(DisplayControls, StaticViewsDrawTheirColourPictureAndText) {
    const Picture picture = Picture::Pattern(30, 20);
    ui.Add<CStaticRect>(kArea, kBlueCColor);
    ui.Add<CStaticBitmap>(CRect{50, 100, 55, 105}, ui.MakeBitmap(picture));
    auto* text = ui.Add<CStaticText>(kArea, "", EOGLFont::Large);
    text->setHoriAlign(CHoriTxtAlign::Left);
    text->sprintf("%d%%", 100);

    const Picture drawn = ui.Draw();
    EXPECT_EQ(drawn.Crop({50, 100, 80, 120}), picture);
    const CRect ink = drawn.Crop(kArea).InkBounds(kBlueCColor);
    EXPECT_NEAR(ink.left, 0, 3);
    EXPECT_NEAR(ink.right, glTextWidth("100%", EOGLFont::Large), 3);

    text->sprintf("%300s", "");
    EXPECT_EQ(text->GetText().size(), 256u);
}

TEST_F(DisplayControls, AMenuShowsTheEntryNearestToItsParameter) {
    auto* menu = Place<COptionMenuExtended>(kArea);
    for (const char* text : {"Low", "-GMiddle", "High"}) {
        menu->addEntry(text);
    }
    menu->setMax(2);
    menu->setBackColor(kWhiteCColor);
    menu->setFontColor(kRedCColor);

    for (const auto& [param, label] :
         {std::pair{0.24f, "Low"}, {0.74f, "Middle"}, {0.76f, "High"}, {1.0f, "High"}}) {
        menu->setValue(menu->ConvertParamToValue(param));
        const Picture shown = ui.Draw();
        auto* cover = ui.Add<CStaticRect>(kArea, kWhiteCColor);
        auto* text = ui.Add<CStaticText>(kArea, label, EOGLFont::Small);
        text->setFontColor(kRedCColor);
        EXPECT_EQ(shown, ui.Draw()) << label;
        cover->setHidden(true);
        text->setHidden(true);
    }

    menu->setBackground(ui.MakeBitmap(Picture(100, 20, kBlueCColor)));
    EXPECT_EQ(ui.Draw().At(kArea.topLeft()), kBlueCColor);
    EXPECT_GT(ui.Draw().Count(kRedCColor), 20);
}

TEST_F(DisplayControls, ALogMeterLightsItsLedsFromTheBottomAndHoldsThePeak) {
    const CRect backwards{30, 120, 20, 20};
    auto* meter = ui.Add<CLogVuMeter>(backwards, ui.MakeBitmap(Picture(10, 100, kGreenCColor)),
                                      ui.MakeBitmap(Picture(10, 100, kGreyCColor)), 10);
    const auto withLit = [](int leds) -> Picture {
        return Picture(200, 160)
            .Fill({20, 20, 30, 120}, kGreyCColor)
            .Fill({20, 120 - 10 * leds, 30, 120}, kGreenCColor);
    };
    for (const auto& [level, leds] : {std::pair{0.0f, 0}, {0.01f, 0}, {0.03f, 1}, {1.0f, 10}, {4.0f, 10}}) {
        meter->SetLevel(level);
        EXPECT_NEAR(meter->getValue(), leds * 0.1f, 1e-6f);
        EXPECT_EQ(ui.Draw(), withLit(leds)) << level;
    }

    meter->SetLevel(0.0f);
    clock.Advance(1500);
    EXPECT_EQ(ui.Draw(), withLit(10));
    clock.Advance(8);
    EXPECT_EQ(ui.Draw(), withLit(6));
    clock.Advance(1000);
    EXPECT_EQ(ui.Draw(), withLit(0));
}

}  // namespace
