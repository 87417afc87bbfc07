#include "Tarvel/editor/TarvellineBalanceGraph.h"

#include <cmath>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/editor/FlipEditor.h"
#include "Helpers/effect/ParamIds.h"
#include "toolkit/GlScopes.h"

VX_SOURCE_STAMP();

namespace {

constexpr float kSilence = 0.0001f;
constexpr float kSmoothing = 0.99f;

constexpr float kTrailRed = 0.02f;
constexpr float kTrailBlue = 0.15f;
constexpr float kCursorGrey = 0.5f;
constexpr float kCursorHalfWidth = 1;

}  // namespace

CTarvellineBalanceGraph::CTarvellineBalanceGraph(const CRect& viewSize, FlipEditor* editor)
    : CControl(viewSize, editor, kNoParamTag, nullptr) {}

void CTarvellineBalanceGraph::AddSample(float left, float right) {
    // One infinite peak would leave a NaN in the average for good.
    const float sum = left + right;
    const float balance = sum > kSilence && std::isfinite(sum) ? (right - left) / sum : 0;

    const int next = (m_nNewest + 1) % kHistoryLength;
    m_history[next] = balance;
    m_nNewest = next;
    m_fSmoothed = kSmoothing * m_fSmoothed + (1 - kSmoothing) * balance;
}

void CTarvellineBalanceGraph::drawOGL() {
    const VXUI::ScopedAttributes saved(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glBlendFunc(GL_ONE, GL_ONE);
    DrawTrail();

    const float smoothed = m_fSmoothed;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor3f(kCursorGrey, kCursorGrey, kCursorGrey);
    DrawBand(XOf(smoothed) - kCursorHalfWidth, XOf(smoothed) + kCursorHalfWidth);

    if (m_pPositionStrip != nullptr) {
        m_pPositionStrip->setValue((smoothed + 1) / 2);
    }
}

/// A band from each position to the next, the newest the brightest.
void CTarvellineBalanceGraph::DrawTrail() const {
    const int newest = m_nNewest;
    const auto position = [&](int rank) { return XOf(m_history[(newest + rank) % kHistoryLength]); };
    for (int rank = 2; rank <= kHistoryLength; ++rank) {
        const float brightness = static_cast<float>(rank) / kHistoryLength;
        glColor3f(kTrailRed * brightness, 0, kTrailBlue * brightness);
        DrawBand(position(rank - 1), position(rank));
    }
}

void CTarvellineBalanceGraph::DrawBand(float fromX, float toX) const {
    glRectf(fromX, static_cast<float>(size.top), toX, static_cast<float>(size.bottom));
}

float CTarvellineBalanceGraph::XOf(float balance) const {
    return static_cast<float>(size.left) + static_cast<float>(size.width()) * (balance + 1) / 2;
}
