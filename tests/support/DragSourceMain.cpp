// The other program behind `DragSource`. It runs apart so that its connection to the display is its own.

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cstdio>
#include <string>
#include <utility>

#include "support/DragSource.h"

namespace {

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

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: drag-source UPPER LOWER\n", stderr);
        return 2;
    }
    SourceWindow window(argv[1], argv[2]);
    window.show();
    return Fl::run();
}
