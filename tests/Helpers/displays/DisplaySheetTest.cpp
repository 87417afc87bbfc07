// Every display at work. To renew the sheet in the documents:
//
//     DISPLAY_SHEET=docs/displays.png build/tests/displays_tests --gtest_filter='DisplaySheet.*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>

#include "DisplayRig.h"
#include "Helpers/displays/CompositeGraph.h"
#include "Helpers/displays/CorrelationByFrequencyGraph.h"
#include "Helpers/displays/StereoGraph.h"
#include "toolkit/Renderer.h"

namespace {

constexpr int kColumns = 4;
constexpr CPoint kCellSize{400, 206};
constexpr CRect kCaptionArea{10, 4, 390, 22};
constexpr CRect kPanelArea{10, 24, 390, 200};
constexpr int kFrames = 40;
constexpr int kFrameMs = 20;

/// What is played during one frame of the editor.
struct Block {
    std::vector<float> left;
    std::vector<float> right;
};

/// Pink noise: the same on both sides in the bass, unrelated above, and darker on the right. Over it a tone
/// in the middle, one on the left, one on the right and one in opposite phase.
Block Music(int frame) {
    constexpr int kLength = Analyser::kFftSize;
    struct Voice {
        double frequency;
        double left;
        double right;
    };
    constexpr Voice kVoices[] = {
        {110, 0.25, 0.25}, {440, 0.2, 0.02}, {1500, 0.02, 0.15}, {5000, 0.04, -0.04}};

    Block block{signals::PinkNoise(kLength, 2 * frame + 1, 0.12),
                signals::PinkNoise(kLength, 2 * frame + 2, 0.05)};
    float bass = 0;
    for (int i = 0; i < kLength; ++i) {
        bass += 0.1f * (block.left[i] - bass);
        block.right[i] = 0.6f * block.right[i] + bass;
        const double time = static_cast<double>(frame * kLength + i) / kRate;
        for (const Voice& voice : kVoices) {
            const double wave = std::sin(2 * std::numbers::pi * voice.frequency * time);
            block.left[i] += static_cast<float>(voice.left * wave);
            block.right[i] += static_cast<float>(voice.right * wave);
        }
    }
    return block;
}

/// Gives a block to a display that does not read the rig's analysers; may be empty.
using Feeder = std::function<void(const Block&)>;

struct Panel {
    std::string caption;
    /// Adds displays that stay inside the area.
    std::function<Feeder(DisplayRig&, const CRect&)> add;
};

template <class Graph>
Panel GraphPanel(std::string caption, std::function<void(Graph&)> setUp) {
    return {std::move(caption), [setUp](DisplayRig& ui, const CRect& area) {
                if constexpr (std::is_same_v<Graph, CCorrelationByFrequencyGraph>) {
                    setUp(*ui.AddGraph<Graph>(area));
                } else {
                    setUp(*ui.AddGraph<Graph>(area, &ui.editor));
                }
                return Feeder();
            }};
}

Panel Spectrum(CCompositeGraph::DisplayMode mode) {
    return GraphPanel<CCompositeGraph>(
        std::string("Spectrum: ") + CCompositeGraph::kDisplayModeNames.at(static_cast<size_t>(mode)),
        [mode](auto& graph) { graph.SetDisplayMode(mode); });
}

std::vector<Panel> Panels() {
    using enum CCompositeGraph::DisplayMode;
    return {
        Spectrum(Left),
        Spectrum(Right),
        Spectrum(LeftAndRight),
        Spectrum(Maximum),
        Spectrum(Average),
        Spectrum(LeftAndRightTimeAverage),
        Spectrum(AverageTimeAverage),
        Spectrum(MidSide),
        Spectrum(MidSideTimeAverage),
        GraphPanel<CCompositeGraph>("Spectrum in octave thirds, with room for the labels",
                                    [](auto& graph) {
                                        graph.m_resolutionMode = ResolutionMode::OctaveThirds;
                                        graph.m_bLabelsReserveSpace = true;
                                        graph.m_bShowTitle = true;
                                    }),
        GraphPanel<CCompositeGraph>("Spectrum in semitones, zoomed in",
                                    [](auto& graph) {
                                        graph.m_resolutionMode = ResolutionMode::Chromatic;
                                        graph.SetFreqRange(250, 1800, true);
                                        graph.SetDbRange(-70, 0);
                                    }),
        GraphPanel<CCompositeGraph>("Spectrum in Barks, unfilled, on the fixed grid",
                                    [](auto& graph) {
                                        graph.m_resolutionMode = ResolutionMode::Barks;
                                        graph.m_bFilled = false;
                                        graph.m_bZoomBarsActive = false;
                                    }),
        GraphPanel<CStereoGraph>("Stereo width", [](auto& graph) { graph.m_bShowTitle = true; }),
        GraphPanel<CStereoGraph>("Stereo width in octave thirds, averaged",
                                 [](auto& graph) {
                                     graph.m_resolutionMode = ResolutionMode::OctaveThirds;
                                     graph.SetDisplayMode(CStereoGraph::DisplayMode::TimeAverage);
                                 }),
        GraphPanel<CCorrelationByFrequencyGraph>("Correlation by frequency", [](auto& /*graph*/) {}),
        GraphPanel<CCorrelationByFrequencyGraph>(
            "Correlation in octave thirds",
            [](auto& graph) { graph.m_resolutionMode = ResolutionMode::OctaveThirds; }),
    };
}

class Caption : public VXUI::CView {
public:
    explicit Caption(std::string text) : CView(kCaptionArea), m_text(std::move(text)) {}
    void drawOGL() override {
        glDrawViewText(this, size, m_text, {210, 212, 218}, VXUI::CHoriTxtAlign::Left, VXUI::EOGLFont::Small);
    }

private:
    std::string m_text;
};

/// The panel after `frames` frames of what `play` gives.
Picture Show(DisplayRig& ui, const Panel& panel, const std::function<Block(int)>& play, int frames) {
    Feeder feeder;
    ui.Build([&] { feeder = panel.add(ui, kPanelArea); });
    for (int frame = 0; frame < frames; ++frame) {
        const Block block = play(frame);
        ui.clock.Advance(kFrameMs);
        ui.Feed(block.left, block.right);
        if (feeder) {
            feeder(block);
        }
        ui.Draw();
    }
    ui.editor.onBuildFront = nullptr;
    return ui.Draw();
}

int CountDifferences(const Picture& a, const Picture& b) {
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        count += a.pixels[i] != b.pixels[i] ? 1 : 0;
    }
    return count;
}

