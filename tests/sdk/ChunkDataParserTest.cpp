#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "sdk/ChunkDataParser.h"

using namespace std::string_literals;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Record(const std::string& data, std::optional<int32_t> claimedSize = {}) {
    Bytes record(56 + data.size());
    std::ranges::copy(data, record.begin() + 56);
    const int32_t size = claimedSize.value_or(record.size());
    std::memcpy(record.data(), &size, sizeof size);
    return record;
}

const std::string kMarker = "\1\1\1\1";
const std::string kWidth = "f_Width\0\x3F\0\0\0"s;
const std::string kEveryType = kMarker + kWidth + "f_Invert\0\0\0\0\xBF\x80\0\0"s + "l_N\0\xFF\xFF\xFF\xFE"s +
                               "d_Pi\0\0\0\0\x40\x08\0\0\0\0\0\0"s + "s_\0\0\x01\x02\0\0"s;

}  // namespace

TEST(ChunkDataParser, WritesTheStoredLayoutByteForByte) {
    ChunkDataParser parser;
    parser.Add("Width", 0.5f);
    parser.Add("Invert", -1.0f);
    parser.Add("N", int32_t{-2});
    parser.Add("Pi", 3.0);
    parser.Add("", int16_t{0x0102});

    Bytes expected = Record(kEveryType);
    std::fill(&expected[4], &expected[56], 0xEE);  // the header is not the parser's
    Bytes record(parser.TotalSize(), 0xEE);
    EXPECT_FALSE(parser.Write(std::span(record).subspan(1)));
    ASSERT_TRUE(parser.Write(record));
    EXPECT_EQ(record, expected);
}

TEST(ChunkDataParser, FindsFloatsByTheirExactKeyInAnyOrder) {
    ChunkDataParser parser;
    parser.Read(Record(kEveryType));
    ASSERT_EQ(parser.Entries().size(), 5u);
    EXPECT_EQ(std::get<int32_t>(parser.Entries()[2].value), -2);
    EXPECT_EQ(std::get<double>(parser.Entries()[3].value), 3.0);
    EXPECT_EQ(std::get<int16_t>(parser.Entries()[4].value), 0x0102);

    EXPECT_EQ(parser.FindFloat("Invert"), -1.0f);
    EXPECT_EQ(parser.FindFloat("Width"), 0.5f);
    for (const char* key : {"width", "Widt", "f_Width", "N", "Pi"}) {
        EXPECT_FALSE(parser.FindFloat(key)) << key;
    }
}

TEST(ChunkDataParser, ReadsOnlyWhatIsBothClaimedAndThere) {
    const std::string two = kMarker + kWidth + kWidth;
    const std::vector<std::tuple<const char*, Bytes, size_t>> cases = {
        {"nothing", {}, 0},
        {"a bare header", Record(""), 0},
        {"another marker", Record("\1\1\1\2" + kWidth), 0},
        {"a negative size", Record(two, INT32_MIN), 0},
        {"a size within the header", Record(two, 20), 0},
        {"a size that ends early", Record(two, 56 + 4 + 12), 1},
        {"a size past the end", Record(two, INT32_MAX), 2},
        {"a cut value", Record(two.substr(0, two.size() - 1), 1000), 1},
        {"a key without an end", Record(kMarker + kWidth + "f_Widt", 1000), 1},
        {"an unknown type", Record(kMarker + kWidth + "x" + kWidth.substr(1)), 1},
        {"the longest key", Record(kMarker + std::string(255, 'f') + std::string(5, 0)), 1},
        {"a longer one", Record(kMarker + std::string(256, 'f') + std::string(8, 0)), 0},
    };
    for (const auto& [what, record, entries] : cases) {
        ChunkDataParser parser;
        parser.Add("Earlier", 1.0f);
        parser.Read(record);
        EXPECT_EQ(parser.Entries().size(), entries) << what;
    }
}

TEST(ChunkDataParser, NeverTakesMoreFromAMutatedRecordThanItHolds) {
    std::mt19937 random(1);
    const Bytes whole = Record(kEveryType);
    for (int round = 0; round < 50'000; ++round) {
        Bytes mutated = whole;
        for (int i = round % 8; i > 0; --i) {
            mutated[random() % mutated.size()] = random() % 2 ? random() : "\0fdls"[random() % 5];
        }
        // A heap block of just this size, so that the sanitizer sees any step past its end.
        const Bytes record(mutated.data(), mutated.data() + whole.size() - random() % (whole.size() - 59));
        ChunkDataParser parser;
        parser.Read(record);
        ASSERT_LE(parser.TotalSize(), record.size());
    }
}
