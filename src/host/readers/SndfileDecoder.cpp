#include "host/readers/SndfileDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "host/readers/DeclaredLength.h"
#include "host/readers/QuietLibrary.h"

namespace {

/// The length of a pipe as the library sees it while its end is unknown, or of a file whose chunks claim more
/// than it holds, and the most frames that a header can truly claim: a claim beyond that was reckoned from
/// the length.
constexpr sf_count_t kLongViewBytes = sf_count_t{1} << 62;
constexpr sf_count_t kMostClaimedFrames = sf_count_t{1} << 40;

/// What a pipe reads on past what has been read, for a parser that looks past a short sound for what follows
/// it: so little that waiting for it costs nothing.
constexpr sf_count_t kNearBytes = sf_count_t{1} << 16;

/// The library's decoders may lose their way in damage and find it again further on; a reading that fails
/// this often in a row, per this many bytes of a file, has ended.
constexpr int64_t kResyncBytes = 1024;
constexpr int64_t kMostFailedReadsInStream = 1024;

/// The library's own conversion of 16-bit samples, which it does one at a time.
constexpr float kShortScale = 0x1p-15f;

/// The containers whose 16-bit samples are read as they lie, so that only the conversion is left.
constexpr std::array kPlainContainers = {SF_FORMAT_WAV,  SF_FORMAT_WAVEX, SF_FORMAT_AIFF, SF_FORMAT_W64,
                                         SF_FORMAT_RF64, SF_FORMAT_CAF,   SF_FORMAT_AU};

/// The room that the samples of an encoding take, where the library counts them by the size of the sound:
/// `bytes` each where every sample takes the same, else at least `bytes` for every `samples`.
struct SampleRoom {
    int encoding;
    int64_t samples;
    int64_t bytes;

    bool IsFixed() const { return samples == 1; }
};

constexpr auto kSampleRooms = std::to_array<SampleRoom>({
    {SF_FORMAT_PCM_S8, 1, 1},
    {SF_FORMAT_PCM_U8, 1, 1},
    {SF_FORMAT_PCM_16, 1, 2},
    {SF_FORMAT_PCM_24, 1, 3},
    {SF_FORMAT_PCM_32, 1, 4},
    {SF_FORMAT_FLOAT, 1, 4},
    {SF_FORMAT_DOUBLE, 1, 8},
    {SF_FORMAT_ULAW, 1, 1},
    {SF_FORMAT_ALAW, 1, 1},
    {SF_FORMAT_DPCM_8, 1, 1},
    {SF_FORMAT_DPCM_16, 1, 2},
    // Codes of a few bits each, in blocks with headers of their own.
    {SF_FORMAT_IMA_ADPCM, 2, 1},
    {SF_FORMAT_MS_ADPCM, 2, 1},
    {SF_FORMAT_VOX_ADPCM, 2, 1},
    {SF_FORMAT_G721_32, 2, 1},
    {SF_FORMAT_G723_24, 3, 1},
    {SF_FORMAT_G723_40, 2, 1},
    {SF_FORMAT_NMS_ADPCM_16, 4, 1},
    {SF_FORMAT_NMS_ADPCM_24, 3, 1},
    {SF_FORMAT_NMS_ADPCM_32, 2, 1},
    {SF_FORMAT_GSM610, 5, 1},  // 160 samples in 33 bytes, or 320 in 65
});

const SampleRoom* RoomOf(int format) {
    const auto room = std::ranges::find(kSampleRooms, format & SF_FORMAT_SUBMASK, &SampleRoom::encoding);
    return room != kSampleRooms.end() ? &*room : nullptr;
}

std::string WhyNotOpened(int error) {
    switch (error) {
        case SF_ERR_UNRECOGNISED_FORMAT: return "it is no sound file, or one of a kind that cannot be read";
        case SF_ERR_UNSUPPORTED_ENCODING: return "its sound is encoded in a way that cannot be read";
        case SF_ERR_SYSTEM: return "it cannot be read";
        default: return "its header is damaged";
    }
}

/// The length of a pipe that ends within the most that it reads ahead, which it then holds whole.
std::optional<uint64_t> PipeLength(ByteInput& input) {
    std::vector<uint8_t> piece(size_t{1} << 16);
    for (uint64_t length = 0; length <= ByteInput::kMostLookAhead;) {
        const size_t got = input.ReadAt(length, piece, ByteInput::kMostLookAhead);
        length += got;
        if (got < piece.size()) {
            return length;
        }
    }
    return std::nullopt;
}

/// The input as the library reads it: at any offset, as long as it is or as long as anything may claim. A
/// size of the sound that a streaming writer left unknown, that the library would misread, or that reaches
/// past the end of the input, reads as one that reaches the end, so that the library ends the sound where
/// the input does. A pipe whose end is
/// unknown holds nothing past its header and what has been read since, or little more, so that a parser that
/// looks past the sound for what follows it, and then comes back, sees what the walk of the header saw,
/// without waiting for the sound.
class LibraryView {
public:
    /// `whole` is the length of an input that is all there, a file's or a pipe's that has ended; `claimed`, a
    /// longer length that the library sees it as. With a `header`, the input is those bytes and zeros after
    /// them, as far as its length.
    LibraryView(ByteInput& input, const DeclaredSound& declared, std::optional<uint64_t> whole,
                std::optional<uint64_t> claimed, const std::vector<uint8_t>* header = nullptr)
        : m_input(input),
          m_pHeader(header),
          m_nLength(static_cast<sf_count_t>(claimed ? *claimed
                                            : whole ? *whole
                                                    : kLongViewBytes)),
          m_nSeen(whole ? kLongViewBytes : static_cast<sf_count_t>(declared.headerEnd)) {
        const std::optional<DeclaredSound::SizeField> size = declared.size;
        if (size && (size->isUnknown || size->isMisread || (whole && size->end > *whole))) {
            m_nSizeAt = static_cast<sf_count_t>(size->offset);
            const std::array<uint8_t, 8> bytes = size->ToTheEnd(static_cast<uint64_t>(m_nLength));
            m_size.assign(bytes.begin(), bytes.begin() + size->bytes);
        }
    }

