#pragma once

#include <cstdarg>
#include <span>
#include <string_view>

// Texts in fixed buffers. Whatever is written is cut to fit and terminated; nothing allocates.

/// The text up to the terminator, or the whole buffer when it has none.
std::string_view TextOf(std::span<const char> buffer);

/// These answer the text as it now stands in `buffer`.
std::string_view CopyText(std::span<char> buffer, std::string_view text);
[[gnu::format(printf, 2, 3)]] std::string_view FormatText(std::span<char> buffer, const char* format, ...);
[[gnu::format(printf, 2, 0)]] std::string_view FormatTextV(std::span<char> buffer, const char* format,
                                                           std::va_list arguments);

/// Formats into a 1024-byte buffer of the calling thread, which its next call overwrites.
[[gnu::format(printf, 1, 2)]] const char* FormatToStaticBuffer(const char* format, ...);
