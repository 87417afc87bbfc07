// Goal: `tarvel-host render` of a long file, every stage of the effect on, takes at most 1.1 times the CPU
// time of the effect's own audio calls over the same audio in the same blocks. Shown in user space, and with
// the kernel's time, beside what a plain copy of the file costs the kernel.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Tarvel/Tarvel.h"
#include "sdk/ChunkDataParser.h"
#include "support/Signals.h"
#include "support/TempFolder.h"

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
/// As the host hands them to the offline process, and as that hands them to the effect.
constexpr int kPieceFrames = 8 * 2048;
constexpr int kBlockFrames = 2048;
/// The long file is ten seconds of noise again and again: ten minutes.
constexpr int kStretchFrames = 10 * kRate;
constexpr int kStretches = 60;
constexpr int64_t kFileFrames = int64_t{kStretchFrames} * kStretches;

/// As the render reads and writes its files.
constexpr size_t kCopyPieceBytes = size_t{1} << 20;
constexpr mode_t kCopyMode = 0644;

constexpr std::array kEveryStageOn = {"HaasEnabled=1", "Dynamics=1", "DynSpeed=1", "WRLowFreq=0.3"};

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + 1e-6 * static_cast<double>(time.tv_usec);
}

struct CpuTime {
    double user = -1;  ///< seconds; negative when the host failed
    double system = -1;
};

/// Runs the host to its end and answers the CPU time that it took.
CpuTime RunHost(const std::filesystem::path& folder, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), HOST_PROGRAM);
    for (const char* assignment : kEveryStageOn) {
        arguments.insert(arguments.end(), {"--set", assignment});
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions{};
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t host = 0;
    const int error = posix_spawn(&host, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (error != 0 || wait4(host, &status, 0, &usage) != host || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return {};
    }
    return {Seconds(usage.ru_utime), Seconds(usage.ru_stime)};
}

/// The long file, and the settings that the host makes of the options.
struct LongFile {
    explicit LongFile(int encoding) : left(kStretchFrames), right(kStretchFrames) {
        bool isWritten = false;
        const std::vector<float> noise[] = {signals::WhiteNoise(kStretchFrames, 1),
                                            signals::WhiteNoise(kStretchFrames, 2)};
        std::vector<float> frames(kChannels * kStretchFrames);
        for (int i = 0; i < kStretchFrames; ++i) {
            frames[kChannels * i] = noise[0][i];
            frames[kChannels * i + 1] = noise[1][i];
        }
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = kChannels;
        info.format = SF_FORMAT_WAV | encoding;
        {
            const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(
                sf_open((folder / "long.wav").c_str(), SFM_WRITE, &info), sf_close);
            for (int stretch = 0; stretch < kStretches && file; ++stretch) {
                isWritten = sf_writef_float(file.get(), frames.data(), kStretchFrames) == kStretchFrames;
            }
        }
        // As the host reads it, which for integers is rounded.
        const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(
            sf_open((folder / "long.wav").c_str(), SFM_READ, &info), sf_close);
        isWritten =
            isWritten && file && sf_readf_float(file.get(), frames.data(), kStretchFrames) == kStretchFrames;
        for (int i = 0; i < kStretchFrames; ++i) {
            left[i] = frames[kChannels * i];
            right[i] = frames[kChannels * i + 1];
        }

        if (isWritten &&
            RunHost(folder.Path(), {"render", "long.wav", "out.wav", "--save", "settings"}).user >= 0) {
            std::ifstream chunk(folder / "settings", std::ios::binary);
            settings.assign(std::istreambuf_iterator<char>(chunk), {});
        }
        std::filesystem::remove(folder / "out.wav");
    }

    TempFolder folder;
    std::vector<float> left;
    std::vector<float> right;
    std::vector<uint8_t> settings;  ///< empty when the file could not be made or rendered
};

/// The effect that the render's process makes, alone: the same settings, primed in the same way.
struct LoneEffect {
    explicit LoneEffect(std::span<const uint8_t> settings) {
        effect.setSampleRate(kRate);
        ChunkDataParser chunk;
        chunk.Read(settings);
        const FlagClaim asTheyCome = effect.TakeSettingsAsTheyCome();
        for (int id = 0; id < effect.GetParameterCount(); ++id) {
            if (const std::optional<float> value = chunk.FindFloat(ATarvel::GetParameterKey(id))) {
                effect.setParameter(id, *value);
            }
        }
    }

    /// The file's sound through the effect, in the host's pieces: answers the CPU time of its calls.
    double Play(const LongFile& file) {
        double seconds = -ThreadSeconds();
        effect.PrimeProcessing();
        seconds += ThreadSeconds();
        std::array<std::vector<float>, kChannels> piece{std::vector<float>(kPieceFrames),
                                                        std::vector<float>(kPieceFrames)};
        int frames = 0;
        for (int64_t start = 0; start < kFileFrames; start += frames) {
            frames = static_cast<int>(std::min<int64_t>(kPieceFrames, kFileFrames - start));
            for (int i = 0; i < frames; ++i) {
                const auto at = static_cast<size_t>((start + i) % kStretchFrames);
                piece[0][i] = file.left[at];
                piece[1][i] = file.right[at];
            }
            seconds -= ThreadSeconds();
            for (int block = 0; block < frames; block += kBlockFrames) {
                std::array channels = {piece[0].data() + block, piece[1].data() + block};
                effect.processReplacing(channels.data(), channels.data(),
                                        std::min(kBlockFrames, frames - block));
            }
            seconds += ThreadSeconds();
        }
        last = {piece[0].begin() + frames - kBlockFrames, piece[0].begin() + frames};
        return seconds;
    }

    ATarvel effect{nullptr};
    std::vector<float> last;  ///< the left channel of the last block
};

/// The kernel's time for the plainest form of the render's file work: the file read in 1 MiB pieces, each
/// written `times` over to a new one (as the render writes floats for 16-bit samples), which is then brought
/// to the disk. Negative when it failed.
double KernelTimeOfACopy(const std::filesystem::path& from, const std::filesystem::path& to, int times) {
    const auto kernelSeconds = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return Seconds(usage.ru_stime);
    };
    const double start = kernelSeconds();
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kCopyMode);
    std::vector<char> piece(kCopyPieceBytes);
    bool isCopied = in >= 0 && out >= 0;
    for (ssize_t got = 1; isCopied && got > 0;) {
        got = read(in, piece.data(), piece.size());
        for (int time = 0; time < times && isCopied; ++time) {
            isCopied = got >= 0 && write(out, piece.data(), got) == got;
        }
    }
    isCopied = isCopied && fsync(out) == 0;
    for (const int descriptor : {in, out}) {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
    std::filesystem::remove(to);
    return isCopied ? kernelSeconds() - start : -1;
}

