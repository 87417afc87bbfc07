#include "Helpers/dsp/RunningStatistics.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

CRunningCalc::CRunningCalc(int length) : m_values(std::max(length, 1)) {}

void CRunningCalc::Reset() {
    std::ranges::fill(m_values, 0.0f);
    m_fResult = 0;
    m_nCount = m_nWriteIndex = 0;
}

void CRunningCalc::GetMinMax(float* minimum, float* maximum) const {
    // An empty window is all zeros.
    const auto [low, high] = std::ranges::minmax(std::span(m_values).first(std::max(m_nCount, 1)));
    *minimum = low;
    *maximum = high;
}

float CRunningCalc::Push(float value) {
    const int length = static_cast<int>(m_values.size());
    const float leaving = std::exchange(m_values[m_nWriteIndex], value);
    m_nWriteIndex = (m_nWriteIndex + 1) % length;
    m_nCount = std::min(m_nCount + 1, length);
    return leaving;
}

void CRunningAverage::AddValue(float value) {
    const float sum = m_fResult * Count();
    const float leaving = Push(value);
    m_fResult = (value + (sum - leaving)) / Count();
}

void CRunningSD::AddValue(float value, float mean) {
    const float square = (value - mean) * (value - mean);
    // Rounding can make what leaves the window larger than the whole sum.
    m_fResult = square + std::max(m_fResult - Push(square), 0.0f);
}

float CRunningSD::GetValue() const {
    return Count() > 0 ? std::sqrt(m_fResult / Count()) : 0;
}
