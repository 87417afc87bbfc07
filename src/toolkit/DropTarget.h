#pragma once

#include "toolkit/DragContainer.h"
#include "toolkit/Frame.h"

namespace VXUI {

/// Follows one drag from another program over a frame, and passes it to the views under the pointer. Without
/// a `DragEnter` before them the other operations do nothing.
class CDropTarget : public CReferenceCounter {
public:
    explicit CDropTarget(CFrame* owner) : frame(owner) {}

    void DragEnter(const platform::DragData& data);
    void DragOver();
    void DragLeave();
    void Drop(const platform::DragData& data);

private:
    template <class Handler>
    void send(Handler handler, const Ref<CDragContainer>& drag) const;

    Weak<CFrame> frame;
    Ref<CDragContainer> m_pDrag;
};

}  // namespace VXUI
