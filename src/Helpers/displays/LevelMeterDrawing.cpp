#include <cmath>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/controls/ColorDrawing.h"
#include "Helpers/displays/LevelMeter.h"
#include "Helpers/displays/ViewCanvas.h"
#include "Helpers/displays/ZoomDrag.h"

VX_SOURCE_STAMP();

namespace {

constexpr CColor kScaleColour{120, 120, 120};
constexpr int kMargin = 4;  // before the first bar
constexpr int kTickLeft = 2;
constexpr int kLineHeight = 2;  // of ticks and segment gaps
constexpr int kHoldLineHeight = 3;

/// Where the bars end and the labels begin.
constexpr int BarsRight(bool withSecondary) {
    return withSecondary ? 34 : 22;
}

/// How the two read-outs of a channel make room for each other, in meter space.
struct ReadoutShifts {
    CPoint primary;
    CPoint secondary;
};
constexpr ReadoutShifts kVerticalShifts{{0, -5}, {0, 7}};
constexpr std::array<ReadoutShifts, CLevelMeter::kChannels> kHorizontalShifts{
    {{{5, 0}, {-4, 0}}, {{-6, 0}, {5, 0}}}};

// A stop of each colour in a `ZonePalette`.
constexpr int kGreenStop = 0;
constexpr int kYellowStop = 2;
constexpr int kRedStop = 4;

/// The thresholds are in dB full scale.
std::array<ColorBoundary, 6> ZonePalette(const CLevelMeter::ZoneColours& colours, float yellow, float red) {
    constexpr float kLowestDb = -200;
    const float fade = (red - yellow) / 3;
    return {{{kLowestDb, colours.green},
             {yellow - fade, colours.green},
             {yellow + fade, colours.yellow},
             {red - fade, colours.yellow},
             {red + fade, colours.red},
             {kPaletteEnd, colours.red}}};
}

/// What lies of `bar` in the rows from `top` up to `bottom`.
CRect RowsOf(CRect bar, int top, int bottom) {
    bar.bound({bar.left, top, bar.right, bottom});
    return bar;
}

}  // namespace

void CLevelMeter::drawOGL() {
    const ScopedViewCanvas canvas(size);
    DoOwnerDrawInner();
}

void CLevelMeter::DoOwnerDrawInner() {
    AdvanceNeedles();
    DoDrawBackgroundDummy();
    for (int channel = 0; channel < kChannels; ++channel) {
        DrawChannel(channel);
    }

    VXUI::glSetColor(VXUI::kWhiteCColor);
    if (m_bHoveringReadouts && m_bShowResetHint) {
        const CRect first = ClipBox(0);
        const CRect second = ClipBox(1);
        DrawString("RESET", {first.left, first.top, second.right, second.bottom});
    } else {
        DrawReadouts(0);
        DrawReadouts(1);
    }
}

void CLevelMeter::DoDrawBackgroundDummy() {
    CalcScaleGeometry();
    if (!m_bCustomLayout) {
        FillRect({0, 0, Thickness(), Length()}, m_backgroundColour);
    }
    if (m_mouseState != MouseState::None) {
        FillRect(ScaleStrip(), m_mouseState == MouseState::OverScale ? kScaleHoverColour : kScaleDragColour);
    }

    const int reach = LabelReach();
    const int labelLeft = m_nLabelOffset + BarsRight(m_bShowSecondary);
    VXUI::glSetColor(kScaleColour);
    for (const auto& [row, text] : ScaleLabels()) {
        if (m_bShowTicks) {
            FillRect({kTickLeft, row, labelLeft + 1, row + kLineHeight});
        }
        DrawString(text, {labelLeft, row - reach, Thickness(), row + reach});
    }
    if (m_bShowChannelLabels) {
        DrawChannelLabels();
    }
}

void CLevelMeter::DrawChannelLabels() const {
    const bool midSide = m_readings.m_bMidSide;
    const int right = BarsRight(m_bShowSecondary);
    const int middle = (kMargin + right) / 2;
    DrawString(midSide ? "M" : "L", {kMargin, m_nScaleEnd + 1, middle, Length() - 1});
    DrawString(midSide ? "S" : "R", {middle, m_nScaleEnd + 1, right, Length() - 1});
}

