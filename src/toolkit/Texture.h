#pragma once

#include <cstdint>

#include "Helpers/base/Geometry.h"
#include "toolkit/ReferenceCounter.h"

namespace VXUI {

class CFrame;

/// OpenGL's GL_BGRA with unsigned bytes.
struct BgraPixel {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t alpha = 0;

    friend constexpr bool operator==(const BgraPixel&, const BgraPixel&) = default;
};

/// Owns one OpenGL texture in the context of one frame. It can be made and destroyed at any time: it makes
/// that context current for the moment, and reads as empty once the frame has closed.
class Texture {
public:
    Texture() = default;
    ~Texture() { release(); }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Makes the texture, still without contents, unless it exists in that frame. Answers `name()`.
    unsigned create(CFrame* frame);
    /// Creates, then fills with `width` x `height` pixels, padded with transparent ones to powers of two.
    /// Filtering is linear, wrapping repeats. False, and no texture, when OpenGL refuses.
    bool upload(CFrame* frame, const BgraPixel* pixels, int width, int height);
    void release();

    /// Into a rectangle of the uploaded size, tinted by the current colour.
    void drawUnscaled(const CRect& target) const;

    /// 0 when there is none.
    unsigned name() const;
    /// Where the uploaded pixels end, in texture coordinates.
    float maxS() const { return textureMaxS; }
    float maxT() const { return textureMaxT; }

private:
    Weak<CFrame> m_pFrame;
    unsigned m_nName = 0;
    float textureMaxS = 1.0f;
    float textureMaxT = 1.0f;
};

}  // namespace VXUI
