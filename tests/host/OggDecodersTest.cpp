#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <random>

#include "host/HostProcess.h"
#include "host/Readings.h"
#include "host/SoundFiles.h"
#include "host/Tools.h"
#include "host/readers/OggDecoders.h"
#include "support/TempFolder.h"

namespace {

constexpr int kSeconds = 2;
constexpr int kVorbis = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
constexpr int kOpus = SF_FORMAT_OGG | SF_FORMAT_OPUS;

struct Codec {
    const char* name;
    int format;
    /// Of the sound, and of the granule positions: Opus is read at 48 kHz.
    int rate;
    bool isOpus;
    /// The usual decoder, reading from its standard input and writing raw samples to its standard output:
    /// 16-bit from Vorbis's, floats from Opus's.
    std::vector<std::string> usualDecoder;
};

const std::array kCodecs = {
    Codec{"Vorbis", kVorbis, 44100, false, {"oggdec", "-Q", "-R", "-o", "-", "-"}},
    Codec{"Opus", kOpus, 48000, true, {"opusdec", "--quiet", "--rate", "48000", "--float", "-", "-"}},
};

void PrintTo(const Codec& codec, std::ostream* out) {
    *out << codec.name;
}

/// Of a page's header, little-endian.
constexpr size_t kGranuleAt = 6;
constexpr size_t kSerialAt = 14;
constexpr size_t kSegmentsAt = 26;
constexpr size_t kHeaderBytes = 27;
constexpr uint8_t kFlip = 0x5a;
/// The first page's one packet, and in it the identification header's fields.
constexpr size_t kFirstPacketAt = kHeaderBytes + 1;
constexpr size_t kVorbisRateAt = 12;
constexpr size_t kOpusChannelsAt = 9;
constexpr size_t kPreSkipAt = 10;
constexpr size_t kOpusGainAt = 16;
/// Two pages of headers come first in either codec.
constexpr size_t kFirstSoundPage = 2;

struct Page {
    size_t at;
    size_t bytes;
};

/// Of a file whose pages follow one another.
std::vector<Page> Pages(const std::string& bytes) {
    std::vector<Page> pages;
    for (size_t at = 0; at + kHeaderBytes <= bytes.size();) {
        const auto segments = static_cast<uint8_t>(bytes.at(at + kSegmentsAt));
        size_t size = kHeaderBytes + segments;
        for (size_t i = 0; i < segments; ++i) {
            size += static_cast<uint8_t>(bytes.at(at + kHeaderBytes + i));
        }
        pages.push_back({at, size});
        at += size;
    }
    return pages;
}

int64_t Granule(const std::string& bytes, const Page& page) {
    int64_t granule = 0;
    std::memcpy(&granule, bytes.data() + page.at + kGranuleAt, sizeof granule);
    return granule;
}

/// Changes a page's field and makes its checksum right again.
template <typename Word>
void SetField(std::string& bytes, const Page& page, size_t at, Word value) {
    std::memcpy(bytes.data() + page.at + at, &value, sizeof value);
    auto* header = reinterpret_cast<unsigned char*>(bytes.data() + page.at);
    const long headerBytes = static_cast<long>(kHeaderBytes) + header[kSegmentsAt];
    ogg_page whole = {header, headerBytes, header + headerBytes, static_cast<long>(page.bytes) - headerBytes};
    ogg_page_checksum_set(&whole);
}

template <typename Word>
Word FirstPacketField(const std::string& bytes, size_t at) {
    Word word{};
    std::memcpy(&word, bytes.data() + kFirstPacketAt + at, sizeof word);
    return word;
}

std::string WithSerial(std::string bytes, uint32_t serial) {
    for (const Page& page : Pages(bytes)) {
        SetField(bytes, page, kSerialAt, serial);
    }
    return bytes;
}

/// Every granule position of the sound moved on, as in a capture from the middle of a live stream.
std::string Moved(std::string bytes, int64_t by) {
    for (const Page& page : Pages(bytes)) {
        if (Granule(bytes, page) > 0) {
            SetField(bytes, page, kGranuleAt, Granule(bytes, page) + by);
        }
    }
    return bytes;
}

std::string WithLastGranule(std::string bytes, const std::function<int64_t(int64_t)>& granule) {
    const Page last = Pages(bytes).back();
    SetField(bytes, last, kGranuleAt, granule(Granule(bytes, last)));
    return bytes;
}

/// A byte flipped in the middle of page `index`, which then fails its check.
std::string PageDamaged(std::string bytes, size_t index) {
    const Page page = Pages(bytes).at(index);
    bytes.at(page.at + page.bytes / 2) ^= kFlip;
    return bytes;
}

std::string Inserted(const std::string& bytes, size_t beforePage, const std::string& inserted) {
    const size_t at = Pages(bytes).at(beforePage).at;
    return bytes.substr(0, at) + inserted + bytes.substr(at);
}

/// Random bytes, in which no page begins.
std::string Junk(size_t count) {
    std::mt19937 random(7);
    std::string junk(count, '\0');
    std::ranges::generate(junk, [&] { return static_cast<char>('a' + random() % 26); });
    return junk;
}

/// Headers of pages that claim their most bytes, one after another: each is taken for a page's start, and
/// the last of them claims more than the file holds after it.
std::string FalsePageStarts(size_t count) {
    std::string start = "OggS";
    start.resize(kHeaderBytes, '\xFF');
    start[4] = '\0';  // the version
    std::string starts;
    while (starts.size() < count) {
        starts += start;
    }
    return starts.substr(0, count);
}

/// The pages of two streams of one link, the first pages of `first` and then of `second` first, and then
/// the others in turn.
std::string Multiplexed(const std::string& first, const std::string& second) {
    const std::vector<Page> a = Pages(first);
    const std::vector<Page> b = Pages(second);
    const auto page = [](const std::string& bytes, const Page& p) { return bytes.substr(p.at, p.bytes); };
    std::string bytes = page(first, a[0]) + page(second, b[0]);
    for (size_t i = 1; i < std::max(a.size(), b.size()); ++i) {
        bytes += (i < a.size() ? page(first, a[i]) : "") + (i < b.size() ? page(second, b[i]) : "");
    }
    return bytes;
}

std::vector<float> Joined(const std::vector<float>& a, const std::vector<float>& b) {
    std::vector<float> joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    return joined;
}

class OggDecoders : public testing::TestWithParam<Codec> {
protected:
    /// Noise through the sound-file library, in the stream `serial`.
    std::string Encoded(int channels, int rate, uint32_t serial) const {
        return Encoded(channels, rate, serial, GetParam().format);
    }
    std::string Encoded(int channels, int rate, uint32_t serial, int format) const {
        Sound sound = NoiseSound(channels, kSeconds * rate);
        sound.sampleRate = rate;
        sound.format = format;
        WriteSound(folder / "encoded", sound);
        return WithSerial(ReadBytes(folder / "encoded"), serial);
    }

