#pragma once

#include "Helpers/displays/FreqSpectrumGraph.h"

/// "Phase Correlation": for each frequency, how far the two channels agree in phase, from +1 at the top to -1
/// at the bottom, with the worst recent value as its peak. Its stores must keep complex values.
class CCorrelationByFrequencyGraph : public CFreqSpectrumGraph {
public:
    /// The channel whose values are the smoothed curve: 0 in phase ... 1 in opposite phase.
    static constexpr int kOpposition = 2;

    CCorrelationByFrequencyGraph(const CRect& viewSize, FlipEditor* editor);

    /// The one reference curve is a snapshot of the correlation.
    void ResetAverages(bool clear) override;

    void drawOGL() override;
    virtual void DoOwnerDrawInner();
    virtual void DoDrawBackground();

private:
    static constexpr int kSnapshot = 3;

    int RowOf(float opposition) const;
    void ExtractPhases();
    void FollowPhases();
    void PlotCorrelation();
    void DrawCorrelationLabels();
};
