#pragma once

#include <GL/gl.h>

#include "Helpers/base/Geometry.h"
#include "toolkit/ReferenceCounter.h"

// OpenGL state that is changed for one scope.

namespace VXUI {

class CFrame;

/// The base of objects that exist only for what their destructor does.
class Scope {
public:
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

protected:
    Scope() = default;
    ~Scope() = default;
};

/// Saves attribute groups: `const ScopedAttributes saved(GL_COLOR_BUFFER_BIT | GL_LINE_BIT);`
class [[nodiscard]] ScopedAttributes : Scope {
public:
    explicit ScopedAttributes(GLbitfield groups) { glPushAttrib(groups); }
    ~ScopedAttributes() { glPopAttrib(); }
};

/// Moves the origin, and then also undoes whatever else was done to the model-view matrix.
class [[nodiscard]] ScopedOrigin : Scope {
public:
    explicit ScopedOrigin(CPoint origin) {
        glPushMatrix();
        glTranslatef(static_cast<float>(origin.h), static_cast<float>(origin.v), 0.0f);
    }
    ~ScopedOrigin() { glPopMatrix(); }
};

/// Brackets vertices: `const ScopedPrimitive strip(GL_LINE_STRIP);`
class [[nodiscard]] ScopedPrimitive : Scope {
public:
    explicit ScopedPrimitive(GLenum mode) { glBegin(mode); }
    ~ScopedPrimitive() { glEnd(); }
};

/// Draws with a texture, tinted by the current colour.
class [[nodiscard]] ScopedTexture : Scope {
public:
    explicit ScopedTexture(GLuint name) {
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, name);
    }
    ~ScopedTexture() { glDisable(GL_TEXTURE_2D); }
};

/// Makes a frame's context current, for OpenGL objects that are made or deleted outside its draw. Afterwards
/// a frame that was in the middle of its own draw has its context back.
class [[nodiscard]] ScopedContext : Scope {
public:
    explicit ScopedContext(CFrame* frame);
    ~ScopedContext();

    /// False without a frame or after it has closed; its objects have then gone with its context.
    explicit operator bool() const { return m_bCurrent; }

private:
    Weak<CFrame> m_pInterrupted;
    bool m_bCurrent;
};

}  // namespace VXUI
