#pragma once

#include <atomic>
#include <memory>

#include "Helpers/base/Lock.h"
#include "host_adapter/HostMeters.h"
#include "host_adapter/StereoRouter.h"
#include "host_adapter/TemplateNoUIView.h"
#include "host_adapter/TemplateProcess.h"
#include "sdk/EffectProcess.h"
#include "sdk/FourCC.h"

/// What the offline and the real-time process share: the custom UI with its effect, the view and the
/// settings chunk. The custom UI is made at the first view or chunk request; until then nothing renders.
class CTemplateNoUIProcess : public virtual CEffectProcess, public ITemplateProcess {
public:
    static constexpr int32_t kProgramChunk = FourCC("vstp");

    void GetViewRect(ERect* rect) override;
    void SetViewPort(const GraphicsPort* port) override;
    int ControlIndexAtPoint(ViewPoint point) override;
    void DoIdle() override;
    PlugInResult UpdateControlGraphic(int index, double value) override;
    PlugInResult SetControlHighlight(int index, bool highlighted) override;
    void GetMeters(std::span<int32_t> levels, std::span<bool> clips) override;

    /// The "Program" chunk holds every program parameter under its key.
    PlugInResult GetChunkSize(int32_t chunkId, int32_t* size) override;
    PlugInResult GetChunk(int32_t chunkId, std::span<uint8_t> record) override;
    /// Sets the parameters in order, limited to 0 ... 1, and stops at one that is missing or no number.
    PlugInResult SetChunk(int32_t chunkId, std::span<const uint8_t> record) override;

    PlugInResult SetControlValue(int index, double value) override;
    PlugInResult GetControlValue(int index, double* value) override;
    PlugInResult GetControlValueOrDefault(int index, double* value) override;
    PlugInResult TouchControl(int index) override { return CProcess::TouchControl(index); }
    PlugInResult ReleaseControl(int index) override { return CProcess::ReleaseControl(index); }
    void SetCustomUI(std::unique_ptr<ITemplateCustomUI> customUI) override;
    void NotifyGroup() override;
    void* GetInstanceHandle() const override { return ModuleHandle(); }
    // The resources are compiled in, so there is no file to switch to.
    void UsePlugInResFile() override {}
    void RestoreResFile() override {}
    double GetSampleRate() const override { return SampleRate(); }
    uint32_t GetTicks() const override;

    /// Null until it is made. Any thread.
    ITemplateCustomUI* CustomUI() const { return m_pCustomUI; }

protected:
    CTemplateNoUIProcess();

    void EffectInit() override;
    std::unique_ptr<CNoResourceView> CreateNoUIView() override;

    /// The custom UI for a render; the first time, its effect learns the sample rate.
    ITemplateCustomUI* PrepareRender();

    StereoRouter m_router;
    ViewPoint m_childOffset;  ///< of the editor in the host's window

private:
    ITemplateCustomUI* RequireCustomUI();
    void AskViewRect(ITemplateCustomUI& customUI);
    void OpenIn(const GraphicsPort& port, ITemplateCustomUI& customUI);

    VXUI::Lock m_lockCreate;
    std::unique_ptr<ITemplateCustomUI> m_pOwnedCustomUI;
    std::atomic<ITemplateCustomUI*> m_pCustomUI{nullptr};  // written under m_lockCreate

    ERect m_viewRect;
    CTemplateNoUIView* m_pHostView = nullptr;  ///< the library's
    HostMeters m_meters;
    bool m_bSampleRateSent = false;
    std::atomic<int32_t> m_nChunkSize{0};  // written by whoever asks first
};
