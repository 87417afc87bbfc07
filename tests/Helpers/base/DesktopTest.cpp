#include <gtest/gtest.h>

#include <fstream>

#include "Helpers/base/Desktop.h"
#include "support/TempFolder.h"

namespace {

TEST(Desktop, ASpecialFolderIsCreatedOrElseTheFallbackAnswers) {
    const TempFolder home;
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_CACHE_HOME", "relative", 1);
    EXPECT_EQ(GetSpecialFolder(platform::SpecialFolder::Cache), home / ".cache");
    EXPECT_TRUE(std::filesystem::is_directory(home / ".cache"));

    std::ofstream(home / "file") << "in the way";
    setenv("XDG_DATA_HOME", (home / "file/data").c_str(), 1);
    EXPECT_STREQ(GetSpecialFolder(platform::SpecialFolder::Data), "C:");
}

}  // namespace
