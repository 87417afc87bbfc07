#include "host_adapter/HostMeters.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Helpers/base/Numeric.h"
#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

constexpr float kFallback = 0.7f;
constexpr double kFullScale = 2147483648.0;
constexpr int32_t kClippedLevel = -1;

}  // namespace

bool HostMeters::Read(int channels, std::span<int32_t> levels, std::span<bool> clips) {
    const size_t count =
        std::min<size_t>({static_cast<size_t>(channels), kChannels, levels.size(), clips.size()});
    bool anyClipped = false;
    for (size_t i = 0; i < count; ++i) {
        const float peak = std::max(m_heldPeaks[i], std::exchange(newPeaks[i], 0.0f));
        m_heldPeaks[i] = kFallback * peak;
        clips[i] = std::abs(peak) > 1.0f;
        levels[i] = clips[i] ? kClippedLevel : Truncate(peak * kFullScale);
        anyClipped |= clips[i];
    }
    return anyClipped;
}