std::vector<float> LastLeftBlock(const std::filesystem::path& path) {
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_READ, &info), sf_close);
    std::vector<float> frames(kChannels * kBlockFrames);
    if (!file || info.frames != kFileFrames || sf_seek(file.get(), -kBlockFrames, SEEK_END) < 0 ||
        sf_readf_float(file.get(), frames.data(), kBlockFrames) != kBlockFrames) {
        return {};
    }
    std::vector<float> left(kBlockFrames);
    for (int i = 0; i < kBlockFrames; ++i) {
        left[i] = frames[kChannels * i];
    }
    return left;
}

/// The two take turns, so that a machine whose load changes slows them alike, and the least time of each
/// counts, since load only ever adds to it. The render writes a new file each time, as a user's usually does.
/// Its time in the kernel, reading and writing the files, is shown apart, beside what a plain copy of the
/// file takes there.
template <int kEncoding>
void RenderAgainstEffect(benchmark::State& state) {
    static const LongFile file(kEncoding);
    if (file.settings.empty()) {
        state.SkipWithError("cannot make the long file or render it");
        return;
    }
    double user = INFINITY;
    double withSystem = INFINITY;
    double effect = INFINITY;
    double copy = INFINITY;
    for ([[maybe_unused]] const auto pass : state) {
        const CpuTime render = RunHost(file.folder.Path(), {"render", "long.wav", "out.wav"});
        LoneEffect alone(file.settings);
        effect = std::min(effect, alone.Play(file));
        const bool isSame = alone.last == LastLeftBlock(file.folder / "out.wav");
        std::filesystem::remove(file.folder / "out.wav");
        if (render.user < 0 || !isSame) {
            state.SkipWithError(render.user < 0 ? "the render failed" : "the effect alone sounds otherwise");
            return;
        }
        const double copied = KernelTimeOfACopy(file.folder / "long.wav", file.folder / "copy.wav",
                                                kEncoding == SF_FORMAT_PCM_16 ? 2 : 1);
        if (copied < 0) {
            state.SkipWithError("cannot copy the long file");
            return;
        }
        copy = std::min(copy, copied);
        user = std::min(user, render.user);
        withSystem = std::min(withSystem, render.user + render.system);
    }
    state.counters["effect ns a frame"] = 1e9 * effect / static_cast<double>(kFileFrames);
    state.counters["render / effect"] = user / effect;
    state.counters["with the kernel's"] = withSystem / effect;
    state.counters["a copy's kernel time / effect"] = copy / effect;
}
BENCHMARK(RenderAgainstEffect<SF_FORMAT_FLOAT>)->Iterations(5)->Unit(benchmark::kSecond);
BENCHMARK(RenderAgainstEffect<SF_FORMAT_PCM_16>)->Iterations(5)->Unit(benchmark::kSecond);

}  // namespace
