#include <gmock/gmock.h>

#include <array>
#include <string>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "support/FreshProcess.h"

namespace {

TEST(Text, IsCutToFitAndTerminated) {
    std::array<char, 6> buffer;
    buffer.fill('#');
    const std::span<char> firstFour = std::span(buffer).first(4);

    EXPECT_EQ(CopyText(firstFour, "abcdef"), "abc");
    EXPECT_EQ(FormatText(firstFour, "%i", 123456), "123");
    EXPECT_EQ(CopyText({}, "abc"), "");
    EXPECT_THAT(buffer, testing::ElementsAre('1', '2', '3', '\0', '#', '#'));
}

TEST(Text, TheStaticBufferIsBoundedAndMayBeItsOwnArgument) {
    EXPECT_STREQ(FormatToStaticBuffer("<%s>", FormatToStaticBuffer("%.1f", 0.5f)), "<0.5>");
    EXPECT_EQ(std::string(FormatToStaticBuffer("%2000i", 1)).size(), 1023u);
}

TEST(SourceStamps, AreAppendedNewestFirstInWholeLines) {
    // A stamp is registered once in a process, and stays.
    InAFreshProcess([] {
        static CSourceStamp older;
        static CSourceStamp newer;
        RegisterSourceStamp(&older, "older");
        RegisterSourceStamp(&newer, "newer");

        const std::string both = "Built:\tnewer\r\n\tolder\r\n";
        const auto listedIn = [](size_t size) {
            std::string buffer = "Built:";
            buffer.resize(size);
            FormatSourceStamps(buffer);
            return std::string(TextOf(buffer));
        };
        EXPECT_EQ(listedIn(both.size() + 1), both);
        EXPECT_EQ(listedIn(both.size()), "Built:\tnewer\r\n");
        EXPECT_THAT(
            listedIn(1 << 16),
            testing::ContainsRegex("\tHelpers/base/Text\\.cpp:\t\tcompiled[0-9:]{8} .*,\tlast modified "));
    });
}

}  // namespace
