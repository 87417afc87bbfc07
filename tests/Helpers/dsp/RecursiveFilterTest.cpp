#include <gmock/gmock.h>

#include <complex>
#include <functional>
#include <numbers>

#include "Helpers/dsp/PassFilters.h"
#include "Helpers/dsp/RecursiveFilter.h"
#include "support/Signals.h"

namespace {

using Filter = CRecursiveFilter<double>;
using Response = std::complex<double>;

constexpr double kPi = std::numbers::pi;
constexpr float kRate = 48000;
constexpr float kCentre = 3000;

/// Transforms the impulse response.
Response Measure(Filter filter, double hertz) {
    Response sum;
    for (int i = 0; i < 8192; ++i) {
        sum += filter.Process(i == 0 ? 1 : 0) * std::polar(1.0, -2 * kPi * hertz / kRate * i);
    }
    return sum;
}

/// The argument of an analogue prototype whose centre the bilinear transform puts at `kCentre`.
Response Analogue(double hertz) {
    return {0, std::tan(kPi * hertz / kRate) / std::tan(kPi * kCentre / kRate)};
}

void ExpectResponse(const Filter& filter, const std::function<Response(Response)>& prototype, int delay = 0) {
    for (const double hertz : {0, 500, 2500, 3000, 4000, 20000}) {
        const Response expected =
            prototype(Analogue(hertz)) * std::polar(1.0, -2 * kPi * hertz / kRate * delay);
        EXPECT_LT(std::abs(Measure(filter, hertz) - expected), 1e-4) << hertz << " Hz";
    }
}

TEST(Biquad, FollowsItsAnaloguePrototype) {
    static constexpr double q = 2;
    static constexpr double a = 2.25;
    static constexpr double shelf = 1.5 / q;
    const auto poles = [](Response s) { return s * s + s / q + 1.0; };
    const auto lowPass = [&](Response s) { return 1.0 / poles(s); };
    const auto highPass = [&](Response s) { return s * s / poles(s); };
    const auto lowShelf = [](Response s) {
        return a * (s * s + shelf * s + a) / (a * s * s + shelf * s + 1.0);
    };
    const struct {
        BiquadType type;
        float gain;
        std::function<Response(Response)> prototype;
    } cases[] = {
        {BiquadType::Peaking, a,
         [](Response s) { return (s * s + s * a / q + 1.0) / (s * s + s / a / q + 1.0); }},
        {BiquadType::LowShelf, a, lowShelf},
        {BiquadType::HighShelf, a, [&](Response s) { return a * a / lowShelf(s); }},
        {BiquadType::LowShelf, 0, highPass},
        {BiquadType::HighShelf, 0, lowPass},
        {BiquadType::LowPass, a, lowPass},
        {BiquadType::HighPass, a, highPass},
        {BiquadType::BandPass, a, [&](Response s) { return s / poles(s); }},
        {BiquadType::Notch, a, [&](Response s) { return (s * s + 1.0) / poles(s); }},
    };
    for (const auto& [type, gain, prototype] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        Filter filter(2, 2);
        filter.SetBiquad(100, 1, kRate, 1, type);
        filter.SetBiquad(kCentre, q, kRate, gain, BiquadType::Unchanged);
        ExpectResponse(filter, prototype);
    }
}

TEST(BandFilters, RejectRemovesItsBandOnlyAndPassIsTheRest) {
    constexpr float kBandwidth = 0.001f;
    Filter reject(2, 2);
    Filter pass(2, 2);
    reject.SetBandReject(kCentre / kRate, kBandwidth);
    pass.SetBandPass(kCentre / kRate, kBandwidth);

    EXPECT_NEAR(std::abs(Measure(reject, 0)), 1, 1e-4);
    EXPECT_NEAR(std::abs(Measure(reject, kCentre)), 0, 1e-3);
    EXPECT_NEAR(signals::Db(std::abs(Measure(reject, kCentre + kBandwidth * kRate / 2))), -3, 0.3);
    for (const float sample : signals::WhiteNoise(2000)) {
        ASSERT_NEAR(reject.Process(sample) + pass.Process(sample), sample, 1e-4);
    }
}

TEST(BandFilters, ResonatorBiquadsTakeTheirBandwidthFromQAndDoNotStoreIt) {
    constexpr float kFraction = kCentre / kRate;
    Filter biquad(2, 2);
    Filter band(2, 2);
    biquad.SetBiquad(kCentre, 2, kRate, 1, BiquadType::ResonatorBandPass);
    band.SetBandPass(kFraction, kFraction / 20.2f);
    EXPECT_LT(std::abs(Measure(biquad, 3100) - Measure(band, 3100)), 1e-4);
    biquad.SetBiquad(kCentre, 2, kRate, 1, BiquadType::ResonatorBandReject);
    band.SetBandReject(kFraction, kFraction / 20.3f);
    EXPECT_LT(std::abs(Measure(biquad, 3100) - Measure(band, 3100)), 1e-4);

    std::array<float, 2> stored{};
    band.GetFrequencyAndBandwidth(&stored[0], &stored[1]);
    EXPECT_THAT(stored, testing::ElementsAre(kFraction, kFraction / 20.3f));
    biquad.GetFrequencyAndBandwidth(&stored[0], &stored[1]);
    EXPECT_THAT(stored, testing::Each(0));
}

TEST(RecursiveFilter, RunsATransferFunctionOfTheHighestOrderUntilItIsCleared) {
    // (1 + 2 z^-20) / (1 + 0.5 z^-19)
    std::array<float, 21> numerator{1};
    std::array<float, 20> denominator{1};
    numerator.back() = 2;
    denominator.back() = 0.5f;
    Filter filter(0, 1);
    filter.SetCoefficients(numerator.data(), sizeof numerator, denominator.data(), sizeof denominator);
    const Response z = std::polar(1.0, 2 * kPi * 700 / kRate);
    EXPECT_LT(std::abs(Measure(filter, 700) - (1.0 + 2.0 / std::pow(z, 20)) / (1.0 + 0.5 / std::pow(z, 19))),
              1e-9);

    filter.Process(1);
    filter.ClearCoefficients();
    filter.SetA(1, 1);
    filter.SetB(1, 0.5f);
    EXPECT_EQ(filter.Process(1), 0);
    EXPECT_EQ(filter.Process(0), 1);
}

TEST(RecursiveFilter, MixesTowardAPassThrough) {
    Filter filter(2, 2);
    filter.SetA(0, 0.5f);
    filter.SetB(1, 0.5f);
    filter.MixWithIdentity(2);
    filter.MixWithIdentity(0.5f);
    EXPECT_EQ(filter.Process(1), 0.75);
    EXPECT_EQ(filter.Process(0), 0.75 * 0.25);

    filter.SetBandReject(1e-6f, 0.001f);  // so low that the design divides by zero
    filter.MixWithIdentity(0);
    EXPECT_EQ(filter.Process(3), 3);
}

TEST(PassFilters, OnePolesAreThreeDbDownAtTheCutoff) {
    CRecursiveFilterLowPass<double> low;
    CRecursiveFilterHighPass<double> high;
    low.SetCutoff(200, kRate);
    high.SetCutoff(200, kRate);
    EXPECT_NEAR(std::abs(Measure(low, 0)), 1, 1e-5);
    EXPECT_NEAR(std::abs(Measure(high, kRate / 2)), 1, 1e-5);
    EXPECT_NEAR(std::abs(Measure(low, 200)), std::sqrt(0.5), 1e-3);
    EXPECT_NEAR(std::abs(Measure(high, 200)), std::sqrt(0.5), 1e-3);
}

TEST(PassFilters, ButterworthSectionsFollowTheirPrototypesOneSampleLate) {
    static constexpr double kDamping = std::numbers::sqrt2;
    const auto check = [](auto filter, const auto& prototype) {
        filter.SetCutoff(kCentre, kRate, kDamping);
        ExpectResponse(filter, prototype, 1);
    };
    const auto lowPass = [](Response s) { return 1.0 / (s * s + kDamping * s + 1.0); };
    const auto highPass = [&](Response s) { return s * s * lowPass(s); };
    const auto through = [](Response) { return Response(1); };
    check(CRecursiveFilterLowPassButterworth<double>(), lowPass);
    check(CRecursiveFilterHighPassButterworth<double>(), highPass);
    check(CRecursiveFilterPassThroughButterworth<double>(), through);
    check(CRecursiveFilterLowPassButterworthSoftSaturate<double>(), lowPass);
    check(CRecursiveFilterHighPassButterworthSoftSaturate<double>(), highPass);
}

TEST(PassFilters, SaturationStartsAtItsLevelAndStopsAtFullScale) {
    CRecursiveFilterPassThroughButterworthSoftSaturate<float> filter;
    filter.SetCutoff(kCentre, kRate, 1);
    const auto shaped = [&](float sample) {
        filter.Process(sample);
        return filter.Process(0);
    };
    EXPECT_EQ(shaped(0.8f), 0.8f);
    EXPECT_NEAR(shaped(0.81f), 0.81, 1e-4);
    EXPECT_THAT(shaped(1), testing::AllOf(testing::Gt(0.9), testing::Lt(0.99)));
    EXPECT_FLOAT_EQ(shaped(-50), -1);
}

}  // namespace
