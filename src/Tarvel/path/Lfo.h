#pragma once

#include <random>

#include "Tarvel/Parameters.h"

/// The slow oscillator of the dynamics. Its values lie from -1 to 1.
class Lfo {
public:
    /// `cycles` is less than one.
    void Advance(float cycles, Waveform shape);

    /// The waveform `offset` of a cycle ahead. In the step that begins a cycle, each call draws a new value
    /// for the random shapes.
    float ValueAt(float offset);

private:
    float LfoShape(float phase);
    float Draw();

    Waveform m_shape = Waveform::Sine;
    float m_fPhase = 0;
    bool m_bNewCycle = false;
    float m_fPreviousRandom = 0;
    float m_fRandom = 0;
    std::minstd_rand m_generator;  // never seeded, so that a render can be repeated
};
