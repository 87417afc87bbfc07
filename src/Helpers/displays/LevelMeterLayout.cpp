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

/// How far labels may lie before the scale's start, and how far they stay from its end.
struct LabelMargins {
    int beforeStart;
    int beforeEnd;
};
constexpr LabelMargins kVerticalMargins{12, 16};
constexpr LabelMargins kHorizontalMargins{5, 20};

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

std::vector<CLevelMeter::ScaleLabel> CLevelMeter::ScaleLabels() const {
    std::vector<ScaleLabel> labels;
    if (!(PixelsPerDb() > 0)) {
        return labels;
    }
    const float step = LabelStep(PixelsPerDb());
    const LabelMargins margins = IsVertical() ? kVerticalMargins : kHorizontalMargins;

    // False once the value lies beyond the quiet end.
    const auto offer = [&](float db) {
        const int row = LevelToPixel(db - m_fKOffset, false);
        const bool beforeEnd = row < m_nScaleEnd - margins.beforeEnd;
        // Only the last one counts: the run down from a K scale's 0 starts again below the top.
        const bool hasRoom = labels.empty() || std::abs(labels.back().row - row) > kLabelDistance;
        if (beforeEnd && hasRoom && row >= m_nScaleStart - margins.beforeStart) {
            std::array<char, 16> text;
            labels.push_back(
                {row, std::string(FormatText(text, "%s%.*f", db > 0 ? "+" : "", step < 1 ? 1 : 0, db))});
        }
        return beforeEnd;
    };

    if (m_fKOffset > 0) {
        for (int i = 1; m_fKOffset - i * step >= step; ++i) {
            offer(i * step);
        }
        offer(m_fKOffset);
    }
    for (int i = 0; offer(i * step); --i) {
    }
    return labels;
}
