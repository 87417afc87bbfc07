#pragma once

#include <optional>
#include <span>

#include "platform/GlWindow.h"

namespace VXUI {

/// What is wished of a pixel format; an empty field takes any.
struct PixelFormatRequest {
    std::optional<int> colorBits = std::nullopt;
    std::optional<int> depthBits = 16;
    std::optional<bool> doubleBuffered = std::nullopt;
    std::optional<bool> accelerated = true;
};

/// The format that comes nearest to the request; of equals, the later. Nothing only when there is none.
std::optional<platform::PixelFormat> ChooseBestPixelFormat(std::span<const platform::PixelFormat> formats,
                                                           const PixelFormatRequest& request);

}  // namespace VXUI
