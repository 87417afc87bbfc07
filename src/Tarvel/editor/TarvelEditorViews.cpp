// Building the front view. What is added later lies on top, and gets the mouse first.

#include "Helpers/base/SourceStamp.h"
#include "Helpers/controls/OnOffButtonExtended.h"
#include "Helpers/controls/TextEditExtended.h"
#include "Tarvel/Tarvel.h"
#include "Tarvel/editor/TarvelEditor.h"
#include "Tarvel/editor/TarvellineBalanceGraph.h"
#include "Tarvel/editor/TarvellineGraph.h"
#include "Tarvel/editor/TarvellineGraphOverlay.h"
#include "toolkit/Buttons.h"
#include "toolkit/Knob.h"

VX_SOURCE_STAMP();

using namespace layout;

namespace {

/// That of the well which the artwork has for the program's name.
constexpr CColor kWellColour{10, 12, 16};

}  // namespace

void TarvelEditor::AddFrontViewsInner() {
    if (m_tarvel.IsPersistentParamOn(ParamId::Analysis)) {
        AddDisplays();
    }
    AddStaticBitmap({0, 0}, ResourceId(Bitmap::PanelLayer));  // masks the spots that spill over the fan
    AddTopBar();
    AddKnobs();
    AddMeters();
    AddSwitches();
    AddHorizontalSliderNoBackground(kBalanceSlider, ResourceId(Bitmap::BalanceHandle), Id(ParamId::Balance),
                                    0, 0, {});
    AddReadout();
    m_pOverlay = frame->emplaceView<CTarvellineGraphOverlay>(kOverlay, this, kFrequencyScaleLength);
    AddPresetBrowser(kPresetBrowser.left, kPresetBrowser.top, kPresetBrowser.right, kPresetBrowser.bottom);
    m_bUiStale = true;
}

void TarvelEditor::AddDisplays() {
    m_pGraph = frame->emplaceView<CTarvellineGraph>(kStereoField, this, kFrequencyScaleLength, kBandSpacing,
                                                    ResourceId(Bitmap::Spot));
    for (const int channel : {0, 1}) {
        m_pGraph->SetDataStore(channel, m_tarvel.GetSpectrumStore(channel));
    }
    m_pBalanceGraph = frame->emplaceView<CTarvellineBalanceGraph>(kBalanceDisplay, this);
    m_pBalanceGraph->SetPositionStrip(AddIndicator(kBalancePosition));
}

void TarvelEditor::AddTopBar() {
    AddSwitch(kBypass);
    m_pABButton = AddSwitch(kABSwitch);
    m_pCopyAToBButton = AddButton(kCopy);
    m_pUndoButton = AddButton(kUndo);
    m_pRedoButton = AddButton(kRedo);
    m_pPrevProgramButton = AddButton(kPreviousProgram);
    m_pNextProgramButton = AddButton(kNextProgram);
    m_pPresetBrowserButton = AddSwitch(kPresetList);

    m_pProgramName =
        AddTextEdit(kProgramName, "", kNoParamTag, VXUI::EOGLFont::Small, VXUI::CHoriTxtAlign::Left);
    if (m_pProgramName != nullptr) {
        m_pProgramName->setBackColor(kWellColour);
    }
    UpdateProgramNameDisplay();
}

void TarvelEditor::AddKnobs() {
    AddKnob(kResolution);
    AddKnob(kAcuity);
    if (VXUI::CAnimKnob* width = AddKnob(kLinearWidth)) {
        width->setMouseableArea(kLinearWidthGrip);
    }
    for (auto [knob, greyed] : kDynamicsKnobs) {
        if (!m_tarvel.IsOn(ParamId::Dynamics)) {
            knob.bitmap = greyed;
        }
        AddKnob(knob);
    }
    m_pPhaseKnob = AddKnob(kPhase);
    if (m_pPhaseKnob != nullptr) {
        m_pPhaseKnob->setDefaultValue(FrameValue(1, kPhase.frames));  // no shift, no inversion
    }
    UpdatePhaseShiftAndInvertKnob();
}

void TarvelEditor::AddMeters() {
    m_pInputMeter = AddIndicator(kInputMeter);
    m_pInputMeterArea = AddInvisibleButton(kInputMeterArea, kNoParamTag);
    m_pOutputMeter = AddIndicator(kOutputMeter);
    m_pOutputMeterArea = AddInvisibleButton(kOutputMeterArea, kNoParamTag);
}

void TarvelEditor::AddSwitches() {
    m_pAutoLevelButton = AddFiniteStatesButton(kAutoLevel.position, ResourceId(kAutoLevel.bitmap),
                                               kAutoLevel.frames, kAutoLevel.tag);
    for (const Control& place : kSwitches) {
        AddSwitch(place);
    }
    for (const Control& place : kSoloSwitches) {
        if (COnOffButtonExtended* solo = AddSwitch(place)) {
            solo->StartBlinking();
        }
    }
}

void TarvelEditor::AddReadout() {
    m_pInfoLabel = AddIndicator({kReadoutName, Bitmap::ReadoutNames, kNoParamTag, readout::kRows.size()});
    for (size_t i = 0; i < readout::kStrips.size(); ++i) {
        const auto [bitmap, frames] = readout::kStrips[i];
        m_pReadouts[i] = AddIndicator({kReadoutValue, bitmap, kNoParamTag, frames});
    }
    UpdateReadout();
}

void TarvelEditor::AddBackViewTitle() {
    if (VXUI::CBitmap* title = GetBitmap(ResourceId(Bitmap::BackTitle))) {
        AddStaticBitmap({(m_backLayout.left + m_backLayout.right - title->getWidth()) / 2, m_backLayout.top},
                        title);
    }
    MoveDown(kBackTitleAdvance);
}

VXUI::CAnimKnob* TarvelEditor::AddKnob(const Control& place) {
    return AddAnimKnob(place.position, ResourceId(place.bitmap), place.tag, place.frames);
}

VXUI::CAnimKnob* TarvelEditor::AddIndicator(const Control& place) {
    VXUI::CAnimKnob* strip = AddKnob(place);
    if (strip != nullptr) {
        strip->setMouseEnabled(false);
        strip->setWantsFocus(false);
    }
    return strip;
}

COnOffButtonExtended* TarvelEditor::AddSwitch(const Control& place) {
    return AddOnOffButton(place.position, ResourceId(place.bitmap), place.tag);
}

VXUI::CKickButton* TarvelEditor::AddButton(const Control& place) {
    return AddKickButton(place.position, ResourceId(place.bitmap), place.tag);
}
