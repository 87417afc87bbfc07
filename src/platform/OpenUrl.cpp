#include "platform/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

std::function<bool(std::string_view)> g_opener;

// Runs in a forked child, so it calls nothing that allocates.
[[noreturn]] void StartAndExit(const std::array<char*, 3>& arguments) {
    // The browser inherits neither the host's blocked signals, nor its terminal, nor its open devices.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigprocmask(SIG_SETMASK, &noSignals, nullptr);
    setsid();
    closefrom(STDERR_FILENO + 1);

    pid_t opener = 0;
    const int error = posix_spawnp(&opener, arguments[0], nullptr, nullptr, arguments.data(), environ);
    _exit(error == 0 ? EXIT_SUCCESS : EXIT_FAILURE);
}

// The opener may live as long as the browser. As a grandchild it is the system's to wait for, not ours.
bool StartOpener(std::string url) {
    std::string program = "xdg-open";
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        StartAndExit({program.data(), url.data(), nullptr});
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS;
}

}  // namespace

bool OpenUrl(std::string_view url) {
    // The opener would take anything else for an option, or for a file to run.
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        return false;
    }
    return g_opener ? g_opener(url) : StartOpener(std::string(url));
}

void ReplaceUrlOpener(std::function<bool(std::string_view)> opener) {
    g_opener = std::move(opener);
}

}  // namespace platform
