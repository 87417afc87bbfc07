#include "sdk/Process.h"

#include <algorithm>
#include <cmath>

PlugInResult CProcess::SetControlValue(int index, double value) {
    CPluginControl* control = FindControl(index);
    if (!control || std::isnan(value)) {
        return PlugInResult::BadArgument;
    }
    control->value = std::clamp(value, control->minimum, control->maximum);
    UpdateControlValueInAlgorithm(index);
    return UpdateControlGraphic(index, *control->value);
}

PlugInResult CProcess::GetControlValue(int index, double* value) {
    const CPluginControl* control = FindControl(index);
    return control && control->value ? GetControlValueOrDefault(index, value) : PlugInResult::BadArgument;
}

PlugInResult CProcess::GetControlValueOrDefault(int index, double* value) {
    const CPluginControl* control = FindControl(index);
    if (!control) {
        return PlugInResult::BadArgument;
    }
    *value = control->value.value_or(control->defaultValue);
    return PlugInResult::Ok;
}

PlugInResult CProcess::SetControlHighlight(int index, bool highlighted) {
    return SetControlFlag(index, &CPluginControl::highlighted, highlighted);
}

PlugInResult CProcess::TouchControl(int index) {
    return SetControlFlag(index, &CPluginControl::touched, true);
}

PlugInResult CProcess::ReleaseControl(int index) {
    return SetControlFlag(index, &CPluginControl::touched, false);
}

CPluginControl* CProcess::FindControl(int index) {
    return index >= 1 && index <= std::ssize(m_controls) ? &m_controls[index - 1] : nullptr;
}

PlugInResult CProcess::SetControlFlag(int index, bool CPluginControl::*flag, bool on) {
    CPluginControl* control = FindControl(index);
    if (!control) {
        return PlugInResult::BadArgument;
    }
    control->*flag = on;
    return PlugInResult::Ok;
}
