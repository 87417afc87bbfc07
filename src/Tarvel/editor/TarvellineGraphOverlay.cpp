#include "Tarvel/editor/TarvellineGraphOverlay.h"

#include <array>
#include <numbers>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/editor/FlipEditor.h"
#include "Tarvel/Bitmaps.h"
#include "Tarvel/Tarvel.h"
#include "toolkit/GlScopes.h"

VX_SOURCE_STAMP();

using enum ParamId;

namespace {

constexpr float kHalfTurn = std::numbers::pi_v<float>;

/// Keeps the two arms apart at no width.
constexpr float kSmallestAngle = 0.001f;
/// How far the width handles stand off the ends of their arm, as a share of its length.
constexpr float kArmOverhang = 0.065f;
constexpr float kFocusOffset = -10;

enum class Role { OuterEnd, InnerEnd, Bound, Focus };

struct Stage {
    ParamId enabled;
    ParamId width;
    float side;
};
constexpr Stage kIid{IidEnabled, IidWidth, -1};
constexpr Stage kItd{ItdEnabled, ItdWidth, +1};

struct Handle {
    Stage stage;
    Role role;
    ParamId param;
    float turn = 0;  ///< of its image, which unturned points at the origin

    constexpr bool SetsWidth() const { return param == stage.width; }
};

/// One for each control point.
constexpr std::array<Handle, 10> kHandles{{
    {kIid, Role::OuterEnd, IidWidth},
    {kIid, Role::InnerEnd, IidWidth, kHalfTurn},
    {kIid, Role::Bound, IidHighBound},
    {kIid, Role::Bound, IidLowBound},
    {kItd, Role::OuterEnd, ItdWidth},
    {kItd, Role::InnerEnd, ItdWidth, kHalfTurn},
    {kItd, Role::Bound, ItdHighBound},
    {kItd, Role::Bound, ItdLowBound},
    {kIid, Role::Focus, IidFocusUpper, -kHalfTurn / 2},
    {kIid, Role::Focus, IidFocusLower, -kHalfTurn / 2},
}};
constexpr int kHandleCount = kHandles.size();

// Places in that table. The first four count from an arm's first point.
enum : int { kOuterEnd, kInnerEnd, kHighBound, kLowBound };
enum : int { kIidArm = 0, kItdArm = 4, kFocusUpper = 8, kFocusLower = 9 };

struct LinkedPair {
    ParamId iid;
    ParamId itd;
    float LinkOffsets::*offset;
};

constexpr std::array<LinkedPair, 3> kLinkedPairs{{
    {IidWidth, ItdWidth, &LinkOffsets::width},
    {IidHighBound, ItdHighBound, &LinkOffsets::highBound},
    {IidLowBound, ItdLowBound, &LinkOffsets::lowBound},
}};

/// Everything is white; only its opacity tells the state.
template <class T>
struct Opacity {
    T hovered;
    T hoveredOff;
    T resting;
    T restingOff;

    constexpr T For(bool isHovered, bool enabled) const {
        return isHovered ? (enabled ? hovered : hoveredOff) : (enabled ? resting : restingOff);
    }
};
constexpr Opacity<float> kRangeOpacity{0.1f, 0.04f, 0.05f, 0.02f};
constexpr Opacity<float> kLineOpacity{1.0f, 0.4f, 0.2f, 0.05f};
constexpr Opacity<float> kFocusOpacity{1.0f, 0.4f, 0.2f, 0.04f};
constexpr Opacity<uint8_t> kHandleOpacity{255, 128, 100, 25};

constexpr int kRangeSteps = 20;
constexpr int kLineSteps = 40;
constexpr float kLineHalfWidth = 3;
constexpr float kTickLength = 5;

void SetWhite(float opacity) {
    glColor4f(1, 1, 1, opacity);
}

/// `across` runs from 0 to 1 over the width of a line, and so through its soft profile.
void AddVertex(Fan::Point point, float across) {
    glTexCoord2f(0.5f, across);
    glVertex2f(point.x, point.y);
}

/// `direction` is the line's angle from the vertical, which a line of no length does not tell by itself.
void DrawLine(Fan::Point from, Fan::Point to, float direction) {
    const float dx = kLineHalfWidth * std::cos(direction);
    const float dy = kLineHalfWidth * std::sin(direction);
    const VXUI::ScopedPrimitive strip(GL_TRIANGLE_STRIP);
    for (const Fan::Point end : {from, to}) {
        AddVertex({end.x - dx, end.y - dy}, 0);
        AddVertex({end.x + dx, end.y + dy}, 1);
    }
}

}  // namespace

