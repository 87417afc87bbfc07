#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <thread>

#include "host/ContainerFiles.h"
#include "host/HostProcess.h"
#include "host/Readings.h"
#include "host/SoundFiles.h"
#include "host/Tools.h"
#include "host/readers/DeclaredLength.h"
#include "host/readers/SoundFileReader.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44'100;
constexpr int kFrames = 2 * kRate;
/// Of 16-bit stereo, more than a pipe reads ahead, so that nothing after the sound is seen before it comes.
constexpr int kLongFrames = static_cast<int>(ByteInput::kMostLookAhead / 4) + kRate;

struct Fixture {
    std::string what;
    int format;
    std::vector<Edit> edits = {};
    int channels = 2;
    int rate = kRate;
    int frames = kFrames;
    bool isTitled = false;
};

/// Writes the fixture to `path` and answers its bytes.
std::string Make(const fs::path& path, const Fixture& fixture) {
    Sound sound = NoiseSound(fixture.channels, fixture.frames);
    sound.sampleRate = fixture.rate;
    sound.format = fixture.format;
    if (fixture.isTitled) {
        WriteTitledSound(path, sound, "a title");
    } else {
        WriteSound(path, sound);
    }
    std::string bytes = ReadBytes(path);
    for (const Edit& edit : fixture.edits) {
        edit(bytes, IsBigEndian(fixture.format));
    }
    WriteBytes(path, bytes);
    return bytes;
}

std::string Summary(const Reading& reading) {
    return std::to_string(reading.Frames()) + " frames [" + reading.shortfall + reading.failure + "]";
}

int Container(int format) {
    return format & SF_FORMAT_TYPEMASK;
}

/// The field that declares the sound's length, doubled.
Edit ClaimsTwice(int format) {
    switch (Container(format)) {
        case SF_FORMAT_RF64: return Doubled("ds64", 16, 8);
        case SF_FORMAT_W64: return Doubled("data\xF3\xAC\xD3\x11", 16, 8, 24);
        case SF_FORMAT_AIFF: return Doubled("COMM", 10, 4);
        case SF_FORMAT_AU: return Doubled(".snd", 8, 4);
        case SF_FORMAT_CAF: return Doubled("data", 4, 8, 4);
        default: return Doubled("data", 4, 4);
    }
}

/// Where the sound-file library puts a title set after the sound.
bool TakesTitles(int format) {
    return Container(format) != SF_FORMAT_W64 && Container(format) != SF_FORMAT_AU &&
           (format & SF_FORMAT_ENDMASK) != SF_ENDIAN_BIG;
}

struct PlainKind {
    std::string name;
    int format;
    size_t sampleBytes;
};