void Paste(Picture& sheet, const Picture& cell, CPoint corner) {
    for (int y = 0; y < cell.height; ++y) {
        std::copy_n(&cell.pixels.at(static_cast<size_t>(y) * cell.width), cell.width,
                    &sheet.pixels.at(static_cast<size_t>(corner.v + y) * sheet.width + corner.h));
    }
}

TEST(DisplaySheet, EveryDisplayShowsItsSignalInsideItsRectangle) {
    constexpr int kLeastSignalPixels = 300;
    const std::vector<Panel> panels = Panels();
    const int rows = (static_cast<int>(panels.size()) + kColumns - 1) / kColumns;
    Picture sheet(kColumns * kCellSize.h, rows * kCellSize.v, DisplayRig::kBackdrop);
    std::vector<Block> music;
    for (int frame = 0; frame < kFrames; ++frame) {
        music.push_back(Music(frame));
    }
    const Block silence{std::vector<float>(Analyser::kFftSize), std::vector<float>(Analyser::kFftSize)};

    DisplayRig ui(kCellSize.h, kCellSize.v);
    int index = 0;
    for (const Panel& panel : panels) {
        SCOPED_TRACE(panel.caption);
        ui.left.store.Clear();
        ui.right.store.Clear();
        const Picture silent = Show(
            ui, panel, [&](int) { return silence; }, 2);
        Picture shown = Show(
            ui, panel, [&](int frame) { return music[frame]; }, kFrames);

        // A placeholder, or an empty grid, would look the same whatever is played.
        EXPECT_GT(CountDifferences(silent, shown), kLeastSignalPixels);
        EXPECT_EQ(shown.Fill(kPanelArea, DisplayRig::kBackdrop).InkBounds(DisplayRig::kBackdrop), CRect{});

        ui.Add<Caption>(panel.caption);
        Paste(sheet, ui.Draw(), {index % kColumns * kCellSize.h, index / kColumns * kCellSize.v});
        ++index;
    }
    if (const char* path = std::getenv("DISPLAY_SHEET")) {
        sheet.SavePng(path);
    }
}

}  // namespace
