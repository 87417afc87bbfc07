#include <algorithm>
#include <cmath>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/displays/FreqGraph.h"
#include "Helpers/displays/ZoomDrag.h"
#include "toolkit/Renderer.h"

VX_SOURCE_STAMP();

using VXUI::CHoriTxtAlign;
using VXUI::EOGLFont;

namespace {

constexpr float kAboveNyquistBrightness = 2.0f;
constexpr float kAboveNyquistLabelBrightness = 0.5f;

// The grid of a graph that cannot be zoomed.
constexpr std::array kFixedLines = {20,   30,   40,   50,   60,   70,   80,   90,   100,
                                    200,  300,  400,  500,  600,  700,  800,  900,  1000,
                                    2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};
struct FixedLabel {
    float frequency;
    const char* text;
};
constexpr std::array<FixedLabel, 8> kFixedLabels = {{{50, "50"},
                                                     {100, "100"},
                                                     {200, "200"},
                                                     {500, "500"},
                                                     {1000, "1k"},
                                                     {2000, "2k"},
                                                     {5000, "5k"},
                                                     {10000, "10k"}}};

/// From the top of the label bar, at the label's line.
constexpr CRect kLabelRect{-13, 0, 17, 10};
constexpr int kLabelGap = 3;
constexpr int kBarOverhang = 2;

constexpr CColor kTitleColour{152, 109, 88};
constexpr CRect kTitleRect{0, 12, -5, 40};  // its right edge counts from the view's
constexpr int kMouseInfoHeight = 12;
constexpr int kMouseInfoMargin = 2;
constexpr CPoint kMouseInfoCorner{-150, 5};  // from the view's top right corner
constexpr uint8_t kMouseInfoGrey = 220;

/// Lines are smoothed, so one that ran along the border between two pixels would smear over both.
constexpr float kPixelCentre = 0.5f;

void Vertex(CPoint point) {
    glVertex2f(static_cast<float>(point.h) + kPixelCentre, static_cast<float>(point.v) + kPixelCentre);
}

}  // namespace

void CFreqGraph::ClearBackground(uint8_t red, uint8_t green, uint8_t blue) {
    if (!m_bDrawBackground) {
        return;
    }
    m_backgroundColour = {red, green, blue};
    const int width = m_drawRect.width();
    const int nyquist = Limit(PlotRect().left + PlotAxis().PixelOf(GetSampleRate() / 2), 0, width);
    VXUI::glFillRect({0, 0, nyquist, m_drawRect.height()}, m_backgroundColour);
    VXUI::glFillRect({nyquist, 0, width, m_drawRect.height()},
                     ScaleColor(m_backgroundColour, kAboveNyquistBrightness));
}

void CFreqGraph::DrawFreqLines(bool positionsOnly) {
    const auto drawRule = [this](int x) { VXUI::glRect({x, 0, x + 1, m_drawRect.height()}); };
    VXUI::glSetColor(m_gridColour);
    const LogAxis axis = PlotAxis();
    const int left = PlotRect().left;
    if (!m_bZoomBarsActive) {
        for (const int frequency : kFixedLines) {
            drawRule(left + axis.PixelOf(frequency) + 1);
        }
        return;
    }
    m_freqLines =
        m_resolutionMode == ResolutionMode::Chromatic ? NoteLines(axis, left) : DecadeLines(axis, left);
    if (!positionsOnly) {
        for (const FreqLine& line : m_freqLines) {
            drawRule(line.ruleX);
        }
    }
}

void CFreqGraph::CalcDbLines(int rows) {
    rows = std::max(rows, 1);
    const float span = m_db.shown.Span() / static_cast<float>(rows);
    m_dbLines = DbLines({m_db.shown.high - span, m_db.shown.high}, PlotRect().height() / rows);
}

void CFreqGraph::DrawFreqValues(CPoint offset, bool fillBar) {
    if (!m_bZoomBarsActive) {
        DrawFixedFreqValues();
        return;
    }
    const int top = m_drawRect.height() - m_nBottomLabelMargin;
    const CRect bar =
        CRect{0, top - kBarOverhang, m_drawRect.width(), top + kLabelRect.bottom}.movedBy(offset);
    if (m_mouseZone == MouseZone::OverFreqBar) {
        VXUI::glFillRect(bar, kScaleHoverColour);
    } else if (m_mouseZone == MouseZone::DraggingFreqBar) {
        VXUI::glFillRect(bar, kScaleDragColour);
    } else if (fillBar) {
        VXUI::glFillRect(bar, m_backgroundColour);
    }

    DrawFreqLabels(LabelsFor(m_freqLines), offset + CPoint{0, top}, GetSampleRate() / 2);
}

