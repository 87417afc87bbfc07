#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "WindowFixture.h"

using namespace platform;
using testing::ElementsAre;

namespace {

constexpr Rect kSourceArea{700, 100, 50, 50};
constexpr uint32_t kReady = 0x00ff00;
constexpr std::string_view kFiles = "file:///tmp/a%20b.wav\r\nfile:///tmp/c.wav\r\n";
constexpr std::string_view kText = "some text";

// Drags the files from its upper half and the text from its lower half.
struct Source final : Fl_Window {
    Source() : Fl_Window(kSourceArea.x, kSourceArea.y, kSourceArea.width, kSourceArea.height) {
        color(FL_GREEN);
    }

    int handle(int event) override {
        if (event == FL_PUSH) {
            const std::string_view payload = Fl::event_y() < h() / 2 ? kFiles : kText;
            Fl::copy(payload.data(), static_cast<int>(payload.size()), 0);
        } else if (event == FL_DRAG) {
            Fl::dnd();
        }
        return event == FL_PUSH || event == FL_DRAG || Fl_Window::handle(event);
    }
};

class Drops : public WindowFixture {
protected:
    void SetUp() override {
        UseVirtualDisplay();
        m_source = fork();
        if (m_source == 0) {
            Source source;
            source.show();
            _exit(Fl::run());
        }
        WindowFixture::SetUp();
        gl->AcceptDrops(true);
        ASSERT_TRUE(PumpUntil([] { return ScreenPixels(kSourceArea).front() == kReady; }));
    }

    void TearDown() override {
        kill(m_source, SIGKILL);
        waitpid(m_source, nullptr, 0);
    }

    // Drags until the window has heard of it at (20, 30). The source only looks at its latest event.
    void DragIn(int fromY) {
        SendInput("mousemove 710 " + std::to_string(kSourceArea.y + fromY) + " mousedown 1");
        ASSERT_TRUE(PumpUntil([&] {
            SendInput(At({21, 30}) + At({20, 30}));
            return recorder.lastMove == Point{20, 30};
        }));
    }

    void Finish(const std::string& commands, size_t heard) {
        SendInput(commands);
        ASSERT_TRUE(PumpUntil([&] { return recorder.heard.size() >= heard; }));
    }

private:
    pid_t m_source = 0;
};

}  // namespace

TEST_F(Drops, FilesAreKnownFromTheMomentTheyEnter) {
    DragIn(10);
    EXPECT_THAT(recorder.entered.files, ElementsAre("/tmp/a b.wav", "/tmp/c.wav"));
    Finish("mouseup 1", 2);
    EXPECT_THAT(recorder.heard, ElementsAre("drag enter", "drop 20,30"));
    EXPECT_EQ(recorder.dropped, recorder.entered);
}

TEST_F(Drops, ATextMayLeaveAndComeBack) {
    DragIn(40);
    Finish(At({300, 30}), 2);
    Finish(At({50, 60}), 3);
    Finish("mouseup 1", 4);
    EXPECT_THAT(recorder.heard, ElementsAre("drag enter", "drag leave", "drag enter", "drop 50,60"));
    EXPECT_EQ(recorder.dropped, (DragData{{}, std::string(kText)}));
}

TEST(DragData, IsFilesOnlyWhenEveryLineIsAFileAddress) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"# comment\r\nfile://host/a\r\nfile:/b\n", {"/a", "/b"}},
        {"file:///%C3%a9%2", {"/\u00e9%2"}},
        {"file:///a%00b%zz%1x", {"/a%00b%zz%1x"}},
        {"file:///a\nhttps://example.org/", {}},
        {"file://", {}},
        {"# only a comment", {}},
        {"", {}},
    };
    for (const auto& [payload, files] : cases) {
        EXPECT_EQ(ParseDragData(payload), (DragData{files, files.empty() ? payload : ""})) << payload;
    }
}
