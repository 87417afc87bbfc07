#pragma once

#include <string>

/// A file that must not outlive the program: while this lives, a signal that ends the program removes the
/// file first. At most four at a time.
class RemovedOnSignals {
public:
    /// From here on, for every signal that ends a program, except those that whoever started us ignores:
    /// they stay ignored. Interrupt and terminate are taken from a checker's handler too, so that Ctrl-C and
    /// a kill still remove the files; the other signals are left to a checker that watches them already.
    static void Install();

    explicit RemovedOnSignals(std::string path);
    ~RemovedOnSignals();
    RemovedOnSignals(const RemovedOnSignals&) = delete;
    RemovedOnSignals& operator=(const RemovedOnSignals&) = delete;

private:
    const std::string m_path;  ///< the handler reads it, so it stays as it is
};
