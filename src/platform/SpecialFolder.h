#pragma once

#include <filesystem>
#include <optional>

namespace platform {

/// The user's own folders.
enum class SpecialFolder { Home, Settings, Data, Cache };

/// Where the folder belongs, whether or not it exists. Nothing when the user has no home.
std::optional<std::filesystem::path> SpecialFolderPath(SpecialFolder folder);

}  // namespace platform