/// Uncompressed sound in each container whose header the reader reads itself.
const std::vector<PlainKind> kUncompressed = {
    {"WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},
    {"WAV of 24-bit samples", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 3},
    {"WAV of floats", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 4},
    {"WAV of µ-law", SF_FORMAT_WAV | SF_FORMAT_ULAW, 1},
    {"extensible WAV of 32-bit samples", SF_FORMAT_WAVEX | SF_FORMAT_PCM_32, 4},
    {"RIFX", SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 2},
    {"RF64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 2},
    {"W64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 2},
    {"AIFF", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2},
    {"AIFF of 8-bit samples", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 1},
    {"AIFF-C of doubles", SF_FORMAT_AIFF | SF_FORMAT_DOUBLE, 8},
    {"AIFF-C of A-law", SF_FORMAT_AIFF | SF_FORMAT_ALAW, 1},
    {"AU", SF_FORMAT_AU | SF_FORMAT_PCM_16, 2},
    {"little-endian AU of floats", SF_FORMAT_AU | SF_FORMAT_FLOAT | SF_ENDIAN_LITTLE, 4},
    {"CAF", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 2},
    {"CAF of 24-bit samples", SF_FORMAT_CAF | SF_FORMAT_PCM_24, 3},
};

/// Each of them whole, with a chunk after the sound where it takes one, and claiming more than it holds.
std::vector<Fixture> Uncompressed() {
    std::vector<Fixture> fixtures;
    for (const auto& [name, format, sampleBytes] : kUncompressed) {
        fixtures.push_back({name, format, {}, 2, kRate, kFrames, TakesTitles(format)});
        fixtures.push_back({name + " that claims twice its frames", format, {ClaimsTwice(format)}});
    }
    return fixtures;
}

/// Sound of the library's codecs, and of the other containers that it reads, whole and cut short.
std::vector<Fixture> Others() {
    const std::vector<Fixture> kinds = {
        {"WAV of IMA ADPCM", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM},
        {"WAV of MS ADPCM", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM},
        {"WAV of GSM 6.10", SF_FORMAT_WAV | SF_FORMAT_GSM610, {}, 1, 8000},
        {"W64 of IMA ADPCM", SF_FORMAT_W64 | SF_FORMAT_IMA_ADPCM},
        {"AIFF-C of IMA ADPCM", SF_FORMAT_AIFF | SF_FORMAT_IMA_ADPCM},
        {"AU of G.721", SF_FORMAT_AU | SF_FORMAT_G721_32, {}, 1, 8000},
        {"CAF of ALAC", SF_FORMAT_CAF | SF_FORMAT_ALAC_16},
        {"PAF", SF_FORMAT_PAF | SF_FORMAT_PCM_16},
        {"PAF of 24-bit samples", SF_FORMAT_PAF | SF_FORMAT_PCM_24},
        {"SVX", SF_FORMAT_SVX | SF_FORMAT_PCM_16, {}, 1},
        {"NIST", SF_FORMAT_NIST | SF_FORMAT_PCM_16},
        {"IRCAM", SF_FORMAT_IRCAM | SF_FORMAT_FLOAT},
        {"VOC", SF_FORMAT_VOC | SF_FORMAT_PCM_16},
        {"MAT5", SF_FORMAT_MAT5 | SF_FORMAT_DOUBLE},
        {"XI", SF_FORMAT_XI | SF_FORMAT_DPCM_16, {}, 1},
        {"HTK", SF_FORMAT_HTK | SF_FORMAT_PCM_16, {}, 1},
        {"AVR", SF_FORMAT_AVR | SF_FORMAT_PCM_16},
        {"MPC 2000", SF_FORMAT_MPC2K | SF_FORMAT_PCM_16},
    };
    std::vector<Fixture> fixtures;
    for (const Fixture& kind : kinds) {
        fixtures.push_back(kind);
        // The library reads neither a cut HTK file, whose length must be as it says, nor a cut SDS file.
        if (Container(kind.format) != SF_FORMAT_HTK) {
            Fixture cut = kind;
            cut.what += " cut short";
            cut.edits.push_back(KeepShare(2, 3));
            fixtures.push_back(cut);
        }
    }
    fixtures.push_back({"SDS", SF_FORMAT_SDS | SF_FORMAT_PCM_16, {}, 1});
    return fixtures;
}

bool IsUncompressed(int format) {
    constexpr std::array kEncodings = {SF_FORMAT_PCM_S8, SF_FORMAT_PCM_U8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24,
                                       SF_FORMAT_PCM_32, SF_FORMAT_FLOAT,  SF_FORMAT_DOUBLE, SF_FORMAT_ULAW,
                                       SF_FORMAT_ALAW,   SF_FORMAT_DPCM_8, SF_FORMAT_DPCM_16};
    return std::ranges::count(kEncodings, format & SF_FORMAT_SUBMASK) > 0;
}

}  // namespace

TEST(SndfileDecoder, APipeIsReadAsTheFileIs) {
    std::vector<Fixture> fixtures = Uncompressed();
    for (Fixture& other : Others()) {
        fixtures.push_back(std::move(other));
    }
    constexpr uint32_t kFarBytes = 100'000;
    const std::vector<Fixture> more = {
        // What follows the sound matters: the format, the count of compressed frames, or where the library
        // takes the sound to be.
        {"AIFF whose COMM chunk follows the sound",
         SF_FORMAT_AIFF | SF_FORMAT_PCM_16,
         {MoveToTheEnd("COMM", 18)}},
        {"WAV of MS ADPCM whose fact chunk follows the sound",
         SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM,
         {MoveToTheEnd("fact", 4)}},
        {"WAV whose short data chunk another follows",
         SF_FORMAT_WAV | SF_FORMAT_PCM_16,
         {InsertChunks("data", 1, 24), Rename("JUNK", "data")}},
        // The sound lies past what the header has read.
        {"AIFF whose sound lies past an offset",
         SF_FORMAT_AIFF | SF_FORMAT_PCM_16,
         {Set("SSND", 8, 4, kFarBytes), Insert("SSND", 16, kFarBytes), Grown("SSND", 4, 4, kFarBytes)}},
        {"AU whose data size is more than a signed count holds",
         SF_FORMAT_AU | SF_FORMAT_PCM_16,
         {Set(".snd", 8, 4, 0x8000'0000)}},
        {"AU whose sound follows a long annotation",
         SF_FORMAT_AU | SF_FORMAT_PCM_16,
         {Grown(".snd", 4, 4, kFarBytes), Insert(".snd", 24, kFarBytes)}},
    };
    fixtures.insert(fixtures.end(), more.begin(), more.end());
    for (const int format :
         {SF_FORMAT_WAV, SF_FORMAT_RF64, SF_FORMAT_W64, SF_FORMAT_AIFF, SF_FORMAT_AU, SF_FORMAT_CAF}) {
        fixtures.push_back(
            {"long", format | SF_FORMAT_PCM_16, {}, 2, kRate, kLongFrames, TakesTitles(format)});
        fixtures.push_back(
            {"long and cut short", format | SF_FORMAT_PCM_16, {KeepShare(2, 3)}, 2, kRate, kLongFrames});
    }
    const TempFolder folder;
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(testing::Message() << fixture.what << " " << std::hex << fixture.format);
        const std::string bytes = Make(folder / "x", fixture);
        const Reading file = ReadFile(folder / "x");
        const Reading pipe = ReadPipe(bytes, (folder / "x").string());
        EXPECT_EQ(file.failure, "");
        EXPECT_TRUE(pipe == file) << "the pipe gives " << Summary(pipe) << ", the file " << Summary(file);
    }
}

// As the render's outputs are opened before the rest of a slow pipe comes.
TEST(SndfileDecoder, APipeOfUncompressedSoundOpensBeforeTheSoundHasCome) {
    const TempFolder folder;
    for (const Fixture& fixture : Uncompressed()) {
        if (!fixture.edits.empty()) {
            continue;
        }
        SCOPED_TRACE(fixture.what);
        const std::string bytes = Make(folder / "x", fixture);
        bool waited = false;
        const Reading pipe = ReadPipe(bytes, (folder / "x").string(), bytes.size() / 4, waited);
        EXPECT_FALSE(waited);
        EXPECT_TRUE(pipe == ReadFile(folder / "x")) << Summary(pipe);
    }
}

// Every whole frame, and the line, from a file and a pipe alike; and the most frames are those.
TEST(SndfileDecoder, ACutFileOfUncompressedSoundGivesEveryWholeFrameThatItHolds) {
    const TempFolder folder;
    for (const auto& [name, format, sampleBytes] : kUncompressed) {
        const std::string whole = Make(folder / "x", {name, format});
        const size_t frameBytes = 2 * sampleBytes;
        const size_t header = whole.size() - kFrames * frameBytes;
        for (const size_t cut : {size_t{1}, size_t{1000}, whole.size() / 3}) {
            SCOPED_TRACE(name + " without its last " + std::to_string(cut) + " bytes");
            const std::string bytes = whole.substr(0, whole.size() - cut);
            WriteBytes(folder / "x", bytes);
            const Reading file = ReadFile(folder / "x");
            const size_t frames = (bytes.size() - header) / frameBytes;
            EXPECT_EQ(file.Frames(), frames);
            const size_t missing = kFrames - frames;
            EXPECT_EQ(file.shortfall, "is cut short: " + std::to_string(missing) +
                                          (missing == 1 ? " frame is missing" : " frames are missing"));
            EXPECT_TRUE(ReadPipe(bytes, (folder / "x").string()) == file);
            EXPECT_EQ(SoundFileReader(folder / "x").MostFrames(), frames);
        }
    }
}

// A pipe of sound in blocks that is longer than a pipe reads ahead: its end is known only once it has been
// read, and the decoders would read on past it up to what the header claims.
TEST(SndfileDecoder, ALongPipeOfSoundInBlocksEndsWhereItsFileEnds) {
    // Ten seconds over and over, about a byte a stereo frame: a tenth cut off still leaves more than a pipe
    // reads ahead.
    Sound sound = NoiseSound(2, 10 * kRate);
    sound.sampleRate = kRate;
    const int repeats = static_cast<int>(ByteInput::kMostLookAhead * 5 / 4 / (10 * kRate)) + 1;
    const TempFolder folder;
    for (const auto& [name, format] : std::vector<std::pair<std::string, int>>{
             {"WAV of IMA ADPCM", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM},
             {"WAV of MS ADPCM", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM},
             {"W64 of IMA ADPCM", SF_FORMAT_W64 | SF_FORMAT_IMA_ADPCM}}) {
        sound.format = format;
        WriteSound(folder / "x", sound, repeats);
        const std::string whole = ReadBytes(folder / "x");
        for (const bool isCut : {false, true}) {
            SCOPED_TRACE(name + (isCut ? " cut short" : ""));
            const std::string bytes = isCut ? whole.substr(0, whole.size() * 9 / 10) : whole;
            ASSERT_GT(bytes.size(), ByteInput::kMostLookAhead + (1 << 20));
            WriteBytes(folder / "x", bytes);
            const Tally file = TallyFile(folder / "x");
            EXPECT_EQ(file.failure, "");
            EXPECT_EQ(file.shortfall.starts_with("is cut short: "), isCut) << file.shortfall;
            const Tally pipe = TallyPipe(bytes, (folder / "x").string());
            EXPECT_TRUE(pipe == file) << "the pipe gives " << pipe.samples << " samples [" << pipe.shortfall
                                      << pipe.failure << "], the file " << file.samples;
        }
    }
}

TEST(SndfileDecoder, TheMostFramesAreThoseThatAFileHoldsWhereSamplesTakeFixedRoom) {
    std::vector<Fixture> fixtures = Uncompressed();
    for (Fixture& other : Others()) {
        fixtures.push_back(std::move(other));
    }
    fixtures.push_back(
        {"long and cut short", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {KeepShare(2, 3)}, 2, kRate, kLongFrames});
    const TempFolder folder;
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.what);
        Make(folder / "x", fixture);
        SoundFileReader reader(folder / "x");
        const std::optional<int64_t> most = reader.MostFrames();
        std::vector<float> buffer(size_t{1} << 16);
        int64_t frames = 0;
        for (std::span piece = reader.Read(buffer); !piece.empty(); piece = reader.Read(buffer)) {
            frames += std::ssize(piece) / fixture.channels;
        }
        if (IsUncompressed(fixture.format)) {
            EXPECT_EQ(most, frames);
        } else if (most) {
            EXPECT_GE(*most, frames);
        }
    }
    // A pipe's size bounds nothing, even where it has ended.
    Make(folder / "x", {"", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {}, 1, kRate, 1000});
    const std::string bytes = ReadBytes(folder / "x");
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe2(ends.data(), O_CLOEXEC), 0);
    ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), std::ssize(bytes));
    close(ends[1]);
    EXPECT_EQ(SoundFileReader(std::make_unique<ByteInput>(FileDescriptor(ends[0]), "pipe")).MostFrames(),
              std::nullopt);
}

