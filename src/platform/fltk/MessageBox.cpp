#include "platform/MessageBox.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "platform/EventLoop.h"
#include "platform/fltk/Label.h"

namespace platform {
namespace {

constexpr int kMargin = 16;
constexpr int kIconSize = 36;
constexpr int kTextLeft = 2 * kMargin + kIconSize;
constexpr int kTextWidth = 400;
constexpr int kFontHeight = 13;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 26;

std::function<MessageAnswer(const Message&)> g_handler;
bool g_bBoxIsUp = false;

MessageAnswer Dismissal(const Message& message) {
    return message.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

MessageAnswer Print(const Message& message) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(message.title.size()), message.title.data(),
                 static_cast<int>(message.text.size()), message.text.data());
    return Dismissal(message);
}

int TextHeight(const std::string& label) {
    int width = kTextWidth;
    int height = 0;
    fl_font(FL_HELVETICA, kFontHeight);
    fl_measure(label.c_str(), width, height);
    return std::max(height, kIconSize);
}

// The widgets made by these belong to the window that is being built.
void AddIconAndText(const std::string& label, int height) {
    auto* icon = new Fl_Box(FL_FLAT_BOX, kMargin, kMargin, kIconSize, kIconSize, "!");
    icon->color(FL_DARK_RED);
    icon->labelcolor(FL_WHITE);
    icon->labelfont(FL_HELVETICA_BOLD);
    icon->labelsize(2 * kFontHeight);

    auto* text = new Fl_Box(kTextLeft, kMargin, kTextWidth, height, label.c_str());
    text->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    text->labelsize(kFontHeight);
}

template <class Button>
void AddButton(const Fl_Window& window, int placeFromRight, const char* label, bool& pressed) {
    auto* button = new Button(window.w() - placeFromRight * (kButtonWidth + kMargin),
                              window.h() - kButtonHeight - kMargin, kButtonWidth, kButtonHeight, label);
    button->labelsize(kFontHeight);
    button->callback(
        [](Fl_Widget* self, void* flag) {
            *static_cast<bool*>(flag) = true;
            self->window()->hide();
        },
        &pressed);
}

// FLTK's ready-made box is not used: it would keep pointers into this library after it is unloaded.
MessageAnswer RunBox(const Message& message) {
    const std::string label = EscapeLabel(message.text, "@");
    const int textHeight = TextHeight(label);
    Fl_Window window(kTextLeft + kTextWidth + kMargin, textHeight + kButtonHeight + 3 * kMargin);
    window.copy_label(std::string(message.title).c_str());
    window.color(FL_LIGHT3);
    AddIconAndText(label, textHeight);
    bool retry = false;
    bool dismissed = false;
    if (message.buttons == MessageButtons::Ok) {
        AddButton<Fl_Return_Button>(window, 1, "OK", dismissed);
    } else {
        AddButton<Fl_Return_Button>(window, 2, "Retry", retry);
        AddButton<Fl_Button>(window, 1, "Cancel", dismissed);
    }
    window.end();
    window.set_modal();
    window.hotspot(&window);

    Fl_Window* menu = Fl::grab();  // an open menu would take all of the box's input
    Fl::grab(nullptr);
    window.show();
    while (window.shown()) {
        Fl::wait();
    }
    Fl::grab(menu);
    return retry ? MessageAnswer::Retry : Dismissal(message);
}

// The message may be that memory has run out, and then the box itself may fail or raise the same message.
MessageAnswer Show(const Message& message) {
    if (!IsWindowThread() || g_bBoxIsUp) {
        return Print(message);
    }
    g_bBoxIsUp = true;
    MessageAnswer answer{};
    try {
        answer = RunBox(message);
    } catch (const std::bad_alloc&) {
        Fl_Group::current(nullptr);
        answer = Print(message);
    }
    g_bBoxIsUp = false;
    return answer;
}

}  // namespace

MessageAnswer ShowMessageBox(const Message& message) {
    return g_handler ? g_handler(message) : Show(message);
}

void ReplaceMessageBox(std::function<MessageAnswer(const Message&)> handler) {
    g_handler = std::move(handler);
}

}  // namespace platform
