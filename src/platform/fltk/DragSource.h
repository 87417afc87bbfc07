#pragma once

#include "platform/DragData.h"

namespace platform {

/// Asks the program that is dragging for its data, which FLTK would fetch only after the drop. Empty when it
/// does not answer soon.
DragData FetchDragData();

}  // namespace platform
