#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>
#include <thread>

#include "Helpers/base/ColorTables.h"
#include "Helpers/base/Lock.h"
#include "Helpers/controls/TextDrag.h"
#include "Helpers/editor/BitmapCache.h"
#include "Helpers/editor/ControlSlots.h"
#include "Helpers/editor/EditorTimers.h"
#include "Helpers/editor/PendingNotices.h"
#include "Helpers/editor/QualityControls.h"
#include "Helpers/effect/EffectObserver.h"
#include "toolkit/AEffGUIEditor.h"
#include "toolkit/Control.h"
#include "toolkit/Renderer.h"
#include "toolkit/Slider.h"

class CColorBoundaryPicker;
class CColorPicker;
class CFiniteStatesButton;
class CInvisibleButton;
class COnOffButtonExtended;
class COptionMenuExtended;
class CPickableColor;
class CPresetBrowser;
class CRadioButton;
class CStaticBitmap;
class CStaticRect;
class CStaticText;
class CTextButton;
class VXEffect;

namespace VXUI {
class CAnimKnob;
class CKickButton;
}  // namespace VXUI

/// What a control tells its editor apart from its value.
enum class ControlMessage {
    FreqRangeChanged = 0,
    DbRangeChanged = 1,
    GenerateTone = 2,  ///< with the frequency and the left and right level in dB
    ColourOffsetChanged = 4,
    ClosePresetBrowser = 5,
    ColorPickerOpening = 6,
};

/// An editor with two sides: the front view, which the product builds in `AddFrontViewsInner`, and back pages
/// that lie over a dimmed copy of it. It is the listener of its controls and keeps them in step with the
/// effect. A side is always rebuilt whole, from the idle step, and never during a gesture or a mouse handler.
///
/// Everything belongs to the window's thread unless it says otherwise. The effect's notices may come from any
/// thread; they are acted on by the next draw.
class FlipEditor : public AEffGUIEditor, public VXUI::CControlListener, public EffectObserver {
public:
    enum class BACK_VIEW_TYPE { About = 0, Custom = 15, Options = 16 };

    /// The editor takes the size of the front bitmap. A click in `flipRect` shows the back, one in
    /// `hotlinkRect` opens the maker's web page. It needs no display until it is opened.
    FlipEditor(AudioEffect* owner, int frontBitmapId, int backBitmapId, const CRect& flipRect,
               const CRect& hotlinkRect, int hotlinkTop, int backTopMargin, int reserved1, int reserved2);
    ~FlipEditor() override;

    /// Null unless the effect is one.
    VXEffect* GetVXEffect() const { return m_pEffect; }

    // Life cycle.

    /// Starts on the front view. False without a parent window.
    bool open(void* parentWindow) override;
    /// Safe inside a drag, an edit, a popup menu or a tick; it ends whatever edit is open.
    void close() override;
    void drawOGL() override;
    void idle() override;
    bool setKnobMode(int mode) override;
    void SetInterfaceCanExpand(int /*width*/, int /*height*/) {}

    /// Does the scheduled work that is due, and gives the product and the effect their idle time.
    void MaybeCallIdleInner();
    void ForceCallIdleInner();

    // The two sides.

    bool IsFrontShown() const { return m_bFrontShown; }
    void ScheduleToggle(uint32_t milliseconds);
    void ScheduleRefresh(uint32_t milliseconds);
    virtual void GotoBackViewType(BACK_VIEW_TYPE type);

    /// These act at once; a mouse handler schedules instead.
    void ToggleFrontAndBack();
    void RefreshFrontOrBack();
    void AddFrontViews();
    void AddBackViews(BACK_VIEW_TYPE type);
    virtual void RemoveAllControls();

    // The audio thread's display feed.

    /// Ask with `m_lockFeed` held. While true, the views and the product's pointers to them stay as they are
    /// until the lock is released; while false the feed must leave them alone. So a build takes no lock.
    bool ViewsAreComplete() const { return m_bViewsComplete; }
    /// The innermost lock: no other of the editor's is taken, and nothing is loaded or drawn, under it.
    VXUI::Lock m_lockFeed;

    // From the controls to the effect.

    void valueChanged(VXUI::CControl* control) override;
    void ControlNotify(ControlMessage message, VXUI::CControl* control, float a, float b, float c);

    virtual void AddPresetBrowser(int x1, int y1, int x2, int y2);
    virtual void ShowPresetBrowser(bool show);
    bool IsOverPresetBrowserButton(const CPoint& where) const;

