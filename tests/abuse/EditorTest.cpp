// The editor in a host's window while audio runs: opened, closed, flipped, rebuilt and worked at random.

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <limits>
#include <thread>

#include "Feeds.h"
#include "Helpers/editor/FlipEditor.h"
#include "HostedProcess.h"
#include "Seeded.h"
#include "Tarvel/Tarvel.h"
#include "platform/EventLoop.h"
#include "platform/OpenUrl.h"
#include "sdk/PlugInEntry.h"
#include "support/FrameDriver.h"
#include "support/MessageLog.h"
#include "support/RealInput.h"
#include "toolkit/AEffGUIEditor.h"
#include "toolkit/Frame.h"

namespace {

/// The displays and meters at the ends of the range of rates, and between.
constexpr std::array kRates = {8000, 44100, 48000, 96000, 384000};
constexpr int kLongestBlocksPerSecond = 40;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr CRect kLogo{430, 350, 600, 385};
constexpr std::array kButtons = {VXUI::kLeftButton,
                                 VXUI::kRightButton,
                                 VXUI::kLeftButton | VXUI::kShift,
                                 VXUI::kLeftButton | VXUI::kControl,
                                 VXUI::kLeftButton | VXUI::kAlt,
                                 VXUI::kLeftButton | VXUI::kControl | VXUI::kAlt,
                                 VXUI::kMiddleButton};

/// A real-time process on the audio thread, and a host window for its editor on this one.
class LiveEditor : public Seeded {
protected:
    LiveEditor() {
        platform::ReplaceUrlOpener([](std::string_view) { return true; });
        process.Process().GetViewRect(&port.bounds);
    }

    ~LiveEditor() override {
        StopThreads();
        process.Process().SetViewPort(nullptr);
        platform::ReplaceUrlOpener({});
    }

    FlipEditor& Editor() const { return dynamic_cast<FlipEditor&>(*effect.getEditor()); }
    bool IsOpen() const { return Editor().isOpen(); }
    void Open() { process.Process().SetViewPort(&port); }
    void Close() { process.Process().SetViewPort(nullptr); }

    /// Plays noise in blocks of random length, in time with a clock, and now and then any other feed, for the
    /// meters and displays to show. Expects finite samples out.
    void StartAudio() {
        threads.emplace_back([this, random = Fork()]() mutable {
            Channels audio = process.MakeChannels(rate / kLongestBlocksPerSecond);
            for (uint32_t position = 0; !stop;) {
                const int frames = static_cast<int>(random() % (rate / kLongestBlocksPerSecond + 1));
                const Feed feed = random() % 4 == 0 ? kFeeds[random() % kFeeds.size()] : Feed::Noise;
                FillWith(std::span(audio[0]).first(frames), feed, random);
                FillWith(std::span(audio[1]).first(frames), feed, random);
                process.Render(audio, audio, 0, frames, position);
                position += frames;
                ASSERT_TRUE(AllFinite(std::span(audio[0]).first(frames)) &&
                            AllFinite(std::span(audio[1]).first(frames)));
                ++blocks;
                std::this_thread::sleep_for(std::chrono::microseconds(1'000'000LL * frames / rate));
            }
        });
    }

