#pragma once

/// Tells the user and the debug output of a broken assumption, and answers 0. A site that fails twice in a
/// row (known by the address of `expression`) is reported once; a failure during a report is not reported.
int AssertionFailed(const char* file, int line, const char* function, const char* expression);

/// Lets the next failure be reported whatever its site: for a test, which starts as if none had failed.
void ForgetReportedAssertion();

/// True when `condition` holds; otherwise reports it and is false. The program goes on either way.
#define VX_ASSERT_IN(function, condition) \
    ((condition) || AssertionFailed(__FILE__, __LINE__, function, #condition) != 0)
#define VX_ASSERT(condition) VX_ASSERT_IN(__func__, condition)