CTarvellineGraphOverlay::CTarvellineGraphOverlay(const CRect& viewSize, FlipEditor* editor, int radialExtent)
    : CControlPointsControl(viewSize, editor),
      m_pEffect(editor != nullptr ? dynamic_cast<ATarvel*>(editor->GetVXEffect()) : nullptr),
      m_fan(viewSize, radialExtent) {}

void CTarvellineGraphOverlay::InitControlPoints() {
    if (m_pEffect == nullptr) {
        return;
    }
    const PointImage round = AddPointBitmap(ResourceId(Bitmap::RoundHandle));
    const PointImage arrow = AddPointBitmap(ResourceId(Bitmap::ArrowHandle));
    m_nLineTexture = m_pEditor->GetBitmapTexture(ResourceId(Bitmap::LineProfile), nullptr, /*force=*/true);

    SetPointCount(kHandleCount);
    for (int i = 0; i < kHandleCount; ++i) {
        const PointImage& image = kHandles[i].role == Role::Bound ? round : arrow;
        ControlPoint& point = Points()[i];
        point.texture = image.texture;
        point.halfSize = image.halfSize;
        point.offsetX = kHandles[i].role == Role::Focus ? kFocusOffset : 0;
    }
}

float CTarvellineGraphOverlay::AngleOf(int point) const {
    const Handle& handle = kHandles[point];
    if (handle.role == Role::Focus) {
        return 0;
    }
    return handle.stage.side * (m_pEffect->Value(handle.stage.width) * Fan::kSpread + kSmallestAngle);
}

float CTarvellineGraphOverlay::RadiusOf(int point) const {
    switch (const Handle& handle = kHandles[point]; handle.role) {
        case Role::OuterEnd: return m_fan.RadiusAt(1 + kArmOverhang);
        case Role::InnerEnd: return m_fan.RadiusAt(-kArmOverhang);
        default: return m_fan.RadiusAt(m_pEffect->Value(handle.param));
    }
}

bool CTarvellineGraphOverlay::IsHovered(int firstPoint, int lastPoint) const {
    return hoveredPoint >= firstPoint && hoveredPoint <= lastPoint;
}

void CTarvellineGraphOverlay::drawOGLInner() {
    if (m_pEffect == nullptr) {
        return;
    }
    DrawArcOverlay(kIidArm, m_pEffect->IsOn(IidEnabled));
    DrawArcOverlay(kItdArm, m_pEffect->IsOn(ItdEnabled));
    DrawWRBandsOverlay(m_pEffect->IsOn(IidEnabled));
    PlaceHandles();
}

void CTarvellineGraphOverlay::PlaceHandles() {
    for (int i = 0; i < kHandleCount; ++i) {
        const float angle = AngleOf(i);
        const Fan::Point place = m_fan.At(angle, RadiusOf(i));
        const bool enabled = m_pEffect->IsOn(kHandles[i].stage.enabled);

        ControlPoint& point = Points()[i];
        point.x = place.x;
        point.y = place.y;
        point.angle = kHandles[i].turn + angle;
        point.highlightedColour = point.normalColour = VXUI::kWhiteCColor;
        point.highlightedColour.alpha = kHandleOpacity.For(true, enabled);
        point.normalColour.alpha = kHandleOpacity.For(false, enabled);
    }
}

