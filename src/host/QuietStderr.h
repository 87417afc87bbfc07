#pragma once

#include <fcntl.h>
#include <unistd.h>

/// While it lives, what libraries write to stderr goes nowhere.
class QuietStderr {
public:
    QuietStderr() : m_nSaved(dup(STDERR_FILENO)) {
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDERR_FILENO);
        close(nowhere);
    }
    ~QuietStderr() {
        dup2(m_nSaved, STDERR_FILENO);
        close(m_nSaved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    const int m_nSaved;
};
