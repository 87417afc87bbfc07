#include "support/FakePointer.h"

#include <utility>

#include "platform/Clock.h"

FakePointer::FakePointer() : m_nEventTick(platform::TickCount()) {
    platform::ReplacePointer(this);
}

FakePointer::~FakePointer() {
    platform::ReplacePointer(nullptr);
}

FakePointer& FakePointer::Set(platform::Point position, int buttons) {
    m_state = {position, buttons};
    m_script.clear();
    m_nEventTick = platform::TickCount();
    m_bPressPending = false;
    return *this;
}

FakePointer& FakePointer::Then(platform::Point position, int buttons) {
    return ThenDo([this, position, buttons] { m_state = {position, buttons}; });
}

FakePointer& FakePointer::ThenMoveTo(platform::Point position) {
    return ThenDo([this, position] { m_state.position = position; });
}

FakePointer& FakePointer::ThenPressAgain() {
    return ThenDo([this] {
        m_state.buttons |= platform::kLeftButton;
        m_bPressPending = true;
    });
}

FakePointer& FakePointer::ThenDo(std::function<void()> action) {
    m_script.push_back(std::move(action));
    return *this;
}

platform::PointerState FakePointer::Read() {
    return {{origin.x + m_state.position.x, origin.y + m_state.position.y}, m_state.buttons};
}

bool FakePointer::TakePendingLeftPress() {
    return std::exchange(m_bPressPending, false);
}

void FakePointer::Wait() {
    ++waits;
    platform::SleepMs(platform::kModalWaitMs);
    if (m_script.empty()) {
        m_state.buttons = 0;
        return;
    }
    const std::function<void()> step = std::move(m_script.front());
    m_script.pop_front();
    step();
}
