#pragma once

#include <string_view>

#include "platform/SpecialFolder.h"

/// The folder's path, created when it is missing; "C:" when it cannot be had. The text lasts until the
/// calling thread's next call.
const char* GetSpecialFolder(platform::SpecialFolder folder);

/// Does nothing where there is no clipboard.
void CopyToClipboard(std::string_view text);
