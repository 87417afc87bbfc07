#pragma once

#include <functional>
#include <stdexcept>
#include <vector>

#include "host_adapter/TemplateCustomUI.h"
#include "host_adapter/TemplateNoUIProcess.h"
#include "sdk/EffectGroup.h"
#include "sdk/PlugInEntry.h"

/// A process of the given type, with the group that it needs.
class Instance {
public:
    static constexpr int kRate = 96000;

    explicit Instance(const std::string& typeId) {
        for (const CEffectType& type : group->Types()) {
            if (FourCCText(type.typeId) == typeId) {
                m_pProcess = group->CreateProcess(type, kRate);
            }
        }
        if (!m_pProcess) {
            throw std::invalid_argument(typeId);
        }
    }

    CTemplateNoUIProcess* operator->() const { return &dynamic_cast<CTemplateNoUIProcess&>(*m_pProcess); }
    CEffectProcessAS& Offline() const { return dynamic_cast<CEffectProcessAS&>(*m_pProcess); }
    CEffectProcessRTAS& RealTime() const { return dynamic_cast<CEffectProcessRTAS&>(*m_pProcess); }

    /// Puts another effect in the product's place.
    template <class Effect>
    Effect& Use() {
        const auto create = [](HostCallback host) -> std::unique_ptr<VXEffect> {
            return std::make_unique<Effect>(host);
        };
        (*this)->SetCustomUI(std::make_unique<CTemplateCustomUI>(operator->(), create));
        return static_cast<Effect&>(*(*this)->CustomUI()->GetEffect());
    }

    const std::unique_ptr<CEffectGroup> group{NewPlugIn()};

private:
    std::unique_ptr<CEffectProcess> m_pProcess;
};

/// Gives left = a + 2b and right = 3a - b of its inputs a and b, and notes what happens to it.
class ProbeEffect : public VXEffect {
public:
    explicit ProbeEffect(HostCallback host) : VXEffect(host, 1, 1) {}
    ~ProbeEffect() override { ShutDown(); }

    void processReplacing(float** inputs, float** outputs, int frames) override {
        lengths.push_back(frames);
        times.push_back(*getTimeInfo(0));
        for (int i = 0; i < frames; ++i) {
            const float a = inputs[0][i];
            const float b = inputs[1][i];
            outputs[0][i] = a + 2 * b;
            outputs[1][i] = 3 * a - b;
        }
    }
    int fxIdle() override {
        ++idles;
        onIdle();
        return 0;
    }

    std::vector<int> lengths;
    std::vector<VstTimeInfo> times;
    int idles = 0;
    std::function<void()> onIdle = [] {};

private:
    void ParameterChanged(int /*id*/) override {}
};
