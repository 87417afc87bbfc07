#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "Helpers/dsp/RecursiveFilter.h"
#include "support/AllocationCounter.h"
#include "support/Signals.h"

namespace {

TEST(AllocationCounter, SeesThisThreadOnlyAlsoInsideOtherLibraries) {
    const auto allocate = [] {
        const char* volatile text = "text";
        char* volatile copy = strdup(text);
        std::free(copy);
    };
    const AllocationCounter here;
    allocate();
    EXPECT_EQ(here.Count(), 1);

    const AllocationCounter elsewhere;
    std::thread([&] {
        for (int i = 0; i < 1000; ++i) {
            allocate();
        }
    }).join();
    EXPECT_LT(elsewhere.Count(), 100);
}

TEST(Signals, PinkNoiseHasTheSamePowerInEveryOctave) {
    const auto level = [noise = signals::PinkNoise(1 << 18)](float hertz) {
        CRecursiveFilter<float> band(2, 2);
        band.SetBiquad(hertz, 4, 48000, 1, BiquadType::BandPass);
        std::vector<float> out = noise;
        for (float& sample : out) {
            sample = band.Process(sample);
        }
        return signals::Db(signals::Rms(out));
    };
    for (const float hertz : {60.0f, 250.0f, 4000.0f, 8000.0f}) {
        EXPECT_NEAR(level(hertz), level(1000), 1) << hertz;
    }
}

}  // namespace
