#include "EditorTest.h"
#include "Helpers/editor/ControlPointsControl.h"

namespace {

constexpr long kPointImage = 7;

/// Point i sets parameter i, and its twin four further on, to a hundredth of its x.
class Handles : public CControlPointsControl {
public:
    using CControlPointsControl::AddPointBitmap;
    using CControlPointsControl::CControlPointsControl;
    using CControlPointsControl::SetPointCount;

    std::vector<CPoint> moves;
    int clicksOffPoints = 0;

private:
    void InitControlPoints() override {
        const PointImage image = AddPointBitmap(kPointImage);
        SetPointCount(3);
        for (ControlPoint& point : Points()) {
            point = {.x = 100, .y = 100, .texture = image.texture, .halfSize = image.halfSize};
        }
        Points()[1].offsetX = 8;
        Points()[2].x = 20;
    }
    void drawOGLInner() override {}
    void mouseInner(CPoint where) override {
        moves.push_back(where);
        for (const int id : {hoveredPoint + 4, hoveredPoint}) {
            SetParameterFromDrag(id, static_cast<float>(where.h) / 100);
        }
    }
    void mouseOffPoints(VXUI::CDrawContext*, CPoint&, long) override { ++clicksOffPoints; }
};

struct ControlPoints : EditorTest {
    ControlPoints() { ui.Draw(); }

    /// 12 x 12: white, with a red left half.
    TestImage pointImage{kPointImage, Picture(12, 12, kWhiteCColor).Fill({0, 0, 6, 12}, kRedCColor)};
    Handles* handles = ui.Add<Handles>(CRect{50, 50, 200, 200}, &editor);
};

TEST_F(ControlPoints, TheNearestVisiblePointWithinReachIsHovered) {
    const std::vector<std::pair<CPoint, int>> cases{
        {{100, 114}, 0}, {{100, 115}, -1}, {{104, 100}, 0}, {{105, 100}, 1}, {{20, 100}, 2}, {{400, 400}, -1},
    };
    for (const auto& [where, point] : cases) {
        ui.Move(where);
        EXPECT_EQ(handles->hoveredPoint, point) << testing::PrintToString(where);
    }
    handles->Points()[0].visible = false;
    ui.Move({100, 100});
    EXPECT_EQ(handles->hoveredPoint, 1);
}

TEST_F(ControlPoints, ADragKeepsItsPointAndIsOneUndoStep) {
    ui.Drag({{20, 100}, {20, 100}, {50, 100}, {108, 100}});
    EXPECT_THAT(handles->moves, testing::ElementsAre(CPoint{20, 100}, CPoint{50, 100}, CPoint{108, 100}));
    EXPECT_EQ(effect.getParameter(2), 1.0f);
    EXPECT_EQ(editor.m_nLastEditedParam, 2);
    EXPECT_EQ(handles->draggedPoint, -1);
    EXPECT_EQ(handles->hoveredPoint, 1);

    effect.Undo();
    EXPECT_EQ(effect.getParameter(6), TestEffect::kDefault);
    EXPECT_FALSE(effect.CanUndo());
}

TEST_F(ControlPoints, AControlClickResetsInOneStepAndLeavesNoGestureBehind) {
    ui.Click({98, 100});
    ui.Drag({{98, 100}, {60, 100}}, kLeftButton | kControl);
    EXPECT_EQ(effect.getParameter(0), TestEffect::kDefault);
    EXPECT_FALSE(editor.m_bInGesture);
    EXPECT_EQ(handles->draggedPoint, -1);
    EXPECT_EQ(handles->moves.size(), 2U);

    effect.Undo();
    EXPECT_EQ(effect.getParameter(0), 0.98f);
    EXPECT_EQ(effect.getParameter(4), 0.98f);
}

TEST_F(ControlPoints, AClickOffThePointsIsTakenOnlyOnRequestAndInsideTheView) {
    ui.Click({150, 150});
    EXPECT_EQ(handles->clicksOffPoints, 0);
    handles->hitWholeView = true;
    ui.Click({150, 150});
    ui.Click({210, 150});
    EXPECT_EQ(handles->clicksOffPoints, 1);
}

TEST_F(ControlPoints, TheHoveredPointIsDrawnBrightAndOnTop) {
    EXPECT_NEAR(ui.Draw().At(97, 100).red, 63, 2);
    ui.Move({100, 100});
    const Picture picture = ui.Draw();
    EXPECT_EQ(picture.At(97, 100), kRedCColor);
    EXPECT_EQ(picture.At(104, 100), kWhiteCColor);
    EXPECT_EQ(picture.InkBounds(), CRect(14, 94, 114, 106));

    handles->Points()[0].angle = 1.5708f;
    handles->Points()[2].clip = true;
    const Picture turned = ui.Draw();
    EXPECT_EQ(turned.At(104, 97), kRedCColor);
    EXPECT_EQ(turned.InkBounds(), CRect(94, 94, 114, 106));
}

TEST_F(ControlPoints, TheTablesStopAtTheirLimits) {
    for (int image = 1; image < Handles::kMaxImages; ++image) {
        EXPECT_NE(handles->AddPointBitmap(kPointImage).texture, 0U);
    }
    EXPECT_EQ(handles->AddPointBitmap(kPointImage).texture, 0U);
    handles->SetPointCount(101);
    EXPECT_EQ(handles->Points().size(), 100U);
}

}  // namespace
