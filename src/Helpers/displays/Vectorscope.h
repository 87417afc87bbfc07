#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "Helpers/base/ColorTables.h"
#include "Helpers/displays/Handover.h"
#include "Helpers/displays/PeakHold.h"
#include "Helpers/displays/ScopeFields.h"
#include "Helpers/editor/OwnerDrawControl.h"

/// The stereo image, with mono upright and opposed phase lying flat: either as a cloud of the samples, or as
/// a fan of directions with a peak curve and a balance indicator.
///
/// `StoreValues` belongs to the thread that feeds it, and everything else to the window's.
class CVectorscope : public COwnerDrawControl {
public:
    enum class EViewType { Lissajous, Polar };

    CVectorscope(const CRect& viewSize, FlipEditor* editor, VXUI::CControlListener* controlListener);

    /// The picture moves on with every 2048 samples; the rest of the block that completes them is dropped.
    void StoreValues(const float* left, const float* right, int count);
    /// Also restores the default hold time.
    void Clear();
    /// Clears.
    void SetViewType(EViewType type);
    EViewType GetViewType() const { return m_viewType; }
    void SetHoldTime(uint32_t milliseconds);

    void drawOGL() override;
    void DoOwnerDraw(const CRect& area, VXUI::CDrawContext* context);
    /// `scale` is the pixels for each cell.
    void DrawLissajousAccumulations(VXUI::CDrawContext* context, int centreX, int centreY, float scale);
    void DrawLissajousLines(VXUI::CDrawContext* context, int centreX, int centreY, float scale);

    // Settings, written by the window's thread.
    std::atomic<bool> m_bFrozen = false;
    std::atomic<float> m_fDecay = 0.8f;     ///< the weight of the frames before
    std::atomic<float> m_fGain = 1;         ///< of the cloud; with auto gain the feeder writes it too
    std::atomic<bool> m_bAutoGain = false;  ///< each frame fills the view
    std::atomic<bool> m_bTrail = false;     ///< a line joins the latest frame's samples

private:
    static constexpr uint32_t kDefaultHoldMs = 5000;

    struct Fields {
        PolarField polar;
        LissajousField lissajous;
    };

    void CloseFrame();
    float GainForFrame();
    void DrawPolar(const CRect& area, bool isNew);
    void DrawBalance(const CRect& bar);

    std::atomic<EViewType> m_viewType = EViewType::Lissajous;  ///< written by the window's thread

    // The feeder's.
    ScopeFrame m_frame;
    Fields m_fields;

    Handover<Fields> m_handover;

    // The window's.
    std::array<PeakHold, PolarField::kBins> m_holds;
    uint32_t m_nHoldMs = kDefaultHoldMs;
    ColorBoundaryCache m_densityColours;
};

/// The draw function of every `CVectorscope`.
void CVectorscope_OwnerDraw(const CRect& area, COwnerDrawControl* control, VXUI::CDrawContext* context);
