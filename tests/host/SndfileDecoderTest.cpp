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

std::string Summary(const Reading& reading) {
    return std::to_string(reading.Frames()) + " frames [" + reading.shortfall + reading.failure + "]";
}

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
        {{"-B"}, "wav"},
        {{}, "aiff"},
        {{"-b", "24", "-c", "1"}, "aiff"},
        {{}, "aifc"},
        {{}, "au"},
    };
    // Read from a pipe of raw sound, sox does not know the length; it dithers only where it is asked
    // to.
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
