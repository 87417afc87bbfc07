// Building, flipping and removing the two sides.

#include <string>

#include "Helpers/base/Guard.h"
#include "Helpers/base/ProcessOptions.h"
#include "Helpers/base/Product.h"
#include "Helpers/base/ScopedValue.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/controls/InvisibleButton.h"
#include "Helpers/editor/DebugReporter.h"
#include "Helpers/editor/FlipEditor.h"
#include "Helpers/effect/VXEffect.h"
#include "platform/Clock.h"

VX_SOURCE_STAMP();

void FlipEditor::ScheduleToggle(uint32_t milliseconds) {
    m_nToggleDueTick.Set(platform::TickCount() + milliseconds);
}

void FlipEditor::ScheduleRefresh(uint32_t milliseconds) {
    m_nRefreshDueTick.Set(platform::TickCount() + milliseconds);
}

void FlipEditor::GotoBackViewType(BACK_VIEW_TYPE type) {
    m_backViewType = type;
    if (m_bFrontShown) {
        ScheduleToggle(kFlipDelayMs);
    } else {
        ScheduleRefresh(kFlipDelayMs);
    }
}

void FlipEditor::ToggleFrontAndBack() {
    m_bFrontShown = !m_bFrontShown;
    RefreshFrontOrBack();
}

void FlipEditor::RefreshFrontOrBack() {
    Guarded([&] {
        if (m_bFrontShown) {
            AddFrontViews();
        } else {
            AddBackViews(m_backViewType);
        }
    });
}

void FlipEditor::AddFrontViews() {
    m_backViewType = BACK_VIEW_TYPE::About;
    m_bFrontShown = true;
    if (!BeginBuild()) {
        return;
    }
    {
        const VXUI::ScopedLock lock(&m_lockBuild);
        const ScopedValue building(m_bBuilding, true);
        AddProductViews();
        AddFlipAreas();
        if (m_bQualityControlsOnFront) {
            DisplayQualityModeControls();
        }
        AddProfilingDisplay();
    }
    PublishViews();
    idle();
}

void FlipEditor::AddBackViews(BACK_VIEW_TYPE type) {
    m_backViewType = type;
    m_bFrontShown = false;
    if (!BeginBuild()) {
        return;
    }
    {
        const ScopedValue building(m_bBuilding, true);
        AddProductViews();
        CoverFrontView();
        AddBackViewTypeContent();
        if (m_bQualityPageOnBack && type == BACK_VIEW_TYPE::About) {
            DisplayQualityModeControls();
        }
        AddBackViewsInner();
    }
    UpdateUi();
    PublishViews();
}

/// Empties the frame for a new side. False when none can be built now; the idle step then tries again.
bool FlipEditor::BeginBuild() {
    if (!m_bIsOpen) {
        return false;
    }
    if (!frame->isGLReady() || m_nViewReleases > 0) {
        m_bRebuildPending = true;
        return false;
    }
    while (m_pEffect != nullptr && m_pEffect->IsQualitySettingsLocked()) {
        platform::SleepMs(1);
    }
    RemoveAllControls();
    frame->setBackground(m_pFrontBackground);
    return true;
}

void FlipEditor::AddProductViews() {
    // A failure leaves what was built so far, and the way to the back.
    Guarded([&] { AddFrontViewsInner(); });
    m_placementOffset = {};
    UpdateABControls();
    UpdateUndoRedoControls();
}

void FlipEditor::AddFlipAreas() {
    if (m_bShowTitleText) {
        m_backLayout = m_flipRect;
        AddBackTextButton(std::string("Vexmo Audio - ") + m_pszTitle, &m_pTitleButton, VXUI::EOGLFont::Small,
                          kLinkColour);
    } else {
        m_pFlipButton = AddView<CInvisibleButton>(m_flipRect, this, true);
    }
    m_pHotlinkAreaButton = AddView<CInvisibleButton>(m_hotlinkRect, this, true);
    // Edges count as inside, so even an empty area would catch one pixel.
    if (m_pHotlinkAreaButton != nullptr && m_hotlinkRect.isEmpty()) {
        m_pHotlinkAreaButton->setMouseEnabled(false);
    }
}

void FlipEditor::AddProfilingDisplay() {
    const bool profiling =
        m_pEffect != nullptr && m_pEffect->GetParamBool(product::GetFirstTransientParamId());
    g_bProfiling = profiling;
    if (profiling) {
        AddView<CDebugReporter>(this);
    }
}

void FlipEditor::PublishViews() {
    if (!m_bIsOpen) {
        return;
    }
    frame->setDirty(true);
    frame->invalidate(frame->getViewSize());

    const VXUI::ScopedLock feed(&m_lockFeed);
    m_bViewsComplete = true;
}

void FlipEditor::RemoveAllControls() {
    const VXUI::ScopedLock opening(&m_lockOpen);
    const VXUI::ScopedLock closing(&m_lockClose);
    const VXUI::ScopedLock drawing(&m_lockDraw);
    const VXUI::ScopedLock program(&m_lockProgram);
    const VXUI::ScopedLock build(&m_lockBuild);
    const VXUI::ScopedLock undoRedo(&m_lockUndoRedo);

    m_placementOffset = {};
    ZeroControlPtrs(true);
    // The feed no longer reaches the views, so the audio thread need not wait while they are freed.
    if (frame != nullptr) {
        frame->removeAll(true);
    }
}

void FlipEditor::ZeroControlPtrs(bool alsoProduct) {
    m_pABButton = m_pCopyAToBButton = m_pUndoButton = m_pRedoButton = nullptr;
    m_pPrevProgramButton = m_pNextProgramButton = m_pPresetBrowserButton = nullptr;
    m_pProgramName = nullptr;
    m_pPresetBrowser = nullptr;
    m_pFlipButton = m_pHotlinkAreaButton = nullptr;
    m_pTitleButton = m_pHotlinkButton = m_pReturnButton = m_pOptionsButton = nullptr;
    m_pBackTexts = {};
    m_nBackTexts = 0;
    m_qualityControls = {};
    m_slots.Clear();

    const VXUI::ScopedLock feed(&m_lockFeed);
    m_bViewsComplete = false;
    if (alsoProduct) {
        ZeroControlPtrsInner();
    }
}
