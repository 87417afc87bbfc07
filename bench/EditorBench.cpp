// Goals: `FrontViewFrame` stays under 10 ms with software OpenGL, and `AudioCall` takes at most a quarter
// longer with the editor open. Both run on a virtual display of their own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "BusyEffect.h"
#include "Tarvel/editor/TarvelEditor.h"
#include "platform/Clock.h"
#include "support/FrameDriver.h"
#include "support/TempFolder.h"

namespace {

/// Options at their defaults, whatever the user's are.
struct DefaultOptions {
    DefaultOptions() { setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1); }
    TempFolder folder;
};

struct EffectWithEditor : DefaultOptions, BusyEffect {
    EffectWithEditor() : BusyEffect(0.5, true) {}
    ~EffectWithEditor() { editor.close(); }

    void Open() {
        editor.open(window->Handle());
        editor.idle();
    }

    std::unique_ptr<platform::Window> window = MakeHostWindow(640, 435);
    TarvelEditor& editor = static_cast<TarvelEditor&>(*effect.getEditor());
};

template <class Work>
double SecondsFor(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// Until the picture is on the screen. Each frame has new sound to show, and is 10 ms after the last.
void FrontViewFrame(benchmark::State& state, float balance) {
    EffectWithEditor busy;
    busy.effect.Set(ParamId::Balance, balance);
    busy.Open();
    uint32_t seed = 0;
    const auto timeFrame = [&] {
        busy.left = signals::WhiteNoise(kBlockFrames, ++seed);
        busy.right = signals::WhiteNoise(kBlockFrames, ++seed);
        busy.Play(kBlockFrames);
        platform::SleepMs(10);
        return SecondsFor([&] {
            busy.editor.drawOGL();
            glFinish();
        });
    };
    for (int frame = 0; frame < 30; ++frame) {
        timeFrame();  // fills the trail
    }
    std::vector<double> seconds;
    for ([[maybe_unused]] const auto pass : state) {
        state.SetIterationTime(seconds.emplace_back(timeFrame()));
    }
    state.counters["ms, median"] = 1000 * Median(seconds);
    state.counters["ms, fastest"] = 1000 * std::ranges::min(seconds);
}
BENCHMARK_CAPTURE(FrontViewFrame, wide, 0.5f)->UseManualTime()->Iterations(200);
// Nearly every band is far enough off centre to have a spot of the full size.
BENCHMARK_CAPTURE(FrontViewFrame, lopsided, 0.25f)->UseManualTime()->Iterations(200);

/// Two effects take turns, so that whatever else the machine does slows both alike.
void AudioCall(benchmark::State& state) {
    constexpr int kBlocksPerTurn = 8;
    BusyEffect closed(0.5, true);
    EffectWithEditor open;
    open.Open();
    const auto timeTurn = [](BusyEffect& busy) {
        return SecondsFor([&] {
            for (int block = 0; block < kBlocksPerTurn; ++block) {
                busy.Play(kBlockFrames);
            }
        });
    };
    std::vector<double> ratios;
    for ([[maybe_unused]] const auto pass : state) {
        const double seconds = timeTurn(open);
        ratios.push_back(seconds / timeTurn(closed));
        state.SetIterationTime(seconds / kBlocksPerTurn);
    }
    state.counters["% added by the editor"] = 100 * (Median(ratios) - 1);
}
BENCHMARK(AudioCall)->UseManualTime()->Iterations(4000);

}  // namespace
