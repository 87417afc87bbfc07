#include "host_adapter/DebugLog.h"

#include <array>
#include <cstdarg>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "platform/DebugOutput.h"

VX_SOURCE_STAMP();

namespace {

using Line = std::array<char, 256>;
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

void DebugLog(std::string_view text) {
    Line line{};
    const size_t length = CopyText(std::span(line).first(line.size() - kLineEnd.size()), text).size();
    CopyText(std::span(line).subspan(length), kLineEnd);
    platform::DebugOutput(TextOf(line));
}

void DebugLogInt(int value) {
    DebugLogFormat("%i", value);
}

void DebugLogFormat(const char* format, ...) {
    Line line{};
    std::va_list arguments;
    va_start(arguments, format);
    DebugLog(FormatTextV(line, format, arguments));
    va_end(arguments);
}
