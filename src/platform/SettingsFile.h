#pragma once

#include "platform/SettingsText.h"

// Options that outlive the process, in vexmo/settings.ini under $XDG_CONFIG_HOME (the user's) and under
// $XDG_CONFIG_DIRS (the machine's). Every call goes to the disk, so none belongs on the audio thread.
// A file larger than 1 MiB, or a path that is not a regular file, holds no values and is never written; the
// debug output says so once.
namespace platform {

enum class SettingsOwner { User, Machine };

/// Nothing when the value is missing, or damaged.
std::optional<StoredValue> ReadSetting(SettingsOwner owner, std::string_view section, std::string_view name);

/// Changes one value in the user's file, in one step, and keeps what other processes write meanwhile.
/// The file keeps its mode and, where the process may give it away, its owner; a link stays a link and is
/// written through, even to a target that does not exist yet. False when the file stays as it was.
bool WriteSetting(std::string_view section, std::string_view name, const StoredValue& value);

}  // namespace platform
