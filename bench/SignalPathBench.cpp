// Goals: the whole path takes at most 0.4 of the time of the plain loop over its sections, nothing but their
// difference equations, silence costs no more than noise, and `WorstBlock` stays under 10 % of real time.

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

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double Median(std::vector<double> values) {
    std::ranges::nth_element(values, values.begin() + values.size() / 2);
    return values[values.size() / 2];
}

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
struct PlainSections : Buffers {
    static constexpr int kSections = 46;

    PlainSections() : Buffers(0.5) {
        sections.reserve(kSections);
        for (int i = 0; i < kSections; ++i) {
            sections.push_back(MakeNotch<Filter>(0.005f * static_cast<float>(i + 1)));
        }
    }

    void Play() {
        for (int frame = 0; frame < kBlockFrames; ++frame) {
            const Stereo dry{left[frame], right[frame]};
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
            outLeft[frame] = section[2].Process(wet.left) + section[3].Process(wet.left);
            outRight[frame] = section[4].Process(wet.right) + section[5].Process(wet.right);
        }
        benchmark::DoNotOptimize(outLeft);
        benchmark::DoNotOptimize(outRight);
    }

    std::vector<Filter> sections;
};

void WholePath(benchmark::State& state, double amplitude) {
    BusyEffect busy(amplitude, true);
    for ([[maybe_unused]] const auto pass : state) {
        busy.Play(kBlockFrames);
    }
    ReportTimePerFrame(state);
}
BENCHMARK_CAPTURE(WholePath, noise, 0.5);
BENCHMARK_CAPTURE(WholePath, silence, 0.0);

template <class Filter>
void PlainScalarSections(benchmark::State& state) {
    PlainSections<Filter> plain;
    for ([[maybe_unused]] const auto pass : state) {
        plain.Play();
    }
    ReportTimePerFrame(state);
}
BENCHMARK(PlainScalarSections<GeneralSection>);
BENCHMARK(PlainScalarSections<BareSection>);

/// The two goals as ratios. The three take turns block by block, so that a machine whose load changes
/// slows them alike.
void PathAgainstPlainLoop(benchmark::State& state) {
    BusyEffect noise(0.5, true);
    BusyEffect silence(0.0, true);
    PlainSections<BareSection> plain;
    std::vector<double> noiseRatios;
    std::vector<double> silenceRatios;
    std::vector<double> silencePlainRatios;
    for ([[maybe_unused]] const auto pass : state) {
        const double start = ThreadSeconds();
        noise.Play(kBlockFrames);
        const double noiseEnd = ThreadSeconds();
        silence.Play(kBlockFrames);
        const double silenceEnd = ThreadSeconds();
        plain.Play();
        const double plainEnd = ThreadSeconds();
        noiseRatios.push_back((noiseEnd - start) / (plainEnd - silenceEnd));
        silenceRatios.push_back((silenceEnd - noiseEnd) / (noiseEnd - start));
        silencePlainRatios.push_back((silenceEnd - noiseEnd) / (plainEnd - silenceEnd));
    }
    state.counters["noise / plain loop, median"] = Median(noiseRatios);
    state.counters["silence / plain loop, median"] = Median(silencePlainRatios);
    state.counters["silence / noise, median"] = Median(silenceRatios);
}
BENCHMARK(PathAgainstPlainLoop)->Iterations(20000);

/// Times only the 64 frames in which a band is re-tuned, the ITD delay changes and all filters are designed.
void WorstBlock(benchmark::State& state) {
    constexpr int kFrames = 64;
    BusyEffect busy(0.5, false);
    std::vector<double> seconds;
    for ([[maybe_unused]] const auto pass : state) {
        // Seven values in turn, so that no band is ever found as planned. The pause ends the last crossfade.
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
