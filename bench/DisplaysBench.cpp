// Goals: the audio thread feeds any one display a block of 512 frames in under 1 % of its real time at 44.1
// kHz (116 us), and a high-pass is designed well within a frame of the editor (10 ms).

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Helpers/displays/CorrelationGraph.h"
#include "Helpers/displays/LevelMeter.h"
#include "Helpers/displays/Vectorscope.h"
#include "Helpers/displays/WaveCapture.h"
#include "Helpers/dsp/FftHighPass.h"
#include "Helpers/dsp/HighPassCalibration.h"
#include "support/Signals.h"

namespace {

constexpr int kBlockFrames = 512;
constexpr double kRate = 44100;
constexpr CRect kArea{0, 0, 400, 200};

/// Blocks of two unrelated noises, as a host hands them over.
template <class Display>
void Feed(benchmark::State& state, Display& display) {
    const std::vector<float> left = signals::WhiteNoise(kBlockFrames, 1);
    const std::vector<float> right = signals::WhiteNoise(kBlockFrames, 2);
    for ([[maybe_unused]] const auto pass : state) {
        display.StoreValues(left.data(), right.data(), kBlockFrames);
        benchmark::ClobberMemory();
    }
}

void LevelMeter(benchmark::State& state) {
    CLevelMeter meter({0, 0, 60, 200}, 20, nullptr, nullptr);
    Feed(state, meter);
}
BENCHMARK(LevelMeter);

void Vectorscope(benchmark::State& state, CVectorscope::EViewType view) {
    CVectorscope scope(kArea, nullptr, nullptr);
    scope.SetViewType(view);
    scope.m_bTrail = true;
    scope.m_bAutoGain = true;
    Feed(state, scope);
}
BENCHMARK_CAPTURE(Vectorscope, lissajous, CVectorscope::EViewType::Lissajous);
BENCHMARK_CAPTURE(Vectorscope, polar, CVectorscope::EViewType::Polar);

void Correlation(benchmark::State& state) {
    CCorrelationGraph graph(kArea, nullptr, nullptr);
    Feed(state, graph);
}
BENCHMARK(Correlation);

/// The oscilloscope's trigger, recording all the time: each period of the tone is shorter than a block.
void WaveForm(benchmark::State& state) {
    constexpr int kPeriod = 44;
    WaveCapture capture(kArea.width());
    const std::vector<float> tone = signals::Sine(kBlockFrames, kRate / kPeriod, kRate);
    for ([[maybe_unused]] const auto pass : state) {
        capture.Arm(kPeriod);
        capture.Feed(tone.data(), tone.data(), kBlockFrames);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(WaveForm);

/// Its first use measures the filter at every design frequency and slope. Only the first run in a process
/// counts, so this comes before anything else that designs a high-pass.
void HighPassCalibrationOnFirstUse(benchmark::State& state) {
    for ([[maybe_unused]] const auto pass : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(HighPassCalibration::ForSize(static_cast<int>(state.range(0))));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(HighPassCalibrationOnFirstUse)
    ->Arg(2048)
    ->Arg(4096)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// One design and commit, the calibration taken.
void HighPassDesign(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    FftHighPass<float> filter(size, size / 2, 1);
    filter.m_fSampleRate = static_cast<float>(kRate);
    float corner = 100;
    for ([[maybe_unused]] const auto pass : state) {
        corner = corner < 1000 ? corner + 1 : 100;
        filter.SetFrequency(corner, 0.2f, 0.01f);
    }
}
BENCHMARK(HighPassDesign)->Arg(2048)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace
