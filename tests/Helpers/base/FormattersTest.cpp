#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Helpers/base/Formatters.h"

namespace {

TEST(Formatters, ChooseUnitAndPrecisionBySize) {
    constexpr auto kShort = EFrequencyStringFormat::Short;
    const std::pair<std::string, const char*> cases[] = {
        {FrequencyString(std::numeric_limits<float>::quiet_NaN()), "nanHz"},
        {FrequencyString(999.4f), "999Hz"},
        {FrequencyString(1000), "1.0kHz"},
        {FrequencyString(12400), "12.4kHz"},
        {FrequencyString(12400, kShort), "12kHz"},
        {FrequencyString(9500, kShort), "9.5kHz"},
        {DbString(1), "0.0dB"},
        {DbString(0.5f), "-6.0dB"},
        {DbString(0.1f), "-20dB"},
        {DbString(2), "6.0dB"},
        {DbString(0), "-INF"},
        {DbString(-1), "-INF"},
        {LRPanString(0.5f), "0"},
        {LRPanString(0), "L100"},
        {LRPanString(0.75f), "R50"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(text, expected);
    }
}

TEST(Formatters, AKAnywhereInATypedNumberMeansThousands) {
    EXPECT_EQ(ParseValueWithK("440"), 440);
    EXPECT_EQ(ParseValueWithK(" 2.5 KHz"), 2500);
    EXPECT_EQ(ParseValueWithK("loud"), 0);
    EXPECT_EQ(ParseValueWithK(std::string_view("12k").substr(0, 1)), 1);
}

}  // namespace
