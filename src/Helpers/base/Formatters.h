#pragma once

#include <string_view>

// The three formatters share one buffer for each thread: a text lasts until that thread's next call of any.

enum class EFrequencyStringFormat {
    OneDecimal = 0,  ///< 440Hz, 9.5kHz, 12.4kHz
    Short = 1,       ///< 440Hz, 9.5kHz, 12kHz
};

const char* FrequencyString(float hz, EFrequencyStringFormat format = EFrequencyStringFormat::OneDecimal);

/// A linear amplitude in decibels: -6.0dB, -20dB, -INF.
const char* DbString(float linear);

/// A balance from 0 over 0.5 to 1: L100, 0, R100.
const char* LRPanString(float value);

/// The number that `text` begins with (0 when none), times 1000 when a k or K stands anywhere in it.
float ParseValueWithK(std::string_view text);
