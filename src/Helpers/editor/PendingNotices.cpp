#include "Helpers/editor/PendingNotices.h"

#include <limits>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

constexpr float kUnmarked = std::numeric_limits<float>::lowest();

// The options' slots follow those of the program parameters without a gap.
constexpr int kIdGap = kFirstPersistentParam - kMaxProgramParams;
static_assert(kFirstTransientParam == kFirstPersistentParam + kMaxOptionParams);

}  // namespace

PendingNotices::PendingNotices() {
    for (std::atomic<float>& previous : m_previous) {
        previous = kUnmarked;
    }
}

void PendingNotices::MarkParameter(int id, float value, float previous) {
    const bool isProgramParam = id >= 0 && id < kMaxProgramParams;
    const bool isOption = id >= kFirstPersistentParam && id < kFirstTransientParam + kMaxOptionParams;
    if (!isProgramParam && !isOption) {
        return;
    }
    std::atomic<float>& slot = m_previous[isOption ? id - kIdGap : id];
    if (value != previous) {
        slot = previous;
    } else {
        float expected = kUnmarked;
        slot.compare_exchange_strong(expected, previous);
    }
    m_bAnyParameter = true;
}

void PendingNotices::TakeParameters(const std::function<void(int id, float previous)>& visit) {
    if (!m_bAnyParameter.exchange(false)) {
        return;
    }
    for (int slot = 0; slot < std::ssize(m_previous); ++slot) {
        if (m_previous[slot] != kUnmarked) {
            visit(slot < kMaxProgramParams ? slot : slot + kIdGap, m_previous[slot].exchange(kUnmarked));
        }
    }
}
