#include "Helpers/controls/OptionMenuExtended.h"
#include "QualityEffect.h"
#include "support/RealInput.h"

namespace {

template <class Effect>
struct BasicQualityPage : BasicEditorTest<Effect> {
    BasicQualityPage() {
        this->editor.m_bQualityPageOnBack = true;
        this->editor.m_bQualityHint = true;
        this->editor.AddBackViews(Page::About);
    }

    void Choose(VXUI::COptionMenu* menu, int index) {
        menu->setValue(static_cast<float>(index));
        this->editor.valueChanged(menu);
    }
    std::string Status() const { return controls.m_pQualityStatus->GetText(); }

    QualityControls& controls = this->editor.m_qualityControls;
};

using QualityPage = BasicQualityPage<QualityEffect>;

/// In a host that keeps the latency that it was told first.
class FixedLatencyEffect final : public QualityEffect {
public:
    explicit FixedLatencyEffect(CPoint windowSize) : QualityEffect(windowSize, EHostId::CubaseVst) {
        Finish();
    }
    ~FixedLatencyEffect() override { ShutDown(); }
};

using FixedLatencyQualityPage = BasicQualityPage<FixedLatencyEffect>;

TEST_F(QualityPage, ChoosingARatingChangesTheFftSizeAndTheReportedLatency) {
    EXPECT_EQ(controls.m_pQualityMenu->getValue(), 1.0f);
    effect.onRebuild = [&] { EXPECT_EQ(ui.Frame()->getNbViews(), 0); };
    int index = 0;
    for (const int size : {16384, 8192, 4096, 2048}) {
        const int latencyBefore = effect.ReportedLatency();
        Choose(controls.m_pQualityMenu, index);
        Wait(1000);
        EXPECT_EQ(effect.FftSize(), size);
        EXPECT_NE(effect.ReportedLatency(), latencyBefore);
        EXPECT_EQ(effect.ReportedLatency(), effect.MeasureDelay());
        EXPECT_EQ(controls.m_pQualityMenu->getValue(), index++);
    }
}

TEST_F(QualityPage, TheControlsCanStandOnTheFrontViewWhereTheProductPutsTheCursor) {
    constexpr CRect kCursor{200, 300, 440, 315};
    editor.m_bQualityControlsOnFront = true;
    ui.Build([&] { editor.m_backLayout = kCursor; });
    ASSERT_NE(controls.m_pQualityMenu, nullptr);
    EXPECT_EQ(controls.m_pQualityMenu->getViewSize(), CRect(320, 325, 400, 340));
    EXPECT_EQ(controls.m_pQualityMenu->getValue(), 1.0f);

    Choose(controls.m_pQualityMenu, 0);
    Wait(1000);
    EXPECT_EQ(effect.FftSize(), 16384);
    EXPECT_TRUE(editor.IsFrontShown());
    ASSERT_NE(controls.m_pQualityMenu, nullptr);
    EXPECT_EQ(controls.m_pQualityMenu->getValue(), 0.0f);
}

TEST_F(QualityPage, AChoiceDuringPlaybackWaitsInGreyUntilItStops) {
    effect.MeasureDelay();
    Choose(controls.m_pQualityMenu, 3);
    Wait();
    EXPECT_EQ(effect.FftSize(), 8192);
    EXPECT_EQ(Status(), "stop play to engage setting");
    EXPECT_EQ(controls.m_pQualityMenu->getFontColor(), VXUI::kGreyCColor);
    ExpectTextsApartWithin({110, 20, 530, 415});

    Wait(1000);
    EXPECT_EQ(effect.FftSize(), 2048);
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(controls.m_pQualityMenu->getFontColor(), kWhiteCColor);
}

TEST_F(FixedLatencyQualityPage, AsksForAReloadToChangeTheLatency) {
    Choose(controls.m_pQualityMenu, 0);
    Wait();
    EXPECT_EQ(Status(), "save and reload project to engage setting");
    EXPECT_EQ(controls.m_pQualityMenu->getFontColor(), VXUI::kGreyCColor);
    Choose(controls.m_pQualityMenu, 2);
    Wait();
    EXPECT_EQ(Status(), "save and reload project to update latency");
}

TEST_F(QualityPage, TheOtherMenusReachTheEffect) {
    Choose(controls.m_pReportLatencyMenu, 0);
    Choose(controls.m_pBitDepthMenu, 1);
    EXPECT_EQ(controls.m_pBitDepthMenu->getFontColor(), VXUI::kGreyCColor);
    Wait();
    EXPECT_EQ(effect.ReportedLatency(), 0);
    EXPECT_EQ(effect.GetQualityState().bitDepth, 1);
    EXPECT_EQ(controls.m_pBitDepthMenu->getValue(), 1.0f);
    EXPECT_EQ(controls.m_pBitDepthMenu->getFontColor(), kWhiteCColor);
}

TEST_F(QualityPage, MenusThatAProductAddsReachTheEffect) {
    constexpr std::array<const char*, 5> kItems{"a", "b", "c", "d", nullptr};
    for (VXUI::COptionMenu** menu :
         {&controls.m_pDitherMenu, &controls.m_pOfflineRenderMenu, &controls.m_pWysiwygMenu}) {
        *menu = editor.AddOptionMenu(CRect{}, kItems.data(), kNoParamTag);
    }
    Choose(controls.m_pDitherMenu, 2);
    Choose(controls.m_pOfflineRenderMenu, 1);
    Choose(controls.m_pWysiwygMenu, 1);

    const QualityState& state = effect.GetQualityState();
    EXPECT_EQ(effect.GetParamById(QualityEffect::kDither), 0.75f);
    EXPECT_EQ(state.ditherMode, 2);
    EXPECT_TRUE(state.offlineRender && state.wysiwyg);
    EXPECT_EQ(controls.m_pDitherMenu->getValue(), 2.0f);
    EXPECT_EQ(controls.m_pOfflineRenderMenu->getFontColor(), VXUI::kGreyCColor);
    EXPECT_EQ(controls.m_pWysiwygMenu->getFontColor(), kWhiteCColor);
}

TEST_F(QualityPage, ARatingFromThePopupIsEngagedOnceTheMenuHasReturned) {
    const CPoint menu = CentreOf(controls.m_pQualityMenu);
    ui.Hold(menu);
    SendInputSteps({{MoveTo(ui.Frame()->getWindow(), {menu.h, menu.v}) + "click 1"},
                    {"key Down Return", IsPopupMenuOpen}});
    Wait(1000);
    EXPECT_EQ(effect.FftSize(), 16384);
    EXPECT_EQ(controls.m_pQualityMenu->getValue(), 0.0f);
}

TEST_F(QualityPage, TheActiveRatingAndAnIndexOutsideTheMenuSendNothing) {
    struct AnyValue : VXUI::COptionMenu {
        using COptionMenu::COptionMenu;
        void setValue(float newValue) override { value = newValue; }
    };
    controls.m_pQualityMenu = ui.Add<AnyValue>(CRect{}, &editor, kNoParamTag);
    for (const int index : {1, -1, 4, 1000}) {
        Choose(controls.m_pQualityMenu, index);
        EXPECT_EQ(effect.GetParamById(QualityEffect::kRating), 0.0f) << index;
    }
}

TEST_F(QualityPage, FiveInfoTextsTellTheSizesAndTheMeasuredLatency) {
    for (CStaticText*& text : controls.m_pQualityInfo) {
        text = ui.Add<CStaticText>(CRect{}, "", VXUI::EOGLFont::Small);
    }
    editor.UpdateQMControls();
    EXPECT_THAT(Texts(), testing::IsSupersetOf({"FFT size = 8192", "Filter kernel size = 4096",
                                                "Filter Latency = 6144", "Min Process Block = unknown",
                                                "Play audio to calculate net latency"}));

    effect.PlayEvenBlocks();
    EXPECT_THAT(Texts(),
                testing::IsSupersetOf({"Min Process Block = 512", "Stop audio to apply net latency"}));
    EXPECT_EQ(controls.m_pQualityInfo[3]->getFontColor(), VXUI::kGreyCColor);

    Wait(1000);
    EXPECT_THAT(Texts(), testing::Contains(testing::StartsWith(
                             "Net Latency = " + std::to_string(effect.MeasureDelay()) + " (")));
    EXPECT_EQ(controls.m_pQualityInfo[3]->getFontColor(), kWhiteCColor);
}

TEST_F(QualityPage, ARebuildAskedForOnAnotherThreadWaitsForTheWindows) {
    OnAnotherThread([&] {
        effect.SetQualityRating(10);
        effect.resume();
    });
    EXPECT_EQ(effect.FftSize(), 8192);
    Wait();
    EXPECT_EQ(effect.FftSize(), 2048);
    EXPECT_EQ(controls.m_pQualityMenu->getValue(), 3.0f);
}

TEST_F(QualityPage, AWindowThatOpensDuringARebuildGetsItsViewsAfterwards) {
    editor.close();
    OnAnotherThread([&] { EXPECT_TRUE(editor.ReleaseViews()); });
    ui.Open();
    Wait();
    EXPECT_EQ(ui.Frame()->getNbViews(), 0);
    OnAnotherThread([&] { editor.RestoreViews(); });
    Wait();
    EXPECT_GT(ui.Frame()->getNbViews(), 0);
}

}  // namespace
