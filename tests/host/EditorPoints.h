#pragma once

#include <algorithm>

#include "support/Picture.h"

/// Where the user clicks the editor, in its pixels, and what tells its faces apart.
namespace points {

inline constexpr CPoint kUndo{149, 16};
inline constexpr CPoint kRedo{200, 16};
inline constexpr CPoint kProgramName{400, 15};
inline constexpr CPoint kPresetList{503, 15};
inline constexpr CPoint kABSwitch{548, 16};
inline constexpr CPoint kCopy{599, 16};
inline constexpr CPoint kMono{598, 81};
inline constexpr CPoint kWidthDial{320, 305};
inline constexpr CPoint kAcuity{580, 300};
inline constexpr CPoint kAnalysis{320, 338};
inline constexpr CPoint kLink{320, 368};
inline constexpr CPoint kLogo{500, 365};

// In the preset browser
inline constexpr CPoint kSecondProgram{100, 87};
inline constexpr CPoint kCloseBrowser{544, 370};

// On the back
inline constexpr CPoint kOptionsButton{320, 228};
inline constexpr CPoint kCacheTextures{330, 130};
inline constexpr CPoint kProfilingInfo{330, 145};
inline constexpr CPoint kReturnFromOptions{320, 177};

inline bool ShowsBack(const Picture& picture) {
    return picture.At(130, 60).red > 150;
}

/// The back's buttons are orange.
inline bool ShowsButtonAt(const Picture& picture, CPoint where) {
    return picture.Crop(CRect::At(where, 0, 0).insetBy(-5)).Count(VXUI::kOrangeCColor) > 0;
}

inline bool ShowsOptions(const Picture& picture) {
    return ShowsButtonAt(picture, kCacheTextures);
}

/// How many pixels of `area` glow blue.
inline long Glow(const Picture& picture, const CRect& area) {
    return std::ranges::count_if(picture.Crop(area).pixels, [](CColor pixel) {
        return pixel.blue > 120 && 2 * pixel.blue > 3 * pixel.green;
    });
}

}  // namespace points
