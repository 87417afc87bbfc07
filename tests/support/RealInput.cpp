#include "support/RealInput.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <stdexcept>

#include "platform/EventLoop.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::chrono::seconds kPatience(30);
constexpr uint32_t kPollMs = 5;
constexpr const char* kBreakOff = "mouseup 1 mouseup 2 mouseup 3 key Escape";

// -1 when it cannot be started.
pid_t StartXdotool(const std::string& commands) {
    std::vector<std::string> words{"xdotool"};
    std::istringstream stream(commands);
    for (std::string word; stream >> word;) {
        words.push_back(word);
        if (word == "type" && std::getline(stream >> std::ws, word)) {
            words.push_back(word);
        }
    }
    std::vector<char*> arguments;
    arguments.reserve(words.size() + 1);
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);
    pid_t process = 0;
    return posix_spawnp(&process, "xdotool", nullptr, nullptr, arguments.data(), environ) == 0 ? process : -1;
}

// Advanced by a timer, because the test itself may be stuck inside a drag or a menu.
class Gesture {
public:
    explicit Gesture(std::vector<InputStep> steps) : m_steps(std::move(steps)) {}

    void Advance() {
        if (IsSending() || m_nNext == m_steps.size()) {
            return;
        }
        const InputStep& step = m_steps[m_nNext];
        if (!step.when || step.when()) {
            ++m_nNext;
            Send(step.commands);
        } else if (SteadyClock::now() > m_deadline) {
            m_error = "the moment never came for: " + step.commands;
            m_nNext = m_steps.size();
            Send(kBreakOff);
        }
    }

    bool IsOver() const { return m_nNext == m_steps.size() && m_process == 0; }
    const std::string& Error() const { return m_error; }

private:
    void Send(const std::string& commands) {
        m_process = commands.empty() ? 0 : StartXdotool(commands);
        m_deadline = SteadyClock::now() + kPatience;
        if (m_process < 0) {
            m_process = 0;
            m_error = "xdotool is not installed";
        }
    }

    bool IsSending() {
        int status = 0;
        if (m_process != 0 && waitpid(m_process, &status, WNOHANG) != 0) {
            m_process = 0;
            if (status != 0) {
                m_error = "xdotool failed";
            }
        }
        return m_process != 0;
    }

    std::vector<InputStep> m_steps;
    size_t m_nNext = 0;
    pid_t m_process = 0;
    SteadyClock::time_point m_deadline = SteadyClock::now() + kPatience;
    std::string m_error;
};

void HandleWhatTheServerHolds() {
    if (fl_display) {
        XSync(fl_display, False);
    }
    platform::RunEventLoopOnce(0);
}

}  // namespace

bool PumpUntil(const std::function<bool()>& condition) {
    const auto deadline = SteadyClock::now() + kPatience;
    while (!condition()) {
        if (SteadyClock::now() > deadline) {
            return false;
        }
        platform::RunEventLoopOnce(kPollMs);
    }
    return true;
}

void SendInput(const std::string& commands) {
    SendInputSteps({{commands}});
}

void SendInputSteps(const std::vector<InputStep>& steps) {
    HandleWhatTheServerHolds();
    Gesture gesture(steps);
    const platform::Timer timer(kPollMs, [&] { gesture.Advance(); });
    while (!gesture.IsOver()) {
        platform::RunEventLoopOnce(kPollMs);
    }
    HandleWhatTheServerHolds();
    if (!gesture.Error().empty()) {
        throw std::runtime_error(gesture.Error());
    }
}

std::string MoveTo(platform::WindowHandle window, platform::Point where) {
    const platform::Rect area = platform::ScreenRectOf(window);
    return "mousemove " + std::to_string(area.x + where.x) + " " + std::to_string(area.y + where.y) + " ";
}

bool IsPopupMenuOpen() {
    return Fl::grab() && Fl::grab()->shown();
}
