#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARVEL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARVEL_SANITIZED 1
#endif
#endif

/// While it lives, what the sound-file library prints of damage it meets (on stdout and stderr both, in some
/// of its decoders) goes nowhere, so that the user reads only the one line that tells of it. A sanitizer's
/// report is kept: in such a build stderr stays open.
class QuietLibrary {
public:
    QuietLibrary() {
        std::fflush(stdout);
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        for (size_t i = 0; i < kStreams.size(); ++i) {
            m_saved[i] = dup(kStreams[i]);
            dup2(nowhere, kStreams[i]);
        }
        close(nowhere);
    }
    ~QuietLibrary() {
        std::fflush(stdout);  // what the library printed there is still in its buffer
        for (size_t i = 0; i < kStreams.size(); ++i) {
            dup2(m_saved[i], kStreams[i]);
            close(m_saved[i]);
        }
    }
    QuietLibrary(const QuietLibrary&) = delete;
    QuietLibrary& operator=(const QuietLibrary&) = delete;

private:
#ifdef TARVEL_SANITIZED
    static constexpr std::array kStreams = {STDOUT_FILENO};
#else
    static constexpr std::array kStreams = {STDOUT_FILENO, STDERR_FILENO};
#endif
    std::array<int, kStreams.size()> m_saved{};
};
