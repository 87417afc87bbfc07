#pragma once

#include "Helpers/dsp/FilterDesign.h"
#include "Tarvel/path/Lanes.h"

/// A second-order section, or with `Lanes` four of them side by side. It is small enough for a loop to work
/// on a local copy, which then lives in registers. Silent until it is tuned; tuning keeps the history.
template <class T>
class Section {
public:
    void Tune(const SectionCoefficients& c) {
        m_a0 = c.a0;
        m_a1 = c.a1;
        m_a2 = c.a2;
        m_b1 = c.b1;
        m_b2 = c.b2;
    }

    void TuneLane(int lane, const SectionCoefficients& c) {
        m_a0[lane] = c.a0;
        m_a1[lane] = c.a1;
        m_a2[lane] = c.a2;
        m_b1[lane] = c.b1;
        m_b2[lane] = c.b2;
    }

    /// One lane as a section of its own, and back, history and all, so that a loop can run unrelated
    /// sections side by side in one vector.
    Section<float> Lane(int lane) const {
        Section<float> one;
        one.m_a0 = m_a0[lane];
        one.m_a1 = m_a1[lane];
        one.m_a2 = m_a2[lane];
        one.m_b1 = m_b1[lane];
        one.m_b2 = m_b2[lane];
        one.m_x1 = m_x1[lane];
        one.m_x2 = m_x2[lane];
        one.m_y1 = m_y1[lane];
        one.m_y2 = m_y2[lane];
        return one;
    }

    void SetLane(int lane, const Section<float>& one) {
        m_a0[lane] = one.m_a0;
        m_a1[lane] = one.m_a1;
        m_a2[lane] = one.m_a2;
        m_b1[lane] = one.m_b1;
        m_b2[lane] = one.m_b2;
        m_x1[lane] = one.m_x1;
        m_x2[lane] = one.m_x2;
        m_y1[lane] = one.m_y1;
        m_y2[lane] = one.m_y2;
    }

    T Process(T x) {
        const T y = m_a0 * x + m_a1 * m_x1 + m_a2 * m_x2 + m_b1 * m_y1 + m_b2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    template <class>
    friend class Section;

    T m_a0{}, m_a1{}, m_a2{}, m_b1{}, m_b2{};
    T m_x1{}, m_x2{}, m_y1{}, m_y2{};
};

/// How the band filters of both channels share four lanes.
enum BandLane { kRejectLeft, kRejectRight, kPassLeft, kPassRight };
