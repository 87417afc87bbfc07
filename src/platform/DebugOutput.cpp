#include "platform/DebugOutput.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

bool IsDebugOutputOn() {
    return std::getenv("VEXMO_DEBUG") != nullptr;
}

void DebugOutput(std::string_view text) {
    if (IsDebugOutputOn()) {
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
}

}  // namespace platform
