// Goals: the whole path takes at most 0.4 of the time of the plain loop over its sections, nothing but their
// difference equations, silence costs no more than noise, and `WorstBlock` stays under 10 % of real time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <utility>
#include <vector>

#include "BusyEffect.h"
#include "Helpers/dsp/FilterDesign.h"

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

/// One channel of a block, after two frames for the samples before it, where a section finds its past inputs.
constexpr int kPast = 2;
constexpr int kSignalFrames = kPast + kBlockFrames;
using Signal = std::array<float, kSignalFrames>;

struct StereoSignal {
    Signal left{};
    Signal right{};
};

/// One section of the yardstick as it rests between blocks.
struct PlainSection {
    SectionCoefficients c;
    float y1 = 0;
    float y2 = 0;
    std::array<float, kPast> lastInputs{};  ///< oldest first
};

/// A section's copy for one run over a block, small enough for a loop to hold in registers. It puts the
/// section's last inputs in front of the block and keeps the block's last ones when done.
class WorkingCopy {
public:
    WorkingCopy(PlainSection& section, Signal& input)
        : m_section(section), m_input(input), m_c(section.c), m_y1(section.y1), m_y2(section.y2) {
        std::ranges::copy(section.lastInputs, input.begin());
    }

    ~WorkingCopy() {
        m_section.y1 = m_y1;
        m_section.y2 = m_y2;
        std::copy(m_input.end() - kPast, m_input.end(), m_section.lastInputs.begin());
    }

    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;

    /// The output for frame `i` of the input: the difference equation, summed in the order of
    /// `Section::Process`.
    float Process(int i) {
        const float* x = &m_input[i];
        const float y = m_c.a0 * x[0] + m_c.a1 * x[-1] + m_c.a2 * x[-2] + m_c.b1 * m_y1 + m_c.b2 * m_y2;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    PlainSection& m_section;
    Signal& m_input;
    SectionCoefficients m_c;
    float m_y1;
    float m_y2;
};

/// The yardstick: the 46 sections of the path, with no weight, delay or gain, as nothing but their
/// difference equations. Of the plain scalar forms measured, this one was the fastest: it runs the four
/// sections of one band side by side over the whole block, with their past outputs in locals and their past
/// inputs read back from the signal. Loops over the frames that run all 46 keep their state in memory and
/// took 1.4 to 1.6 times as long; one section at a time leaves too little to overlap and took more than
/// twice as long.
struct PlainSections : Buffers {
    /// Its rejects follow those of the band before; its passes all take the dry signal.
    struct Band {
        PlainSection rejectLeft, rejectRight, passLeft, passRight;
    };

    PlainSections() : Buffers(0.5) {
        // Notches spread over the spectrum, in the order in which the signal meets them.
        int next = 1;
        const auto notch = [&next] {
            constexpr float kBandwidth = 0.001f;
            return PlainSection{.c = DesignBandReject(0.005f * static_cast<float>(next++), kBandwidth)};
        };
        for (Band& band : bands) {
            band = {notch(), notch(), notch(), notch()};
        }
        for (PlainSection& section : tail) {
            section = notch();
        }
    }

    void Play() {
        std::ranges::copy(left, dry.left.begin() + kPast);
        std::ranges::copy(right, dry.right.begin() + kPast);
        StereoSignal* in = &wet[0];
        StereoSignal* out = &wet[1];
        *in = dry;
        sum = {};
        for (Band& band : bands) {
            PlayBand(band, *in, *out);
            std::swap(in, out);
        }
        PlaySide(*in);
        PlayOutput(*in);
        benchmark::DoNotOptimize(outLeft);
        benchmark::DoNotOptimize(outRight);
    }

    /// Rejects from the wet signal, in a row from band to band; passes from the dry one, summed.
    void PlayBand(Band& band, StereoSignal& in, StereoSignal& out) {
        WorkingCopy rejectLeft(band.rejectLeft, in.left);
        WorkingCopy rejectRight(band.rejectRight, in.right);
        WorkingCopy passLeft(band.passLeft, dry.left);
        WorkingCopy passRight(band.passRight, dry.right);
        for (int i = kPast; i < kSignalFrames; ++i) {
            out.left[i] = rejectLeft.Process(i);
            out.right[i] = rejectRight.Process(i);
            sum.left[i] += passLeft.Process(i);
            sum.right[i] += passRight.Process(i);
        }
    }

    /// Adds the sum of the passes, then the sum of both channels through two sections in a row as a side.
    void PlaySide(StereoSignal& io) {
        WorkingCopy first(tail[0], mid);
        WorkingCopy second(tail[1], midOnce);
        for (int i = kPast; i < kSignalFrames; ++i) {
            const Stereo frame = Stereo{io.left[i], io.right[i]} + Stereo{sum.left[i], sum.right[i]};
            mid[i] = frame.left + frame.right;
            midOnce[i] = first.Process(i);
            const float side = second.Process(i);
            io.left[i] = frame.left + side;
            io.right[i] = frame.right - side;
        }
    }

    /// Each channel through two sections side by side.
    void PlayOutput(StereoSignal& in) {
        WorkingCopy left1(tail[2], in.left);
        WorkingCopy left2(tail[3], in.left);
        WorkingCopy right1(tail[4], in.right);
        WorkingCopy right2(tail[5], in.right);
        for (int i = kPast; i < kSignalFrames; ++i) {
            outLeft[i - kPast] = left1.Process(i) + left2.Process(i);
            outRight[i - kPast] = right1.Process(i) + right2.Process(i);
        }
    }

    std::array<Band, kMaxBands> bands;
    std::array<PlainSection, 46 - 4 * kMaxBands> tail;
    StereoSignal dry;
    std::array<StereoSignal, 2> wet;  ///< in and out of a band by turns
    StereoSignal sum;
    Signal mid{};
    Signal midOnce{};  ///< through the first of the two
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

void PlainScalarSections(benchmark::State& state) {
    PlainSections plain;
    for ([[maybe_unused]] const auto pass : state) {
        plain.Play();
    }
    ReportTimePerFrame(state);
}
BENCHMARK(PlainScalarSections);

/// The two goals as ratios. The three take turns block by block, so that a machine whose load changes
/// slows them alike.
void PathAgainstPlainLoop(benchmark::State& state) {
    BusyEffect noise(0.5, true);
    BusyEffect silence(0.0, true);
    PlainSections plain;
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
