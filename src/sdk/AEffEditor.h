#pragma once

#include <atomic>
#include <cstdint>

class AudioEffect;

struct ERect {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
};

/// A key as the host hands it to an editor.
struct KeyCode {
    // In `virt`.
    static constexpr uint8_t kTab = 2;
    static constexpr uint8_t kLeft = 11;
    static constexpr uint8_t kUp = 12;
    static constexpr uint8_t kRight = 13;
    static constexpr uint8_t kDown = 14;

    static constexpr uint8_t kShift = 1 << 0;  ///< in `modifier`

    int32_t character = 0;
    uint8_t virt = 0;  ///< the virtual key, for keys that are no character
    uint8_t modifier = 0;
};

/// An effect's editor as the host sees it. Everything but `isOpen` belongs to the window's thread.
class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* owner) : effect(owner) {}
    virtual ~AEffEditor() = default;
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    virtual AudioEffect* getEffect() { return effect; }
    virtual bool getRect(ERect** out) {
        *out = nullptr;
        return false;
    }

    virtual bool open(void* parentWindow) {
        systemWindow = parentWindow;
        return true;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() const { return systemWindow != nullptr; }
    virtual void idle() {}

    /// These answer true when the editor took the event.
    virtual bool onKeyDown(KeyCode& /*key*/) { return false; }
    virtual bool onKeyUp(KeyCode& /*key*/) { return false; }
    virtual bool onWheel(float /*distance*/) { return false; }

    virtual bool setKnobMode(int /*mode*/) { return false; }

protected:
    AudioEffect* effect;
    std::atomic<void*> systemWindow{nullptr};  // written by the window's thread
};
