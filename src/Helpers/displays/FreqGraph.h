#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Helpers/base/ColorTables.h"
#include "Helpers/displays/Axes.h"
#include "Helpers/displays/BinWalk.h"
#include "Helpers/displays/GridLines.h"
#include "Helpers/displays/PeakHold.h"
#include "Helpers/displays/Resolution.h"
#include "Helpers/dsp/FrequencyDataStore.h"
#include "Helpers/editor/OwnerDrawControl.h"

enum class ControlMessage;
struct DragMove;

/// The base of every display that shows audio across frequency. It turns the spectra of up to four stores
/// into one value for each point of a logarithmic axis, holds their peaks, and lets the user zoom by dragging
/// the label bars along its bottom and left edges. It draws nothing by itself: a subclass brings a `drawOGL`,
/// opens a `ScopedViewCanvas` and uses the drawing helpers, whose coordinates are the view's own.
///
/// It belongs to the window's thread; only the stores are fed from another.
class CFreqGraph : public CLayeredOwnerDrawControl {
public:
    static constexpr int kChannels = 4;
    /// As a point count: one for each pixel of the width.
    static constexpr int kAllPoints = -1;
    /// As an end of a default range: the limit at that end.
    static constexpr float kSameAsLimit = -100000;

    enum class MouseZone { None, OverFreqBar, OverDbBar, DraggingFreqBar, DraggingDbBar };

    /// Editor and listener may be null; without an effect there is no sample rate, and so no data.
    CFreqGraph(const CRect& viewSize, FlipEditor* editor, VXUI::CControlListener* controlListener,
               int pointCount = kAllPoints);

    // Data. Channels are 0 ... 3: left, right and two references.

    /// The store may be null, and otherwise outlives the graph.
    void SetDataStore(int channel, CFrequencyDataStore* store) { m_channels.at(channel).store = store; }
    bool HasStereoStores() const { return m_channels[0].store != nullptr && m_channels[1].store != nullptr; }

    /// Gives each point the largest magnitude among its bins. Call it during a read of the store. Points
    /// above the spectrum get 0, or with `keepLastValue` the value below them. `force` overrides a freeze.
    void ExtractGraphFromDataStore(int channel, bool smooth, bool keepLastValue, bool force);
    /// Likewise the phase in radians, from a store that keeps complex values. It is never smoothed or kept.
    void ExtractPhaseGraphFromDataStore(int channel, bool smooth, bool keepLastValue, bool force);
    /// A frame's whole reading of the channels 0 and 1: begins the reads, extracts both, clears the one-shot
    /// flag and ends the reads.
    void ExtractStereoGraphs(bool smooth);

    int GetPointCount() const { return m_nPoints; }
    std::span<const float> GetValues(int channel) const { return m_channels.at(channel).values; }
    std::span<const PeakHold> GetPeaks(int channel) const { return m_channels.at(channel).peaks; }

    /// Once for each point and frame, with `PeakTick` as `now`.
    void UpdatePeakHold(float level, int channel, int index, uint32_t now);
    void SetPeakHoldTime(int milliseconds);
    void ClearGraphPeaks(int channel);
    /// Clears every channel that has a store, and that store, and starts the averages afresh.
    void ClearAllGraphValues();

    /// A frozen graph keeps copies of its first two stores, so that it can still be zoomed.
    virtual void SetFreezeDisplay(bool freeze);
    bool IsFrozen() const { return m_bFrozen; }
    /// 0 without an effect.
    float GetSampleRate();

    // Axes. The limits bound the user's zooming, and a Control-click restores the default.

    virtual void SetFreqLimits(float low, float high, float defaultLow, float defaultHigh);
    /// `reset` says that the range has settled, for a subclass that keeps a history.
    virtual void SetFreqRange(float low, float high, bool reset);
    virtual void SetDbLimits(float low, float high, float defaultLow, float defaultHigh);
    virtual void SetDbRange(float low, float high);
    AxisRange GetFreqRange() const { return m_freq.shown; }
    AxisRange GetDbRange() const { return m_db.shown; }
    void SetRedrawBackground(bool redraw);

    /// On an axis as wide as the view.
    int FrequencyToPixel(float frequency) const { return ViewAxis().PixelOf(frequency); }
    /// These two go by notes in the chromatic mode.
    std::string FrequencyText(float frequency) const;
    float SnapToNote(float frequency) const;

    // The mouse.

    void mouse(VXUI::CDrawContext* context, CPoint& where, long buttons) override;
    void mouseMove(VXUI::CDrawContext* context, CPoint& where, long buttons) override;
    /// Only tells whether this is a Control-click.
    bool checkDefaultValue(VXUI::CDrawContext* context, long buttons) override;
    void MouseMovedAway(VXUI::CDrawContext* context) override;

    /// The drag of the frequency bar: down widens the range, up narrows it, sideways scrolls.
    virtual void captureMouse(VXUI::CDrawContext* context, CPoint& where, long buttons);
    /// The drag of the dB bar. A graph that has a dB scale calls `DragDbBar` from it.
    virtual void captureMouseDb(VXUI::CDrawContext* /*context*/, CPoint& /*where*/, long /*buttons*/) {}
    /// Sets the read-out for the pointer at `where`, from the view's top left corner.
    virtual void FillInMouseInfoFor(CPoint& where, float frequency);
    /// The right button is down there.
    virtual void TriggerGenerateToneFor(CPoint& /*where*/, float /*frequency*/) {}

    void SetMouseZone(MouseZone zone);
    MouseZone GetMouseZone() const { return m_mouseZone; }
    const std::string& GetMouseInfo() const { return m_mouseInfo; }

