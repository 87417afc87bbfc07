#include <gmock/gmock.h>

#include <functional>

#include "host/DiskRoom.h"
#include "host/HostProcess.h"
#include "host/SoundFileWriter.h"
#include "host/SoundFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr AudioFormat kStereo = {.sampleRate = 48'000, .channels = 2};
constexpr int64_t kFloatFrameBytes = 2 * sizeof(float);

}  // namespace

// A header may claim far more than any disk holds; only the input's size bounds what can come.
TEST(SoundFileWriter, SetsRoomAsideForNoMoreThanTheInputCanHold) {
    constexpr int64_t kMost = 20'000;
    constexpr int64_t kClaim = int64_t{1} << 24;
    // Its bytes overflow 64 bits, and wrap round to 8 MiB.
    constexpr int64_t kOverflowing = (int64_t{1} << 61) + (int64_t{1} << 20);
    // The header that the writer sets room aside for, and the file system's rounding.
    constexpr int64_t kSlack = 64 << 10;
    const std::vector<std::tuple<const char*, FramesToCome, int64_t>> cases = {
        {"out.wav", {.declared = kClaim}, 0},
        {"out.wav", {.most = kMost}, kMost},
        {"out.wav", {.declared = kClaim, .most = kMost}, kMost},
        {"out.wav", {.declared = kMost / 2, .most = kMost}, kMost / 2},
        {"out.wav", {.declared = kOverflowing, .most = kOverflowing}, 0},
        {"out.flac", {.declared = kMost, .most = kMost}, 0},
    };
    for (const auto& [name, frames, reserved] : cases) {
        SCOPED_TRACE(testing::Message()
                     << name << " " << frames.declared.value_or(-1) << " " << frames.most.value_or(-1));
        const TempFolder folder;
        PendingFile file(folder / name);
        const SoundFileWriter writer(file, kStereo, frames);
        EXPECT_GE(RoomIn(folder.Path()), reserved * kFloatFrameBytes);
        EXPECT_LT(RoomIn(folder.Path()), reserved * kFloatFrameBytes + kSlack);
    }
}

// An AIFF file counts its bytes in 32 bits.
TEST(SoundFileWriter, RefusesAnAiffOnlyWhereTheInputMayHoldMore) {
    constexpr int64_t kClaim = int64_t{1} << 40;
    const std::vector<std::pair<FramesToCome, bool>> cases = {
        {{.declared = kClaim}, true},
        {{.most = kClaim}, true},
        {{.declared = kClaim, .most = 1000}, false},
    };
    for (const auto& [frames, refused] : cases) {
        SCOPED_TRACE(testing::Message() << frames.declared.value_or(-1) << " " << frames.most.value_or(-1));
        const TempFolder folder;
        PendingFile file(folder / "out.aiff");
        const auto open = [&] { SoundFileWriter{file, kStereo, frames}; };
        if (refused) {
            EXPECT_THAT(open, testing::ThrowsMessage<Failure>(testing::EndsWith("cannot be that long")));
        } else {
            EXPECT_NO_THROW(open());
        }
    }
}

// A 2-second render whose OUT kept most of a disk, until OUT was deleted.
TEST(RenderRoom, AHeaderThatClaimsFarMoreThanTheFileHoldsTakesNoRoomForIt) {
    const SmallDisk disk;
    if (!disk.Refusal().empty()) {
        GTEST_SKIP() << disk.Refusal();
    }
    // A WAV file's data size, and a FLAC stream's total: the low 36 bits of five bytes from its 21st on.
    const auto wavClaims = [](std::string bytes) {
        return bytes.replace(bytes.find("data") + 4, 4, "\x00\x00\x00\xF0", 4);
    };
    const auto flacClaims = [](std::string bytes) {
        const auto high = static_cast<char>(bytes.at(21) | 0x0F);
        return bytes.replace(21, 5, std::string(1, high) + "\xFF\xFF\xFF\xFF");
    };
    const std::vector<std::tuple<const char*, int, std::function<std::string(std::string)>>> inputs = {
        {"claims.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, wavClaims},
        {"claims.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, flacClaims},
    };
    const fs::path out = disk.Path() / "out.wav";
    for (const auto& [name, format, claims] : inputs) {
        SCOPED_TRACE(name);
        Sound sound = NoiseSound(2, 20'000);
        sound.format = format;
        WriteSound(disk.Path() / name, sound);
        WriteBytes(disk.Path() / name, claims(ReadBytes(disk.Path() / name)));
        const int64_t free = disk.Available();

        const HostOutcome outcome = RunHost(disk.Path(), {"render", name, "out.wav"});
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_THAT(outcome.err, testing::HasSubstr("frames are missing"));
        EXPECT_EQ(free - disk.Available(), RoomOf(out)) << "only OUT takes room";
        WriteBytes(disk.Path() / "copy", ReadBytes(out));
        EXPECT_LE(RoomOf(out), RoomOf(disk.Path() / "copy"));
        fs::remove(out);
        fs::remove(disk.Path() / "copy");
    }
}
