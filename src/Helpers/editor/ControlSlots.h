#pragma once

#include <array>
#include <optional>

namespace VXUI {
class CControl;
}

inline constexpr int NUM_GENERIC_CONTROLS = 200;

/// The controls that follow the effect's parameters. A slot holds no reference, so it is emptied before its
/// control goes.
class ControlSlots {
public:
    /// Takes the first free slot. With none left it fails an assertion and answers false.
    bool Add(VXUI::CControl* control);
    void Remove(const VXUI::CControl* control);
    void Clear() { *this = {}; }

    /// Has every control with this tag show a parameter value.
    void Show(long tag, float value) const;

private:
    std::optional<int> UseGenericControlSlot();

    std::array<VXUI::CControl*, NUM_GENERIC_CONTROLS> m_pGenericControls{};
    int m_nGenericControlsAdded = 0;  ///< the slots from here on have never been used
};
