#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

#include "platform/SettingsFile.h"
#include "support/TempFolder.h"

namespace {

using namespace platform;
using namespace std::string_literals;
namespace fs = std::filesystem;

constexpr size_t kLargestFile = 1 << 20;

class SettingsFile : public testing::Test {
protected:
    SettingsFile() { setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1); }

    static void Put(const fs::path& folder, const std::string& text) {
        fs::create_directories(folder / "vexmo");
        std::ofstream(folder / "vexmo/settings.ini") << text;
    }
    std::string Contents() const {
        return (std::ostringstream() << std::ifstream(home / "vexmo/settings.ini").rdbuf()).str();
    }
    static std::optional<StoredValue> Read(const std::string& name) {
        return ReadSetting(SettingsOwner::User, "s", name);
    }
    static struct stat StatusOf(const fs::path& path) {
        struct stat status {};
        EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
        return status;
    }

    TempFolder home;
};

TEST_F(SettingsFile, IsReadableAndKeepsEveryKindOfValue) {
    const std::pair<std::string, StoredValue> values[] = {
        {"Number", -7}, {"a=b\n[c]", "\"100%\"\n[s]\nNumber = 1"s}, {"Bytes", std::vector<char>{0, -1}}};
    for (const auto& [name, value] : values) {
        ASSERT_TRUE(WriteSetting("s", name, 0));
        ASSERT_TRUE(WriteSetting("s", name, value));
        ASSERT_TRUE(WriteSetting("other", name, 1));
    }
    for (const auto& [name, value] : values) {
        EXPECT_EQ(Read(name), value) << name;
    }
    EXPECT_THAT(Contents(), testing::StartsWith("[s]\nBytes = hex:00ff\n"));
}

TEST_F(SettingsFile, DamagedLinesReadAsMissingAndSurviveAWrite) {
    const std::string damaged =
        "\xff\0junk\n[s]\na = 12x\nb = \"open\nc = hex:0\nd = 99999999999\ne = \"%z\"\n"s;
    Put(home.Path(), damaged + "f = 5\n[cut");
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        EXPECT_EQ(Read(name), std::nullopt) << name;
    }
    EXPECT_EQ(Read("f"), StoredValue(5));
    ASSERT_TRUE(WriteSetting("s", "f", 6));
    EXPECT_EQ(Contents(), damaged + "f = 6\n[cut\n");
}

TEST_F(SettingsFile, TheFirstMachineFolderWithTheValueAnswers) {
    Put(home / "first", "[s]\na = 1\n");
    Put(home / "second", "[s]\na = 2\nb = 3\n");
    setenv("XDG_CONFIG_DIRS", ((home / "first").string() + "::" + (home / "second").string()).c_str(), 1);
    EXPECT_EQ(ReadSetting(SettingsOwner::Machine, "s", "a"), StoredValue(1));
    EXPECT_EQ(ReadSetting(SettingsOwner::Machine, "s", "b"), StoredValue(3));
    EXPECT_EQ(Read("a"), std::nullopt);
}

TEST_F(SettingsFile, AFolderThatCannotBeWrittenAnswersFalse) {
    std::ofstream(home / "vexmo") << "a file in the folder's place";
    EXPECT_FALSE(WriteSetting("s", "a", 1));
    EXPECT_EQ(Read("a"), std::nullopt);
}

TEST_F(SettingsFile, ProcessesThatWriteAtOnceAllKeepTheirValuesAndReadersNeverSeeHalfAFile) {
    constexpr int kWriters = 4;
    constexpr int kValuesEach = 10;
    ASSERT_TRUE(WriteSetting("s", "steady", 1));
    for (int writer = 0; writer < kWriters; ++writer) {
        if (fork() == 0) {
            for (int i = writer * kValuesEach; i < (writer + 1) * kValuesEach; ++i) {
                WriteSetting("s", std::to_string(i), i);
            }
            _exit(0);
        }
    }
    int reads = 0;
    int misses = 0;
    for (int running = kWriters; running > 0; running -= waitpid(-1, nullptr, WNOHANG) > 0 ? 1 : 0) {
        ++reads;
        misses += Read("steady") == StoredValue(1) ? 0 : 1;
    }
    EXPECT_EQ(misses, 0) << "of " << reads << " reads";
    for (int i = 0; i < kWriters * kValuesEach; ++i) {
        EXPECT_EQ(Read(std::to_string(i)), StoredValue(i));
    }
}

TEST_F(SettingsFile, ARewriteKeepsTheFilesModeAndANewFileTakesTheUmask) {
    const mode_t earlier = umask(027);
    ASSERT_TRUE(WriteSetting("s", "a", 1));
    EXPECT_EQ(StatusOf(home / "vexmo/settings.ini").st_mode & 07777, 0640u);
    for (const mode_t mode : {0600, 0604, 0664}) {
        fs::permissions(home / "vexmo/settings.ini", static_cast<fs::perms>(mode));
        ASSERT_TRUE(WriteSetting("s", "a", static_cast<int>(mode)));
        EXPECT_EQ(StatusOf(home / "vexmo/settings.ini").st_mode & 07777, mode) << std::oct << mode;
    }
    umask(earlier);
    EXPECT_EQ(Read("a"), StoredValue(0664));
}

