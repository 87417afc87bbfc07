// Life cycle, and the controls that stand for no single parameter.

#include "Tarvel/editor/TarvelEditor.h"

#include <algorithm>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/controls/InvisibleButton.h"
#include "Helpers/controls/StateButtons.h"
#include "Tarvel/Tarvel.h"
#include "Tarvel/editor/TarvellineGraphOverlay.h"
#include "platform/Clock.h"
#include "toolkit/Knob.h"

VX_SOURCE_STAMP();

using enum ParamId;

namespace {

constexpr int kReserved1 = 34;
constexpr int kReserved2 = 184;

// The phase knob inverts at both ends of its travel, and shifts in between.
constexpr int kPhaseFrames = layout::kPhase.frames;
constexpr int kFirstShiftFrame = 1;
constexpr int kLastShiftFrame = kPhaseFrames - 2;
constexpr float kShiftPerFrame = 0.01f;
constexpr float kLongestShift = 0.99f;

/// The states of the automatic-level button. Two more follow, for two and three seconds.
enum : int { kAutoOff, kAutoOn, kOneSecondLeft };
constexpr uint32_t kMsPerSecond = 1000;
constexpr uint32_t kCountdownSeconds = AutoLevel::kDurationMs / kMsPerSecond;
static_assert(kOneSecondLeft + kCountdownSeconds == layout::kAutoLevel.frames);

}  // namespace

TarvelEditor::TarvelEditor(ATarvel& owner)
    : FlipEditor(&owner, ResourceId(Bitmap::Background), ResourceId(Bitmap::Background), layout::kLogo, {},
                 layout::kHotlinkTop, layout::kBackTopMargin, kReserved1, kReserved2),
      m_tarvel(owner) {
    m_pszTitle = "Tarvelline3 v3.1.10";
    m_nUndoBitmapOn = ResourceId(Bitmap::UndoOn);
    m_nUndoBitmapOff = ResourceId(Bitmap::UndoOff);
    m_nRedoBitmapOn = ResourceId(Bitmap::RedoOn);
    m_nRedoBitmapOff = ResourceId(Bitmap::RedoOff);
}

void TarvelEditor::OnFrameCreated() {
    // The spots are added up, which takes no notice of alpha.
    if (VXUI::CBitmap* spot = GetBitmap(ResourceId(Bitmap::Spot))) {
        spot->premultiplyAlpha();
    }
}

void TarvelEditor::ZeroControlPtrsInner() {
    m_pInputMeter = m_pOutputMeter = m_pPhaseKnob = m_pInfoLabel = nullptr;
    m_pInputMeterArea = m_pOutputMeterArea = nullptr;
    m_pAutoLevelButton = nullptr;
    m_pGraph = nullptr;
    m_pOverlay = nullptr;
    m_pBalanceGraph = nullptr;
    m_pReadouts = {};
}

void TarvelEditor::valueChanged(VXUI::CControl* control) {
    if (control == nullptr) {
        return;
    }
    if (control == m_pPhaseKnob) {
        SetPhaseFromKnob();
    } else if (control == m_pInputMeterArea) {
        SelectPeakReadout(readout::kInputLevel);
    } else if (control == m_pOutputMeterArea) {
        SelectPeakReadout(readout::kOutputLevel);
    } else if (control == m_pAutoLevelButton) {
        RunAutoLevelCommand();
    }
    FlipEditor::valueChanged(control);
}

void TarvelEditor::setParameter(long index, float value, float previous) {
    if (!m_bIsOpen) {
        return;
    }
    switch (static_cast<ParamId>(index)) {
        case IidWidth:
        case IidLowBound:
        case IidHighBound:
        case ItdWidth:
        case ItdLowBound:
        case ItdHighBound:
            if (m_pOverlay != nullptr) {
                m_pOverlay->setDirty(true);
            }
            break;

        // These two decide what the front view is made of.
        case Dynamics: m_bRebuildPending |= value != previous; break;
        case Analysis: m_bRebuildPending = true; break;

        default: break;
    }
    FlipEditor::setParameter(index, value, previous);
}

void TarvelEditor::UpdateUi() {
    UpdatePhaseShiftAndInvertKnob();
    UpdateAutoLevelButton();
    UpdateReadout();
}

void TarvelEditor::UpdateABControls() {
    FlipEditor::UpdateABControls();
    if (m_pCopyAToBButton != nullptr) {
        const bool onB = m_tarvel.GetCurrentHalf() == 1;
        m_pCopyAToBButton->setBackground(GetBitmap(ResourceId(onB ? Bitmap::CopyBToA : Bitmap::CopyAToB)));
    }
}

void TarvelEditor::SetPhaseFromKnob() {
    const int shown = ValueToIndex(m_pPhaseKnob->getValue(), kPhaseFrames);
    const bool invert = shown < kFirstShiftFrame || shown > kLastShiftFrame;
    const float shift = static_cast<float>(shown - kFirstShiftFrame) * kShiftPerFrame;
    m_tarvel.SetParamBool(PhaseInvert, invert);
    m_tarvel.Set(PhaseShift, invert ? 0 : std::min(shift, kLongestShift));
    m_nLastEditedParam = Id(PhaseShift);
    m_bUiStale = true;
}

void TarvelEditor::UpdatePhaseShiftAndInvertKnob() {
    if (m_pPhaseKnob == nullptr) {
        return;
    }
    if (m_tarvel.IsOn(PhaseInvert)) {
        m_pPhaseKnob->setValue(std::round(m_pPhaseKnob->getValue()));  // the end that it was turned to
        return;
    }
    // A host can set a longer shift than the knob can, which must not look like inversion.
    const int shown = kFirstShiftFrame + Truncate(m_tarvel.Value(PhaseShift) / kShiftPerFrame + 0.5f);
    m_pPhaseKnob->setValue(FrameValue(std::min(shown, kLastShiftFrame), kPhaseFrames));
}

/// The click has already moved the button on by one state.
void TarvelEditor::RunAutoLevelCommand() {
    const int state = m_pAutoLevelButton->GetStateIndex();
    if (state == kAutoOff + 1) {
        m_tarvel.StartAutoLevel();
    } else if (state == kAutoOn + 1) {
        m_tarvel.SetParamBool(AutoTrim, false);
    }
    m_bUiStale = true;
}

void TarvelEditor::UpdateAutoLevelButton() {
    if (m_pAutoLevelButton == nullptr) {
        return;
    }
    int state = m_tarvel.IsOn(AutoTrim) ? kAutoOn : kAutoOff;
    if (const uint32_t start = m_tarvel.GetAutoLevelStartTick(); start != 0) {
        const uint32_t passed =
            std::min((platform::TickCount() - start) / kMsPerSecond, kCountdownSeconds - 1);
        state = kOneSecondLeft + static_cast<int>(kCountdownSeconds - 1 - passed);
        m_bUiStale = true;  // so that the next draw counts on
    }
    m_pAutoLevelButton->setValue(FrameValue(state, layout::kAutoLevel.frames));
}