    // Written by the window's thread.
    std::atomic<bool> m_bIsOpen{false};
    std::atomic<bool> m_bInGesture{false};     ///< a user's action is being passed to the effect
    std::atomic<long> m_nLastEditedParam{-1};  ///< the last parameter that such an action set

    // From the effect to the controls.

    /// Has the controls with this tag show `value`, which the parameter has taken in place of `previous`.
    virtual void setParameter(long index, float value, float previous);
    virtual void UpdateProgramNameDisplay();
    virtual void UpdateABControls();
    virtual void UpdateUndoRedoControls();
    void UpdateQMControls();

    std::atomic<bool> m_bUiStale{false};  // set by any thread; the next draw clears it and runs UpdateUi

    bool IsShowing() const override { return m_bIsOpen; }
    void OnParameterTouched(int id) override;
    void OnParameterSet(int id, float value, float previous) override;
    void OnUiStale() override { m_bUiStale = true; }
    void OnUndoStateChanged() override { Receive(Notice::UndoState); }
    void OnProgramNameChanged() override { Receive(Notice::ProgramName); }
    void OnQualityStateChanged() override { Receive(Notice::QualityState); }
    bool ReleaseViews() override;
    void RestoreViews() override;

    // Bitmaps, which are kept until the editor closes.

    /// Empty when the resource is missing; null when 200 others are cached.
    VXUI::CBitmap* GetBitmap(long resourceId) { return m_bitmaps.Get(resourceId, frame); }
    unsigned GetBitmapTexture(long resourceId, VXUI::CBitmap** outBitmap, bool force) override;

    // Factories. Each moves its control by `m_placementOffset`, binds it to the parameter `tag` and adds it
    // to the frame. They answer null without a frame or a bitmap. Lists of items end with a null pointer.

    VXUI::CAnimKnob* AddAnimKnob(const CPoint& position, long bitmapId, long tag, int frames);
    COnOffButtonExtended* AddOnOffButton(const CPoint& position, long bitmapId, long tag);
    VXUI::CKickButton* AddKickButton(const CPoint& position, long bitmapId, long tag);
    CFiniteStatesButton* AddFiniteStatesButton(const CPoint& position, long bitmapId, int states, long tag);
    CRadioButton* AddRadioButton(const CPoint& position, long bitmapId, int buttons, int buttonIndex,
                                 long tag);
    CInvisibleButton* AddInvisibleButton(const CRect& area, long tag);
    CStaticBitmap* AddStaticBitmap(const CPoint& position, VXUI::CBitmap* bitmap);
    CStaticBitmap* AddStaticBitmap(const CPoint& position, long bitmapId);
    CStaticRect* AddStaticRect(const CRect& area, const CColor& colour);
    CStaticText* AddStaticText(const CRect& area, std::string_view text, VXUI::EOGLFont font,
                               VXUI::CHoriTxtAlign align);
    CTextEditExtended* AddTextEdit(const CRect& area, std::string_view text, long tag, VXUI::EOGLFont font,
                                   VXUI::CHoriTxtAlign align);
    VXUI::CHorizontalSlider* AddHorizontalSliderNoBackground(const CRect& area, long handleBitmapId, long tag,
                                                             int minPos, int maxPosAdjust,
                                                             CPoint handleOffset);
    VXUI::CVerticalSlider* AddVerticalSliderNoBackground(const CRect& area, long handleBitmapId, long tag,
                                                         int minPos, int maxPosAdjust, CPoint handleOffset);
    COptionMenuExtended* AddOptionMenu(const CRect& area, const char* const* items, long tag);
    COptionMenuExtended* AddOptionMenu(const CPoint& position, const char* const* items, long bitmapId,
                                       long clickBitmapId, long tag, VXUI::EOGLFont font);
    /// It starts at 0, whatever its parameter's value.
    CTextButton* AddTextButton(const CRect& area, std::string_view text, VXUI::EOGLFont font, long tag);
    CTextDrag* AddTextDrag(const CRect& area, long tag, VXUI::EOGLFont font, long bitmapId,
                           CTextDrag::ETextDragType type);
    CPickableColor* AddPickableColor(const CRect& area, const CRect& pickerRect, long tag, bool closeButton);
    CPickableColor* AddPickableColor(const CRect& area, CColorPicker* picker, long tag);
    /// Without `addToFrame` the caller adds it to the frame later.
    CColorPicker* AddColorPicker(const CRect& area, long tag, bool addToFrame);
    CColorBoundaryPicker* AddColorBoundaryPicker(const CRect& area, const CColorBoundaryPickerInfo* info,
                                                 long tag);

