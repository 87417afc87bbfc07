#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "host/Failure.h"

/// A file that is written beside its place and takes that place only when it is whole. Until then the file
/// that is there stays as it is. It keeps that file's permissions, and a symbolic link stays a link. A
/// device or a pipe cannot be replaced and is written directly.
class PendingFile {
public:
    explicit PendingFile(std::string path);
    /// Removes what was written, unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    /// From here on, a signal that ends the program removes the pending files first.
    static void RemoveOnSignals();

    const std::string& Path() const { return m_path; }
    Failure WriteFailure(const std::string& reason) const;

    /// These two do not throw, so that C libraries can call them; `Check` tells of their first failure.
    void Write(std::span<const uint8_t> bytes);
    int64_t Seek(int64_t offset, int whence);
    void Check() const;

    /// Brings the bytes to the disk. Of several files, finish all before committing one.
    void Finish();
    void Commit();

private:
    void OpenTemporary();
    void Note(bool succeeded);

    const std::string m_path;
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;  ///< empty when written directly
    int m_nDescriptor = -1;
    int m_nError = 0;
};
