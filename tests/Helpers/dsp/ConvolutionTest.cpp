#include <gmock/gmock.h>

#include <complex>
#include <numbers>
#include <thread>

#include "Helpers/dsp/FftHighPass.h"
#include "Helpers/dsp/HighPassCalibration.h"

namespace {

constexpr float kRate = 44100;

template <class T>
std::complex<double> Bin(const FreqDomainConvolution<T>& filter, int bin) {
    return {filter.GetActiveResponse()[bin].re, filter.GetActiveResponse()[bin].im};
}

std::complex<double> Delay(int samples, int bin, int fftSize) {
    return std::polar(1.0, -2 * std::numbers::pi * bin * samples / fftSize);
}

/// Averages each sample with its two neighbours, times `gain`.
struct Smoother : FreqDomainConvolution<float> {
    using FreqDomainConvolution::FreqDomainConvolution;

    void SetIdealisedFreqResponse(Complex<float>* response) override {
        for (int bin = 0; bin < GetBinCount(); ++bin) {
            response[bin] = {gain * static_cast<float>(1 + Delay(1, bin, GetFftSize()).real()) / 2, 0};
        }
    }

    float gain = 1;
};

struct HighPass : FftHighPass<float> {
    explicit HighPass(int fftSize) : FftHighPass(fftSize, fftSize / 2, 1) { m_fSampleRate = kRate; }

    void SetIdealisedFreqResponse(Complex<float>* response) override {
        FftHighPass::SetIdealisedFreqResponse(response);
        ideal.assign(response, response + GetBinCount());
        ++designs;
    }

