#pragma once

#include <array>
#include <atomic>
#include <functional>

#include "Helpers/effect/ParamIds.h"

enum class Notice { UndoState, ProgramName, QualityState };

/// The marks that other threads leave for an editor's next tick. Marking neither blocks nor allocates, and
/// any number of threads may do it; one thread takes the marks. Repeated marks count once.
class PendingNotices {
public:
    PendingNotices();

    void Mark(Notice notice) { m_nNotices |= BitOf(notice); }
    /// Whether it was marked.
    bool Take(Notice notice) { return (m_nNotices.fetch_and(~BitOf(notice)) & BitOf(notice)) != 0; }

    void MarkParameter(int id, float value, float previous);
    /// Visits the marked parameters. `previous` is the value before the latest mark that changed anything, so
    /// a parameter that changed and changed back still shows as changed.
    void TakeParameters(const std::function<void(int id, float previous)>& visit);

private:
    static constexpr unsigned BitOf(Notice notice) { return 1U << static_cast<unsigned>(notice); }

    // All are set by whichever thread sends a notice and cleared by the window's thread.
    std::atomic<unsigned> m_nNotices{0};
    std::atomic<bool> m_bAnyParameter{false};
    /// Program parameters, then both kinds of option.
    std::array<std::atomic<float>, kMaxProgramParams + 2 * kMaxOptionParams> m_previous;
};