    /// Noise through the codec's own encoder, with `arguments` for it.
    std::string EncodedByTool(uint32_t serial, const std::vector<std::string>& arguments = {}) const {
        Sound sound = NoiseSound(2, kSeconds * GetParam().rate);
        sound.sampleRate = GetParam().rate;
        sound.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        WriteSound(folder / "encoded.wav", sound);
        const bool opus = GetParam().isOpus;
        std::vector<std::string> command = {opus ? "opusenc" : "oggenc", opus ? "--quiet" : "-Q",
                                            opus ? "--serial" : "-s", std::to_string(serial)};
        command.insert(command.end(), arguments.begin(), arguments.end());
        command.insert(command.end(), {opus ? "-" : "-o", "-"});
        if (!opus) {
            command.push_back("-");
        }
        return RunTool(folder.Path(), command, ReadBytes(folder / "encoded.wav"));
    }

    /// What the usual decoder makes of the bytes through a pipe, or nothing where it refuses them.
    std::optional<std::vector<float>> UsualReading(const std::string& bytes) const {
        std::string raw;
        try {
            raw = RunTool(folder.Path(), GetParam().usualDecoder, bytes);
        } catch (const std::runtime_error&) {
            return std::nullopt;
        }
        std::vector<float> samples;
        if (GetParam().isOpus) {
            samples.resize(raw.size() / sizeof(float));
            std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
        } else {
            for (size_t i = 0; i + 1 < raw.size(); i += 2) {
                int16_t sample = 0;
                std::memcpy(&sample, raw.data() + i, sizeof sample);
                samples.push_back(static_cast<float>(sample) / 32768);
            }
        }
        return samples;
    }

