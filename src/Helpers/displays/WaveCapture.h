#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

/// The trigger of an oscilloscope. Once armed, it waits for the left channel to fall through zero and records
/// a fixed number of points of both channels, thinned out so that they span about a period if that is longer.
class WaveCapture {
public:
    using Traces = std::array<std::vector<float>, 2>;

    explicit WaveCapture(int points);

    /// From any thread. The period is in samples.
    void Arm(int period);
    /// 0 until it is first armed.
    int Period() const { return m_nPeriod; }

    /// True when the block completes a recording, which `Recorded` then holds until the next call.
    bool Feed(const float* left, const float* right, int count);
    const Traces& Recorded() const { return m_traces; }

private:
    std::optional<int> FindTrigger(float before, const float* left, int count, int period);

    std::atomic<int> m_nPeriod = 0;      ///< written by `Arm`
    std::atomic<bool> m_bArmed = false;  ///< set by `Arm`, cleared by the feeder

    Traces m_traces;
    float m_fLastLeft = 0;
    int m_nRecorded = 0;
    int m_nStep = 1;
    int m_nResumeAt = 0;          ///< the next point's place in the next block
    int64_t m_nSinceCapture = 0;  ///< in samples
    int64_t m_nWaited = 0;        ///< of those, while armed
};
