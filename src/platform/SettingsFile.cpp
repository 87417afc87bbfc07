#include "platform/SettingsFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/SpecialFolder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "vexmo/settings.ini";
constexpr const char* kDefaultMachineFolders = "/etc/xdg";
// As many as the system itself follows in one path.
constexpr int kMostLinks = 40;
// What a new file gets, under the umask.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kFileModeBits = 07777;

class Descriptor {
public:
    Descriptor(const fs::path& path, int flags, mode_t mode = 0)
        : m_number(open(path.c_str(), flags | O_CLOEXEC, mode)) {}
    ~Descriptor() {
        if (m_number >= 0) {
            close(m_number);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    /// Negative when the file did not open (errno tells why); every system call then fails.
    int Number() const { return m_number; }

private:
    int m_number;
};

std::vector<fs::path> FilesOf(SettingsOwner owner) {
    if (owner == SettingsOwner::User) {
        const auto folder = SpecialFolderPath(SpecialFolder::Settings);
        return folder ? std::vector{*folder / kFileName} : std::vector<fs::path>();
    }
    const char* list = std::getenv("XDG_CONFIG_DIRS");
    std::istringstream folders(list && *list ? list : kDefaultMachineFolders);
    std::vector<fs::path> files;
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.starts_with('/')) {
            files.push_back(fs::path(folder) / kFileName);
        }
    }
    return files;
}

// A missing file is an empty one. One that cannot be read is nothing, so that it is never replaced.
std::optional<SettingsText> Load(const fs::path& file) {
    std::error_code error;
    const uintmax_t size = fs::file_size(file, error);
    if (error) {
        return error == std::errc::no_such_file_or_directory ? std::optional(SettingsText("")) : std::nullopt;
    }
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    // Streamed to its end: another process may have put a new file in place since the size was taken.
    if (size > 0 && !(text << stream.rdbuf())) {
        return std::nullopt;
    }
    return SettingsText(text.str());
}

// Where a write to `path` lands: at the end of its links, resolved as the system resolves them, whether or
// not the file there exists yet. Nothing when the links go round.
std::optional<fs::path> ThroughLinks(fs::path path) {
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0) {
            return errno == ENOENT ? std::optional(path) : std::nullopt;
        }
        if (!S_ISLNK(status.st_mode)) {
            return path;
        }
        std::error_code error;
        const fs::path target = fs::read_symlink(path, error);
        if (error) {
            return std::nullopt;
        }
        // A relative target starts from the link's folder; an absolute one replaces the path.
        path = path.parent_path() / target;
    }
    return std::nullopt;
}

// The new file gets the old one's mode, and its owner where the process may give it away; a file that is
// new gets the usual mode under the umask. The draft is never more open than the old file, not even before
// its mode is set, since a descriptor opened meanwhile could read whatever is written later.
bool Replace(const fs::path& file, const std::string& text) {
    const fs::path draft = file.string() + ".new";
    struct stat old {};
    const bool existed = stat(file.c_str(), &old) == 0;
    // A draft that a write cut short left behind has a mode of its own.
    unlink(draft.c_str());
    const Descriptor out(draft, O_WRONLY | O_CREAT | O_EXCL,
                         existed ? old.st_mode & kFileModeBits : kNewFileMode);
    const bool owned = !existed || fchown(out.Number(), old.st_uid, old.st_gid) == 0 || errno == EPERM;
    const bool done = owned && (!existed || fchmod(out.Number(), old.st_mode & kFileModeBits) == 0) &&
                      write(out.Number(), text.data(), text.size()) == std::ssize(text) &&
                      fsync(out.Number()) == 0 && rename(draft.c_str(), file.c_str()) == 0;
    if (!done) {
        unlink(draft.c_str());
    }
    return done;
}

}  // namespace

std::optional<StoredValue> ReadSetting(SettingsOwner owner, std::string_view section, std::string_view name) {
    for (const fs::path& file : FilesOf(owner)) {
        const auto settings = Load(file);
        if (auto value = settings ? settings->Get(section, name) : std::nullopt) {
            return value;
        }
    }
    return std::nullopt;
}

bool WriteSetting(std::string_view section, std::string_view name, const StoredValue& value) {
    const std::vector<fs::path> files = FilesOf(SettingsOwner::User);
    if (files.empty()) {
        return false;
    }
    std::error_code ignored;
    fs::create_directories(files.front().parent_path(), ignored);
    // A file that the user has linked elsewhere stays linked, even while its target does not exist yet.
    const auto file = ThroughLinks(files.front());
    if (!file) {
        return false;
    }

    // The folder carries the lock, because every write replaces the file.
    const Descriptor folder(file->parent_path(), O_RDONLY | O_DIRECTORY);
    if (TEMP_FAILURE_RETRY(flock(folder.Number(), LOCK_EX)) != 0) {
        return false;
    }
    auto settings = Load(*file);
    if (!settings) {
        return false;
    }
    settings->Set(section, name, value);
    return Replace(*file, settings->Text());
}

}  // namespace platform
