#pragma once

#include <cstdint>
#include <memory>

#include "sdk/PlugInResult.h"

class ITemplateCustomUI;

/// What a custom UI may ask of the process that owns it.
class ITemplateProcess {
public:
    virtual ~ITemplateProcess() = default;

    virtual PlugInResult SetControlValue(int index, double value) = 0;
    virtual PlugInResult GetControlValue(int index, double* value) = 0;
    virtual PlugInResult GetControlValueOrDefault(int index, double* value) = 0;
    virtual PlugInResult TouchControl(int index) = 0;
    virtual PlugInResult ReleaseControl(int index) = 0;

    /// Gives the process its custom UI. One that it already has goes, so no other thread may be using that.
    virtual void SetCustomUI(std::unique_ptr<ITemplateCustomUI> customUI) = 0;
    /// Tells the host that something has changed.
    virtual void NotifyGroup() = 0;

    virtual void* GetInstanceHandle() const = 0;
    virtual void UsePlugInResFile() = 0;
    virtual void RestoreResFile() = 0;

    // The transport. Any thread may ask.

    virtual bool IsPlaying() const = 0;
    virtual double GetSampleRate() const = 0;  ///< Hz
    virtual double GetSamplePos() const = 0;   ///< frames
    virtual uint32_t GetTicks() const = 0;     ///< milliseconds
};