    /// Within the rounding of the usual decoder's output.
    bool SameSound(const std::vector<float>& ours, const std::vector<float>& usual) const {
        const float most = GetParam().isOpus ? 1e-6f : 0.6f / 32768;
        return ours.size() == usual.size() && std::ranges::equal(ours, usual, [&](float a, float b) {
                   return std::abs((GetParam().isOpus ? a : std::clamp(a, -1.0f, 32767.0f / 32768)) - b) <=
                          most;
               });
    }

    /// From the file, and the same from a pipe.
    Reading Read(const std::string& bytes) {
        WriteBytes(folder / "in.ogg", bytes);
        Reading reading = ReadFile(folder / "in.ogg");
        const Reading piped = ReadPipe(bytes, folder / "in.ogg");
        EXPECT_TRUE(piped == reading) << "through a pipe: " << piped.Frames() << " frames, \""
                                      << piped.shortfall << piped.failure << "\"";
        return reading;
    }

    TempFolder folder;
};

INSTANTIATE_TEST_SUITE_P(, OggDecoders, testing::ValuesIn(kCodecs), [](auto row) { return row.param.name; });

constexpr const char* kUntold = "is damaged, and how many frames are lost it does not tell";
constexpr const char* kCutUntold = "is cut short, by how much it does not tell";

}  // namespace

TEST_P(OggDecoders, ReadAsTheUsualDecodersReadAndSayWhatWasLost) {
    const Codec& codec = GetParam();
    const std::string bytes = Encoded(2, codec.rate, 1);
    const std::vector<Page> pages = Pages(bytes);
    const Reading whole = Read(bytes);
    ASSERT_EQ(whole.Frames(), size_t{kSeconds} * codec.rate);
    constexpr int64_t kMostGranule = std::numeric_limits<int64_t>::max();
    const int64_t preSkip = codec.isOpus ? FirstPacketField<uint16_t>(bytes, kPreSkipAt) : 0;
    const std::string other = Encoded(1, 48000, 2, codec.isOpus ? kVorbis : kOpus);

    struct Case {
        std::string name;
        std::string bytes;
        /// Of the frames read.
        std::function<std::string(int64_t frames)> line;
    };
    const auto says = [](const std::string& line) { return [=](int64_t) { return line; }; };
    const auto missing = [&](int64_t frames) {
        return "is damaged: " + std::to_string(std::ssize(whole.samples) / 2 - frames) +
               " frames are missing";
    };
    std::string quieter = bytes;
    SetField(quieter, pages[0], kFirstPacketAt + kOpusGainAt, int16_t{-6 * 256});
    std::vector<Case> cases = {
        {"whole", bytes, says("")},
        {"every granule moved on by 10 s", Moved(bytes, 10 * int64_t{codec.rate}), says("")},
        {"1 MB of junk between pages", Inserted(bytes, pages.size() / 2, Junk(1 << 20)), says("")},
        {"multiplexed with a stream of the other codec", Multiplexed(bytes, other), says("")},
        {"the first page of sound damaged", PageDamaged(bytes, kFirstSoundPage), missing},
        {"a page in the middle damaged", PageDamaged(bytes, pages.size() / 2), missing},
        {"cut at 60 %", bytes.substr(0, bytes.size() * 6 / 10), says(kCutUntold)},
        {"the last granule halved", WithLastGranule(bytes, [](int64_t g) { return g / 2; }), says(kUntold)},
        {"the last granule 0", WithLastGranule(bytes, [](int64_t) { return 0; }), says(kUntold)},
        {"the last granule as far as it goes", WithLastGranule(bytes, [](int64_t) { return kMostGranule; }),
         [&](int64_t frames) {
             return "is cut short: " + std::to_string(kMostGranule - preSkip - frames) +
                    " frames are missing";
         }},
    };
    if (codec.isOpus) {
        cases.push_back({"a gain of -6 dB in its header", quieter, says("")});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reading reading = Read(c.bytes);
        EXPECT_EQ(reading.failure, "");
        EXPECT_EQ(reading.format.sampleRate, codec.rate);
        const std::optional<std::vector<float>> usual = UsualReading(c.bytes);
        ASSERT_TRUE(usual);
        EXPECT_TRUE(SameSound(reading.samples, *usual))
            << reading.Frames() << " frames against " << usual->size() / 2;
        EXPECT_EQ(reading.shortfall, c.line(static_cast<int64_t>(reading.Frames())));
    }
}

