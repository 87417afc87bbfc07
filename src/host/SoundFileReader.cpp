#include "host/SoundFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <string_view>

#include "host/DeclaredLength.h"
#include "host/Failure.h"
#include "host/FlacDecoder.h"
#include "host/MpegDecoder.h"
#include "host/OggDecoders.h"
#include "host/QuietStderr.h"

namespace {

constexpr const char* kNoAudio = "it holds no audio";
constexpr const char* kCutBeforeSound = "it is cut short before its first frame";
constexpr const char* kNothingReadable = "it is damaged, and no sound can be read from it";

/// The length of the file as the long view sees it, and the most frames that a header can truly claim: a
/// claim beyond that was reckoned from the length.
constexpr sf_count_t kLongViewBytes = sf_count_t{1} << 62;
constexpr sf_count_t kMostClaimedFrames = sf_count_t{1} << 40;

/// The sound-file library's MPEG decoder gives up after this much that is not sound, and goes on from there
/// when asked again. Other decoders are asked as often, which costs little.
constexpr int64_t kResyncBytes = 1024;
constexpr int64_t kMostFailedReadsInStream = 1024;

/// A read that meets damage in an MPEG stream loses all that it decoded, so a stream that only the
/// sound-file library reads (from a pipe) is read one frame of its encoding at a time.
constexpr sf_count_t kMpegFrames = 1152;

/// libsndfile's own conversion of 16-bit samples, which it does one at a time.
constexpr float kShortScale = 0x1p-15f;

/// The containers whose 16-bit samples are read as they lie, so that only the conversion is left.
constexpr std::array kPlainContainers = {SF_FORMAT_WAV,  SF_FORMAT_WAVEX, SF_FORMAT_AIFF, SF_FORMAT_W64,
                                         SF_FORMAT_RF64, SF_FORMAT_CAF,   SF_FORMAT_AU};

std::string WhyNotOpened(int error) {
    switch (error) {
        case SF_ERR_UNRECOGNISED_FORMAT: return "it is no sound file, or one of a kind that cannot be read";
        case SF_ERR_UNSUPPORTED_ENCODING: return "its sound is encoded in a way that cannot be read";
        case SF_ERR_SYSTEM: return "it cannot be read";
        default: return "its header is damaged";
    }
}

int DescriptorOf(void* user) {
    return static_cast<const FileDescriptor*>(user)->Number();
}

/// The compressed containers that a file's first bytes tell, or nothing.
int ContainerByItsStart(const std::string& path) {
    std::array<char, 4> start{};
    std::ifstream(path, std::ios::binary).read(start.data(), start.size());
    const std::string_view magic(start.data(), start.size());
    return magic == "OggS" ? SF_FORMAT_OGG : magic == "fLaC" ? SF_FORMAT_FLAC : 0;
}

/// The file as it is, but as long as anything that its header may claim.
SF_VIRTUAL_IO LongView() {
    return {
        .get_filelen = [](void*) { return kLongViewBytes; },
        .seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t {
            return lseek(DescriptorOf(user), offset, whence);
        },
        .read = [](void* bytes, sf_count_t count, void* user) -> sf_count_t {
            return std::max<ssize_t>(read(DescriptorOf(user), bytes, count), 0);
        },
        .write = nullptr,
        .tell = [](void* user) -> sf_count_t { return lseek(DescriptorOf(user), 0, SEEK_CUR); },
    };
}

}  // namespace

