#include "EditorTest.h"
#include "Helpers/controls/OnOffButtonExtended.h"
#include "Helpers/editor/PresetBrowser.h"
#include "platform/OpenUrl.h"
#include "support/AllocationCounter.h"
#include "toolkit/Buttons.h"

namespace {

/// A row of controls, 20 pixels each, above a preset browser of 20 rows.
struct Commands : EditorTest {
    enum Place { kKnob, kOption, kAB, kCopy, kUndo, kRedo, kPrevious, kNext, kBrowse, kName };
    static constexpr CRect kBrowser{30, 50, 610, 380};

    Commands() {
        ui.Build([this] {
            const auto at = [](Place place) { return CPoint{place * 20, 0}; };
            editor.AddAnimKnob(at(kKnob), kKnobImage, 0, kKnobFrames);
            editor.AddOnOffButton(at(kOption), kSwitchImage, kFirstTransientParam);
            editor.m_pABButton = editor.AddOnOffButton(at(kAB), kSwitchImage, kNoParamTag);
            editor.m_pCopyAToBButton = editor.AddKickButton(at(kCopy), kSwitchImage, kNoParamTag);
            editor.m_pUndoButton = editor.AddKickButton(at(kUndo), kSwitchImage, kUndoTag);
            editor.m_pRedoButton = editor.AddKickButton(at(kRedo), kSwitchImage, kRedoTag);
            editor.m_nUndoBitmapOn = editor.m_nRedoBitmapOn = kSwitchImage;
            editor.m_nUndoBitmapOff = editor.m_nRedoBitmapOff = kGreyedImage;
            editor.m_pPrevProgramButton = editor.AddKickButton(at(kPrevious), kSwitchImage, kNoParamTag);
            editor.m_pNextProgramButton = editor.AddKickButton(at(kNext), kSwitchImage, kNoParamTag);
            editor.m_pPresetBrowserButton = editor.AddOnOffButton(at(kBrowse), kSwitchImage, kNoParamTag);
            editor.m_pProgramName = editor.AddTextEdit(CRect::At(at(kName), 200, 20), "", kNoParamTag,
                                                       VXUI::EOGLFont::Small, VXUI::CHoriTxtAlign::Left);
            editor.UpdateProgramNameDisplay();
            editor.AddPresetBrowser(kBrowser.left, kBrowser.top, kBrowser.right, kBrowser.bottom);
        });
    }

