#pragma once

#include <cstdint>
#include <vector>

#include "platform/Coordinates.h"

/// What the server shows in `area` of the screen, as 0xRRGGBB, row after row.
std::vector<uint32_t> ScreenPixels(const platform::Rect& area);
