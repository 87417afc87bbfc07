// Measures the whole path against the yardstick, the fastest plain scalar form we have of its 46 sections,
// nothing but their difference equations, and gives that ratio as it is: the aim of 0.4 was set against a
// loop over the frames through all 46, which took longer than the yardstick and is no longer run here.
// Goals: silence costs no more than noise, and `WorstBlock` stays under 10 % of real time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <utility>
#include <vector>

#include "BusyEffect.h"
#include "Helpers/dsp/FilterDesign.h"
#include "Tarvel/path/BandPlan.h"
#include "Tarvel/path/BandSet.h"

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
    /// As wide as the path's bands.
    static constexpr float kBandBandwidth = 0.001f;

    /// Its rejects follow those of the band before; its passes all take the dry signal.
    struct Band {
        PlainSection rejectLeft, rejectRight, passLeft, passRight;
    };

    /// The bands are tuned as the path tunes those of `plan`, which has `kMaxBands` of them. The six sections
    /// of the ITD and the fill are notches spread over the spectrum: without the delays and gains around
    /// them in the path, the yardstick could not give the path's output anyway.
    explicit PlainSections(const BandPlan& plan) : Buffers(0.5) {
        for (int i = 0; i < kMaxBands; ++i) {
            const BandTuning tuning = plan.bands[i];
            bands[i] = {.rejectLeft = {.c = DesignBandReject(tuning.toRight, kBandBandwidth)},
                        .rejectRight = {.c = DesignBandReject(tuning.toLeft, kBandBandwidth)},
                        .passLeft = {.c = DesignBandPass(tuning.toLeft, kBandBandwidth)},
                        .passRight = {.c = DesignBandPass(tuning.toRight, kBandBandwidth)}};
        }
        for (int i = 0; i < std::ssize(tail); ++i) {
            tail[i] = {.c = DesignBandReject(0.2f + 0.005f * static_cast<float>(i), kBandBandwidth)};
        }
    }

    void Play() {
        StereoSignal& widened = PlayBands();
        PlaySide(widened);
        PlayOutput(widened);
        benchmark::DoNotOptimize(outLeft);
        benchmark::DoNotOptimize(outRight);
    }

    /// Takes in the block and answers the rejects of the last band; with `sum`, what the bands give.
    StereoSignal& PlayBands() {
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
        return *in;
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

    /// What the bands give in frame `i` of the signal: the rejects of the last band and the sum of the
    /// passes.
    Stereo Widened(const StereoSignal& rejects, int i) const {
        return Stereo{rejects.left[i], rejects.right[i]} + Stereo{sum.left[i], sum.right[i]};
    }

    /// Adds the sum of the passes, then the sum of both channels through two sections in a row as a side.
    void PlaySide(StereoSignal& io) {
        WorkingCopy first(tail[0], mid);
        WorkingCopy second(tail[1], midOnce);
        for (int i = kPast; i < kSignalFrames; ++i) {
            const Stereo frame = Widened(io, i);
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

/// The bands of `BusyEffect`, planned from its settings as the effect plans them.
BandPlan BusyPlan() {
    const BusyEffect busy(0.5, true);
    const auto range = [&busy](ParamId low, ParamId high) {
        return FrequencyRange{ATarvel::ParamToFrequency(busy.effect.Value(low)) / kRate,
                              ATarvel::ParamToFrequency(busy.effect.Value(high)) / kRate};
    };
    return PlanBands(busy.effect.GetIIDResolutionBands(), range(IidFocusLower, IidFocusUpper),
                     range(IidLowBound, IidHighBound), busy.effect.IsOn(IidInvert));
}

/// Whether the yardstick's bands give what the path's band set gives for the yardstick's noise, block after
/// block. The band set reaches the plan on silence, so that its sections start at rest, as the yardstick's
/// do. Both sum the same products in the same order in single precision, so they agree to the bit.
bool BandsSoundAsThePathsDo(const BandPlan& plan) {
    constexpr int kMostGlideSteps = 100;
    constexpr int kBlocks = 3;
    if (plan.count != kMaxBands) {
        return false;
    }
    BandSet path;
    path.SetPlan(plan);
    // In runs of a sub-block, which divides both the glide steps and the blocks.
    std::array<Stereo, kSubBlockFrames> silence{};
    for (int step = 0; step < kMostGlideSteps && !(path.IsSettled() && path.ActiveCount() == plan.count);
         ++step) {
        path.StepTowardPlan();
        path.Rest();
        for (int frame = 0; frame < kGlideFrames; frame += kSubBlockFrames) {
            path.Process(silence, silence, 1);
        }
    }
    PlainSections plain(plan);
    for (int block = 0; block < kBlocks; ++block) {
        const StereoSignal& rejects = plain.PlayBands();
        std::array<Stereo, kBlockFrames> frames;
        for (int i = 0; i < kBlockFrames; ++i) {
            frames[i] = {plain.left[i], plain.right[i]};
        }
        for (int start = 0; start < kBlockFrames; start += kSubBlockFrames) {
            const Run run = Run(frames).subspan(start, kSubBlockFrames);
            path.Process(run, run, 1);
        }
        for (int i = 0; i < kBlockFrames; ++i) {
            const Stereo expected = plain.Widened(rejects, kPast + i);
            if (frames[i].left != expected.left || frames[i].right != expected.right) {
                return false;
            }
        }
    }
    return true;
}

/// Tells a benchmark that times the yardstick whether it may: it must compute what the path does.
bool IsYardstickTrue(benchmark::State& state) {
    static const bool isTrue = BandsSoundAsThePathsDo(BusyPlan());
    if (!isTrue) {
        state.SkipWithError("the yardstick's bands give other samples than the path's");
    }
    return isTrue;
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

void PlainScalarSections(benchmark::State& state) {
    if (!IsYardstickTrue(state)) {
        return;
    }
    PlainSections plain(BusyPlan());
    for ([[maybe_unused]] const auto pass : state) {
        plain.Play();
    }
    ReportTimePerFrame(state);
}
BENCHMARK(PlainScalarSections);

/// The path's time against the yardstick's, for noise and for silence, and silence against noise. The three
/// take turns block by block, so that a machine whose load changes slows them alike.
void PathAgainstYardstick(benchmark::State& state) {
    if (!IsYardstickTrue(state)) {
        return;
    }
    BusyEffect noise(0.5, true);
    BusyEffect silence(0.0, true);
    PlainSections plain(BusyPlan());
    std::vector<double> noiseRatios;
    std::vector<double> silenceRatios;
    std::vector<double> silenceYardstickRatios;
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
        silenceYardstickRatios.push_back((silenceEnd - noiseEnd) / (plainEnd - silenceEnd));
    }
    state.counters["noise / yardstick, median"] = Median(noiseRatios);
    state.counters["silence / yardstick, median"] = Median(silenceYardstickRatios);
    state.counters["silence / noise, median"] = Median(silenceRatios);
}
BENCHMARK(PathAgainstYardstick)->Iterations(20000);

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
