#include "platform/fltk/GlContext.h"

#include <FL/x.H>

#include "platform/EventLoop.h"

namespace platform {
namespace {

// Deeper visuals have an alpha channel, through which a compositor would show the desktop.
std::vector<XVisualInfo> OpaqueVisuals() {
    XVisualInfo wish{};
    wish.screen = fl_screen;
    wish.depth = DefaultDepth(fl_display, fl_screen);
    wish.c_class = TrueColor;
    int count = 0;
    const std::unique_ptr<XVisualInfo, decltype(&XFree)> found(
        XGetVisualInfo(fl_display, VisualScreenMask | VisualDepthMask | VisualClassMask, &wish, &count),
        XFree);
    return {found.get(), found.get() + count};
}

int Attribute(XVisualInfo& visual, int name) {
    int value = 0;
    return glXGetConfig(fl_display, &visual, name, &value) == 0 ? value : 0;
}

PixelFormat Describe(XVisualInfo& visual) {
    const bool slow = Attribute(visual, GLX_VISUAL_CAVEAT_EXT) == GLX_SLOW_VISUAL_EXT;
    return {.id = static_cast<int>(visual.visualid),
            .drawsOpenGlToWindow = Attribute(visual, GLX_USE_GL) != 0,
            .rgba = Attribute(visual, GLX_RGBA) != 0,
            .doubleBuffered = Attribute(visual, GLX_DOUBLEBUFFER) != 0,
            .stereo = Attribute(visual, GLX_STEREO) != 0,
            .colorBits = Attribute(visual, GLX_BUFFER_SIZE),
            .depthBits = Attribute(visual, GLX_DEPTH_SIZE),
            .acceleration = slow ? Acceleration::Software : Acceleration::Hardware};
}

}  // namespace

std::vector<PixelFormat> DescribePixelFormats() {
    if (!HasDisplay()) {
        return {};
    }
    std::vector<PixelFormat> formats;
    for (XVisualInfo& visual : OpaqueVisuals()) {
        // Multisampling costs several times the fill and switches line smoothing off.
        if (Attribute(visual, GLX_SAMPLE_BUFFERS) == 0) {
            formats.push_back(Describe(visual));
        }
    }
    return formats;
}

std::unique_ptr<GlContext> GlContext::Create(const PixelFormat& format) {
    for (XVisualInfo& visual : OpaqueVisuals()) {
        if (static_cast<int>(visual.visualid) == format.id && Attribute(visual, GLX_USE_GL) != 0) {
            GLXContext context = glXCreateContext(fl_display, &visual, nullptr, True);
            return std::unique_ptr<GlContext>(context ? new GlContext(visual, context) : nullptr);
        }
    }
    return nullptr;
}

GlContext::GlContext(const XVisualInfo& visual, GLXContext context)
    : m_visual(visual),
      m_colorMap(XCreateColormap(fl_display, RootWindow(fl_display, fl_screen), visual.visual, AllocNone)),
      m_pContext(context) {}

GlContext::~GlContext() {
    glXDestroyContext(fl_display, m_pContext);
    XFreeColormap(fl_display, m_colorMap);
}

bool GlContext::MakeCurrent(::Window window) {
    return glXGetCurrentContext() == m_pContext || glXMakeCurrent(fl_display, window, m_pContext);
}

void GlContext::Release() {
    if (glXGetCurrentContext() == m_pContext) {
        glXMakeCurrent(fl_display, None, nullptr);
    }
}

}  // namespace platform
