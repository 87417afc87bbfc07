#pragma once

#include <algorithm>
#include <cmath>
#include <span>

/// A value for each channel: two samples, two gains, two peaks.
struct Stereo {
    float left = 0;
    float right = 0;

    friend Stereo operator+(Stereo a, Stereo b) { return {a.left + b.left, a.right + b.right}; }
    friend Stereo operator*(Stereo a, Stereo b) { return {a.left * b.left, a.right * b.right}; }
    friend Stereo operator*(Stereo a, float b) { return {a.left * b, a.right * b}; }

    float Larger() const { return std::max(left, right); }
};

inline Stereo Max(Stereo a, Stereo b) {
    return {std::max(a.left, b.left), std::max(a.right, b.right)};
}

inline Stereo Abs(Stereo a) {
    return {std::abs(a.left), std::abs(a.right)};
}

/// `from` at a mix of 0, `to` at 1. For lanes, `mix` may be a mix for each.
template <class T, class Mix = float>
T Crossfade(T from, T to, Mix mix) {
    return from * (1 - mix) + to * mix;
}

/// Frames between two control steps. Every stage works on a run, in place.
using Run = std::span<Stereo>;
using ConstRun = std::span<const Stereo>;

/// Gains and levels are brought up to date after this many frames. The input and output stages work in
/// pieces within one sub-block, so none of theirs is longer.
inline constexpr int kSubBlockFrames = 128;
/// The audio call cuts every run at this length, besides at each control step, so no stage between the input
/// and the output is given a longer one. Such stages keep runs of it on the stack.
inline constexpr int kLongestRun = 2 * kSubBlockFrames + 1;
/// Glides move, and bands and delays start their crossfades, once in this many frames.
inline constexpr int kGlideFrames = 1024;
/// How far such a crossfade moves in each frame.
inline constexpr float kFadeStep = 1.0f / kGlideFrames;
/// The longest delay of any line, in frames.
inline constexpr int kMaxDelay = 65536;
