#pragma once

#include <vector>

/// A window over the latest values of a series, with one running result.
class CRunningCalc {
public:
    /// The window holds at least one value.
    explicit CRunningCalc(int length);
    virtual ~CRunningCalc() = default;

    virtual void Reset();

    /// Over the window; both 0 while it is empty.
    void GetMinMax(float* minimum, float* maximum) const;

protected:
    /// Returns the value that leaves the window to make room: 0 until it is full.
    float Push(float value);

    float Count() const { return static_cast<float>(m_nCount); }

    float m_fResult = 0;

private:
    std::vector<float> m_values;
    int m_nCount = 0;
    int m_nWriteIndex = 0;
};

/// The mean of the window.
class CRunningAverage : public CRunningCalc {
public:
    using CRunningCalc::CRunningCalc;

    void AddValue(float value);
    float GetValue() const { return m_fResult; }
};

/// The standard deviation of values around the means that come with them. Its window, and so `GetMinMax`,
/// holds the squared deviations.
class CRunningSD : public CRunningCalc {
public:
    using CRunningCalc::CRunningCalc;

    void AddValue(float value, float mean);
    float GetValue() const;
};