    SF_VIRTUAL_IO Access() const {
        return {
            .get_filelen = [](void* self) { return View(self).m_nLength; },
            .seek = [](sf_count_t offset, int whence, void* self) { return View(self).Seek(offset, whence); },
            .read = [](void* bytes, sf_count_t count, void* self) -> sf_count_t {
                return View(self).Read(
                    {static_cast<uint8_t*>(bytes), static_cast<size_t>(std::max<sf_count_t>(count, 0))});
            },
            .write = nullptr,
            .tell = [](void* self) { return View(self).m_nPosition; },
        };
    }

    /// From here on, what lies before the reading's position is not read again.
    void Opened() { m_bOpened = true; }
    sf_count_t Position() const { return m_nPosition; }
    /// Where the input was found to end, by reading the sound up to it.
    std::optional<sf_count_t> End() const { return m_nEnd; }

private:
    static LibraryView& View(void* self) { return *static_cast<LibraryView*>(self); }

    sf_count_t Seek(sf_count_t offset, int whence) {
        const sf_count_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m_nPosition : m_nLength;
        if (offset < -from || offset > kLongViewBytes - from) {
            return -1;
        }
        m_nPosition = from + offset;
        return m_nPosition;
    }

    sf_count_t Read(std::span<uint8_t> bytes) {
        const size_t got =
            m_pHeader ? ReadHeader(bytes)
            : m_nPosition <= m_nSeen + kNearBytes
                ? m_input.ReadAt(static_cast<uint64_t>(m_nPosition), bytes, ByteInput::kMostLookAhead)
                : 0;
        if (m_bOpened && got < bytes.size() && !m_nEnd) {
            m_nEnd = m_nPosition + static_cast<sf_count_t>(got);
        }
        // Past the end, zeros: a parser that walks on until it meets a marker of 0 stops there.
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(got), bytes.end(), 0);
        const sf_count_t end = m_nPosition + static_cast<sf_count_t>(got);
        for (size_t i = 0; i < m_size.size(); ++i) {
            const sf_count_t at = m_nSizeAt + static_cast<sf_count_t>(i);
            if (at >= m_nPosition && at < end) {
                bytes[static_cast<size_t>(at - m_nPosition)] = m_size[i];
            }
        }
        m_nSeen = got > 0 ? std::max(m_nSeen, end) : m_nSeen;
        m_nPosition = end;
        if (m_bOpened) {
            m_input.Release(static_cast<uint64_t>(m_nPosition));
        }
        return static_cast<sf_count_t>(got);
    }

