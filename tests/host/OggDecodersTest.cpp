#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "host/HostProcess.h"
#include "host/SoundFiles.h"
#include "host/readers/OggDecoders.h"
#include "support/TempFolder.h"

namespace {

constexpr int kFrames = 4 * 48000;
/// The sound-file library decodes with the same codec libraries, so only rounding can differ.
constexpr double kSameSample = 1e-5;

struct Codec {
    const char* name;
    int format;
    /// After frames are lost, those that the codec's decoder takes to give the sound that it would have
    /// given: a long Vorbis block, and up to some 400 ms for the state of the Opus decoder to settle.
    int64_t settlingFrames;
};

const std::array kCodecs = {
    Codec{"Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2048},
    Codec{"Opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 19200},
};

/// Of a page's header.
constexpr size_t kGranuleAt = 6;
constexpr size_t kChecksumAt = 22;

uint64_t Field(const std::string& bytes, size_t at, int size) {
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        value |= uint64_t{static_cast<uint8_t>(bytes.at(at + i))} << (8 * i);
    }
    return value;
}

void SetField(std::string& bytes, size_t at, int size, uint64_t value) {
    for (int i = 0; i < size; ++i) {
        bytes.at(at + i) = static_cast<char>(value >> (8 * i));
    }
}

/// Ogg's checksum, a bit at a time.
uint32_t PageChecksum(std::string_view page) {
    uint32_t crc = 0;
    for (const char byte : page) {
        crc ^= uint32_t{static_cast<uint8_t>(byte)} << 24;
        for (int bit = 0; bit < 8; ++bit) {
            const bool top = (crc & 0x80000000U) != 0;
            crc = (crc << 1) ^ (top ? 0x04c11db7U : 0);
        }
    }
    return crc;
}

/// Of the last page, or of the one `before` it.
int64_t LastGranule(const std::string& bytes, int before = 0) {
    size_t page = bytes.rfind("OggS");
    for (int i = 0; i < before; ++i) {
        page = bytes.rfind("OggS", page - 1);
    }
    return static_cast<int64_t>(Field(bytes, page + kGranuleAt, 8));
}

enum class Damage { None, FirstSoundFlipped, MiddleFlipped, EndHalved, Cut };

/// Two pages of headers come first in either codec.
constexpr int kFirstSoundPage = 2;
constexpr uint8_t kFlip = 0x5a;

std::string Damaged(std::string bytes, Damage damage) {
    switch (damage) {
        case Damage::None: break;
        case Damage::FirstSoundFlipped: {
            size_t page = 0;
            for (int i = 0; i < kFirstSoundPage; ++i) {
                page = bytes.find("OggS", page + 1);
            }
            bytes.at((page + bytes.find("OggS", page + 1)) / 2) ^= kFlip;
            break;
        }
        case Damage::MiddleFlipped: bytes.at(bytes.size() / 2) ^= kFlip; break;
        case Damage::EndHalved: {
            const size_t last = bytes.rfind("OggS");
            SetField(bytes, last + kGranuleAt, 8, LastGranule(bytes) / 2);
            SetField(bytes, last + kChecksumAt, 4, 0);
            SetField(bytes, last + kChecksumAt, 4, PageChecksum(std::string_view(bytes).substr(last)));
            break;
        }
        case Damage::Cut: bytes.resize(bytes.size() * 6 / 10); break;
    }
    return bytes;
}

Sound ReadAll(SoundDecoder& decoder) {
    const int channels = decoder.Format().channels;
    Sound sound{std::vector<std::vector<float>>(channels), decoder.Format().sampleRate};
    // An odd size, so that reads end inside the library's packets.
    std::vector<float> piece(1001 * channels);
    while (const int64_t frames = decoder.Read(piece)) {
        for (int64_t i = 0; i < frames * channels; ++i) {
            sound.channels[i % channels].push_back(piece[i]);
        }
    }
    return sound;
}

int64_t Frames(const Sound& sound) {
    return std::ssize(sound.channels.at(0));
}

bool SameFrame(const Sound& a, int64_t atA, const Sound& b, int64_t atB) {
    for (size_t channel = 0; channel < a.channels.size(); ++channel) {
        if (!(std::abs(a.channels[channel][atA] - b.channels[channel][atB]) <= kSameSample)) {
            return false;
        }
    }
    return true;
}

/// How many frames at the start of `part` are `whole`'s at the same places, and how many at its end are at
/// the same places from the end.
std::pair<int64_t, int64_t> InPlace(const Sound& part, const Sound& whole) {
    const int64_t frames = std::min(Frames(part), Frames(whole));
    const int64_t lost = Frames(whole) - Frames(part);
    int64_t fromStart = 0;
    while (fromStart < frames && SameFrame(part, fromStart, whole, fromStart)) {
        ++fromStart;
    }
    int64_t fromEnd = 0;
    while (lost >= 0 && fromEnd < frames &&
           SameFrame(part, frames - 1 - fromEnd, whole, frames - 1 - fromEnd + lost)) {
        ++fromEnd;
    }
    return {fromStart, fromEnd};
}

class OggDecoders : public testing::TestWithParam<Codec> {
protected:
    /// Noise, through the sound-file library.
    std::string Encoded(const std::string& name, int channels, int format) const {
        Sound sound = NoiseSound(channels, kFrames);
        sound.format = format;
        WriteSound(folder / name, sound);
        return ReadBytes(folder / name);
    }

    std::unique_ptr<SoundDecoder> Open(const std::string& name, const std::string& bytes) {
        WriteBytes(folder / name, bytes);
        input = std::make_unique<ByteInput>(folder / name);
        return OpenOgg(*input);
    }

    TempFolder folder;
    std::unique_ptr<ByteInput> input;
};

INSTANTIATE_TEST_SUITE_P(, OggDecoders, testing::ValuesIn(kCodecs), [](auto row) { return row.param.name; });

}  // namespace

TEST_P(OggDecoders, ReadPastDamageToTheRealEndAndTellWhatTheLastPageDeclares) {
    const std::string bytes = Encoded("whole.ogg", 2, GetParam().format);
    const Sound whole = ReadSound(folder / "whole.ogg");
    const int64_t wholeFrames = Frames(whole);
    ASSERT_EQ(wholeFrames, kFrames);
    const int64_t halvedBy = LastGranule(bytes) - LastGranule(bytes) / 2;
    // The libraries take the halved position as the end as far back as they can: to the last page's start.
    const int64_t beforeLastPage = wholeFrames - (LastGranule(bytes) - LastGranule(bytes, 1));

    struct Case {
        const char* name;
        Damage damage;
        std::optional<int64_t> declared;
        bool endMissing;
        bool lost;
        int64_t leastRead, mostRead;
        int64_t leastAfterDamage;  ///< frames at the same places from the end
        int64_t mostOutOfPlace;    ///< frames at neither place
    };
    const std::array cases = std::to_array<Case>({
        {"whole", Damage::None, wholeFrames, false, false, wholeFrames, wholeFrames, 0, 0},
        {"a byte flipped in the first page of sound", Damage::FirstSoundFlipped, wholeFrames, false, true,
         wholeFrames * 6 / 10, wholeFrames - 1, wholeFrames * 6 / 10, GetParam().settlingFrames},
        {"a byte flipped in the middle", Damage::MiddleFlipped, wholeFrames, false, true,
         wholeFrames * 6 / 10, wholeFrames - 1, wholeFrames / 4, GetParam().settlingFrames},
        {"the end's granule halved", Damage::EndHalved, wholeFrames - halvedBy, false, true, beforeLastPage,
         wholeFrames, 0, 0},
        {"cut at 60 %", Damage::Cut, std::nullopt, true, false, wholeFrames * 4 / 10, wholeFrames * 6 / 10, 0,
         0},
    });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoder = Open("damaged.ogg", Damaged(bytes, c.damage));
        ASSERT_TRUE(decoder);
        EXPECT_EQ(decoder->Format().sampleRate, whole.sampleRate);
        EXPECT_EQ(decoder->Format().channels, 2);
        const Sound read = ReadAll(*decoder);
        EXPECT_EQ(decoder->Reckon().declared, c.declared);
        EXPECT_EQ(decoder->Reckon().endMissing, c.endMissing);
        EXPECT_EQ(decoder->Reckon().lostUncounted, c.lost);
        EXPECT_EQ(decoder->Reckon().silenced, 0);
        EXPECT_GE(Frames(read), c.leastRead);
        EXPECT_LE(Frames(read), c.mostRead);
        const auto [fromStart, fromEnd] = InPlace(read, whole);
        EXPECT_LE(Frames(read) - fromStart - fromEnd, c.mostOutOfPlace);
        EXPECT_GE(fromEnd, c.leastAfterDamage);
    }
}

