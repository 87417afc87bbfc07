#pragma once

#include <cstdlib>
#include <string>

#include "support/TempFolder.h"

/// Gives a test settings of its own.
struct FreshSettings {
    FreshSettings() { setenv(kVariable, folder.Path().c_str(), 1); }
    ~FreshSettings() { setenv(kVariable, earlier.c_str(), 1); }

    static constexpr const char* kVariable = "XDG_CONFIG_HOME";
    const std::string earlier = getenv(kVariable);
    const TempFolder folder;
};
