#pragma once

#include <array>
#include <string>

#include "Helpers/displays/Handover.h"
#include "Helpers/displays/WaveCapture.h"
#include "Helpers/dsp/FrequencyDataStore.h"
#include "Helpers/editor/OwnerDrawControl.h"

/// An oscilloscope that shows one period of both channels, and its frequency. It takes the period from the
/// spectra of two stores, which must be fed the same signal.
///
/// `StoreValues` belongs to the thread that feeds it, and everything else to the window's.
class CWaveFormGraph : public CLayeredOwnerDrawControl {
public:
    CWaveFormGraph(const CRect& viewSize, FlipEditor* editor, VXUI::CControlListener* controlListener);

    /// Channel 0 or 1. The store may be null, and otherwise outlives the graph.
    void SetDataStore(int channel, CFrequencyDataStore* store) { m_stores.at(channel) = store; }
    void StoreValues(const float* left, const float* right, int count);

    /// With a new spectrum: finds the period and asks for a new recording.
    void AttemptToDetectFreq();
    /// In samples. It is 0 before the first spectrum, and 1 for a signal without a pitch.
    int GetPeriod() const { return m_capture.Period(); }
    /// Empty without a pitch or without an effect.
    std::string FrequencyText();

    void drawOGL() override;
    virtual void DoDrawBackground(VXUI::CDrawContext* context);
    virtual void DoOwnerDrawInner(VXUI::CDrawContext* context);

    bool m_bAutoScale = true;  ///< the louder channel fills the height

private:
    bool HasPitch() const { return GetPeriod() > 1; }
    /// Moves the first `count` points a step towards the latest recording, and answers their peak.
    float FollowRecording(int count);

    std::array<CFrequencyDataStore*, 2> m_stores{};
    int m_nSeenSwaps = 0;
    WaveCapture m_capture;
    Handover<WaveCapture::Traces> m_handover;
    WaveCapture::Traces m_shown;
};