SoundFileReader::SoundFileReader(std::string path) : m_path(std::move(path)) {
    struct stat status {};
    if (stat(m_path.c_str(), &status) != 0) {
        Fail(std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        Fail(std::strerror(EISDIR));
    }
    const bool isFile = S_ISREG(status.st_mode);
    if (isFile && status.st_size == 0) {
        Fail("it is empty");
    }
    m_nMostFailedReads = isFile ? 1 + status.st_size / kResyncBytes : kMostFailedReadsInStream;
    {
        const QuietStderr quiet;  // the MPEG decoder comments on whatever looks like its own
        // By its path, whose extension tells an MPEG file that begins with something else.
        m_pDecoder.reset(sf_open(m_path.c_str(), SFM_READ, &m_info));
        const int error = sf_error(nullptr);
        if (!m_pDecoder && access(m_path.c_str(), R_OK) != 0) {
            Fail(std::strerror(errno));
        }
        if (!m_pDecoder && isFile) {
            // The codec may take a compressed file that the sound-file library refuses, such as a cut one.
            m_info = SF_INFO{};
            m_info.format = ContainerByItsStart(m_path);
            m_pStream = OpenStream();
        }
        if (!m_pDecoder && !m_pStream && !(isFile && OpenLongView())) {
            Fail(WhyNotOpened(error));
        }
        if (m_pDecoder && isFile) {
            // Read again from the start by its codec, which goes on where the sound-file library stops.
            m_pStream = OpenStream();
        }
    }
    m_format = {m_info.samplerate, m_info.channels};
    if (m_pStream) {
        m_format = m_pStream->Format();
        m_nExpected = m_pStream->Declared();
        m_bCutUnmeasured = m_pStream->EndMissing();
    } else {
        MeasureClaims(isFile);
    }
    if (!m_pStream && (m_info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        m_nMostFramesARead = kMpegFrames;
    }
    m_bReadsShorts = (m_info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16 &&
                     std::ranges::count(kPlainContainers, m_info.format & SF_FORMAT_TYPEMASK) > 0;
    if (m_pDecoder && m_info.frames <= 0) {
        Fail(m_nExpected.value_or(0) > 0 || m_bCutUnmeasured ? kCutBeforeSound : kNoAudio);
    }
    if (m_pStream) {
        m_pDecoder.reset();
    }
}

std::unique_ptr<StreamDecoder> SoundFileReader::OpenStream() const {
    switch (m_info.format & SF_FORMAT_TYPEMASK) {
        case SF_FORMAT_FLAC: return OpenFlac(m_path);
        case SF_FORMAT_MPEG: return OpenMpeg(m_path);
        case SF_FORMAT_OGG:
            switch (m_info.format & SF_FORMAT_SUBMASK) {
                case SF_FORMAT_VORBIS: return OpenVorbis(m_path);
                case SF_FORMAT_OPUS: return OpenOpus(m_path);
                case 0: {
                    std::unique_ptr<StreamDecoder> vorbis = OpenVorbis(m_path);
                    return vorbis ? std::move(vorbis) : OpenOpus(m_path);
                }
                default: return nullptr;
            }
        default: return nullptr;
    }
}

SoundFileReader::~SoundFileReader() {
    const QuietStderr quiet;
    m_pDecoder.reset();
}

bool SoundFileReader::OpenLongView() {
    m_file = FileDescriptor(open(m_path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!m_file.IsOpen()) {
        return false;
    }
    SF_VIRTUAL_IO access = LongView();
    m_info = {};
    m_pDecoder.reset(sf_open_virtual(&access, SFM_READ, &m_info, &m_file));
    if (m_pDecoder && m_info.frames > 0 && m_info.frames < kMostClaimedFrames) {
        return true;
    }
    m_pDecoder.reset();
    return false;
}

void SoundFileReader::MeasureClaims(bool isFile) {
    // What the container declares; else what the library makes of it.
    m_nExpected = isFile ? DeclaredFrames(m_path) : std::nullopt;
    if (!m_nExpected) {
        m_nExpected = Length();
    }
    // An Ogg file tells its length on its last page.
    if (m_info.seekable && m_info.frames == SF_COUNT_MAX &&
        (m_info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG) {
        m_bCutUnmeasured = true;
    }
}

std::optional<int64_t> SoundFileReader::Length() const {
    if (m_pStream) {
        // An MPEG stream's count, where it has one, may still be wrong; it is shown as time.
        const bool isEstimate = (m_info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
        return isEstimate ? std::nullopt : m_pStream->Declared();
    }
    const bool isEstimate = !m_info.seekable || (m_info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
    return isEstimate || m_info.frames == SF_COUNT_MAX ? std::nullopt : std::optional(m_info.frames);
}

sf_count_t SoundFileReader::ReadFrames(std::span<float> samples) {
    if (m_pStream) {
        return m_pStream->Read(samples);
    }
    const sf_count_t frames = std::ssize(samples) / m_info.channels;
    if (!m_bReadsShorts) {
        return sf_readf_float(m_pDecoder.get(), samples.data(), frames);
    }
    m_shorts.resize(samples.size());
    const sf_count_t got = sf_readf_short(m_pDecoder.get(), m_shorts.data(), frames);
    const short* from = m_shorts.data();
    float* to = samples.data();
#pragma omp simd
    for (sf_count_t i = 0; i < got * m_info.channels; ++i) {
        to[i] = static_cast<float>(from[i]) * kShortScale;
    }
    return got;
}

std::span<float> SoundFileReader::Read(std::span<float> buffer) {
    const QuietStderr quiet;  // the decoders' notes on damage
    const sf_count_t wanted = std::ssize(buffer) / m_format.channels;
    sf_count_t frames = 0;
    while (frames < wanted && !m_bAtEnd) {
        const sf_count_t asked = std::min(wanted - frames, m_nMostFramesARead);
        const sf_count_t got =
            ReadFrames(buffer.subspan(frames * m_format.channels, asked * m_format.channels));
        frames += got;
        if (m_pStream) {
            m_bAtEnd = got < asked;  // the codec has gone past all the damage it can
        } else if (sf_error(m_pDecoder.get()) == SF_ERR_NO_ERROR) {
            m_bAtEnd = got < asked;
            m_nFailedReads = 0;
        } else {
            // A decoder that lost its way may find it again further on.
            m_bFailed = got == 0 && ++m_nFailedReads > m_nMostFailedReads;
            m_bAtEnd = m_bFailed;
        }
    }
    m_nPosition += frames;
    if (m_bAtEnd && m_nPosition == 0) {
        Fail(MetDamage() ? kNothingReadable : kCutBeforeSound);
    }
    return buffer.first(frames * m_format.channels);
}

void SoundFileReader::Rewind() {
    const QuietStderr quiet;
    if (m_pStream) {
        m_pStream = OpenStream();
    }
    if (m_pStream ? m_pStream == nullptr : sf_seek(m_pDecoder.get(), 0, SEEK_SET) != 0) {
        Fail("it cannot be rewound");
    }
    m_nPosition = 0;
    m_nFailedReads = 0;
    m_bAtEnd = false;
    m_bFailed = false;
}

bool SoundFileReader::MetDamage() const {
    return m_pStream ? m_pStream->SilencedFrames() > 0 || m_pStream->LostUncounted() : m_bFailed;
}

std::string SoundFileReader::Shortfall() const {
    if (!m_bAtEnd) {
        return "";
    }
    const auto frames = [](int64_t count, const char* what) {
        return std::to_string(count) + (count == 1 ? " frame is " : " frames are ") + what;
    };
    const int64_t missing = m_nExpected ? std::max<int64_t>(*m_nExpected - m_nPosition, 0) : 0;
    const int64_t silenced = m_pStream ? m_pStream->SilencedFrames() : 0;
    if (!MetDamage()) {
        if (missing > 0) {
            return "is cut short: " + frames(missing, "missing");
        }
        return m_bCutUnmeasured ? "is cut short, by how much it does not tell" : "";
    }
    if (missing > 0 && silenced > 0) {
        return "is damaged: " + frames(missing, "missing") + " and " + std::to_string(silenced) +
               " replaced by silence";
    }
    if (missing > 0 || silenced > 0) {
        return "is damaged: " +
               (missing > 0 ? frames(missing, "missing") : frames(silenced, "replaced by silence"));
    }
    // A codec knows that it lost frames; the sound-file library only that its reading ended, which lost
    // nothing where the header's count was reached.
    const bool lost = m_pStream ? m_pStream->LostUncounted() : !m_nExpected;
    return lost ? "is damaged, and how many frames are lost it does not tell" : "";
}

void SoundFileReader::Fail(const std::string& reason) const {
    throw Failure("cannot read " + m_path + ": " + reason);
}
