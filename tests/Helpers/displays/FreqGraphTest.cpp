#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "DisplayRig.h"
#include "Helpers/displays/FreqGraph.h"

namespace {

using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::FloatNear;
using VXUI::kControl;
using VXUI::kLeftButton;
using VXUI::kShift;
using Zone = CFreqGraph::MouseZone;

constexpr CRect kArea = CRect::At({70, 40}, 500, 200);
constexpr int kFftSize = 1024;
constexpr double kHertzPerBin = kRate / kFftSize;

double FrequencyAt(double x) {
    return 20 * std::pow(1100, x / kArea.width());
}

int PixelOf(double frequency) {
    return static_cast<int>(kArea.width() * std::log(frequency / 20) / std::log(1100));
}

/// A bare graph whose stores take their magnitudes as they are.
class FreqGraph : public testing::Test {
protected:
    FreqGraph() {
        for (int channel = 0; channel < 2; ++channel) {
            stores[channel].m_bApplyNormalisation = false;
            graph->SetDataStore(channel, &stores[channel]);
        }
    }

    void Store(const std::function<double(int bin)>& magnitude) {
        std::vector<Complex<double>> spectrum(kFftSize / 2 + 1);
        for (int bin = 0; bin <= kFftSize / 2; ++bin) {
            spectrum[bin] = {0, magnitude(bin)};
        }
        for (CFrequencyDataStore& store : stores) {
            store.StoreValuesForGraph(spectrum.data(), kFftSize);
        }
        ui.KeepPlaying();
    }

    /// Shows a flat spectrum, and answers what a point of the left channel makes of it.
    float Show(double magnitude, bool smooth) {
        Store([&](int) { return magnitude; });
        graph->ExtractStereoGraphs(smooth);
        return graph->GetValues(0)[400];
    }

    static CPoint At(int x, int y) { return kArea.topLeft() + CPoint{x, y}; }

