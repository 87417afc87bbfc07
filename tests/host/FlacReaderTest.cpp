#include <gtest/gtest.h>

#include <functional>

#include "host/HostProcess.h"
#include "host/Readings.h"
#include "host/SoundFiles.h"
#include "host/Tools.h"
#include "support/TempFolder.h"

namespace {

using Options = std::vector<std::string>;

/// FLAC's checks, a bit at a time: CRC-8 over a frame's header, CRC-16 over the whole frame.
uint8_t Crc8(std::string_view bytes) {
    uint8_t crc = 0;
    for (const char byte : bytes) {
        crc ^= static_cast<uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = static_cast<uint8_t>((crc & 0x80) != 0 ? crc << 1 ^ 0x07 : crc << 1);
        }
    }
    return crc;
}

uint16_t Crc16(uint16_t crc, char byte) {
    crc ^= static_cast<uint16_t>(static_cast<uint8_t>(byte) << 8);
    for (int bit = 0; bit < 8; ++bit) {
        crc = static_cast<uint16_t>((crc & 0x8000) != 0 ? crc << 1 ^ 0x8005 : crc << 1);
    }
    return crc;
}

/// A frame's number, in the coding of UTF-8 stretched to 36 bits.
std::string Coded(uint64_t number) {
    if (number < 0x80) {
        return std::string(1, static_cast<char>(number));
    }
    size_t bytes = 2;
    while (number >= uint64_t{1} << (5 * bytes + 1)) {
        ++bytes;
    }
    std::string coded(bytes, '\0');
    for (size_t i = bytes - 1; i > 0; --i, number >>= 6) {
        coded[i] = static_cast<char>(0x80 | (number & 0x3F));
    }
    coded[0] = static_cast<char>(0xFF << (8 - bytes) | number);
    return coded;
}

size_t CodedBytes(char first) {
    size_t ones = 0;
    while (ones < 8 && (static_cast<uint8_t>(first) & (0x80 >> ones)) != 0) {
        ++ones;
    }
    return std::max<size_t>(ones, 1);
}

/// A frame header's bytes before its CRC-8: sync, block size, rate, channels and depth, the number, and the
/// block size and rate where the codes say that they follow.
constexpr size_t kNumberAt = 4;
size_t HeaderBytes(std::string_view frame) {
    const auto code = [&](size_t at, int shift) { return static_cast<uint8_t>(frame[at]) >> shift & 0xF; };
    const uint8_t block = code(2, 4);
    const uint8_t rate = code(2, 0);
    return kNumberAt + CodedBytes(frame[kNumberAt]) +
           (block == 6   ? 1
            : block == 7 ? 2
                         : 0) +
           (rate == 12                 ? 1
            : rate == 13 || rate == 14 ? 2
                                       : 0);
}

constexpr size_t kLongestHeader = 16;  // with its CRC-8
bool StartsAFrame(std::string_view bytes) {
    return bytes.size() > kLongestHeader && static_cast<uint8_t>(bytes[0]) == 0xFF &&
           (static_cast<uint8_t>(bytes[1]) & 0xFE) == 0xF8 &&
           Crc8(bytes.substr(0, HeaderBytes(bytes))) == static_cast<uint8_t>(bytes[HeaderBytes(bytes)]);
}

uint64_t Bits(const std::string& bytes, size_t bit, int width) {
    uint64_t value = 0;
    for (int i = 0; i < width; ++i, ++bit) {
        value = value << 1 | (static_cast<uint8_t>(bytes.at(bit / 8)) >> (7 - bit % 8) & 1);
    }
    return value;
}

std::string WithBits(std::string bytes, size_t bit, int width, uint64_t value) {
    for (int i = width - 1; i >= 0; --i, ++bit) {
        const auto mask = static_cast<uint8_t>(0x80 >> (bit % 8));
        auto& byte = reinterpret_cast<uint8_t&>(bytes.at(bit / 8));
        byte = static_cast<uint8_t>((value >> i & 1) != 0 ? byte | mask : byte & ~mask);
    }
    return bytes;
}

/// The fields of the stream's first block, by bit: it follows "fLaC" and the block's own header.
struct Field {
    size_t bit;
    int width;
};
constexpr Field kBlockSize{8 * 8 + 16, 16};  // the largest
constexpr Field kRate{8 * 8 + 80, 20};
constexpr Field kDepthLessOne{8 * 8 + 103, 5};
constexpr Field kTotal{8 * 8 + 108, 36};

std::string With(const std::string& bytes, Field field, uint64_t value) {
    return WithBits(bytes, field.bit, field.width, value);
}

