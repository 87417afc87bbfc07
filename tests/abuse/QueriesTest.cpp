// What validators ask of a plug-in: every text of every parameter and program, into any room.

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>

#include "HostedProcess.h"
#include "Tarvel/Tarvel.h"
#include "sdk/PlugInEntry.h"

namespace {

constexpr std::array<size_t, 7> kRooms = {0, 1, 2, 8, 25, 64, 256};
constexpr size_t kGuardBytes = 16;
constexpr char kUntouched = '\x55';

using Query = std::function<void(std::span<char>)>;

/// Asks `query` into each room, and expects a text that ends inside it and nothing written beyond it.
void ExpectTextsFit(const Query& query, const std::string& what) {
    for (const size_t room : kRooms) {
        std::string buffer(room + kGuardBytes, kUntouched);
        query(std::span(buffer).first(room));
        EXPECT_EQ(buffer.substr(room), std::string(kGuardBytes, kUntouched)) << what << " into " << room;
        if (room > 0 && buffer.front() != kUntouched) {
            EXPECT_NE(buffer.find('\0'), std::string::npos) << what << " into " << room;
            EXPECT_LT(buffer.find('\0'), room) << what << " into " << room;
        }
    }
}

TEST(Queries, EveryTextOfEveryParameterAndProgramFitsAnyRoom) {
    const std::unique_ptr<CEffectGroup> group{NewPlugIn()};
    const HostedProcess process(
        *group, HostedProcess::FindType(*group, StemFormat::Stereo, StemFormat::Stereo, true), 48000);
    ATarvel& effect = EffectOf(process);

    std::vector<int> ids = {-1, kProgramParameterCount, 2999, 9002, 9101, 10001};
    for (int id = 0; id < kProgramParameterCount; ++id) {
        ids.push_back(id);
    }
    ids.insert(ids.end(), {Id(ParamId::CacheTextures), Id(ParamId::Analysis), Id(ParamId::ProfilingInfo)});
    for (const float value : {0.0f, 0.37f, 1.0f}) {
        for (const int id : ids) {
            effect.setParameter(id, value);
            const std::string what = "parameter " + std::to_string(id) + " at " + std::to_string(value);
            ExpectTextsFit([&](std::span<char> text) { effect.getParameterName(id, text); }, what + ", name");
            ExpectTextsFit([&](std::span<char> text) { effect.getParameterLabel(id, text); },
                           what + ", label");
            ExpectTextsFit([&](std::span<char> text) { effect.getParameterDisplay(id, text); },
                           what + ", display");
        }
    }

    // Names that no user types: too long, empty, with a zero inside and not UTF-8.
    const std::array<std::string, 4> kNames = {std::string(300, 'n'), "", std::string("in\0side", 7),
                                               "\xff\xfe\x80 name"};
    for (int program = -2; program < effect.GetProgramCount() + 2; ++program) {
        effect.setProgram(program);
        effect.setProgramName(kNames[(program + 2) % kNames.size()]);
        const std::string what = "program " + std::to_string(program);
        ExpectTextsFit([&](std::span<char> text) { effect.getProgramName(text); }, what);
        ExpectTextsFit([&](std::span<char> text) { effect.getProgramNameIndexed(0, program, text); }, what);
        ExpectTextsFit([&](std::span<char> text) { effect.GetFactoryPresetName(program, text); }, what);
    }
    for (const auto& query :
         std::array<Query, 3>{[&](std::span<char> text) { effect.getEffectName(text); },
                              [&](std::span<char> text) { effect.getVendorString(text); },
                              [&](std::span<char> text) { effect.getProductString(text); }}) {
        ExpectTextsFit(query, "the product's names");
    }
}

}  // namespace