    std::array<CFrequencyDataStore, 2> stores{CFrequencyDataStore(kFftSize), CFrequencyDataStore(kFftSize)};
    DisplayRig ui;
    CFreqGraph* graph = ui.Add<CFreqGraph>(kArea, &ui.editor, &ui.editor);
};

TEST_F(FreqGraph, EveryBinShowsAtItsOwnFrequency) {
    for (int lit = 2; lit < 500; ++lit) {
        Store([&](int bin) { return bin == lit ? 3.0 : 0.01; });
        graph->ExtractStereoGraphs(false);
        const auto values = graph->GetValues(0);
        const int x = PixelOf(lit * kHertzPerBin);
        ASSERT_NEAR(std::ranges::max(values), 3, 1e-4) << lit;
        ASSERT_NEAR(std::ranges::max_element(values) - values.begin(), x, 1) << lit;
    }
}

TEST_F(FreqGraph, PointsBetweenTwoBinsRiseEvenlyInDecibels) {
    stores[0].m_bApplyNormalisation = true;
    stores[0].m_fDisplayGain = 2;
    Store([](int bin) { return std::exp(std::min(bin, 10)); });
    graph->ExtractStereoGraphs(false);
    for (const double bin : {1.3, 1.7, 2.5}) {
        const int x = PixelOf(bin * kHertzPerBin);
        const double expected = 2 * 1.925 * std::exp(FrequencyAt(x + 1) / kHertzPerBin);
        EXPECT_NEAR(graph->GetValues(0)[x], expected, expected * 0.04) << bin;
    }
}

TEST_F(FreqGraph, AboveHalfTheRateThereIsNothingOrTheLastValue) {
    ui.effect.setSampleRate(16000);
    Store([](int) { return 5.0; });
    graph->ExtractGraphFromDataStore(0, false, false, false);
    graph->ExtractGraphFromDataStore(1, false, true, false);
    EXPECT_FLOAT_EQ(graph->GetValues(0)[PixelOf(7700)], 5);
    EXPECT_THAT(graph->GetValues(0).subspan(PixelOf(8000)), Each(0));
    EXPECT_THAT(graph->GetValues(1), Each(FloatNear(5, 1e-4f)));
}

TEST_F(FreqGraph, ABandShowsItsLoudestBinFromEdgeToEdge) {
    Store([](int bin) { return bin == 50 ? 3.0 : 1.0; });  // 2153 Hz
    const struct {
        ResolutionMode mode;
        double from;
        double to;
    } cases[] = {{ResolutionMode::Octaves, 1244.5, 2489},
                 {ResolutionMode::OctaveThirds, 1975.5, 2489},
                 {ResolutionMode::Chromatic, 2154.3, 2282.4},
                 {ResolutionMode::Barks, 2000, 2320}};
    for (const auto& [mode, from, to] : cases) {
        graph->m_resolutionMode = mode;
        graph->ExtractStereoGraphs(false);
        for (int x = 0; x < kArea.width() - 1; ++x) {
            const bool inside = x >= PixelOf(from) && x < PixelOf(to);
            ASSERT_NEAR(graph->GetValues(0)[x], inside ? 3 : 1, 1e-3) << ResolutionOf(mode).name << " " << x;
        }
    }
}

TEST_F(FreqGraph, RisesAndFallsAtTheirOwnPaceAndDiesAwayWhenTheAudioStops) {
    graph->m_fFallCoefficient = 0.5f;
    EXPECT_NEAR(Show(10, true), 1, 1e-5);
    EXPECT_NEAR(Show(10, true), 1.9, 1e-5);
    EXPECT_NEAR(Show(0.1, true), 1, 1e-5);
    EXPECT_EQ(Show(1e-11, false), 0);
    EXPECT_EQ(Show(1e30, true), 0);  // its power is beyond a float

    EXPECT_FLOAT_EQ(Show(4, false), 4);
    ui.clock.Advance(501);
    graph->ExtractStereoGraphs(true);
    EXPECT_FLOAT_EQ(graph->GetValues(0)[400], 2);
}

TEST_F(FreqGraph, AveragesBothChannelsAlikeAndStartsAfreshOnAZoom) {
    graph->m_bAveraging = true;
    Show(1, true);
    Show(2, true);
    EXPECT_FLOAT_EQ(Show(9, true), 4);
    EXPECT_FLOAT_EQ(graph->GetValues(1)[400], 4);

    graph->SetFreqRange(100, 10000, true);
    EXPECT_FLOAT_EQ(Show(7, true), 7);
}

TEST_F(FreqGraph, AFrozenSpectrumStaysAndCanBeZoomed) {
    Store([](int bin) { return bin == 50 ? 3.0 : 0.0; });
    graph->ExtractStereoGraphs(false);
    graph->SetFreezeDisplay(true);
    Show(8, true);
    EXPECT_FLOAT_EQ(std::ranges::max(graph->GetValues(0)), 3);

    graph->SetFreqRange(215.3f, 21530, true);
    Show(8, true);
    const auto values = graph->GetValues(0);
    EXPECT_FLOAT_EQ(std::ranges::max(values), 3);
    EXPECT_NEAR(std::ranges::max_element(values) - values.begin(), 250, 1);

    graph->SetFreezeDisplay(false);
    EXPECT_FLOAT_EQ(Show(8, false), 8);
}

TEST_F(FreqGraph, WithoutAnEffectItsValuesStay) {
    CFreqGraph alone(kArea, nullptr, nullptr, 44);
    alone.SetDataStore(0, stores.data());
    Store([](int) { return 1.0; });
    alone.ExtractStereoGraphs(false);
    EXPECT_THAT(alone.GetValues(0), testing::AllOf(testing::SizeIs(44), Each(0)));
}

TEST_F(FreqGraph, PhasesAreMeasuredFromTheImaginaryAxis) {
    stores[0].KeepComplexValues();
    std::vector<Complex<double>> spectrum(kFftSize / 2 + 1);
    std::fill_n(spectrum.begin(), 100, Complex<double>{-1, 1});
    stores[0].StoreValuesForGraph(spectrum.data(), kFftSize);
    stores[1].StoreValuesForGraph(spectrum.data(), kFftSize);
    for (const ResolutionMode mode : {ResolutionMode::Full, ResolutionMode::Mels}) {
        graph->m_resolutionMode = mode;
        graph->ExtractPhaseGraphFromDataStore(0, true, false, false);
        graph->ExtractPhaseGraphFromDataStore(1, true, false, false);
        EXPECT_THAT(graph->GetValues(0).first(PixelOf(3000)), Each(FloatNear(-std::numbers::pi / 4, 1e-3)));
        EXPECT_NEAR(graph->GetValues(0)[PixelOf(9000)], std::numbers::pi / 2, 1e-3);  // silence
        EXPECT_THAT(graph->GetValues(1), Each(0));  // its store keeps no phases
    }
}

TEST_F(FreqGraph, DraggingTheBottomBarZoomsAboutThePointerAndScrollsWithIt) {
    const auto shownAt = [&](int x) { return LogAxis{graph->GetFreqRange(), kArea.width()}.FrequencyAt(x); };
    const auto octaves = [&] { return std::log2(graph->GetFreqRange().high / graph->GetFreqRange().low); };
    const double all = octaves();

    ui.Drag({At(300, 195), At(300, 145), At(300, 95)});
    EXPECT_NEAR(octaves(), all / std::numbers::e, 1e-3);
    EXPECT_NEAR(shownAt(300), FrequencyAt(300), 0.5);
    const auto message = [](float settled) {
        return testing::AllOf(Field(&TestEditor::Message::message, ControlMessage::FreqRangeChanged),
                              Field(&TestEditor::Message::a, settled));
    };
    EXPECT_THAT(ui.editor.messages, ElementsAre(message(0), message(0), message(1)));
    EXPECT_EQ(graph->GetMouseZone(), Zone::None);

    ui.Drag({At(300, 195), At(400, 195)});
    EXPECT_NEAR(shownAt(400), FrequencyAt(300), 0.5);
    ui.Drag({At(400, 195), At(200, 195)}, kLeftButton | kShift);
    EXPECT_NEAR(shownAt(380), FrequencyAt(300), 0.5);

    graph->SetFreqLimits(10, 30000, 100, CFreqGraph::kSameAsLimit);
    ui.Drag({At(300, 195), At(300, 900)});
    EXPECT_EQ(graph->GetFreqRange(), (AxisRange{10, 30000}));

    ui.editor.messages.clear();
    ui.Click(At(300, 195), kLeftButton | kControl);
    EXPECT_EQ(graph->GetFreqRange(), (AxisRange{100, 30000}));
    EXPECT_THAT(ui.editor.messages, ElementsAre(message(1)));

    graph->m_bZoomBarsActive = false;
    ui.Drag({At(300, 195), At(300, 95)});
    EXPECT_EQ(graph->GetFreqRange(), (AxisRange{100, 30000}));
}

TEST_F(FreqGraph, ClosingTheEditorEndsADrag) {
    ui.Hold(At(300, 195)).ThenDo([&] { ui.editor.close(); }).ThenMoveTo({400, 100});
    ui.Press();
    EXPECT_TRUE(ui.editor.messages.empty());
}

TEST_F(FreqGraph, HoveringReadsOutTheFrequencyOrLightsABar) {
    graph->SetFreqRange(100, 10000, true);
    ui.Move(At(250, 100));
    EXPECT_EQ(graph->GetMouseInfo(), "1000Hz");
    graph->m_bLabelsReserveSpace = true;
    graph->m_resolutionMode = ResolutionMode::Chromatic;
    ui.Move(At(265, 100));
    EXPECT_EQ(graph->GetMouseInfo(), "B5");

    ui.Move(At(10, 195));
    EXPECT_EQ(graph->GetMouseZone(), Zone::OverFreqBar);
    EXPECT_EQ(graph->GetMouseInfo(), "");
    ui.Move(At(30, 189));
    EXPECT_EQ(graph->GetMouseZone(), Zone::OverDbBar);
    ui.Move({5, 5});
    EXPECT_EQ(graph->GetMouseZone(), Zone::None);
}

TEST_F(FreqGraph, AClickInThePlotClearsThePeaks) {
    graph->UpdatePeakHold(2, 1, 7, 1000);
    ui.Click(At(250, 100), VXUI::kRightButton);
    EXPECT_EQ(graph->GetPeaks(1)[7].value, 2);
    ui.Click(At(250, 100));
    EXPECT_EQ(graph->GetPeaks(1)[7].value, 0);
}

}  // namespace
