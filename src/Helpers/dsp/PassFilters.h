#pragma once

#include <cmath>
#include <numbers>

#include "Helpers/dsp/RecursiveFilter.h"

/// The base of the one-pole filters.
template <class T>
class CRecursiveFilterPassSimple : public CRecursiveFilter<T> {
public:
    virtual ~CRecursiveFilterPassSimple() = default;

    void SetCutoff(float frequency, float sampleRate) {
        CalculateCoefficients(static_cast<float>(std::exp(-2 * std::numbers::pi * frequency / sampleRate)));
    }

    virtual void CalculateCoefficients(float pole) = 0;

protected:
    explicit CRecursiveFilterPassSimple(int numeratorOrder) : CRecursiveFilter<T>(numeratorOrder, 1) {}
};

template <class T>
class CRecursiveFilterLowPass : public CRecursiveFilterPassSimple<T> {
public:
    CRecursiveFilterLowPass() : CRecursiveFilterPassSimple<T>(0) {}

    void CalculateCoefficients(float pole) override {
        this->SetA(0, 1 - pole);
        this->SetB(1, pole);
    }
};

template <class T>
class CRecursiveFilterHighPass : public CRecursiveFilterPassSimple<T> {
public:
    CRecursiveFilterHighPass() : CRecursiveFilterPassSimple<T>(1) {}

    void CalculateCoefficients(float pole) override {
        this->SetA(0, (1 + pole) / 2);
        this->SetA(1, -(1 + pole) / 2);
        this->SetB(1, pole);
    }
};

/// The base of the second-order Butterworth sections. All of them, the pass-through too, carry one sample of
/// delay, so they stay aligned when one takes another's place.
template <class T>
class CRecursiveFilterPassButterworth : public CRecursiveFilter<T> {
public:
    virtual ~CRecursiveFilterPassButterworth() = default;

    /// `damping` is 1 / Q: the square root of 2 for a section on its own.
    void SetCutoff(float frequency, float sampleRate, float damping) {
        CalculateCoefficients(Prewarp(frequency, sampleRate), damping);
    }

    /// `k` is the prewarped cutoff.
    virtual void CalculateCoefficients(float k, float damping) = 0;

protected:
    CRecursiveFilterPassButterworth() : CRecursiveFilter<T>(3, 2) {}

    void SetDelayedSection(const SectionCoefficients& section) {
        this->SetA(1, section.a0);
        this->SetA(2, section.a1);
        this->SetA(3, section.a2);
        this->SetB(1, section.b1);
        this->SetB(2, section.b2);
    }
};

/// The base of the Butterworth sections whose output bends from a level on, so that it never passes full
/// scale. The feedback stays linear.
template <class T>
class CRecursiveFilterPassButterworthSoftSaturate : public CRecursiveFilterPassButterworth<T> {
public:
    /// Hides the linear form, which a reference to a base still reaches.
    T Process(T input) {
        const T linear = CRecursiveFilter<T>::Process(input);
        const T excess = std::abs(linear) - m_fSaturationLevel;
        const T headroom = 1 - m_fSaturationLevel;
        if (excess <= 0) {
            return linear;
        }
        return std::copysign(m_fSaturationLevel + headroom * std::tanh(excess / headroom), linear);
    }

    float m_fSaturationLevel = 0.8f;  ///< from 0 to 1
};

/// One design on one of the two bases above.
template <class Base, SectionCoefficients (*Design)(float k, float damping)>
class ButterworthSection : public Base {
public:
    void CalculateCoefficients(float k, float damping) override {
        this->SetDelayedSection(Design(k, damping));
    }
};

template <class T>
using CRecursiveFilterLowPassButterworth =
    ButterworthSection<CRecursiveFilterPassButterworth<T>, DesignButterworthLowPass>;
template <class T>
using CRecursiveFilterHighPassButterworth =
    ButterworthSection<CRecursiveFilterPassButterworth<T>, DesignButterworthHighPass>;
template <class T>
using CRecursiveFilterPassThroughButterworth =
    ButterworthSection<CRecursiveFilterPassButterworth<T>, DesignButterworthPassThrough>;

template <class T>
using CRecursiveFilterLowPassButterworthSoftSaturate =
    ButterworthSection<CRecursiveFilterPassButterworthSoftSaturate<T>, DesignButterworthLowPass>;
template <class T>
using CRecursiveFilterHighPassButterworthSoftSaturate =
    ButterworthSection<CRecursiveFilterPassButterworthSoftSaturate<T>, DesignButterworthHighPass>;
template <class T>
using CRecursiveFilterPassThroughButterworthSoftSaturate =
    ButterworthSection<CRecursiveFilterPassButterworthSoftSaturate<T>, DesignButterworthPassThrough>;
