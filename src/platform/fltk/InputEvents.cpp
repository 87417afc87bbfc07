#include "platform/fltk/InputEvents.h"

#include <FL/Fl.H>
#include <X11/X.h>

#include "platform/Pointer.h"

namespace platform {
namespace {

struct ButtonRow {
    int button;
    int fltk;
    unsigned x;
};

constexpr ButtonRow kButtons[] = {
    {kLeftButton, FL_BUTTON1, Button1Mask},  {kMiddleButton, FL_BUTTON2, Button2Mask},
    {kRightButton, FL_BUTTON3, Button3Mask}, {kShift, FL_SHIFT, ShiftMask},
    {kControl, FL_CTRL, ControlMask},        {kAlt, FL_ALT, Mod1Mask},
};

struct KeyRow {
    int fltk;
    Key key;
};

constexpr KeyRow kNamedKeys[] = {
    {FL_Tab, Key::Tab}, {FL_Left, Key::Left}, {FL_Right, Key::Right}, {FL_Up, Key::Up}, {FL_Down, Key::Down},
};

}  // namespace

Point EventPosition() {
    return {Fl::event_x(), Fl::event_y()};
}

int EventButtons() {
    int buttons = 0;
    for (const ButtonRow& row : kButtons) {
        buttons |= Fl::event_state(row.fltk) ? row.button : 0;
    }
    return buttons;
}

int ButtonsOfXState(unsigned state) {
    int buttons = 0;
    for (const ButtonRow& row : kButtons) {
        buttons |= (state & row.x) ? row.button : 0;
    }
    return buttons;
}

std::optional<KeyEvent> EventKey() {
    const int code = Fl::event_key();
    const int modifiers = EventButtons() & (kShift | kControl | kAlt);
    for (const KeyRow& row : kNamedKeys) {
        if (row.fltk == code) {
            return KeyEvent{row.key, 0, modifiers};
        }
    }
    const int character = code >= FL_KP && code <= FL_KP_Last ? code - FL_KP : code;
    if (character >= ' ' && character <= '~') {
        return KeyEvent{Key::Character, static_cast<char>(character), modifiers};
    }
    return std::nullopt;
}

}  // namespace platform
