#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/Pointer.h"

/// While it lives, it is the pointer. Each `WaitInModalLoop` takes one step of its script, and after the last
/// step the buttons are released, so every drag ends. Positions are on the screen, plus `origin`.
///
///     FakePointer pointer;
///     pointer.Set({10, 50}, platform::kLeftButton).ThenMoveTo({10, 30}).ThenMoveTo({10, 20});
///
/// A wait is a `SleepMs`, so it passes at once under a `FakeClock`.
class FakePointer final : private platform::Pointer {
public:
    FakePointer();
    ~FakePointer();
    FakePointer(const FakePointer&) = delete;
    FakePointer& operator=(const FakePointer&) = delete;

    /// The state from now on, as the event of this moment. Forgets what was left of the script.
    FakePointer& Set(platform::Point position, int buttons = 0);

    FakePointer& Then(platform::Point position, int buttons);
    FakePointer& ThenMoveTo(platform::Point position);
    /// The second press of a double click, for `TakePendingLeftPress`.
    FakePointer& ThenPressAgain();
    /// Something that happens in the middle of the gesture, such as the window closing.
    FakePointer& ThenDo(std::function<void()> action);

    platform::Point origin;  ///< set it to the window's place on the screen to script in window pixels
    int waits = 0;           ///< calls of `WaitInModalLoop` so far

private:
    platform::PointerState Read() override;
    uint32_t LastEventTick() override { return m_nEventTick; }
    bool TakePendingLeftPress() override;
    void Wait() override;

    platform::PointerState m_state;
    std::deque<std::function<void()>> m_script;
    uint32_t m_nEventTick = 0;
    bool m_bPressPending = false;
};
