#include <gmock/gmock.h>

#include "host/HostProcess.h"
#include "host/SoundFiles.h"
#include "host/readers/SoundFileReader.h"
#include "support/TempFolder.h"

namespace {

constexpr int kRate = 44'100;
constexpr int kFrames = 2 * kRate;

/// Every frame of the file, interleaved, and what the reader says of it at the end.
struct Reading {
    std::vector<float> samples;
    std::string shortfall;
    size_t Frames() const { return samples.size() / 2; }
};

Reading ReadAll(const std::filesystem::path& path) {
    SoundFileReader reader(path);
    Reading reading;
    std::vector<float> buffer(2 * 10'000);
    for (std::span piece = reader.Read(buffer); !piece.empty(); piece = reader.Read(buffer)) {
        reading.samples.insert(reading.samples.end(), piece.begin(), piece.end());
    }
    reading.shortfall = reader.Shortfall();
    return reading;
}

std::vector<float> Interleaved(const Sound& sound) {
    std::vector<float> samples;
    for (size_t i = 0; i < sound.channels[0].size(); ++i) {
        for (const std::vector<float>& channel : sound.channels) {
            samples.push_back(channel[i]);
        }
    }
    return samples;
}

std::string Flipped(std::string bytes, size_t at) {
    bytes.at(at) = static_cast<char>(bytes.at(at) ^ 0x5A);
    return bytes;
}

class DamagedFiles : public testing::Test {
protected:
    /// Two seconds of stereo noise, and how the reader reads the whole file.
    std::string Whole(int format, int rate = kRate) {
        Sound sound = NoiseSound(2, 2 * rate);
        sound.sampleRate = rate;
        sound.format = format;
        WriteSound(folder / "whole", sound);
        whole = ReadAll(folder / "whole");
        return ReadBytes(folder / "whole");
    }

    Reading Damaged(const std::string& bytes) const {
        WriteBytes(folder / "damaged", bytes);
        return ReadAll(folder / "damaged");
    }

    TempFolder folder;
    Reading whole;
};

}  // namespace

// A FLAC frame carries its place: one whose sound is damaged fails its check, one whose header is damaged or
// that is missing shows as a gap before the next, and either comes out as silence of its length.
TEST_F(DamagedFiles, AFlacFrameLostToDamageIsSilenceOfItsLengthAndTheRestKeepsItsTime) {
    const std::string bytes = Whole(SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    ASSERT_EQ(whole.Frames(), kFrames);
    EXPECT_TRUE(whole.samples == Interleaved(ReadSound(folder / "whole")))
        << "as the sound-file library reads it";
    EXPECT_EQ(whole.shortfall, "");

    const auto frameStarts = [&] {
        std::vector<size_t> starts;
        for (size_t at = bytes.find("\xFF\xF8"); at != std::string::npos;
             at = bytes.find("\xFF\xF8", at + 1)) {
            starts.push_back(at);
        }
        return starts;
    }();
    // STREAMINFO's largest block, in which the encoder writes every frame but the last.
    const size_t block = static_cast<uint8_t>(bytes.at(10)) << 8 | static_cast<uint8_t>(bytes.at(11));
    for (const double place : {0.25, 0.5, 0.75}) {
        const auto inSound = static_cast<size_t>(static_cast<double>(bytes.size()) * place);
        const auto next = std::ranges::lower_bound(frameStarts, inSound);
        ASSERT_LT(next + 3, frameStarts.end());
        const std::string withoutThree = bytes.substr(0, *next) + bytes.substr(*(next + 3));
        for (const auto& [damage, file, lost] : {std::tuple("sound", Flipped(bytes, inSound), 1u),
                                                 {"header", Flipped(bytes, *next + 2), 1u},
                                                 {"three frames gone", withoutThree, 3u}}) {
            SCOPED_TRACE(testing::Message() << place << " " << damage);
            const Reading damaged = Damaged(file);
            ASSERT_EQ(damaged.Frames(), kFrames);
            size_t first = 0;
            while (first < damaged.samples.size() && damaged.samples[first] == whole.samples[first]) {
                ++first;
            }
            size_t last = damaged.samples.size();
            while (last > first && damaged.samples[last - 1] == whole.samples[last - 1]) {
                --last;
            }
            ASSERT_LT(first, last) << "something was lost";
            EXPECT_TRUE(
                std::all_of(&damaged.samples[first], &damaged.samples[last], [](float v) { return v == 0; }));
            const size_t silenced = (last - first + 1) / 2;
            EXPECT_EQ(silenced, lost * block) << "the frames lost, and only those";
            EXPECT_EQ(damaged.shortfall,
                      "is damaged: " + std::to_string(silenced) + " frames are replaced by silence");
        }
    }
}

// An MP3 frame carries no position, so what damage takes is left out, and said where the info frame counts
// the frames; junk that only lies between frames takes nothing, and none of it is heard.
TEST_F(DamagedFiles, AnMp3IsReadPastJunkAndWhatDamageTakesIsSaid) {
    const std::string bytes = Whole(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
    ASSERT_EQ(whole.Frames(), kFrames);
    EXPECT_EQ(whole.shortfall, "");
    const float loudest = *std::ranges::max_element(whole.samples, {}, [](float v) { return std::abs(v); });
    constexpr size_t kEncodedFrame = 1152;
    constexpr size_t kJunkBytes = 3000;
    // Damage in the last twelfth would reach the end, which would make it a cut.
    for (int twelfth = 1; twelfth < 11; ++twelfth) {
        SCOPED_TRACE(twelfth);
        const size_t at = bytes.size() * twelfth / 12;
        std::string inserted = bytes;
        inserted.insert(at, RandomBytes(kJunkBytes));
        const Reading padded = Damaged(inserted);
        EXPECT_NEAR(padded.Frames(), kFrames, kEncodedFrame);
        EXPECT_LE(*std::ranges::max_element(padded.samples, {}, [](float v) { return std::abs(v); }),
                  2 * loudest)
            << "no junk is heard";

        std::string overwritten = bytes;
        overwritten.replace(at, kJunkBytes, RandomBytes(kJunkBytes));
        const Reading damaged = Damaged(overwritten);
        // The junk takes about seven frames of the encoding, and the one that it cuts into.
        EXPECT_NEAR(damaged.Frames(), kFrames - 7 * kEncodedFrame, 2 * kEncodedFrame);
        EXPECT_EQ(damaged.shortfall,
                  "is damaged: " + std::to_string(kFrames - damaged.Frames()) + " frames are missing");
        // What comes after the damage keeps its sound, earlier by what was lost, once three frames of the
        // encoding have passed: the one that the junk cuts into, one that rests on lost bytes, and the
        // overlap.
        const size_t damage =
            std::ranges::mismatch(damaged.samples, whole.samples).in1 - damaged.samples.begin();
        const size_t after = damage + 2 * 3 * kEncodedFrame;
        const size_t lost = 2 * (kFrames - damaged.Frames());
        EXPECT_THAT(
            std::span(damaged.samples).subspan(after),
            testing::Pointwise(testing::FloatNear(1e-5f), std::span(whole.samples).subspan(after + lost)));
    }
}

// A codec reads its stream once; to loop a file, it is opened again from the start.
TEST_F(DamagedFiles, ACompressedFileReadAgainFromTheStartGivesTheSameSound) {
    for (const int format : {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III,
                             SF_FORMAT_OGG | SF_FORMAT_VORBIS, SF_FORMAT_OGG | SF_FORMAT_OPUS}) {
        SCOPED_TRACE(format);
        Whole(format, 48'000);
        SoundFileReader reader(folder / "whole");
        std::vector<float> buffer(whole.samples.size() + 2);
        const std::span read = reader.Read(buffer);
        const std::vector<float> first(read.begin(), read.end());
        reader.Rewind();
        const std::span again = reader.Read(buffer);
        EXPECT_EQ(first.size(), whole.samples.size());
        EXPECT_TRUE(std::ranges::equal(again, first));
    }
}
