#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "host/Failure.h"
#include "host/RemovedOnSignals.h"

/// A file that is written beside its place and takes that place only when it is whole. Until then the file
/// that is there stays as it is, and the new one has no name, so that nothing is left of it if the program
/// ends, however it ends. Where a file system has no unnamed files, it is named and removed on signals. It
/// keeps the old file's permissions, and a symbolic link stays a link. A device or a pipe cannot be replaced
/// and is written directly.
class PendingFile {
public:
    enum class Order {
        Straight,   ///< written from start to end
        WithSeeks,  ///< gone back over, which a pipe cannot take
    };

    explicit PendingFile(std::string path, Order order = Order::Straight);
    /// Removes what was written, unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    /// From here on, a signal that ends the program removes the pending files first.
    static void RemoveOnSignals() { RemovedOnSignals::Install(); }

    const std::string& Path() const { return m_path; }
    Failure WriteFailure(const std::string& reason) const;

    /// Sets room aside for about so many bytes at once, which spares the file system work as they come. It
    /// takes none where the file system has less free for an ordinary user, and no room is no failure. What
    /// could not all be set aside is given back at once; room left over, when the file is finished. A file
    /// that is dropped, or that a signal removes, takes its room with it.
    void Reserve(int64_t bytes);

    /// These two do not throw, so that C libraries can call them; `Check` tells of their first failure.
    void Write(std::span<const uint8_t> bytes);
    int64_t Seek(int64_t offset, int whence);
    void Check() const;

    /// Brings the bytes to the disk. Of several files, finish all before committing one.
    void Finish();
    void Commit();

private:
    enum class Way { Direct, Unnamed, Named };

    void OpenDirectly(Order order);
    /// False where the file system has no unnamed files, which leaves the work to `OpenNamed`.
    bool OpenUnnamed();
    void OpenNamed();
    /// Gives the finished unnamed file a name beside its place, for the rename.
    void Name();
    void Note(bool succeeded);
    /// Cuts the file at its own length, which frees the room set aside past its end.
    bool GiveBack() const;

    const std::string m_path;
    std::filesystem::path m_target;
    Way m_way = Way::Direct;
    std::filesystem::path m_temporary;  ///< the name that the new file has for now, if any
    std::optional<RemovedOnSignals> m_removal;
    int m_nDescriptor = -1;
    bool m_bFinished = false;
    bool m_bReserved = false;  ///< room may lie past the end, even where setting it aside failed
    int m_nError = 0;
};
