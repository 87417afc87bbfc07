#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Helpers/displays/FreqGraph.h"

/// The base of the graphs that draw curves, with one point for each pixel. It adds their colours, and two
/// reference curves that show the channels 2 and 3 or a snapshot.
class CFreqSpectrumGraph : public CFreqGraph {
public:
    /// The left channel, the right one, and a combination of both.
    enum Slot { kLeft, kRight, kCombined, kSlots };

    struct CurveColours {
        CColor bright;  ///< of the curve over a fill
        CColor plain;   ///< of the fill, or of the curve without one
        CColor peak;
    };

    struct Reference {
        CColor colour{150, 150, 150};
        float gain = 1;
        float scale = 1;   ///< stretches the curve downwards from the top of the scale
        float offset = 0;  ///< lowers it, as a natural logarithm
    };

    CFreqSpectrumGraph(const CRect& viewSize, FlipEditor* editor, VXUI::CControlListener* controlListener);

    /// Keeps the present curves as the references; `clear` also starts the curves and their peaks afresh.
    virtual void ResetAverages(bool clear);

    /// Each sets a plain colour, with red in the lowest byte and alpha in the highest, and its bright one.
    void SetLeftColour(uint32_t packed) { SetPackedColour(kLeft, packed); }
    void SetRightColour(uint32_t packed) { SetPackedColour(kRight, packed); }
    void SetCombinedColour(uint32_t packed) { SetPackedColour(kCombined, packed); }

    bool m_bFilled = true;
    std::array<CurveColours, kSlots> m_colours;
    std::array<Reference, 2> m_references;
    bool m_bShowReference = false;
    bool m_bRefreshReference = true;  ///< the references follow their stores

protected:
    static constexpr int kFirstReference = 2;

    /// From a magnitude to its height above the base line.
    struct LevelScale {
        /// `decibels` fill `height` pixels, with `topDb` at the top; 0 dB is about a full-scale sine.
        static LevelScale For(float topDb, float decibels, float height);
        /// The same for a reference curve.
        LevelScale Adjusted(const Reference& curve) const;
        float operator()(float level) const {
            return MapLogValueToPixels(level * gain, scale, reference, ceiling);
        }

        float scale;
        float reference;
        float ceiling;
        float gain = 1;
    };

    /// The points of one curve and of the lines that go with it.
    struct Trace {
        std::vector<CPoint> curve;
        std::vector<CPoint> peak;
        std::vector<CPoint> reference;
    };

    /// False when there is nothing to draw from. Also drops the points that the drawing rectangle cannot
    /// show.
    bool PrepareToPlot();
    /// A frame's whole reading of the levels, references included.
    void ExtractLevels();

    /// Whether the bands are wide enough to be drawn apart.
    bool HasWideBands() const;
    /// Whether `index` is the last point of a filled, wide band of `channel`.
    bool EndsBand(int channel, int index) const;
    bool EndsBandOfBoth(int index) const { return EndsBand(kLeft, index) && EndsBand(kRight, index); }
    /// Filled bands need no curve on top.
    bool OutlinesCurves() const { return !(m_bFilled && HasBands()); }
    CColor CurveColour(Slot slot) const { return m_bFilled ? m_colours[slot].bright : m_colours[slot].plain; }

    /// Black, with the frequency lines.
    void DrawEmptyPlot();
    void DrawDbRule(int y);
    void DrawDbLabel(float db, CPoint at);
    /// From a point of a curve to its base line, fading on the way.
    void DrawFillLine(CPoint from, int baseY, Slot slot);
    /// These draw `count` points of both traces, in the colours of left and right.
    void DrawPeakLines(int count, bool asLines);
    void DrawCurves(int count);
    void DrawReferences(int count);

    std::array<Trace, 2> m_traces;

private:
    void SetPackedColour(Slot slot, uint32_t packed);
    void SetColour(Slot slot, CColor colour);
};
