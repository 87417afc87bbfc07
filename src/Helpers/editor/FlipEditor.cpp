// Life cycle, drawing and idle time.

#include "Helpers/editor/FlipEditor.h"

#include <cfenv>

#include "Helpers/base/Guard.h"
#include "Helpers/base/ProcessOptions.h"
#include "Helpers/base/ScopedValue.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/effect/VXEffect.h"
#include "platform/Clock.h"

VX_SOURCE_STAMP();

namespace {

/// Graphics drivers divide by zero and overflow freely, whatever traps the host has set.
void MaskFloatingPointExceptions() {
    std::fenv_t previous;
    std::feholdexcept(&previous);
}

}  // namespace

FlipEditor::FlipEditor(AudioEffect* owner, int frontBitmapId, int backBitmapId, const CRect& flipRect,
                       const CRect& hotlinkRect, int hotlinkTop, int backTopMargin, int reserved1,
                       int reserved2)
    : AEffGUIEditor(owner),
      m_flipRect(flipRect),
      m_hotlinkRect(hotlinkRect),
      m_nHotlinkTop(hotlinkTop),
      m_nBackTopMargin(backTopMargin),
      m_reserved{reserved1, reserved2},
      m_pEffect(dynamic_cast<VXEffect*>(owner)) {
    MaskFloatingPointExceptions();
    Guarded([&] {
        m_pFrontBackground = VXUI::MakeRef<VXUI::CBitmap>(nullptr, frontBitmapId);
        m_pBackBackground = backBitmapId == frontBitmapId
                                ? m_pFrontBackground
                                : VXUI::MakeRef<VXUI::CBitmap>(nullptr, backBitmapId);
        rect.right = static_cast<int16_t>(m_pFrontBackground->getWidth());
        rect.bottom = static_cast<int16_t>(m_pFrontBackground->getHeight());
    });
    FlipEditor::setKnobMode(kLinearKnobMode);
    if (m_pEffect != nullptr) {
        m_pEffect->SetObserver(this);
    }
}

// The product's part is gone by now, so this cannot be a `close`, which would call its hooks.
FlipEditor::~FlipEditor() {
    m_bIsOpen = false;
    ZeroControlPtrs(false);
    DestroyFrame();
}

bool FlipEditor::setKnobMode(int mode) {
    AEffGUIEditor::setKnobMode(m_bHostKnobMode ? mode : kLinearKnobMode);
    return true;
}

bool FlipEditor::open(void* parentWindow) {
    if (frame != nullptr) {
        close();
    }
    if (parentWindow == nullptr) {
        return false;
    }
    const bool opened = Guarded([&] {
        const ScopedValue opening(m_bOpening, true);
        m_windowThread = std::this_thread::get_id();
        systemWindow = parentWindow;
        openFrame(parentWindow);

        const VXUI::ScopedLock lock(&m_lockOpen);
        if (m_pFrontBackground != nullptr) {
            m_pFrontBackground->setFrame(frame);
        }
        OnFrameCreated();
        ZeroControlPtrs(true);
        m_bIsOpen = true;
        if (HasOwnOpenViews()) {
            PublishViews();
        } else {
            AddFrontViews();
        }
        UpdateUi();
        return true;
    });
    if (!opened) {
        close();
    }
    return opened;
}

void FlipEditor::close() {
    m_bIsOpen = false;
    Guarded([&] {
        if (frame != nullptr) {
            frame->endOpenEdits();
        }
        RemoveAllControls();
    });
    DestroyFrame();

    // What was scheduled for this window is not to hit the next one.
    m_nToggleDueTick.Clear();
    m_nRefreshDueTick.Clear();
    m_bRebuildPending = false;
    m_bFrontShown = true;
    m_bInGesture = false;
    systemWindow = nullptr;
    m_windowThread = std::thread::id();
}

void FlipEditor::DestroyFrame() {
    const VXUI::ScopedLock closing(&m_lockClose);
    const VXUI::ScopedLock drawing(&m_lockDraw);
    m_bitmaps.Clear();
    VXUI::ResetDrawSlots(this);
    if (const VXUI::Ref<VXUI::CFrame> leaving = frame) {
        const VXUI::ScopedLock lock(&leaving->frameLock);
        closeFrame();
    }
}

void FlipEditor::drawOGL() {
    Guarded([&] {
        const VXUI::ScopedLock lock(&m_lockDraw);
        m_frameRate.NoteDraw(platform::TickCount());
        if (!MayTouchViews()) {
            return;
        }
        ActOnPendingNotices();
        if (m_bUiStale.exchange(false)) {
            UpdateUi();
        }
        if (!m_bOpening) {
            AEffGUIEditor::drawOGL();
        }
    });
}

void FlipEditor::idle() {
    if (!MayTouchViews() || m_bInIdle) {
        return;
    }
    {
        const ScopedValue inIdle(m_bInIdle, true);
        AEffGUIEditor::idle();
    }
    MaybeCallIdleInner();
}

void FlipEditor::MaybeCallIdleInner() {
    if (m_bInIdle) {
        return;
    }
    Guarded([&] {
        const ScopedValue inIdle(m_bInIdle, true);
        RunScheduledBuilds();

        // A tick that has passed lies, as an unsigned distance, far ahead.
        const uint32_t now = platform::TickCount();
        const uint32_t interval = g_nFrameIntervalMs;
        const uint32_t wait = m_nNextIdleInnerTick - now;
        if (wait == 0 || wait > interval) {
            IdleInner();
            platform::SleepMs(1);
            m_nNextIdleInnerTick = now + interval;
        }
    });
    if (m_pEffect != nullptr && m_bIsOpen) {
        m_pEffect->RequestIdle(IdleCaller::Editor);
    }
}

void FlipEditor::ForceCallIdleInner() {
    m_nNextIdleInnerTick = platform::TickCount();
    MaybeCallIdleInner();
}

void FlipEditor::RunScheduledBuilds() {
    const uint32_t now = platform::TickCount();
    if (m_nRefreshDueTick.HasPassed(now)) {
        m_nRefreshDueTick.Clear();
        m_bRebuildPending = true;
    }
    if (m_bRebuildPending && MayReplaceViews()) {
        m_bRebuildPending = false;
        RefreshFrontOrBack();
    }
    if (m_nToggleDueTick.HasPassed(now) && MayReplaceViews()) {
        m_nToggleDueTick.Clear();
        ToggleFrontAndBack();
    }
}

bool FlipEditor::MayReplaceViews() const {
    if (!MayTouchViews() || frame->isHandlingInput() || frame->isDrawing()) {
        return false;
    }
    return m_pEffect == nullptr || !(m_pEffect->IsUndoGroupOpen() || m_pEffect->IsUndoRedoHeld());
}

unsigned FlipEditor::GetBitmapTexture(long resourceId, VXUI::CBitmap** outBitmap, bool force) {
    VXUI::CBitmap* bitmap = GetBitmap(resourceId);
    if (outBitmap != nullptr) {
        *outBitmap = bitmap;
    }
    if (bitmap == nullptr) {
        return 0;
    }
    bitmap->setFrame(frame);
    return bitmap->glCreateTexture(VXUI::CBitmap::kAllRows, 0, force);
}
