#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

/// In the fresh process: runs `body`, writes its failures to stderr, where the test shows them (the usual
/// report is silent there), and ends at once, for what the program leaves at its end is no business of it.
template <class Body>
[[noreturn]] void RunAndExit(Body& body) {
    testing::TestPartResultArray failures;
    {
        const testing::ScopedFakeTestPartResultReporter record(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
        body();
    }
    std::ostringstream report;
    for (int i = 0; i < failures.size(); ++i) {
        report << failures.GetTestPartResult(i) << '\n';
    }
    std::fputs(report.str().c_str(), stderr);
    _exit(failures.size() == 0 ? EXIT_SUCCESS : EXIT_FAILURE);
}

/// Runs `body` where nothing else of the test program has run before it: in the program started again for
/// the current test alone. For what holds once per process, such as the first connection to a display. A
/// failure in `body` fails the test, and its message shows.
template <class Body>
void InAFreshProcess(Body body) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fork would carry on from what has run so far
    EXPECT_EXIT(RunAndExit(body), testing::ExitedWithCode(EXIT_SUCCESS), "");
    GTEST_FLAG_SET(death_test_style, style);
}
