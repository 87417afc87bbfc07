#include <algorithm>
#include <cstdlib>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "Helpers/displays/LevelMeter.h"

VX_SOURCE_STAMP();

namespace {

constexpr int kGapBelowReadouts = 5;
constexpr int kEndMargin = 2;
constexpr int kChannelLabelHeight = 8;
constexpr int kScaleStripWidth = 12;

/// Where the bars of the two channels lie across the meter.
struct BarColumns {
    int firstLeft;
    int pitch;
    int width;
};
constexpr BarColumns kLoneBars{4, 9, 7};
constexpr BarColumns kInnerBars{10, 9, 7};
constexpr BarColumns kOuterBars{4, 24, 4};

/// A label is drawn only more than this far from the one drawn before it.
constexpr int kLabelDistance = 10;

/// Along the meter: how far a label's text reaches to either side of its row, and the spacing by which labels
/// may lie before the scale's start and keep clear of its end.
struct LabelExtent {
    int reach;
    int spacing;
};
constexpr LabelExtent kUprightLabels{4, 12};
constexpr LabelExtent kLyingLabels{15, 5};

float LabelStep(float pixelsPerDb) {
    struct Row {
        float abovePixelsPerDb;
        float step;
    };
    constexpr std::array<Row, 3> kFineSteps{{{60, 0.5f}, {20, 1}, {10, 2}}};
    constexpr float kCoarseStep = 4;
    const auto* row =
        std::ranges::find_if(kFineSteps, [&](Row r) { return pixelsPerDb > r.abovePixelsPerDb; });
    return row != kFineSteps.end() ? row->step : kCoarseStep;
}

}  // namespace

void CLevelMeter::CalcScaleGeometry() {
    if (m_bCustomLayout) {
        m_nScaleStart = m_channels[0].customBar.top;
        m_nScaleEnd = m_channels[0].customBar.bottom;
    } else {
        m_nScaleStart = m_nReadoutHeight + kGapBelowReadouts;
        m_nScaleEnd = Length() - kEndMargin - (m_bShowChannelLabels ? kChannelLabelHeight : 0);
    }
}

int CLevelMeter::LevelToPixel(float db, bool clamp) const {
    constexpr int kFarOutside = 1'000'000;  // leaves room to add and subtract pixels
    const int row = Truncate(m_nScaleStart +
                             (double{m_range.high} - db) * (m_nScaleEnd - m_nScaleStart) / m_range.Span());
    return clamp ? Limit(row, m_nScaleStart, m_nScaleEnd) : Limit(row, -kFarOutside, kFarOutside);
}

CRect CLevelMeter::OrientRect(const CRect& rect) const {
    return IsVertical() ? rect
                        : CRect{size.width() - rect.bottom, rect.left, size.width() - rect.top, rect.right};
}

CRect CLevelMeter::ToMeterSpace(const CRect& rect) const {
    return IsVertical() ? rect
                        : CRect{rect.top, size.width() - rect.right, rect.bottom, size.width() - rect.left};
}

void CLevelMeter::SetBarRects(const CRect& first, const CRect& second) {
    m_channels[0].customBar = ToMeterSpace(first);
    m_channels[1].customBar = ToMeterSpace(second);
}

void CLevelMeter::SetIndicatorRects(const CRect& first, const CRect& second) {
    m_channels[0].customIndicator = ToMeterSpace(first);
    m_channels[1].customIndicator = ToMeterSpace(second);
}

CRect CLevelMeter::ScaleStrip() const {
    return {Thickness() - kScaleStripWidth, 0, Thickness(), Length()};
}

CRect CLevelMeter::BarRect(int channel, Bar bar) const {
    if (m_bCustomLayout && bar == Bar::Primary) {
        return m_channels[channel].customBar;
    }
    const BarColumns columns = bar == Bar::Secondary ? kOuterBars : m_bShowSecondary ? kInnerBars : kLoneBars;
    const int left = columns.firstLeft + channel * columns.pitch;
    return {left, m_nScaleStart, left + columns.width, m_nScaleEnd};
}

CRect CLevelMeter::ClipBox(int channel) const {
    if (m_bCustomLayout) {
        return m_channels[channel].customIndicator;
    }
    const int middle = Thickness() / 2;
    return channel == 0 ? CRect{0, 0, middle + 1, m_nReadoutHeight}
                        : CRect{middle, 0, Thickness(), m_nReadoutHeight};
}

int CLevelMeter::LabelReach() const {
    return (IsVertical() ? kUprightLabels : kLyingLabels).reach;
}

std::vector<CLevelMeter::ScaleLabel> CLevelMeter::ScaleLabels() const {
    std::vector<ScaleLabel> labels;
    if (!(PixelsPerDb() > 0)) {
        return labels;
    }
    const float step = LabelStep(PixelsPerDb());
    const LabelExtent extent = IsVertical() ? kUprightLabels : kLyingLabels;
    // Rows from these on lie past the quiet end. The run down from the scale's 0 stops a spacing short of the
    // scale's end. The run up to a K scale's top comes from beyond the end, and takes every label that marks
    // one of the bars' rows and whose text fits inside the meter.
    const int endDown = m_nScaleEnd - extent.spacing - extent.reach;
    const int endUp = std::min(m_nScaleEnd, Length() - extent.reach + 1);

    // False once the row lies at `end` or beyond.
    const auto offer = [&](float db, int end) {
        const int row = LevelToPixel(db - m_fKOffset, false);
        const bool beforeEnd = row < end;
        // Only the last one counts: the run down from a K scale's 0 starts again below the top.
        const bool hasRoom = labels.empty() || std::abs(labels.back().row - row) > kLabelDistance;
        if (beforeEnd && hasRoom && row >= m_nScaleStart - extent.spacing) {
            std::array<char, 16> text;
            labels.push_back(
                {row, std::string(FormatText(text, "%s%.*f", db > 0 ? "+" : "", step < 1 ? 1 : 0, db))});
        }
        return beforeEnd;
    };

    if (m_fKOffset > 0) {
        for (int i = 1; m_fKOffset - i * step >= step; ++i) {
            offer(i * step, endUp);
        }
        offer(m_fKOffset, endUp);
    }
    for (int i = 0; offer(i * step, endDown); --i) {
    }
    return labels;
}