void CTarvellineGraphOverlay::DrawArcOverlay(int firstPoint, bool enabled) const {
    const float angle = AngleOf(firstPoint);
    SetWhite(kRangeOpacity.For(IsHovered(firstPoint, firstPoint + kLowBound), enabled));
    DrawArc(angle, RadiusOf(firstPoint + kLowBound), RadiusOf(firstPoint + kHighBound), kRangeSteps);

    const VXUI::ScopedTexture profile(m_nLineTexture);
    for (const int bound : {firstPoint + kLowBound, firstPoint + kHighBound}) {
        SetWhite(kLineOpacity.For(hoveredPoint == bound, enabled));
        DrawArc(angle, RadiusOf(bound) - kLineHalfWidth, RadiusOf(bound) + kLineHalfWidth, kLineSteps);
    }
    SetWhite(kLineOpacity.For(IsHovered(firstPoint + kOuterEnd, firstPoint + kInnerEnd), enabled));
    DrawLine(m_fan.At(angle, m_fan.RadiusAt(0)), m_fan.At(angle, m_fan.RadiusAt(1)), angle);
}

void CTarvellineGraphOverlay::DrawArc(float angle, float innerRadius, float outerRadius, int steps) const {
    const VXUI::ScopedPrimitive strip(GL_TRIANGLE_STRIP);
    for (int step = 0; step < steps; ++step) {
        const float along =
            std::lerp(-angle, angle, static_cast<float>(step) / static_cast<float>(steps - 1));
        AddVertex(m_fan.At(along, innerRadius), 0);
        AddVertex(m_fan.At(along, outerRadius), 1);
    }
}

/// A bar between the focus limits, with a tick for each band.
void CTarvellineGraphOverlay::DrawWRBandsOverlay(bool enabled) const {
    const Fan::Point lower = m_fan.At(0, RadiusOf(kFocusLower));
    const Fan::Point upper = m_fan.At(0, RadiusOf(kFocusUpper));

    const VXUI::ScopedTexture profile(m_nLineTexture);
    SetWhite(kFocusOpacity.For(IsHovered(kFocusUpper, kFocusLower), enabled));
    DrawLine(lower, upper, 0);

    const int bands = m_pEffect->GetIIDResolutionBands();
    const float spacing = (upper.y - lower.y) / static_cast<float>(std::max(bands - 1, 1));
    for (int band = 0; band < bands; ++band) {
        const float y = lower.y + static_cast<float>(band) * spacing;
        DrawLine({lower.x - kTickLength, y}, {lower.x, y}, kHalfTurn / 2);
    }
}

void CTarvellineGraphOverlay::mouseInner(CPoint where) {
    if (m_pEffect == nullptr || hoveredPoint < 0 || hoveredPoint >= kHandleCount) {
        return;
    }
    const Handle& handle = kHandles[hoveredPoint];
    const float radius = m_fan.RadiusOf(where);
    // Near the origin the smallest move would throw the arm about.
    if (handle.SetsWidth() && radius <= m_fan.RadiusAt(0) / 2) {
        return;
    }
    const float dragged = ATarvel::ClampUnit(
        handle.SetsWidth() ? handle.stage.side * m_fan.AngleOf(where) / Fan::kSpread : m_fan.ShareAt(radius));

    // The partner goes first, so that the read-out ends up on the handle's own parameter.
    if (m_pEffect->IsOn(Link)) {
        const LinkOffsets offsets = m_pEffect->GetLinkOffsets();
        for (const auto& [iid, itd, offset] : kLinkedPairs) {
            if (handle.param == iid) {
                SetParameterFromDrag(Id(itd), dragged - offsets.*offset);
            } else if (handle.param == itd) {
                SetParameterFromDrag(Id(iid), dragged + offsets.*offset);
            }
        }
    }
    SetParameterFromDrag(Id(handle.param), dragged);
}
