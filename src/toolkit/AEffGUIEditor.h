#pragma once

#include <array>
#include <cstdint>

#include "sdk/AEffEditor.h"
#include "toolkit/Fonts.h"
#include "toolkit/Frame.h"

class AudioEffectX;

/// The base of editors that are built from views. It passes the host's keys and wheel to the frame and the
/// controls' edits to the effect, and paces the idle work. The derived editor opens and closes the frame.
class AEffGUIEditor : public AEffEditor {
public:
    /// For `setKnobMode`. In every other mode knobs are dragged in a circle.
    static constexpr int kLinearKnobMode = 2;

    /// The effect, unless null, owns the editor from here on.
    explicit AEffGUIEditor(AudioEffect* owner);
    ~AEffGUIEditor() override;

    bool getRect(ERect** out) override;
    void idle() override;
    bool onKeyDown(KeyCode& key) override;
    bool onKeyUp(KeyCode& key) override;
    bool onWheel(float distance) override;
    /// The mode holds for every editor of the process.
    bool setKnobMode(int mode) override;
    static int getKnobMode();

    virtual void setParameter(int /*index*/, float /*value*/) {}
    virtual void beginEdit(long index);
    virtual void endEdit(long index);

    /// The frame's tick calls `drawOGLOuter` and then `doIdleStuff`.
    virtual void drawOGLOuter() { drawOGL(); }
    virtual void drawOGL();
    /// Runs `idle` and the host's idle. A call that comes early sleeps 4 ms; one far too early does no more.
    virtual void doIdleStuff();

    /// The texture of a whole bitmap from the editor's cache, or 0. `outBitmap` may be null.
    virtual unsigned GetBitmapTexture(long resourceId, VXUI::CBitmap** outBitmap, bool force);

    /// Null while closed. Window thread only.
    VXUI::CFrame* getFrame() const { return frame; }
    /// Null unless the effect is an `AudioEffectX`.
    AudioEffectX* getExtendedEffect();

    /// The pictures of the image fonts, by slot. The editor's bitmap cache owns them.
    std::array<unsigned, VXUI::kFontSlotCount> m_glyphTexture{};
    std::array<VXUI::CBitmap*, VXUI::kFontSlotCount> m_glyphBitmap{};

protected:
    /// Makes a frame of the size of `rect` in the host's window, in place of any earlier one.
    void openFrame(void* parentWindow);
    /// Shuts the frame down and lets go of it. Safe inside a handler, a tick or a drag.
    void closeFrame();

    ERect rect;
    VXUI::Ref<VXUI::CFrame> frame;

private:
    uint32_t lastTicks;  ///< when the next idle pass is due
    bool inIdleStuff = false;
};
