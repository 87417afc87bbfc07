#pragma once

#include "Helpers/displays/FreqSpectrumGraph.h"

/// "Stereo Width": for each frequency, by how much the left channel exceeds the right (upwards from the
/// centre line) or the right the left (downwards). Each half shows the upper half of the dB range.
///
/// Its reference curves do not follow the top of the dB range: their `offset` alone is the natural logarithm
/// of the magnitude that reaches the edge.
class CStereoGraph : public CFreqSpectrumGraph {
public:
    enum class DisplayMode { Live, TimeAverage };

    using CFreqSpectrumGraph::CFreqSpectrumGraph;

    /// Starts the curves afresh.
    void SetDisplayMode(DisplayMode mode);
    DisplayMode GetDisplayMode() const { return m_displayMode; }

    void drawOGL() override;
    virtual void DoOwnerDrawInner();
    virtual void DoDrawBackground();

    void FillInMouseInfoFor(CPoint& where, float frequency) override;
    /// Asks the editor for a tone on the side that the pointer is on.
    void TriggerGenerateToneFor(CPoint& where, float frequency) override;
    void captureMouseDb(VXUI::CDrawContext* context, CPoint& where, long buttons) override;

private:
    float HalfHeight() const { return static_cast<float>(PlotRect().height()) / 2; }
    bool IsOnLeftSide(CPoint where) const { return static_cast<float>(where.v) < HalfHeight(); }
    float PointerDb(CPoint where) const;
    void PlotDifferences();
    void DrawTraces();

    DisplayMode m_displayMode = DisplayMode::Live;
};
