#include <gtest/gtest.h>

#include <cmath>

#include "Helpers/base/TimeTracker.h"
#include "support/FakeClock.h"

namespace {

TEST(TimeTracker, FollowsFastForAHundredSamplesAndThenSlowly) {
    FakeClock clock;
    CTimeTracker tracker;
    const auto measure = [&](uint32_t milliseconds) {
        tracker.Start();
        clock.Advance(milliseconds);
        tracker.Stop();
    };

    measure(1);
    EXPECT_NEAR(tracker.Average(), 200.0f, 0.01f);
    for (int sample = 2; sample <= 100; ++sample) {
        measure(0);
    }
    EXPECT_NEAR(tracker.Peak(), 1000.0 * std::pow(0.999, 99), 0.1);
    measure(1);
    EXPECT_NEAR(tracker.Average(), 10.0f, 0.01f);
    EXPECT_NEAR(tracker.Peak(), 1000.0f, 0.01f);
}

}  // namespace
