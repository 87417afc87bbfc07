#include "Helpers/base/Text.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

std::string_view TextOf(std::span<const char> buffer) {
    return {buffer.begin(), std::ranges::find(buffer, '\0')};
}

std::string_view CopyText(std::span<char> buffer, std::string_view text) {
    if (buffer.empty()) {
        return {};
    }
    const size_t length = std::min(text.size(), buffer.size() - 1);
    std::char_traits<char>::move(buffer.data(), text.data(), length);
    buffer[length] = '\0';
    return {buffer.data(), length};
}

std::string_view FormatTextV(std::span<char> buffer, const char* format, std::va_list arguments) {
    if (std::vsnprintf(buffer.data(), buffer.size(), format, arguments) < 0) {
        return CopyText(buffer, "");
    }
    return TextOf(buffer);
}

std::string_view FormatText(std::span<char> buffer, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const std::string_view text = FormatTextV(buffer, format, arguments);
    va_end(arguments);
    return text;
}

const char* FormatToStaticBuffer(const char* format, ...) {
    thread_local std::array<char, 1024> buffer;
    // An argument may be the previous result.
    decltype(buffer) scratch;
    std::va_list arguments;
    va_start(arguments, format);
    CopyText(buffer, FormatTextV(scratch, format, arguments));
    va_end(arguments);
    return buffer.data();
}
