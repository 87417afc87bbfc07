// Every control of the framework, the preset browser and the back pages. To renew the sheet in the documents:
//
//     EDITOR_SHEET=docs/editor.png build/tests/editor_tests --gtest_filter='EditorSheet.*'

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "Helpers/controls/InvisibleButton.h"
#include "Helpers/controls/LogVuMeter.h"
#include "Helpers/controls/OnOffButtonExtended.h"
#include "Helpers/controls/OptionMenuExtended.h"
#include "Helpers/controls/StateButtons.h"
#include "Helpers/editor/ColorControls.h"
#include "Helpers/editor/PresetBrowser.h"
#include "QualityEffect.h"
#include "toolkit/Buttons.h"

namespace {

using VXUI::CHoriTxtAlign;
using VXUI::EOGLFont;

constexpr long kDialImage = 20;
constexpr long kLampImage = EditorTestBase::kSwitchImage;  // also the quality modes' link
constexpr long kStatesImage = 22;
constexpr long kHandleImage = 23;
constexpr long kLedsOnImage = 24;
constexpr long kLedsOffImage = 25;
constexpr long kPanelImage = 26;
constexpr int kDialFrames = 31;
constexpr int kDialSize = 32;
constexpr int kLeds = 10;

constexpr CColor kDark{40, 40, 48};
constexpr CColor kFace{90, 90, 104};
constexpr CColor kLit{255, 170, 60};
constexpr CColor kBackdrop{24, 28, 36};

/// A round knob whose mark turns from 7 to 5 o'clock.
Picture Dial() {
    constexpr double kRadius = 14;
    constexpr double kMarkFrom = 5;
    constexpr double kMarkWidth = 1.5;
    Picture strip(kDialSize, kDialSize * kDialFrames, kDark);
    for (int i = 0; i < std::ssize(strip.pixels); ++i) {
        const int frame = i / (kDialSize * kDialSize);
        const double angle = std::numbers::pi * (1.25 - 1.5 * frame / (kDialFrames - 1));
        const double x = i % kDialSize + 0.5 - kDialSize / 2.0;
        const double y = kDialSize / 2.0 - (i / kDialSize % kDialSize + 0.5);
        const double along = x * std::cos(angle) + y * std::sin(angle);
        const double across = std::abs(x * std::sin(angle) - y * std::cos(angle));
        if (std::hypot(x, y) < kRadius) {
            strip.pixels[i] = along > kMarkFrom && across < kMarkWidth ? kWhiteCColor : kFace;
        }
    }
    return strip;
}

/// A column of LEDs in one colour.
Picture Leds(CColor colour) {
    Picture column(12, 10 * kLeds, kDark);
    for (int led = 0; led < kLeds; ++led) {
        column.Fill({2, 10 * led + 2, 10, 10 * led + 8}, colour);
    }
    return column;
}

struct EditorSheet : testing::Test {
    static constexpr CPoint kCellSize{640, 435};
    static constexpr int kColumns = 2;

    /// A front view of every kind of control, in rows. All bound controls follow parameter 0 ... 7.
    static void AddEveryControl(TestEditor& editor) {
        static constexpr std::array<const char*, 4> kItems{"Low", "Medium", "High", nullptr};
        static constexpr std::array<const char*, 2> kTexts{"mono", "stereo"};
        VXUI::CFrame& frame = *editor.getFrame();

        editor.AddAnimKnob({20, 20}, kDialImage, 0, kDialFrames);
        editor.AddAnimKnob({60, 20}, kDialImage, 1, kDialFrames);
        editor.AddOnOffButton({110, 24}, kLampImage, 2)->StartBlinking();
        editor.AddKickButton({145, 24}, kLampImage, kNoParamTag);
        editor.AddFiniteStatesButton({180, 24}, kStatesImage, 5, 3);
        for (int i = 0; i < 3; ++i) {
            editor.AddRadioButton({220 + 30 * i, 24}, kLampImage, 3, i, 3);
        }
        editor.AddInvisibleButton({320, 16, 380, 56}, 4);
        editor.AddStaticBitmap({320, 16}, kPanelImage);
        editor.AddStaticRect({390, 16, 450, 56}, kFace);
        editor.AddStaticText({460, 16, 620, 34}, "A static text", EOGLFont::Large, CHoriTxtAlign::Left);
        editor.AddTextEdit({460, 40, 620, 56}, "2.5k", 5, EOGLFont::Small, CHoriTxtAlign::Center);

        editor.AddHorizontalSliderNoBackground({20, 80, 220, 100}, kHandleImage, 0, 0, 0, {});
        editor.AddVerticalSliderNoBackground({240, 70, 250, 170}, kHandleImage, 1, 0, 0, {});
        editor.AddOptionMenu(CRect{20, 110, 120, 126}, kItems.data(), 6);
        editor.AddOptionMenu({130, 108}, kItems.data(), kPanelImage, -1, 6, EOGLFont::Small);
        editor.AddTextButton({20, 140, 120, 156}, "A text button", EOGLFont::Small, kNoParamTag)
            ->setBackColor(kFace);
        CTextDrag* drag = editor.AddTextDrag({20, 170, 120, 186}, 7, EOGLFont::Small, -1,
                                             CTextDrag::ETextDragType::Logarithmic);
        drag->m_pszFormat = "%.0f Hz";
        drag->thousandsFormat = "%.1f kHz";
        drag->setMin(20.0f);
        drag->setMax(20000.0f);
        editor.SetValuesFromTag(drag, 7);
        auto* toggle = frame.emplaceView<CTextOnOffButton>(CPoint{20, 200}, &editor, CHoriTxtAlign::Left,
                                                           kTexts.data(), EOGLFont::Small, true);
        editor.AddControl(toggle, 2, false);
        frame.emplaceView<COnOffHoverButton>(CRect::At({130, 200}, 24, 24), &editor, 2,
                                             editor.GetBitmap(kLampImage));
        auto* meter = frame.emplaceView<CLogVuMeter>(CRect::At({200, 200}, 12, 10 * kLeds),
                                                     editor.GetBitmap(kLedsOnImage),
                                                     editor.GetBitmap(kLedsOffImage), kLeds);
        meter->SetLevel(0.3f);

        editor.AddPickableColor({130, 140, 150, 160}, CRect{}, 7, false);
        editor.AddColorPicker({280, 70, 364, 249}, 7, true)->SetCloseButton(true);
        editor.AddColorBoundaryPicker({380, 70, 620, 250}, &kLevelPalettes, 6);
        editor.AddColorBoundaryPicker({380, 260, 620, 330}, &kCorrelationPalettes, 6);
    }

