#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "Helpers/editor/FlipEditor.h"
#include "Tarvel/DisplaySink.h"
#include "Tarvel/editor/Layout.h"
#include "Tarvel/editor/Readout.h"

class ATarvel;
class CTarvellineBalanceGraph;
class CTarvellineGraph;
class CTarvellineGraphOverlay;

/// The editor of `ATarvel`: the stereo field with its handles, the knobs and switches round it, and the
/// read-out, meters and balance display that the audio call feeds.
class TarvelEditor final : public FlipEditor, public DisplaySink {
public:
    explicit TarvelEditor(ATarvel& owner);

    void valueChanged(VXUI::CControl* control) override;
    void setParameter(long index, float value, float previous) override;
    void UpdateABControls() override;

    // For the audio thread.
    bool IsOpenForFeed() const override { return m_bIsOpen; }
    VXUI::Lock& FeedLock() override { return m_lockFeed; }
    void UpdateLevelMeters(float inputLevel, float outputLevel) override;
    void AddBalanceSample(float left, float right) override;

private:
    // TarvelEditor.cpp
    void OnFrameCreated() override;
    void ZeroControlPtrsInner() override;
    void UpdateUi() override;
    void SetPhaseFromKnob();
    void UpdatePhaseShiftAndInvertKnob();
    void RunAutoLevelCommand();
    void UpdateAutoLevelButton();

    // TarvelEditorViews.cpp
    void AddFrontViewsInner() override;
    void AddBackViewTitle() override;
    void AddDisplays();
    void AddTopBar();
    void AddKnobs();
    void AddMeters();
    void AddSwitches();
    void AddReadout();
    VXUI::CAnimKnob* AddKnob(const layout::Control& place);
    /// A filmstrip that takes no input.
    VXUI::CAnimKnob* AddIndicator(const layout::Control& place);
    COnOffButtonExtended* AddSwitch(const layout::Control& place);
    VXUI::CKickButton* AddButton(const layout::Control& place);

    // TarvelEditorReadout.cpp
    void SelectPeakReadout(long level);
    void UpdatePeakReadout(float level);
    void UpdateReadout();
    /// What the row's strip is to show; nothing for a level that has not been measured yet.
    std::optional<float> ReadoutValue(const readout::Row& row) const;

    ATarvel& m_tarvel;

    // Written by the audio thread. The window's thread only clears the tick, which stands for "nothing held".
    std::atomic<uint32_t> m_nPeakHoldTick{0};
    std::atomic<float> m_fPeakHoldDb{0};

    // The frame owns the views. Any of these may be null.
    VXUI::CAnimKnob* m_pInputMeter = nullptr;
    VXUI::CAnimKnob* m_pOutputMeter = nullptr;
    VXUI::CAnimKnob* m_pPhaseKnob = nullptr;
    CFiniteStatesButton* m_pAutoLevelButton = nullptr;
    CInvisibleButton* m_pInputMeterArea = nullptr;
    CInvisibleButton* m_pOutputMeterArea = nullptr;
    CTarvellineGraph* m_pGraph = nullptr;
    CTarvellineGraphOverlay* m_pOverlay = nullptr;
    CTarvellineBalanceGraph* m_pBalanceGraph = nullptr;
    VXUI::CAnimKnob* m_pInfoLabel = nullptr;
    std::array<VXUI::CAnimKnob*, readout::kStrips.size()> m_pReadouts{};
};

/// The value at which a control shows `frame` of its `frames`.
constexpr float FrameValue(int frame, int frames) {
    return static_cast<float>(frame) / static_cast<float>(frames - 1);
}
