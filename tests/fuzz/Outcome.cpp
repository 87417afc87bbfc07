#include "fuzz/Outcome.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <csignal>
#include <system_error>
#include <thread>
#include <vector>

#include "host/Failure.h"
#include "host/readers/SoundFileReader.h"

namespace {

/// Both readings go by this name, so that their lines can be compared. It has no extension, which would
/// choose a reader of its own.
constexpr const char* kName = "input";
/// An odd size, so that reads end inside the decoders' own pieces.
constexpr size_t kPieceFrames = 4099;
/// FNV-1a's start and prime, taken a sample at a time.
constexpr uint64_t kDigestStart = 0xcbf29ce484222325;
constexpr uint64_t kDigestPrime = 0x100000001b3;

/// Answers whether all of `bytes` went: a reader that gives up early closes its end of a pipe.
bool WriteAll(int to, std::span<const uint8_t> bytes) {
    sigset_t broken;
    sigemptyset(&broken);
    sigaddset(&broken, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &broken, nullptr);
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(to, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

/// Only a Failure is an outcome: any other exception goes on, as a fault of the reader.
Outcome ReadToEnd(std::unique_ptr<ByteInput> input) {
    Outcome outcome;
    outcome.digest = kDigestStart;
    try {
        SoundFileReader reader(std::move(input));
        outcome.format = reader.Format();
        std::vector<float> piece(kPieceFrames * static_cast<size_t>(outcome.format.channels));
        for (std::span read = reader.Read(piece); !read.empty(); read = reader.Read(piece)) {
            for (const float sample : read) {
                outcome.digest = (outcome.digest ^ std::bit_cast<uint32_t>(sample)) * kDigestPrime;
            }
            outcome.samples += read.size();
        }
        outcome.shortfall = reader.Shortfall();
    } catch (const Failure& failure) {
        outcome.failure = failure.what();
    }
    return outcome;
}

}  // namespace

std::string Outcome::Describe() const {
    if (!failure.empty()) {
        return "\"" + failure + "\"";
    }
    std::array<char, 17> hex{};
    std::snprintf(hex.data(), hex.size(), "%016llx", static_cast<unsigned long long>(digest));
    return std::to_string(format.channels) + " channels at " + std::to_string(format.sampleRate) + " Hz, " +
           std::to_string(samples) + " samples of digest " + hex.data() + ", \"" + shortfall + "\"";
}

Outcome ReadAsFile(std::span<const uint8_t> bytes) {
    FileDescriptor file(memfd_create(kName, MFD_CLOEXEC));
    if (!file.IsOpen() || !WriteAll(file.Number(), bytes)) {
        throw std::system_error(errno, std::generic_category(), "a file in memory");
    }
    return ReadToEnd(std::make_unique<ByteInput>(std::move(file), kName));
}

Outcome ReadAsPipe(std::span<const uint8_t> bytes) {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "a pipe");
    }
    FileDescriptor from(ends[0]);
    const std::jthread writer([bytes, to = FileDescriptor(ends[1])] { WriteAll(to.Number(), bytes); });
    return ReadToEnd(std::make_unique<ByteInput>(std::move(from), kName));
}
