// The audio call allocates nothing: on whichever thread, under automation, while the editor comes and goes
// and when a level measurement ends.

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Feeds.h"
#include "Helpers/editor/FlipEditor.h"
#include "HostedProcess.h"
#include "Seeded.h"
#include "Tarvel/Tarvel.h"
#include "platform/EventLoop.h"
#include "sdk/PlugInEntry.h"
#include "support/AllocationCounter.h"
#include "support/FrameDriver.h"

namespace {

constexpr int kRate = 48000;
constexpr int kLongestBlock = 4096;

using Allocations = Seeded;

TEST_F(Allocations,
       NoneInTheAudioCallOfThreadsTakingTurnsUnderAutomationWithTheEditorShownOrWhenTheLevelIsSet) {
    const std::unique_ptr<CEffectGroup> group{NewPlugIn()};
    const HostedProcess process(
        *group, HostedProcess::FindType(*group, StemFormat::Stereo, StemFormat::Stereo, true), kRate);
    ATarvel& effect = EffectOf(process);
    auto& editor = dynamic_cast<FlipEditor&>(*effect.getEditor());
    const std::unique_ptr<platform::Window> window = MakeHostWindow(640, 480);
    GraphicsPort port{window->Handle(), {}};
    process.Process().GetViewRect(&port.bounds);
    process.Process().SetViewPort(&port);
    effect.setParameter(Id(ParamId::AutoTrim), 0);
    effect.StartAutoLevel();

    // Like a host's pool, two audio threads take turns at the blocks, and each counts for itself.
    std::atomic<bool> stop = false;
    std::atomic<int> turn = 0;
    std::atomic<long> allocations = 0;
    Channels channels = process.MakeChannels(kLongestBlock);
    std::mt19937 audioRandom = Fork();
    uint32_t position = 0;
    const auto play = [&](int self) {
        const AllocationCounter counter;
        while (!stop) {
            if (turn % 2 != self) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                continue;
            }
            const int frames = static_cast<int>(audioRandom() % (kLongestBlock + 1));
            FillWith(std::span(channels[0]).first(frames), Feed::Noise, audioRandom);
            FillWith(std::span(channels[1]).first(frames), Feed::Noise, audioRandom);
            // Hosts automate on the audio thread, just before the block.
            if (const int id = static_cast<int>(audioRandom() % kProgramParameterCount);
                id != Id(ParamId::AutoTrim)) {
                effect.setParameter(id, static_cast<float>(audioRandom() % 101) / 100);
            }
            process.Render(channels, channels, 0, frames, position);
            position += frames;
            std::this_thread::sleep_for(std::chrono::microseconds(1'000'000LL * frames / kRate));
            ++turn;
        }
        allocations += counter.Count();
    };
    std::thread first(play, 0);
    std::thread second(play, 1);

    // On for a while after the measurement, so that the trims it set are played too.
    for (int rounds = 0; effect.GetAutoLevelStartTick() != 0 || rounds < 10; ++rounds) {
        for (int tick = Between(1, 3); tick > 0; --tick) {
            platform::RunEventLoopOnce(10);
        }
        switch (Between(0, 3)) {
            case 0: editor.ToggleFrontAndBack(); break;
            case 1: editor.RefreshFrontOrBack(); break;
            case 2:
                process.Process().SetViewPort(nullptr);
                process.Process().SetViewPort(&port);
                break;
            default:  // the displays come and go with this option
                effect.setParameter(Id(ParamId::Analysis), static_cast<float>(Between(0, 1)));
        }
    }
    stop = true;
    first.join();
    second.join();
    process.Process().SetViewPort(nullptr);
    EXPECT_EQ(allocations, 0);
    EXPECT_TRUE(effect.IsOn(ParamId::AutoTrim)) << "the measurement ended";
}

}  // namespace
