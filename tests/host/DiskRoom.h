#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/TempFolder.h"

/// The room that a file takes on its disk, in bytes.
int64_t RoomOf(const std::filesystem::path& file);

/// The room that the plain files in `folder` take, named or only open in this process, as a pending file
/// without a name is.
int64_t RoomIn(const std::filesystem::path& folder);

/// A small ext4 file system of the test's own, so that only the test changes its free space. It takes root
/// and a loop device; where they are missing, `Refusal` says so.
class SmallDisk {
public:
    static constexpr int64_t kBytes = 32 << 20;

    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    /// Empty where it is mounted.
    const std::string& Refusal() const { return m_refusal; }
    const std::filesystem::path& Path() const { return m_mount; }
    /// For an ordinary user, in bytes.
    int64_t Available() const;

    /// Leaves the free space in pieces of one block, so that setting all of it aside needs room for the list
    /// of the pieces as well.
    void ScatterFreeSpace() const;

private:
    TempFolder m_folder;
    std::filesystem::path m_mount;
    std::string m_refusal;
};
