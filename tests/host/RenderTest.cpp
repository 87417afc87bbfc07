#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include "host/HostProcess.h"
#include "host/SavedChunk.h"
#include "host/SoundFiles.h"
#include "host/Tools.h"
#include "support/Eventually.h"
#include "support/Signals.h"

namespace fs = std::filesystem;
using signals::MaxDifference;
using signals::Rms;
using testing::HasSubstr;

namespace {

using Arguments = std::vector<std::string>;

constexpr size_t kSlowStartBytes = 2000;
constexpr int kSlowPipeBytes = 1 << 20;  // the most that any user may ask for, unless the system says less

/// `bytes` with the little-endian field of `size` bytes that starts `offset` bytes after `chunk`'s name set.
std::string Patched(std::string bytes, const std::string& chunk, size_t offset, uint32_t value,
                    int size = 4) {
    const size_t at = bytes.find(chunk) + offset;
    for (int i = 0; i < size; ++i) {
        bytes.at(at + i) = static_cast<char>(value >> (8 * i));
    }
    return bytes;
}

/// The outputs of `host` that are open in `folder`, named or not.
int OutputsOpen(pid_t host, const fs::path& folder, const fs::path& input) {
    int count = 0;
    std::error_code ignored;
    for (const fs::directory_entry& entry :
         fs::directory_iterator("/proc/" + std::to_string(host) + "/fd", ignored)) {
        const fs::path file = fs::read_symlink(entry.path(), ignored);
        count += file.parent_path() == fs::canonical(folder) && file.filename() != input.filename();
    }
    return count;
}

class HostRender : public testing::Test {
protected:
    HostRender() { WriteSound(folder / "in.wav", NoiseSound(2, 20'000)); }

    HostOutcome Run(Arguments arguments, const HostSetup& setup = {}) const {
        arguments.insert(arguments.begin(), "render");
        return RunHost(folder.Path(), arguments, setup);
    }

    /// The second argument is OUT.
    Sound Render(const Arguments& arguments) const {
        const HostOutcome outcome = Run(arguments);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.out + outcome.err, "");
        return ReadSound(folder / arguments[1]);
    }

    /// Every name in the folder, with the bytes of the plain files.
    std::map<fs::path, std::string> Contents() const {
        std::map<fs::path, std::string> contents;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
            contents[entry.path().filename()] = entry.is_regular_file() ? ReadBytes(entry.path()) : "";
        }
        return contents;
    }

    /// Runs a whole command line, not only `render`.
    void ExpectOneLine(const Arguments& arguments, int exitCode, const std::string& line) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const auto before = Contents();
        const HostOutcome outcome = RunHost(folder.Path(), arguments);
        EXPECT_EQ(outcome.exitCode, exitCode);
        EXPECT_EQ(outcome.err, "tarvel-host: " + line + "\n");
        EXPECT_TRUE(Contents() == before) << "a file was harmed or left behind";
    }

    /// Starts `slow`, a render of the pipe slow.wav to out.wav and x.chunk, and waits until it has opened
    /// its outputs. The pipe holds the start of in.wav; the render waits for the rest.
    void StartSlowRender(const HostSetup& setup = {}) {
        if (!fs::exists(folder / "slow.wav")) {
            ASSERT_EQ(mkfifo((folder / "slow.wav").c_str(), S_IRWXU), 0);
        }
        pipe.close();
        pipe.open(folder / "slow.wav", std::ios::in | std::ios::out | std::ios::binary);
        // Room for the whole input, so that writing the rest never waits on a render that has ended.
        const int end = open((folder / "slow.wav").c_str(), O_RDWR);
        const int room = fcntl(end, F_SETPIPE_SZ, kSlowPipeBytes);
        close(end);
        ASSERT_GT(room, static_cast<int>(fs::file_size(folder / "in.wav")));
        pipe << ReadBytes(folder / "in.wav").substr(0, kSlowStartBytes) << std::flush;
        slow.emplace(folder.Path(), Arguments{"render", "slow.wav", "out.wav", "--save", "x.chunk"}, setup);
        ASSERT_TRUE(Eventually(
            [&] { return OutputsOpen(slow->Id(), folder.Path(), "slow.wav") >= 2 || slow->HasEnded(); }));
    }

    /// Ends a render that waits for the rest of its input, after it has opened its outputs.
    void ExpectSignalHarmsNothing(int signal) {
        SCOPED_TRACE(signal);
        if (!fs::exists(folder / "slow.wav")) {
            WriteBytes(folder / "out.wav", "precious");
            ASSERT_EQ(mkfifo((folder / "slow.wav").c_str(), S_IRWXU), 0);
        }
        const auto before = Contents();
        // The rest of the sound never comes, so the host is still at work when the signal does.
        ASSERT_NO_FATAL_FAILURE(StartSlowRender());
        slow->Signal(signal);
        EXPECT_EQ(slow->Wait().signal, signal);
        EXPECT_TRUE(Contents() == before) << "a file was harmed or left behind";
    }

