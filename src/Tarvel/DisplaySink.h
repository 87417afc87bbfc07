#pragma once

#include "Helpers/base/Lock.h"

inline constexpr float kMeterRangeDb = 60;

/// What the audio call needs of the editor that shows its signal. All calls come from the audio thread.
class DisplaySink {
public:
    /// While false, nothing is analysed and nothing else here is called.
    virtual bool IsOpenForFeed() const = 0;
    /// Held round the two calls below and while the spectrum stores are written.
    virtual VXUI::Lock& FeedLock() = 0;

    /// Once for each audio call. 0 is -60 dB or less, 1 is 0 dB or more.
    virtual void UpdateLevelMeters(float inputLevel, float outputLevel) = 0;
    /// At most once in 1024 frames: the largest absolute output samples since the last time.
    virtual void AddBalanceSample(float left, float right) = 0;

protected:
    ~DisplaySink() = default;
};
