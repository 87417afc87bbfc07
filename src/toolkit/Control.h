#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "toolkit/View.h"

namespace VXUI {

class CControl;

class CControlListener {
public:
    virtual void valueChanged(CControl* control) = 0;
    /// Asked about a click with a modifier key. Anything but 0 takes the click away from the control.
    virtual long controlModifierClicked(CDrawContext* /*context*/, CControl* /*control*/, long /*buttons*/) {
        return 0;
    }

protected:
    ~CControlListener() = default;
};

/// A view that holds one value within a range and reports the user's changes to a listener, which knows it by
/// its tag. The value and the dirty state may be touched from any thread; the rest belongs to the window's.
class CControl : public CView {
public:
    /// Listener and bitmap may be null. The listener must live as long as the control is in an open frame.
    CControl(const CRect& viewSize, CControlListener* controlListener, long controlTag, CBitmap* bitmap);

    /// Neither limits the value nor tells the listener.
    virtual void setValue(float newValue) { value = newValue; }
    virtual float getValue() const { return value; }
    virtual void setMin(float minimum) { vmin = minimum; }
    virtual float getMin() const { return vmin; }
    virtual void setMax(float maximum) { vmax = maximum; }
    virtual float getMax() const { return vmax; }
    virtual void setOldValue(float newValue) { oldValue = newValue; }
    virtual float getOldValue() const { return oldValue; }
    virtual void setDefaultValue(float newValue) { defaultValue = newValue; }
    virtual float getDefaultValue() const { return defaultValue; }
    /// The change for one notch of the wheel or one arrow key.
    virtual void setWheelInc(float increment) { wheelInc = increment; }
    virtual float getWheelInc() const { return wheelInc; }
    /// Limits the value to the range, through `setValue`. A NaN becomes the minimum.
    virtual void bounceValue();

    /// Between a parameter's 0 ... 1 and the control's range.
    virtual float ConvertParamToValue(float param) const { return vmin + (vmax - vmin) * param; }
    virtual float ConvertValueToParam(float shown) const { return (shown - vmin) / (vmax - vmin); }

    virtual void setTag(long newTag) { tag = newTag; }
    virtual long getTag() const { return tag; }
    CControlListener* getListener() const { return listener; }

    /// Takes the focus and tells the editor that a gesture begins. `EditBracket` pairs the two.
    virtual void beginEdit();
    virtual void endEdit();
    /// Restores the default value, as one edit, when `buttons` is exactly Control and left.
    virtual bool checkDefaultValue(CDrawContext* context, long buttons);
    /// Call it once for each click: true for the second of a quick pair.
    bool isDoubleClick();

    virtual void setBackOffset(const CPoint& offset) { backOffset = offset; }
    virtual void copyBackOffset() { backOffset = size.topLeft(); }

    /// Also true from a change of the value until the next draw.
    bool isDirty() const override;
    void setDirty(bool isDirty) override;
    bool isTypeOf(std::string_view name) const override;

protected:
    /// What Shift leaves of a step.
    static constexpr float kFineFactor = 0.1f;

    /// The buttons that a mouse handler is to act on: read from the context when `buttons` is
    /// `kReadButtons`, and none while the mouse is disabled.
    long clickButtons(const CDrawContext* context, long buttons) const;
    static bool hasLeftButton(long buttons) { return (buttons & kLeftButton) != 0; }
    /// Offers a click with a modifier key to the listener.
    bool listenerTakesClick(CDrawContext* context, long buttons);

    /// Runs `step` for the click, and again whenever pointer or modifiers change until the left button is
    /// released. The listener hears of each step that leaves the control dirty. All of it is one edit.
    using DragStep = std::function<void(CPoint where, long buttons)>;
    void editByDragging(CDrawContext* context, CPoint where, long buttons, const DragStep& step);

    /// The bodies of `onWheel` and `onKeyDown` for a control that moves by `wheelInc`.
    bool stepByWheel(const CDrawContext* context, float distance);
    long stepByArrowKey(const KeyCode& key);
    /// The change for `distance` notches, which is finer while Shift is held.
    float wheelStep(const CDrawContext* context, float distance) const;

    /// These stay silent once the control has left its frame, when the listener may be gone.
    void notifyListener();
    void notifyIfDirty();
    /// `notifyListener` as an edit of its own.
    void notifyAsEdit();

    /// 1 for a value of 0, else 0.
    float toggledValue() const { return value == 0.0f ? 1.0f : 0.0f; }
    /// The whole mouse handler of a button whose clicks are commands rather than edits.
    void toggleOnLeftClick(const CDrawContext* context, long buttons);
    /// Sets the value and has it drawn at once, ahead of a listener that may take its time.
    void showClickedValue(float clicked);

    /// Draws one of the `count` pictures that are stacked in the background, when there is one.
    void drawBackgroundBand(int index, int count) const;
    /// The lower half of the background when `on`, else the upper.
    void drawBackgroundHalf(bool on) const { drawBackgroundBand(on ? 1 : 0, 2); }

    CControlListener* listener;
    long tag;
    std::atomic<float> value{0.0f};     // also written by the audio thread, which feeds the meters
    std::atomic<float> oldValue{1.0f};  // the value at the last draw; written by whoever calls `setDirty`
    float defaultValue = 0.5f;
    float vmin = 0.0f;
    float vmax = 1.0f;
    float wheelInc = 0.1f;
    CPoint backOffset;

private:
    bool canReachListener() const;
    void stepBy(float change);

    std::optional<uint32_t> lastTicks;  ///< of a click that waits for its second
    const uint32_t doubleClickTime;     ///< ms
};

/// One gesture, and so one undo step: `beginEdit` now and `endEdit` exactly once, however the scope is left.
class [[nodiscard]] EditBracket {
public:
    explicit EditBracket(CControl& control) : m_control(control) { m_control.beginEdit(); }
    ~EditBracket();
    EditBracket(const EditBracket&) = delete;
    EditBracket& operator=(const EditBracket&) = delete;

private:
    CControl& m_control;
};

}  // namespace VXUI