    /// Sets parameters, loads chunks and saves them, as a host's automation and project do.
    void StartHost() {
        threads.emplace_back([this, random = Fork()]() mutable {
            while (!stop) {
                // Mostly values of the range, now and then what a broken host sends.
                static constexpr std::array kWild = {-1.0f, 2.0f, 1e30f, -1e30f, kInfinity, -kInfinity};
                const int id = static_cast<int>(random() % kProgramParameterCount);
                const float value =
                    random() % 8 == 0 ? kWild[random() % kWild.size()] : static_cast<float>(random() % 5) / 4;
                switch (random() % 10) {
                    case 0:
                        process.LoadChunk(ChangedChunk(process, [&](int index, float old) {
                            return index % 3 == 0 ? static_cast<float>(random() % 5) / 4 : old;
                        }));
                        break;
                    case 1: process.SaveChunk(); break;
                    case 2: {
                        std::array<char, 32> name{};
                        effect.getProgramName(name);
                        effect.setProgramName("Host " + std::to_string(random() % 1000));
                        break;
                    }
                    case 3: effect.setProgram(static_cast<int>(random() % 60)); break;
                    default: effect.setParameter(id, value);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }

    void StopThreads() {
        stop = true;
        for (std::thread& thread : threads) {
            thread.join();
        }
        threads.clear();
    }

    CPoint AnyPoint() {
        const ERect& size = port.bounds;
        return {Between(-5, size.right + 5), Between(-5, size.bottom + 5)};
    }

    /// One thing that the user's hands do. `interrupt` may happen in the middle of a drag.
    void HandleAtRandom(FrameDriver& driver, const std::function<void()>& interrupt) {
        switch (Between(0, 7)) {
            case 0:
            case 1: driver.Click(AnyPoint(), OneOf(kButtons)); break;
            case 2: {
                driver.Hold(AnyPoint()).ThenPressAgain();
                driver.Press();
                break;
            }
            case 3:
            case 4: {
                FakePointer& pointer = driver.Hold(AnyPoint(), OneOf(kButtons));
                for (int step = Between(1, 6); step > 0; --step) {
                    const CPoint to = AnyPoint();
                    pointer.ThenMoveTo({to.h, to.v});
                }
                if (Chance(0.2)) {
                    pointer.ThenDo(interrupt);
                }
                driver.Press();
                break;
            }
            case 5:
                driver.Wheel(AnyPoint(), static_cast<float>(Between(-12, 12)) / 4, OneOf(kButtons) & ~7);
                break;
            case 6:
                driver.Key(static_cast<uint8_t>(Between(0, 40)), static_cast<uint8_t>(Between(0, 1)));
                break;
            default: driver.Move(AnyPoint());
        }
    }

    /// One thing that a user or the host does to the editor.
    void ActAtRandom(FrameDriver& driver) {
        if (!IsOpen()) {
            Open();
            return;
        }
        switch (Between(0, 17)) {
            case 0: Close(); break;
            case 1:  // shown again where it is, or in the host's other window
                process.Process().SetViewPort(Chance(0.5) ? &port : &otherPort);
                break;
            case 2: {
                std::array<int32_t, 2> levels{};
                std::array<bool, 2> clips{};
                process.Process().GetMeters(levels, clips);
                process.Process().DoIdle();
                process.Process().ControlIndexAtPoint(
                    {.h = static_cast<int16_t>(Between(-100, 700)), .v = 10});
                break;
            }
            case 3:
            case 4:
            case 5:
            case 6:
            case 7:
            case 8:
                // The host takes the editor away, or the program changes, in the middle of a drag.
                HandleAtRandom(driver, [this] {
                    Chance(0.5) ? Close() : effect.setProgram(Between(0, effect.GetProgramCount() - 1));
                });
                break;
            case 9: Editor().ToggleFrontAndBack(); break;
            case 10: Editor().ScheduleToggle(Between(0, 30)); break;
            case 11: Editor().RefreshFrontOrBack(); break;
            case 12: Editor().ScheduleRefresh(Between(0, 30)); break;
            case 13:
                Editor().GotoBackViewType(Chance(0.5) ? FlipEditor::BACK_VIEW_TYPE::About
                                                      : FlipEditor::BACK_VIEW_TYPE::Options);
                break;
            default: driver.Tick();
        }
    }

    /// What the editor's own buttons do to the effect, without the editor.
    void CommandAtRandom() {
        switch (Between(0, 7)) {
            case 0: effect.setProgram(Between(-1, effect.GetProgramCount())); break;
            case 1: Chance(0.5) ? effect.NextProgram() : effect.PreviousProgram(); break;
            case 2: effect.SwitchABProgram(); break;
            case 3: effect.CopyAtoB(); break;
            case 4: effect.Undo(); break;
            case 5: effect.Redo(); break;
            case 6: effect.StartAutoLevel(); break;
            default:
                effect.setParameter(Chance(0.5) ? Id(ParamId::Analysis) : Id(ParamId::CacheTextures),
                                    static_cast<float>(Between(0, 1)));
        }
    }

    MessageLog messages;
    const std::unique_ptr<CEffectGroup> group{NewPlugIn()};
    const int rate = OneOf(kRates);
    const HostedProcess process{
        *group, HostedProcess::FindType(*group, StemFormat::Stereo, StemFormat::Stereo, true), rate};
    ATarvel& effect = EffectOf(process);
    std::unique_ptr<platform::Window> window = MakeHostWindow(640, 480);
    GraphicsPort port{window->Handle(), {}};
    std::unique_ptr<platform::Window> otherWindow = MakeHostWindow(700, 500);
    GraphicsPort otherPort{otherWindow->Handle(), {.top = -20, .left = -30, .bottom = 460, .right = 610}};

    std::atomic<bool> stop = false;
    std::atomic<int> blocks = 0;
    std::vector<std::thread> threads;
};

TEST_F(LiveEditor, SurvivesRandomUseWhileAudioPlaysTheHostAutomatesAndTheLevelIsMeasured) {
    const platform::Timer dismissPopups(5, [this] {
        if (IsPopupMenuOpen()) {
            Close();
        }
    });
    Open();
    FrameDriver driver(Editor());
    const Picture before = driver.Draw();
    StartAudio();
    StartHost();
    effect.StartAutoLevel();

    int measurements = 0;
    bool measuring = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (int step = 0; step < 50 || measurements < 1; ++step) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no measurement ends";
        // Besides the closes at random, the host closes the editor every so often.
        if (step % 20 == 19) {
            Close();
        }
        Chance(0.85) ? ActAtRandom(driver) : CommandAtRandom();
        if (Chance(0.25)) {
            platform::RunEventLoopOnce(Between(0, 4));
        }
        const bool wasMeasuring = std::exchange(measuring, effect.GetAutoLevelStartTick() != 0);
        measurements += wasMeasuring && !measuring ? 1 : 0;
    }
    StopThreads();
    EXPECT_GT(blocks, 100);
    EXPECT_THAT(messages.entries, testing::IsEmpty());

    // Still whole: it opens on its front and draws it as it did.
    Close();
    Open();
    ASSERT_TRUE(IsOpen());
    EXPECT_TRUE(Editor().IsFrontShown());
    EXPECT_EQ(driver.Draw().Crop(kLogo), before.Crop(kLogo));
}

TEST_F(LiveEditor, TwoEditorsWorkedInTurnLeaveNothingBehindForEachOther) {
    // The hover hook and the frame's window class are the process's, not the editor's.
    const HostedProcess second{
        *group, HostedProcess::FindType(*group, StemFormat::Stereo, StemFormat::Stereo, true), rate};
    GraphicsPort secondPort{otherWindow->Handle(), {}};
    second.Process().GetViewRect(&secondPort.bounds);
    struct Shown {
        const HostedProcess& process;
        const GraphicsPort& port;
    };
    const std::array<Shown, 2> shown{{{process, port}, {second, secondPort}}};
    StartAudio();
    for (int step = 0; step < 40; ++step) {
        const Shown& one = OneOf(shown);
        auto& editor = dynamic_cast<FlipEditor&>(*EffectOf(one.process).getEditor());
        if (!editor.isOpen()) {
            one.process.Process().SetViewPort(&one.port);
            continue;
        }
        FrameDriver driver(editor);
        switch (Between(0, 7)) {
            case 0: one.process.Process().SetViewPort(nullptr); break;
            case 1: editor.ToggleFrontAndBack(); break;
            default: HandleAtRandom(driver, [&] { one.process.Process().SetViewPort(nullptr); });
        }
        if (Chance(0.25)) {
            platform::RunEventLoopOnce(Between(0, 4));
        }
    }
    second.Process().SetViewPort(nullptr);
    EXPECT_THAT(messages.entries, testing::IsEmpty());
}

TEST_F(LiveEditor, AnOfflineRenderSoundsTheSameWithTheEditorOpen) {
    const CEffectType& offline =
        HostedProcess::FindType(*group, StemFormat::Stereo, StemFormat::Stereo, false);
    const HostedProcess shown(*group, offline, rate);
    const HostedProcess hidden(*group, offline, rate);
    ASSERT_EQ(hidden.LoadChunk(shown.SaveChunk()), PlugInResult::Ok);
    auto& editor = dynamic_cast<FlipEditor&>(*EffectOf(shown).getEditor());
    shown.Process().SetViewPort(&port);
    ASSERT_TRUE(editor.isOpen());

    for (int pass = 0; pass < 8; ++pass) {
        const int frames = Between(1, 20000);
        Channels first = shown.MakeChannels(frames);
        FillWith(first[0], Feed::Noise, random);
        FillWith(first[1], Feed::Noise, random);
        Channels second = first;
        // The render runs on the window's thread, which ticks the frame, or on another, which leaves it to
        // the timer.
        if (Chance(0.5)) {
            shown.Render(first, first, 0, frames);
        } else {
            auto rendering = std::async(std::launch::async, [&] { shown.Render(first, first, 0, frames); });
            while (rendering.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                platform::RunEventLoopOnce(5);
            }
            rendering.get();
        }
        hidden.Render(second, second, 0, frames);
        ASSERT_EQ(first, second) << "pass " << pass;
        Chance(0.5) ? editor.ToggleFrontAndBack() : editor.RefreshFrontOrBack();
        platform::RunEventLoopOnce(20);
    }
    shown.Process().SetViewPort(nullptr);
}

}  // namespace
