#include "platform/Clipboard.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <string>

#include "platform/EventLoop.h"

namespace platform {

bool SetClipboardText(std::string_view text) {
    if (!IsWindowThread()) {
        return false;
    }
    constexpr int kClipboard = 1;  // 0 is the selection that the middle button pastes
    // The server ignores a claim dated before another program's, as that of our last event may be.
    fl_event_time = CurrentTime;
    Fl::copy(std::string(text).c_str(), static_cast<int>(text.size()), kClipboard);
    XSync(fl_display, False);
    return true;
}

}  // namespace platform
