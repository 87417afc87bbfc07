#pragma once

#include <cstdint>
#include <functional>

// The host and the plug-in share one event loop, which runs on the thread that makes the windows. Everything
// about windows belongs to that thread unless it says otherwise.

namespace platform {

/// Whether windows can be made. The first call that finds a display connects to it.
bool HasDisplay();

/// Whether the caller is the thread of the windows; false everywhere until the display is connected.
/// Any thread; it neither blocks nor allocates.
bool IsWindowThread();

/// One turn of the event loop: handles what is due, or waits up to `maxWaitMs` for something to happen.
/// A signal ends the wait.
void RunEventLoopOnce(uint32_t maxWaitMs);

/// Calls `onTick` from the event loop every `periodMs` of real time; ticks that were missed are dropped. It
/// also ticks during a drag, a popup menu or a message box, so a host can close an editor from here when the
/// call of `RunEventLoopOnce` does not return. `onTick` may destroy the timer.
class Timer {
public:
    Timer(uint32_t periodMs, std::function<void()> onTick);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

private:
    std::function<void()> m_onTick;
    int m_nDescriptor;
};

}  // namespace platform
