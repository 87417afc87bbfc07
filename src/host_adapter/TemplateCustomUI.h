#pragma once

#include <atomic>
#include <memory>
#include <source_location>
#include <thread>

#include "Helpers/effect/EffectFactory.h"
#include "host_adapter/TemplateCustomUIInterface.h"
#include "platform/Window.h"

/// Owns the effect, is its host, and shows its editor in a child of the host's window.
class CTemplateCustomUI final : public ITemplateCustomUI {
public:
    using EffectFactory = std::unique_ptr<VXEffect> (*)(HostCallback host);

    explicit CTemplateCustomUI(ITemplateProcess* process,
                               EffectFactory createEffect = VX_CreateEffectInstance);
    ~CTemplateCustomUI() override;

    bool Open(void* parentWindow, int x, int y) override;
    bool Close() override;
    void GetRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) override;

    void SetSampleRate(float rate) override;
    void Process(float** inputs, float** outputs, int frames) override;
    void PrimeEffect() override;
    void ASProcessIdle() override;

    VXEffect* GetEffect() const override { return m_pEffect.get(); }
    int GetLatency() const override;
    int GetParameterCount() const override;
    float GetParameterValue(int id) const override;
    void SetParameter(int id, float value) override;

    /// Answers the time query, and 0 to everything else.
    static intptr_t RTAS_AudioMasterCallback(AEffect* record, HostRequest request, int32_t index,
                                             intptr_t value, void* pointer, float opt);

private:
    template <class Call>
    void WithEffect(Call call, std::source_location where = std::source_location::current());
    const VstTimeInfo* AnswerTime();
    void TickFrame();

    std::unique_ptr<VXEffect> m_pEffect;
    AEffEditor* m_pEditor = nullptr;  ///< the effect's; may be null
    std::unique_ptr<platform::Window> m_pWindow;
    ERect m_rect;

    uint32_t m_nLastIdleTick = 0;
    std::atomic<std::thread::id> m_audioThread;  // written by the thread that is inside `Process`
    VstTimeInfo m_timeInfo;                      ///< that thread's
};

/// Null when it cannot be made.
std::unique_ptr<ITemplateCustomUI> CreateTemplateCustomUI(ITemplateProcess* process);
