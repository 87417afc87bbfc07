#include "host/CatchSignal.h"

#include <csignal>

namespace {

enum class Disposition { Default, Ignored, Handled };

/// Asked before a handler is set, so that a signal in between meets what the program had.
Disposition DispositionOf(int signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0) {
        return Disposition::Handled;
    }
    return current.sa_handler == SIG_DFL   ? Disposition::Default
           : current.sa_handler == SIG_IGN ? Disposition::Ignored
                                           : Disposition::Handled;
}

}  // namespace

void CatchUnlessIgnored(int signal, SignalHandler handler) {
    if (DispositionOf(signal) != Disposition::Ignored) {
        std::signal(signal, handler);
    }
}

void CatchIfDefault(int signal, SignalHandler handler) {
    if (DispositionOf(signal) == Disposition::Default) {
        std::signal(signal, handler);
    }
}
