#include <fcntl.h>
#include <gmock/gmock.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <functional>
#include <set>

#include "host/DiskRoom.h"
#include "host/HostProcess.h"
#include "host/PendingFile.h"
#include "support/FreshProcess.h"

namespace fs = std::filesystem;

namespace {

enum class Way { Unnamed, Named };

constexpr int64_t kReservedBytes = 1 << 20;

/// From here on this process finds no unnamed files, as on a file system that has none.
void LoseUnnamedFiles() {
    // openat(2) asked for one answers as such a file system does.
    constexpr uint32_t kUnnamed = O_TMPFILE & ~O_DIRECTORY;
    std::array filter = std::to_array<sock_filter>({
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kUnnamed, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    });
    const sock_fprog program = {.len = filter.size(), .filter = filter.data()};
    ASSERT_EQ(prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0), 0);
    ASSERT_EQ(prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program), 0);
}

/// Runs `body` in a process of its own, where pending files are made the `way` given, which must end as
/// `ending` says. A failure in `body` fails the test.
void InAChild(Way way, const std::function<bool(int)>& ending, const std::function<void()>& body) {
    const auto run = [&] {
        if (way == Way::Named) {
            LoseUnnamedFiles();
        }
        body();
    };
    EXPECT_EXIT(RunAndExit(run), ending, "");
}

std::set<fs::path> Names(const fs::path& folder) {
    std::set<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename());
    }
    return names;
}

const char* NameOf(Way way) {
    return way == Way::Named ? "named" : "unnamed";
}

}  // namespace

// Once it ends, a pending file keeps no more room than its bytes take: a committed one takes no more than a
// plain copy of it, and one dropped or removed on a signal leaves nothing, named or not.
TEST(PendingFile, RoomSetAsideLastsOnlyWhileItIsPending) {
    enum class End { Committed, Dropped, Signalled };
    const TempFolder folder;
    const TempFolder copies;  // on the same file system
    const std::vector<uint8_t> bytes(10'000, 'x');
    WriteBytes(copies / "copy", std::string(bytes.begin(), bytes.end()));
    const std::vector<std::pair<End, const char*>> ends = {
        {End::Committed, "committed"}, {End::Dropped, "dropped"}, {End::Signalled, "signalled"}};
    for (const Way way : {Way::Unnamed, Way::Named}) {
        for (const auto& [end, ended] : ends) {
            SCOPED_TRACE(testing::Message() << NameOf(way) << ", " << ended);
            const auto ending = end == End::Signalled
                                    ? std::function<bool(int)>(testing::KilledBySignal(SIGTERM))
                                    : testing::ExitedWithCode(0);
            InAChild(way, ending, [&] {
                PendingFile::RemoveOnSignals();
                std::optional<PendingFile> file(std::in_place, folder / "out");
                file->Reserve(kReservedBytes);
                EXPECT_GE(RoomIn(folder.Path()), kReservedBytes);
                file->Write(bytes);
                switch (end) {
                    case End::Committed: file->Commit(); break;
                    case End::Dropped: file.reset(); break;
                    case End::Signalled: raise(SIGTERM);
                }
                EXPECT_LE(RoomIn(folder.Path()), end == End::Committed ? RoomOf(copies / "copy") : 0);
            });
            EXPECT_EQ(Names(folder.Path()),
                      end == End::Committed ? std::set<fs::path>{"out"} : std::set<fs::path>{});
            fs::remove(folder / "out");
        }
    }
}

// Where ext4 cannot set all the room aside, it takes what it can and keeps it: the disk would stay full
// until the file went.
TEST(PendingFile, AReservationThatTheDiskCannotHoldLeavesItsFreeSpaceAsItWas) {
    const SmallDisk disk;
    if (!disk.Refusal().empty()) {
        GTEST_SKIP() << disk.Refusal();
    }
    disk.ScatterFreeSpace();
    const fs::path folder = disk.Path() / "out";
    fs::create_directory(folder);
    const int64_t free = disk.Available();
    {
        SCOPED_TRACE("ext4 takes part of a reservation of all of it, and fails");
        const int probe = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(probe, 0);
        EXPECT_NE(fallocate(probe, FALLOC_FL_KEEP_SIZE, 0, free), 0);
        EXPECT_GT(RoomIn(folder), 0) << "part of the room is taken";
        close(probe);
        ASSERT_EQ(disk.Available(), free);
    }

    const std::vector<std::tuple<const char*, int64_t, bool>> reservations = {
        {"half the free space", free / 2, true},
        {"all the free space", free, false},
        {"far beyond the disk", 64 * SmallDisk::kBytes, false},
    };
    for (const Way way : {Way::Unnamed, Way::Named}) {
        for (const auto& [what, bytes, held] : reservations) {
            SCOPED_TRACE(testing::Message() << what << ", " << NameOf(way));
            InAChild(way, testing::ExitedWithCode(0), [&] {
                std::optional<PendingFile> file(std::in_place, folder / "out.wav");
                file->Reserve(bytes);
                if (held) {
                    EXPECT_LE(disk.Available(), free - bytes);
                } else {
                    EXPECT_EQ(disk.Available(), free);
                }
                file->Finish();
                EXPECT_EQ(disk.Available(), free) << "once finished";
                file.reset();
                EXPECT_EQ(disk.Available(), free) << "once dropped";
            });
        }
    }
}
