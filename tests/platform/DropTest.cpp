#include <optional>
#include <string>

#include "WindowFixture.h"
#include "support/DragSource.h"

using namespace platform;
using testing::ElementsAre;

namespace {

constexpr std::string_view kFiles = "file:///tmp/a%20b.wav\r\nfile:///tmp/c.wav\r\n";
constexpr std::string_view kText = "some text";

class Drops : public WindowFixture {
protected:
    void SetUp() override {
        m_source.emplace(std::string(kFiles), std::string(kText));
        WindowFixture::SetUp();
        gl->AcceptDrops(true);
        ASSERT_TRUE(PumpUntil(DragSource::IsReady));
    }

    void TearDown() override { m_source.reset(); }

    // Drags until the window has heard of it at (20, 30). The source only looks at its latest event.
    void DragIn(int fromY) {
        SendInput("mousemove " + std::to_string(DragSource::kArea.x + 10) + " " +
                  std::to_string(DragSource::kArea.y + fromY) + " mousedown 1");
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
    std::optional<DragSource> m_source;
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
