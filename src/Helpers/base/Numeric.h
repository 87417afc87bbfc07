#pragma once

#include <limits>

/// `value` limited to low ... high. Unlike std::clamp, it takes a NaN as `low`.
template <class T>
constexpr T Limit(T value, T low, T high) {
    return value > low ? (value < high ? value : high) : low;
}

/// Truncates toward zero, and is defined where a cast is not: it saturates, and takes a NaN as 0.
constexpr int Truncate(double value) {
    using Range = std::numeric_limits<int>;
    return value == value ? static_cast<int>(Limit<double>(value, Range::min(), Range::max())) : 0;
}

/// The nearest of `count` evenly spaced steps from 0 to 1; halves round up.
constexpr int ValueToIndex(float value, int count) {
    return Truncate(static_cast<float>(count - 1) * value + 0.5f);
}
