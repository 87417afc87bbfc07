// The factories, and the binding of controls to parameters.

#include <algorithm>
#include <type_traits>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/controls/InvisibleButton.h"
#include "Helpers/controls/OnOffButtonExtended.h"
#include "Helpers/controls/OptionMenuExtended.h"
#include "Helpers/controls/StateButtons.h"
#include "Helpers/controls/TextButton.h"
#include "Helpers/editor/ColorControls.h"
#include "Helpers/editor/FlipEditor.h"
#include "Helpers/effect/VXEffect.h"
#include "toolkit/Buttons.h"
#include "toolkit/Knob.h"

VX_SOURCE_STAMP();

using VXUI::CBitmap;
using VXUI::CHoriTxtAlign;
using VXUI::EOGLFont;
using VXUI::MakeRef;

namespace {

/// How many times slower a drag is with Shift.
constexpr float kZoomFactor = 5.0f;
constexpr int kButtonImages = 2;

/// The handle travels the length of `track`, plus `maxPosAdjust`. Null without a handle.
template <class Slider>
VXUI::Ref<Slider> MakeSlider(const CRect& track, VXUI::CControlListener* listener, long tag, CBitmap* handle,
                             int minPos, int maxPosAdjust, CPoint handleOffset) {
    if (handle == nullptr) {
        return {};
    }
    constexpr bool kHorizontal = std::is_same_v<Slider, VXUI::CHorizontalSlider>;
    const int start = (kHorizontal ? track.left : track.top) + minPos;
    const int travel =
        kHorizontal ? track.width() - handle->getWidth() : track.height() - handle->getHeight();
    auto slider = MakeRef<Slider>(track, listener, tag, start, start + travel + maxPosAdjust, handle, nullptr,
                                  CPoint{}, kHorizontal ? Slider::kMinAtLeft : Slider::kMinAtBottom);
    slider->setOffsetHandle(handleOffset);
    slider->setTransparency(true);
    slider->setZoomFactor(kZoomFactor);
    return slider;
}

void FillMenu(VXUI::COptionMenu& menu, const char* const* items) {
    for (; items != nullptr && *items != nullptr; ++items) {
        menu.addEntry(*items);
    }
    if (menu.getNbEntries() > 1) {
        menu.setMax(static_cast<float>(menu.getNbEntries() - 1));
    }
}

}  // namespace

void FlipEditor::SetValuesFromTag(VXUI::CControl* control, long tag) const {
    if (control == nullptr) {
        return;
    }
    control->setTag(tag);
    if (tag >= kNoParamTag || m_pEffect == nullptr) {
        control->setValue(0.0f);
        return;
    }
    const int id = static_cast<int>(tag);
    if (id < kFirstPersistentParam) {
        control->setDefaultValue(control->ConvertParamToValue(m_pEffect->GetParamDefault(id)));
    }
    control->setValue(control->ConvertParamToValue(m_pEffect->GetParamById(id)));
}

VXUI::CControl* FlipEditor::AddControl(VXUI::CControl* control, long tag, bool addToFrame) {
    if (control == nullptr || frame == nullptr) {
        return nullptr;
    }
    if (addToFrame) {
        frame->addView(control);
    }
    m_slots.Add(control);
    SetValuesFromTag(control, tag);
    control->setDirty(true);
    return control;
}

void FlipEditor::RemoveGenericControl(VXUI::CControl* control) {
    if (control != nullptr && frame != nullptr) {
        m_slots.Remove(control);
        frame->removeView(control, true);
    }
}

template <class T>
T* FlipEditor::Bind(VXUI::Ref<T> control, long tag) {
    return AddControl(control, tag, true) != nullptr ? control.release() : nullptr;
}

CRect FlipEditor::PlacedImage(const CPoint& position, const CBitmap& strip, int images) const {
    return Placed(CRect::At(position, strip.getWidth(), strip.getHeight() / std::max(images, 1)));
}

