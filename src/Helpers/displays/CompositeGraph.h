#pragma once

#include <array>

#include "Helpers/displays/FreqSpectrumGraph.h"

/// "Frequency Spectrum": the levels of one channel, of both, or of a combination, up to half the sample rate.
class CCompositeGraph : public CFreqSpectrumGraph {
public:
    /// Mid and side are half the sum and half the difference of the two magnitudes.
    enum class DisplayMode {
        Left,
        Right,
        LeftAndRight,
        Maximum,
        Average,
        LeftAndRightTimeAverage,
        AverageTimeAverage,
        MidSide,
        MidSideTimeAverage,
    };

    /// For a menu, in the order of the modes.
    static constexpr std::array kDisplayModeNames = {"Left",       "Right",    "Left and Right",
                                                     "Maximum",    "Average",  "L and R Time Av",
                                                     "Av Time Av", "Mid/Side", "M/S Time Av"};

    using CFreqSpectrumGraph::CFreqSpectrumGraph;

    /// Starts the curves afresh. Anything that is no mode counts as `Average`.
    void SetDisplayMode(DisplayMode mode);
    DisplayMode GetDisplayMode() const { return m_displayMode; }

    void drawOGL() override;
    /// The context may be null.
    virtual void DoOwnerDrawInner(VXUI::CDrawContext* context);
    virtual void DoDrawBackground(VXUI::CDrawContext* context);
    virtual void DrawScales(VXUI::CDrawContext* context, CPoint offset);

    void FillInMouseInfoFor(CPoint& where, float frequency) override;
    /// Asks the editor for a tone on both channels, at the level under the pointer.
    void TriggerGenerateToneFor(CPoint& where, float frequency) override;
    void captureMouseDb(VXUI::CDrawContext* context, CPoint& where, long buttons) override;

private:
    /// Makes one level out of those of left and right.
    using Mix = float (*)(float left, float right);
    struct CurveRecipe;
    struct ModeRecipe;

    const ModeRecipe& Recipe() const;
    float DbAt(int y, int height) const;
    int VisiblePointCount();
    void HoldPeaks(int count);
    void PlotTrace(Slot index, const CurveRecipe& recipe, int count);
    void DrawOneCurve(Slot slot, int count);
    void DrawTwoCurves(int count);
    void DrawBar(int index, int top);

    DisplayMode m_displayMode = DisplayMode::Average;
};
