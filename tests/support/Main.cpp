#include <gmock/gmock.h>

#include <cstdlib>

#include "support/TempFolder.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);

    // No test touches the user's settings or screen. One that needs a display calls UseVirtualDisplay.
    const TempFolder home;
    setenv("XDG_CONFIG_HOME", (home / "user").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (home / "machine").c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("VEXMO_DEBUG");

    return RUN_ALL_TESTS();
}