    void Paste(const Picture& cell) {
        const CPoint corner{index % kColumns * kCellSize.h, index / kColumns * kCellSize.v};
        for (int y = 0; y < cell.height; ++y) {
            std::copy_n(&cell.pixels.at(static_cast<size_t>(y) * cell.width), cell.width,
                        &sheet.pixels.at(static_cast<size_t>(corner.v + y) * sheet.width + corner.h));
        }
        ++index;
    }

    FakeClock clock;
    TestImage background{TestEditor::kBackgroundId, Picture(kCellSize.h, kCellSize.v, kBackdrop)};
    TestImage dial{kDialImage, Dial()};
    TestImage lamp{kLampImage,
                   Picture(24, 48, kDark).Fill({3, 3, 21, 21}, kFace).Fill({3, 27, 21, 45}, kLit)};
    TestImage states{kStatesImage,
                     Picture::Strip(24, 24, {kFace, kRedCColor, kGreenCColor, kBlueCColor, kYellowCColor})};
    TestImage handle{kHandleImage, Picture(10, 20, kWhiteCColor).Fill({1, 1, 9, 19}, kFace)};
    TestImage ledsOn{kLedsOnImage, Leds(kGreenCColor)};
    TestImage ledsOff{kLedsOffImage, Leds(kFace)};
    TestImage panel{kPanelImage, Picture::Pattern(60, 40)};
    Picture sheet{kColumns * kCellSize.h, 3 * kCellSize.v};
    int index = 0;
};

TEST_F(EditorSheet, EveryControlDrawsInsideItsOwnRectangleAndThePagesLieOverThem) {
    BasicEditorRig<QualityEffect> ui(Picture(kCellSize.h, kCellSize.v, kBackdrop));
    TestEditor& editor = ui.editor;
    editor.m_pPresetBrowserButton = nullptr;
    ui.Build([&] {
        AddEveryControl(editor);
        editor.AddPresetBrowser(30, 50, 610, 380);
    });
    const Picture controls = ui.Draw();
    Paste(controls);

    VXUI::CFrame& frame = *ui.Frame();
    for (long i = 0; i < frame.getNbViews(); ++i) {
        VXUI::CView* view = frame.getView(i);
        if (view == editor.m_pPresetBrowser) {
            continue;
        }
        SCOPED_TRACE(typeid(*view).name());
        for (long j = 0; j < frame.getNbViews(); ++j) {
            frame.getView(j)->setHidden(j != i || frame.getView(j) == editor.m_pPresetBrowser);
        }
        const Picture drawn = ui.Draw();
        for (long j = 0; j < frame.getNbViews(); ++j) {
            frame.getView(j)->setHidden(frame.getView(j) == editor.m_pPresetBrowser);
        }
        const CRect ink = drawn.InkBounds(kBackdrop);
        CRect inside = ink;
        inside.bound(view->getViewSize());
        EXPECT_EQ(ink.isEmpty(), dynamic_cast<CInvisibleButton*>(view) != nullptr);
        EXPECT_TRUE(ink.isEmpty() || inside == ink) << testing::PrintToString(ink);
    }
    ui.Move({70, 148});
    Paste(ui.Draw());

    editor.ShowPresetBrowser(true);
    ui.Move({220, 120});
    Paste(ui.Draw());
    editor.ShowPresetBrowser(false);

    for (const Page page : {Page::About, Page::Options}) {
        editor.AddBackViews(page);
        Paste(ui.Draw());
    }
    editor.m_bQualityPageOnBack = true;
    editor.m_bQualityHint = true;
    editor.AddBackViews(Page::About);
    Paste(ui.Draw());

    if (const char* path = std::getenv("EDITOR_SHEET")) {
        sheet.SavePng(path);
    }
}

}  // namespace
