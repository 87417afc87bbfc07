#pragma once

#include <string_view>

namespace platform {

/// Offers `text` to other programs for as long as this one runs. Any thread, but false, with nothing done,
/// unless it is the windows' thread.
bool SetClipboardText(std::string_view text);

}  // namespace platform
