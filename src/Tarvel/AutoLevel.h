#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "Tarvel/path/Peaks.h"

/// Watches the input and the output for three seconds, to find the trim that makes their peaks equal.
class AutoLevel {
public:
    static constexpr uint32_t kDurationMs = 3000;
    /// The gain of a trim setting of 1.
    static constexpr float kLargestTrim = 2;

    /// From any thread. A measurement that is running goes on.
    void Start();
    /// From any thread. 0 while nothing is measured.
    uint32_t StartTick() const { return m_nStartTick; }

    /// On the audio thread. Answers the peaks of the whole measurement when it ends.
    std::optional<Peaks> Measure(const Peaks& peaks);

    /// The trim setting for one channel; none when either side was silent.
    static std::optional<float> Amount(float inputPeak, float outputPeak);

private:
    std::atomic<uint32_t> m_nStartTick{0};  // set by the editor, cleared by the audio thread
    Peaks m_peaks;
};
