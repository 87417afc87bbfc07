#pragma once

/// Counts the frames to a control step that recurs, whatever the lengths of the host's blocks.
class Countdown {
public:
    constexpr Countdown(int first, int period) : m_nLeft(first), m_nPeriod(period) {}

    int FramesLeft() const { return m_nLeft; }
    /// At most `FramesLeft`.
    void Pass(int frames) { m_nLeft -= frames; }

    /// True once when the step is due; the next period starts then.
    bool Fire() {
        if (m_nLeft > 0) {
            return false;
        }
        m_nLeft = m_nPeriod;
        return true;
    }

private:
    int m_nLeft;
    int m_nPeriod;
};
