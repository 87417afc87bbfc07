#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/OpenUrl.h"
#include "support/RealInput.h"
#include "support/TempFolder.h"

namespace {

// The processes, finished or not, whose parent this one is. Earlier tests may have left a display server.
std::set<std::string> Children() {
    std::set<std::string> children;
    const std::string self = std::to_string(getpid());
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        std::string stat;
        std::getline(std::ifstream(process.path() / "stat"), stat);
        // After the name in parentheses come the state and the parent.
        std::istringstream fields(stat.substr(stat.rfind(')') + 1));
        std::string state;
        std::string parent;
        if (fields >> state >> parent && parent == self) {
            children.insert(process.path().filename());
        }
    }
    return children;
}

}  // namespace

TEST(OpenUrl, HandsTheAddressUntouchedToTheDesktopAndLeavesNoChild) {
    const std::set<std::string> children = Children();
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
    EXPECT_EQ(Children(), children);
}
