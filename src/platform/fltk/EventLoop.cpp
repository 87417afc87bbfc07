#include "platform/EventLoop.h"

#include <FL/x.H>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/fltk/NativeWindow.h"

namespace platform {
namespace {

constexpr uint32_t kMsPerSecond = 1000;
constexpr long kNsPerMs = 1'000'000;

std::atomic<std::thread::id> g_windowThread;  // written by the thread that makes a window

void OnTimerDue(int descriptor, void* onTick) {
    uint64_t periods = 0;
    if (read(descriptor, &periods, sizeof periods) > 0) {
        const auto tick = *static_cast<std::function<void()>*>(onTick);  // a copy, to outlive the timer
        tick();
    }
}

}  // namespace

bool HasDisplay() {
    if (fl_display) {
        return true;
    }
    // FLTK ends the process when it cannot connect, so ask the server first.
    Display* probe = XOpenDisplay(nullptr);
    if (!probe) {
        return false;
    }
    // Before the probe goes: a server that loses its last client resets, and refuses others meanwhile.
    fl_open_display();
    XCloseDisplay(probe);
    return true;
}

void ClaimWindowThread() {
    g_windowThread = std::this_thread::get_id();
}

bool IsWindowThread() {
    const std::thread::id known = g_windowThread;
    if (known != std::thread::id()) {
        return known == std::this_thread::get_id();
    }
    // A plug-in that has made no window yet: a host that has made one runs it on the main thread.
    return gettid() == getpid() && fl_display != nullptr;
}

void RunEventLoopOnce(uint32_t maxWaitMs) {
    Fl::wait(static_cast<double>(maxWaitMs) / kMsPerSecond);
    Fl::wait(0);  // delivers what that posted, and serves the timers, which FLTK skips while input is queued
}

// FLTK's own timeouts run until none is due, so two slow ticks would shut the input out for good.
Timer::Timer(uint32_t periodMs, std::function<void()> onTick)
    : m_onTick(std::move(onTick)),
      m_nDescriptor(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    if (m_nDescriptor < 0) {
        throw std::system_error(errno, std::generic_category(), "no timer");
    }
    periodMs = std::max(periodMs, 1U);
    const timespec period{periodMs / kMsPerSecond, periodMs % kMsPerSecond * kNsPerMs};
    const itimerspec schedule{period, period};
    timerfd_settime(m_nDescriptor, 0, &schedule, nullptr);
    Fl::add_fd(m_nDescriptor, FL_READ, OnTimerDue, &m_onTick);
}

Timer::~Timer() {
    Fl::remove_fd(m_nDescriptor);
    close(m_nDescriptor);
}

}  // namespace platform
