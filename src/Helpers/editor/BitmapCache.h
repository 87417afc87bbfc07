#pragma once

#include <array>

#include "toolkit/Bitmap.h"

inline constexpr int NUM_GENERIC_BITMAPS = 200;

/// One entry of the cache.
struct CBitmapResource {
    void ForgetAndClear() { *this = {}; }

    VXUI::Ref<VXUI::CBitmap> bitmap;
    long resourceId = 0;
};

/// The bitmaps of an open editor, each loaded once.
class BitmapCache {
public:
    /// Loads it for `frame` on first use. A missing resource gives an empty bitmap; a full cache fails an
    /// assertion and gives null. The caller gets no reference of its own.
    VXUI::CBitmap* Get(long resourceId, VXUI::CFrame* frame);
    void Clear();

private:
    std::array<CBitmapResource, NUM_GENERIC_BITMAPS> m_genericBitmaps;
    int m_nGenericBitmapsAdded = 0;
};