    size_t ReadHeader(std::span<uint8_t> bytes) const {
        const auto length = static_cast<uint64_t>(m_nLength);
        const auto at = static_cast<uint64_t>(m_nPosition);
        const size_t got =
            at < length ? static_cast<size_t>(std::min<uint64_t>(bytes.size(), length - at)) : 0;
        const size_t kept =
            at < m_pHeader->size() ? std::min(got, m_pHeader->size() - static_cast<size_t>(at)) : 0;
        if (kept > 0) {
            std::copy_n(m_pHeader->begin() + static_cast<std::ptrdiff_t>(at), kept, bytes.begin());
        }
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(kept), bytes.end(), 0);
        return got;
    }

    ByteInput& m_input;
    const std::vector<uint8_t>* m_pHeader;
    const sf_count_t m_nLength;
    sf_count_t m_nSeen;  ///< the end of what has been read, past which a pipe holds nothing yet
    sf_count_t m_nPosition = 0;
    sf_count_t m_nSizeAt = 0;
    std::vector<uint8_t> m_size;  ///< read in place of the bytes at `m_nSizeAt`
    bool m_bOpened = false;
    std::optional<sf_count_t> m_nEnd;
};

class SndfileDecoder final : public SoundDecoder {
public:
    explicit SndfileDecoder(ByteInput& input);
    ~SndfileDecoder() override {
        const QuietLibrary quiet;
        m_pFile.reset();
    }
    SndfileDecoder(const SndfileDecoder&) = delete;
    SndfileDecoder& operator=(const SndfileDecoder&) = delete;

    AudioFormat Format() const override { return {m_info.samplerate, m_info.channels}; }
    std::optional<int64_t> Expected() const override { return m_nDeclared; }
    std::optional<int64_t> MostFrames() const override;
    int64_t Read(std::span<float> samples) override;
    Reckoning Reckon() const override {
        Reckoning reckoning;
        reckoning.declared = m_nDeclared;
        reckoning.damaged = m_bFailed;
        reckoning.lostUncounted = m_bFailed && !m_nDeclared;
        return reckoning;
    }

private:
    /// As long as the input is, where that is known, or as long as anything may claim; answers whether the
    /// library took it.
    bool OpenView(std::optional<uint64_t> claimed = std::nullopt);
    /// What the library counts in the file of the header that was read and this many bytes in all.
    std::optional<int64_t> FramesOfLength(uint64_t length) const;
    sf_count_t ReadFrames(std::span<float> samples);
    /// Cuts `frames` read after those read before back to where the input's sound ends, and answers whether
    /// it has ended.
    bool EndedAt(sf_count_t& frames);

    ByteInput& m_input;
    DeclaredSound m_declared;
    std::unique_ptr<LibraryView> m_pView;
    SF_INFO m_info{};
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> m_pFile{nullptr, sf_close};
    std::optional<uint64_t> m_nLength;  ///< of a file, or of a pipe that ended within the look-ahead
    std::optional<int64_t> m_nDeclared;
    sf_count_t m_nSoundStart = 0;  ///< where the library begins to read the sound
    bool m_bSeenAsLong = false;    ///< the library sees the input as long as anything may claim
    int64_t m_nFailedReads = 0;    ///< one after the other
    int64_t m_nMostFailedReads = kMostFailedReadsInStream;
    bool m_bReadsShorts = false;  ///< and converts them here, many at a time
    /// Of a pipe whose end was unknown as it opened, in an encoding whose samples differ in size, which the
    /// library reads on past the end as if it were sound: the header up to the sound, to learn where the
    /// sound of what came ends once the end has been read.
    std::vector<uint8_t> m_header;
    bool m_bEndsAsItsFile = false;
    std::optional<int64_t> m_nMostFrames;
    int64_t m_nRead = 0;
    std::vector<short> m_shorts;
    bool m_bFailed = false;  ///< the reading ended at damage
};