VXUI::CAnimKnob* FlipEditor::AddAnimKnob(const CPoint& position, long bitmapId, long tag, int frames) {
    CBitmap* strip = GetBitmap(bitmapId);
    if (strip == nullptr) {
        return nullptr;
    }
    const CRect area = PlacedImage(position, *strip, frames);
    auto knob = MakeRef<VXUI::CAnimKnob>(area, this, tag, frames, area.height(), strip);
    knob->setZoomFactor(kZoomFactor);
    knob->setTransparency(true);
    return Bind(knob, tag);
}

COnOffButtonExtended* FlipEditor::AddOnOffButton(const CPoint& position, long bitmapId, long tag) {
    CBitmap* strip = GetBitmap(bitmapId);
    if (strip == nullptr) {
        return nullptr;
    }
    return Bind(MakeRef<COnOffButtonExtended>(PlacedImage(position, *strip, kButtonImages), this, tag, strip),
                tag);
}

VXUI::CKickButton* FlipEditor::AddKickButton(const CPoint& position, long bitmapId, long tag) {
    CBitmap* strip = GetBitmap(bitmapId);
    if (strip == nullptr) {
        return nullptr;
    }
    return Bind(MakeRef<VXUI::CKickButton>(PlacedImage(position, *strip, kButtonImages), this, tag, strip),
                tag);
}

CFiniteStatesButton* FlipEditor::AddFiniteStatesButton(const CPoint& position, long bitmapId, int states,
                                                       long tag) {
    CBitmap* strip = GetBitmap(bitmapId);
    if (strip == nullptr) {
        return nullptr;
    }
    return Bind(MakeRef<CFiniteStatesButton>(states, PlacedImage(position, *strip, states), this, tag, strip),
                tag);
}

CRadioButton* FlipEditor::AddRadioButton(const CPoint& position, long bitmapId, int buttons, int buttonIndex,
                                         long tag) {
    CBitmap* strip = GetBitmap(bitmapId);
    if (strip == nullptr) {
        return nullptr;
    }
    const CRect area = PlacedImage(position, *strip, kButtonImages);
    return Bind(MakeRef<CRadioButton>(buttons, buttonIndex, area, this, tag, strip), tag);
}

CInvisibleButton* FlipEditor::AddInvisibleButton(const CRect& area, long tag) {
    return Bind(MakeRef<CInvisibleButton>(Placed(area), this, true), tag);
}

CStaticBitmap* FlipEditor::AddStaticBitmap(const CPoint& position, CBitmap* bitmap) {
    if (bitmap == nullptr) {
        return nullptr;
    }
    return Bind(MakeRef<CStaticBitmap>(PlacedImage(position, *bitmap, 1), bitmap), kNoParamTag);
}

CStaticBitmap* FlipEditor::AddStaticBitmap(const CPoint& position, long bitmapId) {
    return AddStaticBitmap(position, GetBitmap(bitmapId));
}

CStaticRect* FlipEditor::AddStaticRect(const CRect& area, const CColor& colour) {
    return Bind(MakeRef<CStaticRect>(Placed(area), colour), kNoParamTag);
}

CStaticText* FlipEditor::AddStaticText(const CRect& area, std::string_view text, EOGLFont font,
                                       CHoriTxtAlign align) {
    auto label = MakeRef<CStaticText>(Placed(area), text, font);
    label->setHoriAlign(align);
    return Bind(label, kNoParamTag);
}

CTextEditExtended* FlipEditor::AddTextEdit(const CRect& area, std::string_view text, long tag, EOGLFont font,
                                           CHoriTxtAlign align) {
    auto edit = MakeRef<CTextEditExtended>(Placed(area), this, tag, text);
    edit->setFont(font);
    edit->setHoriAlign(align);
    return Bind(edit, tag);
}

