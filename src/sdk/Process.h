#pragma once

#include <span>
#include <utility>
#include <vector>

#include "sdk/PlugInResult.h"
#include "sdk/PluginControl.h"

/// The controls that a process shows its host, numbered from 1. They belong to the window's thread.
class CProcess {
public:
    CProcess() = default;
    virtual ~CProcess() = default;
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    std::span<const CPluginControl> Controls() const { return m_controls; }

    /// The value is limited to the control's range.
    virtual PlugInResult SetControlValue(int index, double value);
    /// BadArgument for a control that was never set.
    virtual PlugInResult GetControlValue(int index, double* value);
    virtual PlugInResult GetControlValueOrDefault(int index, double* value);
    virtual PlugInResult SetControlHighlight(int index, bool highlighted);
    virtual PlugInResult TouchControl(int index);
    virtual PlugInResult ReleaseControl(int index);

    /// These two follow every change of a control's value.
    virtual void UpdateControlValueInAlgorithm(int /*index*/) {}
    virtual PlugInResult UpdateControlGraphic(int /*index*/, double /*value*/) { return PlugInResult::Ok; }

protected:
    void AddControl(CPluginControl control) { m_controls.push_back(std::move(control)); }

private:
    CPluginControl* FindControl(int index);
    PlugInResult SetControlFlag(int index, bool CPluginControl::*flag, bool on);

    std::vector<CPluginControl> m_controls;
};
