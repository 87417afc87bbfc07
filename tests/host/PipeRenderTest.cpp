#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "host/HostProcess.h"
#include "host/SoundFiles.h"
#include "support/TempFolder.h"

namespace {

struct Render {
    HostOutcome outcome;
    std::vector<std::vector<float>> out;  ///< OUT's sound, by channel
};

/// Feeds `bytes` to whoever opens the pipe `path` for reading, until they are all written or the reader has
/// gone.
void Feed(const std::filesystem::path& path, const std::string& bytes) {
    sigset_t broken;
    sigemptyset(&broken);
    sigaddset(&broken, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &broken, nullptr);
    const int pipe = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    for (size_t done = 0; pipe >= 0 && done < bytes.size();) {
        const ssize_t written = write(pipe, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            break;
        }
        done += static_cast<size_t>(written);
    }
    if (pipe >= 0) {
        close(pipe);
    }
}

/// Renders `bytes` as the file IN, or through the pipe IN.
Render RenderIn(const TempFolder& folder, const std::string& bytes, bool throughAPipe) {
    std::filesystem::remove(folder / "IN");
    std::filesystem::remove(folder / "out.wav");
    std::optional<std::thread> feeder;
    if (throughAPipe) {
        if (mkfifo((folder / "IN").c_str(), S_IRWXU) != 0) {
            throw std::runtime_error("no pipe");
        }
        feeder.emplace(Feed, folder / "IN", std::cref(bytes));
    } else {
        WriteBytes(folder / "IN", bytes);
    }
    Render render{RunHost(folder.Path(), {"render", "IN", "out.wav"}), {}};
    if (render.outcome.exitCode == 0) {
        // Its header may differ: without a length to go by, the writer leaves room to grow past 4 GiB.
        render.out = ReadSound(folder / "out.wav").channels;
    }
    if (feeder) {
        // A host that failed before it opened the pipe leaves the feeder waiting for a reader.
        const int reader = open((folder / "IN").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        feeder->join();
        close(reader);
    }
    return render;
}

std::string Flipped(std::string bytes, size_t at) {
    bytes.at(at) = static_cast<char>(bytes.at(at) ^ 0x5A);
    return bytes;
}

}  // namespace

// `cat IN | tarvel-host render /dev/stdin OUT` reads the bytes that the file holds, so it gives what the file
// gives, damage and all.
TEST(HostRenderFromAPipe, GivesTheSoundAndTheLineThatTheFileGives) {
    const TempFolder folder;
    for (const int format : {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_AIFF | SF_FORMAT_PCM_24,
                             SF_FORMAT_CAF | SF_FORMAT_FLOAT, SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                             SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                             SF_FORMAT_OGG | SF_FORMAT_OPUS}) {
        Sound sound = NoiseSound(2, 96'000);
        sound.format = format;
        WriteSound(folder / "whole", sound);
        const std::string bytes = ReadBytes(folder / "whole");
        for (const auto& [damage, file] : {std::pair("whole", bytes),
                                           {"cut", bytes.substr(0, bytes.size() * 6 / 10)},
                                           {"flipped", Flipped(bytes, bytes.size() / 2)}}) {
            SCOPED_TRACE(testing::Message() << std::hex << format << " " << damage);
            const Render fromFile = RenderIn(folder, file, false);
            const Render fromPipe = RenderIn(folder, file, true);
            EXPECT_EQ(fromPipe.outcome.exitCode, fromFile.outcome.exitCode);
            EXPECT_EQ(fromPipe.outcome.err, fromFile.outcome.err);
            EXPECT_TRUE(fromPipe.out == fromFile.out) << "OUT sounds otherwise";
            EXPECT_EQ(fromFile.outcome.exitCode, 0);
        }
    }
}