VXUI::CHorizontalSlider* FlipEditor::AddHorizontalSliderNoBackground(const CRect& area, long handleBitmapId,
                                                                     long tag, int minPos, int maxPosAdjust,
                                                                     CPoint handleOffset) {
    return Bind(MakeSlider<VXUI::CHorizontalSlider>(Placed(area), this, tag, GetBitmap(handleBitmapId),
                                                    minPos, maxPosAdjust, handleOffset),
                tag);
}

VXUI::CVerticalSlider* FlipEditor::AddVerticalSliderNoBackground(const CRect& area, long handleBitmapId,
                                                                 long tag, int minPos, int maxPosAdjust,
                                                                 CPoint handleOffset) {
    return Bind(MakeSlider<VXUI::CVerticalSlider>(Placed(area), this, tag, GetBitmap(handleBitmapId), minPos,
                                                  maxPosAdjust, handleOffset),
                tag);
}

COptionMenuExtended* FlipEditor::AddOptionMenu(const CRect& area, const char* const* items, long tag) {
    auto menu = MakeRef<COptionMenuExtended>(Placed(area), this, tag);
    FillMenu(*menu, items);
    menu->setFontColor(VXUI::kBlackCColor);
    menu->setBackColor(VXUI::kWhiteCColor);
    return Bind(menu, tag);
}

COptionMenuExtended* FlipEditor::AddOptionMenu(const CPoint& position, const char* const* items,
                                               long bitmapId, long clickBitmapId, long tag, EOGLFont font) {
    CBitmap* bitmap = GetBitmap(bitmapId);
    if (bitmap == nullptr) {
        return nullptr;
    }
    CBitmap* pressed = clickBitmapId == kNoBitmap ? nullptr : GetBitmap(clickBitmapId);
    auto menu = MakeRef<COptionMenuExtended>(PlacedImage(position, *bitmap, 1), this, tag, bitmap, pressed);
    FillMenu(*menu, items);
    menu->setFont(font);
    return Bind(menu, tag);
}

CTextButton* FlipEditor::AddTextButton(const CRect& area, std::string_view text, EOGLFont font, long tag) {
    auto* button = AddView<CTextButton>(Placed(area), this, text, font, true);
    if (button != nullptr) {
        button->setTag(tag);
        m_slots.Add(button);
    }
    return button;
}

CTextDrag* FlipEditor::AddTextDrag(const CRect& area, long tag, EOGLFont font, long bitmapId,
                                   CTextDrag::ETextDragType type) {
    CBitmap* bitmap = bitmapId == kNoBitmap ? nullptr : GetBitmap(bitmapId);
    auto drag = MakeRef<CTextDrag>(Placed(area), this, tag, std::string_view(), bitmap);
    drag->m_type = type;
    drag->setFont(font);
    drag->setBackColor(m_textDragBackColour);
    return Bind(drag, tag);
}

CPickableColor* FlipEditor::AddPickableColor(const CRect& area, const CRect& pickerRect, long tag,
                                             bool closeButton) {
    auto swatch = MakeRef<CPickableColor>(Placed(area), Placed(pickerRect), this, tag);
    swatch->m_bPickerCloseButton = closeButton;
    return Bind(swatch, tag);
}

CPickableColor* FlipEditor::AddPickableColor(const CRect& area, CColorPicker* picker, long tag) {
    return Bind(MakeRef<CPickableColor>(Placed(area), picker, this, tag), tag);
}

CColorPicker* FlipEditor::AddColorPicker(const CRect& area, long tag, bool addToFrame) {
    auto picker = MakeRef<CColorPicker>(Placed(area), this, this, tag);
    return AddControl(picker, tag, addToFrame) != nullptr ? picker.release() : nullptr;
}

CColorBoundaryPicker* FlipEditor::AddColorBoundaryPicker(const CRect& area,
                                                         const CColorBoundaryPickerInfo* info, long tag) {
    return Bind(MakeRef<CColorBoundaryPicker>(info, Placed(area), this, this, tag), tag);
}
