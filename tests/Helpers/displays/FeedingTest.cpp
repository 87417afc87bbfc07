// The displays that are fed samples, seen from the audio thread.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "DisplayRig.h"
#include "Helpers/displays/CorrelationGraph.h"
#include "Helpers/displays/Handover.h"
#include "Helpers/displays/LevelMeter.h"
#include "Helpers/displays/Vectorscope.h"
#include "Helpers/displays/WaveFormGraph.h"
#include "support/AllocationCounter.h"

namespace {

struct FedDisplays : DisplayRig {
    FedDisplays() : DisplayRig(260, 200) {
        fan->SetViewType(CVectorscope::EViewType::Polar);
        cloud->m_bTrail = true;
        cloud->m_bAutoGain = true;
        wave->SetDataStore(0, &left.store);
        wave->SetDataStore(1, &right.store);
        Feed(Tone(440), Tone(440));
        Draw();
    }

    void Store(const std::vector<float>& leftBlock, const std::vector<float>& rightBlock) {
        const int count = static_cast<int>(leftBlock.size());
        const auto storeInto = [&](auto*... displays) {
            (displays->StoreValues(leftBlock.data(), rightBlock.data(), count), ...);
        };
        storeInto(meter, cloud, fan, correlation, wave);
    }

    CLevelMeter* meter = Add<CLevelMeter>(CRect{0, 0, 60, 200}, 20, &editor, &editor);
    CVectorscope* cloud = Add<CVectorscope>(CRect{60, 0, 160, 100}, &editor, &editor);
    CVectorscope* fan = Add<CVectorscope>(CRect{60, 100, 160, 200}, &editor, &editor);
    CCorrelationGraph* correlation = Add<CCorrelationGraph>(CRect{160, 0, 260, 100}, &editor, &editor);
    CWaveFormGraph* wave = Add<CWaveFormGraph>(CRect{160, 100, 260, 200}, &editor, &editor);
};

TEST(Handover, GivesTheLatestValueOnceAndNothingFromBeforeARestart) {
    Handover<int> handover(-1);
    EXPECT_FALSE(handover.Fetch());
    for (const int value : {1, 2, 3, 4}) {
        handover.Publish(value);
    }
    EXPECT_TRUE(handover.Fetch());
    EXPECT_FALSE(handover.Fetch());
    EXPECT_EQ(handover.Latest(), 4);

    handover.Restart();
    handover.Publish(5);
    EXPECT_FALSE(handover.Fetch());
    EXPECT_EQ(handover.Latest(), -1);
    EXPECT_TRUE(handover.TakeRestart());
    EXPECT_FALSE(handover.TakeRestart());
    handover.Publish(6);
    EXPECT_TRUE(handover.Fetch());
    EXPECT_EQ(handover.Latest(), 6);
}

// Races are for ThreadSanitizer to find.
TEST(Feeding, AllocatesNothingWhileAnotherThreadDrawsAndClears) {
    FedDisplays ui;
    const std::vector<float> left = signals::WhiteNoise(512, 1);
    const std::vector<float> right = signals::WhiteNoise(512, 2);
    std::atomic<int> blocks = 0;
    long allocations = -1;
    std::jthread audio([&](const std::stop_token& stop) {
        const AllocationCounter counter;
        for (; !stop.stop_requested(); ++blocks) {
            ui.Store(left, right);
        }
        allocations = counter.Count();
    });
    for (int frame = 0; frame < 20; ++frame) {
        for (const int enough = blocks + 8; blocks < enough;) {
            std::this_thread::yield();
        }
        ui.Feed(Tone(440), Tone(440));
        ui.Draw();
        if (frame % 4 == 0) {
            ui.meter->Clear();
            ui.meter->SetVolScale(static_cast<CLevelMeter::EVolScale>(frame * 3 / 4));
            ui.cloud->Clear();
            ui.fan->SetViewType(CVectorscope::EViewType::Polar);
            ui.correlation->Clear();
        }
    }
    audio.request_stop();
    audio.join();
    EXPECT_EQ(allocations, 0);
}

TEST(Feeding, TheDisplaysGetOverSamplesThatAreNotNumbers) {
    const auto afterOne = [](float odd) {
        FedDisplays ui;
        const std::vector<float> tone = Tone(440, -6);
        std::vector<float> spoilt = tone;
        spoilt[60] = odd;  // soon after the first falling zero crossing
        for (int frame = 0; frame < 3; ++frame) {
            ui.Feed(tone, tone);
            ui.Store(frame == 0 ? spoilt : tone, tone);
            ui.Draw();
        }
        for (const auto bar : {CLevelMeter::Bar::Primary, CLevelMeter::Bar::Secondary}) {
            float level = 0;
            for (int frame = 0; frame < 100; ++frame) {
                level = ui.meter->ExtractValue(0, bar).displayed;
            }
            EXPECT_NEAR(level, 0.5, 0.01);
        }
        return ui.Draw().Crop({60, 0, 260, 200});  // the meter rightly remembers an infinite peak
    };
    const Picture clean = afterOne(0);
    EXPECT_EQ(afterOne(NAN), clean);
    EXPECT_EQ(afterOne(INFINITY), clean);
}

}  // namespace
