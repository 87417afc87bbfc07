#include "ReferenceModel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace {

const auto kLog20 = static_cast<float>(std::log(20.0));
const auto kLog22000 = static_cast<float>(std::log(22000.0));
const auto kLogThousandth = static_cast<float>(std::log(0.001));

float Hertz(float v) {
    return std::exp(kLog20 + v * (kLog22000 - kLog20));
}

void GlideTo(float& current, float target) {
    if (current < target) {
        current = std::min(current + 0.01f, target);
    } else if (current > target) {
        current = std::max(current - 0.01f, target);
    }
}

float Noise(uint32_t& word) {
    word = word * 1234567 + 890123;
    return std::bit_cast<float>((word & 0x807F0000) | 0x1E000000);
}

}  // namespace

ReferenceModel::ReferenceModel(const VXEffect& settings) : m_settings(settings) {
    fill.rejectL.SetBandReject(0.016625f, 0.01f);
    fill.passL.SetBandPass(0.016625f, 0.01f);
    fill.rejectR.SetBandReject(0.082625f, 0.01f);
    fill.passR.SetBandPass(0.082625f, 0.01f);
    ParameterChanged(5);
}

void ReferenceModel::ParameterChanged(int id) {
    if ((id == 5 || id == 22 || id == 25) && On(5)) {
        const float span = static_cast<float>(std::log(160.0)) - 0.00625f;
        rate = std::exp(static_cast<float>(std::log(0.00625)) + V(22) * span);
    }
    constexpr std::array kNoDesign{0, 2, 3, 4, 5, 6, 7, 8, 14, 17, 20, 21, 22, 23, 25, 26, 27, 28, 29};
    dirty = dirty || std::ranges::count(kNoDesign, id) == 0;
    stale = stale || id == 1 || (id >= 9 && id <= 13);
}

void ReferenceModel::Process(std::vector<float>& left, std::vector<float>& right) {
    iidTarget = On(8) ? V(0) : 0;
    bypassTarget = On(6) ? 1 : 0;
    linearTarget = On(7) ? 0 : V(2);
    itdTarget = On(14) ? V(17) : 0;
    fillTarget = On(26) && On(14) ? 1 : 0;
    shiftLine.SetDelay(static_cast<int>(V(4) * 1024));

    for (std::size_t i = 0; i < left.size(); ++i) {
        if (++glideCounter > 1023) {
            glideCounter = 0;
            GlideStep();
        }
        Sample(left[i], right[i]);
        if (lfoCountdown-- <= 0) {
            lfoCountdown = 256;
            DynamicsStep();
        }
        if (++subBlockCounter == 128) {
            subBlockCounter = 0;
            GainStep();
        }
    }
    if (dirty) {
        Design();
    }
}

void ReferenceModel::Sample(float& left, float& right) {
    const float inL = left + Noise(noiseL);
    const float inR = right + Noise(noiseR);
    float l = inL;
    float r = inR;

    if (iidMix > 0) {
        for (int i = 0; i < processed; ++i) {
            l = (1 - w[i]) * l + w[i] * slots[i].rejectL.Process(l);
            r = (1 - w[i]) * r + w[i] * slots[i].rejectR.Process(r);
        }
        float sumL = 0;
        float sumR = 0;
        for (int i = 0; i < processed; ++i) {
            sumL += w[i] * slots[i].passL.Process(inL);
            sumR += w[i] * slots[i].passR.Process(inR);
            w[i] += dw[i];
        }
        l += sumL;
        r += sumR;
    }
    l = l * iidMix + inL * (1 - iidMix);
    r = r * iidMix + inR * (1 - iidMix);

    if (itdWidth > 0) {
        const float mid = (l + r) * 0.5f;
        float a = lineA.Process(mid);
        if (fadeStep > 0) {
            a = (1 - fade) * a + fade * lineB.Process(mid);
            fade += fadeStep;
            if (fade >= 1) {
                fade = fadeStep = 0;
                std::swap(lineA, lineB);
            }
        }
        const float m = highPass.Process(lowPass.Process(a));
        l += m * itdWidth;
        r -= m * itdWidth;
    }

    if (fillMix > 0) {
        l = (1 - fillMix) * l +
            fillMix * (fillLineL.Process(fill.passL.Process(l)) + fill.rejectL.Process(l));
        r = (1 - fillMix) * r +
            fillMix * (fillLineR.Process(fill.passR.Process(r)) + fill.rejectR.Process(r));
    }

    if (V(3) > 0.5f) {
        r = -r;
    }
    l = shiftLine.Process(l);
    const float mid = (l + r) * 0.5f;
    const float side = linearWidth * (l - r);
    left = (1 - bypassMix) * ((mid + side) * gainL) + bypassMix * inL;
    right = (1 - bypassMix) * ((mid - side) * gainR) + bypassMix * inR;
    gainL += gainStepL;
    gainR += gainStepR;
}

