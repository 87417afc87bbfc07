#pragma once

#include <optional>

#include "platform/WindowListener.h"

// The event that FLTK is handling, in the platform's terms.

namespace platform {

Point EventPosition();
int EventButtons();

/// Nothing for a key that has neither a name nor an ASCII character, such as Shift.
std::optional<KeyEvent> EventKey();

int ButtonsOfXState(unsigned state);

}  // namespace platform
