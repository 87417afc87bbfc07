#include <thread>

#include "Helpers/base/Guard.h"
#include "Helpers/base/ScopedValue.h"
#include "Helpers/base/SourceStamp.h"
#include "toolkit/FontLists.h"
#include "toolkit/Frame.h"
#include "toolkit/FrameEvents.h"
#include "toolkit/GlScopes.h"
#include "toolkit/PixelFormat.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

CFrame* g_pCurrentFrame = nullptr;  // window thread only; cleared when that frame's context goes

}  // namespace

void CFrame::CreateOpenGLContext() {
    const auto format = ChooseBestPixelFormat(platform::DescribePixelFormats(),
                                              {.depthBits = std::nullopt, .doubleBuffered = true});
    if (format) {
        window = platform::GlWindow::Create(parentWindow, size.width(), size.height(), *format, *m_pEvents);
    }
    if (const ScopedContext current{this}) {
        ReSizeGLScene(size.width(), size.height());
        InitGL();
        m_pFonts = std::make_unique<FontLists>();
        glReady = true;
    }
}

void CFrame::InitGL() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClear(GL_COLOR_BUFFER_BIT);
    drawOGL_Flip();
}

void CFrame::CleanupGL() {
    if (const ScopedContext current{this}; current && m_pFonts != nullptr) {
        m_pFonts->deleteLists();
        glFinish();
    }
    m_pFonts.reset();
    glReady = false;
    if (g_pCurrentFrame == this) {
        g_pCurrentFrame = nullptr;
    }
}

// The busy flag is no lock: a second caller backs off once, and the retries absorb a context that is still
// held elsewhere.
bool CFrame::MakeGLContextCurrent() {
    if (contextBusy) {
        std::this_thread::sleep_for(kContextBusyBackOff);
    }
    contextBusy = true;
    bool current = false;
    for (int attempt = 0; attempt < kContextAttempts && !current; ++attempt) {
        current = Guarded([&] { return window != nullptr && window->MakeCurrent(); });
    }
    contextBusy = false;
    if (current) {
        g_pCurrentFrame = this;
    }
    return current;
}

CFrame* CFrame::Current() {
    return g_pCurrentFrame;
}

void CFrame::ReSizeGLScene(int width, int height) {
    height = std::max(height, 1);
    glViewport(0, m_nViewportOffset, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (width > 0) {
        glOrtho(0, width, height, 0, 1, -1);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

/// OpenGL counts from the window's bottom; after `setSize` this keeps the picture at the top.
void CFrame::followWindowHeight() {
    const int growth = size.height() - mouseableArea.height();
    if (growth != m_nViewportOffset) {
        m_nViewportOffset = growth;
        ReSizeGLScene(mouseableArea.width(), mouseableArea.height());
    }
}

void CFrame::drawOGLOuter() {
    const Ref<CFrame> kept(this);
    drawOGL();
    setDirty(false);
}

void CFrame::drawOGL() {
    const Ref<CFrame> kept(this);
    if (drawing) {
        return;
    }
    // Raised before `drawingAllowed` is read, so that `stopDrawing` cannot slip in between.
    const ScopedValue inDraw(drawing, true);
    if (!drawingAllowed || !glReady) {
        return;
    }
    const ScopedContext current(this);
    ++drawCount;
    followWindowHeight();
    glFinish();  // the previous picture's time is not this one's

    g_ttDrawOGL.Start();
    g_fDrawOGLTime = g_ttDrawOGL.Average();
    drawOGL_DrawBackground();
    drawOGL_DrawSubViews();
    drawOGL_Flip();
    g_ttDrawOGL.Stop();
}

void CFrame::drawOGL_DrawBackground() {
    if (background != nullptr) {
        Guarded([this] { background->drawOGL(0, 0); });
    }
}

void CFrame::drawOGL_DrawSubViews() {
    Guarded([this] {
        forEachChild([](CView& view) {
            if (!view.isHidden()) {
                view.drawOGLOuter();
            }
        });
    });
}

void CFrame::drawOGL_Flip() {
    if (window != nullptr) {
        window->SwapBuffers();
    }
}

}  // namespace VXUI
