#pragma once

#include <cstdint>

#include "platform/Coordinates.h"

namespace platform {

/// Buttons and modifiers, as bits of one set. "Left" is the primary button, also on a left-handed mouse.
inline constexpr int kLeftButton = 1;
inline constexpr int kMiddleButton = 2;
inline constexpr int kRightButton = 4;
inline constexpr int kShift = 8;
inline constexpr int kControl = 16;
inline constexpr int kAlt = 32;

inline constexpr uint32_t kDoubleClickMs = 500;
inline constexpr uint32_t kModalWaitMs = 5;

struct PointerState {
    Point position;  ///< on the screen
    int buttons = 0;
};

/// The pointer as it is now, whatever events are still waiting. All zero while there is no window.
PointerState ReadPointer();

/// The `TickCount` at which the latest input event given to a `WindowListener` arrived.
uint32_t LastEventTick();

/// For a press handler that waits for a second click: removes a press of the left button that has arrived in
/// its window since, and answers whether there was one. Call `WaitInModalLoop` between two tries.
bool TakePendingLeftPress();

/// Call it once in each pass of a loop that follows the pointer: it waits `kModalWaitMs`. The event loop runs
/// meanwhile, so afterwards the window may be gone. The window whose handler is waiting gets no timer ticks,
/// and its input is held until the handler returns.
void WaitInModalLoop();

/// The source behind the functions above.
class Pointer {
public:
    virtual PointerState Read() = 0;
    virtual uint32_t LastEventTick() = 0;
    virtual bool TakePendingLeftPress() = 0;
    virtual void Wait() = 0;

protected:
    ~Pointer() = default;
};

/// Puts `pointer` in the place of the system's; null brings the system's back.
void ReplacePointer(Pointer* pointer);

}  // namespace platform
