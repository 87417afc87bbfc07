#include "host/RemovedOnSignals.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include "host/CatchSignal.h"

namespace {

/// Those whose default action ends the program, less interrupt and terminate.
constexpr std::array kEndingSignals = {SIGHUP,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                                       SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGSTKFLT, SIGXCPU,
                                       SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

// Written by the thread that makes and ends the guards, read by the handler on any thread.
std::array<std::atomic<const char*>, 4> g_paths{};

void RemoveAndEnd(int signal) {
    const int error = errno;
    for (const std::atomic<const char*>& slot : g_paths) {
        if (const char* path = slot) {
            unlink(path);
        }
    }
    errno = error;
    std::signal(signal, SIG_DFL);
    raise(signal);  // delivered as this handler returns
}

}  // namespace

void RemovedOnSignals::Install() {
    // A checker's handler would end the program and leave the files; these two are the user's own.
    for (const int signal : {SIGINT, SIGTERM}) {
        CatchUnlessIgnored(signal, RemoveAndEnd);
    }
    for (const int signal : kEndingSignals) {
        CatchIfDefault(signal, RemoveAndEnd);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        CatchIfDefault(signal, RemoveAndEnd);
    }
}

RemovedOnSignals::RemovedOnSignals(std::string path) : m_path(std::move(path)) {
    for (std::atomic<const char*>& slot : g_paths) {
        const char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, m_path.c_str())) {
            return;
        }
    }
    throw std::logic_error("too many files to remove on signals");
}

RemovedOnSignals::~RemovedOnSignals() {
    for (std::atomic<const char*>& slot : g_paths) {
        const char* mine = m_path.c_str();
        slot.compare_exchange_strong(mine, nullptr);
    }
}
