#include "Helpers/displays/FreqSpectrumGraph.h"

#include <algorithm>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "toolkit/Renderer.h"

VX_SOURCE_STAMP();

namespace {

/// As values for `GetLookupColor`.
struct StockColours {
    float curve;
    float peak;
};
constexpr std::array<StockColours, CFreqSpectrumGraph::kSlots> kStockColours = {
    {{0.15625f, 0.1796875f}, {0.5859375f, 0.6171875f}, {0.8984375f, 0.9296875f}}};
constexpr float kBrightness = 2.0f;

constexpr float kDbPerNeper = 8.75f;
constexpr float kLogFullScale = 6.7f;  // of a store's normalised magnitudes
constexpr float kReferenceGain = 0.999f;

constexpr int kNarrowBandWidth = 5;
constexpr int kFillFade = 4;
constexpr CRect kDbLabelRect{3, -4, 30, 4};

}  // namespace

CFreqSpectrumGraph::LevelScale CFreqSpectrumGraph::LevelScale::For(float topDb, float decibels,
                                                                   float height) {
    return {kDbPerNeper / decibels * height, topDb / kDbPerNeper + kLogFullScale, height};
}

CFreqSpectrumGraph::LevelScale CFreqSpectrumGraph::LevelScale::Adjusted(const Reference& curve) const {
    return {scale * curve.scale, reference + curve.offset, ceiling, curve.gain * kReferenceGain};
}

CFreqSpectrumGraph::CFreqSpectrumGraph(const CRect& viewSize, FlipEditor* editor,
                                       VXUI::CControlListener* controlListener)
    : CFreqGraph(viewSize, editor, controlListener, kAllPoints) {
    for (const Slot slot : {kLeft, kRight, kCombined}) {
        SetColour(slot, CLookupColorUser::GetLookupColor(kStockColours[slot].curve));
        m_colours[slot].peak = CLookupColorUser::GetLookupColor(kStockColours[slot].peak);
    }
    for (Trace& trace : m_traces) {
        trace.curve.resize(m_nPoints);
        trace.peak.resize(m_nPoints);
        trace.reference.resize(m_nPoints);
    }
}

void CFreqSpectrumGraph::SetPackedColour(Slot slot, uint32_t packed) {
    const auto byte = [packed](int index) { return static_cast<uint8_t>(packed >> (8 * index)); };
    SetColour(slot, {byte(0), byte(1), byte(2), byte(3)});
}

void CFreqSpectrumGraph::SetColour(Slot slot, CColor colour) {
    m_colours[slot].plain = colour;
    m_colours[slot].bright = ScaleColor(colour, kBrightness);
}

void CFreqSpectrumGraph::ResetAverages(bool clear) {
    for (const Slot side : {kLeft, kRight}) {
        m_channels[kFirstReference + side].values = m_channels[side].values;
        if (clear) {
            std::ranges::fill(m_channels[side].values, 0.0f);
            m_channels[side].averagedFrames = 0;  // or the zeros would weigh as much as the old average did
            ClearGraphPeaks(side);
        }
    }
    m_bShowReference = true;
    m_bRefreshReference = false;
}

bool CFreqSpectrumGraph::PrepareToPlot() {
    m_nPoints = Limit(m_drawRect.width(), 0, m_nPoints);
    return HasStereoStores();
}

void CFreqSpectrumGraph::ExtractLevels() {
    ExtractStereoGraphs(true);
    if (m_bShowReference && m_bRefreshReference) {
        for (int channel = kFirstReference; channel < kChannels; ++channel) {
            const CFrequencyDataStore::ReadScope read(m_channels[channel].store);
            ExtractGraphFromDataStore(channel, false, true, true);
        }
    }
}

bool CFreqSpectrumGraph::HasWideBands() const {
    return HasBands() && m_nFirstBandWidth > kNarrowBandWidth;
}

bool CFreqSpectrumGraph::EndsBand(int channel, int index) const {
    const std::vector<float>& values = m_channels[channel].values;
    return m_bFilled && HasWideBands() && index + 1 < m_nPoints && values[index + 1] != values[index];
}

void CFreqSpectrumGraph::DrawEmptyPlot() {
    ClearBackground(0, 0, 0);
    DrawFreqLines(false);
}

void CFreqSpectrumGraph::DrawDbRule(int y) {
    VXUI::glFillRect({PlotRect().left, y, PlotRect().right, y + 1}, m_gridColour);
}

void CFreqSpectrumGraph::DrawDbLabel(float db, CPoint at) {
    VXUI::glDrawViewText(this, kDbLabelRect.movedBy(at), FormatToStaticBuffer("%.0fdB", db), m_textColour,
                         VXUI::CHoriTxtAlign::Center, VXUI::EOGLFont::Tiny);
}

void CFreqSpectrumGraph::DrawFillLine(CPoint from, int baseY, Slot slot) {
    const CColor colour = m_colours[slot].plain;
    CColor faded = colour;
    faded.alpha /= kFillFade;
    DrawGradientLine(from, colour, {from.h, baseY}, faded);
}

void CFreqSpectrumGraph::DrawPeakLines(int count, bool asLines) {
    for (const Slot side : {kLeft, kRight}) {
        DrawGraphPolyLine(m_traces[side].peak, m_colours[side].peak, count, asLines);
    }
}

void CFreqSpectrumGraph::DrawCurves(int count) {
    for (const Slot side : {kLeft, kRight}) {
        DrawGraphPolyLine(m_traces[side].curve, CurveColour(side), count, true);
    }
}

void CFreqSpectrumGraph::DrawReferences(int count) {
    for (const Slot side : {kLeft, kRight}) {
        DrawGraphPolyLine(m_traces[side].reference, m_references[side].colour, count, true);
    }
}
