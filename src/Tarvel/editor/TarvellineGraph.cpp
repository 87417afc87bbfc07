#include "Tarvel/editor/TarvellineGraph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/editor/FlipEditor.h"
#include "platform/Clock.h"
#include "toolkit/GlScopes.h"

VX_SOURCE_STAMP();

namespace {

constexpr int kLeft = 0;
constexpr int kRight = 1;

constexpr uint32_t kRecordIntervalMs = 10;
/// A band that is not louder than this never shows.
constexpr float kLowestThreshold = 0.001f;
/// The half size of the spot of a band that sounds in one channel only.
constexpr float kEdgeHalfSize = 13;

// A frame's brightness is a level that falls from 255 to 0 in 100 seconds.
constexpr float kFullLevel = 255;
constexpr float kFadePerMs = 0.00255f;
constexpr float kBrightnessPerLevel = 1.0f / 1700;
constexpr float kRedAndGreenShare = 0.25f;
constexpr float kBlueShare = 0.5f;

/// The share of a square image's half size, from its centre, beyond which it is empty.
float VisibleShare(const VXUI::CBitmap& image) {
    const int side = std::min(image.getWidth(), image.getHeight());
    int margin = side / 2;
    for (int y = 0; y < side; ++y) {
        const VXUI::BgraPixel* row = image.getPixelAddress(1, y);
        for (int x = 0; x < side; ++x) {
            if (row[x].alpha != 0) {
                margin = std::min({margin, x, y, side - 1 - x, side - 1 - y});
            }
        }
    }
    return 1 - 2 * static_cast<float>(margin) / static_cast<float>(side);
}

/// The image at twice its size, each new pixel a quarter of the way from its nearest old one towards the next
/// in each direction. A spot is drawn at up to twice its size and sampled at the nearest texel, which is far
/// cheaper in software than filtering; from this texture that shows no steps where many spots pile up.
std::vector<VXUI::BgraPixel> Doubled(const VXUI::CBitmap& image) {
    const int width = image.getWidth();
    const int height = image.getHeight();
    const VXUI::BgraPixel* pixels = image.getHandle();
    const auto at = [&](int x, int y) -> const VXUI::BgraPixel& {
        return pixels[std::clamp(y, 0, height - 1) * width + std::clamp(x, 0, width - 1)];
    };
    std::vector<VXUI::BgraPixel> doubled(static_cast<size_t>(4 * width * height));
    for (int y = 0; y < 2 * height; ++y) {
        for (int x = 0; x < 2 * width; ++x) {
            const int nearX = x / 2;
            const int nearY = y / 2;
            const int nextX = nearX + (x % 2 == 0 ? -1 : 1);
            const int nextY = nearY + (y % 2 == 0 ? -1 : 1);
            const auto mix = [&](uint8_t VXUI::BgraPixel::*channel) {
                const int sum = 9 * (at(nearX, nearY).*channel) + 3 * (at(nextX, nearY).*channel) +
                                3 * (at(nearX, nextY).*channel) + (at(nextX, nextY).*channel);
                return static_cast<uint8_t>((sum + 8) / 16);
            };
            doubled[(static_cast<size_t>(y) * 2 * width) + x] = {
                mix(&VXUI::BgraPixel::blue), mix(&VXUI::BgraPixel::green), mix(&VXUI::BgraPixel::red),
                mix(&VXUI::BgraPixel::alpha)};
        }
    }
    return doubled;
}

/// Draws only the middle `share` of the texture: hundreds of spots overlap, and in software their empty
/// margins would take most of a frame's time.
/// `image` is where the image ends in the texture.
void AddSquare(Fan::Point centre, float halfSize, float share, Fan::Point image) {
    for (const auto [x, y] : {Fan::Point{-share, -share}, {-share, share}, {share, share}, {share, -share}}) {
        glTexCoord2f((1 + x) / 2 * image.x, (1 + y) / 2 * image.y);
        glVertex2f(std::trunc(centre.x) + x * halfSize, std::trunc(centre.y) + y * halfSize);
    }
}

}  // namespace

