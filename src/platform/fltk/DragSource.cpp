#include "platform/fltk/DragSource.h"

#include <FL/x.H>
#include <poll.h>

#include <chrono>
#include <optional>

namespace platform {
namespace {

constexpr std::chrono::milliseconds kPatience(300);
constexpr int kPollMs = 10;
constexpr long kMaxWords = 1 << 20;
constexpr int kBitsPerCharacter = 8;
constexpr const char* kTypesByPreference[] = {"text/uri-list", "UTF8_STRING", "text/plain;charset=utf-8",
                                              "text/plain"};

// An unseen window for the source to write its answers to.
class Mailbox {
public:
    Mailbox()
        : m_window(XCreateSimpleWindow(fl_display, RootWindow(fl_display, fl_screen), 0, 0, 1, 1, 0, 0, 0)) {}
    ~Mailbox() { XDestroyWindow(fl_display, m_window); }
    Mailbox(const Mailbox&) = delete;
    Mailbox& operator=(const Mailbox&) = delete;

    // Empty when the source does not have that type; nothing when it is silent.
    std::optional<std::string> Ask(const char* type) const {
        const Atom selection = XInternAtom(fl_display, "XdndSelection", False);
        XConvertSelection(fl_display, selection, XInternAtom(fl_display, type, False), selection, m_window,
                          fl_event_time);
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        XEvent answer{};
        while (!XCheckTypedWindowEvent(fl_display, m_window, SelectionNotify, &answer)) {
            if (std::chrono::steady_clock::now() > deadline) {
                return std::nullopt;
            }
            pollfd connection{ConnectionNumber(fl_display), POLLIN, 0};
            poll(&connection, 1, kPollMs);
        }
        return answer.xselection.property == None ? std::string() : Take(answer.xselection.property);
    }

private:
    std::string Take(Atom property) const {
        Atom type = None;
        int bits = 0;
        unsigned long length = 0;
        unsigned long remaining = 0;
        unsigned char* bytes = nullptr;
        XGetWindowProperty(fl_display, m_window, property, 0, kMaxWords, False, AnyPropertyType, &type, &bits,
                           &length, &remaining, &bytes);
        std::string text;
        if (bytes && bits == kBitsPerCharacter && remaining == 0) {
            text.assign(reinterpret_cast<const char*>(bytes), length);
        }
        XFree(bytes);
        return text;
    }

    ::Window m_window;
};

}  // namespace

DragData FetchDragData() {
    const Mailbox mailbox;
    for (const char* type : kTypesByPreference) {
        const std::optional<std::string> payload = mailbox.Ask(type);
        if (!payload) {
            break;
        }
        if (!payload->empty()) {
            return ParseDragData(*payload);
        }
    }
    return {};
}

}  // namespace platform
