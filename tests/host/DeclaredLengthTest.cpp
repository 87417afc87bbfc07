#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "host/ContainerFiles.h"
#include "host/HostProcess.h"
#include "host/SoundFiles.h"
#include "host/readers/DeclaredLength.h"
#include "support/TempFolder.h"

namespace {

/// 2 s of stereo 16-bit sound at 44.1 kHz.
constexpr int64_t kFrames = 88'200;
constexpr uint64_t kBytes = kFrames * 2 * 2;
constexpr uint64_t kAllOnes = ~uint64_t{0};

struct Case {
    std::string what;
    int format;
    std::vector<Edit> edits;
    std::optional<int64_t> declared;
};

constexpr int kWav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kW64 = SF_FORMAT_W64 | SF_FORMAT_PCM_16;
constexpr int kRf64 = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
constexpr int kAiff = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
constexpr int kAu = SF_FORMAT_AU | SF_FORMAT_PCM_16;
constexpr int kCaf = SF_FORMAT_CAF | SF_FORMAT_PCM_16;

std::optional<int64_t> DeclaredFrames(ByteInput& input) {
    return ReadDeclaredSound(input).frames;
}

std::optional<int64_t> DeclaredFrames(const std::filesystem::path& path) {
    ByteInput input(path);
    return DeclaredFrames(input);
}

}  // namespace

