#include <gmock/gmock.h>

#include <cmath>

#include "host/DemoLoop.h"
#include "host/HostProcess.h"
#include "host/SoundFiles.h"

namespace {

/// The side signal's level over the mid signal's, in dB.
double Width(const Sound& sound) {
    double side = 0;
    double mid = 0;
    for (size_t i = 0; i < sound.channels[0].size(); ++i) {
        side += std::pow(sound.channels[0][i] - sound.channels[1][i], 2);
        mid += std::pow(sound.channels[0][i] + sound.channels[1][i], 2);
    }
    return 10 * std::log10(side / mid);
}

}  // namespace

TEST(Demo, TheLoopIsNarrowAndComesOutWideWithoutClipping) {
    DemoLoop loop;
    Sound dry{.channels = {{}, {}}};
    for (std::array<float, 2> frame{}; !loop.Read(frame).empty();) {
        dry.channels[0].push_back(frame[0]);
        dry.channels[1].push_back(frame[1]);
    }
    EXPECT_EQ(dry.channels[0].size(), 8 * loop.Format().sampleRate);
    EXPECT_LT(Width(dry), -20);

    const TempFolder folder;
    const HostOutcome outcome = RunHost(folder.Path(), {"demo", "demo.flac"});
    EXPECT_THAT(outcome.out, testing::HasSubstr("demo.flac"));
    EXPECT_EQ(outcome.err, "");
    EXPECT_GT(Width(ReadSound(folder / "demo.flac")), Width(dry) + 10);
}
