// From the effect to the controls.

#include <array>

#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "Helpers/editor/FlipEditor.h"
#include "Helpers/effect/VXEffect.h"

VX_SOURCE_STAMP();

void FlipEditor::OnParameterTouched(int id) {
    if (m_bInGesture && OnWindowThread()) {
        m_nLastEditedParam = id;
    }
}

void FlipEditor::OnParameterSet(int id, float value, float previous) {
    if (MayTouchViews()) {
        Guarded([&] { setParameter(id, value, previous); });
    } else if (m_bIsOpen) {
        m_notices.MarkParameter(id, value, previous);
    }
    m_bUiStale = true;
}

void FlipEditor::Receive(Notice notice) {
    if (MayTouchViews()) {
        Guarded([&] { ActOn(notice); });
    } else {
        m_notices.Mark(notice);
    }
}

void FlipEditor::ActOn(Notice notice) {
    switch (notice) {
        case Notice::UndoState: UpdateUndoRedoControls(); break;
        case Notice::ProgramName: {
            const VXUI::ScopedLock lock(&m_lockProgram);
            UpdateProgramNameDisplay();
            break;
        }
        case Notice::QualityState: UpdateQMControls(); break;
    }
}

void FlipEditor::ActOnPendingNotices() {
    if (m_pEffect == nullptr) {
        return;
    }
    // The value is read afresh: the user may have set another since the mark was left.
    m_notices.TakeParameters([&](int id, float previous) {
        setParameter(id, m_pEffect->GetParamById(id), previous);
        m_bUiStale = true;
    });
    for (const Notice notice : {Notice::UndoState, Notice::ProgramName, Notice::QualityState}) {
        if (m_notices.Take(notice)) {
            ActOn(notice);
        }
    }
}

bool FlipEditor::ReleaseViews() {
    // Counted before the window is looked at, so that one that opens meanwhile puts off its build.
    ++m_nViewReleases;
    if (m_windowThread.load() == std::thread::id()) {
        return true;
    }
    if (MayReplaceViews() && !m_bOpening) {
        RemoveAllControls();
        return true;
    }
    --m_nViewReleases;
    return false;
}

void FlipEditor::RestoreViews() {
    --m_nViewReleases;
    if (MayTouchViews()) {
        RefreshFrontOrBack();
    }
}

void FlipEditor::setParameter(long index, float value, float /*previous*/) {
    if (!m_bIsOpen) {
        return;
    }
    if (index < kNoParamTag) {
        m_slots.Show(index, value);
    }
    SetParameterInner(index, value);
}

void FlipEditor::UpdateProgramNameDisplay() {
    const VXUI::ScopedLock lock(&m_lockBuild);
    if (m_pProgramName == nullptr) {
        return;
    }
    std::array<char, VXUI::CTextEdit::kMaxTextLength + 1> name{"ERROR"};
    if (effect != nullptr) {
        effect->getProgramName(name);
    }
    m_pProgramName->setText(TextOf(name));
    m_pProgramName->setDirty(true);
}

void FlipEditor::UpdateABControls() {
    if (m_pABButton != nullptr && m_pEffect != nullptr) {
        m_pABButton->setValue(m_pEffect->GetCurrentHalf() == 1 ? 1.0f : 0.0f);
    }
}

void FlipEditor::UpdateUndoRedoControls() {
    if (m_pEffect == nullptr) {
        return;
    }
    const auto show = [&](VXUI::CControl* button, bool available, long bitmapOn, long bitmapOff) {
        if (button != nullptr && bitmapOn != kNoBitmap && bitmapOff != kNoBitmap) {
            button->setBackground(GetBitmap(available ? bitmapOn : bitmapOff));
        }
    };
    const VXUI::ScopedLock lock(&m_lockUndoRedo);
    show(m_pUndoButton, m_pEffect->CanUndo(), m_nUndoBitmapOn, m_nUndoBitmapOff);
    show(m_pRedoButton, m_pEffect->CanRedo(), m_nRedoBitmapOn, m_nRedoBitmapOff);
}

void FlipEditor::UpdateQMControls() {
    if (m_pEffect != nullptr) {
        m_qualityControls.Update(*m_pEffect);
    }
}
