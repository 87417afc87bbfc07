#include "support/DragSource.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

#include "support/Screen.h"
#include "support/VirtualDisplay.h"

namespace {

constexpr uint32_t kGreen = 0x00ff00;

}  // namespace

DragSource::DragSource(std::string upper, std::string lower) {
    UseVirtualDisplay();
    std::string program = DRAG_SOURCE_PROGRAM;
    char* const arguments[] = {program.data(), upper.data(), lower.data(), nullptr};
    if (posix_spawn(&m_process, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        throw std::runtime_error("cannot start " + program);
    }
}

DragSource::~DragSource() {
    kill(m_process, SIGKILL);
    waitpid(m_process, nullptr, 0);
}

bool DragSource::IsReady() {
    return ScreenPixels(kArea).front() == kGreen;
}
