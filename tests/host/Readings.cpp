#include "host/Readings.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <future>
#include <thread>

#include "host/Failure.h"
#include "host/readers/SoundFileReader.h"

namespace {

/// An odd size, so that reads end inside the decoders' own pieces.
constexpr size_t kPieceFrames = 10'007;

Reading ReadAll(
    const std::function<std::unique_ptr<SoundFileReader>()>& open,
    const std::function<void()>& opened = [] {}) {
    Reading reading;
    try {
        const std::unique_ptr<SoundFileReader> reader = open();
        opened();
        reading.format = reader->Format();
        std::vector<float> piece(kPieceFrames * reading.format.channels);
        for (std::span read = reader->Read(piece); !read.empty(); read = reader->Read(piece)) {
            reading.samples.insert(reading.samples.end(), read.begin(), read.end());
        }
        reading.shortfall = reader->Shortfall();
    } catch (const Failure& failure) {
        reading.failure = failure.what();
    }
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
    Reading reading = ReadAll(
        [&] {
            return std::make_unique<SoundFileReader>(
                std::make_unique<ByteInput>(FileDescriptor(ends[0]), name));
        },
        [&] { opened.set_value(); });
    writer.join();
    return reading;
}
