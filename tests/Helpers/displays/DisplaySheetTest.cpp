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
#include "Helpers/displays/CorrelationGraph.h"
#include "Helpers/displays/LevelMeter.h"
#include "Helpers/displays/StereoGraph.h"
#include "Helpers/displays/Vectorscope.h"
#include "Helpers/displays/Waterfall.h"
#include "Helpers/displays/WaveFormGraph.h"
#include "toolkit/Renderer.h"

namespace {

constexpr int kColumns = 4;
constexpr CPoint kCellSize{400, 206};
constexpr CRect kCaptionArea{10, 4, 390, 22};
constexpr CRect kPanelArea{10, 24, 390, 200};
constexpr int kFrames = 40;
constexpr int kFramesToFillHistory = 165;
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
    int frames = kFrames;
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

/// In pieces of the size that a host might use.
template <class Display>
Feeder FeederOf(std::vector<Display*> displays) {
    return [displays](const Block& block) {
        constexpr int kPiece = 512;
        for (Display* display : displays) {
            for (size_t at = 0; at < block.left.size(); at += kPiece) {
                display->StoreValues(&block.left[at], &block.right[at], kPiece);
            }
        }
    };
}

/// The part `index` of `count`, which lie side by side or one below the other.
CRect Slice(const CRect& area, int index, int count, bool sideBySide) {
    constexpr int kGap = 4;
    const int pitch = ((sideBySide ? area.width() : area.height()) + kGap) / count;
    return sideBySide ? CRect::At({area.left + index * pitch, area.top}, pitch - kGap, area.height())
                      : CRect::At({area.left, area.top + index * pitch}, area.width(), pitch - kGap);
}

struct Meter {
    CLevelMeter::EVolScale scale;
    CLevelMeter::EBarStyle style;
    AxisRange range = CLevelMeter::kDefaultRange;
};

Panel Meters(std::string caption, CLevelMeter::EBarDir direction, std::vector<Meter> rows) {
    return {std::move(caption), [direction, rows = std::move(rows)](DisplayRig& ui, const CRect& area) {
                const bool vertical = direction == CLevelMeter::EBarDir::Vertical;
                std::vector<CLevelMeter*> meters;
                for (const Meter& row : rows) {
                    const CRect slice =
                        Slice(area, static_cast<int>(meters.size()), static_cast<int>(rows.size()), vertical);
                    auto* meter = meters.emplace_back(
                        ui.Add<CLevelMeter>(slice, vertical ? 26 : 42, &ui.editor, &ui.editor));
                    meter->SetBarDir(direction);
                    meter->SetVolScale(row.scale);
                    meter->m_barStyle = row.style;
                    meter->m_range = row.range;
                    meter->m_bShowChannelLabels = true;
                }
                return FeederOf(meters);
            }};
}

/// Two scopes; the second plays two tones of its own.
Panel Scopes(std::string caption, CVectorscope::EViewType type) {
    return {std::move(caption), [type](DisplayRig& ui, const CRect& area) {
                std::vector<CVectorscope*> scopes;
                for (const int index : {0, 1}) {
                    auto* scope = scopes.emplace_back(
                        ui.Add<CVectorscope>(Slice(area, index, 2, true), &ui.editor, &ui.editor));
                    scope->SetViewType(type);
                    scope->m_bAutoGain = true;
                    scope->m_bTrail = index == 1;
                }
                return [asPlayed = FeederOf<CVectorscope>({scopes[0]}),
                        tones = FeederOf<CVectorscope>({scopes[1]})](const Block& block) {
                    asPlayed(block);
                    constexpr double kOncePerFrame = kRate / kScopeFrameSize;
                    tones({Tone(3 * kOncePerFrame, -6), Tone(2 * kOncePerFrame, -12)});
                };
            }};
}

Feeder AddCorrelation(DisplayRig& ui, const CRect& area) {
    return FeederOf<CCorrelationGraph>({ui.Add<CCorrelationGraph>(area, &ui.editor, &ui.editor)});
}

Feeder AddWaveForm(DisplayRig& ui, const CRect& area) {
    return FeederOf<CWaveFormGraph>({ui.AddGraph<CWaveFormGraph>(area, &ui.editor)});
}

/// A tone glides about over the music, on the left and then on the right.
template <class Graph>
Panel Waterfall(std::string caption) {
    const auto add = [](DisplayRig& ui, const CRect& area) {
        ui.AddGraph<Graph>(area, &ui.editor)->extractOption = false;
        return Feeder([&ui, frame = 0](const Block& /*block*/) mutable {
            Analyser& side = ++frame < 2 * kFramesToFillHistory / 3 ? ui.left : ui.right;
            side.Feed(Tone(2500 * std::exp(1.2 * std::sin(frame / 12.0)), -6));
        });
    };
    return {std::move(caption), add, kFramesToFillHistory};
}

std::vector<Panel> Panels() {
    using Scale = CLevelMeter::EVolScale;
    using enum CLevelMeter::EBarDir;
    using enum CLevelMeter::EBarStyle;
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
        Meters("Level meters: solid, smooth, zoomed in, K-14, K-20, mid/side", Vertical,
               {{Scale::DigitalAndRms, Solid},
                {Scale::Digital, Smooth},
                {Scale::Digital, Smooth, {-12, 0}},
                {Scale::K14, Sharp},
                {Scale::K20, Sharp},
                {Scale::MidSideDigAndRms, Smooth}}),
        Meters("Level meters lying down: solid, in zones, smooth", Horizontal,
               {{Scale::DigitalAndRms, Solid}, {Scale::K20, Sharp}, {Scale::Digital, Smooth, {-24, 0}}}),
        Scopes("Vectorscope, Lissajous: music, and two tones with the trail",
               CVectorscope::EViewType::Lissajous),
        Scopes("Vectorscope, polar: music, and two tones", CVectorscope::EViewType::Polar),
        {"Correlation and its history", AddCorrelation, kFramesToFillHistory},
        {"Waveform", AddWaveForm},
        Waterfall<CCompositeWaterfall>("Waterfall of the left channel's level"),
        Waterfall<CStereoWaterfall>("Waterfall of left (amber) against right (blue)"),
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
    constexpr int kFramesForTheCheck = 6;  // only the sheet needs the pictures to settle
    const char* path = std::getenv("DISPLAY_SHEET");
    const std::vector<Panel> panels = Panels();
    const int rows = (static_cast<int>(panels.size()) + kColumns - 1) / kColumns;
    Picture sheet(kColumns * kCellSize.h, rows * kCellSize.v, DisplayRig::kBackdrop);
    std::vector<Block> music;
    music.reserve(kFrames);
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
            ui, panel, [&](int) { return Block(silence); }, 2);
        Picture shown = Show(
            ui, panel, [&](int frame) { return music[frame % kFrames]; },
            path != nullptr ? panel.frames : kFramesForTheCheck);

        // A placeholder, or an empty grid, would look the same whatever is played.
        EXPECT_GT(CountDifferences(silent, shown), kLeastSignalPixels);
        EXPECT_EQ(shown.Fill(kPanelArea, DisplayRig::kBackdrop).InkBounds(DisplayRig::kBackdrop), CRect{});

        ui.Add<Caption>(panel.caption);
        Paste(sheet, ui.Draw(), {index % kColumns * kCellSize.h, index / kColumns * kCellSize.v});
        ++index;
    }
    if (path != nullptr) {
        sheet.SavePng(path);
    }
}

}  // namespace
