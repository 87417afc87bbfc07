#include <gmock/gmock.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <vector>

#include "host/HostProcess.h"
#include "host/RemovedOnSignals.h"
#include "support/TempFolder.h"

namespace {

constexpr int kLivedOn = 0;
constexpr int kCheckerEnded = 3;

std::vector<int> EndingSignals() {
    std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGUSR1,  SIGUSR2,      SIGPIPE,
                                SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,  SIGXFSZ,      SIGVTALRM,
                                SIGPROF, SIGIO,   SIGPWR,    SIGRTMIN, SIGRTMIN + 1, SIGRTMAX};
    // The sanitizers watch for these themselves, and keep them.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    signals.insert(signals.end(), {SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS});
#endif
    return signals;
}

/// Stands for a sanitizer, which reports and ends the program its own way.
void CheckerHandler(int /*signal*/) {
    _exit(kCheckerEnded);
}

/// `before` is how the signal is handled when the program starts: SIG_DFL, SIG_IGN or a handler.
[[noreturn]] void Raise(int signal, void (*before)(int), const std::filesystem::path& kept,
                        const std::filesystem::path& pending) {
    const rlimit noCore = {.rlim_cur = 0, .rlim_max = 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(signal, before);
    RemovedOnSignals::Install();
    WriteBytes(kept, "mine");
    WriteBytes(pending, "half");
    const RemovedOnSignals removal(pending);
    raise(signal);
    _exit(kLivedOn);
}

}  // namespace

// Where a file system has no unnamed files, a pending file has a name until it is committed.
TEST(RemovedOnSignals, EverySignalThatEndsTheProgramRemovesTheFilesFirst) {
    const TempFolder folder;
    for (const int signal : EndingSignals()) {
        SCOPED_TRACE(strsignal(signal));
        const std::filesystem::path kept = folder / "kept";
        const std::filesystem::path pending = folder / "pending";
        EXPECT_EXIT(Raise(signal, SIG_DFL, kept, pending), testing::KilledBySignal(signal), "");
        EXPECT_TRUE(std::filesystem::exists(kept));
        EXPECT_FALSE(std::filesystem::exists(pending));
    }
}

// As a script asks with `trap '' TERM`, or of a job that it starts in the background.
TEST(RemovedOnSignals, ASignalThatWhoeverStartedUsIgnoresStaysIgnored) {
    const TempFolder folder;
    for (const int signal : EndingSignals()) {
        SCOPED_TRACE(strsignal(signal));
        EXPECT_EXIT(Raise(signal, SIG_IGN, folder / "kept", folder / "pending"),
                    testing::ExitedWithCode(kLivedOn), "");
    }
}

// The user's Ctrl-C and kill must leave nothing behind even then; a checker's report on the others stands.
TEST(RemovedOnSignals, ACheckersHandlerKeepsEverySignalButInterruptAndTerminate) {
    const TempFolder folder;
    const std::vector<std::tuple<int, std::function<bool(int)>, bool>> cases = {
        {SIGINT, testing::KilledBySignal(SIGINT), false},
        {SIGTERM, testing::KilledBySignal(SIGTERM), false},
        {SIGHUP, testing::ExitedWithCode(kCheckerEnded), true},
        {SIGUSR1, testing::ExitedWithCode(kCheckerEnded), true}};
    for (const auto& [signal, ending, kept] : cases) {
        SCOPED_TRACE(strsignal(signal));
        const std::filesystem::path pending = folder / "pending";
        EXPECT_EXIT(Raise(signal, CheckerHandler, folder / "kept", pending), ending, "");
        EXPECT_EQ(std::filesystem::exists(pending), kept);
        std::filesystem::remove(pending);
    }
}
