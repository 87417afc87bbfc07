#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Helpers/editor/FlipEditor.h"
#include "Helpers/effect/VXEffect.h"
#include "support/FrameDriver.h"
#include "support/FreshSettings.h"
#include "support/TestImage.h"

/// A `FlipEditor` whose front view is the test's, and which notes what its hooks hear.
class TestEditor : public FlipEditor {
public:
    static constexpr int kBackgroundId = 9900;
    /// The window's last 2 x 2 pixels flip it; the 2 x 2 to their left are the hotlink.
    static constexpr int kCornerSize = 2;

    struct Message {
        ControlMessage message;
        VXUI::CControl* control;
        float a;
        float b;
        float c;
    };

    TestEditor(AudioEffect* owner, CPoint windowSize);

    CPoint FlipPoint() const { return m_flipRect.topLeft() + CPoint{1, 1}; }
    CPoint HotlinkPoint() const { return m_hotlinkRect.topLeft(); }

    void setParameter(long index, float value, float previous) override;

    std::function<void()> onBuildFront;
    std::function<void()> onZeroPointers;
    std::function<void()> onIdle;
    std::function<void(long index, float value, float previous)> onParameter;
    std::vector<Message> messages;  ///< from `ControlNotify`
    int builds = 0;
    int uiUpdates = 0;

    // What a product would reach from inside.
    using FlipEditor::AddBackText;
    using FlipEditor::m_backLayout;
    using FlipEditor::m_bOptionsButtonOnAbout;
    using FlipEditor::m_bQualityControlsOnFront;
    using FlipEditor::m_bQualityHint;
    using FlipEditor::m_bQualityPageOnBack;
    using FlipEditor::m_bShowTitleText;
    using FlipEditor::m_nBackTexts;
    using FlipEditor::m_nRedoBitmapOff;
    using FlipEditor::m_nRedoBitmapOn;
    using FlipEditor::m_nUndoBitmapOff;
    using FlipEditor::m_nUndoBitmapOn;
    using FlipEditor::m_pABButton;
    using FlipEditor::m_pCopyAToBButton;
    using FlipEditor::m_pNextProgramButton;
    using FlipEditor::m_pPresetBrowser;
    using FlipEditor::m_pPresetBrowserButton;
    using FlipEditor::m_pPrevProgramButton;
    using FlipEditor::m_pProgramName;
    using FlipEditor::m_pRedoButton;
    using FlipEditor::m_pUndoButton;
    using FlipEditor::m_qualityControls;

private:
    void AddFrontViewsInner() override;
    void ZeroControlPtrsInner() override;
    void UpdateUi() override { ++uiUpdates; }
    void IdleInner() override;
    void OnControlNotify(ControlMessage message, VXUI::CControl* control, float a, float b, float c) override;
};

/// An effect that leaves its audio alone, with a `TestEditor`. It has 8 settings and their B twins, the two
/// options of the options page, the programs "First" and "Second", and the factory preset "Factory".
class TestEffect : public VXEffect {
public:
    static constexpr int kSettings = 8;
    /// Of every setting.
    static constexpr float kDefault = 0.25f;
    /// Setting 0 in "Second" and in "Factory".
    static constexpr float kSecondValue = 0.75f;
    static constexpr float kFactoryValue = 1.0f;

    explicit TestEffect(CPoint windowSize);
    ~TestEffect() override { ShutDown(); }

    void processReplacing(float** /*inputs*/, float** /*outputs*/, int frames) override {
        NoteProcessCall(frames);
    }
    using VXEffect::m_processTime;
    TestEditor& Editor() { return static_cast<TestEditor&>(*getEditor()); }

protected:
    /// For a subclass, which calls `FinishConstruction` itself.
    TestEffect(CPoint windowSize, HostCallback host);

    void Init() override;

private:
    int GetFactoryPresets() override;
    void ParameterChanged(int /*id*/) override {}

    CPoint m_windowSize;
};

/// The parts of a rig that must exist before its driver.
template <class Effect>
struct EditorParts {
    explicit EditorParts(const Picture& backgroundPicture)
        : background(TestEditor::kBackgroundId, backgroundPicture),
          host(MakeHostWindow(backgroundPicture.width, backgroundPicture.height)),
          effect(CPoint{backgroundPicture.width, backgroundPicture.height}) {}

    FreshSettings settings;
    TestImage background;
    std::unique_ptr<platform::Window> host;
    Effect effect;
    TestEditor& editor = effect.Editor();
};

/// An effect with its editor open on a black background, and a scripted pointer:
///
///     EditorRig ui;
///     auto* meter = ui.Add<CLevelMeter>(CRect{10, 10, 30, 110}, &ui.editor, &ui.editor);
///     ui.Click({20, 50}, kLeftButton | kControl);
///     EXPECT_EQ(ui.Draw().At(20, 100), kGreenCColor);
///     EXPECT_EQ(ui.editor.messages.size(), 1U);
template <class Effect>
class BasicEditorRig : public EditorParts<Effect>, public FrameDriver {
public:
    explicit BasicEditorRig(int width = 640, int height = 435) : BasicEditorRig(Picture(width, height)) {}
    explicit BasicEditorRig(const Picture& backgroundPicture)
        : EditorParts<Effect>(backgroundPicture), FrameDriver(EditorParts<Effect>::editor) {
        Open();
    }
    ~BasicEditorRig() { this->editor.close(); }

    void Open() { this->editor.open(this->host->Handle()); }
    VXUI::CFrame* Frame() const { return this->editor.getFrame(); }

    /// Adds a view to the side that is shown, until the next rebuild.
    template <class View, class... Args>
    View* Add(Args&&... args) {
        return Frame()->template emplaceView<View>(std::forward<Args>(args)...);
    }

    /// Makes `build` the front view, now and in every rebuild.
    void Build(const std::function<void()>& build) {
        this->editor.onBuildFront = build;
        this->editor.AddFrontViews();
    }
};

using EditorRig = BasicEditorRig<TestEffect>;
