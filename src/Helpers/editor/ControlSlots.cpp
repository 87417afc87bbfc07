#include "Helpers/editor/ControlSlots.h"

#include <algorithm>
#include <span>

#include "Helpers/base/Assert.h"
#include "Helpers/base/SourceStamp.h"
#include "toolkit/Control.h"

VX_SOURCE_STAMP();

bool ControlSlots::Add(VXUI::CControl* control) {
    const std::optional<int> slot = UseGenericControlSlot();
    if (slot) {
        m_pGenericControls[*slot] = control;
    }
    return slot.has_value();
}

void ControlSlots::Remove(const VXUI::CControl* control) {
    std::ranges::replace(m_pGenericControls, control, nullptr);
}

void ControlSlots::Show(long tag, float value) const {
    for (VXUI::CControl* control : std::span(m_pGenericControls).first(m_nGenericControlsAdded)) {
        if (control != nullptr && control->getTag() == tag) {
            control->setValue(control->ConvertParamToValue(value));
            control->setDirty(true);
        }
    }
}

std::optional<int> ControlSlots::UseGenericControlSlot() {
    for (int slot = 0; slot < m_nGenericControlsAdded; ++slot) {
        if (m_pGenericControls[slot] == nullptr) {
            return slot;
        }
    }
    if (!VX_ASSERT_IN("FlipEditor::UseGenericControlSlot", m_nGenericControlsAdded < NUM_GENERIC_CONTROLS)) {
        return std::nullopt;
    }
    return m_nGenericControlsAdded++;
}
