#pragma once

#include <array>
#include <span>

// Keys are counted as on a piano: 1 is A0 and 49 is A4, at 440 Hz.

inline constexpr int kConcertKey = 49;
inline constexpr float kConcertPitch = 440;

using NoteName = std::array<char, 11>;

int NearestKey(float frequency);
float KeyFrequency(int key);

/// Writes a name such as "C#4", or nothing outside the keys 1 ... 300, and answers whether the note is a C.
bool FrequencyToNoteName(std::span<char> text, int key);
