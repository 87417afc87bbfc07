#include <gtest/gtest.h>

#include "FrontView.h"

namespace {

using enum ParamId;

constexpr double kOnePixel = 0.006;

/// The radius of a place on the frequency scale.
constexpr double Radius(double share) {
    return 122 + 176 * share;
}
constexpr double kOuterEnd = Radius(1.065);
constexpr double kInnerEnd = Radius(-0.065);

class Overlay : public testing::Test {
protected:
    Overlay() {
        ui.rig.Set({{Link, 0}, {ItdEnabled, 1}});
        Reset();
    }

    void Reset() {
        ui.rig.Set({{IidWidth, 0.7f}, {IidLowBound, 0.2f}, {IidHighBound, 0.8f}});
        ui.rig.Set({{ItdWidth, 0.5f}, {ItdLowBound, 0.3f}, {ItdHighBound, 0.7f}});
        ui.rig.Set({{IidFocusLower, 0.35f}, {IidFocusUpper, 0.65f}});
        ui.Refresh();
    }

    void Drag(CPoint from, CPoint to) {
        ui.Drag({from, to});
        ui.Refresh();
    }

    int Brightness(CPoint where) { return ui.Draw().At(where).green; }

    static CPoint FocusHandle(double share) { return OnFan(0, Radius(share)) - CPoint{10, 0}; }

