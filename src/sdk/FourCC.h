#pragma once

#include <cstdint>
#include <string>

/// A four-character code as a number, the first character in the highest byte.
consteval int32_t FourCC(const char (&text)[5]) {
    return text[0] << 24 | text[1] << 16 | text[2] << 8 | text[3];
}

inline std::string FourCCText(int32_t code) {
    return {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
            static_cast<char>(code)};
}
