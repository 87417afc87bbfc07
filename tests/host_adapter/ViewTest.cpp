#include <gmock/gmock.h>

#include <future>

#include "host_adapter/Fixtures.h"
#include "platform/Window.h"
#include "support/FakeClock.h"
#include "support/RealInput.h"
#include "support/VirtualDisplay.h"
#include "toolkit/AEffGUIEditor.h"

namespace {

class ProbeEditor final : public AEffGUIEditor {
public:
    using AEffGUIEditor::AEffGUIEditor;
    using AEffGUIEditor::rect;

    bool open(void* parentWindow) override {
        AEffGUIEditor::open(parentWindow);
        openFrame(parentWindow);
        return true;
    }
    void close() override {
        closeFrame();
        AEffGUIEditor::close();
        onClose();
    }
    void doIdleStuff() override { ++ticks; }

    platform::WindowHandle Window() const { return systemWindow; }

    int ticks = 0;
    std::function<void()> onClose = [] {};
};

struct EffectWithEditor : ProbeEffect {
    using ProbeEffect::ProbeEffect;
    ProbeEditor& probe = *new ProbeEditor(this);  // NOLINT(bugprone-unhandled-exception-at-new): the effect's
};

class View : public testing::Test {
protected:
    View() {
        UseVirtualDisplay();
        window = platform::Window::CreateTopLevel("Host", 400, 300, {});
        port = {window->Handle(), {.top = -30, .left = -10, .bottom = 270, .right = 390}};
        editor.rect = {.bottom = 120, .right = 200};
    }

    /// In the host's window.
    platform::Rect EditorArea() const {
        platform::Rect area = platform::ScreenRectOf(editor.Window());
        area.x -= platform::ScreenRectOf(window->Handle()).x;
        area.y -= platform::ScreenRectOf(window->Handle()).y;
        return area;
    }

    std::unique_ptr<platform::Window> window;
    GraphicsPort port;
    std::optional<Instance> instance{std::in_place, "ASac"};
    EffectWithEditor& effect = instance->Use<EffectWithEditor>();
    ProbeEditor& editor = effect.probe;
    CTemplateNoUIProcess& process = *instance->operator->();
};

}  // namespace

TEST_F(View, HasTheEditorsSizeOr100Square) {
    const CNoResourceView* root = process.GetView();
    ASSERT_NE(root, nullptr);
    EXPECT_THAT(root->GetRect(), testing::FieldsAre(0, 0, 120, 200));

    editor.rect = {};
    ERect size;
    process.GetViewRect(&size);
    EXPECT_THAT(size, testing::FieldsAre(0, 0, 100, 100));
}

TEST_F(View, OpensTheEditorBelowTheHostsOwnPartAndClosesIt) {
    const CCustomView& view = *process.GetView()->Views().at(0);
    process.SetViewPort(&port);
    ASSERT_TRUE(editor.isOpen());
    EXPECT_TRUE(view.IsEnabled());
    EXPECT_EQ(platform::ParentOf(editor.Window()), window->Handle());
    EXPECT_EQ(EditorArea(), (platform::Rect{10, 30, 200, 120}));

    process.SetViewPort(nullptr);
    EXPECT_FALSE(editor.isOpen());
    EXPECT_FALSE(view.IsEnabled());
    EXPECT_FALSE(process.CustomUI()->Close());

    process.SetViewOrigin({.h = 5, .v = 7});
    process.SetViewPort(&port);
    EXPECT_EQ(EditorArea(), (platform::Rect{5, 7, 200, 120}));
}

TEST_F(View, DestroyingTheProcessClosesAnOpenEditorOnce) {
    process.SetViewPort(&port);
    int closes = 0;
    editor.onClose = [&] {
        ++closes;
        EXPECT_EQ(effect.getTimeInfo(0), nullptr) << "the process can no longer be asked";
    };
    instance.reset();
    EXPECT_EQ(closes, 1);
}

TEST_F(View, AnOfflineRenderTicksTheFrameOnlyOnTheWindowsThread) {
    process.SetViewPort(&port);
    ASSERT_TRUE(PumpUntil([&] { return editor.ticks > 0; }));
    editor.ticks = 0;
    FakeClock clock;

    std::async(std::launch::async, [&] { instance->Offline().ProcessAudio(); }).get();
    EXPECT_EQ(effect.idles, 1);
    EXPECT_EQ(editor.ticks, 0);

    clock.Advance(100);
    instance->Offline().ProcessAudio();
    EXPECT_EQ(effect.idles, 2);
    EXPECT_EQ(editor.ticks, 1);
}

TEST(NoEffect, TheProcessAnswersWithoutOne) {
    const Instance instance("ASac");
    instance->SetCustomUI(std::make_unique<CTemplateCustomUI>(
        instance.operator->(), [](HostCallback) { return std::unique_ptr<VXEffect>(); }));
    float sample = 1;
    std::array connections = {AudioConnection{&sample, 1}};
    instance.Offline().Connect(connections, connections);
    instance.Offline().ProcessAudio();
    EXPECT_EQ(sample, 1);
    EXPECT_NE(instance->GetView(), nullptr);
    EXPECT_EQ(instance->SetChunk(FourCC("vstp"), {}), PlugInResult::Failed)
        << "settings are never dropped quietly";
}
