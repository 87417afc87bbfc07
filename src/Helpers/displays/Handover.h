#pragma once

#include <array>
#include <atomic>
#include <cstdint>

/// Carries the latest `T` from the thread that feeds a display to the one that draws it. Each side owns one
/// of three copies and trades it for the third, so neither ever waits, and nothing is allocated after
/// construction.
template <class T>
class Handover {
public:
    /// `blank` is what the drawing side sees before the first value, and after a restart.
    explicit Handover(const T& blank) : m_blank(blank), m_slots{{{blank}, {blank}, {blank}}} {}

    // The feeding side.

    /// `value` must be no larger than the blank one.
    void Publish(const T& value) {
        m_slots[m_nBack].value = value;
        m_slots[m_nBack].restarts = m_nRestartsTaken;
        m_nBack = m_nMiddle.exchange(m_nBack | kFresh) & ~kFresh;
    }
    /// Whether the value last published still waits to be fetched.
    bool IsWaiting() const { return (m_nMiddle & kFresh) != 0; }
    /// True once after a `Restart`.
    bool TakeRestart() {
        const uint32_t taken = m_nRestartsTaken;
        m_nRestartsTaken = m_nRestarts;
        return m_nRestartsTaken != taken;
    }

    // The drawing side.

    /// Brings `Latest` up to date, and answers whether there was anything new.
    bool Fetch() {
        if (!IsWaiting()) {
            return false;
        }
        m_nFront = m_nMiddle.exchange(m_nFront) & ~kFresh;
        m_bBlank = m_slots[m_nFront].restarts != m_nRestarts;
        return !m_bBlank;
    }
    const T& Latest() const { return m_bBlank ? m_blank : m_slots[m_nFront].value; }
    bool IsBlank() const { return m_bBlank; }
    /// Goes back to the blank value, and ignores whatever is published before the feeder has heard of it.
    void Restart() {
        ++m_nRestarts;
        m_bBlank = true;
    }

private:
    struct Slot {
        T value;
        uint32_t restarts = 0;
    };
    static constexpr int kFresh = 4;  // a bit above the slot numbers

    const T m_blank;
    std::array<Slot, 3> m_slots;
    std::atomic<int> m_nMiddle = 1;         ///< exchanged by both sides
    std::atomic<uint32_t> m_nRestarts = 0;  ///< written by the drawing side

    int m_nBack = 0;
    uint32_t m_nRestartsTaken = 0;

    int m_nFront = 2;
    bool m_bBlank = true;
};
