#include "Helpers/editor/BitmapCache.h"

#include <span>

#include "Helpers/base/Assert.h"
#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

VXUI::CBitmap* BitmapCache::Get(long resourceId, VXUI::CFrame* frame) {
    for (const CBitmapResource& entry : std::span(m_genericBitmaps).first(m_nGenericBitmapsAdded)) {
        if (entry.resourceId == resourceId) {
            return entry.bitmap;
        }
    }
    if (!VX_ASSERT_IN("FlipEditor::GetBitmap", m_nGenericBitmapsAdded < NUM_GENERIC_BITMAPS)) {
        return nullptr;
    }
    m_genericBitmaps[m_nGenericBitmapsAdded] = {VXUI::MakeRef<VXUI::CBitmap>(frame, resourceId), resourceId};
    return m_genericBitmaps[m_nGenericBitmapsAdded++].bitmap;
}

void BitmapCache::Clear() {
    for (CBitmapResource& entry : m_genericBitmaps) {
        entry.ForgetAndClear();
    }
    m_nGenericBitmapsAdded = 0;
}
