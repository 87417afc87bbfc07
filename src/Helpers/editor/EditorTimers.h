#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

// The editor's dealings with ticks, which are milliseconds and wrap.

/// The tick after which something is to happen, if anything is.
class DueTick {
public:
    void Set(uint32_t tick) { m_tick = tick; }
    void Clear() { m_tick.reset(); }
    bool HasPassed(uint32_t now) const { return m_tick && static_cast<int32_t>(now - *m_tick) > 0; }

private:
    std::optional<uint32_t> m_tick;
};

/// The smoothed interval between draws.
class FrameRateMeter {
public:
    void NoteDraw(uint32_t now) {
        if (m_nLastDrawTick != 0) {
            const auto interval = static_cast<float>(std::min(now - m_nLastDrawTick, kLongestIntervalMs));
            m_fAvgFrameMs = kKeep * m_fAvgFrameMs + kTake * interval;
        }
        m_nLastDrawTick = now;
    }

    float AverageMs() const { return m_fAvgFrameMs; }
    /// 0 until an interval has been measured.
    float FramesPerSecond() const { return m_fAvgFrameMs > 0.0f ? kMsPerSecond / m_fAvgFrameMs : 0.0f; }

private:
    static constexpr uint32_t kLongestIntervalMs = 1000;
    static constexpr float kMsPerSecond = 1000.0f;
    static constexpr float kKeep = 0.99f;
    static constexpr float kTake = 0.01f;

    float m_fAvgFrameMs = 0.0f;
    uint32_t m_nLastDrawTick = 0;  ///< 0 before the first draw
};
