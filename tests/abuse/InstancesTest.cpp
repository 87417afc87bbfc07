// The built library as a host loads it: several instances on several threads, and the library loaded and
// unloaded again and again.

#include <dlfcn.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <latch>
#include <thread>

#include "Feeds.h"
#include "HostedProcess.h"
#include "Seeded.h"
#include "Settings.h"
#include "Tarvel/Tarvel.h"
#include "host/PlugInLibrary.h"
#include "platform/EventLoop.h"
#include "sdk/PlugInEntry.h"
#include "support/FrameDriver.h"
#include "support/Screen.h"

namespace {

constexpr int kFrames = 40000;

/// What one instance is given: the type, the rate, the settings, the audio and how it is cut into blocks.
struct Script {
    StemFormat input;
    StemFormat output;
    int rate;
    std::vector<uint8_t> chunk = {};
    Channels audio = {};
    std::vector<int> blocks = {};
};

class Library : public Seeded {
protected:
    const CEffectType& TypeOf(const PlugInLibrary& library, const Script& script) const {
        return HostedProcess::FindType(library.Group(), script.input, script.output, true);
    }

    Script MakeScript(const PlugInLibrary& library) {
        static constexpr std::array<std::pair<StemFormat, StemFormat>, 4> kFormats{
            {{StemFormat::Stereo, StemFormat::Stereo},
             {StemFormat::Mono, StemFormat::Stereo},
             {StemFormat::Surround51, StemFormat::Surround51},
             {StemFormat::Lcr, StemFormat::Lcr}}};
        const auto [input, output] = OneOf(kFormats);
        Script script{input, output, OneOf(std::array{44100, 48000, 96000})};
        const HostedProcess process(library.Group(), TypeOf(library, script), script.rate);
        script.chunk = ChangedChunk(process, [&](int id, float) { return HeardSetting(id, random); });
        script.audio = process.MakeChannels(kFrames);
        for (std::vector<float>& channel : script.audio) {
            FillWith(channel, Feed::Noise, random);
        }
        for (int done = 0; done < kFrames;) {
            script.blocks.push_back(std::min(Between(0, 2048), kFrames - done));
            done += script.blocks.back();
        }
        return script;
    }

    /// What the script sounds like through `process`.
    static Channels Play(const HostedProcess& process, const Script& script) {
        Channels audio = script.audio;
        EXPECT_EQ(process.LoadChunk(script.chunk), PlugInResult::Ok);
        uint32_t position = 0;
        for (const int frames : script.blocks) {
            process.Render(audio, audio, static_cast<int>(position), frames, position);
            position += frames;
        }
        return audio;
    }

    std::unique_ptr<platform::Window> window = MakeHostWindow(640, 480);
};

TEST_F(Library, InstancesOnThreadsOfTheirOwnSoundAsTheyDoAloneAlsoWithTheirEditorsOpen) {
    constexpr int kInstances = 4;
    constexpr int kWithEditors = 2;
    const PlugInLibrary library(PLUGIN_LIBRARY);
    std::vector<Script> scripts;
    std::vector<Channels> alone;
    for (int i = 0; i < kInstances; ++i) {
        scripts.push_back(MakeScript(library));
        const HostedProcess process(library.Group(), TypeOf(library, scripts.back()), scripts.back().rate);
        alone.push_back(Play(process, scripts.back()));
    }

    std::vector<std::unique_ptr<HostedProcess>> processes(kInstances);
    std::vector<Channels> together(kInstances);
    std::latch made(kInstances);
    std::latch shown(1);
    std::latch played(kInstances);
    std::latch hidden(1);
    std::vector<std::thread> threads;
    threads.reserve(kInstances);
    for (int i = 0; i < kInstances; ++i) {
        threads.emplace_back([&, i] {
            processes[i] = std::make_unique<HostedProcess>(library.Group(), TypeOf(library, scripts[i]),
                                                           scripts[i].rate);
            made.count_down();
            shown.wait();
            together[i] = Play(*processes[i], scripts[i]);
            played.count_down();
            hidden.wait();
            processes[i].reset();
        });
    }

    made.wait();
    std::vector<GraphicsPort> ports(kWithEditors, GraphicsPort{window->Handle(), {}});
    for (int i = 0; i < kWithEditors; ++i) {
        processes[i]->Process().GetViewRect(&ports[i].bounds);
        ports[i].bounds.left -= static_cast<int16_t>(i * 20);
        processes[i]->Process().SetViewPort(&ports[i]);
    }
    shown.count_down();
    while (!played.try_wait()) {
        platform::RunEventLoopOnce(5);
    }
    for (int i = 0; i < kWithEditors; ++i) {
        processes[i]->Process().SetViewPort(nullptr);
    }
    hidden.count_down();
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int i = 0; i < kInstances; ++i) {
        EXPECT_TRUE(together[i] == alone[i]) << "instance " << i;
        EXPECT_FALSE(alone[i] == scripts[i].audio) << "the effect was at work in instance " << i;
    }
}

TEST_F(Library, LoadsAndUnloadsAgainAndAgainWithItsEditorOpenWhileItPlays) {
    std::optional<Script> script;
    std::optional<Channels> first;
    for (int round = 0; round < 4; ++round) {
        {
            const PlugInLibrary library(PLUGIN_LIBRARY);
            if (!script) {
                script = MakeScript(library);
            }
            const HostedProcess process(library.Group(), TypeOf(library, *script), script->rate);
            GraphicsPort port{window->Handle(), {}};
            process.Process().GetViewRect(&port.bounds);
            process.Process().SetViewPort(&port);
            Channels played;
            std::thread audio([&] { played = Play(process, *script); });
            for (int tick = 0; tick < 5; ++tick) {
                platform::RunEventLoopOnce(10);
            }
            audio.join();
            // The editor has drawn: the window shows more than a few colours.
            std::vector<uint32_t> shown = ScreenPixels(platform::ScreenRectOf(window->Handle()));
            std::ranges::sort(shown);
            EXPECT_GT(std::ranges::distance(shown.begin(), std::ranges::unique(shown).begin()), 100)
                << "round " << round;
            process.Process().SetViewPort(nullptr);
            if (!first) {
                first = played;
            }
            EXPECT_TRUE(played == *first) << "round " << round;
        }
        ASSERT_EQ(dlopen(PLUGIN_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr) << "round " << round;
        // Nothing of the library may be left for the event loop to call.
        platform::RunEventLoopOnce(20);
    }
}

TEST_F(Library, ManyInstancesComeAndGoOnThreadsWhileTheirOptionsChange) {
    constexpr std::array kOptions = {Id(ParamId::CacheTextures), Id(ParamId::Analysis)};
    constexpr int kThreads = 4;
    const std::unique_ptr<CEffectGroup> group{NewPlugIn()};
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, random = Fork()]() mutable {
            for (int instance = 0; instance < 6; ++instance) {
                const CEffectType& type = group->Types()[random() % group->Types().size()];
                const HostedProcess process(*group, type, 48000);
                Channels audio = process.MakeChannels(512);
                for (int block = 0; block < 4; ++block) {
                    EffectOf(process).setParameter(kOptions[random() % 2], static_cast<float>(random() % 2));
                    process.Render(audio, audio, 0, 512);
                }
                process.SaveChunk();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const HostedProcess after(*group, group->Types().front(), 48000);
    for (const int option : kOptions) {
        const float value = EffectOf(after).GetPersistentParam(option);
        EXPECT_TRUE(value == 0 || value == 1) << option;
    }
}

}  // namespace
