#include "host/Readings.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <functional>
#include <future>
#include <thread>

#include "host/Failure.h"
#include "host/readers/SoundFileReader.h"

namespace {

/// An odd size, so that reads end inside the decoders' own pieces.
constexpr size_t kPieceFrames = 10'007;

/// Hands each piece that the reader gives to `take`, and answers the format and the line.
Reading ReadAll(const std::function<std::unique_ptr<SoundFileReader>()>& open,
                const std::function<void()>& opened,
                const std::function<void(std::span<const float>)>& take) {
    Reading reading;
    try {
        const std::unique_ptr<SoundFileReader> reader = open();
        opened();
        reading.format = reader->Format();
        std::vector<float> piece(kPieceFrames * reading.format.channels);
        for (std::span read = reader->Read(piece); !read.empty(); read = reader->Read(piece)) {
            take(read);
        }
        reading.shortfall = reader->Shortfall();
    } catch (const Failure& failure) {
        reading.failure = failure.what();
    }
    return reading;
}

Reading ReadAll(
    const std::function<std::unique_ptr<SoundFileReader>()>& open,
    const std::function<void()>& opened = [] {}) {
    std::vector<float> samples;
    Reading reading = ReadAll(open, opened, [&](std::span<const float> piece) {
        samples.insert(samples.end(), piece.begin(), piece.end());
    });
    reading.samples = std::move(samples);
    return reading;
}

Tally TallyAll(
    const std::function<std::unique_ptr<SoundFileReader>()>& open,
    const std::function<void()>& opened = [] {}) {
    Tally tally;
    // FNV-1a over the samples' bits.
    constexpr uint64_t kBasis = 0xCBF2'9CE4'8422'2325;
    constexpr uint64_t kPrime = 0x100'0000'01B3;
    tally.hash = kBasis;
    const Reading reading = ReadAll(open, opened, [&](std::span<const float> piece) {
        tally.samples += piece.size();
        for (const float sample : piece) {
            tally.hash = (tally.hash ^ std::bit_cast<uint32_t>(sample)) * kPrime;
        }
    });
    tally.format = reading.format;
    tally.shortfall = reading.shortfall;
    tally.failure = reading.failure;
    return tally;
}

/// Reads what `read` opens from a pipe that another thread writes `bytes` to, under the name `name`, which
/// holds only the first `head` bytes until the reader has opened.
template <typename Read>
auto ThroughAPipe(const std::string& bytes, const std::string& name, size_t head, bool& waited,
                  const Read& read) {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe");
    }
    std::promise<void> opened;
    std::thread writer([&, end = FileDescriptor(ends[1])] {
        // A reader that gives up early closes its end: the rest is not wanted, and the write says so.
        sigset_t broken;
        sigemptyset(&broken);
        sigaddset(&broken, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &broken, nullptr);
        for (size_t done = 0; done < bytes.size();) {
            if (done == head) {
                waited =
                    opened.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::timeout;
            }
            const size_t part = done < head ? head : bytes.size();
            const ssize_t written = write(end.Number(), bytes.data() + done, part - done);
            if (written <= 0) {
                break;
            }
            done += static_cast<size_t>(written);
        }
    });
    auto reading = read(
        [&] {
            return std::make_unique<SoundFileReader>(
                std::make_unique<ByteInput>(FileDescriptor(ends[0]), name));
        },
        [&] { opened.set_value(); });
    writer.join();
    return reading;
}

}  // namespace

Reading ReadFile(const std::filesystem::path& path) {
    return ReadAll([&] { return std::make_unique<SoundFileReader>(path); });
}

Reading ReadPipe(const std::string& bytes, const std::string& name) {
    bool waited = false;
    return ReadPipe(bytes, name, bytes.size(), waited);
}

Reading ReadPipe(const std::string& bytes, const std::string& name, size_t head, bool& waited) {
    return ThroughAPipe(bytes, name, head, waited,
                        [](const auto& open, const auto& opened) { return ReadAll(open, opened); });
}

Tally TallyFile(const std::filesystem::path& path) {
    return TallyAll([&] { return std::make_unique<SoundFileReader>(path); });
}

Tally TallyPipe(const std::string& bytes, const std::string& name) {
    bool waited = false;
    return ThroughAPipe(bytes, name, bytes.size(), waited,
                        [](const auto& open, const auto& opened) { return TallyAll(open, opened); });
}
