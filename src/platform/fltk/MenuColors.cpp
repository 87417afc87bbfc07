#include "platform/MenuColors.h"

#include <FL/Fl.H>

namespace platform {
namespace {

Rgb RgbOf(Fl_Color colour) {
    Rgb rgb;
    Fl::get_color(colour, rgb.red, rgb.green, rgb.blue);
    return rgb;
}

}  // namespace

MenuColors SystemMenuColors() {
    return {.background = RgbOf(FL_BACKGROUND_COLOR),
            .selection = RgbOf(FL_SELECTION_COLOR),
            .text = RgbOf(FL_FOREGROUND_COLOR),
            .highlightedText = RgbOf(fl_contrast(FL_FOREGROUND_COLOR, FL_SELECTION_COLOR)),
            .greyedText = RgbOf(fl_inactive(FL_FOREGROUND_COLOR))};
}

}  // namespace platform
