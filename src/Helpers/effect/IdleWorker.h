#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

/// A thread of the highest priority that waits 250 ms and then takes a turn every millisecond.
class IdleWorker {
public:
    enum class State { Created = 2439, Running, StopAsked, Stopped };

    IdleWorker() = default;
    ~IdleWorker() { Stop(); }
    IdleWorker(const IdleWorker&) = delete;
    IdleWorker& operator=(const IdleWorker&) = delete;

    /// Only the first call starts a thread. An exception ends a turn, not the thread.
    void Start(std::function<void()> turn);
    /// Wakes the thread and joins it: no turn runs once this returns.
    void Stop();
    State GetState() const { return m_state; }

private:
    void VX_WorkerThreadProc(const std::function<void()>& turn);
    /// False as soon as a stop is asked for.
    bool Rest(std::chrono::milliseconds duration);

    std::atomic<State> m_state{State::Created};  // written by the owner and the thread in turn
    std::mutex m_restMutex;
    std::condition_variable m_wake;
    std::thread m_thread;
};
