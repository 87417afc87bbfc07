#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <thread>

#include "DisplayRig.h"
#include "Helpers/displays/CompositeGraph.h"
#include "Helpers/displays/CorrelationByFrequencyGraph.h"
#include "Helpers/displays/StereoGraph.h"

namespace {

using VXUI::kLeftButton;
using VXUI::kRightButton;
using Mode = CCompositeGraph::DisplayMode;
using enum CFreqSpectrumGraph::Slot;

constexpr CRect kArea = CRect::At({70, 40}, 500, 200);
constexpr double kToneHertz = 93.0 * kRate / Analyser::kFftSize;  // the bin next to 1 kHz
constexpr int kToneX = 279;                                       // 500 ln(1000 / 20) / ln(22000 / 20)
constexpr double kRowTolerance = 4;

// Each curve gets a colour component of its own, and everything else none.
using Ink = uint8_t CColor::*;
constexpr Ink kLeftInk = &CColor::red;
constexpr Ink kRightInk = &CColor::blue;
constexpr Ink kOtherInk = &CColor::green;

/// The smallest rectangle round what is drawn with `ink` in the part `within`.
CRect Bounds(const Picture& picture, Ink ink, const CRect& within) {
    Picture mask(picture.width, picture.height);
    for (int y = within.top; y < within.bottom; ++y) {
        for (int x = within.left; x < within.right; ++x) {
            if (picture.At(x, y).*ink > 40) {
                mask.Fill(CRect::At({x, y}, 1, 1), VXUI::kWhiteCColor);
            }
        }
    }
    return mask.InkBounds();
}

constexpr CRect kWhole{0, 0, 500, 200};

class SpectrumGraphs : public testing::Test {
protected:
    template <class Graph, class... Args>
    Graph* Add(Args... args) {
        auto* graph = ui.AddGraph<Graph>(kArea, args...);
        graph->SetLeftColour(0xFF'00'00'FF);
        graph->SetRightColour(0xFF'FF'00'00);
        graph->SetCombinedColour(0xFF'00'FF'00);
        graph->m_gridColour = graph->m_textColour = {0, 0, 0, 0};
        graph->m_bShowPeakLines = false;
        graph->m_fRiseCoefficient = graph->m_fFallCoefficient = 0;
        return graph;
    }

    Picture Draw() { return ui.Draw().Crop(kArea); }
    Picture Play(std::span<const float> left, std::span<const float> right) {
        ui.Feed(left, right);
        return Draw();
    }
    static CPoint At(int x, int y) { return kArea.topLeft() + CPoint{x, y}; }

    DisplayRig ui;
};

/// Both graphs show 100 dB on 200 rows.
void ExpectTip(const Picture& picture, Ink ink, double db, int x = kToneX) {
    const int top = Bounds(picture, ink, kWhole).top;
    EXPECT_NEAR(top, -2 * db, kRowTolerance);
    const CRect tip = Bounds(picture, ink, {0, top, 500, top + 2});
    EXPECT_NEAR((tip.left + tip.right) / 2.0, x, 2);
}

TEST_F(SpectrumGraphs, EveryModeShowsAToneAtItsFrequencyAndLevel) {
    // 0.5 on the left and 0.05 on the right.
    constexpr double kLeftDb = -6;
    constexpr double kRightDb = -26;
    constexpr double kMidDb = -11.2;
    constexpr double kSideDb = -12.9;
    const struct {
        Mode mode;
        std::optional<double> left, right, combined;
        bool averages;
    } cases[] = {
        {Mode::Left, kLeftDb, {}, {}, false},
        {Mode::Right, {}, kRightDb, {}, false},
        {Mode::LeftAndRight, kLeftDb, kRightDb, {}, false},
        {Mode::Maximum, {}, {}, kLeftDb, false},
        {Mode::Average, {}, {}, kMidDb, false},
        {Mode::LeftAndRightTimeAverage, kLeftDb, kRightDb, {}, true},
        {Mode::AverageTimeAverage, {}, {}, kMidDb, true},
        {Mode::MidSide, kMidDb, kSideDb, {}, false},
        {Mode::MidSideTimeAverage, kMidDb, kSideDb, {}, true},
    };
    auto* graph = Add<CCompositeGraph>(&ui.editor);
    for (const auto& row : cases) {
        SCOPED_TRACE(CCompositeGraph::kDisplayModeNames.at(static_cast<size_t>(row.mode)));
        graph->SetDisplayMode(row.mode);
        const auto expect = [&](const Picture& picture, double change) {
            for (const auto& [ink, db] :
                 {std::pair{kLeftInk, row.left}, {kRightInk, row.right}, {kOtherInk, row.combined}}) {
                if (db) {
                    ExpectTip(picture, ink, *db + change);
                } else {
                    EXPECT_EQ(Bounds(picture, ink, kWhole), CRect{});
                }
            }
        };
        expect(Play(Tone(kToneHertz, kLeftDb), Tone(kToneHertz, kRightDb)), 0);
        // A frame 40 dB down halves an average of two.
        expect(Play(Tone(kToneHertz, kLeftDb - 40), Tone(kToneHertz, kRightDb - 40)),
               row.averages ? -6 : -40);
    }
}

TEST_F(SpectrumGraphs, SideIsWhatTheChannelsDoNotShareWhicheverIsLouder) {
    Add<CCompositeGraph>(&ui.editor)->SetDisplayMode(Mode::MidSide);
    EXPECT_EQ(Bounds(Play(Tone(kToneHertz), Tone(kToneHertz)), kRightInk, {0, 0, 500, 195}), CRect{});
    ExpectTip(Play(Tone(kToneHertz, -26), Tone(kToneHertz, -20)), kRightInk, -32);
}

TEST_F(SpectrumGraphs, TheCurveFollowsBothRangesAndTheRoomForLabels) {
    auto* graph = Add<CCompositeGraph>(&ui.editor);
    const std::vector<float> tone = Tone(kToneHertz, -30);
    graph->SetFreqRange(100, 10000, true);
    graph->SetDbRange(-70, -20);
    ExpectTip(Play(tone, tone), kOtherInk, -20, 250);

    graph->m_alternativeDbRange = AxisRange{-60, 0};
    ExpectTip(Play(tone, tone), kOtherInk, -50, 250);

    graph->m_bLabelsReserveSpace = true;
    const Picture inset = Play(tone, tone);
    ExpectTip(inset, kOtherInk, -47.5, 265);
    EXPECT_NEAR(Bounds(inset, kOtherInk, kWhole).bottom, 190, 1);
}

TEST_F(SpectrumGraphs, NothingIsPlottedAboveHalfTheRate) {
    Add<CCompositeGraph>(&ui.editor);
    ui.effect.setSampleRate(2000);
    const std::vector<float> noise = signals::WhiteNoise(Analyser::kFftSize);
    EXPECT_NEAR(Bounds(Play(noise, noise), kOtherInk, kWhole).right, kToneX, 2);
}

TEST_F(SpectrumGraphs, ThePeakLineHoldsAToneForFiveSecondsUnlessFrozen) {
    auto* graph = Add<CCompositeGraph>(&ui.editor);
    graph->m_bShowPeakLines = true;
    graph->m_colours[kCombined].peak = VXUI::kRedCColor;
    Play(Tone(kToneHertz, -20), Tone(kToneHertz, -20));
    ui.clock.Advance(5000);
    ExpectTip(Play({}, {}), kLeftInk, -20);

    const auto wait = [&] {
        for (int frame = 0; frame < 10; ++frame) {
            ui.clock.Advance(100);
            Play({}, {});
        }
    };
    wait();  // each frame takes 100^0.02, or 0.8 dB
    ExpectTip(Draw(), kLeftInk, -28);
    graph->SetFreezeDisplay(true);
    wait();
    ExpectTip(Draw(), kLeftInk, -28);
}

TEST_F(SpectrumGraphs, AReferenceFollowsItsStoresUntilASnapshotReplacesIt) {
    Analyser reference;
    auto* graph = Add<CCompositeGraph>(&ui.editor);
    graph->SetDataStore(3, &reference.store);
    graph->SetDisplayMode(Mode::Right);
    graph->m_references[0].colour = VXUI::kGreenCColor;
    graph->m_references[0].gain = 0.1f;
    graph->m_bShowReference = true;
    reference.Feed(Tone(kToneHertz, -10));
    ExpectTip(Play({}, Tone(kToneHertz, -50)), kOtherInk, -30);

    graph->ResetAverages(true);
    EXPECT_THAT(graph->GetValues(1), testing::Each(0));
    ExpectTip(Play({}, {}), kOtherInk, -70);
}

TEST_F(SpectrumGraphs, GridLinesAndTheBarsHighlightsLieWhereTheirScalesSay) {
    auto* graph = ui.AddGraph<CCompositeGraph>(kArea, &ui.editor);
    const Picture plain = Draw();
    EXPECT_EQ(plain.At(kToneX, 50), graph->m_gridColour);
    EXPECT_EQ(plain.At(kToneX + 5, 60), graph->m_gridColour);
    EXPECT_EQ(plain.At(kToneX + 5, 50), VXUI::kBlackCColor);

    const auto changedBy = [&](CPoint pointer) {
        ui.Move(pointer);
        Picture changes = Draw();
        for (size_t i = 0; i < changes.pixels.size(); ++i) {
            changes.pixels[i] =
                changes.pixels[i] == plain.pixels[i] ? VXUI::kBlackCColor : VXUI::kWhiteCColor;
        }
        return changes.InkBounds();
    };
    EXPECT_EQ(changedBy(At(10, 100)), (CRect{0, 0, 30, 200}));
    EXPECT_EQ(changedBy(At(200, 195)), (CRect{0, 188, 500, 200}));
    const CRect readOut = changedBy(At(200, 100));
    EXPECT_NEAR(readOut.right, 498, 2);
    EXPECT_NEAR(readOut.top, 7, 3);
}

TEST_F(SpectrumGraphs, AGraphInAContainerIsClippedWhereItLies) {
    auto* container = ui.Add<VXUI::CViewContainer>(CRect{50, 30, 600, 280}, ui.Frame(), nullptr);
    container->setTransparency(true);
    container->emplaceView<CStereoGraph>(CRect{20, 10, 520, 210}, &ui.editor, &ui.editor);
    EXPECT_EQ(ui.Draw().InkBounds(DisplayRig::kBackdrop), kArea);
}

TEST_F(SpectrumGraphs, WidthLeansUpForLeftAndDownForRightAndMonoIsFlat) {
    Add<CStereoGraph>(&ui.editor);
    const std::vector<float> tone = Tone(kToneHertz, -20);
    const Picture left = Play(tone, {});
    ExpectTip(left, kLeftInk, -20);
    EXPECT_NEAR(Bounds(left, kRightInk, kWhole).bottom, 101, 1);

    const Picture right = Play({}, tone);
    const CRect lobe = Bounds(right, kRightInk, {0, 150, 500, 200});
    EXPECT_NEAR(lobe.bottom, 160, kRowTolerance);
    EXPECT_NEAR(lobe.left, kToneX, 3);
    EXPECT_EQ(Bounds(right, kLeftInk, {0, 0, 500, 99}), CRect{});

    const CRect mono = Play(tone, tone).InkBounds();
    EXPECT_NEAR(mono.top, 100, 1);
    EXPECT_NEAR(mono.bottom, 101, 1);
}

TEST_F(SpectrumGraphs, EachWidthReferenceShowsItsOwnChannel) {
    auto* graph = Add<CStereoGraph>(&ui.editor);
    for (auto& reference : graph->m_references) {
        reference = {.colour = VXUI::kGreenCColor, .offset = 6.7f};
    }
    Play(Tone(kToneHertz, -10), Tone(kToneHertz, -30));
    graph->ResetAverages(true);
    const CRect references = Bounds(Play({}, {}), kOtherInk, kWhole);
    EXPECT_NEAR(references.top, 20, kRowTolerance);
    EXPECT_NEAR(references.bottom, 140, kRowTolerance);
}

TEST_F(SpectrumGraphs, WideBandsOfTheWidthHaveNotchesBetweenThem) {
    Add<CStereoGraph>(&ui.editor)->m_resolutionMode = ResolutionMode::Octaves;
    const Picture picture =
        Play(signals::WhiteNoise(Analyser::kFftSize, 1, 1), signals::WhiteNoise(Analyser::kFftSize, 2, 0.01));
    std::vector<int> gaps;
    for (int x = 200; x < 400; ++x) {
        if (picture.At(x, 90).red < 40) {
            gaps.push_back(x + 1);
        }
    }
    EXPECT_THAT(gaps, testing::ElementsAre(245, 294, 344, 393));  // 622 Hz and its octaves
}

TEST_F(SpectrumGraphs, ThePointerReadsOutAndRequestsTheToneUnderIt) {
    const auto lastTone = [&] {
        const TestEditor::Message& message = ui.editor.messages.at(ui.editor.messages.size() - 1);
        EXPECT_EQ(message.message, ControlMessage::GenerateTone);
        return std::array{std::round(message.a), message.b, message.c};
    };
    auto* width = Add<CStereoGraph>(&ui.editor);
    width->SetFreqRange(100, 10000, true);
    ui.Move(At(250, 150), kRightButton);
    EXPECT_EQ(width->GetMouseInfo(), "1000Hz, -30.0dB R");
    EXPECT_THAT(lastTone(), testing::ElementsAre(1000, -1000, -30));
    ui.Click(At(250, 25), kRightButton);
    EXPECT_THAT(lastTone(), testing::ElementsAre(1000, -15, -1000));
    width->setHiddenDisabled(true);

    auto* spectrum = Add<CCompositeGraph>(&ui.editor);
    spectrum->SetFreqRange(100, 10000, true);
    spectrum->m_resolutionMode = ResolutionMode::Chromatic;
    ui.Move(At(250, 50), kRightButton);
    EXPECT_EQ(spectrum->GetMouseInfo(), "B5, -25.0dB");
    EXPECT_THAT(lastTone(), testing::ElementsAre(988, -25, -25));
}

TEST_F(SpectrumGraphs, DraggingTheLeftBarZoomsAndScrollsTheLevels) {
    const auto work = [&](CFreqGraph* graph) {
        graph->SetDbRange(-60, -20);
        ui.Drag({At(20, 50), At(-80, 50)}, kLeftButton | VXUI::kShift);
        EXPECT_NEAR(graph->GetDbRange().high, -30 + 10 * std::exp(0.1), 1e-3);
        EXPECT_NEAR(graph->GetDbRange().low, -30 - 30 * std::exp(0.1), 1e-3);

        graph->SetDbRange(-60, -20);
        ui.Drag({At(20, 100), At(20, 50)});
        EXPECT_EQ(graph->GetDbRange(), (AxisRange{-70, -30}));
        EXPECT_EQ(ui.editor.messages.back().message, ControlMessage::DbRangeChanged);

        ui.Click(At(20, 100), kLeftButton | VXUI::kControl);
        EXPECT_EQ(graph->GetDbRange(), (AxisRange{-100, 0}));
        graph->setHiddenDisabled(true);
    };
    work(Add<CStereoGraph>(&ui.editor));
    work(Add<CCompositeGraph>(&ui.editor));
}

TEST_F(SpectrumGraphs, CorrelationIsAtTheTopInPhaseAndAtTheBottomInOppositePhase) {
    auto* graph = Add<CCorrelationByFrequencyGraph>();
    graph->m_bFilled = false;
    const std::vector<float> noise = signals::WhiteNoise(Analyser::kFftSize, 1, 100);
    std::vector<float> inverted = noise;
    std::ranges::transform(noise, inverted.begin(), std::negate());
    constexpr CRect kBelow10k{0, 0, 440, 200};

    for (const ResolutionMode mode : {ResolutionMode::Full, ResolutionMode::OctaveThirds}) {
        graph->m_resolutionMode = mode;
        const Picture alike = Play(noise, noise);
        EXPECT_LE(Bounds(alike, kLeftInk, kBelow10k).bottom, 2);
        EXPECT_NEAR(Bounds(alike, kRightInk, kBelow10k).bottom, 100, 1);

        // Also between the bins, where the phases are interpolated.
        const Picture opposed = Play(noise, inverted);
        EXPECT_GE(Bounds(opposed, kRightInk, kBelow10k).top, 196);
        EXPECT_NEAR(Bounds(opposed, kLeftInk, kBelow10k).top, 99, 1);
    }

    graph->m_resolutionMode = ResolutionMode::Full;
    const double lowTone = 10.0 * kRate / Analyser::kFftSize;
    Play(Tone(lowTone), Tone(lowTone, 0, std::numbers::pi / 2));
    EXPECT_NEAR(graph->GetValues(CCorrelationByFrequencyGraph::kOpposition)[120], 0.5, 0.01);
}

TEST_F(SpectrumGraphs, CorrelationIsSmoothedAndItsWorstValueHeld) {
    auto* graph = ui.AddGraph<CCorrelationByFrequencyGraph>(kArea);
    const auto shown = [&] { return graph->GetValues(CCorrelationByFrequencyGraph::kOpposition)[kToneX]; };
    const std::vector<float> tone = Tone(kToneHertz);
    const std::vector<float> inverted = Tone(kToneHertz, 0, std::numbers::pi);
    Play(tone, inverted);
    EXPECT_NEAR(shown(), 0.1, 1e-4);
    Play(tone, inverted);
    EXPECT_NEAR(shown(), 0.19, 1e-4);

    graph->m_references[0].colour = VXUI::kGreenCColor;
    graph->ResetAverages(false);
    graph->m_fFallCoefficient = 0;
    ui.clock.Advance(5050);
    const Picture later = Play(tone, tone);
    EXPECT_NEAR(shown(), 0, 1e-4);
    EXPECT_NEAR(graph->GetPeaks(0)[kToneX].value, 0.09, 1e-4);
    const CColor snapshot = later.At(kToneX, static_cast<int>(198 * 0.19));
    EXPECT_GT(snapshot.green, snapshot.red + 50);
}

TEST_F(SpectrumGraphs, AThreadMayFeedWhileTheyDrawFreezeAndClear) {
    auto* spectrum = Add<CCompositeGraph>(&ui.editor);
    auto* correlation = Add<CCorrelationByFrequencyGraph>();
    const std::vector<float> tone = Tone(kToneHertz, -20);
    {
        const std::jthread audio([&](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                ui.Feed(tone, tone);
            }
        });
        for (int frame = 0; frame < 40; ++frame) {
            spectrum->SetFreezeDisplay(frame % 4 == 0);
            spectrum->ClearAllGraphValues();
            Draw();
        }
    }
    correlation->setHidden(true);
    ExpectTip(Play(tone, tone), kOtherInk, -20);
}

}  // namespace
