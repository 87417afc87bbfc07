#pragma once

#include <mutex>

#include "Helpers/base/Guard.h"

namespace VXUI {

/// The one blocking lock of the system. Its holder may take it again; every hold needs its own release.
class Lock {
public:
    /// A system that cannot give the lock is reported, and the caller goes on without it.
    void HoldLock() noexcept {
        Guarded([this] { m_mutex.lock(); });
    }
    void ReleaseLock() noexcept { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

/// Holds a lock for one scope.
class [[nodiscard]] ScopedLock {
public:
    explicit ScopedLock(Lock* lock) : m_pLock(lock) { m_pLock->HoldLock(); }
    ~ScopedLock() { m_pLock->ReleaseLock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Lock* m_pLock;
};

}  // namespace VXUI