namespace {
/// A writer of sound files, to a pipe as a shell gives it, and to a file that it can go back over.
struct Writer {
    std::string what;
    std::function<std::string(const fs::path& folder)> streamed;
    std::function<void(const fs::path& whole)> whole;
};

Writer Tool(std::string what, const std::vector<std::string>& streamed, const std::string& input,
            const std::vector<std::string>& whole) {
    return {std::move(what),
            [=](const fs::path& folder) {
                return RunTool(folder, streamed, input.empty() ? "" : ReadBytes(folder / input));
            },
            [=](const fs::path& path) { RunTool(path.parent_path(), whole); }};
}

/// What the sound-file library writes to a pipe, which it cannot go back over.
std::string WrittenToAPipe(const Sound& sound) {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe");
    }
    const FileDescriptor from(ends[0]);
    std::string bytes;
    std::thread reader([&] {
        std::array<char, 1 << 16> piece{};
        for (ssize_t got = 0; (got = read(from.Number(), piece.data(), piece.size())) > 0;) {
            bytes.append(piece.data(), static_cast<size_t>(got));
        }
    });
    {
        const FileDescriptor to(ends[1]);
        WriteSound("/dev/fd/" + std::to_string(to.Number()), sound);
    }
    reader.join();
    return bytes;
}

}  // namespace

