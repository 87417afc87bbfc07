#pragma once

#include <string_view>

// Lines for the debugger output. Each ends with "\r\n" and is cut to 255 characters. Nothing allocates.

void DebugLog(std::string_view text);
void DebugLogInt(int value);
[[gnu::format(printf, 1, 2)]] void DebugLogFormat(const char* format, ...);

template <class First, class Second>
void DebugLogFormat2(const char* format, First first, Second second) {
    DebugLogFormat(format, first, second);
}
