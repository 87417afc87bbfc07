#pragma once

#include <functional>

#include "Helpers/displays/FreqGraph.h"
#include "Helpers/displays/RowHistory.h"

/// A scrolling spectrogram of the stores 0 and 1: each new spectrum becomes a row of colours at the top.
/// Dragging the colour bar along the bottom shifts the colour scale. A subclass says what the colours stand
/// for.
class CWaterfall : public CFreqGraph {
public:
    /// With `reset` the history starts again.
    void SetFreqRange(float low, float high, bool reset) override;
    /// A larger offset needs more level for the same colour.
    void SetColourOffset(float offset);
    float GetColourOffset() const { return colourOffset; }

    /// Adds a row. The draw does so whenever a spectrum has arrived.
    void CacheTopLine();
    /// Reads the stores and colours that line of the cache.
    virtual void CacheTopLineInner(int line) = 0;
    /// Scrolls the history by the cached rows, after emptying it if a reset is pending.
    virtual void OperateWaterfall();
    /// Paints the cached rows into the history, which empties the cache.
    void DrawCachedTopLines(VXUI::CDrawContext* context);

    void drawOGL() override;
    virtual void DoOwnerDrawInner(VXUI::CDrawContext* context);
    virtual void DoDrawBackground(VXUI::CDrawContext* context);
    /// For a subclass that has more to explain than the colour bar does.
    virtual void DrawLegend(VXUI::CDrawContext* /*context*/) {}
    void PostDraw(VXUI::CDrawContext* context) override;

    void mouse(VXUI::CDrawContext* context, CPoint& where, long buttons) override;
    void mouseMove(VXUI::CDrawContext* context, CPoint& where, long buttons) override;
    /// The drag of the colour bar. A Control-click restores the offset 0.
    virtual void captureMouseColorBar(VXUI::CDrawContext* context, CPoint& where, long buttons);

    /// A linear level on the colour scale: 1 from 255 up, and 0.15 less for each factor of e below, down to
    /// 0.
    static float Compress(float level);

    int paletteIndex = 0;       ///< into the subclass's palettes
    bool extractOption = true;  ///< each row is smoothed with those before
    float colourLow;
    float colourHigh;
    CRect colourBar;  ///< from the view's top left corner

protected:
    /// The colour scale begins with the range of `palettes`.
    CWaterfall(const CRect& viewSize, FlipEditor* editor, VXUI::CControlListener* controlListener,
               const CColorBoundaryPickerInfo& palettes);

    /// The body of `CacheTopLineInner`; `valueOf` places a point's two levels on the colour scale.
    void ColourRow(int line, const std::function<float(float left, float right)>& valueOf);

private:
    Palette CurrentPalette() const;
    /// The stretch of the palette that the colour bar shows.
    AxisRange ShiftedRange() const { return {colourLow - colourOffset, colourHigh - colourOffset}; }
    bool HasNewSpectrum() const;
    bool ClaimColourBar(CPoint where);
    void ReportColourOffset(float offset);

    const CColorBoundaryPickerInfo& m_palettes;
    ColorBoundaryCache colourTable;
    AxisRange m_tableRange;
    float colourOffset = 0;
    bool resetPending = false;
    bool restartExtraction = true;
    int m_nSeenSwaps = 0;
    RowHistory m_history;
};

/// Colours by how much louder the left channel is (positive) or the right (negative). Its scale stays
/// centred: every row sets the offset back to 0.
class CStereoWaterfall : public CWaterfall {
public:
    CStereoWaterfall(const CRect& viewSize, FlipEditor* editor, VXUI::CControlListener* controlListener);

    void CacheTopLineInner(int line) override;
};

/// Colours by level.
class CCompositeWaterfall : public CWaterfall {
public:
    enum class Mode { Left, Right, Larger, Mean };

    CCompositeWaterfall(const CRect& viewSize, FlipEditor* editor, VXUI::CControlListener* controlListener);

    /// Also clears the graph's values.
    void SetCompositeMode(Mode mode);
    void CacheTopLineInner(int line) override;
    /// Leaves white as the colour for what the owner draws over it.
    void DrawLegend(VXUI::CDrawContext* context) override;

private:
    float LevelOf(float left, float right) const;

    Mode compositeMode = Mode::Left;
};
