// From the controls to the effect.

#include "Helpers/base/Guard.h"
#include "Helpers/base/ScopedValue.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/controls/InvisibleButton.h"
#include "Helpers/controls/TextButton.h"
#include "Helpers/editor/FlipEditor.h"
#include "Helpers/editor/Hotlink.h"
#include "Helpers/editor/PresetBrowser.h"
#include "Helpers/effect/VXEffect.h"

VX_SOURCE_STAMP();

void FlipEditor::valueChanged(VXUI::CControl* control) {
    Guarded([&] {
        if (control == nullptr || RunNavigation(control) || m_pEffect == nullptr) {
            return;
        }
        if (m_qualityControls.Choose(*control, *m_pEffect)) {
            return;
        }
        RunEffectCommand(*control);
        SetParameterFrom(*control);
    });
}

/// False when the control leads nowhere.
bool FlipEditor::RunNavigation(const VXUI::CControl* control) {
    if (control == m_pFlipButton || control == m_pTitleButton || control == m_pReturnButton) {
        ScheduleToggle(kFlipDelayMs);
    } else if (control == m_pOptionsButton) {
        GotoBackViewType(BACK_VIEW_TYPE::Options);
    } else if (control == m_pHotlinkAreaButton) {
        OpenHotlink("FRONT_BUTTON");
    } else if (control == m_pHotlinkButton) {
        OpenHotlink(m_backViewType == BACK_VIEW_TYPE::About ? "BACK_BUTTON_NORMAL" : "BACK_BUTTON_REMINDER");
    } else {
        return false;
    }
    return true;
}

void FlipEditor::RunEffectCommand(VXUI::CControl& control) {
    const bool on = control.getValue() != 0.0f;
    if (&control == m_pABButton) {
        if (on != (m_pEffect->GetCurrentHalf() == 1)) {
            m_pEffect->SwitchABProgram();
        }
        UpdateABControls();
    } else if (&control == m_pCopyAToBButton) {
        if (on) {
            m_pEffect->CopyAtoB();
        }
        UpdateABControls();
    } else if (&control == m_pPresetBrowserButton && m_pPresetBrowser != nullptr) {
        ShowPresetBrowser(on);
    } else if (&control == m_pProgramName) {
        // A copy, because the effect's notice writes the control's text.
        m_pEffect->setProgramName(std::string(m_pProgramName->getText()));
    } else if (&control == m_pPrevProgramButton && on) {
        m_pEffect->PreviousProgram();
    } else if (&control == m_pNextProgramButton && on) {
        m_pEffect->NextProgram();
    }
}

void FlipEditor::SetParameterFrom(VXUI::CControl& control) {
    const long tag = control.getTag();
    if (tag >= kNoParamTag) {
        return;
    }
    const ScopedValue inGesture(m_bInGesture, true);
    m_pEffect->SetParamAndNotify(static_cast<int>(tag), control.ConvertValueToParam(control.getValue()));
    m_nLastEditedParam = tag;
    control.setDirty(true);
}

void FlipEditor::ControlNotify(ControlMessage message, VXUI::CControl* control, float a, float b, float c) {
    const ScopedValue inGesture(m_bInGesture, true);
    Guarded([&] {
        if (message == ControlMessage::ClosePresetBrowser) {
            ShowPresetBrowser(false);
        } else {
            OnControlNotify(message, control, a, b, c);
        }
    });
}

void FlipEditor::AddPresetBrowser(int x1, int y1, int x2, int y2) {
    m_pPresetBrowser = AddView<CPresetBrowser>(Placed({x1, y1, x2, y2}), this);
    ShowPresetBrowser(m_bPresetBrowserShown);
}

void FlipEditor::ShowPresetBrowser(bool show) {
    if (m_pPresetBrowser != nullptr) {
        m_bPresetBrowserShown = show;
        m_pPresetBrowser->setHidden(!show);
        m_pPresetBrowser->setMouseEnabled(show && m_bFrontShown);
        frame->setModalView(show && m_bFrontShown ? m_pPresetBrowser : nullptr);
    }
    if (m_pPresetBrowserButton != nullptr) {
        m_pPresetBrowserButton->setValue(show ? 1.0f : 0.0f);
    }
}

bool FlipEditor::IsOverPresetBrowserButton(const CPoint& where) const {
    return m_pPresetBrowserButton != nullptr && m_pPresetBrowserButton->hitTest(where, VXUI::kLeftButton);
}
