#include "host/SoundFileWriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

struct FileKind {
    std::string_view extension;
    int container;
    int encoding;
};

constexpr std::array kFileKinds = std::to_array<FileKind>({
    {".wav", SF_FORMAT_WAV, SF_FORMAT_FLOAT},
    {".w64", SF_FORMAT_W64, SF_FORMAT_FLOAT},
    {".rf64", SF_FORMAT_RF64, SF_FORMAT_FLOAT},
    {".caf", SF_FORMAT_CAF, SF_FORMAT_FLOAT},
    {".au", SF_FORMAT_AU, SF_FORMAT_FLOAT},
    {".aif", SF_FORMAT_AIFF, SF_FORMAT_PCM_24},
    {".aiff", SF_FORMAT_AIFF, SF_FORMAT_PCM_24},
    {".flac", SF_FORMAT_FLAC, SF_FORMAT_PCM_24},
    {".ogg", SF_FORMAT_OGG, SF_FORMAT_VORBIS},
    {".oga", SF_FORMAT_OGG, SF_FORMAT_VORBIS},
    {".opus", SF_FORMAT_OGG, SF_FORMAT_OPUS},
    {".mp3", SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III},
});

// WAV and AIFF count their bytes in 32 bits.
constexpr int64_t kMostBytesIn32Bits = 0xFFFF'0000;
constexpr int kBytesIn24Bits = 3;
/// More than any of the uncompressed containers puts before and after its samples.
constexpr int64_t kHeaderRoom = 4096;

/// A failed write is the file's to tell. The encoder's own words for the rest are for its makers.
constexpr const char* kEncoderFailed = "the encoder failed";

FileKind KindOf(const PendingFile& file) {
    std::string extension = std::filesystem::path(file.Path()).extension();
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string known;
    for (const FileKind& kind : kFileKinds) {
        if (kind.extension == extension) {
            return kind;
        }
        known.append(" ").append(kind.extension);
    }
    throw file.WriteFailure("its extension is none of" + known);
}

/// A header may declare more than can come, or nothing.
std::optional<int64_t> LikelyFrames(const FramesToCome& frames) {
    if (frames.declared && frames.most) {
        return std::min(*frames.declared, *frames.most);
    }
    return frames.declared ? frames.declared : frames.most;
}

/// The bytes of so many frames and a header, or the most that an int64_t holds where they would be more.
int64_t RoomFor(int64_t frames, int64_t frameBytes) {
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    frames = std::max<int64_t>(frames, 0);
    return frames > (kMost - kHeaderRoom) / frameBytes ? kMost : kHeaderRoom + frames * frameBytes;
}

PendingFile& FileOf(void* user) {
    return *static_cast<PendingFile*>(user);
}

/// Failed writes are the PendingFile's to notice: some encoders overlook them, and others leak.
SF_VIRTUAL_IO FileAccess() {
    return {
        .get_filelen = [](void* user) -> sf_count_t {
            const int64_t position = FileOf(user).Seek(0, SEEK_CUR);
            const int64_t length = FileOf(user).Seek(0, SEEK_END);
            FileOf(user).Seek(position, SEEK_SET);
            return length;
        },
        .seek = [](sf_count_t offset, int whence, void* user) { return FileOf(user).Seek(offset, whence); },
        .read = nullptr,
        .write = [](const void* bytes, sf_count_t count, void* user) -> sf_count_t {
            FileOf(user).Write({static_cast<const uint8_t*>(bytes), static_cast<size_t>(count)});
            return count;
        },
        .tell = [](void* user) { return FileOf(user).Seek(0, SEEK_CUR); },
    };
}

}  // namespace

SoundFileWriter::SoundFileWriter(PendingFile& file, const AudioFormat& format, const FramesToCome& frames)
    : m_file(file), m_format(format) {
    FileKind kind = KindOf(file);
    const std::optional<int64_t> length = LikelyFrames(frames);
    const auto outgrows32Bits = [&](int sampleBytes) {
        return length.value_or(0) > kMostBytesIn32Bits / (sampleBytes * format.channels);
    };
    if (kind.container == SF_FORMAT_AIFF && outgrows32Bits(kBytesIn24Bits)) {
        throw file.WriteFailure("an AIFF file cannot be that long");
    }
    const bool mayNeedLongWav = kind.container == SF_FORMAT_WAV && (!length || outgrows32Bits(sizeof(float)));
    if (mayNeedLongWav) {
        kind.container = SF_FORMAT_RF64;
    }
    m_bInteger = kind.encoding == SF_FORMAT_PCM_24;
    const bool compressed = kind.container == SF_FORMAT_FLAC || kind.container == SF_FORMAT_OGG ||
                            kind.container == SF_FORMAT_MPEG;
    // Only an input's size tells how much can come: a header's claim alone may be far beyond any disk.
    if (frames.most && !compressed) {
        const int64_t sampleBytes = m_bInteger ? kBytesIn24Bits : int64_t{sizeof(float)};
        file.Reserve(RoomFor(*length, sampleBytes * format.channels));
    }

    SF_INFO info{};
    info.samplerate = format.sampleRate;
    info.channels = format.channels;
    info.format = kind.container | kind.encoding;
    if (sf_format_check(&info) == SF_FALSE) {
        throw CannotHold();
    }
    SF_VIRTUAL_IO access = FileAccess();
    m_pEncoder.reset(sf_open_virtual(&access, SFM_WRITE, &info, &file));
    file.Check();
    if (!m_pEncoder) {
        throw CannotHold();
    }
    sf_command(m_pEncoder.get(), SFC_RF64_AUTO_DOWNGRADE, nullptr, mayNeedLongWav);
    sf_command(m_pEncoder.get(), SFC_SET_CLIPPING, nullptr, m_bInteger);
    // Its time stamp would make two renders of the same sound differ.
    sf_command(m_pEncoder.get(), SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

void SoundFileWriter::Write(std::span<float> samples) {
    if (m_bInteger) {
        Clip(samples);
    }
    const sf_count_t written = sf_write_float(m_pEncoder.get(), samples.data(), std::ssize(samples));
    m_file.Check();
    if (written != std::ssize(samples)) {
        // Some encoders learn that they cannot take the rate only when they start.
        throw std::exchange(m_bStarted, true) ? m_file.WriteFailure(kEncoderFailed) : CannotHold();
    }
    m_bStarted = true;
}

Failure SoundFileWriter::CannotHold() const {
    return m_file.WriteFailure("its format cannot hold " + std::to_string(m_format.channels) +
                               " channels at " + std::to_string(m_format.sampleRate) + " Hz");
}

void SoundFileWriter::Clip(std::span<float> samples) {
    for (float& sample : samples) {
        if (!(std::abs(sample) <= 1.0f)) {
            sample = std::isnan(sample) ? 0.0f : std::copysign(1.0f, sample);
            ++m_nClipped;
        }
    }
}

void SoundFileWriter::Close() {
    const int error = sf_close(m_pEncoder.release());
    m_file.Finish();
    if (error != SF_ERR_NO_ERROR) {
        throw m_file.WriteFailure(kEncoderFailed);
    }
}
