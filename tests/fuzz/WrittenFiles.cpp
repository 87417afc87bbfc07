#include "fuzz/WrittenFiles.h"

#include <unistd.h>

#include <array>
#include <fstream>
#include <iterator>
#include <sstream>

#include "host/SoundFiles.h"
#include "host/Tools.h"

namespace {

constexpr int kRate = 44'100;
/// The rate that Opus codes at.
constexpr int kOpusRate = 48'000;
/// Of a second: a few frames of every codec, and little for a fuzzer to read.
constexpr int kTenth = 10;

struct LibraryFile {
    const char* name;
    int format;
    int channels;
    int rate;
};

constexpr auto kLibraryFiles = std::to_array<LibraryFile>({
    {"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kRate},
    {"mono-pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate},
    {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, kRate},
    {"ulaw.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, 2, kRate},
    {"ima-adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2, kRate},
    {"ms-adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 2, kRate},
    {"pcm24-extensible.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 2, kRate},
    {"pcm16.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 2, kRate},
    {"pcm16.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 2, kRate},
    {"pcm16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, kRate},
    {"float.aifc", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 2, kRate},
    {"pcm16.au", SF_FORMAT_AU | SF_FORMAT_PCM_16, 2, kRate},
    {"ulaw.au", SF_FORMAT_AU | SF_FORMAT_ULAW, 1, kRate},
    {"pcm16.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 2, kRate},
    {"alac.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, 2, kRate},
    {"pcm16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, kRate},
    {"mono-pcm24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1, kRate},
    {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, kRate},
    {"opus.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 2, kOpusRate},
    {"layer3.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, kRate},
    {"mono-layer3.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, kRate},
});

/// A tool reads a WAV file on its standard input and writes to its standard output, a pipe, or else to
/// `output` in its folder.
struct ToolRun {
    std::string name;
    std::vector<std::string> arguments;
    std::string output = {};
    int channels = 2;
};

const std::vector<ToolRun>& ToolRuns() {
    static const std::vector<ToolRun> runs = {
        {"flac-pipe.flac", {"flac", "--silent", "--stdout", "-"}},
        {"flac-file.flac", {"flac", "--silent", "--output-name=out.flac", "-"}, "out.flac"},
        {"flac-mono-file.flac", {"flac", "--silent", "--output-name=mono.flac", "-"}, "mono.flac", 1},
        {"lame-pipe.mp3", {"lame", "--silent", "-", "-"}},
        {"lame-file.mp3", {"lame", "--silent", "-", "out.mp3"}, "out.mp3"},
        {"lame-vbr-mono-file.mp3", {"lame", "--silent", "-V", "4", "-", "mono.mp3"}, "mono.mp3", 1},
        {"sox-pipe.wav", {"sox", "-t", "wav", "-", "-t", "wav", "-"}},
        {"sox-pipe.aiff", {"sox", "-t", "wav", "-", "-t", "aiff", "-"}},
        {"sox-pipe.au", {"sox", "-t", "wav", "-", "-t", "au", "-"}},
        {"sox-pipe.flac", {"sox", "-t", "wav", "-", "-t", "flac", "-"}},
        {"oggenc-pipe.ogg", {"oggenc", "--quiet", "-o", "-", "-"}},
        {"oggenc-file.ogg", {"oggenc", "--quiet", "-o", "out.ogg", "-"}, "out.ogg"},
        {"opusenc-pipe.opus", {"opusenc", "--quiet", "-", "-"}},
        {"opusenc-file.opus", {"opusenc", "--quiet", "-", "out.opus"}, "out.opus"},
    };
    return runs;
}

std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

bool IsInstalled(const std::string& tool) {
    std::istringstream path(getenv("PATH") != nullptr ? getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');) {
        if (access((std::filesystem::path(folder) / tool).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

std::string Written(const std::filesystem::path& path, int format, int channels, int rate) {
    Sound sound = NoiseSound(channels, rate / kTenth);
    sound.sampleRate = rate;
    sound.format = format;
    WriteSound(path, sound);
    return Contents(path);
}

}  // namespace

std::vector<WrittenFile> WriteFiles(const std::filesystem::path& folder) {
    std::vector<WrittenFile> files;
    files.reserve(kLibraryFiles.size() + ToolRuns().size());
    for (const LibraryFile& file : kLibraryFiles) {
        files.push_back({std::string("library-") + file.name,
                         Written(folder / file.name, file.format, file.channels, file.rate)});
    }
    const std::array<std::string, 2> sources = {
        Written(folder / "mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate),
        Written(folder / "stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kRate)};
    for (const ToolRun& run : ToolRuns()) {
        if (IsInstalled(run.arguments[0])) {
            const std::string output = RunTool(folder, run.arguments, sources.at(run.channels - 1));
            files.push_back({run.name, run.output.empty() ? output : Contents(folder / run.output)});
        }
    }
    return files;
}
