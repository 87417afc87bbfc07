#include <gmock/gmock.h>

#include "Helpers/base/ProcessOptions.h"
#include "Helpers/base/ScopedValue.h"
#include "platform/Clock.h"
#include "sdk/AudioEffect.h"
#include "support/FakeClock.h"
#include "support/TestFrame.h"
#include "toolkit/AEffGUIEditor.h"

namespace {

class HostedEffect : public AudioEffectX {
public:
    HostedEffect() : AudioEffectX(nullptr, 1, 1) {}

    void processReplacing(float** /*inputs*/, float** /*outputs*/, int /*frames*/) override {}
    MOCK_METHOD(bool, beginEdit, (int), (override));
    MOCK_METHOD(bool, endEdit, (int), (override));
    MOCK_METHOD(int, canHostDo, (const char*), (override));
    MOCK_METHOD(bool, sizeWindow, (int, int), (override));

    PlainEditor& gui = *new PlainEditor(200, 120, this);  // the effect owns it
};

TEST(EditorBase, TakesNoInputWhileClosed) {
    PlainEditor editor(200, 120);
    KeyCode key;
    EXPECT_FALSE(editor.onKeyDown(key) || editor.onKeyUp(key) || editor.onWheel(1.0f));
}

TEST(EditorBase, PassesEditsToItsEffectAndLetsAWillingHostDoTheResizing) {
    const auto host = MakeHostWindow(200, 120);
    HostedEffect effect;
    EXPECT_EQ(effect.getEditor(), &effect.gui);
    effect.gui.open(host->Handle());

    const testing::InSequence inOrder;
    EXPECT_CALL(effect, beginEdit(4));
    EXPECT_CALL(effect, endEdit(4));
    EXPECT_CALL(effect, canHostDo(testing::StrEq("sizeWindow"))).WillOnce(testing::Return(1));
    EXPECT_CALL(effect, sizeWindow(300, 200)).WillOnce(testing::Return(true));
    VXUI::CFrame* frame = effect.gui.getFrame();
    frame->beginEdit(4);
    frame->endEdit(4);
    frame->endEdit(4);
    EXPECT_TRUE(frame->setSize(300, 200));
    EXPECT_EQ(platform::ScreenRectOf(frame->getWindow()).width, 300);
    EXPECT_EQ(platform::ScreenRectOf(host->Handle()).width, 200);
}

TEST(EditorBase, AnEarlyIdleSleepsAndAFarTooEarlyOneIsSkipped) {
    const struct {
        uint32_t interval, after, sleep;
        int idles;
    } cases[] = {
        {10, 10, 0, 1}, {10, 3, 4, 1}, {100, 45, 4, 0}, {100, 46, 4, 1}, {100, 3'000'000'000, 0, 1},
    };
    for (const uint32_t start : {1000u, UINT32_MAX - 20}) {
        for (const auto& [interval, after, sleep, idles] : cases) {
            const ScopedValue paced(g_nFrameIntervalMs, interval);
            FakeClock clock(start);
            PlainEditor editor(200, 120);
            editor.doIdleStuff();
            clock.Advance(after);
            editor.doIdleStuff();
            EXPECT_EQ(platform::TickCount() - start - after, sleep) << after;
            EXPECT_EQ(editor.idles - 1, idles) << after;
        }
    }
}

}  // namespace
