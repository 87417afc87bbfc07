#include "platform/SettingsFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/DebugOutput.h"
#include "platform/SpecialFolder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "vexmo/settings.ini";
constexpr const char* kDefaultMachineFolders = "/etc/xdg";
// Far more than options need: a larger file is damaged or not ours, and is never read whole.
constexpr size_t kLargestFile = 1 << 20;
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

// Told once for each file and reason, since every query reads the files again.
void ReportLeftAlone(const fs::path& file, std::string_view why) {
    static std::mutex lock;
    static std::set<std::string> told;
    const std::string line = "Settings: " + file.string() + " " + std::string(why) + "\r\n";
    const std::scoped_lock hold(lock);
    if (told.insert(line).second) {
        DebugOutput(line);
    }
}

// A missing file is an empty one. One that cannot be read, or should not be, is nothing, so that it is never
// replaced.
std::optional<SettingsText> Load(const fs::path& file) {
    // Without waiting for a writer, should the path name a FIFO.
    const Descriptor in(file, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (in.Number() < 0) {
        return errno == ENOENT ? std::optional(SettingsText("")) : std::nullopt;
    }
    struct stat status {};
    if (fstat(in.Number(), &status) != 0 || !S_ISREG(status.st_mode)) {
        ReportLeftAlone(file, "is not a regular file: its values read as missing, and it is left alone.");
        return std::nullopt;
    }
    if (static_cast<uintmax_t>(status.st_size) <= kLargestFile) {
        std::string text;
        text.reserve(static_cast<size_t>(status.st_size));
        std::array<char, 16384> chunk{};
        // To its end, which lies further than its size said when it grows meanwhile, but never far past.
        while (text.size() <= kLargestFile) {
            const ssize_t count = TEMP_FAILURE_RETRY(read(in.Number(), chunk.data(), chunk.size()));
            if (count <= 0) {
                return count == 0 ? std::optional(SettingsText(text)) : std::nullopt;
            }
            text.append(chunk.data(), static_cast<size_t>(count));
        }
    }
    ReportLeftAlone(file, "is larger than 1 MiB: its values read as missing, and it is left alone.");
    return std::nullopt;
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
    const std::string text = settings->Text();
    // Written, it would read as missing values.
    if (text.size() > kLargestFile) {
        ReportLeftAlone(*file, "would grow past 1 MiB with this value: it is left as it was.");
        return false;
    }
    return Replace(*file, text);
}

}  // namespace platform
