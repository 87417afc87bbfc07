#include <fcntl.h>
#include <gmock/gmock.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "host/HostProcess.h"
#include "host/Readings.h"
#include "host/SoundFiles.h"
#include "host/Tools.h"
#include "host/readers/MpegFrames.h"
#include "host/readers/SoundFileReader.h"
#include "support/TempFolder.h"

namespace {

constexpr int kSeconds = 2;

/// How `lame` is asked to write two seconds of stereo noise.
struct Writer {
    const char* name;
    int rate;
    std::vector<std::string> options;
};

const std::vector<Writer> kWriters = {
    {"lame", 44'100, {}},
    {"lame -p", 44'100, {"-p"}},  // each frame with its CRC
    {"lame -V2", 44'100, {"-V2"}},
    {"lame at 8 kHz", 8'000, {}},
};

/// Where each frame starts, the info frame first, by the headers alone.
std::vector<size_t> FrameStarts(const std::string& bytes) {
    std::vector<size_t> starts;
    for (size_t at = 0; at + 4 <= bytes.size();) {
        const auto header = MpegFrames::Parse(
            std::span<const uint8_t, 4>(reinterpret_cast<const uint8_t*>(bytes.data()) + at, 4));
        if (!header) {
            break;
        }
        starts.push_back(at);
        at += static_cast<size_t>(header->bytes);
    }
    return starts;
}

float Loudest(const std::vector<float>& samples) {
    return std::abs(*std::ranges::max_element(samples, {}, [](float v) { return std::abs(v); }));
}

/// A file that `lame` wrote, and what the reader makes of it whole.
struct Encoded {
    std::string bytes;
    std::vector<size_t> frameStarts;
    size_t frameSamples = 0;  ///< a channel's, in every frame
    Reading whole;
};

class MpegReader : public testing::Test {
protected:
    /// `lame` writes the file itself, and so goes back to fill in its info frame, unless it writes to a pipe.
    Encoded Encode(const Writer& writer, bool toPipe = false) const {
        Sound sound = NoiseSound(2, kSeconds * writer.rate);
        sound.sampleRate = writer.rate;
        sound.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        WriteSound(folder / "in.wav", sound);
        std::vector<std::string> arguments = {"lame", "--quiet"};
        arguments.insert(arguments.end(), writer.options.begin(), writer.options.end());
        arguments.insert(arguments.end(), {"in.wav", toPipe ? "-" : "whole.mp3"});
        Encoded encoded;
        encoded.bytes = RunTool(folder.Path(), arguments);
        if (!toPipe) {
            encoded.bytes = ReadBytes(folder / "whole.mp3");
        }
        encoded.frameStarts = FrameStarts(encoded.bytes);
        encoded.frameSamples = static_cast<size_t>(
            MpegFrames::Parse(
                std::span<const uint8_t, 4>(reinterpret_cast<const uint8_t*>(encoded.bytes.data()), 4))
                ->samples);
        encoded.whole = Read(encoded.bytes);
        return encoded;
    }

    /// From the file, checked to be the same through a pipe.
    Reading Read(const std::string& bytes) const {
        const std::filesystem::path path = folder / "in.mp3";
        WriteBytes(path, bytes);
        Reading reading = ReadFile(path);
        const Reading piped = ReadPipe(bytes, path);
        EXPECT_TRUE(piped == reading) << "through a pipe, " << piped.Frames() << " frames and \""
                                      << piped.shortfall << piped.failure << "\"";
        return reading;
    }

    /// The frames that mpg123 makes of the file; it fails where it finds none.
    size_t Mpg123Frames(const std::string& bytes, int channels) const {
        try {
            return RunTool(folder.Path(), {"mpg123", "--quiet", "-s", "-"}, bytes).size() / (2 * channels);
        } catch (const std::runtime_error&) {
            return 0;
        }
    }

    TempFolder folder;
};

/// What damage does, at a byte of the file, and how many of its frames of sound that takes: those whose
/// bytes it changes, or which it splits.
struct Damage {
    const char* name;
    std::function<size_t(const Encoded&)> place;
    std::function<std::string(const std::string& bytes, size_t at)> damaged;
    std::function<size_t(const Encoded&, size_t at)> framesTaken;
};

/// The frames that overlap `count` bytes from `at`.
size_t FramesIn(const std::vector<size_t>& starts, size_t at, size_t count) {
    const auto first = std::ranges::upper_bound(starts, at) - 1;
    const auto end = std::ranges::lower_bound(starts, at + count);
    return static_cast<size_t>(end - first);
}

size_t FirstAudioFrame(const Encoded& encoded) {
    return encoded.frameStarts.at(1);
}

size_t Middle(const Encoded& encoded) {
    return encoded.bytes.size() / 2;
}

Damage Flipped(const char* name, std::function<size_t(const Encoded&)> place) {
    return {name, std::move(place),
            [](std::string bytes, size_t at) {
                bytes.at(at) = static_cast<char>(bytes.at(at) ^ 0x5A);
                return bytes;
            },
            [](const Encoded& encoded, size_t at) { return FramesIn(encoded.frameStarts, at, 1); }};
}

Damage Inserted(const char* name, std::function<size_t(const Encoded&)> place, size_t count) {
    return {name, std::move(place),
            [=](const std::string& bytes, size_t at) {
                return bytes.substr(0, at) + RandomBytes(count) + bytes.substr(at);
            },
            [](const Encoded& encoded, size_t at) {
                const bool splits =
                    at < encoded.bytes.size() && !std::ranges::binary_search(encoded.frameStarts, at);
                return splits ? size_t{1} : size_t{0};
            }};
}

Damage Overwritten(const char* name, std::function<size_t(const Encoded&)> place, size_t count) {
    return {name, std::move(place),
            [=](std::string bytes, size_t at) { return bytes.replace(at, count, RandomBytes(count)); },
            [=](const Encoded& encoded, size_t at) { return FramesIn(encoded.frameStarts, at, count); }};
}

Damage Removed(const char* name, std::function<size_t(const Encoded&)> place, size_t count) {
    return {name, std::move(place), [=](std::string bytes, size_t at) { return bytes.erase(at, count); },
            [=](const Encoded& encoded, size_t at) { return FramesIn(encoded.frameStarts, at, count); }};
}

/// The info frame's count of frames, which its encoder's own check then no longer vouches for.
Damage Counted(const char* name, uint32_t count) {
    return {name,
            [](const Encoded& encoded) {
                const size_t xing = encoded.bytes.find("Xing");
                return (xing != std::string::npos ? xing : encoded.bytes.find("Info")) + 8;
            },
            [=](std::string bytes, size_t at) {
                for (int i = 0; i < 4; ++i) {
                    bytes.at(at + i) = static_cast<char>(count >> (8 * (3 - i)));
                }
                return bytes;
            },
            [](const Encoded&, size_t) { return size_t{0}; }};
}

}  // namespace

// An MP3 frame carries no position, so what damage takes is left out, and said by the info frame's count;
// the info frame stands on its own bytes, so damage right after it moves neither the count nor the cuts of
// the encoder's delay and padding, and junk that only lies between frames takes nothing.
TEST_F(MpegReader, WhatDamageTakesIsSaidAndTheSoundAfterItKeepsItsPlace) {
    const std::vector<Damage> damages = {
        Flipped("the first audio frame's first byte flipped", FirstAudioFrame),
        Inserted("3000 junk bytes before the first audio frame", FirstAudioFrame, 3000),
        Removed("300 bytes out of the first audio frame", FirstAudioFrame, 300),
        Inserted(
            "129 junk bytes inside the first audio frame",
            [](const Encoded& encoded) { return FirstAudioFrame(encoded) + 10; }, 129),
        Overwritten("3000 junk bytes over the middle", Middle, 3000),
        Inserted("3000 junk bytes into the middle", Middle, 3000),
        // Longer than any look-ahead, such as a long tag, after which nothing comes back.
        Inserted(
            "2 MiB of junk after the last frame", [](const Encoded& encoded) { return encoded.bytes.size(); },
            size_t{2} << 20),
        Counted("a count of 1", 1),
        Counted("a count of 0", 0),
    };
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        const Encoded encoded = Encode(writer);
        const Reading& whole = encoded.whole;
        ASSERT_EQ(whole.Frames(), static_cast<size_t>(kSeconds * writer.rate));
        ASSERT_EQ(whole.shortfall, "");
        const auto channels = static_cast<size_t>(whole.format.channels);
        for (const Damage& damage : damages) {
            SCOPED_TRACE(damage.name);
            const size_t at = damage.place(encoded);
            const Reading damaged = Read(damage.damaged(encoded.bytes, at));
            const size_t lost = damage.framesTaken(encoded, at) * encoded.frameSamples;
            ASSERT_EQ(damaged.Frames(), whole.Frames() - lost);
            EXPECT_EQ(damaged.shortfall,
                      lost == 0 ? "" : "is damaged: " + std::to_string(lost) + " frames are missing");
            EXPECT_LE(Loudest(damaged.samples), 2 * Loudest(whole.samples)) << "no junk is heard";
            // Four frames after the damage the sound is the same, earlier by what was lost: past the frame
            // that the damage cuts into, two that may rest on lost bytes (a frame's data may begin more than
            // a frame before it), and the overlap.
            const auto changed = static_cast<size_t>(
                std::ranges::mismatch(damaged.samples, whole.samples).in1 - damaged.samples.begin());
            const size_t after =
                std::min(changed + 4 * encoded.frameSamples * channels, damaged.samples.size());
            EXPECT_THAT(std::span(damaged.samples).subspan(after),
                        testing::Pointwise(testing::FloatNear(1e-5f),
                                           std::span(whole.samples).subspan(after + lost * channels)));
        }
    }
}

// A cut file is read as far as it goes, as mpg123 reads it, with the encoder's delay cut at the start and the
// padding left, as the end of what is there is sound.
TEST_F(MpegReader, ACutFileIsReadAsFarAsItGoesAndSaysHowManyFramesAreMissing) {
    struct Cut {
        const char* name;
        std::function<size_t(const Encoded&)> frame;  ///< the index of the frame that it cuts in half
    };
    const std::vector<Cut> cuts = {
        {"at 60 %",
         [](const Encoded& encoded) {
             return static_cast<size_t>(
                 std::ranges::upper_bound(encoded.frameStarts, encoded.bytes.size() * 6 / 10) -
                 encoded.frameStarts.begin() - 1);
         }},
        {"inside the second audio frame", [](const Encoded&) { return size_t{2}; }},
        {"inside the first audio frame", [](const Encoded&) { return size_t{1}; }},
    };
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        const Encoded encoded = Encode(writer);
        const Reading& whole = encoded.whole;
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(cut.name);
            const std::vector<size_t>& starts = encoded.frameStarts;
            const size_t frame = cut.frame(encoded);
            const std::string bytes = encoded.bytes.substr(0, (starts.at(frame) + starts.at(frame + 1)) / 2);
            const Reading reading = Read(bytes);
            const size_t expected = Mpg123Frames(bytes, whole.format.channels);
            if (expected == 0) {
                EXPECT_THAT(reading.failure, testing::EndsWith(": it is cut short before its first frame"));
                continue;
            }
            ASSERT_EQ(reading.Frames(), expected);
            EXPECT_TRUE(
                std::ranges::equal(reading.samples, std::span(whole.samples).first(reading.samples.size())));
            EXPECT_EQ(reading.shortfall,
                      "is cut short: " + std::to_string(whole.Frames() - expected) + " frames are missing");
        }
    }
}

// A writer that cannot go back over what it wrote, such as lame writing to a pipe, leaves no info frame, and
// so no count to hold the file to: whole, it gets no line, and cut inside a frame, one that cannot say how
// much is missing.
TEST_F(MpegReader, AFileWrittenToAPipeHasNoCountButACutIsStillSaid) {
    for (const Writer& writer : {kWriters[0], kWriters[2]}) {
        SCOPED_TRACE(writer.name);
        const Encoded encoded = Encode(writer, true);
        EXPECT_EQ(encoded.whole.Frames(), Mpg123Frames(encoded.bytes, encoded.whole.format.channels));
        EXPECT_EQ(encoded.whole.shortfall, "");

        const std::vector<size_t>& starts = encoded.frameStarts;
        const auto frame = std::ranges::upper_bound(starts, encoded.bytes.size() * 6 / 10) - 1;
        const Reading cut = Read(encoded.bytes.substr(0, (*frame + *(frame + 1)) / 2));
        EXPECT_EQ(cut.Frames(), Mpg123Frames(encoded.bytes.substr(0, (*frame + *(frame + 1)) / 2),
                                             encoded.whole.format.channels));
        EXPECT_EQ(cut.shortfall, "is cut short, by how much it does not tell");
    }
}

// The frames are read in order, and only a few are kept, so a long file through a pipe costs no more than a
// short one.
TEST_F(MpegReader, ALongFileThroughAPipeIsReadInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's own memory hides the reader's";
#endif
    constexpr int kRepeats = 300;  // ten minutes
    const Encoded encoded = Encode({"lame -b 320", 44'100, {"-b", "320"}});
    // The frames of sound again and again, which decode as one stream.
    const std::string frames = encoded.bytes.substr(FirstAudioFrame(encoded));
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe2(ends.data(), O_CLOEXEC), 0);
    std::thread writer([&frames, end = FileDescriptor(ends[1])] {
        sigset_t broken;
        sigemptyset(&broken);
        sigaddset(&broken, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &broken, nullptr);
        for (int i = 0; i < kRepeats; ++i) {
            for (size_t done = 0; done < frames.size();) {
                const ssize_t written = write(end.Number(), frames.data() + done, frames.size() - done);
                if (written <= 0) {
                    return;
                }
                done += static_cast<size_t>(written);
            }
        }
    });
    const auto peakKilobytes = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    const long before = peakKilobytes();
    size_t read = 0;
    {
        SoundFileReader reader(std::make_unique<ByteInput>(FileDescriptor(ends[0]), "long.mp3"));
        std::vector<float> piece(2 * 10'000);
        for (std::span got = reader.Read(piece); !got.empty(); got = reader.Read(piece)) {
            read += got.size() / 2;
        }
    }
    writer.join();
    EXPECT_EQ(read, kRepeats * (encoded.frameStarts.size() - 1) * encoded.frameSamples);
    EXPECT_LT(peakKilobytes() - before, 2048) << "of " << kRepeats * frames.size() / 1024 << " KiB";
}
