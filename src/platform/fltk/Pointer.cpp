#include "platform/Pointer.h"

#include <FL/x.H>

#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/fltk/InputEvents.h"
#include "platform/fltk/NativeWindow.h"

namespace platform {
namespace {

class SystemPointer final : public Pointer {
public:
    PointerState Read() override {
        if (!IsWindowThread()) {
            return {};
        }
        ::Window root = None;
        ::Window child = None;
        Point onScreen;
        Point inRoot;
        unsigned mask = 0;
        XQueryPointer(fl_display, RootWindow(fl_display, fl_screen), &root, &child, &onScreen.x, &onScreen.y,
                      &inRoot.x, &inRoot.y, &mask);
        return {onScreen, ButtonsOfXState(mask)};
    }

    uint32_t LastEventTick() override { return NativeWindow::LastEventTick(); }

    bool TakePendingLeftPress() override {
        NativeWindow* window = NativeWindow::Handling();
        return window && window->TakePendingLeftPress();
    }

    void Wait() override {
        SleepMs(kModalWaitMs);
        if (!IsWindowThread()) {
            return;
        }
        if (NativeWindow* window = NativeWindow::Handling()) {
            window->RunModalTurn();
        } else {
            RunEventLoopOnce(0);
        }
    }
};

SystemPointer g_systemPointer;
Pointer* g_pointer = &g_systemPointer;

}  // namespace

PointerState ReadPointer() {
    return g_pointer->Read();
}

uint32_t LastEventTick() {
    return g_pointer->LastEventTick();
}

bool TakePendingLeftPress() {
    return g_pointer->TakePendingLeftPress();
}

void WaitInModalLoop() {
    g_pointer->Wait();
}

void ReplacePointer(Pointer* pointer) {
    g_pointer = pointer ? pointer : &g_systemPointer;
}

}  // namespace platform
