#include "Helpers/controls/TextDrag.h"
#include "support/ControlTest.h"
#include "support/RealInput.h"

namespace {

using namespace VXUI;
using enum CTextDrag::ETextDragType;

constexpr CRect kArea{20, 60, 120, 80};
constexpr CPoint kInside{30, 70};

class TextDrag : public ControlTest {
protected:
    void SetRange(CTextDrag::ETextDragType type, float minimum, float maximum) {
        number->m_type = type;
        number->setMin(minimum);
        number->setMax(maximum);
    }

    float AfterDrag(float start, int pixelsUp, long modifiers = 0) {
        clock.Advance(platform::kDoubleClickMs);
        number->setValue(start);
        ui.Drag({kInside, kInside - CPoint{0, pixelsUp}}, kLeftButton | modifiers);
        return number->getValue();
    }

    CTextDrag* number = Place<CTextDrag>(kArea);
};

TEST_F(TextDrag, ALinearOneTakesAStepEveryThreePixels) {
    EXPECT_FLOAT_EQ(AfterDrag(0.5f, 30), 0.6f);
    EXPECT_EQ(log.Take(), OneEdit({"0.6"}));
    EXPECT_FLOAT_EQ(AfterDrag(0.5f, 30, kShift), 0.51f);
    EXPECT_FLOAT_EQ(AfterDrag(0.5f, -5), 0.49f);
    EXPECT_FLOAT_EQ(AfterDrag(0.5f, -300), 0.0f);
    EXPECT_FLOAT_EQ(AfterDrag(0.1f, 30, kControl), number->getDefaultValue());
    number->displayScale = 10.0f;
    EXPECT_FLOAT_EQ(AfterDrag(0.5f, 30), 0.51f);
}

TEST_F(TextDrag, ASteppedOneMovesInTenthsOfAnOctave) {
    SetRange(TenthOctaves, 0, 5000);
    number->setWheelInc(1);
    EXPECT_EQ(AfterDrag(1000, 0), 1000);
    EXPECT_EQ(AfterDrag(1000, 3), 1024);
    EXPECT_EQ(AfterDrag(1000, -3), 891);
    EXPECT_EQ(AfterDrag(1000, 9, kShift), 1003);
    EXPECT_EQ(AfterDrag(1, -3), 0);
    EXPECT_EQ(AfterDrag(0, 3), 1);
    EXPECT_EQ(AfterDrag(1000, 3000), 5000);
}

TEST_F(TextDrag, ALogarithmicOneMovesItsParameterByHundredths) {
    SetRange(Logarithmic, 20, 20000);
    const float middle = number->ConvertParamToValue(0.5f);
    EXPECT_NEAR(middle, 632.46f, 0.01f);
    EXPECT_NEAR(number->ConvertValueToParam(AfterDrag(middle, -3)), 0.49f, 1e-5f);
    EXPECT_EQ(number->ConvertValueToParam(0.0f), 0.0f);
}

TEST_F(TextDrag, ShowsTheUpDownCursorWhileItIsDragged) {
    platform::CursorShape during{};
    ui.Hold(kInside).ThenDo([&] { during = ui.Frame()->getCursorShape(); });
    ui.Press();
    EXPECT_EQ(during, platform::CursorShape::SizeNorthSouth);
    EXPECT_EQ(ui.Frame()->getCursorShape(), platform::CursorShape::Arrow);
}

TEST_F(TextDrag, AWheelTurnReachesTheTextAndTheListener) {
    number->m_pszFormat = "%.3f";
    number->setValue(0.5f);
    const Picture before = ui.Draw();
    ui.Wheel(kInside, 2);
    ui.Wheel(kInside, -1, kShift);
    EXPECT_EQ(log.Take(), (Lines{"0.52", "0.519"}));
    EXPECT_EQ(number->getText(), "0.519");
    EXPECT_NE(ui.Draw(), before);
}

TEST_F(TextDrag, TextAndValueAgreeThroughScaleAndThousands) {
    SetRange(Linear, 0, 5);
    number->displayScale = 1000.0f;
    number->m_pszFormat = "%.0f";
    number->thousandsFormat = "%.1fk";
    number->setValue(2.0f);
    EXPECT_EQ(number->getText(), "2.0k");
    EXPECT_EQ(number->getValue(), 2.0f);

    for (const auto& [typed, shown] :
         {std::pair{"250 ms", "250"}, {"1500", "1.5k"}, {"9K", "5.0k"}, {"nan", "0"}}) {
        number->setText(typed);
        EXPECT_EQ(number->getText(), shown);
    }
}

TEST_F(TextDrag, ADoubleClickOpensTheEditWhateverTheStyle) {
    for (const long style : {0L, CTextEdit::kOpensOnDoubleClick}) {
        number->setStyle(style);
        ui.Click(kInside);
        EXPECT_FALSE(number->isEditing());
        ui.Click(kInside);
        EXPECT_TRUE(number->isEditing());
        ui.Click({190, 150});
        EXPECT_EQ(log.Take(), (Lines{"begin 3", "end 3", "begin 3", "end 3", "0"}));
    }
}

TEST(TextEditExtended, TheListenerHearsTheTypedNumber) {
    OpenFrame ui;
    ControlLog log(ui.editor);
    auto* edit = ui.Add<CTextEditExtended>(kArea, &log, 3, "440");
    edit->setMax(3000);

    SendInput(MoveTo(ui.Frame()->getWindow(), {30, 70}) + "click 1");
    ASSERT_TRUE(PumpUntil([&] { return edit->isEditing(); }));
    SendInput("type 2.5k");
    SendInput("key Return");
    ASSERT_TRUE(PumpUntil([&] { return !edit->isEditing(); }));
    EXPECT_EQ(log.Take().back(), "2500");

    edit->setText("4k");
    EXPECT_EQ(edit->getValue(), 3000);
    EXPECT_EQ(edit->getText(), "4k");
}

}  // namespace
