#include "Helpers/effect/IdleWorker.h"

#include <utility>

#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "platform/ThreadPriority.h"

VX_SOURCE_STAMP();

namespace {

constexpr std::chrono::milliseconds kStartDelay{250};
constexpr std::chrono::milliseconds kTurnInterval{1};

}  // namespace

void IdleWorker::Start(std::function<void()> turn) {
    if (!m_thread.joinable() && m_state == State::Created) {
        m_thread = std::thread(&IdleWorker::VX_WorkerThreadProc, this, std::move(turn));
    }
}

void IdleWorker::Stop() {
    if (!m_thread.joinable()) {
        return;
    }
    {
        const std::scoped_lock hold(m_restMutex);
        m_state = State::StopAsked;
    }
    m_wake.notify_one();
    m_thread.join();
}

void IdleWorker::VX_WorkerThreadProc(const std::function<void()>& turn) {
    State expected = State::Created;
    if (m_state.compare_exchange_strong(expected, State::Running)) {
        platform::RaiseThreadPriority(platform::ThreadPriority::Highest);
        for (auto rest = kStartDelay; Rest(rest); rest = kTurnInterval) {
            Guarded(turn);
        }
    }
    m_state = State::Stopped;
}

bool IdleWorker::Rest(std::chrono::milliseconds duration) {
    std::unique_lock hold(m_restMutex);
    return !m_wake.wait_for(hold, duration, [this] { return m_state != State::Running; });
}
