#include <gmock/gmock.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <future>
#include <random>

#include "Tarvel/Tarvel.h"
#include "host_adapter/Fixtures.h"
#include "sdk/ChunkDataParser.h"
#include "support/Signals.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int kCount = 64;
constexpr int32_t kProgram = FourCC("vstp");

Bytes Save(const Instance& instance) {
    Bytes record;
    EXPECT_EQ(instance->SaveChunk(instance->ChunkKinds()[0], &record), PlugInResult::Ok);
    return record;
}

std::vector<float> Values(const Instance& instance) {
    std::vector<float> values(kCount);
    for (int id = 0; id < kCount; ++id) {
        values[id] = instance->CustomUI()->GetParameterValue(id);
    }
    return values;
}

/// A record with the keys in reverse order, and without the key of `leftOut`.
Bytes RecordOf(const std::vector<float>& values, int leftOut = -1) {
    ChunkDataParser parser;
    for (int id = kCount - 1; id >= 0; --id) {
        if (id != leftOut) {
            parser.Add(ATarvel::GetParameterKey(id), values[id]);
        }
    }
    Bytes record(parser.TotalSize());
    parser.Write(record);
    return record;
}

/// Settings as a user can reach them, with ranges pushed together and against the ends of their scales.
void EditAtRandom(const Instance& instance, std::mt19937& random) {
    for (int edit = 0; edit < 150; ++edit) {
        const float value = std::uniform_real_distribution(-0.2f, 1.2f)(random);
        instance->CustomUI()->SetParameter(static_cast<int>(random() % kCount),
                                           std::clamp(value, 0.0f, 1.0f));
    }
}

}  // namespace

TEST(Chunk, HoldsEveryParameterUnderItsKeyBeforeAnyViewRequest) {
    const Instance instance("RTac");
    const Bytes record = Save(instance);

    SFicPlugInChunk header;
    std::memcpy(&header, record.data(), sizeof header);
    EXPECT_EQ(header.size, std::ssize(record));
    EXPECT_EQ(FourCCText(header.chunkId), "vstp");
    EXPECT_STREQ(header.name.data(), "Program");

    // The marker, then the first entry: its prefixed key, a zero and the value in big-endian order.
    std::string start("\1\1\1\1f_Width\0", 12);
    for (const int shift : {24, 16, 8, 0}) {
        start += static_cast<char>(std::bit_cast<uint32_t>(Values(instance)[0]) >> shift);
    }
    EXPECT_EQ(std::string(record.begin() + 56, record.begin() + 56 + 16), start);
    size_t size = 56 + 4;
    for (int id = 0; id < kCount; ++id) {
        size += (2 + std::strlen(ATarvel::GetParameterKey(id)) + 1 + 3) / 4 * 4 + 4;
    }
    EXPECT_EQ(record.size(), size);

    ChunkDataParser parser;
    parser.Read(record);
    ASSERT_EQ(parser.Entries().size(), kCount);
    for (int id = 0; id < kCount; ++id) {
        EXPECT_EQ(parser.Entries()[id].key, ATarvel::GetParameterKey(id));
        EXPECT_EQ(std::get<float>(parser.Entries()[id].value), Values(instance)[id]);
    }

    Bytes tooSmall(record.size() - 1);
    EXPECT_NE(instance->GetChunk(kProgram, tooSmall), PlugInResult::Ok);
    EXPECT_NE(instance->SetChunk(FourCC("none"), record), PlugInResult::Ok);
}

TEST(Chunk, AnySettingsLoadExactlyOverAnyOthers) {
    std::mt19937 random(1);
    const Instance from("RTac");
    const Instance to("ASah");
    Save(from);
    for (int round = 0; round < 2000; ++round) {
        EditAtRandom(from, random);
        ASSERT_EQ(to->SetChunk(kProgram, Save(from)), PlugInResult::Ok);
        ASSERT_EQ(Values(to), Values(from)) << round;
        EditAtRandom(to, random);
    }
}

