#pragma once

#include <algorithm>

/// A value that follows its setting in small steps, so that no change is heard as a switch.
class Glide {
public:
    static constexpr float kGlideStep = 0.01f;

    explicit constexpr Glide(float value) : m_fValue(value) {}

    float Value() const { return m_fValue; }
    void JumpTo(float value) { m_fValue = value; }

    void StepToward(float target) {
        m_fValue = m_fValue < target ? std::min(m_fValue + kGlideStep, target)
                                     : std::max(m_fValue - kGlideStep, target);
    }

private:
    float m_fValue;
};
