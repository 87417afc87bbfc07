#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

/// Stores `value` in every 32-bit word when `bytes` is a whole number of words, else its low byte in every
/// byte.
inline void my_memset(void* dst, int value, size_t bytes) {
    auto* out = static_cast<char*>(dst);
    if (value == 0 || bytes % sizeof value != 0) {
        std::fill_n(out, bytes, static_cast<char>(value));
        return;
    }
    for (size_t offset = 0; offset < bytes; offset += sizeof value) {
        std::memcpy(out + offset, &value, sizeof value);
    }
}

/// The ranges must not overlap.
inline void my_memcpy(void* dst, const void* src, size_t bytes) {
    std::copy_n(static_cast<const char*>(src), bytes, static_cast<char*>(dst));
}

/// Copies `count` elements, converting each. The ranges must not overlap.
template <class Source, class Dest>
void my_typed_memcpy(Dest* dst, const Source* src, int count) {
    std::copy_n(src, count, dst);
}
