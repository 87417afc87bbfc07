#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "Helpers/dsp/DelayFilter.h"
#include "Helpers/dsp/RecursiveFilter.h"
#include "Helpers/effect/VXEffect.h"

/// The sound of the effect in its plainest form: one sample at a time, one filter at a time, every counter
/// in the loop. It shares only the filter designs and the delay lines with the product, and those have tests
/// of their own. For 44.1 to 384 kHz, without tempo sync and automatic level.
///
/// The product differs in one case, which a comparison must avoid: when the first band's fade ends short of
/// full weight (IID was off, or its removal was called off), the product restores it and this does not.
class ReferenceModel {
public:
    /// Only parameter values and the sample rate are read from `settings`.
    explicit ReferenceModel(const VXEffect& settings);

    void ParameterChanged(int id);
    void Process(std::vector<float>& left, std::vector<float>& right);

private:
    using Filter = CRecursiveFilter<float>;

    struct Slot {
        Filter rejectL{2, 2}, rejectR{2, 2}, passL{2, 2}, passR{2, 2};
        float f0 = 0, f1 = 0;
    };

    float V(int id) const { return m_settings.getParameter(id); }
    bool On(int id) const { return V(id) != 0; }

    void Sample(float& left, float& right);
    void GlideStep();
    void BandStep();
    void TuneSlot(int slot, int band);
    void DynamicsStep();
    float Shape(float phase);
    void GainStep();
    void Design();
    void DesignBands();

    const VXEffect& m_settings;

    float iidMix = 0, bypassMix = 0, linearWidth = 0.5f, itdWidth = 0, fillMix = 1, depth = 0;
    float iidTarget = 0, bypassTarget = 0, linearTarget = 0, itdTarget = 0, fillTarget = 0, itdBase = 0;
    int glideCounter = 0, subBlockCounter = 0, lfoCountdown = 0;
    bool dirty = true, stale = true;
    uint32_t noiseL = 598, noiseR = 600;

    int requested = 0, target = 0, active = 0, processed = 0;
    int transition = -1, state = 0, scan = 0, scanCount = 0;
    std::array<Slot, 11> slots;
    std::array<float, 10> f0{}, f1{};
    std::array<float, 11> w{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, dw{};

    CDelayFilter<float> lineA{65536, false}, lineB{65536, false}, shiftLine{65536, false};
    float fade = 0, fadeStep = 0, d = 0;
    int targetDelay = 0;
    Filter lowPass{2, 2}, highPass{2, 2};
    float lowPassWarp = 0, highPassWarp = 0;

    Slot fill;
    CFloatDelayFilter<float> fillLineL{65536, false}, fillLineR{65536, false};

    float lfoPhase = 0, rate = 0, previousRandom = 0, currentRandom = 0;
    bool newCycle = false;
    std::minstd_rand random;

    float gainL = 1, gainR = 1, gainStepL = 0, gainStepR = 0;
};