void ReferenceModel::GlideStep() {
    GlideTo(bypassMix, bypassTarget);
    GlideTo(iidMix, iidTarget);
    GlideTo(linearWidth, linearTarget);
    GlideTo(itdWidth, itdTarget);
    GlideTo(itdBase, itdTarget);
    GlideTo(fillMix, fillTarget);
    if (lineA.GetDelay() != targetDelay && fadeStep == 0) {
        lineB = lineA;
        lineB.SetDelay(targetDelay);
        fadeStep = 1.0f / 1024;
    }

    if (const int t = transition; t >= 0) {
        dw[t] = 0;
        if (active < processed) {
            w[t] = w[active] = 1;
            dw[t + 1] = 0;
            processed = active;
            for (int i = t; i < active; ++i) {
                std::swap(slots[i], slots[i + 1]);
            }
        }
        transition = -1;
    }
    if (target == active && scanCount > 10) {
        state = 0;
    } else if (state == 0) {
        state = 1;
    }
    if (state == 3) {
        BandStep();
    }
}

void ReferenceModel::BandStep() {
    if (target < active) {
        if (w[active - 1] == 0) {
            w[active - 1] = 1;
            --active;
            --processed;
        }
        if (target < active) {
            dw[active - 1] = -w[active - 1] / 1024;
            transition = active - 1;
        }
    } else if (active < target) {
        TuneSlot(active, active);
        w[active] = 0;
        dw[active] = 1.0f / 1024;
        transition = active++;
        ++processed;
    } else if (scanCount < 11) {
        ++scanCount;
        scan = scan + 1 >= target ? 0 : scan + 1;
        if (target > 0 && (f0[scan] != slots[scan].f0 || f1[scan] != slots[scan].f1)) {
            processed = active + 1;
            for (int i = active; i > scan + 1; --i) {
                std::swap(slots[i], slots[i - 1]);
            }
            slots[scan + 1] = Slot();
            TuneSlot(scan + 1, scan);
            w[scan] = 1;
            dw[scan] = -1.0f / 1024;
            w[scan + 1] = 0;
            dw[scan + 1] = 1.0f / 1024;
            transition = scan;
        }
    }
}

void ReferenceModel::TuneSlot(int slot, int band) {
    const auto tune = [](Filter& reject, Filter& pass, float frequency) {
        reject.SetBandReject(frequency, 0.001f);
        pass.SetBandPass(frequency, 0.001f);
        if (frequency < 0.0012f) {
            reject.MixWithIdentity(0);
            pass.MixWithIdentity(0);
            pass.SetA(0, 0);  // silent, and keeps its history as any new design does
        }
    };
    Slot& s = slots[slot];
    tune(s.rejectL, s.passR, s.f0 = f0[band]);
    tune(s.rejectR, s.passL, s.f1 = f1[band]);
}

