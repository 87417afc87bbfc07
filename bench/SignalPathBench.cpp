// Goals: `WholePath` takes at most 0.4 of the time of `PlainScalarSections<GeneralSection>`, silence costs no
// more than noise, and `WorstBlock` stays under 10 % of real time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <type_traits>
#include <vector>

#include "BusyEffect.h"
#include "Helpers/dsp/RecursiveFilter.h"

namespace {

using enum ParamId;

void ReportTimePerFrame(benchmark::State& state) {
    using benchmark::Counter;
    state.counters["per frame"] =
        Counter(kBlockFrames, Counter::kIsIterationInvariantRate | Counter::kInvert);
}

void WholePath(benchmark::State& state, double amplitude) {
    BusyEffect busy(amplitude, true);
    for ([[maybe_unused]] const auto pass : state) {
        busy.Play(kBlockFrames);
    }
    ReportTimePerFrame(state);
}
BENCHMARK_CAPTURE(WholePath, noise, 0.5);
BENCHMARK_CAPTURE(WholePath, silence, 0.0);

using GeneralSection = CRecursiveFilter<float>;
using BareSection = Section<float>;

template <class Filter>
Filter MakeNotch(float frequency) {
    constexpr float kBandwidth = 0.001f;
    if constexpr (std::is_same_v<Filter, GeneralSection>) {
        Filter filter(2, 2);
        filter.SetBandReject(frequency, kBandwidth);
        return filter;
    } else {
        Filter filter;
        filter.Tune(DesignBandReject(frequency, kBandwidth));
        return filter;
    }
}

/// The yardsticks: the 46 sections of the path, one after the other, with no weight, delay or gain. Once with
/// the library's filter and its history rings, and once as nothing but the difference equation.
template <class Filter>
void PlainScalarSections(benchmark::State& state) {
    constexpr int kSections = 46;
    std::vector<Filter> sections;
    sections.reserve(kSections);
    for (int i = 0; i < kSections; ++i) {
        sections.push_back(MakeNotch<Filter>(0.005f * static_cast<float>(i + 1)));
    }
    Buffers buffers(0.5);
    for ([[maybe_unused]] const auto pass : state) {
        for (int frame = 0; frame < kBlockFrames; ++frame) {
            const Stereo dry{buffers.left[frame], buffers.right[frame]};
            Stereo wet = dry;
            Stereo sum;
            auto section = sections.begin();
            for (int band = 0; band < kMaxBands; ++band) {
                wet.left = section++->Process(wet.left);
                wet.right = section++->Process(wet.right);
                sum.left += section++->Process(dry.left);
                sum.right += section++->Process(dry.right);
            }
            wet = wet + sum;
            const float side = section[1].Process(section[0].Process(wet.left + wet.right));
            wet = {wet.left + side, wet.right - side};
            buffers.outLeft[frame] = section[2].Process(wet.left) + section[3].Process(wet.left);
            buffers.outRight[frame] = section[4].Process(wet.right) + section[5].Process(wet.right);
        }
        benchmark::DoNotOptimize(buffers);
    }
    ReportTimePerFrame(state);
}
BENCHMARK(PlainScalarSections<GeneralSection>);
BENCHMARK(PlainScalarSections<BareSection>);

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

/// Times only the 64 frames in which a band is re-tuned, the ITD delay changes and all filters are designed.
void WorstBlock(benchmark::State& state) {
    constexpr int kFrames = 64;
    BusyEffect busy(0.5, false);
    std::vector<double> seconds;
    for ([[maybe_unused]] const auto pass : state) {
        // Seven values in turn, so that no band is ever found as planned. The pause ends the last crossfade,
        // so that the next has a whole delay line to copy.
        const float value = 0.3f + 0.01f * static_cast<float>(seconds.size() % 7);
        busy.Play(kGlideFrames / 2);
        busy.Play(kGlideFrames / 2);
        busy.effect.Set(Acuity, value);
        // The glide step comes with the last of every 1024 frames.
        for (int frame = kFrames; frame < kGlideFrames; frame += kFrames) {
            busy.Play(kFrames);
        }
        busy.effect.Set(IidFocusLower, value);

        const double start = ThreadSeconds();
        busy.Play(kFrames);
        seconds.push_back(ThreadSeconds() - start);
        state.SetIterationTime(seconds.back());
    }
    std::ranges::sort(seconds);
    constexpr double kPercent = 100 * kRate / kFrames;
    state.counters["% real time, median"] = kPercent * seconds[seconds.size() / 2];
    state.counters["% real time, 99th percentile"] = kPercent * seconds[seconds.size() * 99 / 100];
    state.counters["% real time, slowest"] = kPercent * seconds.back();
}
BENCHMARK(WorstBlock)->UseManualTime()->Iterations(2000);

}  // namespace
