// Settings, block lengths, rates and samples that no sensible host would give, in every format.

#include <gmock/gmock.h>

#include <array>
#include <cstring>
#include <limits>

#include "Feeds.h"
#include "HostedProcess.h"
#include "Seeded.h"
#include "Tarvel/Tarvel.h"
#include "sdk/PlugInEntry.h"

namespace {

constexpr std::array kRates = {8000,  11025, 16000,  22050,  32000,  44100, 48000,
                               88200, 96000, 176400, 192000, 352800, 384000};
constexpr int kLongestBlock = 16384;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// Besides the settings, the options and ids that are nothing at all.
constexpr std::array kOtherIds = {Id(ParamId::CacheTextures),
                                  Id(ParamId::Analysis),
                                  Id(ParamId::ProfilingInfo),
                                  -1,
                                  kProgramParameterCount,
                                  2999,
                                  9099,
                                  9199,
                                  10001,
                                  10003};

class Audio : public Seeded {
protected:
    /// Mostly what hosts use, often the extremes.
    int BlockLength() {
        switch (Between(0, 3)) {
            case 0: return Between(0, 16);
            case 1: return 1 << Between(5, 14);
            case 2: return Between(kLongestBlock - 16, kLongestBlock);
            default: return Between(0, kLongestBlock);
        }
    }

    int Rate() { return Chance(0.5) ? OneOf(kRates) : Between(kRates.front(), kRates.back()); }

    int SettingId() { return Chance(0.9) ? Between(0, kProgramParameterCount - 1) : OneOf(kOtherIds); }

    /// The ends of the range and values between them; now and then what a broken host sends.
    float Value() {
        static constexpr std::array kWild = {-1.0f, 2.0f, 1e30f, -kInfinity, kInfinity, kNaN};
        switch (Between(0, 9)) {
            case 0:
            case 1: return 0;
            case 2:
            case 3: return 1;
            case 4: return OneOf(kWild);
            default: return std::uniform_real_distribution(0.0f, 1.0f)(random);
        }
    }

    /// Plays `blocks` blocks of random length and feed, changing settings between them, and expects only
    /// finite samples out of every output.
    void Abuse(const HostedProcess& process, int blocks, bool changeSettings) {
        ATarvel& effect = EffectOf(process);
        Channels input = process.MakeChannels(kLongestBlock);
        Channels separate = process.MakeChannels(kLongestBlock);
        uint32_t position = 0;
        for (int block = 0; block < blocks; ++block) {
            for (int changes = changeSettings ? Between(0, 4) : 0; changes > 0; --changes) {
                effect.setParameter(SettingId(), Value());
            }
            // Some hosts tell of a new rate between blocks, and not always a sensible one.
            if (changeSettings && Chance(0.05)) {
                static constexpr std::array kWildRates = {0.0f, -48000.0f, 1.0f,     100.0f,
                                                          1e7f, kNaN,      kInfinity};
                effect.setSampleRate(Chance(0.5) ? static_cast<float>(Rate()) : OneOf(kWildRates));
            }
            const int frames = BlockLength();
            const Feed feed = OneOf(kFeeds);
            for (std::vector<float>& channel : input) {
                FillWith(std::span(channel).first(frames), feed, random);
            }
            const Channels fed = input;
            const bool inPlace = Chance(0.5);
            Channels& output = inPlace ? input : separate;
            process.Render(input, output, 0, frames, position);
            position += frames;
            ExpectProcessedAndPassed(fed, output, process.Outputs(), frames);
            if (HasFailure()) {
                ADD_FAILURE() << "block " << block << " of " << frames << " frames of feed "
                              << static_cast<int>(feed) << (inPlace ? ", in place" : "");
                return;
            }
        }
    }

    /// The first two outputs are the effect's, and finite; any further ones are their inputs, bit for bit.
    static void ExpectProcessedAndPassed(const Channels& input, const Channels& output, int outputs,
                                         int frames) {
        for (int channel = 0; channel < outputs; ++channel) {
            const std::span samples = std::span(output[channel]).first(frames);
            if (channel < 2) {
                EXPECT_TRUE(AllFinite(samples)) << "channel " << channel;
            } else {
                EXPECT_EQ(std::memcmp(samples.data(), input[channel].data(), samples.size_bytes()), 0)
                    << "channel " << channel;
            }
        }
    }