CTarvellineGraph::CTarvellineGraph(const CRect& viewSize, FlipEditor* editor, int radialExtent, int spacing,
                                   long bitmapId)
    : CFreqGraph(viewSize, editor, editor, radialExtent / spacing),
      m_fan(viewSize, radialExtent / spacing * spacing),
      m_pListOwner(editor != nullptr ? editor->getFrame() : nullptr) {
    const VXUI::ScopedContext context(m_pListOwner);
    if (editor == nullptr || !context) {
        return;
    }
    const VXUI::CBitmap* spot = editor->GetBitmap(bitmapId);
    if (spot == nullptr || spot->getHandle() == nullptr) {
        return;
    }
    if (m_spotTexture.upload(editor->getFrame(), Doubled(*spot).data(), 2 * spot->getWidth(),
                             2 * spot->getHeight())) {
        m_fSpotWidth = static_cast<float>(spot->getWidth());
        m_fVisibleShare = VisibleShare(*spot);
        m_nFirstList = glGenLists(kTrailLength);
    }
}

CTarvellineGraph::~CTarvellineGraph() {
    if (const VXUI::ScopedContext context(m_pListOwner); context && m_nFirstList != 0) {
        glDeleteLists(m_nFirstList, kTrailLength);
    }
}

void CTarvellineGraph::drawOGL() {
    if (!HasStereoStores() || m_nFirstList == 0) {
        return;
    }
    ExtractStereoGraphs(/*smooth=*/false);
    const uint32_t now = platform::TickCount();
    if (now - m_nLastRecordTick >= kRecordIntervalMs) {
        RecordFrame(now);
    }
    DrawTrail(now);
}

void CTarvellineGraph::RecordFrame(uint32_t now) {
    const std::span<const float> left = GetValues(kLeft);
    const std::span<const float> right = GetValues(kRight);
    const auto bands = static_cast<float>(left.size());

    float loudest = 0;
    for (size_t i = 0; i < left.size(); ++i) {
        loudest = std::max(loudest, left[i] + right[i]);
    }
    const float threshold = std::max(loudest / bands / 2, kLowestThreshold);

    glNewList(m_nFirstList + m_nNextList, GL_COMPILE);
    {
        const VXUI::ScopedPrimitive quads(GL_QUADS);
        for (size_t i = 0; i < left.size(); ++i) {
            if (const float sum = left[i] + right[i]; sum > threshold) {
                const Spot spot = SpotFor((right[i] - left[i]) / sum);
                const Fan::Point centre = m_fan.At(spot.angle, m_fan.RadiusAt(static_cast<float>(i) / bands));
                AddSquare(centre, spot.halfSize, m_fVisibleShare,
                          {m_spotTexture.maxS(), m_spotTexture.maxT()});
            }
        }
    }
    glEndList();

    m_listTicks[m_nNextList] = m_nLastRecordTick = now;
    m_nNextList = (m_nNextList + 1) % kTrailLength;
}

CTarvellineGraph::Spot CTarvellineGraph::SpotFor(float balance) const {
    // One path of three legs, in pixels: grow, slide, shrink.
    const float slide = m_fan.Origin().x;
    const float wholePath = m_fSpotWidth + slide + m_fSpotWidth;
    const float travelled = std::abs(balance) * (wholePath - kEdgeHalfSize);

    const float slid = Limit((travelled - m_fSpotWidth) / slide, 0.0f, 1.0f);
    return {.angle = std::copysign(slid * Fan::kSpread, balance),
            .halfSize = std::min({travelled, m_fSpotWidth, wholePath - travelled})};
}

void CTarvellineGraph::DrawTrail(uint32_t now) const {
    const VXUI::ScopedAttributes saved(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    const VXUI::ScopedTexture spot(m_spotTexture.name());
    glBlendFunc(GL_ONE, GL_ONE);
    // See `Doubled`.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    for (int list = 0; list < kTrailLength; ++list) {
        const auto age = static_cast<float>(std::max(static_cast<int32_t>(now - m_listTicks[list]), 0));
        const float brightness = std::trunc(kFullLevel - age * kFadePerMs) * kBrightnessPerLevel;
        glColor3f(kRedAndGreenShare * brightness, kRedAndGreenShare * brightness, kBlueShare * brightness);
        glCallList(m_nFirstList + list);
    }
}
