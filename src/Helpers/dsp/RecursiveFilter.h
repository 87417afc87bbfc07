#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "Helpers/base/Numeric.h"
#include "Helpers/dsp/FilterDesign.h"

/// An infinite-impulse-response section: y[n] = sum of a[k] x[n - k] + sum of b[k] y[n - k]. It is silent
/// until it is designed, and a new design keeps the history. The band and biquad designs need both orders
/// to be 2.
template <class T>
class CRecursiveFilter {
public:
    static constexpr int kMaxOrder = 20;

    CRecursiveFilter(int numeratorOrder, int denominatorOrder, BiquadType type = BiquadType::Peaking)
        : m_nNumeratorOrder(Limit(numeratorOrder, 0, kMaxOrder)),
          m_nDenominatorOrder(Limit(denominatorOrder, 0, kMaxOrder)),
          m_type(type) {}

    /// Zeroes the coefficients and the history; the orders stay.
    void ClearCoefficients() {
        m_a = m_b = {};
        m_inputs = m_outputs = {};
        m_nPosition = 0;
    }

    void SetA(int index, float value) { m_a.at(index) = value; }
    void SetB(int index, float value) { m_b.at(index) = value; }

    /// Takes the orders and coefficients of a conventional transfer function whose denominator starts with 1.
    void SetCoefficients(std::span<const float> numerator, std::span<const float> denominator) {
        m_nNumeratorOrder = std::min(static_cast<int>(numerator.size()) - 1, kMaxOrder);
        m_nDenominatorOrder = std::min(static_cast<int>(denominator.size()) - 1, kMaxOrder);
        m_a[0] = 0;
        std::copy_n(numerator.begin(), m_nNumeratorOrder + 1, m_a.begin());
        for (int k = 1; k <= m_nDenominatorOrder; ++k) {
            m_b[k] = -denominator[k];
        }
    }

    /// The same for arrays with their sizes in bytes.
    void SetCoefficients(const float* a, unsigned aBytes, const float* b, unsigned bBytes) {
        SetCoefficients({a, aBytes / sizeof(float)}, {b, bBytes / sizeof(float)});
    }

    /// Frequency and bandwidth are fractions of the sample rate.
    void SetBandReject(float frequency, float bandwidth) { SetBand(DesignBandReject, frequency, bandwidth); }
    void SetBandPass(float frequency, float bandwidth) { SetBand(DesignBandPass, frequency, bandwidth); }

    /// As last given to `SetBandReject` or `SetBandPass`; 0 before that.
    void GetFrequencyAndBandwidth(float* frequency, float* bandwidth) const {
        *frequency = m_fBandFrequency;
        *bandwidth = m_fBandwidth;
    }

    /// See `DesignBiquad`.
    void SetBiquad(float frequency, float q, float sampleRate, float gain, BiquadType type) {
        if (type != BiquadType::Unchanged) {
            m_type = type;
        }
        SetSection(DesignBiquad(frequency, q, sampleRate, gain, m_type));
    }

    /// Moves the coefficients toward a pass-through: 1 keeps the design, 0 leaves nothing of it.
    void MixWithIdentity(float amount) {
        if (amount >= 1) {
            return;
        }
        // A band tuned to almost 0 Hz has infinite coefficients, which a product with 0 would not remove.
        const auto scaled = [amount](float value) { return amount == 0 ? 0 : amount * value; };
        std::ranges::transform(m_a, m_a.begin(), scaled);
        std::ranges::transform(m_b, m_b.begin(), scaled);
        m_a[0] += 1 - amount;
    }

    T Process(T input) {
        T output = m_a[0] * input;
        for (int k = 1; k <= m_nNumeratorOrder; ++k) {
            output += m_a[k] * m_inputs[Slot(k)];
        }
        for (int k = 1; k <= m_nDenominatorOrder; ++k) {
            output += m_b[k] * m_outputs[Slot(k)];
        }
        m_nPosition = Slot(0);
        m_inputs[m_nPosition] = input;
        m_outputs[m_nPosition] = output;
        return output;
    }

private:
    /// A power of two, so that a ring index wraps with a mask.
    static constexpr std::size_t kHistory = 32;
    static_assert(kHistory > kMaxOrder);

    /// Where the rings keep the sample `age` steps before the one being processed.
    std::size_t Slot(int age) const { return (m_nPosition + 1 - age) % kHistory; }

    void SetBand(SectionCoefficients (*design)(float, float), float frequency, float bandwidth) {
        m_fBandFrequency = frequency;
        m_fBandwidth = bandwidth;
        SetSection(design(frequency, bandwidth));
    }

    void SetSection(const SectionCoefficients& section) {
        m_a[0] = section.a0;
        m_a[1] = section.a1;
        m_a[2] = section.a2;
        m_b[1] = section.b1;
        m_b[2] = section.b2;
    }

    int m_nNumeratorOrder;
    int m_nDenominatorOrder;
    std::array<float, kMaxOrder + 1> m_a{};
    std::array<float, kMaxOrder + 1> m_b{};  ///< the first is never read
    std::array<T, kHistory> m_inputs{};
    std::array<T, kHistory> m_outputs{};
    std::size_t m_nPosition = 0;  ///< of the newest entry of both rings
    BiquadType m_type;
    float m_fBandFrequency = 0;
    float m_fBandwidth = 0;
};
