#pragma once

#include "platform/Pointer.h"

namespace VXUI {

// Mouse buttons and modifier keys travel together as one bit set.
inline constexpr long kLeftButton = platform::kLeftButton;
inline constexpr long kMiddleButton = platform::kMiddleButton;
inline constexpr long kRightButton = platform::kRightButton;
inline constexpr long kShift = platform::kShift;
inline constexpr long kControl = platform::kControl;
inline constexpr long kAlt = platform::kAlt;
inline constexpr long kFourthModifier = 64;  ///< this platform never reports it
inline constexpr long kAnyModifier = kShift | kControl | kAlt | kFourthModifier;
/// In place of a bit set: the handler reads the buttons from its draw context.
inline constexpr long kReadButtons = -1;

// What a view answers to a key.
inline constexpr long kKeyNotHandled = -1;
inline constexpr long kKeyHandled = 1;

inline constexpr long kVerticalWheelAxis = 1;

enum class CursorKind {
    Default = 0,
    Wait = 1,
    SizeWestEast = 2,
    SizeNorthSouth = 3,
    SizeAll = 4,
    Cross = 5,
    SizeNorthEastSouthWest = 6,
    SizeNorthWestSouthEast = 7,
    No = 9,
    Hand = 10,
};

}  // namespace VXUI
