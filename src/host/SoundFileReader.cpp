#include "host/SoundFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

#include "host/Failure.h"
#include "host/QuietStderr.h"

namespace {

constexpr const char* kNoAudio = "it holds no audio";
constexpr const char* kCutBeforeSound = "it is cut short before its first frame";
constexpr const char* kNothingReadable = "it is damaged, and no sound can be read from it";

/// The length of the file as the long view sees it, and the most frames that a header can truly claim: a
/// claim beyond that was reckoned from the length.
constexpr sf_count_t kLongViewBytes = sf_count_t{1} << 62;
constexpr sf_count_t kMostClaimedFrames = sf_count_t{1} << 40;

/// The MPEG decoder gives up after this much that is not sound, and goes on from there when asked again.
/// Other decoders are asked as often, which costs little.
constexpr int64_t kResyncBytes = 1024;
constexpr int64_t kMostFailedReadsInStream = 1024;

/// A read that meets damage in an MPEG file loses all that it decoded, so such a file is read one frame of
/// its encoding at a time.
constexpr sf_count_t kMpegFrames = 1152;

/// libsndfile's own conversion of 16-bit samples, which it does one at a time.
constexpr float kShortScale = 0x1p-15f;

/// The containers whose 16-bit samples are read as they lie, so that only the conversion is left.
constexpr std::array kPlainContainers = {SF_FORMAT_WAV,  SF_FORMAT_WAVEX, SF_FORMAT_AIFF, SF_FORMAT_W64,
                                         SF_FORMAT_RF64, SF_FORMAT_CAF,   SF_FORMAT_AU};

struct SampleSize {
    int encoding;
    int bytes;
};

/// The encodings whose frames all take the same room.
constexpr std::array kSampleSizes = std::to_array<SampleSize>({
    {SF_FORMAT_PCM_S8, 1},
    {SF_FORMAT_PCM_U8, 1},
    {SF_FORMAT_ULAW, 1},
    {SF_FORMAT_ALAW, 1},
    {SF_FORMAT_PCM_16, 2},
    {SF_FORMAT_PCM_24, 3},
    {SF_FORMAT_PCM_32, 4},
    {SF_FORMAT_FLOAT, 4},
    {SF_FORMAT_DOUBLE, 8},
});

/// A program that streams cannot know the length, and writes a size at the top of the 31- or 32-bit range.
bool MeansUnknownSize(long long size) {
    constexpr long long kTop = 1LL << 31;
    constexpr long long kMargin = 1 << 24;
    return size <= 2 * kTop && (size + kMargin) % kTop <= kMargin;
}

/// libsndfile takes a file that is shorter than its header says for a short sound, and only logs
/// "data : 1000 (should be 500)". Answers the bytes missing by the largest such claim.
int64_t MissingBytes(SNDFILE* file) {
    constexpr std::array kAudioSizeNames = {"data", "SSND", "Data Size", "riff", "Riff size", "BODY"};
    std::array<char, 16384> log{};
    sf_command(file, SFC_GET_LOG_INFO, log.data(), log.size());
    std::istringstream lines(log.data());
    int64_t missing = 0;
    for (std::string line; std::getline(lines, line);) {
        for (const std::string name : kAudioSizeNames) {
            const std::string pattern = " " + name + " : %lld (should be %lld)";
            long long claimed = 0;
            long long present = 0;
            if (std::sscanf(line.c_str(), pattern.c_str(), &claimed, &present) == 2 &&
                !MeansUnknownSize(claimed)) {
                missing = std::max<int64_t>(missing, claimed - present);
            }
        }
    }
    return missing;
}

std::string WhyNotOpened(int error) {
    switch (error) {
        case SF_ERR_UNRECOGNISED_FORMAT: return "it is no sound file, or one of a kind that cannot be read";
        case SF_ERR_UNSUPPORTED_ENCODING: return "its sound is encoded in a way that cannot be read";
        case SF_ERR_SYSTEM: return "it cannot be read";
        default: return "its header is damaged";
    }
}

int DescriptorOf(void* user) {
    return *static_cast<const int*>(user);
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

SoundFileReader::Descriptor::~Descriptor() {
    if (number >= 0) {
        close(number);
    }
}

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
        if (!m_pDecoder && !(isFile && OpenLongView())) {
            Fail(WhyNotOpened(error));
        }
    }
    MeasureClaims();
    if ((m_info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        m_nMostFramesARead = kMpegFrames;
    }
    m_bReadsShorts = (m_info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16 &&
                     std::ranges::count(kPlainContainers, m_info.format & SF_FORMAT_TYPEMASK) > 0;
    if (m_info.frames <= 0) {
        Fail(m_nExpected.value_or(0) > 0 || m_bCutUnmeasured ? kCutBeforeSound : kNoAudio);
    }
}

SoundFileReader::~SoundFileReader() {
    const QuietStderr quiet;
    m_pDecoder.reset();
}

bool SoundFileReader::OpenLongView() {
    m_file.number = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_file.number < 0) {
        return false;
    }
    SF_VIRTUAL_IO access = LongView();
    m_info = {};
    m_pDecoder.reset(sf_open_virtual(&access, SFM_READ, &m_info, &m_file.number));
    if (m_pDecoder && m_info.frames > 0 && m_info.frames < kMostClaimedFrames) {
        return true;
    }
    m_pDecoder.reset();
    return false;
}

void SoundFileReader::MeasureClaims() {
    m_nExpected = Length();
    if (const int64_t missing = MissingBytes(m_pDecoder.get()); missing > 0) {
        const auto size =
            std::ranges::find(kSampleSizes, m_info.format & SF_FORMAT_SUBMASK, &SampleSize::encoding);
        if (size == kSampleSizes.end()) {
            m_bCutUnmeasured = true;
        } else {
            const int64_t frameBytes = int64_t{size->bytes} * m_info.channels;
            m_nExpected = m_info.frames + (missing + frameBytes - 1) / frameBytes;
        }
    }
    // An Ogg file tells its length on its last page.
    if (m_info.seekable && m_info.frames == SF_COUNT_MAX &&
        (m_info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG) {
        m_bCutUnmeasured = true;
    }
}

std::optional<int64_t> SoundFileReader::Length() const {
    const bool isEstimate = !m_info.seekable || (m_info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
    return isEstimate || m_info.frames == SF_COUNT_MAX ? std::nullopt : std::optional(m_info.frames);
}

sf_count_t SoundFileReader::ReadFrames(std::span<float> samples) {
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
    const sf_count_t wanted = std::ssize(buffer) / m_info.channels;
    sf_count_t frames = 0;
    while (frames < wanted && !m_bAtEnd) {
        const sf_count_t asked = std::min(wanted - frames, m_nMostFramesARead);
        const sf_count_t got = ReadFrames(buffer.subspan(frames * m_info.channels, asked * m_info.channels));
        frames += got;
        if (sf_error(m_pDecoder.get()) == SF_ERR_NO_ERROR) {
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
        Fail(m_bFailed ? kNothingReadable : kCutBeforeSound);
    }
    return buffer.first(frames * m_info.channels);
}

void SoundFileReader::Rewind() {
    const QuietStderr quiet;
    if (sf_seek(m_pDecoder.get(), 0, SEEK_SET) != 0) {
        Fail("it cannot be rewound");
    }
    m_nPosition = 0;
    m_nFailedReads = 0;
    m_bAtEnd = false;
    m_bFailed = false;
}

std::string SoundFileReader::Shortfall() const {
    if (!m_bAtEnd) {
        return "";
    }
    if (m_nExpected > m_nPosition) {
        const int64_t missing = *m_nExpected - m_nPosition;
        return "is cut short: " + std::to_string(missing) + (missing == 1 ? " frame is" : " frames are") +
               " missing";
    }
    return m_bCutUnmeasured || m_bFailed ? "is cut short, by how much it does not tell" : "";
}

void SoundFileReader::Fail(const std::string& reason) const {
    throw Failure("cannot read " + m_path + ": " + reason);
}