    FrontView ui;
};

TEST_F(Overlay, EachHandleSetsItsOwnParameterAndNoOther) {
    struct Case {
        CPoint from;
        CPoint to;
        ParamId param;
        double value;
        int readoutName;
    };
    for (const auto& [from, to, param, value, readoutName] : {
             Case{OnFan(-42, kOuterEnd), OnFan(-15, 250), IidWidth, 0.25, 7},
             {OnFan(-42, kOuterEnd), OnFan(20, 250), IidWidth, 0, 7},
             {OnFan(-42, kInnerEnd), OnFan(-80, 100), IidWidth, 1, 7},
             {OnFan(-42, Radius(0.8)), OnFan(10, Radius(0.6)), IidHighBound, 0.6, 6},
             {OnFan(-42, Radius(0.2)), OnFan(-42, 30), IidLowBound, 0, 4},
             {OnFan(30, kOuterEnd), OnFan(54, 200), ItdWidth, 0.9, 12},
             {OnFan(30, kInnerEnd), OnFan(-10, 100), ItdWidth, 0, 12},
             {OnFan(30, Radius(0.7)), OnFan(30, 340), ItdHighBound, 1, 11},
             {OnFan(30, Radius(0.3)), OnFan(30, Radius(0.5)), ItdLowBound, 0.5, 10},
             {FocusHandle(0.65), FocusHandle(0.9), IidFocusUpper, 0.9, 2},
             {FocusHandle(0.35), FocusHandle(0.1), IidFocusLower, 0.1, 1},
         }) {
        SCOPED_TRACE(Id(param));
        Reset();
        std::array<double, kSettingCount> expected{};
        for (const ParameterInfo& setting : kSettings) {
            expected[Id(setting.id)] = setting.id == param ? value : ui.effect.Value(setting.id);
        }
        Drag(from, to);
        for (const ParameterInfo& setting : kSettings) {
            EXPECT_NEAR(ui.effect.Value(setting.id), expected[Id(setting.id)], kOnePixel) << setting.name;
        }
        EXPECT_EQ(ui.FrameOf(Bitmap::ReadoutNames), readoutName);
    }
}

TEST_F(Overlay, AWidthHandleRestsNearTheOrigin) {
    Drag(OnFan(30, kOuterEnd), OnFan(55, 59));
    EXPECT_NEAR(ui.effect.Value(ItdWidth), 0.5, kOnePixel);
}

TEST_F(Overlay, LinkedHandlesKeepTheirDistanceUpToTheEndOfTheScale) {
    ui.Tap(Bitmap::Link);
    Drag(OnFan(-42, kOuterEnd), OnFan(-30, kOuterEnd));
    EXPECT_NEAR(ui.effect.Value(ItdWidth), 0.3, kOnePixel);
    EXPECT_EQ(ui.FrameOf(Bitmap::ReadoutNames), 7) << "the handle's own name, not its partner's";

    Drag(OnFan(18, Radius(0.7)), OnFan(18, Radius(0.6)));
    EXPECT_NEAR(ui.effect.Value(IidHighBound), 0.7, kOnePixel);
    Drag(OnFan(-30, Radius(0.2)), OnFan(-30, Radius(0.3)));
    EXPECT_NEAR(ui.effect.Value(ItdLowBound), 0.4, kOnePixel);

    Drag(OnFan(18, kOuterEnd), OnFan(54, kOuterEnd));
    EXPECT_EQ(ui.effect.Value(IidWidth), 1);

    ui.Tap(OnFan(54, kOuterEnd), VXUI::kLeftButton | VXUI::kControl);
    EXPECT_EQ(ui.effect.Value(ItdWidth), 0.8f);
    ui.Tap(Bitmap::UndoOn);
    ui.Tap(Bitmap::UndoOn);
    EXPECT_NEAR(ui.effect.Value(IidWidth), 0.5, kOnePixel);
    EXPECT_NEAR(ui.effect.Value(ItdWidth), 0.3, kOnePixel);
}

TEST_F(Overlay, AStageLightsUnderTheMouseAndFadesWhenItIsOff) {
    const CPoint handle = OnFan(-42, kOuterEnd);
    const CPoint arm = OnFan(-42, Radius(0.5));
    const int resting = Brightness(arm);
    ui.Move(handle);
    EXPECT_GT(Brightness(arm), resting + 80);
    ui.Move({5, 200});
    EXPECT_EQ(Brightness(arm), resting);

    ui.Tap(Bitmap::IidEnable);
    EXPECT_LT(Brightness(arm), resting - 15);
    Drag(handle, OnFan(-6, kOuterEnd));
    EXPECT_NEAR(ui.effect.Value(IidWidth), 0.1, kOnePixel);
}

TEST_F(Overlay, ArrowsPointAtWhatTheyMove) {
    struct Case {
        CPoint centre;
        CPoint ahead;
    };
    ui.rig.Set({{ItdWidth, 0}});
    for (const auto& [centre, ahead] :
         {Case{OnFan(0, kOuterEnd), {0, 1}}, {OnFan(0, kInnerEnd), {0, -1}}, {FocusHandle(0.65), {1, 0}}}) {
        ui.Refresh();
        ui.Move(centre);
        const Picture picture = ui.Draw();
        const auto widthAt = [&, centre = centre, ahead = ahead](int along) {
            int width = 0;
            for (int across = -8; across <= 8; ++across) {
                const CPoint offset{ahead.h * along + ahead.v * across, ahead.v * along + ahead.h * across};
                width += picture.At(centre + offset).green > 200 ? 1 : 0;
            }
            return width;
        };
        EXPECT_GT(widthAt(-2), widthAt(2) + 2) << ahead.h << ahead.v;
    }
}

TEST_F(Overlay, TheFocusBarHasATickForEachBand) {
    ui.rig.Set({{IidFocusLower, 0.1f}, {IidFocusUpper, 0.9f}});
    for (const int bands : {1, 4, 10}) {
        ui.effect.Set(IidResolution, static_cast<float>(bands - 1) / 9);
        ui.Refresh();
        ui.Move(FocusHandle(0.1));
        const Picture picture = ui.Draw();
        int ticks = 0;
        for (int y = 55; y < 225; ++y) {
            ticks += picture.At(317, y).green > 150 && picture.At(317, y - 1).green <= 150 ? 1 : 0;
        }
        EXPECT_EQ(ticks, bands);
    }
}

}  // namespace
