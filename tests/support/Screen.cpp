#include "support/Screen.h"

#include <FL/x.H>

std::vector<uint32_t> ScreenPixels(const platform::Rect& area) {
    constexpr uint32_t kColorBits = 0xffffff;
    XImage* image = XGetImage(fl_display, DefaultRootWindow(fl_display), area.x, area.y, area.width,
                              area.height, AllPlanes, ZPixmap);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            pixels.push_back(XGetPixel(image, x, y) & kColorBits);
        }
    }
    XDestroyImage(image);
    return pixels;
}
