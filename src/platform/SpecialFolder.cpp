#include "platform/SpecialFolder.h"

#include <cstdlib>

namespace platform {
namespace {

using Path = std::filesystem::path;

// A relative path would follow the host's working folder, so it counts as not set.
std::optional<Path> FromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value == '/' ? std::optional<Path>(value) : std::nullopt;
}

std::optional<Path> FromEnvironmentOrHome(const char* variable, const char* underHome) {
    if (auto path = FromEnvironment(variable)) {
        return path;
    }
    const auto home = FromEnvironment("HOME");
    return home ? std::optional(*home / underHome) : std::nullopt;
}

}  // namespace

std::optional<Path> SpecialFolderPath(SpecialFolder folder) {
    switch (folder) {
        case SpecialFolder::Home: return FromEnvironment("HOME");
        case SpecialFolder::Settings: return FromEnvironmentOrHome("XDG_CONFIG_HOME", ".config");
        case SpecialFolder::Data: return FromEnvironmentOrHome("XDG_DATA_HOME", ".local/share");
        case SpecialFolder::Cache: return FromEnvironmentOrHome("XDG_CACHE_HOME", ".cache");
    }
    return std::nullopt;
}

}  // namespace platform
