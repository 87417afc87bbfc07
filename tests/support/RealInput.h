#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Window.h"

/// Runs the event loop until `condition` holds. False when it still does not after a generous time.
[[nodiscard]] bool PumpUntil(const std::function<bool()>& condition);

/// Sends real X events with xdotool, and runs the event loop until they have been handled. `commands` are
/// xdotool's, separated by spaces; `type` must come last. A drag or a popup menu does not return to the
/// caller before it ends, so send the whole gesture in one call:
///
///     SendInput(MoveTo(window, {10, 50}) + "mousedown 1 sleep 0.2 " + MoveTo(window, {10, 20}) + "mouseup
///     1");
///
/// Throws when xdotool fails.
void SendInput(const std::string& commands);

/// The command that puts the pointer at `where` in `window`, with a space after it.
std::string MoveTo(platform::WindowHandle window, platform::Point where);

/// One step of a gesture: once `when` holds (at once when it is empty), `commands` are sent.
struct InputStep {
    std::string commands;
    std::function<bool()> when{};
};

/// Like `SendInput`, but waits for conditions instead of fixed times, also inside drags and popup menus.
/// Throws when a condition never comes true; the gesture is then broken off.
void SendInputSteps(const std::vector<InputStep>& steps);

/// Whether a popup menu is showing, as a condition for a step.
bool IsPopupMenuOpen();
