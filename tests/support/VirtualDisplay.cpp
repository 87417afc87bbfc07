#include "support/VirtualDisplay.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void BecomeServer(const std::string& reportTo) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    dup2(nowhere, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", reportTo.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
           "-noreset", nullptr);
    _exit(EXIT_FAILURE);
}

std::string StartServer() {
    std::array<int, 2> ends{};
    if (pipe(ends.data()) != 0) {
        throw std::runtime_error("no pipe to Xvfb");
    }
    const std::string reportTo = std::to_string(ends[1]);
    if (fork() == 0) {
        BecomeServer(reportTo);
    }
    close(ends[1]);

    // The server picks a free display and writes its number once it takes clients.
    std::string number;
    for (char digit = 0; read(ends[0], &digit, 1) == 1 && digit != '\n';) {
        number += digit;
    }
    close(ends[0]);
    if (number.empty()) {
        throw std::runtime_error("Xvfb did not start");
    }
    return ":" + number;
}

}  // namespace

void UseVirtualDisplay() {
    static const std::string display = StartServer();
    setenv("DISPLAY", display.c_str(), 1);
}
