#pragma once

#include <string_view>

namespace platform {

/// Whether VEXMO_DEBUG is set.
bool IsDebugOutputOn();

/// Writes `text` as it stands to stderr while that is so; otherwise does nothing at all.
void DebugOutput(std::string_view text);

}  // namespace platform