void CLevelMeter::DrawChannel(int channel) {
    const CRect primary = BarRect(channel, Bar::Primary);
    m_nScaleStart = primary.top;  // custom bars need not be equally long
    m_nScaleEnd = primary.bottom;

    const auto draw = [&](Bar bar, const ZoneColours& colours) {
        const Needle& needle = NeedleOf(channel, bar);
        DrawBar(BarRect(channel, bar), ToDb(needle.displayed), ToDb(needle.hold.value),
                ZonePalette(colours, m_fYellowThreshold - m_fKOffset, m_fRedThreshold - m_fKOffset));
    };
    draw(Bar::Primary, m_primaryColours);
    if (m_bShowSecondary) {
        draw(Bar::Secondary, m_secondaryColours);
    }
    // Filling an unlit box over the meter's own background would only cut off the first label.
    if (IsClipLit(channel) || m_bCustomLayout) {
        FillRect(ClipBox(channel), IsClipLit(channel) ? m_clipColour : m_backgroundColour);
    }
}

void CLevelMeter::DrawBar(const CRect& bar, float db, float holdDb, Palette colours) const {
    const CRect lit = RowsOf(bar, LevelToPixel(db, true), bar.bottom);
    switch (m_barStyle) {
        case EBarStyle::Solid: FillRect(lit, GetColorForLevel(holdDb, colours)); break;
        case EBarStyle::Sharp: DrawZones(lit, colours); break;
        case EBarStyle::Smooth: {
            const auto drawGradient = IsVertical() ? DrawSmoothColourBarVert : DrawSmoothColourBarHoriz;
            drawGradient(OrientRect(lit), colours, m_range.low, std::min(db, m_range.high));
            break;
        }
    }
    if (m_bShowHoldLine) {
        const int row = LevelToPixel(holdDb, true);
        FillRect({bar.left, row, bar.right, row + kHoldLineHeight}, m_holdColour);
    }
    DrawSegmentGaps(lit);
}

void CLevelMeter::DrawZones(const CRect& lit, Palette colours) const {
    const int redRow = LevelToPixel(m_fRedThreshold - m_fKOffset, false);
    const int yellowRow = LevelToPixel(m_fYellowThreshold - m_fKOffset, false);
    FillRect(RowsOf(lit, lit.top, redRow), colours[kRedStop].colour);
    FillRect(RowsOf(lit, redRow, yellowRow), colours[kYellowStop].colour);
    FillRect(RowsOf(lit, yellowRow, lit.bottom), colours[kGreenStop].colour);
}

void CLevelMeter::DrawSegmentGaps(const CRect& lit) const {
    const auto cut = [&](const CRect& bar, float lowestDb, float stepDb) {
        for (int i = 0;; ++i) {
            const int row = LevelToPixel(lowestDb + i * stepDb, false);
            if (row <= bar.top) {
                break;
            }
            FillRect(RowsOf(bar, row, row + kLineHeight), m_backgroundColour);
        }
    };
    const float pixelsPerStep = PixelsPerDb() * m_fScaleStep;
    if (lit.isEmpty() || !(pixelsPerStep > m_nMinPixelsPerStep)) {
        return;
    }
    const float lowestDb = std::trunc(m_range.low);
    cut(lit, lowestDb, m_fScaleStep);

    // Zoomed far in, notches divide the whole decibels.
    if (m_fScaleStep == 1 && pixelsPerStep > 2 * m_nMinPixelsPerStep) {
        constexpr float kPixelsForTenths = 80;
        cut({lit.left + 1, lit.top, lit.right - 1, lit.bottom}, lowestDb - 1,
            pixelsPerStep > kPixelsForTenths ? 0.1f : 0.5f);
    }
}

void CLevelMeter::DrawReadouts(int channel) const {
    const CRect box = ClipBox(channel);
    if (!m_bShowSecondary) {
        DrawString(ReadoutText(channel, Bar::Primary), box);
        return;
    }
    const ReadoutShifts shifts = IsVertical() ? kVerticalShifts : kHorizontalShifts[channel];
    DrawString(ReadoutText(channel, Bar::Primary), box.movedBy(shifts.primary));
    DrawString(ReadoutText(channel, Bar::Secondary), box.movedBy(shifts.secondary));
}

void CLevelMeter::FillRect(const CRect& rect, const CColor& colour) const {
    VXUI::glFillRect(OrientRect(rect), colour);
}

void CLevelMeter::FillRect(const CRect& rect) const {
    VXUI::glRect(OrientRect(rect));
}

void CLevelMeter::DrawString(std::string_view text, const CRect& rect, VXUI::CHoriTxtAlign align) const {
    DrawViewTextInRect(this, OrientRect(rect), text, align, VXUI::EOGLFont::Tiny);
}
