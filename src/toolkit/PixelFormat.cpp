#include "toolkit/PixelFormat.h"

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

constexpr int kPreferredBits = 16;

template <class T>
bool Meets(const std::optional<T>& wish, T value) {
    return !wish || *wish == value;
}

int Score(const platform::PixelFormat& format, const PixelFormatRequest& request) {
    const bool accelerated = format.acceleration != platform::Acceleration::Software;
    const struct {
        int points;
        bool earned;
    } merits[] = {
        {32768, format.drawsOpenGlToWindow},
        {32768, format.rgba},
        {16384, !request.depthBits || (*request.depthBits > 0 && format.depthBits > 0)},
        {8192, Meets(request.doubleBuffered, format.doubleBuffered)},
        {4096, Meets(request.accelerated, accelerated)},
        {2048, Meets(request.colorBits, format.colorBits)},
        {1024, Meets(request.depthBits, format.depthBits)},
        {64, accelerated},
        {32, format.colorBits >= kPreferredBits},
        {16, format.depthBits >= kPreferredBits},
        {8, format.colorBits == kPreferredBits},
        {4, format.depthBits == kPreferredBits},
        {2, format.acceleration == platform::Acceleration::Hardware},
        {1, format.stereo},
    };
    int score = 0;
    for (const auto& [points, earned] : merits) {
        score += earned ? points : 0;
    }
    return score;
}

}  // namespace

std::optional<platform::PixelFormat> ChooseBestPixelFormat(std::span<const platform::PixelFormat> formats,
                                                           const PixelFormatRequest& request) {
    std::optional<platform::PixelFormat> best;
    for (const platform::PixelFormat& format : formats) {
        if (!best || Score(format, request) >= Score(*best, request)) {
            best = format;
        }
    }
    return best;
}

}  // namespace VXUI
