#pragma once

#include <string_view>

namespace platform {

/// Writes `text` as it stands to stderr when VEXMO_DEBUG is set; otherwise does nothing at all.
void DebugOutput(std::string_view text);

}  // namespace platform
