#include "host/PendingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <random>
#include <tuple>
#include <utility>

namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask

// What the signal handler removes: at most the sound file and the settings. Written by the main thread.
std::array<std::atomic<const char*>, 2> g_temporaries{};

void ReplaceTemporary(const char* from, const char* to) {
    for (std::atomic<const char*>& slot : g_temporaries) {
        if (slot == from) {
            slot = to;
            return;
        }
    }
}

void RemoveTemporariesAndEnd(int signal) {
    for (const char* path : g_temporaries) {
        if (path) {
            unlink(path);
        }
    }
    std::signal(signal, SIG_DFL);
    raise(signal);
}

/// Also to a file that is not there yet.
std::filesystem::path FollowLinks(std::filesystem::path path) {
    while (is_symlink(path)) {
        path = path.parent_path() / read_symlink(path);
    }
    return path;
}

}  // namespace

void PendingFile::RemoveOnSignals() {
    for (const int signal : {SIGINT, SIGTERM}) {
        std::signal(signal, RemoveTemporariesAndEnd);
    }
    // Whoever started us may have asked that we outlive these.
    for (const int signal : {SIGHUP, SIGQUIT, SIGPIPE}) {
        if (std::signal(signal, RemoveTemporariesAndEnd) == SIG_IGN) {
            std::signal(signal, SIG_IGN);
        }
    }
}

PendingFile::PendingFile(std::string path) : m_path(std::move(path)) {
    struct stat old {};
    const bool exists = stat(m_path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        m_nDescriptor = open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
        Note(m_nDescriptor >= 0);
    } else if (exists ? access(m_path.c_str(), W_OK) == 0 : errno == ENOENT) {
        m_target = FollowLinks(m_path);
        OpenTemporary();
    } else {
        Note(false);
    }
    Check();

    if (exists && !m_temporary.empty()) {
        // Not every user and file system can do these, and the sound matters more.
        std::ignore = fchown(m_nDescriptor, old.st_uid, old.st_gid);
        fchmod(m_nDescriptor, old.st_mode & ACCESSPERMS);
    }
}

void PendingFile::OpenTemporary() {
    m_temporary = m_target.parent_path() / (".tarvel-host-" + std::to_string(std::random_device()()));
    ReplaceTemporary(nullptr, m_temporary.c_str());
    m_nDescriptor = open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    Note(m_nDescriptor >= 0);
    if (m_nDescriptor < 0) {
        ReplaceTemporary(m_temporary.c_str(), nullptr);
    }
}

PendingFile::~PendingFile() {
    if (m_nDescriptor >= 0) {
        close(m_nDescriptor);
    }
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        ReplaceTemporary(m_temporary.c_str(), nullptr);
    }
}

Failure PendingFile::WriteFailure(const std::string& reason) const {
    return Failure("cannot write " + m_path + ": " + reason);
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
    if (m_nDescriptor >= 0) {
        Note(m_temporary.empty() || fsync(m_nDescriptor) == 0);
        Note(close(std::exchange(m_nDescriptor, -1)) == 0);
    }
    Check();
}

void PendingFile::Commit() {
    Finish();
    Note(m_temporary.empty() || rename(m_temporary.c_str(), m_target.c_str()) == 0);
    Check();
}
