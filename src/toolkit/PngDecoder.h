#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "toolkit/Texture.h"

namespace VXUI {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<BgraPixel> pixels;  ///< bottom row first
};

/// Takes every kind of PNG. Nothing for one that is cut or damaged.
std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes);

}  // namespace VXUI
