#include "support/DragSource.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "support/Screen.h"
#include "support/VirtualDisplay.h"

namespace {

constexpr uint32_t kGreen = 0x00ff00;

class SourceWindow final : public Fl_Window {
public:
    SourceWindow(std::string upper, std::string lower)
        : Fl_Window(DragSource::kArea.x, DragSource::kArea.y, DragSource::kArea.width,
                    DragSource::kArea.height),
          m_upper(std::move(upper)),
          m_lower(std::move(lower)) {
        color(FL_GREEN);
    }

private:
    int handle(int event) override {
        if (event == FL_PUSH) {
            const std::string& payload = Fl::event_y() < h() / 2 ? m_upper : m_lower;
            Fl::copy(payload.data(), static_cast<int>(payload.size()), 0);
        } else if (event == FL_DRAG) {
            Fl::dnd();
        }
        return event == FL_PUSH || event == FL_DRAG || Fl_Window::handle(event);
    }

    std::string m_upper;
    std::string m_lower;
};

}  // namespace

DragSource::DragSource(std::string upper, std::string lower) {
    UseVirtualDisplay();
    m_process = fork();
    if (m_process == 0) {
        SourceWindow window(std::move(upper), std::move(lower));
        window.show();
        _exit(Fl::run());
    }
}

DragSource::~DragSource() {
    kill(m_process, SIGKILL);
    waitpid(m_process, nullptr, 0);
}

bool DragSource::IsReady() {
    return ScreenPixels(kArea).front() == kGreen;
}
