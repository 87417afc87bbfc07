#include "toolkit/Texture.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "Helpers/base/SourceStamp.h"
#include "toolkit/Frame.h"
#include "toolkit/Renderer.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

int TextureExtent(int pixels) {
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(pixels, 2))));
}

void SetFilter(GLint filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

/// An error that some view left behind is not the upload's.
void DiscardGlErrors() {
    constexpr int kErrorKinds = 8;
    for (int i = 0; i < kErrorKinds && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

unsigned Texture::name() const {
    return m_pFrame != nullptr && m_pFrame->isGLReady() ? m_nName : 0;
}

unsigned Texture::create(CFrame* frame) {
    if (m_pFrame != frame || name() == 0) {
        release();
        if (const ScopedContext current{frame}) {
            glGenTextures(1, &m_nName);
            m_pFrame = frame;
        }
    }
    return name();
}

bool Texture::upload(CFrame* frame, const BgraPixel* pixels, int width, int height) {
    const ScopedContext current(frame);
    if (!current || create(frame) == 0) {
        return false;
    }
    const int paddedWidth = TextureExtent(width);
    const int paddedHeight = TextureExtent(height);
    std::vector<BgraPixel> padded(static_cast<size_t>(paddedWidth) * paddedHeight);
    for (ptrdiff_t row = 0; row < height; ++row) {
        std::copy_n(pixels + row * width, width, padded.begin() + row * paddedWidth);
    }

    DiscardGlErrors();
    // A new object under the old name: overwriting the old one would wait for every draw that still uses it.
    glDeleteTextures(1, &m_nName);
    glBindTexture(GL_TEXTURE_2D, m_nName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    SetFilter(GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, paddedWidth, paddedHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 padded.data());
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    if (wrap != GL_REPEAT || glGetError() != GL_NO_ERROR) {
        release();
        return false;
    }
    textureMaxS = static_cast<float>(width) / static_cast<float>(paddedWidth);
    textureMaxT = static_cast<float>(height) / static_cast<float>(paddedHeight);
    return true;
}

void Texture::drawUnscaled(const CRect& target) const {
    const ScopedTexture textured(name());
    SetFilter(GL_NEAREST);  // exact on any driver, and faster in software
    glTexturedRect(target, textureMaxS, textureMaxT);
    SetFilter(GL_LINEAR);
}

void Texture::release() {
    if (name() != 0) {
        if (const ScopedContext current{m_pFrame}) {
            glDeleteTextures(1, &m_nName);
        }
    }
    m_nName = 0;
    m_pFrame = nullptr;
}

}  // namespace VXUI
