#pragma once

#include <atomic>
#include <cstdint>

/// A smoothed stopwatch. One thread measures; any thread may read.
class CTimeTracker {
public:
    void Start();
    void Stop();
    /// Adds one duration, in counts of the performance counter.
    void AddSample(float ticks);

    /// Both in microseconds. The peak decays by 0.1 % for each sample.
    float Average() const { return m_fAverage; }
    float Peak() const { return m_fPeak; }

private:
    int64_t m_nStart = 0;
    int m_nSettlingSamples = 0;
    std::atomic<float> m_fAverage{0.0f};  // written by the measuring thread
    std::atomic<float> m_fPeak{0.0f};     // written by the measuring thread
};