TEST_F(SettingsFile, ARewriteKeepsTheFilesOwnerWhereTheProcessMayGiveItAway) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only a privileged process may give a file away, or take another's";
    }
    constexpr uid_t kSomeoneElse = 65534;
    const fs::path file = home / "vexmo/settings.ini";
    Put(home.Path(), "[s]\na = 1\n");
    ASSERT_EQ(chown(file.c_str(), kSomeoneElse, kSomeoneElse), 0);
    ASSERT_TRUE(WriteSetting("s", "a", 2));
    EXPECT_EQ(StatusOf(file).st_uid, kSomeoneElse);
    EXPECT_EQ(StatusOf(file).st_gid, kSomeoneElse);

    // Someone else may not give it back, and so writes it as their own.
    ASSERT_EQ(chown(file.c_str(), 0, 0), 0);
    fs::permissions(home.Path(), fs::perms::all);
    fs::permissions(home / "vexmo", fs::perms::all);
    const pid_t child = fork();
    if (child == 0) {
        _exit(setgid(kSomeoneElse) == 0 && setuid(kSomeoneElse) == 0 && WriteSetting("s", "a", 3) ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Read("a"), StoredValue(3));
    EXPECT_EQ(StatusOf(file).st_uid, kSomeoneElse);
}

TEST_F(SettingsFile, AWriteGoesThroughLinksToATargetThatNeedNotExistYet) {
    struct Case {
        const char* what;
        std::vector<std::pair<fs::path, fs::path>> links;  ///< in vexmo/, from settings.ini on
        bool targetExists;
        bool written;
    };
    const fs::path target = home / "elsewhere/target.ini";
    const Case cases[] = {
        {"to a file", {{"settings.ini", target}}, true, true},
        {"to no file yet", {{"settings.ini", target}}, false, true},
        {"relative", {{"settings.ini", "../elsewhere/target.ini"}}, false, true},
        {"a chain",
         {{"settings.ini", "step.ini"},
          {"step.ini", "../elsewhere/step.ini"},
          {"../elsewhere/step.ini", "target.ini"}},
         false,
         true},
        {"into a missing folder", {{"settings.ini", home / "missing/target.ini"}}, false, false},
        {"round in a loop", {{"settings.ini", "step.ini"}, {"step.ini", "settings.ini"}}, false, false},
    };
    for (const Case& c : cases) {
        for (const char* folder : {"vexmo", "elsewhere"}) {
            fs::remove_all(home / folder);
            fs::create_directories(home / folder);
        }
        if (c.targetExists) {
            std::ofstream(target) << "[s]\nb = 3\n";
        }
        for (const auto& [from, to] : c.links) {
            fs::create_symlink(to, home / "vexmo" / from);
        }
        EXPECT_EQ(WriteSetting("s", "a", 1), c.written) << c.what;
        for (const auto& [from, to] : c.links) {
            std::error_code noLink;
            EXPECT_EQ(fs::read_symlink(home / "vexmo" / from, noLink), to) << c.what << ": " << from;
        }
        EXPECT_EQ(Read("a"), c.written ? std::optional(StoredValue(1)) : std::nullopt) << c.what;
        EXPECT_EQ(Read("b"), c.targetExists ? std::optional(StoredValue(3)) : std::nullopt) << c.what;
        EXPECT_EQ(fs::exists(target), c.written) << c.what;
        EXPECT_FALSE(fs::exists(home / "missing")) << c.what;
    }
}

TEST_F(SettingsFile, AFileOfOneMebibyteIsReadButNoWriteTakesItPast) {
    const std::string start = "[s]\na = 1\n";
    Put(home.Path(), start + std::string(kLargestFile - start.size() - 1, 'x') + "\n");
    EXPECT_EQ(Read("a"), StoredValue(1));
    EXPECT_TRUE(WriteSetting("s", "a", 2));
    EXPECT_FALSE(WriteSetting("s", "a", 10));
    EXPECT_EQ(Read("a"), StoredValue(2));
    EXPECT_EQ(fs::file_size(home / "vexmo/settings.ini"), kLargestFile);
}

TEST_F(SettingsFile, AFileTooLargeOrNoFileAtAllHoldsNoValuesIsLeftAloneAndIsToldOfOnce) {
    const std::string start = "[s]\na = 1\n";
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
        {"one byte past 1 MiB",
         [&](const fs::path& file) {
             std::ofstream(file) << start << std::string(kLargestFile - start.size() + 1, 'x');
         }},
        {"of 200 MB",
         [&](const fs::path& file) {
             std::ofstream(file) << start;
             fs::resize_file(file, 200'000'000);
         }},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }},
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
    };
    setenv("VEXMO_DEBUG", "1", 1);
    for (const auto& [what, make] : cases) {
        // A folder of its own, since a file is told of once in the process.
        const fs::path folder = home / what;
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        fs::create_directories(folder / "vexmo");
        const fs::path file = folder / "vexmo/settings.ini";
        make(file);
        const struct stat before = StatusOf(file);

        testing::internal::CaptureStderr();
        EXPECT_EQ(Read("a"), std::nullopt) << what;
        EXPECT_FALSE(WriteSetting("s", "a", 2)) << what;
        EXPECT_EQ(Read("a"), std::nullopt) << what;
        const std::string told = testing::internal::GetCapturedStderr();

        EXPECT_THAT(told, testing::StartsWith("Settings: " + file.string() + " ")) << what;
        EXPECT_EQ(std::ranges::count(told, '\n'), 1) << what << ": " << told;
        const struct stat after = StatusOf(file);
        const auto identity = [](const struct stat& s) {
            return std::tuple(s.st_ino, s.st_mode, s.st_size, s.st_mtim.tv_sec, s.st_mtim.tv_nsec);
        };
        EXPECT_EQ(identity(after), identity(before)) << what;
    }
    unsetenv("VEXMO_DEBUG");
}

}  // namespace
