#include "platform/fltk/NativeWindow.h"

#include <algorithm>
#include <utility>

#include "platform/Clock.h"
#include "platform/EventLoop.h"

namespace platform {
namespace {

Fl_Widget_Tracker* g_handling = nullptr;  // the innermost running delivery
uint32_t g_lastEventTick = 0;

}  // namespace

NativeWindow::NativeWindow(int width, int height) : Fl_Window(width, height) {
    Prepare();
}

NativeWindow::NativeWindow(WindowHandle parent, const Rect& area)
    : Fl_Window(area.x, area.y, area.width, area.height) {
    Prepare();
    FltkWindow(parent)->add(this);
}

NativeWindow::~NativeWindow() {
    Retire();
}

void NativeWindow::Prepare() {
    end();
    box(FL_FLAT_BOX);
    color(FL_BLACK);
    ClaimWindowThread();
}

void NativeWindow::Retire() {
    if (std::exchange(m_bRetired, true)) {
        return;
    }
    Fl::remove_timeout(DeliverPosted, this);
    if (m_pOwnerLink) {
        *std::exchange(m_pOwnerLink, nullptr) = nullptr;
    }
    if (parent()) {
        parent()->remove(this);
    }
    // One at a time: a child's listener, told of its end, may destroy a sibling.
    while (children() > 0) {
        delete child(0);
    }
    Fl_Window::hide();
}

NativeWindow* NativeWindow::Handling() {
    return g_handling ? static_cast<NativeWindow*>(g_handling->widget()) : nullptr;
}

uint32_t NativeWindow::LastEventTick() {
    return g_lastEventTick;
}

void NativeWindow::Post(std::function<void()> deliver, EventKind kind) {
    if (m_bRetired) {
        return;
    }
    if (kind == EventKind::Move && !m_posted.empty() && m_posted.back().kind == EventKind::Move) {
        m_posted.pop_back();
    }
    m_posted.push_back({std::move(deliver), kind, TickCount()});
    if (!m_bHandling && !Fl::has_timeout(DeliverPosted, this)) {
        Fl::add_timeout(0, DeliverPosted, this);
    }
}

void NativeWindow::DeliverPosted(void* self) {
    auto& window = *static_cast<NativeWindow*>(self);
    Fl_Widget_Tracker tracker(&window);
    Fl_Widget_Tracker* outer = std::exchange(g_handling, &tracker);
    while (tracker.exists() && !window.m_posted.empty()) {
        const Event event = std::move(window.m_posted.front());
        window.m_posted.pop_front();
        g_lastEventTick = event.tick;
        window.m_bHandling = true;
        event.deliver();
    }
    if (tracker.exists()) {
        window.m_bHandling = false;
    }
    g_handling = outer;
}

bool NativeWindow::TakePendingLeftPress() {
    const auto press = std::ranges::find(m_posted, EventKind::LeftPress, &Event::kind);
    if (press == m_posted.end()) {
        return false;
    }
    m_posted.erase(press);
    return true;
}

void NativeWindow::RunModalTurn() {
    Fl_Widget_Tracker tracker(this);
    m_bInModalTurn = true;
    RunEventLoopOnce(0);
    if (tracker.exists()) {
        m_bInModalTurn = false;
    }
}

}  // namespace platform
