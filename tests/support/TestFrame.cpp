#include "support/TestFrame.h"

PlainEditor::PlainEditor(int width, int height, AudioEffect* owner) : AEffGUIEditor(owner) {
    rect.right = static_cast<int16_t>(width);
    rect.bottom = static_cast<int16_t>(height);
}

bool PlainEditor::open(void* parentWindow) {
    openFrame(parentWindow);
    return AEffGUIEditor::open(parentWindow);
}

void PlainEditor::close() {
    closeFrame();
    VXUI::ResetDrawSlots(this);
    m_bitmaps.clear();
    AEffGUIEditor::close();
}

void PlainEditor::idle() {
    ++idles;
    if (const std::function<void()> action = onIdle) {  // a copy, since it may replace itself
        action();
    }
}

void PlainEditor::beginEdit(long index) {
    edits.push_back("begin " + std::to_string(index));
    AEffGUIEditor::beginEdit(index);
}

void PlainEditor::endEdit(long index) {
    edits.push_back("end " + std::to_string(index));
    AEffGUIEditor::endEdit(index);
}

unsigned PlainEditor::GetBitmapTexture(long resourceId, VXUI::CBitmap** outBitmap, bool force) {
    VXUI::Ref<VXUI::CBitmap>& bitmap = m_bitmaps[resourceId];
    if (bitmap == nullptr) {
        bitmap = VXUI::MakeRef<VXUI::CBitmap>(frame, resourceId);
    }
    if (outBitmap != nullptr) {
        *outBitmap = bitmap;
    }
    return bitmap->glCreateTexture(VXUI::CBitmap::kAllRows, 0, force);
}

OpenFrame::OpenFrame(int width, int height) : host(MakeHostWindow(width, height)), editor(width, height) {
    editor.open(host->Handle());
}

VXUI::Ref<VXUI::CBitmap> OpenFrame::MakeBitmap(const Picture& picture) const {
    constexpr long kScratchId = 32000;
    const TestImage image(kScratchId, picture);
    return VXUI::MakeRef<VXUI::CBitmap>(Frame(), kScratchId);
}
