#include "toolkit/AEffGUIEditor.h"

#include "Helpers/base/Guard.h"
#include "Helpers/base/ProcessOptions.h"
#include "Helpers/base/ScopedValue.h"
#include "Helpers/base/SourceStamp.h"
#include "platform/Clock.h"
#include "sdk/AudioEffect.h"

VX_SOURCE_STAMP();

namespace {

constexpr uint32_t kEarlySleepMs = 4;
constexpr uint32_t kToleratedEarlinessMs = 50;

std::atomic<int> g_nKnobMode{0};  // written by whichever thread constructs an editor, and by the host

}  // namespace

AEffGUIEditor::AEffGUIEditor(AudioEffect* owner) : AEffEditor(owner), lastTicks(platform::TickCount()) {
    if (effect != nullptr) {
        effect->setEditor(this);
    }
}

AEffGUIEditor::~AEffGUIEditor() {
    closeFrame();
}

void AEffGUIEditor::openFrame(void* parentWindow) {
    closeFrame();
    frame = VXUI::MakeRef<VXUI::CFrame>(CRect{0, 0, rect.right - rect.left, rect.bottom - rect.top},
                                        parentWindow, this);
}

void AEffGUIEditor::closeFrame() {
    if (const VXUI::Ref<VXUI::CFrame> closing = std::exchange(frame, nullptr)) {
        closing->shutDown();
    }
}

bool AEffGUIEditor::getRect(ERect** out) {
    *out = &rect;
    return true;
}

void AEffGUIEditor::idle() {
    if (!inIdleStuff && frame != nullptr) {
        frame->idle();
    }
}

bool AEffGUIEditor::onKeyDown(KeyCode& key) {
    return frame != nullptr && Guarded([&] { return frame->onKeyDown(key) == VXUI::kKeyHandled; });
}

bool AEffGUIEditor::onKeyUp(KeyCode& key) {
    return frame != nullptr && Guarded([&] { return frame->onKeyUp(key) == VXUI::kKeyHandled; });
}

bool AEffGUIEditor::onWheel(float distance) {
    return frame != nullptr && Guarded([&] {
               VXUI::CDrawContext context(frame);
               CPoint where;
               context.getMouseLocation(where);
               return frame->onWheel(&context, where, distance);
           });
}

bool AEffGUIEditor::setKnobMode(int mode) {
    g_nKnobMode = mode;
    return true;
}

int AEffGUIEditor::getKnobMode() {
    return g_nKnobMode;
}

AudioEffectX* AEffGUIEditor::getExtendedEffect() {
    return dynamic_cast<AudioEffectX*>(effect);
}

void AEffGUIEditor::beginEdit(long index) {
    if (AudioEffectX* edited = getExtendedEffect()) {
        edited->beginEdit(static_cast<int>(index));
    }
}

void AEffGUIEditor::endEdit(long index) {
    if (AudioEffectX* edited = getExtendedEffect()) {
        edited->endEdit(static_cast<int>(index));
    }
}

void AEffGUIEditor::drawOGL() {
    if (frame != nullptr) {
        Guarded([this] { frame->drawOGLOuter(); });
    }
}

void AEffGUIEditor::doIdleStuff() {
    uint32_t now = platform::TickCount();
    // A pass is never due more than one interval ahead; a larger difference is a time gone by.
    if (const uint32_t early = lastTicks - now; early > 0 && early <= g_nFrameIntervalMs) {
        platform::SleepMs(kEarlySleepMs);
        now += kEarlySleepMs;
        if (early > kEarlySleepMs + kToleratedEarlinessMs) {
            return;
        }
    }
    idle();
    lastTicks = now + g_nFrameIntervalMs;

    const ScopedValue inHostIdle(inIdleStuff, true);
    if (effect != nullptr) {
        effect->masterIdle();
    }
}

unsigned AEffGUIEditor::GetBitmapTexture(long /*resourceId*/, VXUI::CBitmap** outBitmap, bool /*force*/) {
    if (outBitmap != nullptr) {
        *outBitmap = nullptr;
    }
    return 0;
}
