#pragma once

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

/// Ends a command. Its text is the one line that the user reads.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// "cannot write out.wav: No space left on device"
inline Failure SystemFailure(const std::string& what, int error = errno) {
    return Failure(what + ": " + std::strerror(error));
}

/// One line for the user, on stderr.
void Tell(const std::string& line);
