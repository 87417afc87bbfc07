#include "platform/DebugOutput.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void DebugOutput(std::string_view text) {
    if (std::getenv("VEXMO_DEBUG")) {
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
}

}  // namespace platform
