#include <gmock/gmock.h>

#include "Helpers/base/Assert.h"
#include "support/MessageLog.h"

namespace {

TEST(Assert, ASiteThatKeepsFailingIsReportedOnceUntilAnotherFailsOrItIsForgotten) {
    MessageLog log;
    const auto isSmall = [](int count) { return VX_ASSERT_IN("Table::Add", count < 200); };

    EXPECT_TRUE(isSmall(199));
    EXPECT_FALSE(isSmall(200));
    EXPECT_FALSE(isSmall(201));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].title, "Assertion Failed");
    EXPECT_THAT(log.entries[0].text,
                testing::MatchesRegex(".*AssertTest.cpp\\([0-9]+\\): Table::Add expression='count < 200'"));

    AssertionFailed("file", 1, "function", std::string(2000, 'x').c_str());
    isSmall(200);
    ASSERT_EQ(log.entries.size(), 3u);
    EXPECT_EQ(log.entries[1].text.size(), 1023u);

    ForgetReportedAssertion();
    isSmall(200);
    EXPECT_EQ(log.entries.size(), 4u);
}

TEST(Assert, AFailureDuringAReportIsSilentAndOnlyADebugRunIsLogged) {
    int boxes = 0;
    platform::ReplaceMessageBox([&](const platform::Message&) {
        ++boxes;
        AssertionFailed("file", 2, "function", "inner");
        return platform::MessageAnswer::Ok;
    });
    testing::internal::CaptureStderr();
    AssertionFailed("file", 1, "function", "quiet");
    setenv("VEXMO_DEBUG", "1", 1);
    AssertionFailed("file", 1, "function", "outer");
    unsetenv("VEXMO_DEBUG");
    platform::ReplaceMessageBox({});

    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Assertion Failed: 'outer'\r\n");
    EXPECT_EQ(boxes, 2);
}

TEST(Assert, WithoutADisplayTheReportGoesToStderr) {
    testing::internal::CaptureStderr();
    AssertionFailed("Table.cpp", 7, "Table::Add", "count < 200");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Assertion Failed: Table.cpp(7): Table::Add expression='count < 200'\n");
}

}  // namespace