    static CPoint On(Place place) { return {place * 20 + 10, 10}; }
    void Click(Place place) { ui.Click(On(place)); }
    CColor Shown(Place place) { return ui.Draw().At(On(place)); }
    std::string Name() const { return editor.m_pProgramName->getText(); }
    static CPoint Entry(int column, int row) {
        return {kBrowser.left + 150 + column * 165, kBrowser.top + 17 + row * 15};
    }
};

TEST_F(Commands, ADragIsUndoneAndRedoneByTheButtonsWhichShowWhatIsPossible) {
    EXPECT_EQ(Shown(kUndo), kBlueCColor);
    ui.Drag({On(kKnob), {10, -50}, {10, -500}});
    EXPECT_EQ(effect.getParameter(0), 1.0f);
    EXPECT_EQ(Shown(kUndo), kRedCColor);
    EXPECT_EQ(Shown(kRedo), kBlueCColor);

    Click(kUndo);
    EXPECT_EQ(Shown(kKnob), kGreenCColor);
    EXPECT_EQ(Shown(kUndo), kBlueCColor);
    EXPECT_EQ(Shown(kRedo), kRedCColor);
    Click(kRedo);
    EXPECT_EQ(Shown(kKnob), kWhiteCColor);
}

TEST_F(Commands, ABSwitchesBetweenTwoSettingsAndCopyMakesThemAlike) {
    effect.setParameter(0, 1.0f);
    Click(kAB);
    EXPECT_EQ(Shown(kKnob), kGreenCColor);
    editor.valueChanged(editor.m_pABButton);        // B again
    editor.valueChanged(editor.m_pCopyAToBButton);  // a release
    editor.AddFrontViews();
    EXPECT_EQ(Shown(kAB), kGreenCColor);
    Click(kAB);
    EXPECT_EQ(Shown(kKnob), kWhiteCColor);

    Click(kCopy);
    Click(kAB);
    EXPECT_EQ(effect.GetCurrentHalf(), 1);
    EXPECT_EQ(Shown(kKnob), kWhiteCColor);
}

TEST_F(Commands, ProgramsStepOncePerClickAndTakeTheTypedName) {
    Click(kNext);
    EXPECT_EQ(Name(), "Second");
    EXPECT_EQ(Shown(kKnob), kYellowCColor);
    Click(kPrevious);
    Click(kPrevious);
    EXPECT_EQ(effect.getProgram(), 59);

    editor.m_pProgramName->setText("A name of thirty-one characters");
    editor.valueChanged(editor.m_pProgramName);
    Click(kNext);
    Click(kPrevious);
    EXPECT_EQ(Name(), "A name of thirty-one cha");
}

TEST_F(Commands, OnlyTheUsersOwnEditIsTheLastEdit) {
    effect.setParameter(1, 0.5f);
    Click(kNext);
    EXPECT_EQ(editor.m_nLastEditedParam, -1);
    Click(kOption);
    EXPECT_EQ(effect.GetParamById(kFirstTransientParam), 1.0f);
    EXPECT_EQ(editor.m_nLastEditedParam, kFirstTransientParam);
    EXPECT_FALSE(editor.m_bInGesture);

    editor.m_bInGesture = true;
    effect.setParameter(2, 0.5f);
    OnAnotherThread([&] { effect.setParameter(3, 0.5f); });
    EXPECT_EQ(editor.m_nLastEditedParam, 2);
}

TEST_F(Commands, ChangesFromAnotherThreadTouchNoViewAndShowByTheNextDraw) {
    const VXUI::CControl* knob = Views<VXUI::CAnimKnob>().at(0);
    OnAnotherThread([&] {
        effect.setProgram(1);
        const AllocationCounter allocations;
        effect.setParameter(0, 1.0f);
        EXPECT_EQ(allocations.Count(), 0);
    });
    EXPECT_EQ(knob->getValue(), TestEffect::kDefault);
    EXPECT_EQ(Name(), "First");
    EXPECT_EQ(editor.m_pUndoButton->getBackground()->getResourceID(), kGreyedImage);

    const int updates = editor.uiUpdates;
    const Picture picture = ui.Draw();
    EXPECT_EQ(picture.At(On(kKnob)), kWhiteCColor);
    EXPECT_EQ(picture.At(On(kUndo)), kRedCColor);
    EXPECT_EQ(Name(), "Second");
    ui.Draw();
    EXPECT_EQ(editor.uiUpdates, updates + 1);
}

TEST_F(Commands, TheProductHearsThePreviousValueAlsoOfADeferredChange) {
    using Heard = std::tuple<long, float, float>;
    std::vector<Heard> heard;
    editor.onParameter = [&](long id, float value, float previous) {
        heard.emplace_back(id, value, previous);
    };
    effect.setParameter(1, 0.5f);
    OnAnotherThread([&] {
        effect.setParameter(1, 1.0f);
        effect.setParameter(1, 1.0f);
        effect.setParameter(2, 0.25f);
        effect.setParameter(kFirstTransientParam, 1.0f);
        effect.setParameter(kFirstTransientParam, 0.0f);
    });
    ui.Draw();
    ui.Draw();
    EXPECT_THAT(heard, testing::ElementsAre(Heard{1, 0.5f, 0.25f}, Heard{1, 1.0f, 0.5f},
                                            Heard{2, 0.25f, 0.25f}, Heard{kFirstTransientParam, 0.0f, 1.0f}));
}

TEST_F(Commands, ADeferredChangeDoesNotOverwriteALaterEdit) {
    OnAnotherThread([&] { effect.setParameter(0, 1.0f); });
    effect.setParameter(0, 0.0f);
    EXPECT_EQ(Shown(kKnob), kRedCColor);
}

TEST_F(Commands, HotlinksNameTheProductAndThemselves) {
    std::vector<std::string> opened;
    platform::ReplaceUrlOpener([&](std::string_view url) { return !opened.emplace_back(url).empty(); });
    ui.Click(editor.HotlinkPoint());
    editor.AddBackViews(Page::About);
    ClickButton("www.vexmo.example");
    platform::ReplaceUrlOpener({});

    const std::string page = "https://www.vexmo.example/hotlink?product=TestProduct&version=1.2.3&link=";
    EXPECT_THAT(opened, testing::ElementsAre(page + "FRONT_BUTTON", page + "BACK_BUTTON_NORMAL"));
}

TEST_F(EditorTest, UndoButtonsWithoutTheirBitmapsKeepTheirOwn) {
    ui.Build([&] {
        editor.AddAnimKnob({0, 0}, kKnobImage, 0, kKnobFrames);
        editor.m_pUndoButton = editor.AddKickButton({20, 0}, kSwitchImage, kUndoTag);
        editor.m_nUndoBitmapOn = kGreyedImage;
    });
    ui.Drag({{10, 10}, {10, -50}});
    EXPECT_TRUE(effect.CanUndo());
    EXPECT_EQ(editor.m_pUndoButton->getBackground()->getResourceID(), kSwitchImage);
}

/// Its programs give no names.
class NamelessEffect : public TestEffect {
public:
    explicit NamelessEffect(CPoint windowSize) : TestEffect(windowSize, nullptr) { FinishConstruction(); }
    ~NamelessEffect() override { ShutDown(); }

