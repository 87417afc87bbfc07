#include <gmock/gmock.h>

#include <cstdlib>

#include "Helpers/base/Assert.h"
#include "support/TempFolder.h"

namespace {

// Each test starts as if no assertion had failed before it, in whatever order the tests run.
struct ForgetAssertionsBetweenTests final : testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { ForgetReportedAssertion(); }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ForgetAssertionsBetweenTests);

    // No test touches the user's settings or screen. One that needs a display calls UseVirtualDisplay.
    const TempFolder home;
    setenv("XDG_CONFIG_HOME", (home / "user").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (home / "machine").c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("VEXMO_DEBUG");

    return RUN_ALL_TESTS();
}
