#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/OpenUrl.h"
#include "support/RealInput.h"
#include "support/TempFolder.h"

TEST(OpenUrl, HandsTheAddressUntouchedToTheDesktopAndLeavesNoChild) {
    const TempFolder folder;
    const std::string path = getenv("PATH");
    setenv("PATH", (folder / "").c_str(), 1);
    EXPECT_FALSE(platform::OpenUrl("https://example.org/"));

    std::ofstream(folder / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$#:$1\" > \"$0.log\"\n";
    std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
    EXPECT_FALSE(platform::OpenUrl("--help"));
    EXPECT_FALSE(platform::OpenUrl("file:///bin/sh"));

    const std::string url = "https://example.org/?a=b c&d=$(e);'f'";
    EXPECT_TRUE(platform::OpenUrl(url));
    setenv("PATH", path.c_str(), 1);

    std::string logged;
    EXPECT_TRUE(
        PumpUntil([&] { return std::getline(std::ifstream(folder / "xdg-open.log"), logged).good(); }));
    EXPECT_EQ(logged, "1:" + url);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}
