#include "support/ControlTest.h"
#include "toolkit/Slider.h"

namespace VXUI {
namespace {

/// A handle of 10 x 10 pixels that travels 100 from (20, 30).
class Slider : public ControlTest {
protected:
    CSlider* PlaceSlider(long style, CBitmap* background = nullptr) {
        ui.Frame()->removeAll(true);
        return Place<CSlider>({18, 28, 140, 150}, CPoint{2, 2}, 110,
                              ui.MakeBitmap(Picture(10, 10, kRedCColor)), background, CPoint{}, style);
    }

    static constexpr long kLeftToRight = CSlider::kHorizontal | CSlider::kMinAtLeft;
};

TEST_F(Slider, DrawsItsHandleAndBringsItUnderAClickInEveryDirection) {
    const struct {
        long style;
        CPoint atAQuarter;
        CPoint afterClick;
        const char* value;
    } cases[] = {
        {kLeftToRight, {45, 30}, {95, 30}, "0.75"},
        {CSlider::kHorizontal | CSlider::kMinAtRight, {95, 30}, {95, 30}, "0.25"},
        {CSlider::kVertical | CSlider::kMinAtTop, {20, 55}, {20, 80}, "0.5"},
        {CSlider::kVertical | CSlider::kMinAtBottom, {20, 105}, {20, 80}, "0.5"},
    };
    for (const auto& c : cases) {
        PlaceSlider(c.style)->setValue(0.25f);
        EXPECT_EQ(ui.Draw().InkBounds(), CRect::At(c.atAQuarter, 10, 10));
        ui.Click({99, 84});
        EXPECT_EQ(log.Take(), OneEdit({c.value}));
        EXPECT_EQ(ui.Draw().InkBounds(), CRect::At(c.afterClick, 10, 10));
    }
}

TEST_F(Slider, KeepsItsHandleOnTheTrackAndOverTheBackground) {
    PlaceSlider(kLeftToRight, ui.MakeBitmap(Picture(114, 14, kBlueCColor)))->setValue(3.0f);
    EXPECT_EQ(ui.Draw(),
              Picture(200, 160).Fill({18, 28, 132, 42}, kBlueCColor).Fill({120, 30, 130, 40}, kRedCColor));
}

TEST_F(Slider, WithoutFreeClickMovesOnlyByItsHandle) {
    CSlider* slider = PlaceSlider(kLeftToRight);
    slider->setFreeClick(false);
    slider->setValue(0.25f);
    ui.Drag({{56, 35}, {80, 35}});
    EXPECT_EQ(log.Take(), Lines{});
    ui.Drag({{53, 35}, {73, 90}, {-50, 35}});
    EXPECT_EQ(log.Take(), OneEdit({"0.25", "0.45", "0"}));
}

TEST_F(Slider, SlowsDownWithShiftWithoutAJump) {
    PlaceSlider(kLeftToRight);
    ui.Hold({44, 35})
        .Then({44, 35}, kLeftButton | kShift)
        .ThenMoveTo({94, 35})
        .Then({94, 35}, kLeftButton)
        .ThenMoveTo({104, 35});
    ui.Press();
    EXPECT_EQ(log.Take(), OneEdit({"0.2", "0.25", "0.35"}));
}

}  // namespace
}  // namespace VXUI
