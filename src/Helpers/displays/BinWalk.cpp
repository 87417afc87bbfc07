#include "Helpers/displays/BinWalk.h"

#include <algorithm>
#include <cmath>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

/// The edges of a mode's bands, one after another.
class EdgeSequence {
public:
    /// Bands of equal ratio begin with the one that holds `lowest`; a table begins at its first edge.
    EdgeSequence(ResolutionMode mode, float lowest)
        : m_table(BandEdges(mode)), m_fRatio(ResolutionOf(mode).bandRatio) {
        if (!m_table.empty()) {
            m_fEdge = m_table.front();
            return;
        }
        constexpr double kSixOctaves = 64;
        m_fEdge = ResolutionOf(mode).reference / kSixOctaves / std::sqrt(m_fRatio);
        while (m_fEdge <= lowest) {
            m_fEdge *= m_fRatio;
        }
        m_fEdge /= m_fRatio;
    }

    double Current() const { return m_fEdge; }

    void Advance() {
        if (m_table.empty()) {
            m_fEdge *= m_fRatio;
        } else {
            m_fEdge = ++m_nIndex < m_table.size() ? m_table[m_nIndex] : INFINITY;
        }
    }

private:
    std::span<const float> m_table;
    size_t m_nIndex = 0;
    double m_fRatio;
    double m_fEdge = 0;
};

bool IsWalkable(const LogAxis& axis) {
    return axis.width > 0 && axis.hertz.low > 0 && axis.hertz.Span() > 0 && std::isfinite(axis.hertz.high);
}

}  // namespace

BinRange BinWalk::BinBeforeAxis() const {
    const int bin = std::min(std::max(Truncate(BinOf(axis.hertz.low) - 1), 1), lastBin);
    return {bin, bin + 1};
}

int BinWalk::ForEachPoint(const std::function<void(const Point&)>& visit) const {
    if (!IsWalkable(axis)) {
        return 0;
    }
    const double step = std::exp(axis.LogSpan() / axis.width);
    double position = BinOf(axis.hertz.low);
    int previous = BinBeforeAxis().first;
    for (int index = 0; index < axis.width; ++index) {
        position *= step;
        const int bin = Truncate(static_cast<float>(position + 1));
        if (bin >= lastBin - 1) {
            return index;
        }
        if (bin > previous) {
            visit({index, {previous, bin}, 0});
        } else {
            visit({index, {bin, bin + 1}, static_cast<float>(position + 1 - previous)});
        }
        previous = bin;
    }
    return axis.width;
}

int BinWalk::ForEachBand(ResolutionMode mode, const std::function<void(const Band&)>& visit) const {
    if (!IsWalkable(axis) || ResolutionOf(mode).bandRatio == kNoBands) {
        return 0;
    }
    const auto binAt = [this](double frequency) { return std::min(Truncate(BinOf(frequency)), lastBin); };
    int firstWidth = 0;
    int point = 0;
    for (EdgeSequence edge(mode, axis.hertz.low); edge.Current() <= axis.hertz.high;) {
        const int first = binAt(edge.Current());
        edge.Advance();
        const int wanted = binAt(edge.Current());
        const int end = std::min(std::max(wanted, first + 1), lastBin - 1);
        const int endPoint = std::clamp(axis.PixelOf(edge.Current()), point, axis.width - 1);
        if (firstWidth == 0 && point > 0) {
            firstWidth = endPoint - point;
        }
        visit({point, endPoint, {first, std::max(first, end)}, end != wanted});
        point = endPoint;
    }
    return firstWidth;
}
