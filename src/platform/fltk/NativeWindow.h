#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/Window.h"

namespace platform {

/// The FLTK side of a `Window`. It is deleted by that owner or by its parent, whichever goes first.
///
/// FLTK goes on using a widget after its `handle` has returned, so no client code runs from there. Events are
/// posted, and delivered from the top of the event loop, where a handler may destroy anything or run the loop
/// itself.
class NativeWindow : public Fl_Window {
public:
    NativeWindow(int width, int height);
    NativeWindow(WindowHandle parent, const Rect& area);
    ~NativeWindow() override;

    /// `*link` is cleared when this window goes. Null tells that the owner is going itself.
    void SetOwnerLink(NativeWindow** link) { m_pOwnerLink = link; }

    /// The window whose handler is running, if it still exists.
    static NativeWindow* Handling();
    static uint32_t LastEventTick();

    bool TakePendingLeftPress();
    /// A turn of the event loop from inside this window's handler.
    void RunModalTurn();

protected:
    enum class EventKind { Other, Move, LeftPress };

    /// A `Move` replaces one that is still waiting at the end of the queue.
    void Post(std::function<void()> deliver, EventKind kind = EventKind::Other);

    /// Takes the window off the screen and out of its owner and parent. A derived destructor calls it while
    /// the members that `handle` uses are still there.
    void Retire();

    bool HasOwner() const { return m_pOwnerLink != nullptr; }
    bool IsHandling() const { return m_bHandling; }
    bool IsInModalTurn() const { return m_bInModalTurn; }

private:
    struct Event {
        std::function<void()> deliver;
        EventKind kind;
        uint32_t tick;
    };

    void Prepare();
    static void DeliverPosted(void* self);

    std::deque<Event> m_posted;
    NativeWindow** m_pOwnerLink = nullptr;
    bool m_bHandling = false;
    bool m_bInModalTurn = false;
    bool m_bRetired = false;
};

inline Fl_Window* FltkWindow(WindowHandle handle) {
    return static_cast<Fl_Window*>(handle);
}

/// Makes the caller the thread that `IsWindowThread` knows.
void ClaimWindowThread();

/// Gives the keyboard to the top-level window round `window`, wherever it was.
void TakeKeyboard(Fl_Window& window);

}  // namespace platform
