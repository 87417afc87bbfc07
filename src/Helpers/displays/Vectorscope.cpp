#include "Helpers/displays/Vectorscope.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "Helpers/base/Formatters.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/controls/ColorDrawing.h"
#include "Helpers/displays/FreqGraph.h"
#include "Helpers/displays/ViewCanvas.h"
#include "platform/Clock.h"

VX_SOURCE_STAMP();

namespace {

constexpr float kMaxGain = 10000;
constexpr float kMaxPeakForAutoGain = 100000;

constexpr CColor kLineColour{200, 255, 220};
constexpr CColor kMidColour{40, 220, 130};
constexpr CColor kFanColour{40, 220, 130, 110};
constexpr CColor kHoldColour{236, 177, 0};
constexpr CColor kBalanceColour{100, 120, 110};
constexpr CColor kGuideColour{50, 50, 50};

constexpr float kFullDensity = 10;
constexpr std::array<ColorBoundary, 4> kDensityPalette{
    {{0, VXUI::kBlackCColor}, {1, kMidColour}, {kFullDensity, kLineColour}, {kPaletteEnd, kLineColour}}};

constexpr float kLevelAtRim = 5;
constexpr float kHoldFallPerMs = 0.02f;

// The balance indicator, below the fan's base line.
constexpr int kBalanceMargin = 5;
constexpr int kBalanceTop = 20;
constexpr int kBalanceHeight = 15;
constexpr int kPointerHalfWidth = 2;
constexpr int kFastPointerInset = 3;

/// The plane, turned by 45 degrees, then just fits into `area`.
int GridHalfSize(const CRect& area) {
    return std::max(std::min(area.width(), area.height()) / 4 - 1, 1);
}

/// Side runs across, and mid down.
CPoint PlaceCell(LissajousField::Cell cell, int halfSize, CPoint centre, float scale) {
    return centre +
           CPoint{Truncate((cell.x - cell.y) * scale), Truncate((cell.x + cell.y - 2 * halfSize) * scale)};
}

/// The half circle of the polar view.
struct Fan {
    using Curve = std::array<CPoint, PolarField::kBins + 1>;

    /// `bin` may lie between two bins.
    CPoint At(double bin, float level) const {
        const double angle = (bin / (PolarField::kBins - 1) - 0.5) * std::numbers::pi;
        const float distance = Limit(level / kLevelAtRim * radius, 0.0f, radius - 1.0f);
        return {Truncate(centre.h + distance * std::sin(angle)),
                Truncate(centre.v - distance * std::cos(angle))};
    }

    /// Closed by a repeat of its first point.
    template <class LevelOfBin>
    Curve CurveOf(LevelOfBin levelOf) const {
        Curve curve;
        for (int bin = 0; bin < PolarField::kBins; ++bin) {
            curve[bin] = At(bin, levelOf(bin));
        }
        curve.back() = curve.front();
        return curve;
    }

    /// The rim, and spokes for left, mono and right.
    void DrawGuides() const {
        VXUI::glPolyline(CurveOf([](int) { return kLevelAtRim; }), kGuideColour);
        for (const double share : {0.25, 0.5, 0.75}) {
            VXUI::glPolyline(std::array{centre, At(share * (PolarField::kBins - 1), kLevelAtRim)},
                             kGuideColour);
        }
    }

    void Fill(const Curve& curve) const {
        VXUI::glSetColor(kFanColour);
        const VXUI::ScopedPrimitive triangles(GL_TRIANGLE_FAN);
        glVertex2i(centre.h, centre.v);
        for (const CPoint& point : curve) {
            glVertex2i(point.h, point.v);
        }
    }

    CPoint centre;
    int radius;
};

}  // namespace

CVectorscope::CVectorscope(const CRect& viewSize, FlipEditor* editor, VXUI::CControlListener* controlListener)
    : COwnerDrawControl(viewSize, CVectorscope_OwnerDraw, editor, controlListener),
      m_fields{{}, LissajousField(GridHalfSize(viewSize))},
      m_handover(m_fields) {}

void CVectorscope::StoreValues(const float* left, const float* right, int count) {
    if (m_bFrozen) {
        return;
    }
    if (m_handover.TakeRestart()) {
        m_frame.Restart();
        m_fields.polar = {};
        m_fields.lissajous.Clear();
    }
    if (m_frame.Append(left, right, count)) {
        CloseFrame();
    }
}

void CVectorscope::CloseFrame() {
    if (m_viewType == EViewType::Polar) {
        if (!m_handover.IsWaiting()) {
            m_fields.polar.peaks = {};  // they have been drawn
        }
        m_fields.polar.Add(m_frame, m_fDecay);
    } else {
        m_fields.lissajous.Add(m_frame, m_fDecay, GainForFrame(), m_bTrail);
    }
    m_handover.Publish(m_fields);
}

float CVectorscope::GainForFrame() {
    if (m_bAutoGain) {
        float peak = 0;
        for (int i = 0; i < kScopeFrameSize; ++i) {
            peak = std::max({peak, std::abs(m_frame.left[i]), std::abs(m_frame.right[i])});
        }
        if (peak > 0 && peak < kMaxPeakForAutoGain) {
            m_fGain = std::min(1 / peak, kMaxGain);
        }
    }
    return std::min<float>(m_fGain, kMaxGain);
}

