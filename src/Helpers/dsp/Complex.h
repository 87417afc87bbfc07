#pragma once

/// One bin of a spectrum. The spectrum of n real samples has n / 2 + 1 of them; the first and the last are
/// real.
template <class T>
struct Complex {
    T re;
    T im;

    /// The products are formed in double precision.
    constexpr Complex& operator*=(const Complex& other) {
        const double a = re;
        const double b = im;
        return *this = {static_cast<T>(a * other.re - b * other.im),
                        static_cast<T>(a * other.im + b * other.re)};
    }

    friend constexpr Complex operator*(Complex left, const Complex& right) { return left *= right; }
};