    void ExpectCleanFailure(const Arguments& arguments, const std::string& words,
                            const HostSetup& setup = {}) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const auto before = Contents();
        const HostOutcome outcome = Run(arguments, setup);
        EXPECT_GT(outcome.exitCode, 0);
        EXPECT_THAT(outcome.err, testing::MatchesRegex("tarvel-host: [^\n]+\n"));
        EXPECT_THAT(outcome.err, HasSubstr(words));
        EXPECT_TRUE(Contents() == before) << "a file was harmed or left behind";
    }

    TempFolder folder;
    std::fstream pipe;
    std::optional<HostProcess> slow;
};

}  // namespace

TEST(HostList, ShowsTheTypesAndThenTheStartingSettings) {
    std::string types;
    char letter = 'a';
    for (const char* stem :
         {"Mono", "Mono to Stereo", "Stereo", "LCR", "Quad", "LCRS", "5.0", "5.1", "6.0"}) {
        types.append("ASa") += letter;
        types.append(" VEXMO Tarvelline3 (").append(stem).append(")\nRTa") += letter++;
        types.append(" VEXMO Tarvelline3\n");
    }
    const HostOutcome outcome = RunHost("/", {"list"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_THAT(outcome.out, testing::StartsWith(types + "Width=0.53244\n"));
    EXPECT_THAT(outcome.out, testing::EndsWith("\nB_AutoLevelAmount1=0.5\n"));
    EXPECT_EQ(std::ranges::count(outcome.out, '\n'), 18 + 64);
}

TEST_F(HostRender, EveryFormatGivesTheStereoSoundInFrontAndTheRestUnchanged) {
    const std::vector<std::tuple<std::string, int, int>> formats = {
        {"Mono", 1, 1}, {"", 1, 2}, {"", 3, 3}, {"", 4, 4},
        {"LCRS", 4, 4}, {"", 5, 5}, {"", 6, 6}, {"6.0", 6, 6}};
    Sound doubled = NoiseSound(1, 20'000);
    doubled.channels.push_back(doubled.channels[0]);
    WriteSound(folder / "doubled.wav", doubled);

    for (const Arguments& process : {Arguments{}, Arguments{"--block", "3000"}}) {
        const auto render = [&](Arguments arguments) {
            arguments.insert(arguments.end(), process.begin(), process.end());
            return Render(arguments);
        };
        const Sound fromStereo = render({"in.wav", "out.wav"});
        const Sound fromDoubled = render({"doubled.wav", "out.wav"});
        EXPECT_GT(MaxDifference(fromDoubled.channels[0], fromDoubled.channels[1]), 0.01) << "it widens";

        for (const auto& [format, inputs, outputs] : formats) {
            SCOPED_TRACE(format + " " + std::to_string(inputs) + testing::PrintToString(process));
            const Sound input = NoiseSound(inputs, 20'000);
            WriteSound(folder / "x.wav", input);
            const Sound output = format.empty() ? render({"x.wav", "out.wav"})
                                                : render({"x.wav", "out.wav", "--format", format});
            EXPECT_EQ(output.sampleRate, input.sampleRate);
            EXPECT_EQ(output.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
            ASSERT_EQ(output.channels.size(), outputs);
            for (int channel = 0; channel < outputs; ++channel) {
                const Sound& expected = channel >= 2 ? input : inputs == 1 ? fromDoubled : fromStereo;
                EXPECT_EQ(MaxDifference(output.channels[channel], expected.channels[channel]), 0) << channel;
            }
        }
    }
}

// The room for the output is set aside ahead, a little more than its samples need; what is left over goes
// back, so the file takes no more room than a plain copy of it. (A file system that cannot set room aside
// gives it as it comes.)
TEST_F(HostRender, TheOutputTakesNoMoreRoomThanACopyOfIt) {
    const auto room = [](const fs::path& file) {
        struct stat taken {};
        EXPECT_EQ(stat(file.c_str(), &taken), 0);
        return taken.st_blocks;
    };
    for (const char* out : {"out.wav", "out.aiff"}) {
        SCOPED_TRACE(out);
        Render({"in.wav", out});
        WriteBytes(folder / "copy", ReadBytes(folder / out));
        EXPECT_LE(room(folder / out), room(folder / "copy"));
    }
}

TEST_F(HostRender, SavedSettingsGiveTheSameSoundAndSetComesAfterLoad) {
    const Sound first =
        Render({"in.wav", "a.wav", "--set", "SoloL=1", "--set", "Width=0.7", "--save", "a.chunk"});
    EXPECT_LT(Rms(first.channels[1]), 1e-6);
    EXPECT_GT(Rms(first.channels[0]), 0.01);
    std::map<std::string, float> values = ReadSavedChunk(folder / "a.chunk");
    EXPECT_EQ(values.size(), 64u);
    EXPECT_EQ(values["Width"], 0.7f);

    Render({"in.wav", "b.wav", "--load", "a.chunk", "--save", "b.chunk"});
    EXPECT_TRUE(ReadBytes(folder / "b.wav") == ReadBytes(folder / "a.wav"));
    EXPECT_EQ(ReadBytes(folder / "b.chunk"), ReadBytes(folder / "a.chunk"));

    EXPECT_EQ(
        Run({"--set", "B_Shift=1", "in.wav", "b.wav", "--load", "a.chunk", "--save", "a.chunk"}).exitCode, 0);
    values["B_Shift"] = 1;
    EXPECT_EQ(ReadSavedChunk(folder / "a.chunk"), values);
}

TEST_F(HostRender, TheExtensionChoosesTheFormatAndIntegersClipAloud) {
    Sound loud = NoiseSound(3, 5000);
    loud.channels[2].assign({1.5f, -7.0f, 1.0f, -1.0f, 0.25f});
    loud.channels[2].resize(5000);
    WriteSound(folder / "loud.wav", loud);
    EXPECT_EQ(Render({"loud.wav", "out.WAV"}).channels[2], loud.channels[2]);
    EXPECT_EQ(Render({"loud.wav", "out.ogg"}).format, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    ExpectCleanFailure({"loud.wav", "out.mp3"}, "cannot hold 3 channels at 48000 Hz");

    for (const auto& [name, container] :
         {std::pair("out.flac", SF_FORMAT_FLAC), {"out.aif", SF_FORMAT_AIFF}}) {
        const HostOutcome outcome = Run({"loud.wav", name});
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_THAT(outcome.err, HasSubstr("2 samples clipped"));
        const Sound output = ReadSound(folder / name);
        EXPECT_EQ(output.format, container | SF_FORMAT_PCM_24);
        const std::array expected = {1.0f, -1.0f, 1.0f, -1.0f, 0.25f};
        EXPECT_LT(MaxDifference(std::span(output.channels[2]).first(5), expected), 1e-6) << name;
    }
}

TEST_F(HostRender, SixteenBitSamplesSoundAsTheLibraryReadsThem) {
    Sound every = NoiseSound(2, 1 << 16);
    for (int i = 0; i < 1 << 16; ++i) {
        every.channels[0][i] = static_cast<float>(i - (1 << 15)) / (1 << 15);
        every.channels[1][i] = -every.channels[0][i];
    }
    for (const int container : {SF_FORMAT_WAV, SF_FORMAT_AIFF}) {
        SCOPED_TRACE(container >> 16);
        every.format = container | SF_FORMAT_PCM_16;
        WriteSound(folder / "short", every);
        Sound read = ReadSound(folder / "short");
        read.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        WriteSound(folder / "float.wav", read);
        EXPECT_TRUE(Render({"short", "a.wav"}).channels == Render({"float.wav", "b.wav"}).channels);
    }
}

TEST_F(HostRender, OutMayBeInAndKeepsItsPermissionsAndItsLink) {
    const Sound expected = Render({"in.wav", "out.wav"});
    const fs::perms mode = fs::perms::owner_all | fs::perms::others_read;
    fs::permissions(folder / "in.wav", mode);
    fs::create_symlink("in.wav", folder / "link.wav");

    Render({"in.wav", "link.wav"});
    EXPECT_TRUE(ReadSound(folder / "in.wav").channels == expected.channels);
    EXPECT_EQ(fs::status(folder / "in.wav").permissions(), mode);
    EXPECT_TRUE(fs::is_symlink(folder / "link.wav"));

    fs::create_symlink("new.wav", folder / "ahead.wav");
    Render({"in.wav", "ahead.wav"});
    EXPECT_TRUE(fs::is_symlink(folder / "ahead.wav"));
    EXPECT_TRUE(fs::exists(folder / "new.wav"));
}

TEST_F(HostRender, BadOptionsGetOneLineAndHarmNothing) {
    Render({"in.wav", "out.wav", "--save", "good.chunk"});
    WriteBytes(folder / "cut.chunk", ReadBytes(folder / "good.chunk").substr(0, 500));
    WriteBytes(folder / "empty.chunk", "");
    const std::string usage = " (see --help)";
    std::vector<std::tuple<Arguments, int, std::string>> cases = {
        {{"--format", "7.1"},
         1,
         "unknown format \"7.1\"; there are Mono, Mono to Stereo, Stereo, LCR, Quad, "
         "LCRS, 5.0, 5.1, 6.0"},
        {{"--format", "Mono"}, 1, "the format \"Mono\" takes 1 channel, but in.wav has 2"},
        {{"--block", "9", "--block", "9"}, 2, "--block may be given only once" + usage},
        {{"--block"}, 2, "--block needs a value" + usage},
        {{"--set", "width=1"}, 1, "--set width=1: unknown key; `list` shows them all"},
        {{"--set", "Width"}, 1, "--set Width: expected KEY=VALUE"},
        {{"--load", "none.chunk"}, 1, "cannot load none.chunk: No such file or directory"},
        {{"--load", "cut.chunk"}, 1, "cannot load cut.chunk: it is damaged or cut short"},
        {{"--load", "empty.chunk"}, 1, "cannot load empty.chunk: it is empty"},
        {{"--load", "in.wav"}, 1, "cannot load in.wav: it holds no saved settings"},
        {{"--save", "nowhere/x.chunk"}, 1, "cannot write nowhere/x.chunk: No such file or directory"},
        {{"--save", "./in.wav"}, 1, "--save ./in.wav would replace the sound file"},
        {{"--louder", "1"}, 2, "render has no option --louder" + usage},
        {{"again.wav"}, 2, "render takes no argument again.wav" + usage},
    };
    for (const std::string frames : {"0", "many", "1e3", "262145", "-1"}) {
        std::string line = "--block: \"";
        cases.push_back(
            {{"--block", frames},
             2,
             line.append(frames).append("\" is not a whole number from 1 to 262144").append(usage)});
    }
    for (const std::string value : {"Width=", "Width=1.01", "Width=-0.1", "Width=nan", "Width=0.5x"}) {
        std::string line = "--set ";
        cases.push_back(
            {{"--set", value}, 1, line.append(value).append(": the value must be a number from 0 to 1")});
    }
    for (const auto& [options, exitCode, line] : cases) {
        Arguments arguments = {"render", "in.wav", "out.wav"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        ExpectOneLine(arguments, exitCode, line);
    }
    ExpectOneLine({"render", "in.wav"}, 2, "render needs IN and OUT" + usage);
    ExpectOneLine({}, 2, "name a command: list, render, play or demo" + usage);
    ExpectOneLine({"mix", "in.wav"}, 2, "mix is no command; name one of list, render, play or demo" + usage);
    ExpectOneLine({"--louder"}, 2, "there is no option --louder" + usage);
}

TEST_F(HostRender, BadSoundFilesGetOneLineThatNamesThemAndHarmNothing) {
    Sound pcm = NoiseSound(2, 20'000);
    pcm.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    WriteSound(folder / "pcm.wav", pcm);
    const std::string wav = ReadBytes(folder / "pcm.wav");
    Sound fast = NoiseSound(2, 1000);
    fast.sampleRate = 384'000;
    WriteSound(folder / "fast.wav", fast);
    WriteBytes(folder / "out.wav", "precious");
    WriteBytes(folder / "empty.wav", "");
    WriteBytes(folder / "text.wav", std::string(1000, 'x'));
    WriteBytes(folder / "hollow.wav", wav.substr(0, wav.find("data") + 8));
    WriteBytes(folder / "still.wav", Patched(wav, "fmt ", 12, 0));
    WriteBytes(folder / "crowd.wav", Patched(wav, "fmt ", 10, 2000, 2));
    WriteSound(folder / "bare.wav", NoiseSound(2, 0));
    WriteSound(folder / "seven.wav", NoiseSound(7, 100));
    fs::create_directory(folder / "folder.wav");
    ASSERT_EQ(mkfifo((folder / "pipe.wav").c_str(), S_IRWXU), 0);

    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"none.wav", "out.wav", "cannot read none.wav: No such file or directory"},
        {"empty.wav", "out.wav", "cannot read empty.wav: it is empty"},
        {"text.wav", "out.wav",
         "cannot read text.wav: it is no sound file, or one of a kind that cannot be read"},
        {"bare.wav", "out.wav", "cannot read bare.wav: it holds no audio"},
        {"hollow.wav", "out.wav", "cannot read hollow.wav: it is cut short before its first frame"},
        {"still.wav", "out.wav", "cannot read still.wav: its header is damaged"},
        {"crowd.wav", "out.wav", "cannot read crowd.wav: its header is damaged"},
        {"seven.wav", "out.wav", "seven.wav has 7 channels, and no format takes more than 6"},
        {"folder.wav", "out.wav", "cannot read folder.wav: Is a directory"},
        {"pcm.wav", "folder.wav", "cannot write folder.wav: Is a directory"},
        {"pcm.wav", "nowhere/out.wav", "cannot write nowhere/out.wav: No such file or directory"},
        {"pcm.wav", "pipe.wav",
         "cannot write pipe.wav: it is a pipe, and a sound file can only be written to a file"},
        {"pcm.wav", "out.txt",
         "cannot write out.txt: its extension is none of .wav .w64 .rf64 .caf .au .aif .aiff .flac .ogg .oga "
         ".opus .mp3"},
        {"fast.wav", "out.ogg", "cannot write out.ogg: its format cannot hold 2 channels at 384000 Hz"},
        {"fast.wav", "out.opus", "cannot write out.opus: its format cannot hold 2 channels at 384000 Hz"},
        {"fast.wav", "out.mp3", "cannot write out.mp3: its format cannot hold 2 channels at 384000 Hz"},
    };
    for (const auto& [in, out, line] : cases) {
        ExpectOneLine({"render", in, out, "--save", "x.chunk"}, 1, line);
    }
}

TEST_F(HostRender, ACutFileIsRenderedAsFarAsItGoesWithOneLine) {
    constexpr int kFrames = 50'000;
    Sound sound = NoiseSound(2, kFrames);
    sound.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    WriteSound(folder / "pcm.wav", sound);
    const std::string wav = ReadBytes(folder / "pcm.wav");
    constexpr uint32_t kDataBytes = kFrames * 2 * 2;
    WriteBytes(folder / "short.wav", wav.substr(0, wav.size() - 1));
    WriteBytes(folder / "claims.wav", Patched(wav, "data", 4, 2 * kDataBytes));
    const Sound whole = Render({"pcm.wav", "whole.wav"});
    for (const auto& [name, frames, line] :
         {std::tuple("short.wav", kFrames - 1,
                     "short.wav is cut short: 1 frame is missing, so out.wav has 49999 frames"),
          {"claims.wav", kFrames,
           "claims.wav is cut short: 50000 frames are missing, so out.wav has 50000 frames"}}) {
        SCOPED_TRACE(name);
        const HostOutcome outcome = Run({name, "out.wav"});
        const Sound output = ReadSound(folder / "out.wav");
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, "tarvel-host: " + std::string(line) + "\n");
        EXPECT_EQ(MaxDifference(output.channels[0], std::span(whole.channels[0]).first(frames)), 0);
    }
}

namespace {

/// A field of a sound file's header that tells its length, and what it declares when it is scaled.
struct LengthField {
    const char* name;
    std::function<std::string(const std::string& bytes, double factor)> scaled;
    std::function<int64_t(const std::string& bytes, int64_t frames, double factor)> declared;
};

uint64_t Field(const std::string& bytes, size_t at, int size, bool bigEndian) {
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes.at(at + (bigEndian ? i : size - 1 - i)));
        value = value << 8 | byte;
    }
    return value;
}

std::string WithField(std::string bytes, size_t at, int size, bool bigEndian, uint64_t value) {
    for (int i = 0; i < size; ++i) {
        bytes.at(at + (bigEndian ? size - 1 - i : i)) = static_cast<char>(value >> (8 * i));
    }
    return bytes;
}

/// A size field at `offset` after `chunk`'s name that counts `extra` bytes besides the sound's. Where the
/// container tells its length elsewhere, what it declares stays as it is.
LengthField SizeField(const char* chunk, size_t offset, int size, bool bigEndian, uint64_t extra = 0,
                      bool declares = true) {
    const auto at = [=](const std::string& bytes) { return bytes.find(chunk) + offset; };
    return {chunk,
            [=](const std::string& bytes, double factor) {
                const uint64_t sound = Field(bytes, at(bytes), size, bigEndian) - extra;
                return WithField(bytes, at(bytes), size, bigEndian,
                                 static_cast<uint64_t>(static_cast<double>(sound) * factor) + extra);
            },
            [=](const std::string&, int64_t frames, double factor) {
                return declares ? static_cast<int64_t>(static_cast<double>(frames) * factor) : frames;
            }};
}

uint32_t OggChecksum(std::string_view page) {
    uint32_t sum = 0;
    for (const char byte : page) {
        sum ^= uint32_t{static_cast<unsigned char>(byte)} << 24;
        for (int bit = 0; bit < 8; ++bit) {
            sum = (sum & 0x8000'0000) != 0 ? sum << 1 ^ 0x04C1'1DB7 : sum << 1;
        }
    }
    return sum;
}

/// The granule position of the last page, which tells an Ogg stream's length; an Opus stream's counts its
/// pre-skip too.
LengthField LastGranule(bool isOpus) {
    const auto preSkip = [=](const std::string& bytes) {
        return isOpus ? static_cast<int64_t>(Field(bytes, bytes.find("OpusHead") + 10, 2, false)) : 0;
    };
    return {"last granule",
            [](std::string bytes, double factor) {
                const size_t page = bytes.rfind("OggS");
                const auto granule = static_cast<double>(Field(bytes, page + 6, 8, false));
                bytes = WithField(bytes, page + 6, 8, false, static_cast<uint64_t>(granule * factor));
                bytes = WithField(bytes, page + 22, 4, false, 0);
                return WithField(bytes, page + 22, 4, false,
                                 OggChecksum(std::string_view(bytes).substr(page)));
            },
            [=](const std::string& bytes, int64_t frames, double factor) {
                return static_cast<int64_t>(static_cast<double>(frames + preSkip(bytes)) * factor) -
                       preSkip(bytes);
            }};
}

/// The frames that an Ogg stream's last page ends, by the granule positions of the last two pages.
int64_t LastPageFrames(const std::string& bytes) {
    const size_t last = bytes.rfind("OggS");
    const size_t before = bytes.rfind("OggS", last - 1);
    return static_cast<int64_t>(Field(bytes, last + 6, 8, false) - Field(bytes, before + 6, 8, false));
}

/// The frames that an MP3 file's info frame counts; the decoder leaves out the encoder's delay and padding.
LengthField InfoFrameCount() {
    constexpr int64_t kFrameSamples = 1152;
    const auto at = [](const std::string& bytes) {
        const size_t xing = bytes.find("Xing");
        return (xing != std::string::npos ? xing : bytes.find("Info")) + 8;
    };
    return {"info frame count",
            [=](const std::string& bytes, double factor) {
                const auto count = static_cast<double>(Field(bytes, at(bytes), 4, true));
                return WithField(bytes, at(bytes), 4, true, static_cast<uint64_t>(count * factor));
            },
            [=](const std::string& bytes, int64_t frames, double factor) {
                const auto count = static_cast<int64_t>(Field(bytes, at(bytes), 4, true));
                const int64_t leftOut = count * kFrameSamples - frames;
                return static_cast<int64_t>(static_cast<double>(count) * factor) * kFrameSamples - leftOut;
            }};
}

LengthField FlacTotal() {
    constexpr size_t kTotalAt = 21;  // the low 36 bits of five bytes in the stream's first block
    constexpr uint64_t kMask = (uint64_t{1} << 36) - 1;
    return {"total",
            [](const std::string& bytes, double factor) {
                const uint64_t field = Field(bytes, kTotalAt, 5, true);
                const auto total = static_cast<double>(field & kMask);
                return WithField(bytes, kTotalAt, 5, true,
                                 (field & ~kMask) | static_cast<uint64_t>(total * factor));
            },
            [](const std::string&, int64_t frames, double factor) {
                return static_cast<int64_t>(static_cast<double>(frames) * factor);
            }};
}

}  // namespace

// Every container is held to the length that it declares itself: a file that holds less says how much less
// in one line, one that holds more is read to its end if it is compressed, and to its data's size if not.
TEST_F(HostRender, EachContainerIsHeldToTheLengthThatItDeclares) {
    // An Ogg stream that declares more than it holds gives the last packet whole, which the end would cut
    // short; one that declares less loses its last page to the codec, as with the usual decoders.
    enum class Reads { All, AboutAll, AllButTheLastPage, Declared, Less };
    enum class Says { Nothing, Missing, Unmeasured, Untold };
    struct Claim {
        LengthField field;
        double factor;
        Reads reads;
        Says says;
    };
    struct Container {
        int format;
        std::vector<Claim> claims;
    };
    constexpr double kMore = 2;
    constexpr double kLess = 0.5;
    const LengthField wavData = SizeField("data", 4, 4, false);
    const LengthField aiffFrames = SizeField("COMM", 10, 4, true);
    const LengthField aiffSound = SizeField("SSND", 4, 4, true, 8, false);
    const LengthField w64Data = SizeField("data\xF3\xAC\xD3\x11", 16, 8, false, 24);
    const LengthField rf64Data = SizeField("ds64", 16, 8, false);
    const LengthField auData = SizeField(".snd", 8, 4, true);
    const LengthField cafData = SizeField("data", 4, 8, true, 4);
    const std::vector<Container> containers = {
        {SF_FORMAT_WAV | SF_FORMAT_PCM_16,
         {{wavData, kMore, Reads::All, Says::Missing}, {wavData, kLess, Reads::Declared, Says::Nothing}}},
        {SF_FORMAT_AIFF | SF_FORMAT_PCM_16,
         {{aiffFrames, kMore, Reads::All, Says::Missing},
          {aiffFrames, kLess, Reads::All, Says::Nothing},
          {aiffSound, kMore, Reads::All, Says::Nothing},
          {aiffSound, kLess, Reads::Less, Says::Missing}}},
        {SF_FORMAT_W64 | SF_FORMAT_PCM_16,
         {{w64Data, kMore, Reads::All, Says::Missing}, {w64Data, kLess, Reads::All, Says::Nothing}}},
        {SF_FORMAT_RF64 | SF_FORMAT_PCM_16,
         {{rf64Data, kMore, Reads::All, Says::Missing}, {rf64Data, kLess, Reads::Declared, Says::Nothing}}},
        {SF_FORMAT_AU | SF_FORMAT_PCM_16,
         {{auData, kMore, Reads::All, Says::Missing}, {auData, kLess, Reads::Declared, Says::Nothing}}},
        {SF_FORMAT_CAF | SF_FORMAT_PCM_16,
         {{cafData, kMore, Reads::All, Says::Missing}, {cafData, kLess, Reads::Declared, Says::Nothing}}},
        {SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
         {{FlacTotal(), kMore, Reads::All, Says::Missing}, {FlacTotal(), kLess, Reads::All, Says::Nothing}}},
        {SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III,
         {{InfoFrameCount(), kMore, Reads::All, Says::Missing},
          {InfoFrameCount(), kLess, Reads::All, Says::Nothing}}},
        // A last page that ends before the page before it is damage that costs sound.
        {SF_FORMAT_OGG | SF_FORMAT_VORBIS,
         {{LastGranule(false), kMore, Reads::AboutAll, Says::Missing},
          {LastGranule(false), kLess, Reads::AllButTheLastPage, Says::Untold}}},
        {SF_FORMAT_OGG | SF_FORMAT_OPUS,
         {{LastGranule(true), kMore, Reads::AboutAll, Says::Missing},
          {LastGranule(true), kLess, Reads::AllButTheLastPage, Says::Untold}}},
    };
    for (const auto& [format, claims] : containers) {
        SCOPED_TRACE(testing::Message() << std::hex << format);
        // Long enough for an Opus file cut at two thirds to keep a page of sound.
        Sound sound = NoiseSound(2, 150'000);
        sound.format = format;
        WriteSound(folder / "whole", sound);
        const std::string bytes = ReadBytes(folder / "whole");
        const auto frames = static_cast<int64_t>(Render({"whole", "whole.wav"}).channels[0].size());
        const auto expect = [&](const std::string& file, Reads reads, int64_t declared, Says says) {
            WriteBytes(folder / "in", file);
            const HostOutcome outcome = Run({"in", "out.wav"});
            EXPECT_EQ(outcome.exitCode, 0);
            const auto out = static_cast<int64_t>(ReadSound(folder / "out.wav").channels[0].size());
            switch (reads) {
                case Reads::All: EXPECT_EQ(out, frames); break;
                case Reads::AboutAll: EXPECT_NEAR(out, frames, 1024); break;
                case Reads::AllButTheLastPage:
                    EXPECT_THAT(out, testing::AllOf(testing::Ge(frames - LastPageFrames(bytes)),
                                                    testing::Le(frames)));
                    break;
                case Reads::Declared: EXPECT_EQ(out, declared); break;
                case Reads::Less:
                    EXPECT_THAT(out, testing::AllOf(testing::Gt(frames / 3), testing::Lt(frames)));
            }
            const std::string line =
                says == Says::Missing
                    ? "is cut short: " + std::to_string(declared - out) + " frames are missing"
                : says == Says::Unmeasured ? "is cut short, by how much it does not tell"
                : says == Says::Untold     ? "is damaged, and how many frames are lost it does not tell"
                                           : "";
            EXPECT_EQ(outcome.err, line.empty() ? ""
                                                : "tarvel-host: in " + line + ", so out.wav has " +
                                                      std::to_string(out) + " frames\n");
        };
        {
            SCOPED_TRACE("cut");
            const bool isOgg = (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG;
            expect(bytes.substr(0, bytes.size() * 2 / 3), Reads::Less, frames,
                   isOgg ? Says::Unmeasured : Says::Missing);
        }
        for (const auto& [field, factor, reads, says] : claims) {
            SCOPED_TRACE(testing::Message() << field.name << " * " << factor);
            expect(field.scaled(bytes, factor), reads, field.declared(bytes, frames, factor), says);
        }
    }
}

TEST_F(HostRender, APaddedMp3IsReadPastThePaddingAndTheDecoderKeepsQuiet) {
    Sound sound = NoiseSound(2, 150'000);
    sound.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    WriteSound(folder / "plain.mp3", sound);
    std::string bytes = ReadBytes(folder / "plain.mp3");
    bytes.insert(bytes.size() / 2, 20'000, '\0');
    WriteBytes(folder / "padded.mp3", bytes);

    const size_t plain = Render({"plain.mp3", "out.wav"}).channels[0].size();
    const HostOutcome outcome = Run({"padded.mp3", "out.wav"});
    const size_t padded = ReadSound(folder / "out.wav").channels[0].size();
    constexpr size_t kMpegFrame = 1152;
    EXPECT_GE(padded, plain - 2 * kMpegFrame) << "only the frames that the padding cuts into are lost";
    EXPECT_EQ(outcome.err, "tarvel-host: padded.mp3 is damaged: " + std::to_string(plain - padded) +
                               " frames are missing, so out.wav has " + std::to_string(padded) + " frames\n");
}

TEST_F(HostRender, AStreamedWavWithoutItsLengthIsReadToItsEnd) {
    std::string bytes = ReadBytes(folder / "in.wav");
    bytes.replace(4, 4, 4, '\xFF');
    bytes.replace(bytes.find("data") + 4, 4, 4, '\xFF');
    WriteBytes(folder / "in.wav", bytes);
    EXPECT_EQ(Render({"in.wav", "out.wav"}).channels[0].size(), 20'000u);
}

// As `sox IN -t aiff - > OUT.aiff` leaves it, with a frame count that sox makes up for a pipe.
TEST_F(HostRender, AFileThatAStreamingWriterLeftIsRenderedWholeWithoutALine) {
    WriteBytes(folder / "streamed.aiff", RunTool(folder.Path(), {"sox", "in.wav", "-t", "aiff", "-"}));
    EXPECT_EQ(Render({"streamed.aiff", "out.wav"}).channels[0].size(), 20'000u);
}

TEST_F(HostRender, ATerminalSeesTheProgressWhichIsGoneAtTheEnd) {
    Sound sound = NoiseSound(2, 150'000);
    WriteSound(folder / "long.wav", sound);
    sound.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;  // whose length is only an estimate
    WriteSound(folder / "long.mp3", sound);

    for (const auto& [name, last] :
         {std::pair("long.wav", "rendering: 100 %"), {"long.mp3", "rendering: 3 s"}}) {
        const HostOutcome outcome = Run({name, "out.wav"}, {.errOnTerminal = true});
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_THAT(outcome.err, testing::EndsWith(std::string("\r\033[K") + last + "\r\033[K")) << name;
        EXPECT_EQ(ReadSound(folder / "out.wav").channels[0].size(), 150'000u);
    }
}

TEST_F(HostRender, AFullDiskHarmsNothing) {
    WriteBytes(folder / "old.chunk", "precious");
    for (const char* name : {"out.wav", "out.flac", "out.ogg"}) {
        WriteBytes(folder / name, "precious");
        ExpectCleanFailure({"in.wav", name, "--save", "old.chunk"}, "cannot write", {.largestFile = 6000});
    }
    ExpectCleanFailure({"in.wav", "out.wav", "--save", "/dev/full"}, "No space left");
}

TEST_F(HostRender, AnInterruptHarmsNothing) {
    for (const int signal : {SIGINT, SIGTERM}) {
        ExpectSignalHarmsNothing(signal);
    }
}

TEST_F(HostRender, AKilledRenderLeavesNothingBehind) {
    for (const int signal : {SIGKILL, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGRTMIN}) {
        ExpectSignalHarmsNothing(signal);
    }
}

// As a script asks with `trap '' INT TERM`, or of a job that it starts in the background.
TEST_F(HostRender, SignalsThatWhoeverStartedItIgnoresLeaveItToFinish) {
    const std::set ignored = {SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGUSR1};
    ASSERT_NO_FATAL_FAILURE(StartSlowRender({.ignoredSignals = ignored}));
    for (const int signal : ignored) {
        slow->Signal(signal);
    }
    pipe << ReadBytes(folder / "in.wav").substr(kSlowStartBytes);
    pipe.close();

    const HostOutcome outcome = slow->Wait();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err, "");
    const Sound whole = Render({"in.wav", "whole.wav", "--save", "whole.chunk"});
    EXPECT_EQ(ReadSound(folder / "out.wav").channels, whole.channels);
    EXPECT_EQ(ReadBytes(folder / "x.chunk"), ReadBytes(folder / "whole.chunk"));
}

TEST_F(HostRender, ALongFileIsStreamed) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's own memory hides the host's";
#endif
    Sound second = NoiseSound(6, 48'000);
    second.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    WriteSound(folder / "long.wav", second, 70);
    const HostOutcome outcome = Run({"long.wav", "out.wav"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_GT(fs::file_size(folder / "out.wav"), 80'000'000u);
    EXPECT_LT(outcome.peakMegabytes, 64);
}
