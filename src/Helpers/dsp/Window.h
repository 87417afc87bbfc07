#pragma once

#include <array>
#include <vector>

enum class EWindowType { Rectangle, Hamming, Hann, Blackman, BlackmanHarris };

inline constexpr std::array kWindowNames = {"Rectangle", "Hamming", "Hann", "Blackman", "Blackman-Harris"};

/// The window last applied for one caller. Reserve room in `values` and applying one never allocates.
template <class T>
struct WindowCache {
    std::vector<T> values;
    EWindowType type = EWindowType::Rectangle;
};

/// What is done to a frame before it is transformed. T is float or double.
template <class T>
struct FFT {
    /// Multiplies data[0] ... data[last], both included, by a symmetric window. `cache` may be null.
    static void ApplyWindow(T* data, int last, EWindowType type, WindowCache<T>* cache);
};
