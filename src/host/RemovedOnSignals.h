#pragma once

#include <string>

/// A file that must not outlive the program: while this lives, a signal that ends the program removes the
/// file first. At most four at a time.
class RemovedOnSignals {
public:
    /// From here on. Interrupt and terminate always; every other signal that ends a program unless whoever
    /// started us ignores it, or a checker watches it already.
    static void Install();

    explicit RemovedOnSignals(std::string path);
    ~RemovedOnSignals();
    RemovedOnSignals(const RemovedOnSignals&) = delete;
    RemovedOnSignals& operator=(const RemovedOnSignals&) = delete;

private:
    const std::string m_path;  ///< the handler reads it, so it stays as it is
};
