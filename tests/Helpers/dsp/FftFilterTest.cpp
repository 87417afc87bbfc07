#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>

#include "Helpers/dsp/FftFilter.h"
#include "support/AllocationCounter.h"
#include "support/Signals.h"

using signals::MaxDifference;
using Samples = std::vector<float>;

namespace {

constexpr int kSize = 64;
constexpr double kTolerance = 1e-5;

template <class T>
struct Callback : FftFilterCallBack<T> {
    explicit Callback(std::function<void(std::span<Complex<T>>)> action) : onFrame(std::move(action)) {}
    void Apply(int fftSize, Complex<T>* spectrum, VXEffect* /*effect*/) override {
        onFrame(std::span(spectrum, fftSize / 2 + 1));
    }

    std::function<void(std::span<Complex<T>>)> onFrame;
};

/// In place, as a host may do it.
template <class T>
Samples Stream(FftFilter<T>& filter, Samples samples, int blockSize) {
    for (int start = 0; start < std::ssize(samples); start += blockSize) {
        const int count = std::min(blockSize, static_cast<int>(samples.size()) - start);
        filter.ValuesIn(&samples[start], count);
        filter.CompleteProcessing();
        filter.ValuesOut(&samples[start], count);
    }
    return samples;
}

Samples Delayed(Samples samples, int delay) {
    samples.insert(samples.begin(), delay, 0);
    samples.resize(samples.size() - delay);
    return samples;
}

const Samples& Noise() {
    static const Samples noise = signals::WhiteNoise(32 * kSize);
    return noise;
}

TEST(FftFilter, DelaysByOneFrameWhateverTheBlockSize) {
    for (const int blockSize :
         {1, 7, kSize - 1, kSize, kSize + 1, 3 * kSize + 5, 4 * kSize, 11 * kSize + 3}) {
        SCOPED_TRACE(blockSize);
        FftFilter<float> single(kSize, nullptr, nullptr);
        FftFilter<double> precise(kSize, nullptr, nullptr);
        EXPECT_EQ(single.GetOutputLatency(), kSize);
        EXPECT_LT(MaxDifference(Stream(single, Noise(), blockSize), Delayed(Noise(), kSize)), kTolerance);
        EXPECT_LT(MaxDifference(Stream(precise, Noise(), blockSize), Delayed(Noise(), kSize)), 1e-12);
    }
}

TEST(FftFilter, AKnownBlockSizeShortensTheLatencyAlsoAfterAClear) {
    FftFilter<float> filter(kSize, nullptr, nullptr);
    for (const auto& [blockSize, latency] :
         {std::pair{kSize, 1}, {16, kSize - 15}, {2 * kSize, 1}, {0, kSize}}) {
        SCOPED_TRACE(blockSize);
        filter.NotifyOfProcessingBlockSize(blockSize);
        EXPECT_EQ(filter.GetOutputLatency(), latency);
        for (int round = 0; round < 2; ++round) {
            const Samples out = Stream(filter, Noise(), blockSize > 0 ? blockSize : 5);
            EXPECT_LT(MaxDifference(out, Delayed(Noise(), latency)), kTolerance);
            filter.ValuesIn(Noise().data(), 3);
            filter.Clear();
        }
    }
}

TEST(FftFilter, PaddingDelaysWithoutBeingReported) {
    FftFilter<float> filter(kSize, nullptr, nullptr);
    filter.PadWithExtraLatency(100);
    EXPECT_EQ(filter.GetOutputLatency(), kSize);
    for (int round = 0; round < 2; ++round) {
        EXPECT_LT(MaxDifference(Stream(filter, Noise(), 150), Delayed(Noise(), kSize + 100)), kTolerance);
        filter.Clear();
    }
}

TEST(FftFilter, AskedForTooMuchItGivesSilenceAndLosesNothing) {
    FftFilter<float> filter(kSize, nullptr, nullptr);
    Samples out(10 * kSize, 1);
    filter.ValuesOut(out.data(), 10 * kSize);
    EXPECT_THAT(out, testing::Each(0));
    EXPECT_LT(MaxDifference(Stream(filter, Noise(), kSize), Noise()), kTolerance);
}

TEST(FftFilter, AnAnalyserDropsWhatPassesTheEndOfAFrame) {
    std::vector<float> sums;
    Callback<float> callback([&](auto bins) { sums.push_back(bins[0].re); });
    FftFilter<float> filter(kSize, &callback, nullptr);
    const auto feed = [&](int count, float value) {
        filter.ValuesIn(Samples(count, value).data(), count);
        const bool ready = filter.IsFrameReady();
        EXPECT_EQ(filter.CompleteProcessing(), ready);
        return ready;
    };
    for (int round = 0; round < 10; ++round) {
        EXPECT_FALSE(feed(60, 1));
        EXPECT_TRUE(feed(kSize, 100));
    }
    EXPECT_THAT(sums, testing::AllOf(testing::SizeIs(10), testing::Each(460)));

    // The block that was left over is gone, and must not be read.
    feed(1, 0);
    Samples out(kSize);
    filter.ClearOutput();
    filter.ValuesOut(out.data(), kSize);
    EXPECT_THAT(out, testing::Each(0));
    EXPECT_EQ(sums.size(), 10);
}

TEST(FftFilter, WindowsEveryFrameAndNeverAllocates) {
    FftFilter<float> filter(kSize, nullptr, nullptr);
    filter.m_windowType = EWindowType::Hann;
    filter.m_bApplyWindow = true;
    Samples ones(4 * kSize, 1);
    const AllocationCounter allocations;
    const Samples out = Stream(filter, std::move(ones), 100);
    EXPECT_EQ(allocations.Count(), 0);
    for (int i = kSize; i < 4 * kSize; ++i) {
        EXPECT_NEAR(out[i], std::pow(std::sin(std::numbers::pi * (i % kSize) / (kSize - 1)), 2), kTolerance);
    }
}

TEST(FftFilter, ACallbackThatThrowsDoesNotStopTheStream) {
    Callback<float> callback([](auto) { throw std::runtime_error("callback"); });
    FftFilter<float> filter(kSize, &callback, nullptr);
    EXPECT_LT(MaxDifference(Stream(filter, Noise(), 100), Delayed(Noise(), kSize)), kTolerance);
}

TEST(FftFilterWithCallBack, MultiplyingSpectraIsALinearConvolution) {
    for (const int overlap : {0, 9, kSize / 2, kSize - 10}) {
        SCOPED_TRACE(overlap);
        Samples kernel = signals::WhiteNoise(overlap + 1, 7);
        Samples expected(Noise().size());
        for (int i = 0; i < std::ssize(expected); ++i) {
            for (int k = 0; k <= std::min(i, overlap); ++k) {
                expected[i] += kernel[k] * Noise()[i - k];
            }
        }

        kernel.resize(kSize);
        std::vector<Complex<float>> response(kSize / 2 + 1);
        FftTransform<float>(kSize).Forward(response.data(), kernel.data());
        Callback<float> callback(
            [&](auto bins) { std::ranges::transform(bins, response, bins.begin(), std::multiplies<>()); });
        FftFilterWithCallBack<float> filter(kSize, overlap, &callback, nullptr);
        EXPECT_EQ(filter.GetOutputLatency(), kSize - overlap + overlap / 2);
        for (const int blockSize : {13, 300}) {
            EXPECT_LT(MaxDifference(Stream(filter, Noise(), blockSize), Delayed(expected, kSize - overlap)),
                      kTolerance);
            filter.Clear();
        }
    }
}

TEST(Dither, TheGeneratorStartsTheSameEveryTime) {
    DitherNoise noise;
    EXPECT_FLOAT_EQ(noise.Draw(), 16838.0 / 16383 - 1);
    EXPECT_FLOAT_EQ(noise.Draw(), 5758.0 / 16383 - 1);
}

TEST(Dither, EachTypeAddsFreshNoiseOfItsOwnSpread) {
    const double uniform = 0x1p-24 / std::sqrt(3.0);
    for (const auto& [type, rms] : {std::pair{EDitherType::Off, 0.0},
                                    {EDitherType::Rectangular, uniform},
                                    {EDitherType::Triangular, uniform / std::sqrt(2.0)},
                                    {EDitherType::Gaussian, uniform / 2}}) {
        FftFilter<double> filter(kSize, nullptr, nullptr);
        filter.m_ditherType = type;
        EXPECT_NEAR(signals::Rms(Stream(filter, Samples(20000), 2)), rms, 0.02 * rms);
    }
}

}  // namespace
