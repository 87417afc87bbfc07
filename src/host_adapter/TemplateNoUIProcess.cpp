#include "host_adapter/TemplateNoUIProcess.h"

#include <utility>

#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "host_adapter/TemplateCustomUI.h"
#include "platform/Clock.h"
#include "sdk/EffectGroup.h"

VX_SOURCE_STAMP();

namespace {

constexpr int32_t kProgramChunkVersion = -152;
constexpr int kBypassControl = 1;
constexpr int kGainControl = 2;

}  // namespace

CTemplateNoUIProcess::CTemplateNoUIProcess() {
    AddChunk(kProgramChunk, "Program", kProgramChunkVersion);
}

void CTemplateNoUIProcess::EffectInit() {
    AddControl(CPluginControl_OnOff(FourCC("bypa"), "Master Bypass\nBypass", 0, 1, 0, false));
    SetMasterBypassIndex(kBypassControl);
    AddControl(CPluginControl_LinearGain(FourCC("sld1"), "Mono Gain\nGain\nGan", 0.0, 1.0, 0.1, 1.0));
}

void CTemplateNoUIProcess::SetCustomUI(std::unique_ptr<ITemplateCustomUI> customUI) {
    const VXUI::ScopedLock lock(&m_lockCreate);
    m_pCustomUI = customUI.get();
    m_pOwnedCustomUI = std::move(customUI);
    if (m_pHostView) {
        m_pHostView->SetCustomUI(CustomUI());
    }
}

ITemplateCustomUI* CTemplateNoUIProcess::RequireCustomUI() {
    const VXUI::ScopedLock lock(&m_lockCreate);
    if (!CustomUI()) {
        SetCustomUI(CreateTemplateCustomUI(this));
    }
    return CustomUI();
}

ITemplateCustomUI* CTemplateNoUIProcess::PrepareRender() {
    ITemplateCustomUI* customUI = CustomUI();
    if (customUI && !std::exchange(m_bSampleRateSent, true)) {
        customUI->SetSampleRate(static_cast<float>(SampleRate()));
    }
    return customUI;
}

void CTemplateNoUIProcess::AskViewRect(ITemplateCustomUI& customUI) {
    customUI.GetRect(&m_viewRect.left, &m_viewRect.top, &m_viewRect.right, &m_viewRect.bottom);
}

void CTemplateNoUIProcess::GetViewRect(ERect* rect) {
    if (ITemplateCustomUI* customUI = RequireCustomUI()) {
        AskViewRect(*customUI);
    }
    *rect = m_viewRect;
}

std::unique_ptr<CNoResourceView> CTemplateNoUIProcess::CreateNoUIView() {
    return Guarded([&] {
        // A failure takes only a custom UI made here with it. An older one holds settings, and may be
        // playing.
        const VXUI::ScopedLock lock(&m_lockCreate);
        std::unique_ptr<ITemplateCustomUI> made =
            CustomUI() ? nullptr : std::make_unique<CTemplateCustomUI>(this);
        ITemplateCustomUI& customUI = made ? *made : *CustomUI();
        AskViewRect(customUI);

        auto root = std::make_unique<CNoResourceView>(m_viewRect.right, m_viewRect.bottom);
        m_pHostView =
            &dynamic_cast<CTemplateNoUIView&>(root->AddView("!NoUIView[('NoID')]", root->GetRect()));
        m_pHostView->SetCustomUI(&customUI);
        if (made) {
            SetCustomUI(std::move(made));
        }
        return root;
    });
}

void CTemplateNoUIProcess::SetViewPort(const GraphicsPort* port) {
    CEffectProcess::SetViewPort(port);
    ITemplateCustomUI* customUI = CustomUI();
    if (!customUI) {
        return;
    }
    if (port) {
        OpenIn(*port, *customUI);
    } else {
        customUI->Close();
    }
    if (m_pHostView) {
        m_pHostView->SetEnabled(port != nullptr);
    }
}

void CTemplateNoUIProcess::OpenIn(const GraphicsPort& port, ITemplateCustomUI& customUI) {
    // Bounds that start above and left of the origin leave room for the host's own part of the window.
    if (port.bounds.left <= 0 && port.bounds.top <= 0 && m_childOffset.h == 0 && m_childOffset.v == 0) {
        m_childOffset = {static_cast<int16_t>(-port.bounds.left), static_cast<int16_t>(-port.bounds.top)};
    }
    AskViewRect(customUI);  // a chunk request makes the custom UI without asking
    customUI.Open(port.window, m_childOffset.h, m_childOffset.v);
    customUI.SetRect(m_viewRect.left, m_viewRect.top, m_viewRect.right, m_viewRect.bottom);
}

int CTemplateNoUIProcess::ControlIndexAtPoint(ViewPoint point) {
    int index = 0;
    if (ITemplateCustomUI* customUI = CustomUI()) {
        customUI->ControlIndexAtPoint(point, &index);
    }
    return index;
}

void CTemplateNoUIProcess::DoIdle() {
    CEffectProcess::DoIdle();
    if (ITemplateCustomUI* customUI = CustomUI()) {
        customUI->DoIdle();
    }
}

PlugInResult CTemplateNoUIProcess::UpdateControlGraphic(int index, double value) {
    ITemplateCustomUI* customUI = CustomUI();
    return customUI ? customUI->UpdateControlGraphic(index, value) : PlugInResult::Ok;
}

PlugInResult CTemplateNoUIProcess::SetControlHighlight(int index, bool highlighted) {
    if (index == kBypassControl) {
        return CProcess::SetControlHighlight(index, highlighted);
    }
    if (ITemplateCustomUI* customUI = CustomUI(); customUI && index == kGainControl) {
        customUI->SetControlHighlight(index, highlighted);
    }
    return PlugInResult::Ok;
}

void CTemplateNoUIProcess::GetMeters(std::span<int32_t> levels, std::span<bool> clips) {
    if (m_meters.Read(OutputCount(), levels, clips)) {
        MarkClipped();
    }
}

PlugInResult CTemplateNoUIProcess::SetControlValue(int index, double value) {
    return CProcess::SetControlValue(index, value);
}

PlugInResult CTemplateNoUIProcess::GetControlValue(int index, double* value) {
    return CProcess::GetControlValue(index, value);
}

PlugInResult CTemplateNoUIProcess::GetControlValueOrDefault(int index, double* value) {
    return CProcess::GetControlValueOrDefault(index, value);
}

void CTemplateNoUIProcess::NotifyGroup() {
    MarkChanged();
    Group().ProcessChanged(*this);
}

uint32_t CTemplateNoUIProcess::GetTicks() const {
    return platform::TickCount();
}
