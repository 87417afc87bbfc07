#include "host/PendingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <utility>

namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask
constexpr int kNamingAttempts = 8;

/// Also to a file that is not there yet.
std::filesystem::path FollowLinks(std::filesystem::path path) {
    while (is_symlink(path)) {
        path = path.parent_path() / read_symlink(path);
    }
    return path;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : ".";
}

std::filesystem::path TemporaryName(const std::filesystem::path& target) {
    return target.parent_path() / (".tarvel-host-" + std::to_string(std::random_device()()));
}

/// Where a file without a name can be reached to give it one.
std::string DescriptorPath(int descriptor) {
    return "/proc/self/fd/" + std::to_string(descriptor);
}

}  // namespace

PendingFile::PendingFile(std::string path, Order order) : m_path(std::move(path)) {
    struct stat old {};
    const bool exists = stat(m_path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        if (order == Order::WithSeeks && S_ISFIFO(old.st_mode)) {
            throw WriteFailure("it is a pipe, and a sound file can only be written to a file");
        }
        OpenDirectly(order);
    } else if (exists ? access(m_path.c_str(), W_OK) == 0 : errno == ENOENT) {
        m_target = FollowLinks(m_path);
        if (!OpenUnnamed()) {
            OpenNamed();
        }
    } else {
        Note(false);
    }
    Check();

    if (exists && m_way != Way::Direct) {
        // Not every user and file system can do these, and the sound matters more.
        std::ignore = fchown(m_nDescriptor, old.st_uid, old.st_gid);
        fchmod(m_nDescriptor, old.st_mode & ACCESSPERMS);
    }
}

void PendingFile::OpenDirectly(Order order) {
    m_nDescriptor = open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
    Note(m_nDescriptor >= 0);
    if (order == Order::WithSeeks && m_nDescriptor >= 0 && lseek(m_nDescriptor, 0, SEEK_CUR) < 0) {
        close(std::exchange(m_nDescriptor, -1));
        throw WriteFailure("it is a device that cannot take a sound file");
    }
}

bool PendingFile::OpenUnnamed() {
    m_nDescriptor = open(FolderOf(m_target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
    if (m_nDescriptor < 0) {
        // These two say that the file system or the kernel has no unnamed files; others are the folder's.
        const bool lacksThem = errno == EOPNOTSUPP || errno == EISDIR;
        Note(lacksThem);
        return !lacksThem;
    }
    if (access(DescriptorPath(m_nDescriptor).c_str(), F_OK) != 0) {
        close(std::exchange(m_nDescriptor, -1));  // it could not be named at the end
        return false;
    }
    m_way = Way::Unnamed;
    return true;
}

void PendingFile::OpenNamed() {
    m_way = Way::Named;
    for (int attempt = 0; attempt < kNamingAttempts && m_nDescriptor < 0; ++attempt) {
        const std::filesystem::path name = TemporaryName(m_target);
        m_removal.emplace(name);  // before it exists, so that no signal comes in between
        m_nDescriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (m_nDescriptor >= 0) {
            m_temporary = name;
        } else if (m_removal.reset(); errno != EEXIST) {
            break;
        }
    }
    Note(m_nDescriptor >= 0);
}

PendingFile::~PendingFile() {
    if (m_nDescriptor >= 0) {
        close(m_nDescriptor);
    }
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
    }
}

Failure PendingFile::WriteFailure(const std::string& reason) const {
    return Failure("cannot write " + m_path + ": " + reason);
}

void PendingFile::Reserve(int64_t bytes) {
    struct statvfs space {};
    if (m_way == Way::Direct || m_nDescriptor < 0 || bytes <= 0 || fstatvfs(m_nDescriptor, &space) != 0 ||
        space.f_frsize == 0) {
        return;
    }
    // Room set aside only spares work, so it must not take what others need: on ext4 a reservation that
    // cannot be had takes all there is before it fails, and root's would go on into the room kept for root.
    const uint64_t blocks = (static_cast<uint64_t>(bytes) - 1) / space.f_frsize + 1;
    if (blocks > space.f_bavail) {
        return;
    }
    m_bReserved = true;
    if (fallocate(m_nDescriptor, FALLOC_FL_KEEP_SIZE, 0, bytes) != 0) {
        GiveBack();  // ext4 keeps what it set aside before it ran out
    }
}

bool PendingFile::GiveBack() const {
    // Even at the length that it has, on ext4, XFS, Btrfs and tmpfs alike; a hole punched past the end frees
    // nothing on ext4.
    struct stat file {};
    return fstat(m_nDescriptor, &file) == 0 && ftruncate(m_nDescriptor, file.st_size) == 0;
}

void PendingFile::Write(std::span<const uint8_t> bytes) {
    while (!bytes.empty() && m_nError == 0) {
        const ssize_t written = write(m_nDescriptor, bytes.data(), bytes.size());
        Note(written >= 0 || errno == EINTR);
        bytes = bytes.subspan(std::max<ssize_t>(written, 0));
    }
}

int64_t PendingFile::Seek(int64_t offset, int whence) {
    const int64_t position = lseek(m_nDescriptor, offset, whence);
    Note(position >= 0);
    return position;
}

void PendingFile::Note(bool succeeded) {
    if (!succeeded && m_nError == 0) {
        m_nError = errno;
    }
}

void PendingFile::Check() const {
    if (m_nError != 0) {
        throw WriteFailure(std::strerror(m_nError));
    }
}

void PendingFile::Finish() {
    if (m_nDescriptor >= 0 && !std::exchange(m_bFinished, true)) {
        if (m_bReserved) {
            Note(GiveBack());
        }
        Note(m_way == Way::Direct || fsync(m_nDescriptor) == 0);
        if (m_way != Way::Unnamed) {  // which is named through its descriptor
            Note(close(std::exchange(m_nDescriptor, -1)) == 0);
        }
    }
    Check();
}

void PendingFile::Commit() {
    Finish();
    if (m_way == Way::Unnamed) {
        Name();
    }
    if (m_way != Way::Direct) {
        Note(m_nError != 0 || rename(m_temporary.c_str(), m_target.c_str()) == 0);
    }
    Check();
    m_temporary.clear();
    m_removal.reset();
}

void PendingFile::Name() {
    for (int attempt = 0; attempt < kNamingAttempts && m_temporary.empty(); ++attempt) {
        const std::filesystem::path name = TemporaryName(m_target);
        m_removal.emplace(name);
        if (linkat(AT_FDCWD, DescriptorPath(m_nDescriptor).c_str(), AT_FDCWD, name.c_str(),
                   AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = name;
        } else if (m_removal.reset(); errno != EEXIST) {
            break;
        }
    }
    Note(!m_temporary.empty());
    Note(close(std::exchange(m_nDescriptor, -1)) == 0);
}
