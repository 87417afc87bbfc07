#pragma once

#include <array>
#include <span>

#include "Helpers/base/Color.h"

/// For whatever shows a value from 0 to 1 as one of 128 colours: 16 hues (rows) in 8 shades (columns).
class CLookupColorUser {
public:
    static constexpr int kHues = 16;
    static constexpr int kShades = 8;
    static constexpr int kLookupColors = kHues * kShades;

    /// A value outside 0 ... 1 takes the nearest entry.
    static int LookupIndex(float value);
    static CColor GetLookupColor(float value);
    /// The entry `kShades * hue + shade`; an index outside the table takes the nearest entry.
    static CColor GetLookupEntry(int index);
};

/// One stop of a gradient.
struct ColorBoundary {
    float level;
    CColor colour;
};

/// At least two stops, in rising order. The last has the level `kPaletteEnd`.
using Palette = std::span<const ColorBoundary>;
inline constexpr float kPaletteEnd = 10000.0f;

/// The opaque colour between the two stops around `level`. Beyond the palette it is that of the nearer end.
CColor GetColorForLevel(float level, Palette palette);

/// Palettes to choose from, and the levels over which they are shown.
struct CColorBoundaryPickerInfo {
    std::span<const Palette> palettes;
    float minimum;
    float maximum;
};

extern const CColorBoundaryPickerInfo kLevelPalettes;        ///< nine, from silence (0) to full level (1)
extern const CColorBoundaryPickerInfo kBipolarPalettes;      ///< nine, from -1 over black to 1
extern const CColorBoundaryPickerInfo kCorrelationPalettes;  ///< seven, from opposed (-1) to alike (1)

/// A palette sampled at 200 levels, for displays that colour many points.
struct ColorBoundaryCache {
    static constexpr int kSize = 200;

    /// Samples from `minimum` up to `maximum`, but only when the palette is another than last time.
    void CheckCachedColorValues(Palette newPalette, float minimum, float maximum);

    const ColorBoundary* palette = nullptr;
    std::array<CColor, kSize> colours{};
};
