#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/FileDescriptor.h"

/// The bytes of a sound file, read from a plain file or a pipe alike, so that every reader sees the same
/// bytes whatever IN is, and a header is parsed from the bytes that were read rather than from the path.
///
/// A plain file reads at any offset, as long as it was when it was opened. A pipe is read on as far as a
/// reader asks, and keeps what it has read until the reader lets it go; offsets before what it keeps read as
/// its end.
class ByteInput {
public:
    /// The most that a pipe reads on, and keeps, to answer a read that begins ahead of what it has read.
    static constexpr uint64_t kMostLookAhead = uint64_t{1} << 24;

    /// Throws a Failure that names the file where it cannot be opened, is a folder, or is an empty file.
    explicit ByteInput(std::string path);
    /// A descriptor of a plain file or a pipe, which it owns, under the name that the user knows.
    ByteInput(FileDescriptor file, std::string name);
    ByteInput(const ByteInput&) = delete;
    ByteInput& operator=(const ByteInput&) = delete;

    const std::string& Name() const { return m_name; }
    /// A plain file can be read again from the start.
    bool IsPlainFile() const { return m_nSize.has_value(); }
    /// Bytes, of a plain file as it was opened.
    std::optional<uint64_t> Size() const { return m_nSize; }

    /// Fills the start of `bytes` from `offset` on and answers how many: fewer only where the input ends or
    /// where its reading fails. In a pipe, a read that begins more than `ahead` bytes past what has been read
    /// reads as the end and costs nothing, so that a parser that looks past the sound for what follows it,
    /// and then comes back, neither waits for the sound nor loses it.
    size_t ReadAt(uint64_t offset, std::span<uint8_t> bytes, uint64_t ahead = 0);
    /// The bytes before `offset` will not be asked for again, so a pipe may let them go.
    void Release(uint64_t offset);
    /// The `errno` of the read that failed, or 0.
    int Error() const { return m_nError; }

private:
    void Open();
    size_t ReadFile(uint64_t offset, std::span<uint8_t> bytes);
    /// Reads the pipe on until it has read `end` bytes in all, or it ends.
    void ReadPipeTo(uint64_t end);

    const std::string m_name;
    FileDescriptor m_file;
    std::optional<uint64_t> m_nSize;  ///< of a plain file
    int m_nError = 0;

    // A pipe's: what it keeps, from `m_nKeptStart` on, and how much it has read in all.
    std::vector<uint8_t> m_kept;
    uint64_t m_nKeptStart = 0;
    bool m_bPipeEnded = false;
};

/// Reads a ByteInput in order, from some offset to its end, and lets go of what it has read.
class ByteStream {
public:
    explicit ByteStream(ByteInput& input, uint64_t start = 0) : m_input(input), m_nPosition(start) {}

    /// Fills the start of `bytes` and answers how many: fewer only at the end, or where the reading fails.
    size_t Read(std::span<uint8_t> bytes) {
        const size_t got = m_input.ReadAt(m_nPosition, bytes);
        m_nPosition += got;
        m_input.Release(m_nPosition);
        return got;
    }
    uint64_t Position() const { return m_nPosition; }
    ByteInput& Input() const { return m_input; }

private:
    ByteInput& m_input;
    uint64_t m_nPosition;
};
