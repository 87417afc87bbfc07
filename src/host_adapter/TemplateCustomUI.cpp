#include "host_adapter/TemplateCustomUI.h"

#include <stdexcept>

#include "Helpers/base/Guard.h"
#include "Helpers/base/ScopedValue.h"
#include "Helpers/base/SourceStamp.h"
#include "host_adapter/TemplateProcess.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "toolkit/AEffGUIEditor.h"

VX_SOURCE_STAMP();

namespace {

constexpr int16_t kBareEditorSize = 100;  // pixels, for an editor without a background

constexpr int32_t kIdleIntervalMs = 33;
constexpr int32_t kClockWentBackMs = 1000;
constexpr uint32_t kSlowIdleMs = 20;
constexpr uint32_t kSlowIdlePauseMs = 70;

/// Not inlined, so that only its callers touch the thread_local.
[[gnu::noinline]] VstTimeInfo& ThreadsTimeInfo() {
    thread_local VstTimeInfo info;
    return info;
}

}  // namespace

std::unique_ptr<ITemplateCustomUI> CreateTemplateCustomUI(ITemplateProcess* process) {
    return Guarded([&] { return std::make_unique<CTemplateCustomUI>(process); });
}

CTemplateCustomUI::CTemplateCustomUI(ITemplateProcess* process, EffectFactory createEffect)
    : ITemplateCustomUI(process), m_pEffect(createEffect(RTAS_AudioMasterCallback)) {
    if (m_pEffect) {
        m_pEffect->SetCustomUI(this);
        m_pEditor = m_pEffect->getEditor();
    }
}

CTemplateCustomUI::~CTemplateCustomUI() {
    if (m_pEffect) {
        m_pEffect->SetCustomUI(nullptr);  // the process is already half gone
    }
    if (m_pEditor && m_pEditor->isOpen()) {
        Guarded([&] { m_pEditor->close(); });
    }
    m_pEffect.reset();
}

template <class Call>
void CTemplateCustomUI::WithEffect(Call call, std::source_location where) {
    if (m_pEffect) {
        Guarded([&] { call(*m_pEffect); }, where);
    }
}

void CTemplateCustomUI::GetRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) {
    if (m_pEditor) {
        ERect* size = nullptr;
        const bool hasSize = m_pEditor->getRect(&size) && size->right > 0 && size->bottom > 0;
        m_rect = hasSize ? *size : ERect{.bottom = kBareEditorSize, .right = kBareEditorSize};
    }
    *left = m_rect.left;
    *top = m_rect.top;
    *right = m_rect.right;
    *bottom = m_rect.bottom;
}

bool CTemplateCustomUI::Open(void* parentWindow, int x, int y) {
    if (!parentWindow) {
        return false;
    }
    Close();
    return Guarded([&] {
        m_pWindow = platform::Window::CreateChild(
            parentWindow, {x, y, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top});
        if (!m_pWindow) {
            throw std::runtime_error("no child window");
        }
        if (m_pEditor) {
            m_pEditor->open(m_pWindow->Handle());
        }
        return true;
    });
}

bool CTemplateCustomUI::Close() {
    const std::unique_ptr<platform::Window> window = std::move(m_pWindow);
    if (window && m_pEditor) {
        Guarded([&] { m_pEditor->close(); });
    }
    return window != nullptr;
}

void CTemplateCustomUI::SetSampleRate(float rate) {
    WithEffect([&](VXEffect& effect) { effect.setSampleRate(rate); });
}

void CTemplateCustomUI::Process(float** inputs, float** outputs, int frames) {
    const ScopedValue onAudioThread(m_audioThread, std::this_thread::get_id());
    WithEffect([&](VXEffect& effect) { effect.processReplacing(inputs, outputs, frames); });
}

void CTemplateCustomUI::PrimeEffect() {
    const ScopedValue onAudioThread(m_audioThread, std::this_thread::get_id());
    WithEffect([](VXEffect& effect) { effect.PrimeProcessing(); });
}

void CTemplateCustomUI::ASProcessIdle() {
    const uint32_t start = platform::TickCount();
    const auto sinceLast = static_cast<int32_t>(start - m_nLastIdleTick);
    if (sinceLast > -kClockWentBackMs && sinceLast < kIdleIntervalMs) {
        return;
    }
    WithEffect([&](VXEffect& effect) {
        effect.fxIdle();
        TickFrame();
    });
    const uint32_t end = platform::TickCount();
    m_nLastIdleTick = end + (end - start > kSlowIdleMs ? kSlowIdlePauseMs : 0);
}

void CTemplateCustomUI::TickFrame() {
    // From another thread, the frame is left to its timer.
    const auto* editor = platform::IsWindowThread() ? dynamic_cast<AEffGUIEditor*>(m_pEditor) : nullptr;
    if (editor && editor->getFrame()) {
        editor->getFrame()->doIdleStuff();
    }
}

int CTemplateCustomUI::GetLatency() const {
    return m_pEffect ? m_pEffect->getAeffect()->initialDelay.load() : 0;
}

int CTemplateCustomUI::GetParameterCount() const {
    return m_pEffect ? m_pEffect->GetParameterCount() : 0;
}

float CTemplateCustomUI::GetParameterValue(int id) const {
    return m_pEffect ? m_pEffect->getParameter(id) : 0.0f;
}

void CTemplateCustomUI::SetParameter(int id, float value) {
    WithEffect([&](VXEffect& effect) { effect.setParameter(id, value); });
}

intptr_t CTemplateCustomUI::RTAS_AudioMasterCallback(AEffect* record, HostRequest request, int32_t /*index*/,
                                                     intptr_t /*value*/, void* /*pointer*/, float /*opt*/) {
    if (request != HostRequest::GetTime || !record || !record->object) {
        return 0;
    }
    auto* self = static_cast<CTemplateCustomUI*>(static_cast<VXEffect*>(record->object)->GetCustomUI());
    return self && self->m_pProcess ? reinterpret_cast<intptr_t>(self->AnswerTime()) : 0;
}

const VstTimeInfo* CTemplateCustomUI::AnswerTime() {
    // Whoever sets a parameter may ask too, so each thread needs a record of its own. The audio thread's is
    // a member, because a thread's first use of a thread_local allocates.
    VstTimeInfo& info = std::this_thread::get_id() == m_audioThread.load() ? m_timeInfo : ThreadsTimeInfo();
    info = {.samplePos = m_pProcess->GetSamplePos(),
            .sampleRate = m_pProcess->GetSampleRate(),
            .flags = m_pProcess->IsPlaying() ? VstTimeInfo::kPlaying : 0};
    return &info;
}