    // Drawing helpers.

    using CLayeredOwnerDrawControl::ClearBackground;
    /// What lies above half the sample rate is twice as bright.
    void ClearBackground(uint8_t red, uint8_t green, uint8_t blue);
    /// Works out the lines that `DrawFreqValues` labels and, unless `positionsOnly`, draws them.
    void DrawFreqLines(bool positionsOnly);
    void DrawFreqValues(CPoint offset, bool fillBar);
    /// For a scale that takes the upper 1 / `rows` of the plot and shows as much of the dB range.
    void CalcDbLines(int rows);
    const std::vector<FreqLine>& GetFreqLines() const { return m_freqLines; }
    const std::vector<DbLine>& GetDbLines() const { return m_dbLines; }
    void DisplayTitle(std::string_view title);
    /// Right-aligned, between `x` and the view's edge.
    virtual void DrawMouseInfo(int x, int y, uint8_t red, uint8_t green, uint8_t blue);
    /// Lights the dB bar while the mouse is on it.
    virtual void DrawZoomDbBar(CPoint offset);
    /// The first `count` points, or with `kAllPoints` as many as the plot has.
    void DrawGraphPolyLine(std::span<const CPoint> points, const CColor& colour, int count, bool asLine);
    static void DrawGradientLine(CPoint from, CColor fromColour, CPoint to, CColor toColour);
    /// The entry for `level` in a table that runs from `low` to `high`.
    static CColor ColourFromTable(const ColorBoundaryCache& table, float level, float low, float high);

    // Settings.
    ResolutionMode m_resolutionMode = ResolutionMode::Full;
    float m_fRiseCoefficient = 0.9f;  ///< the old value's weight when a value rises
    float m_fFallCoefficient = 0.9f;
    bool m_bAveraging = false;  ///< a running average in place of the smoothing
    float m_fPeakDecay = 0.02f;
    std::optional<AxisRange> m_alternativeDbRange;  ///< the composite graph's curves use it when it is set
    bool m_bDrawBackground = true;
    bool m_bShowCurves = true;
    bool m_bShowPeakLines = true;
    bool m_bShowTitle = false;
    bool m_bShowMouseInfo = true;
    bool m_bZoomBarsActive = true;
    bool m_bLabelsReserveSpace = false;  ///< the plot leaves the two label bars free
    int m_nBottomLabelMargin = 10;
    int m_nLeftLabelWidth = 30;
    int m_nDbBarMouseWidth = 30;
    CColor m_gridColour{80, 80, 80};
    CColor m_textColour = VXUI::kWhiteCColor;

protected:
    struct Channel {
        CFrequencyDataStore* store = nullptr;
        std::unique_ptr<CFrequencyDataStore> frozenCopy;
        std::vector<float> values;
        std::vector<PeakHold> peaks;
        int averagedFrames = 0;
    };

    /// The drawing rectangle, from the view's top left corner, less the space that the labels reserve.
    CRect PlotRect() const;
    LogAxis PlotAxis() const { return {m_freq.shown, PlotRect().width()}; }
    /// The points that extraction fills; the first lies at the plot's left edge.
    int PlotPointCount() const;
    bool HasBands() const { return ResolutionOf(m_resolutionMode).bandRatio != kNoBands; }
    /// The tick count, or `kFrozenTick`.
    uint32_t PeakTick() const;
    /// `DrawMouseInfo` in its usual place and colour.
    void DrawMouseInfoInCorner();
    /// Left widens the dB range, right narrows it, up and down scroll.
    void DragDbBar(VXUI::CDrawContext* context, CPoint where, long buttons);

    std::array<Channel, kChannels> m_channels;
    int m_nPoints;                ///< may be lowered, never raised
    bool m_bExtractOnce = false;  ///< although frozen; whoever extracts clears it
    int m_nFirstBandWidth = 0;    ///< in pixels, of the first whole band
    uint32_t m_nPeakHoldMs = 5000;
    int m_nFreqLabelsFrom = 0;  ///< the columns left of this are kept free of frequency labels
    std::string m_mouseInfo;

private:
    struct ZoomableAxis {
        explicit ZoomableAxis(AxisRange range) : limits(range), byDefault(range), shown(range) {}
        void SetLimits(AxisRange newLimits, AxisRange newDefault);

        AxisRange limits;
        AxisRange byDefault;
        AxisRange shown;
    };

    /// What tells the drags of the two bars apart.
    struct ZoomGesture {
        ControlMessage message;
        std::function<void()> restoreDefault;
        std::function<void(const DragMove&)> move;
        std::function<void()> settle;
    };

    LogAxis ViewAxis() const { return {m_freq.shown, size.width()}; }
    CFrequencyDataStore* SourceOf(int channel, bool force) const;
    std::optional<BinWalk> WalkOver(const CFrequencyDataStore& store);
    void ClearStereoPeaks();
    void RestartAverages();

    MouseZone BarAt(CPoint local) const;
    void RequestTone(CPoint local);
    void RunZoomGesture(VXUI::CDrawContext* context, CPoint where, long buttons, const ZoomGesture& gesture);

    void DrawFixedFreqValues();
    void DrawFreqLabels(const std::vector<FreqLabel>& labels, CPoint origin, float dimAbove);

    ZoomableAxis m_freq{{20, 22000}};
    ZoomableAxis m_db{{-100, 0}};
    bool m_bFrozen = false;
    MouseZone m_mouseZone = MouseZone::None;
    std::vector<FreqLine> m_freqLines;
    std::vector<DbLine> m_dbLines;
};
