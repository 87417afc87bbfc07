#include <gmock/gmock.h>

#include <complex>
#include <numbers>
#include <thread>

#include "Helpers/dsp/FFT.h"
#include "support/AllocationCounter.h"
#include "support/Signals.h"

namespace {

template <class T>
class Transform : public testing::Test {};
using Precisions = testing::Types<float, double>;
TYPED_TEST_SUITE(Transform, Precisions);

/// `offset` moves every array off its alignment.
template <class T>
void CheckAgainstTheDefinition(int length, int offset) {
    const double tolerance = length * std::numeric_limits<T>::epsilon() * 8;
    const std::vector<float> noise = signals::WhiteNoise(offset + length);
    const std::vector<T> samples(noise.begin(), noise.end());
    std::vector<Complex<T>> bins(offset + length / 2 + 1);
    std::vector<T> restored(offset + length);

    FftTransform<T> transform(length);
    ASSERT_TRUE(transform.Forward(&bins[offset], &samples[offset]));
    ASSERT_TRUE(transform.Backward(&bins[offset], &restored[offset]));

    for (int k = 0; k <= length / 2; ++k) {
        std::complex<double> sum;
        for (int j = 0; j < length; ++j) {
            sum += std::polar(1.0, -2 * std::numbers::pi * (j * k % length) / length) *
                   double{noise[offset + j]};
        }
        ASSERT_NEAR(bins[offset + k].re, sum.real(), tolerance);
        ASSERT_NEAR(bins[offset + k].im, sum.imag(), tolerance);
    }
    for (int j = offset; j < offset + length; ++j) {
        ASSERT_NEAR(restored[j], samples[j], tolerance);
    }
}

TYPED_TEST(Transform, MatchesTheDefinitionAndComesBackWithTheSpectrumIntact) {
    for (const int length : {2, 30, 74, 1024}) {
        CheckAgainstTheDefinition<TypeParam>(length, 0);
        CheckAgainstTheDefinition<TypeParam>(length, 1);
    }
}

TYPED_TEST(Transform, AllocatesWhenItIsBuiltAndNeverWhenItRuns) {
    for (const FftSizeChoice& choice : kFftSizes) {
        std::vector<TypeParam> samples(choice.size);
        std::vector<Complex<TypeParam>> bins(choice.size / 2 + 1);
        const AllocationCounter building;
        FftTransform<TypeParam> transform(choice.size);
        EXPECT_GT(building.Count(), 0);

        const AllocationCounter running;
        EXPECT_TRUE(transform.Forward(bins.data(), samples.data()));
        EXPECT_TRUE(transform.Backward(bins.data(), samples.data()));
        EXPECT_EQ(running.Count(), 0) << choice.text;
    }
}

TYPED_TEST(Transform, ComesAndGoesOnSeveralThreadsAtOnce) {
    std::vector<std::jthread> threads;
    for (const int length : {16, 32, 48, 64}) {
        threads.emplace_back([length] {
            for (int round = 0; round < 25; ++round) {
                CheckAgainstTheDefinition<TypeParam>(length, 0);
            }
        });
    }
}

TYPED_TEST(Transform, SaysSoWhenItDoesNotExist) {
    FftTransform<TypeParam> transform(8);
    transform.Free();
    EXPECT_FALSE(transform.Forward(nullptr, nullptr));
    EXPECT_FALSE(transform.Create(0));
    EXPECT_FALSE(transform.Backward(nullptr, nullptr));
    EXPECT_TRUE(transform.Create(16));
}

TEST(Window, HasItsShapeWithAndWithoutACache) {
    const struct {
        EWindowType type;
        float edge;
        float quarter;
    } cases[] = {
        {EWindowType::Rectangle, 1, 1},
        {EWindowType::Hamming, 0.07672f, 0.53836f},
        {EWindowType::Hann, 0, 0.5f},
        {EWindowType::Blackman, 0, 0.34f},
        {EWindowType::BlackmanHarris, 6e-5f, 0.21747f},
    };
    WindowCache<float> shared;
    for (const auto& [type, edge, quarter] : cases) {
        for (WindowCache<float>* cache : std::array<WindowCache<float>*, 3>{nullptr, &shared, &shared}) {
            std::vector<float> data(6, 2);
            FFT<float>::ApplyWindow(data.data(), 4, type, cache);
            const std::array<float, 6> expected = {2 * edge, 2 * quarter, 2, 2 * quarter, 2 * edge, 2};
            EXPECT_THAT(data, testing::Pointwise(testing::FloatNear(1e-6f), expected));
        }
    }
    float single = 2;
    FFT<float>::ApplyWindow(&single, 0, EWindowType::BlackmanHarris, &shared);
    EXPECT_EQ(single, 2);
}

}  // namespace
