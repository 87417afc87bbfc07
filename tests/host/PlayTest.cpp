#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include "host/HostWindow.h"
#include "host/SavedChunk.h"
#include "host/SoundFiles.h"
#include "support/VirtualDisplay.h"

using testing::MatchesRegex;

TEST(HostPlay, NeedsADisplayAndAPlaceToSave) {
    const TempFolder folder;
    HostOutcome outcome = RunHost(folder.Path(), {"play"}, {.environment = {{"DISPLAY", ""}}});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_THAT(outcome.err, MatchesRegex("[^\n]*display[^\n]*\n"));

    UseVirtualDisplay();
    outcome = RunHost(folder.Path(), {"play", "--save", "nowhere/x.chunk"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_THAT(outcome.err, MatchesRegex("[^\n]*cannot write[^\n]*\n"));
}

TEST(HostPlay, ClosingTheWindowOrASignalSavesAndSucceeds) {
    UseVirtualDisplay();
    for (const int signal : {0, SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const TempFolder folder;
        HostProcess host(folder.Path(), {"play", "--set", "Width=0.25", "--save", "x.chunk"});
        const unsigned long window = WaitForHostWindow(host);
        signal ? host.Signal(signal) : AskToClose(window);

        const HostOutcome outcome = host.Wait();
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_THAT(outcome.err, MatchesRegex("tarvel-host: no audio device[^\n]*\n"));
        EXPECT_EQ(ReadSavedChunk(folder / "x.chunk")["Width"], 0.25f);
    }
}

// As a script asks with `trap '' INT TERM`, or of a job that it starts in the background.
TEST(HostPlay, SignalsThatWhoeverStartedItIgnoresStayIgnored) {
    UseVirtualDisplay();
    const TempFolder folder;
    HostProcess host(folder.Path(), {"play", "--save", "x.chunk"}, {.ignoredSignals = {SIGINT, SIGTERM}});
    const unsigned long window = WaitForHostWindow(host);
    for (const int signal : {SIGINT, SIGTERM}) {
        EXPECT_TRUE(host.Ignores(signal)) << strsignal(signal);
        host.Signal(signal);
    }
    AskToClose(window);
    EXPECT_EQ(host.Wait().exitCode, 0);
    EXPECT_FALSE(ReadSavedChunk(folder / "x.chunk").empty());
}

TEST(HostPlay, StartsFromLoadedSettingsAndSetsOverThem) {
    UseVirtualDisplay();
    const TempFolder folder;
    const auto play = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "play");
        HostProcess host(folder.Path(), std::move(arguments));
        AskToClose(WaitForHostWindow(host));
        ASSERT_EQ(host.Wait().exitCode, 0);
    };
    play({"--set", "Width=0.25", "--set", "Mono=1", "--save", "first.chunk"});
    play({"--load", "first.chunk", "--set", "Mono=0", "--block", "64", "--save", "second.chunk"});

    auto saved = ReadSavedChunk(folder / "second.chunk");
    EXPECT_EQ(saved["Width"], 0.25f);
    EXPECT_EQ(saved["Mono"], 0);
}

TEST(HostPlay, HoldsUnderAQuarterOfAGigabyteWithTheEditorOpen) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's own memory hides the host's";
#endif
    constexpr long kMostMegabytes = 250;
    UseVirtualDisplay();
    const TempFolder folder;
    HostProcess host(folder.Path(), {"play"});
    const unsigned long window = WaitForHostWindow(host);
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the displays fill with the loop's sound
    AskToClose(window);

    const HostOutcome outcome = host.Wait();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_GT(outcome.peakMegabytes, 0);
    EXPECT_LT(outcome.peakMegabytes, kMostMegabytes);
    RecordProperty("peak megabytes", std::to_string(outcome.peakMegabytes));
}

TEST(HostPlay, LoopsAnyFormatToTheDeviceNoFasterThanRealTime) {
    constexpr int kLoopFrames = 777;
    constexpr int kRate = 8000;
    constexpr size_t kWantedFrames = kRate / 2;
    UseVirtualDisplay();
    for (const auto& [format, channels] : {std::pair("Mono", 1), {"Stereo", 2}, {"5.1", 6}}) {
        SCOPED_TRACE(format);
        const TempFolder folder;
        Sound sound = NoiseSound(channels, kLoopFrames);
        sound.sampleRate = kRate;
        WriteSound(folder / "in.wav", sound);
        WriteSound(folder / "looped.wav", sound, kWantedFrames / kLoopFrames + 1);
        RunHost(folder.Path(), {"render", "looped.wav", "out.wav", "--format", format, "--block", "100"});
        const Sound rendered = ReadSound(folder / "out.wav");

        // A device that takes everything at once and keeps it in a file.
        WriteBytes(folder / "alsa.conf", "pcm.!default { type file slave.pcm { type null } file heard.raw }");
        const auto start = std::chrono::steady_clock::now();
        HostProcess host(folder.Path(), {"play", "in.wav", "--format", format, "--block", "100"},
                         {.environment = {{"ALSA_CONFIG_PATH", folder / "alsa.conf"}}});
        using Frame = std::array<float, 2>;
        std::string heard;
        while (heard.size() < 2 * kWantedFrames * sizeof(Frame) && !host.HasEnded()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            heard = ReadBytes(folder / "heard.raw");
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        host.Signal(SIGTERM);
        ASSERT_EQ(host.Wait().err, "");

        std::vector<Frame> frames(heard.size() / sizeof(Frame));
        std::memcpy(frames.data(), heard.data(), frames.size() * sizeof(Frame));
        EXPECT_LT(frames.size(), (elapsed.count() + 1) * kRate);
        std::erase(frames, Frame{});  // the silence that the device starts with
        ASSERT_GE(frames.size(), kWantedFrames);
        for (size_t i = 0; i < kWantedFrames; ++i) {
            float others = 0;
            for (int channel = 2; channel < channels; ++channel) {
                others += rendered.channels[channel][i] / 2;
            }
            ASSERT_NEAR(frames[i][0], rendered.channels[0][i] + others, 1e-6) << i;
            ASSERT_NEAR(frames[i][1], rendered.channels[channels > 1 ? 1 : 0][i] + others, 1e-6) << i;
        }
    }
}
