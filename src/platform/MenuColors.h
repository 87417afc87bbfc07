#pragma once

#include "platform/EditField.h"

namespace platform {

struct MenuColors {
    Rgb background;
    Rgb selection;
    Rgb text;
    Rgb highlightedText;
    Rgb greyedText;
};

/// The colours that popup menus are drawn in. Needs no display.
MenuColors SystemMenuColors();

}  // namespace platform
