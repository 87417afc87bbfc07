#include "toolkit/Frame.h"

#include <algorithm>

#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "platform/Clock.h"
#include "toolkit/AEffGUIEditor.h"
#include "toolkit/DropTarget.h"
#include "toolkit/FontLists.h"
#include "toolkit/FrameEvents.h"

VX_SOURCE_STAMP();

namespace VXUI {

CFrame::CFrame(const CRect& viewSize, void* parent, AEffGUIEditor* owner)
    : CViewContainer(viewSize, nullptr, nullptr), editor(owner), parentWindow(parent) {
    parentFrame = this;
    Guarded([this] { initFrame(); });
}

CFrame::~CFrame() {
    shutDown();
}

bool CFrame::initFrame() {
    if (parentWindow == nullptr) {
        return false;
    }
    m_pEvents = std::make_unique<FrameEvents>(*this);
    CreateOpenGLContext();
    if (window == nullptr) {
        return false;
    }
    window->StartTimer(kTickMs);
    return CFrame::setDropActive(true);
}

void CFrame::shutDown() {
    Guarded([this] {
        openFlag = false;
        CFrame::removeAll(true);
        endOpenEdits();
    });
    stopDrawing();
    editor = nullptr;
    CFrame::setDropActive(false);
    CleanupGL();
    window.reset();
    parentWindow = nullptr;
}

void CFrame::windowWasDestroyed() {
    openFlag = false;
    glReady = false;
    parentWindow = nullptr;
}

bool CFrame::close() {
    stopDrawing();
    return false;
}

void CFrame::stopDrawing() {
    drawingAllowed = false;
    // On the frame's own thread a running draw is our caller. It skips the views that go meanwhile.
    while (drawing && !isOwnThread()) {
        platform::SleepMs(1);
    }
}

void CFrame::removeAll(bool withForget) {
    stopDrawing();
    modalView = nullptr;
    focusView = nullptr;
    CViewContainer::removeAll(withForget);
    drawingAllowed = true;
}

void CFrame::doIdleStuff() {
    if (!isOwnThread()) {
        return;
    }
    const Ref<CFrame> kept(this);
    Guarded([this] {
        if (editor != nullptr) {
            editor->drawOGLOuter();
        }
        if (editor != nullptr) {
            editor->doIdleStuff();
        }
    });
}

uint32_t CFrame::getTicks() const {
    return editor != nullptr ? platform::TickCount() : 0;
}

int CFrame::getKnobMode() const {
    return AEffGUIEditor::getKnobMode();
}

void CFrame::beginEdit(long tag) {
    if (editor != nullptr) {
        m_openEdits.push_back(tag);
        editor->beginEdit(tag);
    }
}

void CFrame::endEdit(long tag) {
    const auto edit = std::ranges::find(m_openEdits, tag);
    if (edit == m_openEdits.end()) {
        return;
    }
    const Ref<CFrame> kept(this);
    m_openEdits.erase(edit);
    editor->endEdit(tag);
    platform::ActivateWindow(getWindow());
}

void CFrame::endOpenEdits() {
    while (!m_openEdits.empty()) {
        CFrame::endEdit(m_openEdits.back());
    }
}

void CFrame::invalidate(const CRect& rect) {
    forEachChild([&rect](CView& view) {
        if (view.checkUpdate(rect)) {
            view.setDirty(true);
        }
    });
}

bool CFrame::isTypeOf(std::string_view name) const {
    return name == "CFrame" || CViewContainer::isTypeOf(name);
}

}  // namespace VXUI