    const std::unique_ptr<CEffectGroup> group{NewPlugIn()};
};

TEST_F(Audio, EveryFormatGivesFiniteOutputAndSavesWholeWhateverTheSettingsLengthsRatesAndSamples) {
    for (int round = 0; round < 16; ++round) {
        const CEffectType& type = group->Types()[Between(0, static_cast<int>(group->Types().size()) - 1)];
        const int rate = Rate();
        SCOPED_TRACE(type.Describe().name + " at " + std::to_string(rate) + " Hz" +
                     (type.isRealTime ? "" : ", offline"));
        const HostedProcess process(*group, type, rate);
        Abuse(process, type.isRealTime ? 24 : 3, true);
        if (HasFatalFailure()) {
            return;
        }
        // Whatever the host sent, the project that it saves now loads whole.
        const HostedProcess reloaded(*group, type, rate);
        ASSERT_EQ(reloaded.LoadChunk(process.SaveChunk()), PlugInResult::Ok);
    }
}

TEST_F(Audio, EverySettingAtEitherEndGivesFiniteOutputAtTheLowestAndHighestRates) {
    const CEffectType& stereo = HostedProcess::FindType(*group, StemFormat::Stereo, StemFormat::Stereo, true);
    for (const int rate : {kRates.front(), kRates.back()}) {
        for (const float start : {0.0f, 1.0f}) {
            SCOPED_TRACE(std::to_string(rate) + " Hz, from all at " + std::to_string(start));
            const HostedProcess process(*group, stereo, rate);
            ATarvel& effect = EffectOf(process);
            for (int id = 0; id < kProgramParameterCount; ++id) {
                effect.setParameter(id, start);
            }
            for (int id = 0; id < kProgramParameterCount; ++id) {
                for (const float end : {1 - start, start}) {
                    SCOPED_TRACE("setting " + std::to_string(id) + " at " + std::to_string(end));
                    effect.setParameter(id, end);
                    Abuse(process, 1, false);
                    if (HasFatalFailure()) {
                        return;
                    }
                }
            }
        }
    }
}

TEST_F(Audio, AnOfflinePassWithChannelsLeftUnconnectedFillsWhatIsConnected) {
    for (const CEffectType& type : group->Types()) {
        if (type.isRealTime) {
            continue;
        }
        SCOPED_TRACE(type.Describe().name);
        const HostedProcess process(*group, type, Rate());
        auto& offline = dynamic_cast<CEffectProcessAS&>(process.Process());
        for (int pass = 0; pass < 4; ++pass) {
            const int frames = Between(1, 5000);
            Channels audio = process.MakeChannels(frames);
            std::vector<AudioConnection> inputs;
            std::vector<AudioConnection> outputs;
            for (int channel = 0; channel < process.Inputs(); ++channel) {
                FillWith(audio[channel], Feed::Noise, random);
                const bool connected = channel == 0 || Chance(0.5);
                inputs.push_back({connected ? audio[channel].data() : nullptr, frames});
            }
            Channels rendered = process.MakeChannels(frames);
            for (int channel = 0; channel < process.Outputs(); ++channel) {
                std::ranges::fill(rendered[channel], kNaN);
                outputs.push_back({Chance(0.7) ? rendered[channel].data() : nullptr, 0});
            }
            offline.Connect(inputs, outputs);
            EXPECT_EQ(offline.ProcessAudio(), frames);
            offline.Connect({}, {});
            for (int channel = 0; channel < process.Outputs(); ++channel) {
                if (outputs[channel].buffer) {
                    EXPECT_TRUE(AllFinite(rendered[channel])) << "channel " << channel << ", pass " << pass;
                    EXPECT_EQ(outputs[channel].frames, frames);
                }
            }
        }
    }
}

}  // namespace