TEST_P(OggDecoders, ReadAChainOnWhileItsLinksKeepTheFirstOnesChannels) {
    const std::string first = Encoded("first.ogg", 2, GetParam().format);
    const Sound link = ReadSound(folder / "first.ogg");
    const int64_t lastPageFrames = LastGranule(first) - LastGranule(first, 1);
    std::string firstEndDamaged = first;
    const size_t lastPage = first.rfind("OggS");
    firstEndDamaged.at((lastPage + first.size()) / 2) ^= kFlip;

    struct Case {
        const char* name;
        const std::string& first;
        int secondChannels;
        int linksRead;
        int64_t mostLost;  ///< frames, of those links
        bool lost;
    };
    const std::array cases = std::to_array<Case>({
        {"the same channels", first, 2, 2, 0, false},
        {"the same channels after a damaged end", firstEndDamaged, 2, 2, lastPageFrames, true},
        {"fewer channels", first, 1, 1, 0, true},
    });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoder =
            Open("chain.ogg", c.first + Encoded("second.ogg", c.secondChannels, GetParam().format));
        ASSERT_TRUE(decoder);
        const Sound read = ReadAll(*decoder);
        EXPECT_EQ(decoder->Reckon().declared, std::nullopt);
        EXPECT_FALSE(decoder->Reckon().endMissing);
        EXPECT_EQ(decoder->Reckon().lostUncounted, c.lost);
        Sound links = link;
        for (int i = 1; i < c.linksRead; ++i) {
            for (size_t channel = 0; channel < links.channels.size(); ++channel) {
                links.channels[channel].insert(links.channels[channel].end(), link.channels[channel].begin(),
                                               link.channels[channel].end());
            }
        }
        EXPECT_LE(Frames(read), Frames(links));
        EXPECT_GE(Frames(read), Frames(links) - c.mostLost);
        const auto [fromStart, fromEnd] = InPlace(read, links);
        EXPECT_LE(Frames(read) - fromStart - fromEnd, 0) << "frames out of place";
    }
}

TEST_P(OggDecoders, OpenOnlyAnOggStreamOfTheirCodecs) {
    Encoded("sound.wav", 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_THROW(Open("sound.ogg", ReadBytes(folder / "sound.wav")), Unreadable);
}