/// Where each frame begins, and the end of the last: a frame ends where it passes its CRC-16 and the next
/// one begins.
std::vector<size_t> FrameBounds(const std::string& bytes) {
    size_t at = 4;
    for (bool last = false; !last; at += 4 + Bits(bytes, 8 * at + 8, 24)) {
        last = (static_cast<uint8_t>(bytes.at(at)) & 0x80) != 0;
    }
    std::vector<size_t> bounds{at};
    uint16_t crc = 0;
    for (size_t i = at; i < bytes.size(); ++i) {
        crc = Crc16(crc, bytes[i]);
        if (crc == 0 && (i + 1 == bytes.size() || StartsAFrame(std::string_view(bytes).substr(i + 1)))) {
            bounds.push_back(i + 1);
        }
    }
    return bounds;
}

/// `bytes` with `edit` done to each frame, whose checks are then made right again.
std::string EachFrameEdited(const std::string& bytes,
                            const std::function<void(std::string& frame, size_t index)>& edit) {
    const std::vector<size_t> bounds = FrameBounds(bytes);
    std::string edited = bytes.substr(0, bounds.front());
    for (size_t i = 0; i + 1 < bounds.size(); ++i) {
        std::string frame = bytes.substr(bounds[i], bounds[i + 1] - bounds[i]);
        edit(frame, i);
        const size_t header = HeaderBytes(frame);
        frame[header] = static_cast<char>(Crc8(std::string_view(frame).substr(0, header)));
        uint16_t crc = 0;
        for (size_t j = 0; j + 2 < frame.size(); ++j) {
            crc = Crc16(crc, frame[j]);
        }
        frame[frame.size() - 2] = static_cast<char>(crc >> 8);
        frame.back() = static_cast<char>(crc & 0xFF);
        edited += frame;
    }
    return edited;
}

/// In a stream of blocks of one size, a frame is numbered by its place in the stream.
std::string Renumbered(const std::string& bytes, const std::function<uint64_t(size_t index)>& number) {
    return EachFrameEdited(bytes, [&](std::string& frame, size_t index) {
        frame.replace(kNumberAt, CodedBytes(frame[kNumberAt]), Coded(number(index)));
    });
}

std::string Flipped(std::string bytes, size_t at) {
    bytes.at(at) = static_cast<char>(bytes.at(at) ^ 0x5A);
    return bytes;
}

class FlacReader : public testing::Test {
protected:
    /// Writes `sound` as a WAV file and answers what `flac` makes of it with `options`, into a file. `wav` is
    /// how the reader reads the WAV file.
    std::string Encoded(const Sound& sound, const Options& options = {}) {
        WriteSound(folder / "in.wav", sound);
        wav = ReadFile(folder / "in.wav");
        Options arguments = {"flac", "--silent", "--force", "-o", "out.flac"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.emplace_back("in.wav");
        RunTool(folder.Path(), arguments);
        return ReadBytes(folder / "out.flac");
    }

    /// How the reader reads `bytes`, from a file, which a pipe must give alike.
    Reading Read(const std::string& bytes) const {
        WriteBytes(folder / "in.flac", bytes);
        Reading reading = ReadFile(folder / "in.flac");
        EXPECT_TRUE(reading == ReadPipe(bytes, (folder / "in.flac").string())) << "through a pipe";
        return reading;
    }

    /// Reads as the WAV file did, and says `line` at the end.
    void ExpectSoundOfTheWav(const std::string& bytes, const std::string& line = "") const {
        const Reading reading = Read(bytes);
        EXPECT_EQ(reading.failure, "");
        EXPECT_EQ(reading.shortfall, line);
        EXPECT_EQ(reading.Frames(), wav.Frames());
        EXPECT_TRUE(reading.samples == wav.samples);
    }

    void ExpectRefused(const std::string& bytes, const std::string& reason) const {
        EXPECT_EQ(Read(bytes).failure, "cannot read " + (folder / "in.flac").string() + ": " + reason);
    }

    TempFolder folder;
    Reading wav;
};

Sound Noise(int rate, int bits, double seconds) {
    Sound sound = NoiseSound(2, static_cast<int>(rate * seconds));
    sound.sampleRate = rate;
    sound.format = SF_FORMAT_WAV | (bits == 24 ? SF_FORMAT_PCM_24 : SF_FORMAT_PCM_16);
    return sound;
}

}  // namespace