    void getProgramName(std::span<char> /*name*/) const override {}
};

using NamelessProgram = BasicEditorTest<NamelessEffect>;

TEST_F(NamelessProgram, ReadsError) {
    ui.Build([&] {
        editor.m_pProgramName = editor.AddTextEdit({0, 0, 200, 20}, "", kNoParamTag, VXUI::EOGLFont::Small,
                                                   VXUI::CHoriTxtAlign::Left);
    });
    effect.setProgram(1);
    ui.Draw();
    EXPECT_EQ(editor.m_pProgramName->getText(), "ERROR");
}

using PresetBrowser = Commands;

TEST_F(PresetBrowser, ListsFactoryPresetsAndThenProgramsAndLoadsWhatWasPressed) {
    ui.Click(Entry(0, 2));
    EXPECT_EQ(Name(), "First") << "it starts hidden";

    Click(kBrowse);
    ui.Drag({Entry(0, 2), Entry(1, 5)});
    EXPECT_EQ(Name(), "Second");
    ui.Click(Entry(1, 0));
    EXPECT_EQ(effect.getProgram(), 19);
    ui.Click({kBrowser.left + 5, kBrowser.top + 5});
    EXPECT_EQ(Name(), "Factory");
    EXPECT_EQ(Shown(kKnob), kWhiteCColor);

    for (const CPoint nothing :
         {Entry(3, 1), Entry(0, 20), CPoint{kBrowser.left - 5, Entry(0, 2).v}, On(kNext)}) {
        ui.Click(nothing);
        EXPECT_EQ(Name(), "Factory");
    }
}

TEST_F(PresetBrowser, HighlightsTheCellUnderTheMouse) {
    Click(kBrowse);
    const Picture plain = ui.Draw();
    ui.Move(Entry(1, 3));
    Picture changed = ui.Draw();
    std::ranges::transform(changed.pixels, plain.pixels, changed.pixels.begin(),
                           [](CColor a, CColor b) { return a == b ? kBlackCColor : kWhiteCColor; });
    EXPECT_EQ(changed.InkBounds(), CRect::At({kBrowser.left + 175, kBrowser.top + 55}, 165, 15));
    ui.Move({5, 400});
    EXPECT_EQ(ui.Draw(), plain);
}

TEST_F(PresetBrowser, OutlivesARebuildAndClosesByEitherButton) {
    const Picture hidden = ui.Draw();
    for (const CPoint button : {CPoint{kBrowser.right - 50, kBrowser.bottom - 20}, On(kBrowse)}) {
        Click(kBrowse);
        const Picture shown = ui.Draw();
        EXPECT_NE(shown.At(Entry(0, 0)), kBlackCColor);
        editor.AddFrontViews();
        EXPECT_EQ(ui.Draw(), shown);
        ui.Click(button);
        EXPECT_EQ(ui.Draw(), hidden);
    }
    Click(kNext);
    EXPECT_EQ(effect.getProgram(), 1);
}

TEST_F(PresetBrowser, DoesNotTakeTheClicksOfABackPage) {
    Click(kBrowse);
    editor.AddBackViews(Page::About);
    ClickButton("Click here to return to main interface");
    Wait();
    EXPECT_TRUE(editor.IsFrontShown());
    EXPECT_EQ(effect.getProgram(), 0);
}

}  // namespace
