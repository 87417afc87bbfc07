#include "Tarvel/path/Lfo.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

float Fraction(float phase) {
    return phase - std::floor(phase);
}

float Triangle(float phase) {
    if (phase < 0.25f) {
        return 4 * phase;
    }
    return phase < 0.75f ? 4 * (0.5f - phase) : 4 * (phase - 1);
}

}  // namespace

void Lfo::Advance(float cycles, Waveform shape) {
    m_shape = shape;
    m_bNewCycle = m_fPhase + cycles >= 1;
    m_fPhase = Fraction(m_fPhase + cycles);
}

float Lfo::ValueAt(float offset) {
    return LfoShape(Fraction(m_fPhase + offset));
}

float Lfo::LfoShape(float phase) {
    switch (m_shape) {
        case Waveform::Sine: return std::sin(2 * std::numbers::pi_v<float> * phase);
        case Waveform::Triangle: return Triangle(phase);
        case Waveform::Square: return phase < 0.5f ? -1 : 1;
        case Waveform::RandomRamp:
            if (m_bNewCycle) {
                m_fPreviousRandom = std::exchange(m_fRandom, Draw());
            }
            return (m_fRandom - m_fPreviousRandom) * phase + m_fPreviousRandom;
        case Waveform::RandomStep:
            if (m_bNewCycle) {
                m_fRandom = Draw();
            }
            return m_fRandom;
    }
    return 0;
}

float Lfo::Draw() {
    constexpr int kLevels = 128;
    return 2 * static_cast<float>(m_generator() % kLevels) / kLevels - 1;
}
