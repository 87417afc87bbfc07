#include <gmock/gmock.h>

#include "host_adapter/Fixtures.h"
#include "support/FakeClock.h"
#include "support/Signals.h"

using testing::ElementsAre;

namespace {

constexpr int kPrimingFrames = 33007;

struct Channels {
    Channels(int count, int frames, int seed = 1) {
        for (int channel = 0; channel < count; ++channel) {
            pointers.push_back(samples.emplace_back(signals::WhiteNoise(frames, seed + channel)).data());
            connections.push_back({pointers.back(), frames});
        }
    }

    std::vector<std::vector<float>> samples;
    std::vector<float*> pointers;
    std::vector<AudioConnection> connections;
};

int RenderOffline(const Instance& instance, int frames) {
    Channels stereo(2, frames);
    instance.Offline().Connect(stereo.connections, stereo.connections);
    return instance.Offline().ProcessAudio();
}

/// What ProbeEffect makes of `inputs` when the format has `outputs` channels.
std::vector<std::vector<float>> Expected(std::vector<std::vector<float>> inputs, int outputs) {
    if (inputs.size() == 1) {
        inputs.push_back(inputs[0]);
    }
    for (size_t i = 0; i < inputs[0].size(); ++i) {
        const float a = inputs[0][i];
        inputs[0][i] = a + 2 * inputs[1][i];
        inputs[1][i] = 3 * a - inputs[1][i];
    }
    inputs.resize(outputs);
    return inputs;
}

}  // namespace

TEST(Render, EveryTypeRoutesItsChannelsInPlaceOrNot) {
    constexpr int kFrames = 40'000;
    const std::unique_ptr<CEffectGroup> group(NewPlugIn());
    for (const CEffectType& type : group->Types()) {
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(FourCCText(type.typeId) + (inPlace ? " in place" : ""));
            Instance instance(FourCCText(type.typeId));
            instance.Use<ProbeEffect>();
            Channels inputs(instance->InputCount(), kFrames);
            Channels outputs(instance->OutputCount(), kFrames, inPlace ? 1 : 10);
            const auto expected = Expected(inputs.samples, instance->OutputCount());
            if (inPlace) {
                std::copy_n(outputs.pointers.begin(), inputs.pointers.size(), inputs.pointers.begin());
                std::copy_n(outputs.connections.begin(), inputs.pointers.size(), inputs.connections.begin());
            }

            if (type.isRealTime) {
                instance.RealTime().Render(inputs.pointers.data(), outputs.pointers.data(), kFrames, 0);
            } else {
                instance.Offline().Connect(inputs.connections, outputs.connections);
                instance.Offline().ProcessAudio();
            }
            EXPECT_TRUE(outputs.samples == expected);
        }
    }
}

TEST(Render, NothingIsTouchedBeforeAViewOrChunkRequest) {
    Channels inputs(2, 64);
    Channels outputs(2, 64, 10);
    const auto before = outputs.samples;

    const Instance offline("ASac");
    offline.Offline().Connect(inputs.connections, outputs.connections);
    EXPECT_EQ(offline.Offline().ProcessAudio(), 1);
    EXPECT_EQ(inputs.connections[0].frames, 64);

    const Instance insert("RTac");
    insert.RealTime().Render(inputs.pointers.data(), outputs.pointers.data(), 64, 0);
    EXPECT_EQ(outputs.samples, before);
    int32_t latency = -5;
    EXPECT_EQ(static_cast<int>(insert.RealTime().GetLatency(&latency)), -1);
}

TEST(Offline, PrimesOnceInAPassAndRendersInBlocks) {
    Instance instance("ASac");
    auto& effect = instance.Use<ProbeEffect>();
    EXPECT_EQ(instance.Offline().ProcessAudio(), 0) << "nothing is connected";

    EXPECT_EQ(RenderOffline(instance, 5000), 5000);
    RenderOffline(instance, 10);
    instance.Offline().ResetRender();
    RenderOffline(instance, 20);
    EXPECT_THAT(effect.lengths, ElementsAre(kPrimingFrames, 2048, 2048, 904, 10, kPrimingFrames, 20));

    std::vector<double> positions;
    for (const VstTimeInfo& time : effect.times) {
        positions.push_back(time.samplePos);
        EXPECT_EQ(time.flags, VstTimeInfo::kPlaying);
        EXPECT_EQ(time.sampleRate, Instance::kRate);
    }
    EXPECT_THAT(positions, ElementsAre(0, 2048, 4096, 5000, 5010, 0, 20));
    EXPECT_EQ(effect.getTimeInfo(0)->flags, 0);
    EXPECT_EQ(effect.getSampleRate(), Instance::kRate);
}

