#include <gmock/gmock.h>

#include <fstream>
#include <thread>

#include "Helpers/base/PersistentStorage.h"
#include "support/MessageLog.h"
#include "support/TempFolder.h"

namespace {

using Storage = CPersistentStorage;

class PersistentStorage : public testing::Test {
protected:
    PersistentStorage() {
        setenv("XDG_CONFIG_HOME", (folder / "user").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", folder.Path().c_str(), 1);
    }

    TempFolder folder;
};

TEST_F(PersistentStorage, TheUsersValueHidesTheMachines) {
    std::filesystem::create_directory(folder / "vexmo");
    std::ofstream(folder / "vexmo/settings.ini")
        << "[SOFTWARE\\Vexmo Audio]\nShared = 3\n[SOFTWARE\\Vexmo Audio\\TestProduct]\nOwn = 4\n";

    EXPECT_EQ(Storage::QueryMakerInt("Shared", -1), 3);
    EXPECT_EQ(Storage::QueryMakerInt("Own", -1), -1);
    EXPECT_EQ(QueryStoredIntOrDefault("Own", -1), 4);
    ASSERT_TRUE(Storage::StoreProductInt("Own", 5));
    EXPECT_EQ(QueryStoredIntOrDefault("Own", -1), 5);
}

TEST_F(PersistentStorage, AValueIsReadAsAnyTypeButNeverPastItsEnd) {
    Storage::StoreProductBinary("Largest", std::string(1024, 'x'));
    Storage::StoreProductBinary("TooLarge", std::string(1025, 'x'));
    Storage::StoreProductBinary("Short", std::string("abc"));
    Storage::StoreProductString("Text", "abc");

    EXPECT_EQ(Storage::QueryProductString("Largest"), std::string(1024, 'x'));
    EXPECT_STREQ(Storage::QueryProductString("Short"), "abc");
    EXPECT_EQ(Storage::QueryProductBinary("TooLarge").data(), nullptr);
    EXPECT_EQ(QueryStoredIntOrDefault("Short", -1), -1);
    EXPECT_EQ(QueryStoredIntOrDefault("Text", -1), 0x00636261);

    const char* mine = Storage::QueryProductString("Text");
    std::jthread([] { Storage::QueryProductString("Largest"); }).join();
    EXPECT_STREQ(mine, "abc");
}

TEST_F(PersistentStorage, AnInstalledFileLoadsOrTheUserIsToldWhyNot) {
    MessageLog log;
    const auto complaintAbout = [&](const char* name) {
        log.entries.clear();
        EXPECT_TRUE(Storage::LoadInstalledFileIntoMemory(name).empty());
        return log.entries.at(0).title + ": " + log.entries.at(0).text;
    };
    std::ofstream(folder / "good") << "abc";
    std::ofstream(folder / "empty") << "";
    std::ofstream(folder / "large") << std::string(524289, 'x');

    EXPECT_EQ(complaintAbout("good"), "File Error: Unable to find file 'good' from the install directory.");
    Storage::StoreProductString("Install Folder", folder.Path().string());
    EXPECT_THAT(Storage::LoadInstalledFileIntoMemory("good"), testing::ElementsAre('a', 'b', 'c'));
    EXPECT_THAT(complaintAbout("x.png"), testing::HasSubstr("Unable to find file 'x.png'"));
    EXPECT_THAT(complaintAbout("empty"), testing::HasSubstr("There has been a problem loading 'empty'"));
    EXPECT_THAT(complaintAbout("large"), testing::HasSubstr("There has been a problem loading 'large'"));
}

}  // namespace
