#include "toolkit/Bitmap.h"

#include <algorithm>

#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "platform/Resources.h"
#include "toolkit/Frame.h"
#include "toolkit/PngDecoder.h"
#include "toolkit/Renderer.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

/// Replaces each colour byte by `convert(colour, alpha)`; a fully transparent pixel becomes all zeros.
template <class Convert>
void ConvertColours(std::vector<BgraPixel>& pixels, Convert convert) {
    for (BgraPixel& pixel : pixels) {
        for (uint8_t* colour : {&pixel.blue, &pixel.green, &pixel.red}) {
            *colour = pixel.alpha == 0 ? 0 : static_cast<uint8_t>(convert(*colour, pixel.alpha));
        }
    }
}

}  // namespace

CBitmap::CBitmap(CFrame* owner, long id) : frame(owner) {
    CBitmap::loadFromResource(id);
}

CBitmap::CBitmap(CFrame* /*owner*/, int blankWidth, int blankHeight)
    : width(blankWidth), height(blankHeight) {}

void CBitmap::dispose() {
    pixels = std::vector<BgraPixel>();
    width = 0;
    height = 0;
    textureRows = 0;
}

bool CBitmap::loadFromResource(long id) {
    CBitmap::dispose();
    resourceID = id;
    std::optional<DecodedImage> image = Guarded([id] { return DecodePng(platform::FindResource(id)); });
    if (!image) {
        return false;
    }
    width = image->width;
    height = image->height;
    pixels = std::move(image->pixels);
    return true;
}

bool CBitmap::loadFromPath(const void* /*path*/) {
    dispose();
    return false;
}

const BgraPixel* CBitmap::getPixelAddress(int rows, int firstRow) const {
    rows = rowCount(rows);
    if (pixels.empty() || rows <= 0 || firstRow < 0 || firstRow > height - rows) {
        return nullptr;
    }
    return &pixels[static_cast<size_t>(height - rows - firstRow) * width];
}

void CBitmap::premultiplyAlpha() {
    ConvertColours(pixels, [](int colour, int alpha) { return colour * alpha / 256; });
    textureRows = 0;
}

void CBitmap::unpremultiplyAlpha() {
    ConvertColours(pixels, [](int colour, int alpha) { return std::min(colour * 255 / alpha, 255); });
    textureRows = 0;
}

void CBitmap::setFrame(CFrame* owner) {
    if (frame != owner) {
        glReleaseTexture();
        frame = owner;
    }
}

unsigned CBitmap::glCreateTexture(int rows, int firstRow, bool force) {
    if (frame == nullptr || !frame->isGLReady() || !(g_bTexturesEnabled || force)) {
        return 0;
    }
    rows = rowCount(rows);
    if (pixels.empty() || holdsSlice(rows, firstRow)) {
        return texture.name();
    }
    const BgraPixel* slice = getPixelAddress(rows, firstRow);
    if (slice == nullptr) {
        return 0;
    }
    if (!texture.upload(frame, slice, width, rows)) {
        g_bTexturesEnabled = false;
        return 0;
    }
    textureRows = rows;
    textureFirstRow = firstRow;
    return texture.name();
}

void CBitmap::glReleaseTexture() {
    texture.release();
    textureRows = 0;
}

bool CBitmap::holdsSlice(int rows, int firstRow) const {
    return texture.name() != 0 && rows > 0 && rows == textureRows && firstRow == textureFirstRow;
}

void CBitmap::drawOGL(int x, int y, int rows, int firstRow, float alpha) {
    CRect slice = CRect::At({0, firstRow}, width, rowCount(rows));
    slice.bound({0, 0, width, height});
    if (pixels.empty() || slice.isEmpty()) {
        return;
    }
    const CRect target = slice.movedBy({x, y - firstRow});
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    // A texture means nothing in the context of another frame.
    if (frame == CFrame::Current() &&
        (holdsSlice(slice.height(), slice.top) || glCreateTexture(slice.height(), slice.top, false) != 0)) {
        texture.drawUnscaled(target);
    } else {
        glPixelRect(target, getPixelAddress(slice.height(), slice.top), width);
    }
}

}  // namespace VXUI
