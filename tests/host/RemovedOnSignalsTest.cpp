#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include "host/HostProcess.h"
#include "host/RemovedOnSignals.h"
#include "support/TempFolder.h"

namespace {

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

[[noreturn]] void EndBy(int signal, const std::filesystem::path& kept, const std::filesystem::path& pending) {
    const rlimit noCore = {.rlim_cur = 0, .rlim_max = 0};
    setrlimit(RLIMIT_CORE, &noCore);
    RemovedOnSignals::Install();
    WriteBytes(kept, "mine");
    WriteBytes(pending, "half");
    const RemovedOnSignals removal(pending);
    raise(signal);
    std::abort();
}

}  // namespace

// Where a file system has no unnamed files, a pending file has a name until it is committed.
TEST(RemovedOnSignals, EverySignalThatEndsTheProgramRemovesTheFilesFirst) {
    const TempFolder folder;
    for (const int signal : EndingSignals()) {
        SCOPED_TRACE(strsignal(signal));
        const std::filesystem::path kept = folder / "kept";
        const std::filesystem::path pending = folder / "pending";
        EXPECT_EXIT(EndBy(signal, kept, pending), testing::KilledBySignal(signal), "");
        EXPECT_TRUE(std::filesystem::exists(kept));
        EXPECT_FALSE(std::filesystem::exists(pending));
    }
}
