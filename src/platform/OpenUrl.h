#pragma once

#include <functional>
#include <string_view>

namespace platform {

/// Shows an http or https address in the user's browser, without waiting for it. False for any other kind of
/// address, and when the desktop's opener cannot be started.
bool OpenUrl(std::string_view url);

/// Sends addresses to `opener` instead of the browser; an empty one brings the browser back.
void ReplaceUrlOpener(std::function<bool(std::string_view)> opener);

}  // namespace platform