// The usual decoders stop there.
TEST_P(OggDecoders, ReadPastFalseStartsOfPagesToTheLastPage) {
    const std::string bytes = Encoded(2, GetParam().rate, 1);
    const Reading reading = Read(Inserted(bytes, Pages(bytes).size() - 1, FalsePageStarts(1 << 18)));
    const Reading whole = Read(bytes);
    EXPECT_TRUE(reading == whole) << reading.Frames() << " frames, \"" << reading.shortfall << "\"";
}

TEST_P(OggDecoders, ReadAChainOnWhileItsLinksKeepTheFormat) {
    const Codec& codec = GetParam();
    const std::string first = Encoded(2, codec.rate, 1);
    const Reading firstLink = Read(first);
    // Its comments fill a page of their own.
    const std::string second =
        EncodedByTool(2, {codec.isOpus ? "--comment" : "-c", "LONG=" + std::string(100'000, 'x')});
    const Reading secondLink = Read(second);
    const int otherRate = codec.isOpus ? 48000 : 22050;

    struct Case {
        const char* name;
        std::string bytes;
        /// Where the usual decoder reads otherwise.
        std::optional<std::vector<float>> samples;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"the same format", first + second, std::nullopt, ""},
        {"the first link's last page damaged", PageDamaged(first, Pages(first).size() - 1) + second,
         std::nullopt, kUntold},
        {"the second link's comments damaged", first + PageDamaged(second, 1),
         Joined(firstLink.samples, secondLink.samples), ""},
        {"the second link's first page damaged", first + PageDamaged(second, 0), firstLink.samples, kUntold},
        {"another format after", first + Encoded(1, otherRate, 2), std::nullopt,
         "goes on in another format, 1 channel at " + std::to_string(otherRate) + " Hz, which is left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reading reading = Read(c.bytes);
        EXPECT_EQ(reading.failure, "");
        const std::optional<std::vector<float>> like = c.samples ? c.samples : UsualReading(c.bytes);
        ASSERT_TRUE(like);
        EXPECT_TRUE(SameSound(reading.samples, *like))
            << reading.Frames() << " frames against " << like->size() / 2;
        EXPECT_EQ(reading.shortfall, c.line);
    }
}

TEST_P(OggDecoders, SayWhatIsWrongWithTheHeader) {
    const Codec& codec = GetParam();
    const std::string bytes = Encoded(2, codec.rate, 1);
    std::string negativeRate = bytes;
    SetField(negativeRate, Pages(bytes)[0], kFirstPacketAt + kVorbisRateAt, int32_t{-129});
    std::string threeChannels = bytes;
    SetField(threeChannels, Pages(bytes)[0], kFirstPacketAt + kOpusChannelsAt, uint8_t{3});
    const std::string refused = "cannot read " + (folder / "in.ogg").string() + ": ";

    std::vector<std::pair<std::string, std::string>> cases = {
        {PageDamaged(bytes, 0), "its header is damaged"},
    };
    if (codec.isOpus) {
        // A stream of more than two channels needs a table of them.
        cases.emplace_back(threeChannels, "its header is damaged");
    } else {
        cases.emplace_back(negativeRate, "its header is damaged: it declares a rate of -129 Hz");
    }
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(reason);
        EXPECT_EQ(Read(file).failure, refused + reason);
    }
}

TEST_P(OggDecoders, OpenOnlyAnOggStream) {
    Sound sound = NoiseSound(2, 1000);
    WriteSound(folder / "sound.wav", sound);
    ByteInput input(folder / "sound.wav");
    EXPECT_THROW(OpenOgg(input), Unreadable);
}