TEST(DeclaredLength, EachContainerDeclaresWhatItsOwnHeaderSays) {
    const std::optional<int64_t> none;
    const std::vector<Case> cases = {
        {"WAV", kWav, {}, kFrames},
        {"WAV of 24-bit samples", SF_FORMAT_WAV | SF_FORMAT_PCM_24, {}, kFrames},
        {"WAV of floats", SF_FORMAT_WAV | SF_FORMAT_FLOAT, {}, kFrames},
        {"WAV of µ-law", SF_FORMAT_WAV | SF_FORMAT_ULAW, {}, kFrames},
        {"WAV of MS ADPCM, by its fact chunk", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, {}, kFrames},
        {"RIFX", kWav | SF_ENDIAN_BIG, {}, kFrames},
        {"extensible WAV", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, {}, kFrames},
        {"extensible WAV of floats", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, {}, kFrames},
        {"RF64", kRf64, {}, kFrames},
        {"BW64", kRf64, {Rename("RF64", "BW64")}, kFrames},
        {"W64", kW64, {}, kFrames},
        {"W64 of 24-bit samples", SF_FORMAT_W64 | SF_FORMAT_PCM_24, {}, kFrames},
        {"AIFF", kAiff, {}, kFrames},
        {"AIFF of 24-bit samples", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, {}, kFrames},
        {"AIFF-C of floats", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, {}, kFrames},
        {"AIFF-C of µ-law", SF_FORMAT_AIFF | SF_FORMAT_ULAW, {}, kFrames},
        {"AU", kAu, {}, kFrames},
        {"little-endian AU", kAu | SF_ENDIAN_LITTLE, {}, kFrames},
        {"AU of floats", SF_FORMAT_AU | SF_FORMAT_FLOAT, {}, kFrames},
        {"AU of µ-law", SF_FORMAT_AU | SF_FORMAT_ULAW, {}, kFrames},
        {"CAF", kCaf, {}, kFrames},
        {"CAF of floats", SF_FORMAT_CAF | SF_FORMAT_FLOAT, {}, kFrames},
        {"CAF of ALAC, by its packet table", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, {}, kFrames},
        {"FLAC, which is no container of these", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, {}, none},

        {"WAV whose data size is doubled", kWav, {Set("data", 4, 4, 2 * kBytes)}, 2 * kFrames},
        {"WAV whose RIFF size is unknown", kWav, {Set("RIFF", 4, 4, kAllOnes)}, kFrames},
        {"WAV that lacks its last byte", kWav, {DropLast(1)}, kFrames},
        {"WAV that ends after its data chunk's header", kWav, {Keep(44)}, kFrames},
        {"empty WAV", kWav, {Set("data", 4, 4, 0), Keep(44)}, 0},
        // 44 blocks of 2036 frames hold them.
        {"WAV whose compressed sound has a count that its blocks contradict",
         SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM,
         {Set("fact", 8, 4, 1234)},
         44 * 2036},
        {"WAV whose compressed sound has a count within its last block",
         SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM,
         {Set("fact", 8, 4, 43 * 2036 + 1)},
         43 * 2036 + 1},
        {"WAV of MS ADPCM whose data size is doubled",
         SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM,
         {Doubled("data", 4, 4)},
         88 * 2036},
        {"RF64 whose ds64 data size is doubled", kRf64, {Set("ds64", 16, 8, 2 * kBytes)}, 2 * kFrames},
        {"W64 whose data size is doubled", kW64, {Set("data", 16, 8, 24 + 2 * kBytes)}, 2 * kFrames},
        {"W64 whose compressed sound has a 64-bit count",
         SF_FORMAT_W64 | SF_FORMAT_MS_ADPCM,
         {Set("fact", 24, 8, kFrames)},
         kFrames},
        // Their writer, the sound-file library, counts them over the channels; 44 blocks of 2041 frames hold
        // them.
        {"WAV of IMA ADPCM, by its blocks", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, {}, 44 * 2041},
        {"W64 of IMA ADPCM, by its blocks", SF_FORMAT_W64 | SF_FORMAT_IMA_ADPCM, {}, 44 * 2041},
        {"W64 of IMA ADPCM that lacks its end",
         SF_FORMAT_W64 | SF_FORMAT_IMA_ADPCM,
         {DropLast(1000)},
         44 * 2041},
        {"AIFF whose frame count is doubled", kAiff, {Set("COMM", 10, 4, 2 * kFrames)}, 2 * kFrames},
        {"AIFF whose sound size is halved", kAiff, {Set("SSND", 4, 4, (kBytes + 8) / 2)}, kFrames},
        {"AIFF whose sound size is doubled", kAiff, {Set("SSND", 4, 4, 2 * (kBytes + 8))}, kFrames},
        {"AU whose data size is doubled", kAu, {Set(".snd", 8, 4, 2 * kBytes)}, 2 * kFrames},
        {"AU of G.721, whose frames differ in size", kAu, {Set(".snd", 12, 4, 23)}, none},
        {"CAF that lacks its last byte", kCaf, {DropLast(1)}, kFrames},
        {"CAF of ALAC that lacks its end", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, {DropLast(1000)}, kFrames},

        {"streamed WAV, all ones", kWav, {Set("data", 4, 4, 0xFFFF'FFFF)}, none},
        {"streamed WAV, at the top of 31 bits", kWav, {Set("data", 4, 4, 0x7FFF'FFFF)}, none},
        {"streamed WAV, 0", kWav, {Set("data", 4, 4, 0)}, none},
        {"empty WAV before a chunk",
         kWav,
         {Set("data", 4, 4, 0), Keep(44), Append(std::string("LIST\4\0\0\0INFO", 12))},
         0},
        {"WAV whose data size is near the top of 32 bits, which no writer leaves",
         kWav,
         {Set("data", 4, 4, 0xFFFF'F000)},
         0xFFFF'F000 / 4},
        {"WAV whose data size is near the top of 31 bits, but no whole number of its blocks",
         kWav,
         {Set("data", 4, 4, 0x7FFF'EFFE)},
         0x7FFF'EFFE / 4},
        {"streamed RF64, 0", kRf64, {Set("ds64", 16, 8, 0)}, none},
        {"streamed W64, 0", kW64, {Set("data", 16, 8, 24)}, none},
        {"streamed AIFF, 0",
         kAiff,
         {Set("FORM", 4, 4, 0), Set("COMM", 10, 4, 0), Set("SSND", 4, 4, 8)},
         none},
        {"AIFF whose frame count is near the top of 31 bits",
         kAiff,
         {Set("COMM", 10, 4, 0x1FBF'FFFF)},
         0x1FBF'FFFF},
        {"streamed compressed WAV",
         SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM,
         {Set("fact", 8, 4, 0xFFFF'FFFF)},
         none},
        {"streamed AU", kAu, {Set(".snd", 8, 4, 0xFFFF'FFFF)}, none},
        {"streamed AIFF", kAiff, {Set("COMM", 10, 4, 0xFFFF'FFFF)}, none},
        {"streamed CAF", kCaf, {Set("data", 4, 8, kAllOnes)}, none},
        {"RF64 whose ds64 data size is all ones", kRf64, {Set("ds64", 16, 8, kAllOnes)}, none},
        {"W64 whose count is the largest signed number",
         SF_FORMAT_W64 | SF_FORMAT_MS_ADPCM,
         {Set("fact", 24, 8, kAllOnes >> 1)},
         none},

        {"WAV whose header is cut", kWav, {Keep(30)}, none},
        {"WAV whose block align is 0", kWav, {Set("fmt ", 20, 2, 0)}, none},
        {"WAV whose block align is the largest", kWav, {Set("fmt ", 20, 2, 0xFFFF)}, kBytes / 0xFFFF},
        {"W64 whose data size is near 2^64", kW64, {Set("data", 16, 8, kAllOnes - 7)}, none},
        {"AU whose channels are all ones", kAu, {Set(".snd", 20, 4, 0xFFFF'FFFF)}, 0},
        {"CAF whose packets are the longest", kCaf, {Set("desc", 32, 4, 0xFFFF'FFFF)}, kFrames * 0xFFFF'FFFF},
        {"CAF of the longest packets that claims the most",
         kCaf,
         {Set("desc", 32, 4, 0xFFFF'FFFF), Set("data", 4, 8, kAllOnes >> 2)},
         none},
        {"WAV with a chunk past the end before its data",
         SF_FORMAT_WAV | SF_FORMAT_FLOAT,
         {Set("PEAK", 4, 4, 0xFFFF'FFF0)},
         none},
        {"WAV with a big chunk first", kWav, {InsertChunks("fmt ", 1, 1 << 20)}, kFrames},
        {"WAV with a chunk of an odd size", kWav, {InsertChunks("data", 1, 3)}, kFrames},
        {"extensible WAV of a foreign sub-format, by its fact chunk",
         SF_FORMAT_WAVEX | SF_FORMAT_PCM_16,
         {Set("fmt ", 36, 2, 0x0721), Set("fact", 8, 4, 1234)},
         1234},
        {"WAV with more chunks than any writer makes", kWav, {InsertChunks("data", 100'000, 0)}, none},
        {"W64 whose chunk is smaller than its header", kW64, {Set("fmt ", 16, 8, 8)}, none},
        {"W64 whose chunk reaches past all", kW64, {Set("fmt ", 16, 8, kAllOnes - 15)}, none},
        {"AIFF whose header is cut in its COMM chunk", kAiff, {Keep(20)}, none},
        {"AU with no channels", kAu, {Set(".snd", 20, 4, 0)}, none},
        {"CAF whose chunk leads back to itself", kCaf, {Set("free", 4, 8, kAllOnes - 11)}, none},
        {"CAF whose packets have no size", kCaf, {Set("desc", 28, 4, 0)}, none},
        {"CAF of ALAC whose packet table is cut",
         SF_FORMAT_CAF | SF_FORMAT_ALAC_16,
         {Set("pakt", 4, 8, 8)},
         none},
    };
    const TempFolder folder;
    Sound sound = NoiseSound(2, kFrames);
    sound.sampleRate = 44'100;
    for (const auto& [what, format, edits, declared] : cases) {
        SCOPED_TRACE(what);
        sound.format = format;
        WriteSound(folder / "x", sound);
        std::string bytes = ReadBytes(folder / "x");
        for (const Edit& edit : edits) {
            edit(bytes, IsBigEndian(format));
        }
        WriteBytes(folder / "x", bytes);
        EXPECT_EQ(DeclaredFrames(folder / "x"), declared);
    }
}

TEST(DeclaredLength, APipeDeclaresWhatTheFileDeclaresAndKeepsWhatWasRead) {
    const TempFolder folder;
    WriteSound(folder / "x.wav", NoiseSound(2, 1000));
    const std::string wav = ReadBytes(folder / "x.wav");
    ASSERT_EQ(mkfifo((folder / "pipe.wav").c_str(), S_IRWXU), 0);
    const int writer = open((folder / "pipe.wav").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_EQ(write(writer, wav.data(), wav.size()), std::ssize(wav));
    ByteInput pipe(folder / "pipe.wav");
    close(writer);

    EXPECT_EQ(DeclaredFrames(folder / "x.wav"), 1000);
    EXPECT_EQ(DeclaredFrames(pipe), 1000);
    std::string again(wav.size() + 1, '\0');
    const size_t got = pipe.ReadAt(0, std::span(reinterpret_cast<uint8_t*>(again.data()), again.size()));
    EXPECT_EQ(again.substr(0, got), wav) << "what was read is still there for the decoder";
}

// So that the reader of a pipe can begin before the sound has come, and does not read past it what the
// library would read of a file.
TEST(DeclaredLength, TheWalkStopsBeforeTheSoundWhereItHasAllItNeeds) {
    struct Container {
        int format;
        int sampleBytes;
        std::string trailer;  ///< the chunk after the sound that holds the title, where the container has one
    };
    const std::vector<Container> containers = {
        {kWav, 2, "LIST"},
        {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 4, "LIST"},
        {SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 3, "LIST"},
        {kWav | SF_ENDIAN_BIG, 2, "LIST"},
        {kRf64, 2, "LIST"},
        {kW64, 2, ""},
        {kAiff, 2, "NAME"},
        {SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 4, "NAME"},
        {kAu, 2, ""},
        {kCaf, 2, "info"},
        {SF_FORMAT_CAF | SF_FORMAT_FLOAT, 4, "info"},
    };
    const TempFolder folder;
    Sound sound = NoiseSound(2, kFrames);
    for (const auto& [format, sampleBytes, trailer] : containers) {
        SCOPED_TRACE(testing::Message() << std::hex << format);
        sound.format = format;
        if (trailer.empty()) {
            WriteSound(folder / "x", sound);
        } else {
            WriteTitledSound(folder / "x", sound, "a title");
        }
        const std::string bytes = ReadBytes(folder / "x");
        const size_t soundEnd = trailer.empty() ? bytes.size() : bytes.rfind(trailer);
        const size_t soundStart = soundEnd - kFrames * 2 * sampleBytes;
        ByteInput input(folder / "x");
        const DeclaredSound declared = ReadDeclaredSound(input);
        EXPECT_EQ(declared.frames, kFrames);
        EXPECT_EQ(declared.headerEnd, soundStart);
    }
}
