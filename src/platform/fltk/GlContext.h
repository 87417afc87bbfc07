#pragma once

#include <GL/glx.h>
#undef CursorShape  // X11 has a macro of that name

#include <memory>

#include "platform/GlWindow.h"

namespace platform {

/// An OpenGL context, and the visual and colour map that a window needs to be drawn by it.
class GlContext {
public:
    /// Null when the format is unknown or the driver refuses it.
    static std::unique_ptr<GlContext> Create(const PixelFormat& format);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool MakeCurrent(::Window window);
    /// Must come before the window is destroyed.
    void Release();

    XVisualInfo* VisualInfo() { return &m_visual; }
    Colormap ColorMap() const { return m_colorMap; }

private:
    GlContext(const XVisualInfo& visual, GLXContext context);

    XVisualInfo m_visual;
    Colormap m_colorMap;
    GLXContext m_pContext;
};

}  // namespace platform
