#pragma once

#include <atomic>

/// Sets a flag for one scope unless it is set already, which keeps out both a nested call and another thread.
class [[nodiscard]] FlagClaim {
public:
    explicit FlagClaim(std::atomic<bool>& flag) : m_flag(flag), m_bClaimed(!flag.exchange(true)) {}
    ~FlagClaim() {
        if (m_bClaimed) {
            m_flag = false;
        }
    }
    FlagClaim(const FlagClaim&) = delete;
    FlagClaim& operator=(const FlagClaim&) = delete;

    explicit operator bool() const { return m_bClaimed; }

private:
    std::atomic<bool>& m_flag;
    const bool m_bClaimed;
};