void CVectorscope::Clear() {
    m_handover.Restart();
    m_holds = {};
    m_nHoldMs = kDefaultHoldMs;
}

void CVectorscope::SetViewType(EViewType type) {
    m_viewType = type;
    Clear();
}

void CVectorscope::SetHoldTime(uint32_t milliseconds) {
    m_nHoldMs = milliseconds;
    const uint32_t heldUntil = platform::TickCount() + milliseconds;
    for (PeakHold& hold : m_holds) {
        hold.heldUntil = heldUntil;
    }
}

void CVectorscope::drawOGL() {
    const ScopedViewCanvas canvas(size);
    DoOwnerDraw(CRect::At({}, size.width(), size.height()), nullptr);
}

void CVectorscope::DoOwnerDraw(const CRect& area, VXUI::CDrawContext* context) {
    const bool isNew = m_handover.Fetch();
    VXUI::glFillRect(area, VXUI::kBlackCColor);
    if (m_viewType == EViewType::Polar) {
        DrawPolar(area, isNew);
        return;
    }
    const int centreX = area.left + area.width() / 2;
    const int centreY = area.top + area.height() / 2;
    const float scale = static_cast<float>(GridHalfSize(area)) / m_handover.Latest().lissajous.HalfSize();
    DrawLissajousAccumulations(context, centreX, centreY, scale);
    if (m_bTrail) {
        DrawLissajousLines(context, centreX, centreY, scale);
    }
}

void CVectorscope::DrawLissajousAccumulations(VXUI::CDrawContext* /*context*/, int centreX, int centreY,
                                              float scale) {
    m_densityColours.CheckCachedColorValues(kDensityPalette, 0, kFullDensity);
    const LissajousField& field = m_handover.Latest().lissajous;
    // The turned cells fall on every second pixel of a row, so tiles twice as wide as high leave no holes.
    const int tile = Truncate(std::ceil(scale));
    for (LissajousField::Cell cell; cell.x < field.Dimension(); ++cell.x) {
        for (cell.y = 0; cell.y < field.Dimension(); ++cell.y) {
            if (const float density = field.Density(cell); density > 0) {
                const CPoint at = PlaceCell(cell, field.HalfSize(), {centreX - tile, centreY}, scale);
                VXUI::glFillRect(CRect::At(at, 2 * tile, tile),
                                 CFreqGraph::ColourFromTable(m_densityColours, density, 0, kFullDensity));
            }
        }
    }
}

void CVectorscope::DrawLissajousLines(VXUI::CDrawContext* /*context*/, int centreX, int centreY,
                                      float scale) {
    const LissajousField& field = m_handover.Latest().lissajous;
    VXUI::glSetColor(kLineColour);
    const VXUI::ScopedPrimitive strip(GL_LINE_STRIP);
    for (const LissajousField::Cell cell : field.Trail()) {
        const CPoint at = PlaceCell(cell, field.HalfSize(), {centreX, centreY}, scale);
        glVertex2i(at.h, at.v);
    }
}

void CVectorscope::DrawPolar(const CRect& area, bool isNew) {
    const PolarField& field = m_handover.Latest().polar;
    const uint32_t now = platform::TickCount();
    for (int bin = 0; bin < PolarField::kBins; ++bin) {
        m_holds[bin].FollowLinear(isNew ? field.peaks[bin] : field.levels[bin], now, m_nHoldMs,
                                  kHoldFallPerMs);
    }

    const bool isWide = area.height() < area.width();
    const int radius = std::min(area.width(), area.height()) / 2;
    const Fan fan{{area.left + area.width() / 2, area.top + radius + (isWide ? 0 : 1)}, radius};
    const Fan::Curve curve = fan.CurveOf([&](int bin) { return field.levels[bin]; });
    fan.DrawGuides();
    fan.Fill(curve);
    VXUI::glPolyline(fan.CurveOf([&](int bin) { return m_holds[bin].value; }), kHoldColour);
    VXUI::glPolyline(curve, kMidColour);

    DrawBalance(CRect::At({area.left + kBalanceMargin, fan.centre.v + kBalanceTop},
                          area.width() - 2 * kBalanceMargin, kBalanceHeight));
}

void CVectorscope::DrawBalance(const CRect& bar) {
    const PolarField& field = m_handover.Latest().polar;
    const auto drawPointer = [&](float balance, int inset) {
        const int x = Truncate((balance * (bar.width() - 2) + bar.left + bar.right) / 2);
        VXUI::glRect({x - kPointerHalfWidth, bar.top + inset, x + kPointerHalfWidth, bar.bottom - inset});
    };
    VXUI::glSetColor(kGuideColour);
    DrawRectOutline(bar);
    VXUI::glSetColor(ScaleColor(kBalanceColour, 2));
    drawPointer(field.balance, kFastPointerInset);
    drawPointer(field.slowBalance, 0);

    const std::string text = LRPanString(field.slowBalance / 2 + 0.5f) + std::string("%");
    DrawViewTextInRect(this, {bar.left, bar.top - kBalanceTop, bar.right, bar.top}, text,
                       VXUI::CHoriTxtAlign::Center, VXUI::EOGLFont::Small);
}

void CVectorscope_OwnerDraw(const CRect& area, COwnerDrawControl* control, VXUI::CDrawContext* context) {
    if (auto* scope = dynamic_cast<CVectorscope*>(control)) {
        scope->DoOwnerDraw(area, context);
    }
}
