#include "host/DiskRoom.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int64_t kStatBlockBytes = 512;  // the unit of st_blocks

bool Succeeds(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

void Expect(bool succeeded, const std::string& what) {
    if (!succeeded) {
        throw std::system_error(errno, std::generic_category(), what);
    }
}

}  // namespace

int64_t RoomOf(const fs::path& file) {
    struct stat taken {};
    Expect(stat(file.c_str(), &taken) == 0, file);
    return taken.st_blocks * kStatBlockBytes;
}

int64_t RoomIn(const fs::path& folder) {
    const fs::path place = fs::canonical(folder);
    std::set<ino_t> counted;
    int64_t room = 0;
    const auto count = [&](const fs::path& file) {
        struct stat taken {};
        if (stat(file.c_str(), &taken) == 0 && S_ISREG(taken.st_mode) &&
            counted.insert(taken.st_ino).second) {
            room += taken.st_blocks * kStatBlockBytes;
        }
    };
    for (const fs::directory_entry& entry : fs::directory_iterator(place)) {
        count(entry.path());
    }
    // A file without a name shows here as "#inode (deleted)" in its folder.
    std::error_code gone;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        if (fs::read_symlink(entry.path(), gone).parent_path() == place) {
            count(entry.path());
        }
    }
    return room;
}

SmallDisk::SmallDisk() : m_mount(m_folder / "disk") {
    const fs::path image = m_folder / "disk.img";
    if (geteuid() != 0) {
        m_refusal = "mounting a file system takes root";
        return;
    }
    fs::create_directory(m_mount);
    std::ofstream(image).close();
    fs::resize_file(image, kBytes);
    // None kept for root, so that what root asks for meets the same end as a user's.
    if (!Succeeds("mkfs.ext4 -q -F -m 0 " + image.string()) ||
        !Succeeds("mount -o loop " + image.string() + " " + m_mount.string())) {
        m_refusal =
            "no ext4 file system could be made and mounted here (it takes mkfs.ext4 and a loop device)";
    }
}

SmallDisk::~SmallDisk() {
    if (m_refusal.empty() && !Succeeds("umount " + m_mount.string())) {
        Succeeds("umount --lazy " + m_mount.string());
    }
}

int64_t SmallDisk::Available() const {
    struct statvfs space {};
    Expect(statvfs(m_mount.c_str(), &space) == 0, m_mount);
    return static_cast<int64_t>(space.f_bavail * space.f_frsize);
}

void SmallDisk::ScatterFreeSpace() const {
    // A file over all of it, with every other block taken out again.
    const fs::path path = m_mount / "scattered";
    const int file = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    struct statvfs space {};
    Expect(file >= 0 && fstatvfs(file, &space) == 0, path);
    const auto block = static_cast<int64_t>(space.f_frsize);
    const int64_t length = Available();
    Expect(fallocate(file, 0, 0, length) == 0, path);
    for (int64_t at = 0; at < length; at += 2 * block) {
        Expect(fallocate(file, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, at, block) == 0, path);
    }
    close(file);
}