    /// Binds a control that was made by hand. The creator's reference goes when the frame is emptied.
    VXUI::CControl* AddControl(VXUI::CControl* control, long tag, bool addToFrame);
    void RemoveGenericControl(VXUI::CControl* control);
    /// Gives a control its tag, the parameter's value and, for a program parameter, its default.
    void SetValuesFromTag(VXUI::CControl* control, long tag) const;

    /// For a bitmap that may be left out.
    static constexpr long kNoBitmap = -1;
    CPoint m_placementOffset;  ///< every build starts and ends with (0, 0)

    // The profiling display.

    virtual void DrawDebugInfo();
    /// Draws one line in `m_debugRect` and moves that down.
    [[gnu::format(printf, 2, 3)]] static void glDebugPrintf(FlipEditor* editor, const char* format, ...);

    static constexpr int kDebugLineHeight = 15;
    CRect m_debugRect;

protected:
    // What a product supplies.

    /// Before there is any view.
    virtual void OnFrameCreated() {}
    /// True keeps `open` from building the front view.
    virtual bool HasOwnOpenViews() { return false; }
    /// Also runs for the copy beneath a back page.
    virtual void AddFrontViewsInner() = 0;
    /// Clears the product's pointers to views. It runs under `m_lockFeed`.
    virtual void ZeroControlPtrsInner() = 0;
    virtual void SetParameterInner(long /*index*/, float /*value*/) {}
    /// Refreshes what shows the effect's state but is not bound to a parameter.
    virtual void UpdateUi() {}
    /// At most once in `g_nFrameIntervalMs`.
    virtual void IdleInner() {}
    virtual void OnControlNotify(ControlMessage /*message*/, VXUI::CControl* /*control*/, float /*a*/,
                                 float /*b*/, float /*c*/) {}

    // Back pages, which are laid out downwards with the cursor `m_backLayout`.

    void AddBackViewTypeContent();
    virtual void AddBackViewTitle();
    virtual void AddBackAbout();
    virtual void AddBackOptions();
    virtual void AddBackOptionsInner();
    virtual void AddBackHotlink();
    virtual void AddBackViewCustom() {}
    /// At the end of every page.
    virtual void AddBackViewsInner() {}

    /// On the next line.
    CStaticText* AddBackText(std::string_view text, VXUI::EOGLFont font, VXUI::CHoriTxtAlign align);
    /// The cursor ends up below `area`.
    CStaticText* AddBackText(CRect area, std::string_view text, VXUI::EOGLFont font,
                             VXUI::CHoriTxtAlign align);
    /// Centred on the next line. The button is also stored in `*out`.
    CTextButton* AddBackTextButton(std::string_view text, CTextButton** out, VXUI::EOGLFont font,
                                   CColor colour);
    CTextButton* AddBackTextButton(const CRect& area, std::string_view text, CTextButton** out,
                                   VXUI::EOGLFont font, CColor colour);
    /// 0 stands for `m_nBackMoveDown`.
    void MoveDown(int pixels = 0);
    /// A line that switches a parameter on and off.
    void AddOption(std::string_view label, int tag, bool requiresReopen);
    void DisplayQualityModeControls();
    virtual void DisplayQualityModeControlsInner(const char* const* qualityNames);

    void ZeroControlPtrs(bool alsoProduct);

    // Set by the product.
    const char* m_pszTitle = "VST Plugin";
    bool m_bShowTitleText = false;  ///< a text button in place of the invisible flip area
    bool m_bHostKnobMode = false;   ///< the host may choose the knob mode
    bool m_bOptionsButtonOnAbout = true;
    bool m_bQualityPageOnBack = false;
    bool m_bQualityControlsOnFront = false;  ///< at the cursor, which the product then places
    bool m_bQualityHint = false;
    CColor m_backTextColour = VXUI::kBlackCColor;
    CColor m_menuBackColour = VXUI::kBlackCColor;
    CColor m_textDragBackColour = VXUI::kBlackCColor;
    int m_nBackLineAdvance = 15;
    int m_nBackMoveDown = 15;
    long m_nUndoBitmapOn = kNoBitmap;
    long m_nUndoBitmapOff = kNoBitmap;
    long m_nRedoBitmapOn = kNoBitmap;
    long m_nRedoBitmapOff = kNoBitmap;