void ReferenceModel::DynamicsStep() {
    lfoPhase += rate * 256 / m_settings.getSampleRate();
    newCycle = lfoPhase >= 1;
    if (newCycle) {
        lfoPhase -= 1;
    }
    GlideTo(depth, state == 0 && On(5) ? V(23) : 0);

    if (depth > 0) {
        constexpr std::array kOffsets{0.0f, 0.0f, 0.5f, 0.4f, 0.8f, 0.3f, 0.2f, 0.7f, 0.1f, 0.9f};
        for (int i = 1; i < active; ++i) {
            const float p = kOffsets[i] + lfoPhase;
            const float u = 1 - depth * 0.5f * (Shape(p >= 1 ? p - 1 : p) + 1);
            dw[i] = (std::exp(kLogThousandth + u * (0 - kLogThousandth)) - w[i]) / 256;
        }
        const float m = 1 + 0.5f * Shape(lfoPhase);
        itdWidth = std::min(itdBase * m, 1.0f);
        targetDelay = static_cast<int>(m * d);
        return;
    }
    for (int i = 1; i < active && state != 3; ++i) {
        dw[i] = (1 - w[i]) / 256;
    }
    if (state == 1) {
        state = 2;
    } else if (state == 2) {
        w.fill(1);
        dw.fill(0);
        state = 3;
    }
}

float ReferenceModel::Shape(float phase) {
    const int shape = static_cast<int>(V(24) * 4 + 0.5f);
    if (shape >= 3 && newCycle) {
        previousRandom = shape == 3 ? currentRandom : previousRandom;
        currentRandom = static_cast<float>(random() & 127) / 64 - 1;
    }
    switch (shape) {
        case 0: return std::sin(2 * std::numbers::pi_v<float> * phase);
        case 1: return phase < 0.25f ? 4 * phase : phase >= 0.75f ? (phase - 1) * 4 : (phase - 0.5f) * -4;
        case 2: return phase >= 0.5f ? 1 : -1;
        case 3: return (currentRandom - previousRandom) * phase + previousRandom;
        default: return currentRandom;
    }
}

void ReferenceModel::GainStep() {
    const float b = V(29);
    float left = b <= 0.5f ? 1 : b == 1 ? 0 : std::exp((b - 0.5f) * kLogThousandth);
    float right = b >= 0.5f ? 1 : b == 0 ? 0 : std::exp((0.5f - b) * kLogThousandth);
    left *= On(28) ? 0 : On(20) ? 2 * V(30) : 1;
    right *= On(27) ? 0 : On(20) ? 2 * V(31) : 1;
    gainStepL = (left - gainL) / 128;
    gainStepR = (right - gainR) / 128;
}

void ReferenceModel::Design() {
    const int old = requested;
    requested = static_cast<int>(V(1) * 9 + 0.5f) + 1;
    if (requested != old || stale) {
        DesignBands();
    }
    const float fs = m_settings.getSampleRate();
    const auto tune = [fs](Filter& filter, float& warp, float value, BiquadType type) {
        const float before = warp;
        warp = Prewarp(Hertz(value), fs);
        if (warp > 4 * before || before > 4 * warp) {
            filter.ClearCoefficients();  // and the history
        }
        filter.SetBiquad(Hertz(value), 1, fs, 1, type);
    };
    tune(lowPass, lowPassWarp, V(15) < 1 ? std::max(V(15) - 0.25f, 0.0f) : 1, BiquadType::LowPass);
    tune(highPass, highPassWarp, V(16) > 0 ? std::min(V(16) + 0.2f, 1.0f) : 0, BiquadType::HighPass);
    d = std::max((0.0002f + 0.0073f * V(18)) * fs, 10.0f);
    targetDelay = static_cast<int>(d);
    fillLineL.SetDelay(4 * d);
    fillLineR.SetDelay(4 * d);
    dirty = stale = false;
}

void ReferenceModel::DesignBands() {
    const auto fraction = [&](int id) { return Hertz(V(id)) / m_settings.getSampleRate(); };
    const float r = std::exp(std::log(fraction(9) / fraction(10)) / static_cast<float>(2 * requested + 1));
    float x = fraction(10);
    target = requested;
    while (x * r > fraction(12)) {
        --target;
        x *= r * r;
    }
    target = std::max(target, 0);
    for (int k = 0; k < target; ++k) {
        x *= r;
        if (x * r < fraction(11)) {
            target = k;
            break;
        }
        (On(13) ? f0 : f1)[k] = x;
        x *= r;
        (On(13) ? f1 : f0)[k] = x;
    }
    scanCount = 0;
}
