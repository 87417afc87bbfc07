// Goals: in software OpenGL a window as full as the product's is drawn within one tick of 10 ms, and a drag
// that holds the mouse takes the processor only for the ticks that it draws: an empty window costs almost
// nothing while it is held.

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>

#include "Helpers/base/ScopedValue.h"
#include "support/TestFrame.h"
#include "toolkit/DragLoop.h"
#include "toolkit/Renderer.h"

using namespace VXUI;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 435;

/// A translucent panel, and the worst case for filmstrips: all share one bitmap and move in every draw.
class BusyPanel : public CView {
public:
    explicit BusyPanel(const OpenFrame& ui)
        : CView({0, 0, kWidth, kHeight}),
          m_pPanel(ui.MakeBitmap(Picture::Pattern(kWidth, kHeight, 100))),
          m_pStrip(ui.MakeBitmap(Picture::Pattern(kKnobWidth, kKnobHeight * kFrames, 200))) {}

    void drawOGL() override {
        m_pPanel->drawOGL(0, 0);
        for (int knob = 0; knob < kKnobs; ++knob) {
            m_nFrame = (m_nFrame + 1) % kFrames;
            m_pStrip->drawOGL(knob % 10 * 60, knob / 10 * 85, kKnobHeight, m_nFrame * kKnobHeight);
        }
        glDrawViewText(this, size, "The name of a program", kWhiteCColor, CHoriTxtAlign::Center,
                       EOGLFont::Small);
    }

private:
    static constexpr int kKnobs = 43;
    static constexpr int kKnobWidth = 44;
    static constexpr int kKnobHeight = 81;
    static constexpr int kFrames = 201;

    Ref<CBitmap> m_pPanel;
    Ref<CBitmap> m_pStrip;
    int m_nFrame = 0;
};

void DrawFullFrame(benchmark::State& state) {
    const ScopedValue textures(g_bTexturesEnabled, state.range(0) != 0);
    OpenFrame ui(kWidth, kHeight);
    ui.Frame()->setBackground(ui.MakeBitmap(Picture::Pattern(kWidth, kHeight)));
    ui.Add<BusyPanel>(ui);
    ui.Frame()->drawOGL();  // the driver compiles its shaders
    for ([[maybe_unused]] auto pass : state) {
        ui.Frame()->drawOGL();
        glFinish();
    }
}
BENCHMARK(DrawFullFrame)
    ->ArgName("textures")
    ->Arg(1)
    ->Arg(0)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

/// Follows the mouse until it is released, as the knobs and the handles of the displays do.
class DragArea : public CView {
public:
    DragArea() : CView({0, 0, kWidth, kHeight}) {}

    void drawOGL() override {}
    void mouse(CDrawContext* context, CPoint& /*where*/, long /*buttons*/) override {
        for (DragLoop drag(this, context); drag.next();) {
        }
    }
};

double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void HoldADrag(benchmark::State& state) {
    constexpr int kPasses = 100;
    TestFrame ui(kWidth, kHeight);
    if (state.range(0) != 0) {
        ui.Frame()->setBackground(ui.MakeBitmap(Picture::Pattern(kWidth, kHeight)));
        ui.Add<BusyPanel>(ui);
    }
    ui.Add<DragArea>();
    double busy = 0.0;
    std::chrono::duration<double> held{};
    for ([[maybe_unused]] auto drag : state) {
        ui.Hold({10, 10});
        for (int pass = 0; pass < kPasses; ++pass) {
            ui.pointer.ThenMoveTo({10 + pass, 10});
        }
        const double busyBefore = ProcessSeconds();
        const auto start = std::chrono::steady_clock::now();
        ui.Press();
        held += std::chrono::steady_clock::now() - start;
        busy += ProcessSeconds() - busyBefore;
    }
    state.counters["cores"] = busy / held.count();
}
BENCHMARK(HoldADrag)->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
