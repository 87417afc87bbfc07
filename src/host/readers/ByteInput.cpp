#include "host/readers/ByteInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/Failure.h"

namespace {

/// A pipe is read in pieces of this size at most.
constexpr size_t kPipePieceBytes = size_t{1} << 16;

}  // namespace

ByteInput::ByteInput(std::string path) : m_name(std::move(path)) {
    const auto fail = [&](const std::string& reason) {
        throw Failure("cannot read " + m_name + ": " + reason);
    };
    struct stat status {};
    if (stat(m_name.c_str(), &status) != 0) {
        fail(std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        fail(std::strerror(EISDIR));
    }
    // A pipe is opened without O_NONBLOCK, so that it waits for its writer.
    m_file = FileDescriptor(open(m_name.c_str(), O_RDONLY | O_CLOEXEC));
    if (!m_file.IsOpen()) {
        fail(std::strerror(errno));
    }
    Open();
    if (m_nSize == 0) {
        fail("it is empty");
    }
}

ByteInput::ByteInput(FileDescriptor file, std::string name)
    : m_name(std::move(name)), m_file(std::move(file)) {
    Open();
}

void ByteInput::Open() {
    struct stat status {};
    if (fstat(m_file.Number(), &status) == 0 && S_ISREG(status.st_mode)) {
        m_nSize = static_cast<uint64_t>(status.st_size);
    }
}

size_t ByteInput::ReadAt(uint64_t offset, std::span<uint8_t> bytes, uint64_t ahead) {
    if (IsPlainFile()) {
        return ReadFile(offset, bytes);
    }
    const uint64_t readEnd = m_nKeptStart + m_kept.size();
    if (offset < m_nKeptStart || offset > readEnd + std::min(ahead, kMostLookAhead)) {
        return 0;
    }
    ReadPipeTo(offset + bytes.size());
    const uint64_t keptEnd = m_nKeptStart + m_kept.size();
    const size_t count = offset < keptEnd ? std::min<uint64_t>(bytes.size(), keptEnd - offset) : 0;
    std::copy_n(m_kept.begin() + static_cast<std::ptrdiff_t>(offset - m_nKeptStart), count, bytes.begin());
    return count;
}

size_t ByteInput::ReadFile(uint64_t offset, std::span<uint8_t> bytes) {
    // As it was opened, so that an offset that a header makes up never reaches the system.
    bytes = bytes.first(offset < *m_nSize ? std::min<uint64_t>(bytes.size(), *m_nSize - offset) : 0);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = pread(m_file.Number(), bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            m_nError = got < 0 ? errno : m_nError;
            break;
        }
        done += static_cast<size_t>(got);
    }
    return done;
}

void ByteInput::ReadPipeTo(uint64_t end) {
    while (!m_bPipeEnded && m_nKeptStart + m_kept.size() < end) {
        const size_t start = m_kept.size();
        const size_t piece = std::max<uint64_t>(
            std::min<uint64_t>(end - m_nKeptStart - start, kPipePieceBytes), kPipePieceBytes / 4);
        m_kept.resize(start + piece);
        ssize_t got = 0;
        do {
            got = read(m_file.Number(), m_kept.data() + start, piece);
        } while (got < 0 && errno == EINTR);
        m_kept.resize(start + static_cast<size_t>(std::max<ssize_t>(got, 0)));
        if (got <= 0) {
            m_nError = got < 0 ? errno : 0;
            m_bPipeEnded = true;
        }
    }
}

void ByteInput::Release(uint64_t offset) {
    if (IsPlainFile() || offset <= m_nKeptStart) {
        return;
    }
    const auto count = static_cast<std::ptrdiff_t>(std::min<uint64_t>(offset - m_nKeptStart, m_kept.size()));
    // Erased once half of it can go, so that a reader that lets go a little at a time costs a copy at most.
    if (count > 0 && 2 * count >= std::ssize(m_kept)) {
        m_kept.erase(m_kept.begin(), m_kept.begin() + count);
        m_nKeptStart += static_cast<uint64_t>(count);
    }
}
