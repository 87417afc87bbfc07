#pragma once

#include <algorithm>
#include <vector>

#include "Helpers/base/Numeric.h"

/// The circular history that both delay lines read from. It allocates only when it is built; assigning one
/// line to another of the same maximum copies the whole state in place.
template <class T>
class DelayBuffer {
public:
    int GetMaximumDelay() const { return m_nMaximum; }

    void Clear() {
        std::ranges::fill(m_samples, T{});
        m_nPosition = 0;
    }

    void Write(T sample) {
        m_nPosition = After(m_nPosition);
        m_samples[m_nPosition] = sample;
    }

protected:
    explicit DelayBuffer(int maximumDelay)
        : m_nMaximum(std::max(maximumDelay, 0)), m_samples(m_nMaximum + 1) {}

    int After(int index) const { return index < m_nMaximum ? index + 1 : 0; }
    int Before(int index, int steps) const { return index - steps + (index < steps ? m_nMaximum + 1 : 0); }

    int m_nMaximum;
    int m_nPosition = 0;  ///< of the sample written last
    std::vector<T> m_samples;
};

/// Delays by a whole number of samples. For each sample, `Write` and then `Read`.
template <class T>
class CDelayFilter : public DelayBuffer<T> {
public:
    CDelayFilter(int maximumDelay, bool startAtMaximum)
        : DelayBuffer<T>(maximumDelay), m_nDelay(startAtMaximum ? this->m_nMaximum : 0) {}

    int GetDelay() const { return m_nDelay; }

    /// Limited to 0 ... the maximum.
    void SetDelay(int delay) { m_nDelay = Limit(delay, 0, this->m_nMaximum); }

    /// Like `SetDelay`, but a longer delay holds the sample that was due next instead of replaying history.
    void SetDelayFilled(int delay) {
        const int shorter = m_nDelay;
        SetDelay(delay);
        const int next = this->After(this->m_nPosition);
        const T held = this->m_samples[this->Before(next, shorter)];
        for (int age = shorter + 1; age <= m_nDelay; ++age) {
            this->m_samples[this->Before(next, age)] = held;
        }
    }

    /// A delay of 0 gives the sample just written.
    T Read() const { return ReadAt(m_nDelay); }

    /// Reads at another delay, from 0 to the maximum, as a second line that holds the same samples would.
    T ReadAt(int delay) const { return this->m_samples[this->Before(this->m_nPosition, delay)]; }

    T Process(T sample) {
        this->Write(sample);
        return Read();
    }

private:
    int m_nDelay;
};

/// Delays by a fractional number of samples, with four-point Hermite interpolation. For each sample, `Write`
/// and then `Read`.
template <class T>
class CFloatDelayFilter : public DelayBuffer<T> {
public:
    CFloatDelayFilter(int maximumDelay, bool startAtMaximum)
        : DelayBuffer<T>(maximumDelay), m_fDelay(startAtMaximum ? static_cast<float>(this->m_nMaximum) : 0) {}

    float GetDelay() const { return m_fDelay; }

    /// Limited to 0 ... the maximum.
    void SetDelay(float delay) { m_fDelay = Limit(delay, 0.0f, static_cast<float>(this->m_nMaximum)); }

    T Read() const {
        float position = static_cast<float>(this->m_nPosition) - m_fDelay;
        if (position < 0) {
            position += static_cast<float>(this->m_nMaximum + 1);
        }
        const int whole = static_cast<int>(position);
        // A position just under 0 rounds up to the length of the buffer, which is its start again.
        const int index = whole > this->m_nMaximum ? 0 : whole;
        const int next = this->After(index);
        const std::vector<T>& x = this->m_samples;
        return Hermite(x[this->Before(index, 1)], x[index], x[next], x[this->After(next)],
                       position - static_cast<float>(whole));
    }

    T Process(T sample) {
        this->Write(sample);
        return Read();
    }

private:
    /// The curve through four neighbours, at the fraction `t` of the way from `x0` to `x1`.
    static T Hermite(T xm1, T x0, T x1, T x2, float t) {
        const T c1 = 0.5f * (x1 - xm1);
        const T c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
        const T c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
        return ((c3 * t + c2) * t + c1) * t + x0;
    }

    float m_fDelay;
};
