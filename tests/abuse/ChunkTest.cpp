// Settings chunks that are empty, cut short, random or mutated, and chunks that come and go while audio runs.

#include <gmock/gmock.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "Feeds.h"
#include "HostedProcess.h"
#include "Seeded.h"
#include "Settings.h"
#include "Tarvel/Tarvel.h"
#include "sdk/ChunkDataParser.h"
#include "sdk/FourCC.h"
#include "sdk/PlugInEntry.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int kRate = 48000;
constexpr size_t kHeaderSize = sizeof(SFicPlugInChunk);

std::vector<float> ValuesOf(const HostedProcess& process) {
    std::vector<float> values(kProgramParameterCount);
    for (int id = 0; id < kProgramParameterCount; ++id) {
        values[id] = EffectOf(process).getParameter(id);
    }
    return values;
}

/// Every value of a saved chunk, or nothing when it lacks any.
std::optional<std::vector<float>> ValuesIn(const Bytes& record) {
    ChunkDataParser parser;
    parser.Read(record);
    std::vector<float> values;
    for (int id = 0; id < kProgramParameterCount; ++id) {
        const std::optional<float> value = parser.FindFloat(ATarvel::GetParameterKey(id));
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

bool AllInRange(const std::vector<float>& values) {
    return std::ranges::all_of(values, [](float value) { return value >= 0 && value <= 1; });
}

void SetSizeField(Bytes& record, int32_t size) {
    std::memcpy(record.data(), &size, sizeof size);
}

class Chunks : public Seeded {
protected:
    HostedProcess MakeProcess() const {
        return {*group, HostedProcess::FindType(*group, StemFormat::Stereo, StemFormat::Stereo, true), kRate};
    }

    /// A whole chunk with random values.
    Bytes RandomChunk(const HostedProcess& process) {
        return ChangedChunk(process, [&](int id, float) { return HeardSetting(id, random); });
    }

    /// What a broken project or a careless host hands over in place of `whole`.
    Bytes Damaged(const Bytes& whole) {
        Bytes record = whole;
        switch (Between(0, 5)) {
            case 0:  // cut, with a size field that still claims the whole
                record.resize(Between(0, static_cast<int>(whole.size()) - 1));
                break;
            case 1:  // cut, with a size field that agrees
                record.resize(Between(static_cast<int>(kHeaderSize), static_cast<int>(whole.size()) - 1));
                SetSizeField(record, static_cast<int32_t>(record.size()));
                break;
            case 2:  // a size field that lies
                SetSizeField(record, OneOf(std::array{-1, 0, 1, INT32_MAX, INT32_MIN, Between(0, 5000)}));
                break;
            case 3:  // random bytes in the entries
                for (int bytes = Between(1, 16); bytes > 0; --bytes) {
                    record[Between(kHeaderSize, record.size() - 1)] = static_cast<uint8_t>(random());
                }
                break;
            case 4:  // random entries behind a good header and marker
                for (size_t at = kHeaderSize + 4; at < record.size(); ++at) {
                    record[at] = static_cast<uint8_t>(random());
                }
                break;
            default:  // nothing of a chunk at all
                record.resize(Between(0, 2 * static_cast<int>(whole.size())));
                for (uint8_t& byte : record) {
                    byte = static_cast<uint8_t>(random());
                }
        }
        return record;
    }

    const std::unique_ptr<CEffectGroup> group{NewPlugIn()};
};

TEST_F(Chunks, DamagedOnesNeverPassForWholeAndLeaveSettingsThatSaveAndLoadWhole) {
    const HostedProcess process = MakeProcess();
    const HostedProcess other = MakeProcess();
    const Bytes whole = process.SaveChunk();
    Channels audio = process.MakeChannels(256);

    for (int round = 0; round < 400; ++round) {
        const Bytes record = Damaged(whole);
        const PlugInResult result = process.LoadChunk(record);
        const std::optional<std::vector<float>> given = ValuesIn(record);
        if (!given) {
            ASSERT_EQ(result, PlugInResult::MissingChunkKey) << round;
        }
        ASSERT_TRUE(AllInRange(ValuesOf(process))) << round;

        // What is left must survive a save and a load whole.
        ASSERT_EQ(other.LoadChunk(process.SaveChunk()), PlugInResult::Ok) << round;
        ASSERT_EQ(ValuesOf(other), ValuesOf(process)) << round;

        FillWith(audio[0], Feed::Noise, random);
        FillWith(audio[1], Feed::Noise, random);
        process.Render(audio, audio, 0, 256);
        ASSERT_TRUE(AllFinite(audio[0]) && AllFinite(audio[1])) << round;
    }

    Bytes tooSmall(whole.size() - 1);
    for (const std::span<uint8_t> room : {std::span(tooSmall), std::span(tooSmall).first(kHeaderSize), {}}) {
        EXPECT_EQ(process.Process().GetChunk(FourCC("vstp"), room), PlugInResult::BadArgument);
    }
    EXPECT_EQ(process.Process().SetChunk(FourCC("vstP"), whole), PlugInResult::BadArgument);
}

TEST_F(Chunks, ComeAndGoOnOtherThreadsWhileAudioRunsAndEverySavedOneIsWhole) {
    const HostedProcess process = MakeProcess();
    std::vector<Bytes> records;
    for (int i = 0; i < 100; ++i) {
        records.push_back(RandomChunk(process));
        records.push_back(Damaged(records.back()));
    }

    std::atomic<bool> done = false;
    std::thread audio([&, random = Fork()]() mutable {
        Channels channels = process.MakeChannels(2048);
        for (uint32_t position = 0; !done; position += 64) {
            const int frames = static_cast<int>(random() % 2049);
            FillWith(std::span(channels[0]).first(frames), Feed::Noise, random);
            FillWith(std::span(channels[1]).first(frames), Feed::Noise, random);
            process.Render(channels, channels, 0, frames, position);
            ASSERT_TRUE(AllFinite(channels[0]) && AllFinite(channels[1]));
        }
    });
    std::thread saver([&] {
        while (!done) {
            const std::optional<std::vector<float>> saved = ValuesIn(process.SaveChunk());
            ASSERT_TRUE(saved && AllInRange(*saved));
        }
    });
    std::thread loader([&] {
        for (const Bytes& record : records) {
            process.LoadChunk(record);
        }
    });
    for (int i = 0; i < 200; ++i) {
        EffectOf(process).setParameter(Between(0, kProgramParameterCount - 1), Chance(0.5) ? 0.0f : 1.0f);
    }
    loader.join();
    done = true;
    saver.join();
    audio.join();
    EXPECT_TRUE(AllInRange(ValuesOf(process)));
}

TEST_F(Chunks, ASavedOneGivesANewInstanceTheSameValuesAndTheSameSound) {
    for (int round = 0; round < 12; ++round) {
        const HostedProcess saved = MakeProcess();
        ATarvel& effect = EffectOf(saved);
        for (int change = Between(1, 200); change > 0; --change) {
            const int id = Between(0, kProgramParameterCount - 1);
            effect.setParameter(id, HeardSetting(id, random));
        }
        if (Chance(0.3)) {
            effect.SwitchABProgram();
        }
        const HostedProcess loaded = MakeProcess();
        ASSERT_EQ(loaded.LoadChunk(saved.SaveChunk()), PlugInResult::Ok);
        ASSERT_EQ(ValuesOf(loaded), ValuesOf(saved)) << round;

        Channels first = saved.MakeChannels(48000);
        FillWith(first[0], Feed::Noise, random);
        FillWith(first[1], Feed::Noise, random);
        const Channels input = first;
        Channels second = first;
        for (int offset = 0; offset < 48000;) {
            const int frames = std::min(Between(0, 4096), 48000 - offset);
            saved.Render(first, first, offset, frames, offset);
            loaded.Render(second, second, offset, frames, offset);
            offset += frames;
        }
        ASSERT_EQ(first, second) << round;
        EXPECT_NE(first, input) << "the effect was at work in round " << round;
    }
}

}  // namespace