    std::vector<Complex<float>> ideal;
    int designs = 0;
};

TEST(Convolution, TheIdentityBecomesADelayOfHalfTheKernel) {
    constexpr int kSize = 64;
    const struct {
        int length;
        int passes;
        int roundedLength;
    } cases[] = {{0, 1, 0}, {16, 1, 16}, {9, 2, 8}, {31, 3, 30}, {62, 1, 62}, {kSize, 1, kSize}};
    for (const auto& [length, passes, roundedLength] : cases) {
        FreqDomainConvolution<double> filter(kSize, length, passes);
        filter.Setup(false);
        EXPECT_EQ(filter.GetKernelLength(), roundedLength);
        for (int bin = 0; bin <= kSize / 2; ++bin) {
            ASSERT_LT(std::abs(Bin(filter, bin) - Delay(roundedLength / 2, bin, kSize)), 1e-6) << length;
        }
    }
}

TEST(Convolution, EvenALongKernelIsSymmetricAndKeepsTheShape) {
    constexpr int kSize = 256;
    for (const int length : {kSize / 2, kSize - 2, kSize, 3 * kSize}) {
        Smoother filter(kSize, length, 1);
        filter.Setup(false);
        for (int bin = 0; bin <= kSize / 2; ++bin) {
            const auto centred = Bin(filter, bin) / Delay(std::min(length, kSize) / 2, bin, kSize);
            ASSERT_NEAR(centred.real(), std::pow(std::cos(std::numbers::pi * bin / kSize), 2), 2e-3)
                << length;
            ASSERT_NEAR(centred.imag(), 0, 1e-5) << length;
        }
    }
}

TEST(Convolution, TheKernelIsCutOutWithABlackmanHarrisWindow) {
    std::vector<float> kernel = {1, 2, 3, 4, 5, 6, 7, 8};
    FreqDomainConvolution<float>(8, 4, 1).ShiftAndApplyWindow(kernel.data());
    const std::array<float, 8> expected = {7 * 6e-5f, 8 * 0.21747f, 1, 2 * 0.21747f, 3 * 6e-5f};
    EXPECT_THAT(kernel, testing::Pointwise(testing::FloatNear(1e-5f), expected));
}

TEST(Convolution, ADeferredDesignWaitsForItsCommit) {
    Smoother filter(256, 128, 1);
    filter.gain = 3;
    filter.Setup(true);
    EXPECT_EQ(Bin(filter, 0), 1.0);
    EXPECT_TRUE(filter.IsCommitPending() && filter.IsSetupNeeded());
    for (int commit = 0; commit < 2; ++commit) {
        filter.CommitSetup();
        EXPECT_NEAR(Bin(filter, 0).real(), 3, 0.01);
        EXPECT_TRUE(filter.IsResponseCommitted() && !filter.IsCommitPending());
    }
}

TEST(Convolution, TheResponseStandsStillUnderTheLock) {
    Smoother filter(64, 32, 1);
    std::atomic<bool> finished = false;
    const std::jthread designer([&] {
        for (int design = 0; design < 50; ++design) {
            ++filter.gain;
            filter.Setup(false);
        }
        finished = true;
    });
    while (!finished) {
        filter.Lock();
        const auto before = Bin(filter, 0);
        std::this_thread::yield();
        EXPECT_EQ(Bin(filter, 0), before);
        filter.Unlock();
        std::this_thread::sleep_for(std::chrono::microseconds(20));  // the lock is not fair
    }
}

TEST(Convolution, FrequenciesMapToBinsWithinTheSpectrum) {
    FreqDomainConvolution<float> filter(2048, 16, 1);
    EXPECT_EQ(filter.IndexForFreq(1000), 0);
    filter.m_fSampleRate = kRate;
    EXPECT_EQ(filter.IndexForFreq(1000), 46);
    EXPECT_EQ(filter.IndexForFreq(1e30f), 1024);
    EXPECT_EQ(filter.IndexForFreq(-1000), 0);
}

TEST(InverseFilter, IsWhatItsSourceLeavesTurnedByThePhase) {
    constexpr int kSize = 512;
    HighPass source(kSize);
    source.SetFrequency(3000, 0.3f, 0.1f);
    FftInverseFilter<float> inverse(kSize, kSize / 2, 1);
    inverse.SetInverseOf(&source, false);
    EXPECT_EQ(inverse.m_fSampleRate, kRate);
    for (int bin = 0; bin <= kSize / 2; ++bin) {
        ASSERT_LT(std::abs(Bin(source, bin) + Bin(inverse, bin) - Delay(kSize / 4, bin, kSize)), 1e-5);
    }

    inverse.m_fPhase = 1;
    inverse.Setup(false);
    EXPECT_LT(std::abs(Bin(inverse, 16) / Delay(kSize / 4, 16, kSize) - std::polar(0.9, 1.0)), 1e-3);

    inverse.SetInverseOf(nullptr, false);
    EXPECT_NEAR(std::abs(Bin(inverse, 200)), 1, 1e-5);
}

TEST(HighPass, RisesStraightOnLogAxesFromCornerToKnee) {
    // The corner is bin 16 of 256, so half the slope puts the knee at bin 64.
    constexpr float kCorner = 16.5f * kRate / 512;
    const struct {
        float slope;
        float floor;
        std::vector<std::pair<int, double>> gains;
    } cases[] = {
        {0.5f, 0, {{10, 0}, {12, 0.020510}, {16, 0.04}, {32, 0.2}, {64, 1}, {256, 1}}},
        {0.5f, 0.25f, {{0, 0.25}, {12, 0.25}, {32, 0.5}, {64, 1}}},
        {0, 0.1f, {{15, 0.1}, {16, 1}}},
    };
    HighPass filter(512);
    for (const auto& [slope, floor, gains] : cases) {
        filter.SetFrequency(kCorner, slope, floor);
        filter.SetFrequency(kCorner, slope, floor);
        for (const auto& [bin, gain] : gains) {
            EXPECT_NEAR(filter.ideal[bin].re, gain, 1e-4) << "bin " << bin;
        }
    }
    EXPECT_EQ(filter.designs, std::ssize(cases));
}

TEST(HighPass, TheCalibrationHasItsKnownEntries) {
    const HighPassCalibration& small = *HighPassCalibration::ForSize(2048);
    const HighPassCalibration& large = *HighPassCalibration::ForSize(4096);
    std::vector<long> tenthsAt113Hz;
    for (int column = 0; column < std::ssize(HighPassCalibration::kSlopes); ++column) {
        EXPECT_EQ(small.MeasuredCorner(0, column) + small.MeasuredCorner(1, column) +
                      small.MeasuredCorner(2, column),
                  0);
        EXPECT_NEAR(small.MeasuredCorner(26, column), 21963.9, 0.05);
        EXPECT_NEAR(large.MeasuredCorner(26, column), 22006.9, 0.05);
        tenthsAt113Hz.push_back(std::lround(10 * small.MeasuredCorner(13, column)));
    }
    EXPECT_TRUE(std::ranges::is_sorted(tenthsAt113Hz));
    EXPECT_EQ(tenthsAt113Hz.front(), 0);
    EXPECT_THAT(tenthsAt113Hz, testing::IsSupersetOf({431, 646}));
    EXPECT_EQ(tenthsAt113Hz.back(), 1077);
}

TEST(HighPass, ACalibratedCornerLandsWhereItWasAskedFor) {
    for (const int size : {2048, 4096}) {
        HighPass filter(size);
        for (const float corner : {80.0f, 250.0f, 3000.0f}) {
            for (const float slope : {0.0f, 0.025f, 0.4f}) {
                filter.SetFrequency(corner, slope, 0);
                const int bin = filter.IndexForFreq(corner);
                EXPECT_LT(std::abs(Bin(filter, bin - 1)), kHighPassCornerGain) << corner << ' ' << slope;
                EXPECT_GT(std::abs(Bin(filter, bin + 2)), kHighPassCornerGain) << corner << ' ' << slope;
            }
        }
    }
}

TEST(HighPass, BeyondTheCalibrationItsEdgesHold) {
    const auto fudged = [](int size, float corner, float slope) {
        HighPass(size).ApplyAutoFudge(corner, slope);
        return corner;
    };
    EXPECT_EQ(fudged(2048, 0, 0.5f), 0);
    EXPECT_EQ(fudged(2048, -50, -1), 0);
    EXPECT_EQ(fudged(4096, 30000, 0.5f), 22050);
    EXPECT_EQ(fudged(4096, 700, 5), fudged(4096, 700, 1));
    EXPECT_EQ(fudged(1024, 700, 0.1f), 700);
}

}  // namespace
