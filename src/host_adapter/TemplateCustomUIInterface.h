#pragma once

#include <cstdint>

#include "sdk/EffectProcess.h"

class ITemplateProcess;
class VXEffect;

/// A process's way to the effect and its editor. Without an effect every call does nothing and answers zero.
class ITemplateCustomUI {
public:
    explicit ITemplateCustomUI(ITemplateProcess* process) : m_pProcess(process) {}
    virtual ~ITemplateCustomUI() = default;
    ITemplateCustomUI(const ITemplateCustomUI&) = delete;
    ITemplateCustomUI& operator=(const ITemplateCustomUI&) = delete;

    // The window's thread.

    /// Opens the editor at (x, y) of the host's window, in the size that `GetRect` last gave.
    virtual bool Open(void* parentWindow, int x, int y) = 0;
    /// False when it was not open.
    virtual bool Close() = 0;
    virtual void GetRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) = 0;

    // The editor has a size and a timer of its own, and shows none of the host's controls.

    virtual PlugInResult UpdateControlGraphic(int /*index*/, double /*value*/) { return PlugInResult::Ok; }
    virtual void DoIdle() {}
    virtual void SetRect(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) {}
    virtual void RectHook(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) {}
    virtual void SetControlHighlight(int /*index*/, bool /*highlighted*/) {}
    virtual void ControlIndexAtPoint(ViewPoint /*point*/, int* index) { *index = 0; }

    // The rendering thread.

    virtual void SetSampleRate(float rate) = 0;
    virtual void Process(float** inputs, float** outputs, int frames) = 0;
    virtual void PrimeEffect() = 0;
    /// Idle time for the effect and its editor after an offline render, at most every 33 ms.
    virtual void ASProcessIdle() = 0;

    // Any thread.

    virtual VXEffect* GetEffect() const = 0;
    virtual int GetLatency() const = 0;  ///< frames
    virtual int GetParameterCount() const = 0;
    virtual float GetParameterValue(int id) const = 0;
    virtual void SetParameter(int id, float value) = 0;

protected:
    ITemplateProcess* const m_pProcess;
};