    // Entered by the product's front view. One that stays null disables its command.
    VXUI::CControl* m_pABButton = nullptr;
    VXUI::CControl* m_pCopyAToBButton = nullptr;
    VXUI::CControl* m_pUndoButton = nullptr;
    VXUI::CControl* m_pRedoButton = nullptr;
    VXUI::CControl* m_pPrevProgramButton = nullptr;
    VXUI::CControl* m_pNextProgramButton = nullptr;
    VXUI::CControl* m_pPresetBrowserButton = nullptr;
    VXUI::CTextEdit* m_pProgramName = nullptr;

    // Made by the framework.
    static constexpr int kMaxBackTexts = 20;
    CInvisibleButton* m_pFlipButton = nullptr;
    CInvisibleButton* m_pHotlinkAreaButton = nullptr;
    CTextButton* m_pTitleButton = nullptr;
    CTextButton* m_pHotlinkButton = nullptr;
    CTextButton* m_pReturnButton = nullptr;
    CTextButton* m_pOptionsButton = nullptr;
    CPresetBrowser* m_pPresetBrowser = nullptr;
    QualityControls m_qualityControls;
    std::array<CStaticText*, kMaxBackTexts> m_pBackTexts{};  ///< the first texts of the page
    int m_nBackTexts = 0;

    bool m_bRebuildPending = false;  ///< set it to have the side that is shown rebuilt
    bool m_bPresetBrowserShown = false;
    BACK_VIEW_TYPE m_backViewType = BACK_VIEW_TYPE::About;
    CRect m_backLayout;
    bool m_bSmallLayout = false;
    const CRect m_flipRect;
    const CRect m_hotlinkRect;
    const int m_nHotlinkTop;
    int m_nBackTopMargin;
    const std::array<int, 2> m_reserved;  ///< for the product's own layout

private:
    /// Lets the click that asked for a flip finish first.
    static constexpr uint32_t kFlipDelayMs = 100;
    static constexpr CColor kLinkColour = VXUI::kOrangeCColor;

    using AEffGUIEditor::setParameter;

    bool OnWindowThread() const { return m_windowThread.load() == std::this_thread::get_id(); }
    bool MayTouchViews() const { return OnWindowThread() && m_bIsOpen && !m_bBuilding; }
    bool MayReplaceViews() const;
    void RunScheduledBuilds();
    void DestroyFrame();

    bool BeginBuild();
    void AddProductViews();
    void AddFlipAreas();
    void AddProfilingDisplay();
    void CoverFrontView();
    void PublishViews();

    void Receive(Notice notice);
    void ActOn(Notice notice);
    void ActOnPendingNotices();

    bool RunNavigation(const VXUI::CControl* control);
    void RunEffectCommand(VXUI::CControl& control);
    void SetParameterFrom(VXUI::CControl& control);

    template <class T, class... Args>
    T* AddView(Args&&... args) {
        return frame != nullptr ? frame->emplaceView<T>(std::forward<Args>(args)...) : nullptr;
    }
    template <class T>
    T* Bind(VXUI::Ref<T> control, long tag);
    CRect Placed(const CRect& area) const { return area.movedBy(m_placementOffset); }
    CRect PlacedImage(const CPoint& position, const VXUI::CBitmap& strip, int images) const;

    VXEffect* const m_pEffect;
    VXUI::Ref<VXUI::CBitmap> m_pFrontBackground;
    VXUI::Ref<VXUI::CBitmap> m_pBackBackground;
    BitmapCache m_bitmaps;
    ControlSlots m_slots;
    PendingNotices m_notices;

    FrameRateMeter m_frameRate;
    DueTick m_nRefreshDueTick;
    DueTick m_nToggleDueTick;
    uint32_t m_nNextIdleInnerTick = 0;

    bool m_bFrontShown = true;
    bool m_bOpening = false;
    bool m_bBuilding = false;
    bool m_bInIdle = false;
    bool m_bViewsComplete = false;  // written under m_lockFeed
    /// From the start of `open` to the end of `close`, and written by them.
    std::atomic<std::thread::id> m_windowThread;
    std::atomic<int> m_nViewReleases{0};  // counted by whichever thread is replacing the effect's objects

    // Always taken in this order, and before `m_lockFeed`.
    VXUI::Lock m_lockOpen;
    VXUI::Lock m_lockClose;
    VXUI::Lock m_lockDraw;
    VXUI::Lock m_lockProgram;
    VXUI::Lock m_lockBuild;
    VXUI::Lock m_lockUndoRedo;
};
