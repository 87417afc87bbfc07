#include <gtest/gtest.h>

#include <string>

#include "Helpers/base/Memory.h"

namespace {

TEST(Memory, AFillIsWordWiseOnlyOverWholeWords) {
    constexpr int kWord = 0x64636261;
    std::string bytes(13, '.');
    my_memset(bytes.data(), kWord, 12);
    EXPECT_EQ(bytes, "abcdabcdabcd.");
    my_memset(bytes.data(), kWord, 10);
    EXPECT_EQ(bytes, "aaaaaaaaaacd.");
}

}  // namespace