// A writer that cannot go back to fill in the length leaves what each of these leaves in the place of the
// length, and the sound that follows is read to its end.
TEST(SndfileDecoder, WhatStreamingWritersLeaveIsReadWholeAndWithoutALine) {
    const TempFolder folder;
    Sound sound = NoiseSound(2, kFrames);
    sound.sampleRate = kRate;
    sound.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    WriteSound(folder / "in.wav", sound);
    RunTool(folder.Path(), {"flac", "-s", "-o", "in.flac", "in.wav"});
    RunTool(folder.Path(), {"lame", "--quiet", "in.wav", "in.mp3"});
    RunTool(folder.Path(), {"oggenc", "-Q", "-o", "in.ogg", "in.wav"});

    std::vector<Writer> writers;
    const std::vector<std::pair<std::vector<std::string>, std::string>> soxFormats = {
        {{}, "wav"},
        {{"-b", "24"}, "wav"},
        {{"-e", "floating-point"}, "wav"},
        {{"-e", "u-law"}, "wav"},
        {{"-e", "ima-adpcm"}, "wav"},
        {{"-B"}, "wav"},
        {{}, "aiff"},
        {{"-b", "24", "-c", "1"}, "aiff"},
        {{}, "aifc"},
        {{}, "au"},
    };
    // Read from a pipe of raw sound, sox does not know the length; it dithers only where it is asked to.
    WriteBytes(folder / "in.raw", RunTool(folder.Path(), {"sox", "in.wav", "-t", "raw", "-"}));
    for (const auto& [options, type] : soxFormats) {
        std::vector<std::string> streamed = {"sox",    "-D", "-t", "raw", "-r", "44100", "-e",
                                             "signed", "-b", "16", "-c",  "2",  "-"};
        std::vector<std::string> whole = {"sox", "-D", "in.wav"};
        for (const std::string& option : options) {
            streamed.push_back(option);
            whole.push_back(option);
        }
        streamed.insert(streamed.end(), {"-t", type, "-"});
        whole.insert(whole.end(), {"-t", type, "whole"});
        writers.push_back(
            Tool("sox " + testing::PrintToString(options) + " " + type, streamed, "in.raw", whole));
    }
    // What sox writes as AIFF to a pipe even where it knows the length.
    writers.push_back(Tool("sox aiff from a file", {"sox", "in.wav", "-t", "aiff", "-"}, "",
                           {"sox", "in.wav", "-t", "aiff", "whole"}));
    // A FLAC stream encoded from a pipe does not know its length either.
    WriteBytes(folder / "in-streamed.flac",
               RunTool(folder.Path(),
                       {"flac", "-s", "-c", "--force-raw-format", "--endian=little", "--sign=signed",
                        "--channels=2", "--bps=16", "--sample-rate=44100", "-"},
                       ReadBytes(folder / "in.raw")));
    for (const char* option : {"--force-legacy-wave-format", "--force-rf64-format", "--force-wave64-format",
                               "--force-aiff-format"}) {
        writers.push_back(Tool(std::string("flac -d ") + option, {"flac", "-d", "-s", "-c", option, "-"},
                               "in-streamed.flac", {"flac", "-d", "-s", option, "-o", "whole", "in.flac"}));
    }
    writers.push_back(Tool("lame --decode", {"lame", "--quiet", "--decode", "in.mp3", "-"}, "",
                           {"lame", "--quiet", "--decode", "in.mp3", "whole"}));
    writers.push_back(Tool("mpg123 -w", {"mpg123", "-q", "-w", "-", "in.mp3"}, "",
                           {"mpg123", "-q", "-w", "whole", "in.mp3"}));
    writers.push_back(Tool("oggdec", {"oggdec", "-Q", "-o", "-", "-"}, "in.ogg",
                           {"oggdec", "-Q", "-o", "whole", "in.ogg"}));
    sound.format = SF_FORMAT_AU | SF_FORMAT_PCM_16;
    writers.push_back({"the sound-file library, AU", [&](const fs::path&) { return WrittenToAPipe(sound); },
                       [&](const fs::path& path) { WriteSound(path, sound); }});

    for (const auto& [what, streamed, whole] : writers) {
        SCOPED_TRACE(what);
        const std::string bytes = streamed(folder.Path());
        WriteBytes(folder / "streamed", bytes);
        fs::remove(folder / "whole");
        whole(folder / "whole");
        ByteInput streamedInput(folder / "streamed");
        ByteInput wholeInput(folder / "whole");
        const Reading expected = ReadFile(folder / "whole");
        ASSERT_EQ(expected.failure, "");
        EXPECT_NE(ReadDeclaredSound(wholeInput).frames, std::nullopt) << "the writer went back";
        EXPECT_EQ(ReadDeclaredSound(streamedInput).frames, std::nullopt);

        const Reading file = ReadFile(folder / "streamed");
        EXPECT_TRUE(file == expected) << Summary(file) << " of " << Summary(expected);
        const Reading pipe = ReadPipe(bytes, "streamed");
        EXPECT_TRUE(pipe == expected) << Summary(pipe) << " of " << Summary(expected);
    }
}
