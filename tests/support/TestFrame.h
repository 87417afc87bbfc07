#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/FrameDriver.h"
#include "support/TestImage.h"

/// The least that an editor must be. It notes the edits of its controls.
class PlainEditor : public AEffGUIEditor {
public:
    PlainEditor(int width, int height, AudioEffect* owner = nullptr);

    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;
    void beginEdit(long index) override;
    void endEdit(long index) override;
    unsigned GetBitmapTexture(long resourceId, VXUI::CBitmap** outBitmap, bool force) override;

    std::vector<std::string> edits;  ///< "begin 3", "end 3"
    int idles = 0;
    std::function<void()> onIdle;

private:
    std::map<long, VXUI::Ref<VXUI::CBitmap>> m_bitmaps;
};

/// A real frame in a real window, for tests with the real pointer (see RealInput.h).
class OpenFrame {
public:
    explicit OpenFrame(int width = 200, int height = 120);

    VXUI::CFrame* Frame() const { return editor.getFrame(); }

    template <class View, class... Args>
    View* Add(Args&&... args) {
        return Frame()->emplaceView<View>(std::forward<Args>(args)...);
    }

    /// A bitmap of this frame, loaded from a PNG of `picture`.
    VXUI::Ref<VXUI::CBitmap> MakeBitmap(const Picture& picture) const;

    std::unique_ptr<platform::Window> host;
    PlainEditor editor;
};

/// The same with a scripted pointer:
///
///     TestFrame ui;
///     auto* knob = ui.Add<CKnob>(...);
///     ui.Drag({{10, 50}, {10, 20}});
///     EXPECT_EQ(ui.Draw().At(5, 5), kRedCColor);
class TestFrame : public OpenFrame, public FrameDriver {
public:
    explicit TestFrame(int width = 200, int height = 120) : OpenFrame(width, height), FrameDriver(editor) {}
};
