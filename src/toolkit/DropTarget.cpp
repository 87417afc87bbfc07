#include "toolkit/DropTarget.h"

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace VXUI {

template <class Handler>
void CDropTarget::send(Handler handler, const Ref<CDragContainer>& drag) const {
    if (frame == nullptr || drag == nullptr) {
        return;
    }
    const CFrame::HandlerScope handling(frame);
    CDrawContext context(frame);
    CPoint where;
    frame->getMouseLocation(&context, where);
    (frame.get()->*handler)(&context, drag, where);
}

void CDropTarget::DragEnter(const platform::DragData& data) {
    m_pDrag = MakeRef<CDragContainer>(data);
    send(&CView::onDragEnter, m_pDrag);
}

void CDropTarget::DragOver() {
    send(&CView::onDragMove, m_pDrag);
}

void CDropTarget::DragLeave() {
    send(&CView::onDragLeave, std::exchange(m_pDrag, nullptr));
}

void CDropTarget::Drop(const platform::DragData& data) {
    if (std::exchange(m_pDrag, nullptr) != nullptr) {
        send(&CView::onDrop, MakeRef<CDragContainer>(data));
    }
}

}  // namespace VXUI
