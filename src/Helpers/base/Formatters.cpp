#include "Helpers/base/Formatters.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"

VX_SOURCE_STAMP();

namespace {

constexpr float kKilo = 1000.0f;
constexpr float kTwoDigits = 10.0f;

const char* Format(const char* format, float number) {
    thread_local std::array<char, 64> buffer;
    return FormatText(buffer, format, number).data();
}

}  // namespace

const char* FrequencyString(float hz, EFrequencyStringFormat format) {
    if (!(hz >= kKilo)) {
        return Format("%.0fHz", hz);
    }
    const float kilohertz = hz / kKilo;
    const bool whole = format == EFrequencyStringFormat::Short && kilohertz >= kTwoDigits;
    return Format(whole ? "%.0fkHz" : "%.1fkHz", kilohertz);
}

const char* DbString(float linear) {
    if (linear <= 0.0f) {
        return "-INF";
    }
    const float decibels = 20.0f * std::log(linear) / std::log(10.0f);
    return Format(std::abs(decibels) < kTwoDigits ? "%.1fdB" : "%.0fdB", decibels);
}

const char* LRPanString(float value) {
    constexpr float kCentre = 0.5f;
    constexpr float kPercentPerUnit = 200.0f;
    if (value == kCentre) {
        return "0";
    }
    return Format(value < kCentre ? "L%.0f" : "R%.0f", std::abs(value - kCentre) * kPercentPerUnit);
}

float ParseValueWithK(std::string_view text) {
    std::array<char, 256> terminated;
    const float number = std::strtof(CopyText(terminated, text).data(), nullptr);
    return text.find_first_of("kK") != text.npos ? number * kKilo : number;
}
