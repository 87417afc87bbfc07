#include "toolkit/GlScopes.h"

#include "Helpers/base/SourceStamp.h"
#include "toolkit/Frame.h"

VX_SOURCE_STAMP();

namespace VXUI {

ScopedContext::ScopedContext(CFrame* frame)
    : m_pInterrupted(CFrame::Current()), m_bCurrent(frame != nullptr && frame->MakeGLContextCurrent()) {}

ScopedContext::~ScopedContext() {
    if (m_pInterrupted != nullptr && m_pInterrupted->isDrawing()) {
        m_pInterrupted->MakeGLContextCurrent();
    }
}

}  // namespace VXUI
