#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "toolkit/ReferenceCounter.h"
#include "toolkit/Texture.h"

namespace VXUI {

class CFrame;

/// Whether bitmaps are drawn as textures rather than pixel by pixel. Written by the thread that constructs an
/// effect (the "Cache Textures" option), and cleared by a window's thread at the first failed upload.
inline std::atomic<bool> g_bTexturesEnabled{true};

/// An image from a PNG resource. Its texture holds one slice of rows at a time, so that a filmstrip costs no
/// more than its current frame. Image rows count from the top. A bitmap may outlive its frame.
class CBitmap : public CReferenceCounter {
public:
    /// Stands for the image's height.
    static constexpr int kAllRows = -1;

    CBitmap() = default;
    /// `owner` may be null until `setFrame`. A failed load leaves the bitmap empty.
    CBitmap(CFrame* owner, long id);
    /// A size without pixels, which draws nothing.
    CBitmap(CFrame* owner, int blankWidth, int blankHeight);

    /// Frees the pixels. The texture stays.
    virtual void dispose();
    /// False, with an empty bitmap that is safe to draw, when the resource is missing, cut or damaged.
    virtual bool loadFromResource(long id);
    /// Images never come from files: this empties the bitmap and answers false.
    virtual bool loadFromPath(const void* path);

    bool isLoaded() const { return width > 0 && height > 0; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    long getResourceID() const { return resourceID; }

    /// Null when there are none. The pixels lie as OpenGL reads them: rows of `getWidth()` pixels, bottom row
    /// first. A slice thus starts at its lowest row; null too when it does not lie within the image.
    const BgraPixel* getPixelAddress(int rows, int firstRow) const;
    const BgraPixel* getHandle() const { return getPixelAddress(kAllRows, 0); }
    void premultiplyAlpha();
    void unpremultiplyAlpha();

    /// Names the frame whose context is to hold the texture. A texture in another context is released.
    void setFrame(CFrame* owner);
    CFrame* getFrame() const { return frame; }

    /// The name of a texture that holds the slice, or 0. `force` makes one although textures are disabled.
    unsigned glCreateTexture(int rows, int firstRow, bool force);
    void glReleaseTexture();
    /// The slice's top right corner in texture coordinates; its bottom left corner is (0, 0).
    float getTextureMaxS() const { return texture.maxS(); }
    float getTextureMaxT() const { return texture.maxT(); }

    /// Draws `rows` rows from `firstRow` on with their top left corner at (x, y). Rows beyond the image are
    /// left out.
    void drawOGL(int x, int y, int rows = kAllRows, int firstRow = 0, float alpha = 1.0f);

private:
    int rowCount(int rows) const { return rows == kAllRows ? height : rows; }
    bool holdsSlice(int rows, int firstRow) const;

    Weak<CFrame> frame;
    long resourceID = 0;
    int width = 0;
    int height = 0;
    std::vector<BgraPixel> pixels;
    Texture texture;
    int textureRows = 0;  ///< 0 when the texture does not match the pixels
    int textureFirstRow = 0;
};

}  // namespace VXUI