// The frames of a 24-bit file carry their depth; STREAMINFO's is only a claim. A frame that takes its depth
// from a wrong STREAMINFO does not decode at all, so no sound is ever scaled by a wrong depth.
TEST_F(FlacReader, EachFrameIsHeardAtTheDepthThatItWasCodedIn) {
    const std::string bytes = Encoded(Noise(96'000, 24, 0.25));
    ASSERT_EQ(Bits(bytes, kDepthLessOne.bit, kDepthLessOne.width) + 1, 24u);
    const auto fromStreamInfo = [](const std::string& file) {
        constexpr uint8_t kDepthCode = 0x0E;  // of the fourth byte; none means STREAMINFO's
        return EachFrameEdited(
            file, [](std::string& frame, size_t) { frame[3] = static_cast<char>(frame[3] & ~kDepthCode); });
    };
    for (const int declared : {8, 32, 4}) {
        SCOPED_TRACE(declared);
        ExpectSoundOfTheWav(With(bytes, kDepthLessOne, declared - 1));
    }
    {
        SCOPED_TRACE("each frame takes STREAMINFO's");
        ExpectSoundOfTheWav(fromStreamInfo(bytes));
        ExpectRefused(fromStreamInfo(With(bytes, kDepthLessOne, 16 - 1)),
                      "it is damaged, and no sound can be read from it");
    }
}

TEST_F(FlacReader, AHeaderThatDeclaresWhatNoStreamCanBeIsDamagedAndTheUserIsToldSo) {
    const std::string bytes = Encoded(Noise(44'100, 16, 0.25));
    for (const auto& [field, value, reason] :
         {std::tuple(kDepthLessOne, 0, "its header is damaged: it declares 1 bit a sample"),
          {kDepthLessOne, 2, "its header is damaged: it declares 3 bits a sample"},
          {kRate, 0, "its header is damaged: it declares a rate of 0 Hz"}}) {
        SCOPED_TRACE(reason);
        ExpectRefused(With(bytes, field, value), reason);
    }
    WriteBytes(folder / "still.flac", With(bytes, kRate, 0));
    const HostOutcome outcome = RunHost(folder.Path(), {"render", "still.flac", "out.wav"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err,
              "tarvel-host: cannot read still.flac: its header is damaged: it declares a rate of 0 Hz\n");
}

// An encoder may code a silent block by a predictor rather than as a constant, at any size; written to a
// pipe, it leaves the total as it found it, or 0 where the WAV file's length is unknown.
TEST_F(FlacReader, SilenceAsAnEncoderCodesItIsNoDamage) {
    constexpr int kRate = 44'100;
    Sound sound = Noise(kRate, 16, 2);
    for (std::vector<float>& channel : sound.channels) {
        std::fill(channel.begin() + kRate / 4, channel.begin() + kRate, 0.0f);
        std::fill(channel.end() - kRate / 2, channel.end(), 0.0f);
    }
    for (const Options& options : {Options{}, Options{"--disable-constant-subframes"}}) {
        SCOPED_TRACE(testing::PrintToString(options));
        ExpectSoundOfTheWav(Encoded(sound, options));
        Options toPipe = {"flac", "--silent", "-c", "-"};
        toPipe.insert(toPipe.end(), options.begin(), options.end());
        ExpectSoundOfTheWav(RunTool(folder.Path(), toPipe, ReadBytes(folder / "in.wav")));
        toPipe.emplace_back("--ignore-chunk-sizes");
        const std::string unknown = RunTool(folder.Path(), toPipe, ReadBytes(folder / "in.wav"));
        ASSERT_EQ(Bits(unknown, kTotal.bit, kTotal.width), 0u);
        ExpectSoundOfTheWav(unknown);
    }
}

// A WAV or AIFF file that its writer wrote to a pipe holds a size that stands for "unknown"; `flac` reading
// it from a pipe counts its total by that size, which is no claim of this stream's either.
TEST_F(FlacReader, ATotalThatAnEncoderCountedFromAStreamedLengthIsNoClaim) {
    struct Streamed {
        const char* what;
        Options format;  ///< of what sox writes
    };
    const std::vector<Streamed> streamed = {
        {"16-bit WAV", {"-c", "2", "-b", "16", "-t", "wav"}},
        {"24-bit WAV", {"-c", "2", "-b", "24", "-t", "wav"}},
        {"16-bit AIFF", {"-c", "2", "-b", "16", "-t", "aiff"}},
        {"24-bit mono AIFF", {"-c", "1", "-b", "24", "-t", "aiff"}},
    };
    for (const auto& [what, format] : streamed) {
        SCOPED_TRACE(what);
        Options command = {"sox", "-n", "-r", "44100"};
        command.insert(command.end(), format.begin(), format.end());
        command.insert(command.end(), {"-", "synth", "1", "whitenoise", "vol", "0.5"});
        const std::string sound = RunTool(folder.Path(), command);
        const std::string flac = RunTool(folder.Path(), {"flac", "--silent", "-c", "-"}, sound);
        ASSERT_GT(Bits(flac, kTotal.bit, kTotal.width), 1u << 24) << "the streamed size, taken at its word";
        const Reading reading = Read(flac);
        EXPECT_EQ(reading.failure, "");
        EXPECT_EQ(reading.Frames(), 44'100u);
        EXPECT_EQ(reading.shortfall, "");
    }
}

// Its checks made right, a frame whose number is wrong is heard in its place: the frame after it does not
// continue from where the number puts it, or, after the last, the total does not end there.
TEST_F(FlacReader, APlaceThatTheFramesAroundItContradictAddsNoTime) {
    const std::string bytes = Encoded(Noise(44'100, 16, 2));
    const size_t last = FrameBounds(bytes).size() - 2;
    for (const auto& [index, number] :
         {std::pair<size_t, uint64_t>(10, 60), {10, 11}, {10, 5}, {last, last + 50}}) {
        SCOPED_TRACE(testing::Message() << index << " numbered " << number);
        ExpectSoundOfTheWav(Renumbered(bytes, [&](size_t i) { return i == index ? number : i; }));
    }
}

// Where the frames after a jump agree with it, as when frames are cut out or spliced in from farther on, the
// gap is silence of its length, but one minute at the most.
TEST_F(FlacReader, AGapThatTheFrameAfterItConfirmsIsSilenceOfItsLengthUpToAMinute) {
    constexpr int kRate = 8000;
    constexpr int64_t kMinute = 60 * kRate;
    const std::string bytes = Encoded(Noise(kRate, 16, 2));
    const auto block = static_cast<int64_t>(Bits(bytes, kBlockSize.bit, kBlockSize.width));
    for (const uint64_t jump : {3, 200}) {
        SCOPED_TRACE(jump);
        const Reading spliced = Read(Renumbered(bytes, [&](size_t i) { return i == 0 ? 0 : i + jump; }));
        const int64_t silence = std::min<int64_t>(jump * block, kMinute);
        ASSERT_EQ(spliced.Frames(), wav.Frames() + silence);
        EXPECT_EQ(spliced.shortfall,
                  "is damaged: " + std::to_string(silence) + " frames are replaced by silence");
        const size_t split = 2 * block;
        EXPECT_TRUE(std::equal(wav.samples.begin(), wav.samples.begin() + split, spliced.samples.begin()));
        EXPECT_TRUE(std::all_of(spliced.samples.begin() + split,
                                spliced.samples.begin() + split + 2 * silence,
                                [](float v) { return v == 0; }));
        EXPECT_TRUE(std::equal(wav.samples.begin() + split, wav.samples.end(),
                               spliced.samples.begin() + split + 2 * silence));
    }
}

// The header's total tells where the stream ends: it confirms the place of a last frame after a gap. A total
// far beyond the file is reported, and nothing more.
TEST_F(FlacReader, TheTotalIsAClaimThatOnlyTheEndOfTheFramesConfirms) {
    const std::string bytes = Encoded(Noise(44'100, 16, 2));
    const int64_t frames = static_cast<int64_t>(wav.Frames());
    for (const uint64_t total : {uint64_t{1} << 30, (uint64_t{1} << 36) - 1}) {
        SCOPED_TRACE(total);
        ExpectSoundOfTheWav(With(bytes, kTotal, total),
                            "is cut short: " + std::to_string(total - frames) + " frames are missing");
    }
    const std::vector<size_t> bounds = FrameBounds(bytes);
    const size_t block = Bits(bytes, kBlockSize.bit, kBlockSize.width);
    const std::string lostBeforeLast =
        Flipped(bytes, (bounds[bounds.size() - 3] + bounds[bounds.size() - 2]) / 2);
    // The last frame is heard whole, after silence of the lost one's length or, untold, at once.
    const size_t lastSamples = wav.samples.size() - 2 * block * (bounds.size() - 2);
    const auto endsAsTheWav = [&](const Reading& reading) {
        return std::equal(wav.samples.end() - lastSamples, wav.samples.end(),
                          reading.samples.end() - lastSamples);
    };
    const Reading declared = Read(lostBeforeLast);
    EXPECT_EQ(declared.shortfall, "is damaged: " + std::to_string(block) + " frames are replaced by silence");
    ASSERT_EQ(declared.Frames(), wav.Frames());
    EXPECT_TRUE(endsAsTheWav(declared));
    const Reading untold = Read(With(lostBeforeLast, kTotal, 0));
    EXPECT_EQ(untold.shortfall, "is damaged, and how many frames are lost it does not tell");
    ASSERT_EQ(untold.Frames(), wav.Frames() - block);
    EXPECT_TRUE(endsAsTheWav(untold));
}