SndfileDecoder::SndfileDecoder(ByteInput& input) : m_input(input), m_declared(ReadDeclaredSound(input)) {
    m_nDeclared = m_declared.frames;
    // A file is seen as a pipe is, so that the two read alike. Uncompressed sound in a container whose header
    // comes before it is seen as long as anything may claim, where the library finds the end of the sound by
    // reading, so that the reading of a pipe can begin before the rest of it has come. Other kinds, and the
    // codecs that count their blocks by the length, see the input as long as it is: a file's size, or a
    // pipe's that ends within the look-ahead; a longer pipe, as long as its sound claims where the header
    // tells it. Their chunks are never measured against a length that anything may claim: a damaged one
    // would have the library set aside gigabytes for it.
    const auto length = [&input] { return input.IsPlainFile() ? input.Size() : PipeLength(input); };
    const bool isPlain = m_declared.isKnownContainer && m_declared.isFixedSize;
    if (!isPlain) {
        m_nLength = length();
    }
    const std::optional<DeclaredSound::SizeField> size = m_declared.size;
    const bool isLongPipe = !isPlain && !m_nLength;
    bool opened =
        (isLongPipe && size && !size->isUnknown && size->end < kLongViewBytes && OpenView(size->end)) ||
        OpenView();
    const SampleRoom* room = RoomOf(m_info.format);
    if (isPlain && (!opened || !room || !room->IsFixed())) {
        m_nLength = length();
        opened = m_nLength ? OpenView() : opened;
    }
    const int error = sf_error(nullptr);
    if (opened && m_nLength && !m_nDeclared && (m_info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG) {
        m_nDeclared = m_info.frames;  // as the library reads a header that this reader does not
    }
    // A file whose sound its header claims to be longer than the file, which the library refuses to see as it
    // is, is seen as long as the header claims its sound, and no longer, so that what a damaged header claims
    // past its sound is not taken for a chunk to hold; where the walk of the header stopped before the sound,
    // as long as anything may claim. A header whose walk found neither is not tried again: the library could
    // lose its way in it for good.
    if (!opened && m_nLength) {
        const bool claimsMore = size && size->end > *m_nLength && size->end < kLongViewBytes;
        if (claimsMore || (!size && m_declared.frames)) {
            const uint64_t claimed = claimsMore ? size->end : uint64_t{kLongViewBytes};
            opened = OpenView(claimed) && m_info.frames > 0 && m_info.frames < kMostClaimedFrames;
            m_bSeenAsLong = true;
        }
    }
    if (!opened) {
        throw Unreadable(WhyNotOpened(error));
    }
    m_bSeenAsLong = m_bSeenAsLong || !m_nLength;
    m_nSoundStart = m_pView->Position();
    room = RoomOf(m_info.format);
    if (!m_nLength && (!room || !room->IsFixed()) &&
        static_cast<uint64_t>(m_nSoundStart) <= ByteInput::kMostLookAhead) {
        m_header.resize(static_cast<size_t>(m_nSoundStart));
        m_bEndsAsItsFile = m_input.ReadAt(0, m_header) == m_header.size();
    }
    m_pView->Opened();
    if (m_nLength) {
        m_nMostFailedReads = 1 + static_cast<int64_t>(*m_nLength) / kResyncBytes;
    }
    m_bReadsShorts = (m_info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16 &&
                     std::ranges::count(kPlainContainers, m_info.format & SF_FORMAT_TYPEMASK) > 0;
}

bool SndfileDecoder::OpenView(std::optional<uint64_t> claimed) {
    const QuietLibrary quiet;
    m_pFile.reset();
    m_pView = std::make_unique<LibraryView>(m_input, m_declared, m_nLength, claimed);
    SF_VIRTUAL_IO access = m_pView->Access();
    m_info = {};
    m_pFile.reset(sf_open_virtual(&access, SFM_READ, &m_info, m_pView.get()));
    return m_pFile != nullptr;
}

std::optional<int64_t> SndfileDecoder::MostFrames() const {
    const SampleRoom* room = RoomOf(m_info.format);
    if (!m_input.Size() || !room || m_info.frames < 0 || m_info.channels < 1) {
        return std::nullopt;
    }
    // The library gives no more than it counts, which it counts by the size of the sound, of a file as long
    // as it is; where it sees a file as longer, the sound ends where the file does.
    const auto size = static_cast<int64_t>(*m_input.Size());
    const int64_t sound = size - std::min<int64_t>(m_nSoundStart, size);
    const int64_t blocks = sound / room->bytes;
    if (blocks > std::numeric_limits<int64_t>::max() / room->samples) {
        return std::nullopt;
    }
    const int64_t most = blocks * room->samples / m_info.channels;
    if (room->IsFixed()) {
        return std::min<int64_t>(m_info.frames, most);
    }
    return m_info.frames <= most && !m_bSeenAsLong ? std::optional<int64_t>(m_info.frames) : std::nullopt;
}

std::optional<int64_t> SndfileDecoder::FramesOfLength(uint64_t length) const {
    LibraryView view(m_input, m_declared, length, std::nullopt, &m_header);
    SF_VIRTUAL_IO access = view.Access();
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open_virtual(&access, SFM_READ, &info, &view),
                                                           sf_close);
    return file && info.frames >= 0 ? std::optional<int64_t>(info.frames) : std::nullopt;
}

bool SndfileDecoder::EndedAt(sf_count_t& frames) {
    if (m_bEndsAsItsFile && m_pView->End()) {
        m_nMostFrames = FramesOfLength(static_cast<uint64_t>(*m_pView->End()));
        m_bEndsAsItsFile = false;
        m_header = {};
    }
    if (!m_nMostFrames || m_nRead + frames < *m_nMostFrames) {
        return false;
    }
    frames = std::max<int64_t>(*m_nMostFrames - m_nRead, 0);
    return true;
}

sf_count_t SndfileDecoder::ReadFrames(std::span<float> samples) {
    const sf_count_t frames = std::ssize(samples) / m_info.channels;
    if (!m_bReadsShorts) {
        return sf_readf_float(m_pFile.get(), samples.data(), frames);
    }
    m_shorts.resize(samples.size());
    const sf_count_t got = sf_readf_short(m_pFile.get(), m_shorts.data(), frames);
    const short* from = m_shorts.data();
    float* to = samples.data();
#pragma omp simd
    for (sf_count_t i = 0; i < got * m_info.channels; ++i) {
        to[i] = static_cast<float>(from[i]) * kShortScale;
    }
    return got;
}

int64_t SndfileDecoder::Read(std::span<float> samples) {
    const QuietLibrary quiet;
    const sf_count_t wanted = std::ssize(samples) / m_info.channels;
    sf_count_t frames = 0;
    bool atEnd = false;
    while (frames < wanted && !atEnd) {
        const sf_count_t got = ReadFrames(samples.subspan(frames * m_info.channels));
        frames += got;
        if (sf_error(m_pFile.get()) == SF_ERR_NO_ERROR) {
            atEnd = frames < wanted;
            m_nFailedReads = 0;
        } else {
            // A decoder that lost its way may find it again further on.
            m_bFailed = m_bFailed || (got == 0 && ++m_nFailedReads > m_nMostFailedReads);
            atEnd = m_bFailed;
        }
        atEnd = EndedAt(frames) || atEnd;
    }
    m_nRead += frames;
    return frames;
}

}  // namespace

std::unique_ptr<SoundDecoder> OpenSndfile(ByteInput& input) {
    return std::make_unique<SndfileDecoder>(input);
}