TEST(Offline, MissingInputsTakeTheFirstAndMissingOutputsAreSkipped) {
    Instance instance("ASad");
    instance.Use<ProbeEffect>();
    Channels input(1, 100);
    Channels outputs(3, 100, 10);
    const std::vector<float> original = input.samples[0];
    outputs.connections = {{input.pointers[0], 0}, {nullptr, 0}, {outputs.pointers[2], 0}};

    instance.Offline().Connect(input.connections, outputs.connections);
    EXPECT_EQ(instance.Offline().ProcessAudio(), 100);
    EXPECT_EQ(input.samples[0], Expected({original}, 1)[0]);
    EXPECT_EQ(outputs.samples[2], original);
    EXPECT_EQ(input.connections[0].frames, 0);
    EXPECT_EQ(outputs.connections[2].frames, 100);
}

TEST(Offline, IdleComesEvery33MsAndLaterAfterASlowOne) {
    FakeClock clock(UINT32_MAX - 5000);
    Instance instance("ASac");
    auto& effect = instance.Use<ProbeEffect>();
    const auto idlesAfter = [&](uint32_t milliseconds) {
        clock.Advance(milliseconds);
        RenderOffline(instance, 1);
        return std::exchange(effect.idles, 0) == 1;
    };
    EXPECT_TRUE(idlesAfter(0));
    EXPECT_TRUE(idlesAfter(4990));
    EXPECT_FALSE(idlesAfter(32)) << "the tick count has wrapped";
    effect.onIdle = [&] { clock.Advance(30); };
    EXPECT_TRUE(idlesAfter(1));
    effect.onIdle = [] {};
    EXPECT_FALSE(idlesAfter(102));
    EXPECT_TRUE(idlesAfter(1));
    clock.SetTick(UINT32_MAX - 2000);
    EXPECT_TRUE(idlesAfter(0)) << "the clock went back";
}

TEST(RealTime, ReportsTheTransportAndTheLatency) {
    Instance instance("RTac");
    auto& effect = instance.Use<ProbeEffect>();
    Channels stereo(2, 8);
    for (const uint32_t position : {CEffectProcessRTAS::kNoPosition, 0x8000'0000u}) {
        instance.RealTime().Render(stereo.pointers.data(), stereo.pointers.data(), 0, position);
    }
    ASSERT_EQ(effect.times.size(), 2u) << "empty blocks reach the effect";
    EXPECT_EQ(effect.times[0].samplePos, 0);
    EXPECT_EQ(effect.times[0].flags, 0);
    EXPECT_EQ(effect.times[1].samplePos, 2147483648.0);
    EXPECT_EQ(effect.times[1].flags, VstTimeInfo::kPlaying);
    EXPECT_EQ(effect.getSampleRate(), Instance::kRate);
    EXPECT_FALSE(effect.updateDisplay()) << "only the time query is answered";

    effect.setInitialDelay(77);
    int32_t latency = 0;
    EXPECT_EQ(instance.RealTime().GetLatency(&latency), PlugInResult::Ok);
    EXPECT_EQ(latency, 77);
    EXPECT_EQ(instance.RealTime().GetLatency(nullptr), PlugInResult::NoLatency);
}

TEST(RealTime, LogsEvery51stPositionAsAWholeNumber) {
    setenv("VEXMO_DEBUG", "1", 1);
    Instance instance("RTac");
    instance.Use<ProbeEffect>();
    Channels stereo(2, 1);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 2 * 51; ++i) {
        instance.RealTime().Render(stereo.pointers.data(), stereo.pointers.data(), 1, 3'000'000'000);
    }
    const std::string line = "CTemplateNoUIProcessRTAS::GetSamplePos fSamplePos = 3000000000\n\r\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line + line);
    unsetenv("VEXMO_DEBUG");
}
