#pragma once

#include <array>
#include <atomic>

#include "toolkit/Control.h"

class FlipEditor;

/// The strip that shows the left/right balance of the output: a trail of the latest positions, and a cursor
/// at their running average.
class CTarvellineBalanceGraph final : public VXUI::CControl {
public:
    /// `editor` may be null.
    CTarvellineBalanceGraph(const CRect& viewSize, FlipEditor* editor);

    /// A view of the same frame that is to follow the cursor, from 0 (left) to 1 (right).
    void SetPositionStrip(VXUI::CControl* strip) { m_pPositionStrip = strip; }

    /// The two channels' peaks since the last call. For the audio thread.
    void AddSample(float left, float right);

    void drawOGL() override;

private:
    static constexpr int kHistoryLength = 60;

    void DrawTrail() const;
    void DrawBand(float fromX, float toX) const;
    float XOf(float balance) const;

    VXUI::CControl* m_pPositionStrip = nullptr;

    // Balances from -1 (left) to 1, written by the audio thread. A draw may catch the ring in mid-step, which
    // shows for one frame at most.
    std::array<std::atomic<float>, kHistoryLength> m_history{};
    std::atomic<int> m_nNewest{0};
    std::atomic<float> m_fSmoothed{0};
};