TEST(Chunk, RestoresExactlyWhatTheEffectWouldNotTakeOneValueAtATime) {
    // The B half keeps no ranges apart and no solo exclusive, and A/B brings such a setting to the front.
    const Instance from("RTac");
    const Instance to("RTac");
    Save(from);
    Save(to);
    for (const ParamId id : {ParamId::IidFocusLower, ParamId::IidFocusUpper, ParamId::ItdLowBound,
                             ParamId::SoloLeft, ParamId::SoloRight}) {
        from->CustomUI()->SetParameter(Id(id) + kSettingCount, 1);
    }
    from->CustomUI()->GetEffect()->SwitchABProgram();
    ASSERT_EQ(to->SetChunk(kProgram, Save(from)), PlugInResult::Ok);
    EXPECT_EQ(Values(to), Values(from));
}

TEST(Chunk, AMissingKeyOrANaNStopsTheLoadThere) {
    const Instance instance("RTac");
    const Bytes start = Save(instance);
    std::vector<float> expected = Values(instance);
    std::fill_n(expected.begin(), 10, 0.25f);

    std::vector<float> values(kCount, 0.25f);
    const Bytes withoutKey = RecordOf(values, 10);
    values[10] = NAN;
    for (const Bytes& record : {withoutKey, RecordOf(values)}) {
        instance->SetChunk(kProgram, start);
        EXPECT_EQ(static_cast<int>(instance->SetChunk(kProgram, record)), -77);
        EXPECT_EQ(Values(instance), expected);
    }
    EXPECT_EQ(static_cast<int>(instance->SetChunk(kProgram, {})), -77);
}

TEST(Chunk, MutatedRecordsLeaveEveryValueInRange) {
    const Instance instance("RTac");
    const Bytes whole = Save(instance);
    std::vector<float> values = Values(instance);
    values[0] = INFINITY;
    values[2] = -3;
    ASSERT_EQ(instance->SetChunk(kProgram, RecordOf(values)), PlugInResult::Ok);
    EXPECT_EQ(Values(instance)[0], 1);
    EXPECT_EQ(Values(instance)[2], 0);

    std::mt19937 random(2);
    for (int round = 0; round < 3000; ++round) {
        Bytes record(whole.data(), whole.data() + (round % 4 ? whole.size() : 1 + random() % whole.size()));
        for (int i = round % 6; i > 0; --i) {
            record[random() % record.size()] = random();
        }
        instance->SetChunk(kProgram, record);
        ASSERT_TRUE(std::ranges::all_of(Values(instance), [](float v) { return v >= 0 && v <= 1; })) << round;
    }
}

TEST(Chunk, ComesAndGoesOnOtherThreadsWhileAudioRuns) {
    // Tempo-synced dynamics make the threads that load ask the host for its time, as the audio thread does.
    std::vector<float> values(kCount, 1.0f);
    const Bytes record = RecordOf(values);
    const Instance instance("RTac");
    const auto loadAndSave = [&] {
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(instance->SetChunk(kProgram, record), PlugInResult::Ok);
            EXPECT_EQ(Save(instance).size(), record.size());
        }
    };
    const std::array loaders = {std::async(std::launch::async, loadAndSave),
                                std::async(std::launch::async, loadAndSave)};
    for (const auto& loader : loaders) {
        for (uint32_t position = 0; loader.wait_for(std::chrono::seconds(0)) != std::future_status::ready;) {
            std::vector<float> left = signals::Sine(64, 440, Instance::kRate);
            std::vector<float> right = left;
            std::array buffers = {left.data(), right.data()};
            instance.RealTime().Render(buffers.data(), buffers.data(), 64, position += 64);
            ASSERT_TRUE(std::isfinite(signals::Rms(left) + signals::Rms(right)));
        }
    }
}