void CFreqGraph::DrawFixedFreqValues() {
    std::vector<FreqLabel> labels;
    labels.reserve(kFixedLabels.size());
    for (const auto& [frequency, text] : kFixedLabels) {
        labels.push_back({frequency, PlotRect().left + PlotAxis().PixelOf(frequency) + 1, text});
    }
    DrawFreqLabels(labels, {0, m_drawRect.height() - m_nBottomLabelMargin}, INFINITY);
}

/// Leaves out a label that would touch its neighbour or be cut by the view's edge: it would read as another.
void CFreqGraph::DrawFreqLabels(const std::vector<FreqLabel>& labels, CPoint origin, float dimAbove) {
    const CColor dimmed = ScaleColor(m_textColour, kAboveNyquistLabelBrightness);
    int freeFrom = m_nFreqLabelsFrom;
    for (const FreqLabel& label : labels) {
        const CRect rect = kLabelRect.movedBy(origin + CPoint{label.x, 0});
        const int margin = (rect.width() - VXUI::glTextWidth(label.text, EOGLFont::Tiny)) / 2;
        if (rect.left + margin >= freeFrom && rect.right - margin <= m_drawRect.width()) {
            VXUI::glDrawViewText(this, rect, label.text, label.frequency > dimAbove ? dimmed : m_textColour,
                                 CHoriTxtAlign::Center, EOGLFont::Tiny);
            freeFrom = rect.right - margin + kLabelGap;
        }
    }
}

void CFreqGraph::DisplayTitle(std::string_view title) {
    CRect rect = kTitleRect;
    rect.right += m_drawRect.width();
    VXUI::glDrawViewText(this, rect, title, kTitleColour, CHoriTxtAlign::Right, EOGLFont::Small);
}

void CFreqGraph::DrawMouseInfo(int x, int y, uint8_t red, uint8_t green, uint8_t blue) {
    if (!m_mouseInfo.empty()) {
        VXUI::glDrawViewText(this, {x, y, m_drawRect.width() - kMouseInfoMargin, y + kMouseInfoHeight},
                             m_mouseInfo, {red, green, blue}, CHoriTxtAlign::Right, EOGLFont::Small);
    }
}

void CFreqGraph::DrawMouseInfoInCorner() {
    DrawMouseInfo(m_drawRect.width() + kMouseInfoCorner.h, kMouseInfoCorner.v, kMouseInfoGrey, kMouseInfoGrey,
                  kMouseInfoGrey);
}

void CFreqGraph::DrawZoomDbBar(CPoint offset) {
    if (m_mouseZone == MouseZone::OverDbBar || m_mouseZone == MouseZone::DraggingDbBar) {
        VXUI::glFillRect(CRect::At(offset, m_nLeftLabelWidth, m_drawRect.height()),
                         m_mouseZone == MouseZone::OverDbBar ? kScaleHoverColour : kScaleDragColour);
    }
}

void CFreqGraph::DrawGraphPolyLine(std::span<const CPoint> points, const CColor& colour, int count,
                                   bool asLine) {
    const int wanted = count == kAllPoints ? PlotPointCount() : count;
    points = points.first(Limit(wanted, 0, static_cast<int>(points.size())));
    const VXUI::ScopedOrigin kept({});
    glTranslatef(kPixelCentre, kPixelCentre, 0);
    if (asLine) {
        VXUI::glPolyline(points, colour);
    } else {
        VXUI::glPoints(points, colour);
    }
}

void CFreqGraph::DrawGradientLine(CPoint from, CColor fromColour, CPoint to, CColor toColour) {
    const VXUI::ScopedPrimitive strip(GL_LINE_STRIP);
    VXUI::glSetColor(fromColour);
    Vertex(from);
    VXUI::glSetColor(toColour);
    Vertex(to);
}

CColor CFreqGraph::ColourFromTable(const ColorBoundaryCache& table, float level, float low, float high) {
    constexpr int kSize = ColorBoundaryCache::kSize;
    return table.colours[Limit(Truncate((level - low) * kSize / (high - low)), 0, kSize - 1)];
}
