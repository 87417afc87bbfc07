#pragma once

#include <gmock/gmock.h>

#include <thread>

#include "Helpers/controls/TextButton.h"
#include "support/EditorRig.h"
#include "support/FakeClock.h"
#include "toolkit/Knob.h"

using VXUI::kBlackCColor;
using VXUI::kBlueCColor;
using VXUI::kControl;
using VXUI::kGreenCColor;
using VXUI::kLeftButton;
using VXUI::kRedCColor;
using VXUI::kWhiteCColor;
using VXUI::kYellowCColor;
using Page = FlipEditor::BACK_VIEW_TYPE;

/// What an editor's tests start from, in the order in which it must exist.
struct EditorTestBase : testing::Test {
    static constexpr long kKnobImage = 1;    ///< 20 x 20: red, green, blue, yellow, white
    static constexpr long kSwitchImage = 2;  ///< 20 x 20: red, green
    static constexpr long kGreyedImage = 3;  ///< 20 x 20: blue, blue
    static constexpr int kKnobFrames = 5;

    FakeClock clock;
    TestImage knobImage{
        kKnobImage,
        Picture::Strip(20, 20, {kRedCColor, kGreenCColor, kBlueCColor, kYellowCColor, kWhiteCColor})};
    TestImage switchImage{kSwitchImage, Picture::Strip(20, 20, {kRedCColor, kGreenCColor})};
    TestImage greyedImage{kGreyedImage, Picture::Strip(20, 20, {kBlueCColor, kBlueCColor})};
};

template <class Effect>
struct BasicEditorTest : EditorTestBase {
    /// Lets time pass, and ticks once.
    void Wait(uint32_t milliseconds = 101) {
        clock.Advance(milliseconds);
        ui.Tick();
    }

    template <class View>
    std::vector<View*> Views() const {
        std::vector<View*> found;
        for (long i = 0; i < ui.Frame()->getNbViews(); ++i) {
            if (auto* view = dynamic_cast<View*>(ui.Frame()->getView(i))) {
                found.push_back(view);
            }
        }
        return found;
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const CStaticText* text : Views<CStaticText>()) {
            texts.push_back(text->GetText());
        }
        return texts;
    }

    static CPoint CentreOf(const VXUI::CView* view) {
        const CRect& area = view->getViewSize();
        return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    }

    void ClickButton(std::string_view text) {
        for (const CTextButton* button : Views<CTextButton>()) {
            if (button->GetText() == text) {
                ui.Click(CentreOf(button));
                return;
            }
        }
        FAIL() << "no button reads " << text;
    }

    /// Every text lies within `panel`, and no two touch.
    void ExpectTextsApartWithin(const CRect& panel) {
        std::vector<CRect> taken;
        for (const CStaticText* text : Views<CStaticText>()) {
            CRect ink = text->getViewSize();
            const int width = VXUI::glTextWidth(text->GetText(), text->getFont());
            ink.left += (ink.width() - width) * static_cast<int>(text->getHoriAlign()) / 2;
            ink.right = ink.left + width;
            EXPECT_TRUE(ink.topLeft().isInside(panel) && CPoint(ink.right, ink.bottom).isInside(panel))
                << text->GetText();
            for (CRect other : taken) {
                other.bound(ink);
                EXPECT_TRUE(other.isEmpty()) << text->GetText();
            }
            taken.push_back(ink);
        }
    }

    BasicEditorRig<Effect> ui;
    Effect& effect = ui.effect;
    TestEditor& editor = ui.editor;
};

using EditorTest = BasicEditorTest<TestEffect>;

template <class Body>
void OnAnotherThread(Body body) {
    std::thread(body).join();
}
