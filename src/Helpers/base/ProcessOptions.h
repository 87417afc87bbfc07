#pragma once

#include <atomic>
#include <cstdint>

// Switches that all effects and editors of a process share.

inline constexpr uint32_t kNormalFrameIntervalMs = 10;
inline constexpr uint32_t kLimitedFrameIntervalMs = 100;

/// Time between two idle passes of an editor. Raised by the thread that constructs an effect.
inline std::atomic<uint32_t> g_nFrameIntervalMs{kNormalFrameIntervalMs};

/// Whether the audio call times itself. Written by an editor when it builds its front view.
inline std::atomic<bool> g_bProfiling{false};
