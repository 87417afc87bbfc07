#pragma once

#include <source_location>
#include <type_traits>

/// Where every swallowed exception ends, with the signature of the operation that it left. It does nothing:
/// it is the place for a breakpoint.
void ReportCaughtException(const char* where) noexcept;

/// Runs `body` so that no exception reaches a host, a thread or a window. After an exception the answer is
/// zero, false or null.
template <class Body>
std::invoke_result_t<Body> Guarded(Body&& body,
                                   std::source_location where = std::source_location::current()) noexcept {
    try {
        return body();
    } catch (...) {
        ReportCaughtException(where.function_name());
        return std::invoke_result_t<Body>();
    }
}
