#include "host/readers/DeclaredLength.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <string_view>

#include "host/readers/StreamedSizes.h"

namespace {

using namespace std::string_view_literals;

/// More chunks than any writer puts in a header: a walk that goes on is lost in damage.
constexpr int kMostChunks = 4096;
/// The most that one read of header fields takes: a W64 file's start, or an extensible WAV format.
constexpr size_t kMostFieldBytes = 40;
/// A 64-bit size or count from here up was never measured: a writer that does not know it writes all ones or
/// the largest signed number, and no file is 4 EiB long.
constexpr uint64_t kUnmeasured = uint64_t{1} << 62;

using streamed::kAllOnes32;
using streamed::kSoxAiffRoom;
using streamed::kSoxWaveRoom;
using streamed::kTopOf31Bits;

/// W64 names its chunks by GUIDs: four letters, then these.
constexpr std::string_view kW64Suffix = "\xF3\xAC\xD3\x11\x8C\xD1\x00\xC0\x4F\x8E\xDB\x8A"sv;
constexpr std::string_view kW64Riff = "riff\x2E\x91\xCF\x11\xA5\xD6\x28\xDB\x04\xC1\x00\x00"sv;
constexpr std::string_view kW64Wave = "wave\xF3\xAC\xD3\x11\x8C\xD1\x00\xC0\x4F\x8E\xDB\x8A"sv;

enum class Order { Little, Big };

using SizeField = DeclaredSound::SizeField;

/// The input, read at any offset that it holds. A chunk is passed over by reading on, so a pipe may read far
/// ahead; the walks end at the sound's chunk where they have what they need.
class HeaderFile {
public:
    explicit HeaderFile(ByteInput& input) : m_input(input) {}

    /// Whether the input holds a byte at `offset`.
    bool Holds(uint64_t offset) {
        std::array<char, 1> byte{};
        return Read(offset, byte);
    }

    /// Fills `bytes` from `offset` on; false where the input ends first.
    bool Read(uint64_t offset, std::span<char> bytes) {
        const std::span raw(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
        const size_t got = m_input.ReadAt(offset, raw, ByteInput::kMostLookAhead);
        m_nReadEnd = got > 0 ? std::max(m_nReadEnd, offset + got) : m_nReadEnd;
        return got == bytes.size();
    }

    /// Whether what lies at `offset` is more than the name of a chunk: the first bytes of sound after a size
    /// that a streaming writer left at 0.
    bool HoldsSound(uint64_t offset) {
        std::array<char, 4> name{};
        const bool isName =
            Read(offset, name) && std::ranges::all_of(name, [](char c) { return c >= ' ' && c <= '~'; });
        return !isName && Holds(offset);
    }

    uint64_t ReadEnd() const { return m_nReadEnd; }

private:
    ByteInput& m_input;
    uint64_t m_nReadEnd = 0;
};

/// A few bytes of a header, and the order of the bytes in its numbers. Past what was read, they are zeros.
class Fields {
public:
    explicit Fields(Order order) : m_order(order) {}

    bool Read(HeaderFile& file, uint64_t offset, size_t count) {
        return file.Read(offset, std::span(m_bytes).first(std::min(count, m_bytes.size())));
    }
    uint64_t Number(size_t offset, size_t size) const {
        uint64_t value = 0;
        for (size_t i = 0; i < size; ++i) {
            const size_t at = offset + (m_order == Order::Big ? i : size - 1 - i);
            value = value << 8 | static_cast<uint8_t>(m_bytes.at(at));
        }
        return value;
    }
    std::string_view Text(size_t offset, size_t size) const {
        return std::string_view(m_bytes.data(), m_bytes.size()).substr(offset, size);
    }

private:
    std::array<char, kMostFieldBytes> m_bytes{};
    Order m_order;
};

std::optional<Fields> ReadFields(HeaderFile& file, uint64_t offset, size_t count, Order order) {
    Fields fields(order);
    return fields.Read(file, offset, count) ? std::optional(fields) : std::nullopt;
}

struct ChunkLayout {
    size_t idBytes;
    size_t sizeBytes;
    Order order;
    uint64_t counted;  ///< bytes of a chunk's own header that its size counts
    uint64_t align;    ///< of the next chunk's start, from this one's contents
};

constexpr ChunkLayout kRiffChunks{4, 4, Order::Little, 0, 2};
constexpr ChunkLayout kRifxChunks{4, 4, Order::Big, 0, 2};
constexpr ChunkLayout kW64Chunks{16, 8, Order::Little, 24, 8};
constexpr ChunkLayout kAiffChunks{4, 4, Order::Big, 0, 2};
constexpr ChunkLayout kCafChunks{4, 8, Order::Big, 0, 1};

struct Chunk {
    std::string_view name;  ///< four letters, or empty for a GUID that is not W64's
    uint64_t start;         ///< of its contents
    uint64_t size;          ///< of its contents, as its header says: it may reach past the end of the file
};

std::string_view ChunkName(std::string_view id) {
    if (id.size() == 4) {
        return id;
    }
    return id.substr(4) == kW64Suffix ? id.substr(0, 4) : ""sv;
}

/// Where a chunk that reaches `size` bytes past `start` ends, or the top of 64 bits.
uint64_t EndOf(uint64_t start, uint64_t size) {
    return size > std::numeric_limits<uint64_t>::max() - start ? std::numeric_limits<uint64_t>::max()
                                                               : start + size;
}

/// The size field of a chunk's header, which counts from the start of its contents, less what it counts of
/// its own header.
SizeField ChunkSize(const ChunkLayout& layout, const Chunk& chunk, bool isUnknown = false) {
    return {chunk.start - layout.sizeBytes, static_cast<int>(layout.sizeBytes), layout.order == Order::Big,
            chunk.start - layout.counted,   EndOf(chunk.start, chunk.size),     isUnknown};
}

/// Visits the chunks from `offset` on while `visit` answers true, up to one that reaches the end of the file
/// or past it. Only forward, so that no sizes can make it go round. `visit` may set the size that is
/// skipped.
template <typename Visit>
void WalkChunks(HeaderFile& file, const ChunkLayout& layout, uint64_t offset, Visit visit) {
    const size_t headerBytes = layout.idBytes + layout.sizeBytes;
    for (int i = 0; i < kMostChunks; ++i) {
        const std::optional<Fields> header = ReadFields(file, offset, headerBytes, layout.order);
        if (!header) {
            return;
        }
        const uint64_t size = header->Number(layout.idBytes, layout.sizeBytes);
        if (size < layout.counted) {
            return;
        }
        Chunk chunk{ChunkName(header->Text(0, layout.idBytes)), offset + headerBytes, size - layout.counted};
        if (!visit(chunk) || EndOf(chunk.start, chunk.size) == std::numeric_limits<uint64_t>::max() ||
            !file.Holds(chunk.start + chunk.size)) {
            return;
        }
        offset = chunk.start + chunk.size + (layout.align - chunk.size % layout.align) % layout.align;
    }
}

std::optional<int64_t> ToFrames(uint64_t frames) {
    return frames < kUnmeasured ? std::optional(static_cast<int64_t>(frames)) : std::nullopt;
}

struct WaveForm {
    std::string_view magic;  ///< at the start of the file
    std::string_view kind;   ///< after the file's size
    ChunkLayout chunks;
    bool hasDs64;  ///< whose data size may stand there instead
};

constexpr std::array kWaveForms = {
    WaveForm{"RIFF", "WAVE", kRiffChunks, false},    WaveForm{"RIFX", "WAVE", kRifxChunks, false},
    WaveForm{"RF64", "WAVE", kRiffChunks, true},     WaveForm{"BW64", "WAVE", kRiffChunks, true},
    WaveForm{kW64Riff, kW64Wave, kW64Chunks, false},
};

/// A data size of all ones sends the reader to the ds64 chunk.
constexpr uint64_t kSizeInDs64 = 0xFFFFFFFF;
constexpr uint16_t kExtensible = 0xFFFE;
/// The tags whose frames all take the block align: PCM, float, A-law and µ-law.
constexpr std::array<uint64_t, 4> kFixedSizeTags = {1, 3, 6, 7};

/// The tags of the codecs whose format tells how many frames a block holds, after the size of its extension.
constexpr std::array<uint64_t, 3> kBlockCodedTags = {0x02, 0x11, 0x31};  // MS ADPCM, IMA ADPCM, GSM 6.10

struct WaveFormat {
    uint64_t tag;  ///< an extensible format's sub-format; 0 where it is not one of the standard ones
    uint64_t blockAlign;
    uint64_t framesPerBlock = 0;  ///< where the format tells it

    bool IsFixedSize() const { return std::ranges::count(kFixedSizeTags, tag) > 0; }
    /// In so many bytes of whole blocks.
    std::optional<uint64_t> BlockFrames(uint64_t bytes) const {
        const uint64_t blocks = blockAlign > 0 ? bytes / blockAlign : 0;
        return blocks > 0 && framesPerBlock > 0 && blocks <= ~uint64_t{0} / framesPerBlock
                   ? std::optional(blocks * framesPerBlock)
                   : std::nullopt;
    }
};

std::optional<WaveFormat> ReadWaveFormat(HeaderFile& file, const Chunk& chunk, Order order) {
    constexpr size_t kPlainBytes = 16;
    constexpr size_t kExtensibleBytes = 40;
    const std::optional<Fields> fields =
        chunk.size >= kPlainBytes
            ? ReadFields(file, chunk.start, std::min<uint64_t>(chunk.size, kExtensibleBytes), order)
            : std::nullopt;
    if (!fields) {
        return std::nullopt;
    }
    WaveFormat format{fields->Number(0, 2), fields->Number(12, 2)};
    // The extension's size, then the frames of a block, in the extension's first two bytes.
    constexpr size_t kExtensionSizeAt = 16;
    constexpr size_t kFramesPerBlockAt = 18;
    constexpr size_t kBlockCodedBytes = kFramesPerBlockAt + 2;
    if (std::ranges::count(kBlockCodedTags, format.tag) > 0 && chunk.size >= kBlockCodedBytes &&
        fields->Number(kExtensionSizeAt, 2) >= 2) {
        format.framesPerBlock = fields->Number(kFramesPerBlockAt, 2);
    }
    if (format.tag == kExtensible) {
        // The sub-format GUID is the tag's, after its first two bytes.
        const bool isStandard = chunk.size >= kExtensibleBytes && fields->Number(26, 2) == 0 &&
                                fields->Number(28, 2) == 0 && fields->Number(30, 2) == 0x10 &&
                                fields->Text(32, 8) == "\x80\x00\x00\xAA\x00\x38\x9B\x71"sv;
        format.tag = isStandard ? fields->Number(24, 4) & 0xFFFF : 0;
    }
    return format;
}

/// The sound's chunk as a WAV-like header tells it.
struct WaveData {
    uint64_t start;  ///< of the sound
    uint64_t size;
    SizeField field;
};

/// Whether a streaming writer left the data size of a WAV-like file, in a field of `field.bytes`.
bool IsUnfilledDataSize(HeaderFile& file, const WaveData& data, const WaveFormat& format) {
    if (data.size == 0) {
        return file.HoldsSound(data.start);
    }
    if (data.field.bytes == 8) {
        return data.size >= kUnmeasured;
    }
    const uint64_t soxSize = format.blockAlign > 0 ? kSoxWaveRoom / format.blockAlign * format.blockAlign : 0;
    return data.size == kAllOnes32 || data.size == kTopOf31Bits || data.start + data.size == kTopOf31Bits ||
           data.size == soxSize;
}

DeclaredSound WaveSound(HeaderFile& file, const WaveForm& form) {
    const ChunkLayout& layout = form.chunks;
    std::optional<Chunk> ds64;
    std::optional<WaveFormat> format;
    std::optional<WaveData> data;
    std::optional<uint64_t> factFrames;
    bool isFactUnknown = false;
    const uint64_t firstChunk = form.magic.size() + layout.sizeBytes + form.kind.size();
    WalkChunks(file, layout, firstChunk, [&](Chunk& chunk) {
        if (chunk.name == "ds64" && form.hasDs64) {
            constexpr size_t kDs64Bytes = 24;
            ds64 = chunk.size >= kDs64Bytes && file.Holds(chunk.start + kDs64Bytes - 1) ? std::optional(chunk)
                                                                                        : std::nullopt;
        } else if (chunk.name == "fmt " && !format) {
            format = ReadWaveFormat(file, chunk, layout.order);
        } else if (chunk.name == "fact" && !factFrames) {
            // W64 widens its count with its sizes.
            const size_t bytes = std::min<uint64_t>(chunk.size, layout.sizeBytes);
            const std::optional<Fields> fields =
                bytes >= 4 ? ReadFields(file, chunk.start, bytes, layout.order) : std::nullopt;
            factFrames = fields ? std::optional(fields->Number(0, bytes)) : std::nullopt;
            isFactUnknown =
                factFrames && (bytes == 4 ? *factFrames == kAllOnes32 : *factFrames >= kUnmeasured);
        } else if (chunk.name == "data" && !data) {
            data = WaveData{chunk.start, chunk.size, ChunkSize(layout, chunk)};
            if (ds64 && chunk.size == kSizeInDs64) {
                constexpr uint64_t kDataSizeAt = 8;
                const std::optional<Fields> sizes = ReadFields(file, ds64->start, 16, layout.order);
                data->size = sizes ? sizes->Number(kDataSizeAt, 8) : 0;
                chunk.size = data->size;  // which the walk goes past
                data->field = {ds64->start + kDataSizeAt,      8,    false, chunk.start,
                               EndOf(chunk.start, chunk.size), false};
            }
        }
        return !(format && data && (format->IsFixedSize() || factFrames));
    });
    DeclaredSound sound;
    sound.isKnownContainer = true;
    sound.isFixedSize = format && format->IsFixedSize();
    if (!data) {
        return sound;
    }
    sound.size = data->field;
    sound.headerEnd = data->start;
    if (!format) {
        return sound;
    }
    // A writer that did not know the data's size did not know its count either.
    sound.size->isUnknown = IsUnfilledDataSize(file, *data, *format);
    if (sound.size->isUnknown) {
        return sound;
    }
    if (format->IsFixedSize()) {
        sound.frames = format->blockAlign > 0 ? ToFrames(data->size / format->blockAlign) : std::nullopt;
    } else if (factFrames && !isFactUnknown) {
        // The sound-file library's own writer counts IMA ADPCM's frames over the channels: a count that falls
        // short of the data's whole blocks by more than one block is no count, where the format tells the
        // frames of a block.
        const std::optional<uint64_t> blockFrames = format->BlockFrames(data->size);
        const bool isContradicted = blockFrames && *factFrames + format->framesPerBlock < *blockFrames;
        sound.frames = ToFrames(isContradicted ? *blockFrames : *factFrames);
    }
    return sound;
}

/// The compression types of AIFF-C whose samples all take the same room.
constexpr std::array kAifcFixedSizeTypes = {"NONE"sv, "sowt"sv, "twos"sv, "raw "sv, "in24"sv, "in32"sv,
                                            "42ni"sv, "23ni"sv, "fl32"sv, "FL32"sv, "fl64"sv, "FL64"sv,
                                            "ulaw"sv, "ULAW"sv, "alaw"sv, "ALAW"sv};

DeclaredSound AiffSound(HeaderFile& file, bool isCompressible) {
    constexpr uint64_t kFirstChunk = 12;
    constexpr uint64_t kCommBytes = 18;
    constexpr size_t kCompressionTypeAt = 18;
    constexpr uint64_t kAifcCommBytes = kCompressionTypeAt + 4;
    constexpr uint64_t kSsndFieldBytes = 8;  ///< the offset of the sound and a block size, before it
    bool hasComm = false;
    std::optional<Fields> comm;
    std::optional<Chunk> ssnd;
    std::optional<Fields> ssndFields;
    WalkChunks(file, kAiffChunks, kFirstChunk, [&](const Chunk& chunk) {
        if (chunk.name == "COMM" && !hasComm) {
            hasComm = true;
            const size_t bytes = chunk.size >= kAifcCommBytes && isCompressible ? kAifcCommBytes : 8;
            comm = chunk.size >= kCommBytes ? ReadFields(file, chunk.start, bytes, Order::Big) : std::nullopt;
        } else if (chunk.name == "SSND" && !ssnd) {
            ssnd = chunk;
            ssndFields = ReadFields(file, chunk.start, kSsndFieldBytes, Order::Big);
        }
        return !(hasComm && ssnd);
    });
    DeclaredSound sound;
    sound.isKnownContainer = true;
    if (ssnd) {
        sound.size = ChunkSize(kAiffChunks, *ssnd);
        sound.headerEnd = ssnd->start + kSsndFieldBytes + (ssndFields ? ssndFields->Number(0, 4) : 0);
    }
    if (!comm) {
        return sound;
    }
    sound.isFixedSize =
        !isCompressible || std::ranges::count(kAifcFixedSizeTypes, comm->Text(kCompressionTypeAt, 4)) > 0;
    const uint64_t channels = comm->Number(0, 2);
    const uint64_t frames = comm->Number(2, 4);
    const uint64_t frameBytes = channels * ((comm->Number(6, 2) + 7) / 8);
    const bool isUnknown = frames == kAllOnes32 || (frameBytes > 0 && frames == kSoxAiffRoom / frameBytes) ||
                           (frames == 0 && ssnd && file.HoldsSound(ssnd->start + ssnd->size));
    if (!isUnknown) {
        sound.frames = ToFrames(frames);
    } else if (ssnd) {
        // Unknown too where the sound's size was reckoned from the same count.
        sound.size->isUnknown = ssnd->size == (kSsndFieldBytes + frames * frameBytes) % (kAllOnes32 + 1);
    }
    return sound;
}

struct AuEncoding {
    uint64_t code;
    uint64_t sampleBytes;
};

/// The encodings whose samples all take the same room.
constexpr std::array kAuEncodings = std::to_array<AuEncoding>({
    {1, 1},   // µ-law
    {2, 1},   // 8-bit
    {3, 2},   // 16-bit
    {4, 3},   // 24-bit
    {5, 4},   // 32-bit
    {6, 4},   // float
    {7, 8},   // double
    {27, 1},  // A-law
});

DeclaredSound AuSound(HeaderFile& file, Order order) {
    constexpr size_t kHeaderBytes = 24;
    constexpr uint64_t kSizeAt = 8;
    DeclaredSound sound;
    sound.isKnownContainer = true;
    const std::optional<Fields> header = ReadFields(file, 0, kHeaderBytes, order);
    if (!header) {
        return sound;
    }
    const uint64_t start = header->Number(4, 4);
    const uint64_t size = header->Number(kSizeAt, 4);
    // All ones is the format's own word for unknown. The library reads the size as a signed number.
    constexpr auto kMostSigned = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    sound.size = {kSizeAt,           4, order == Order::Big, start, EndOf(start, size), size == kAllOnes32,
                  size > kMostSigned};
    sound.headerEnd = start;
    const auto encoding = std::ranges::find(kAuEncodings, header->Number(12, 4), &AuEncoding::code);
    sound.isFixedSize = encoding != kAuEncodings.end();
    const uint64_t frameBytes =
        encoding != kAuEncodings.end() ? encoding->sampleBytes * header->Number(20, 4) : 0;
    if (frameBytes > 0 && !sound.size->isUnknown) {
        sound.frames = ToFrames(size / frameBytes);
    }
    return sound;
}

DeclaredSound CafSound(HeaderFile& file) {
    constexpr uint64_t kFirstChunk = 8;
    constexpr size_t kDescBytes = 32;
    constexpr size_t kPaktBytes = 16;
    constexpr uint64_t kEditCountBytes = 4;  ///< before the packets of the data chunk
    std::optional<Fields> desc;
    std::optional<Chunk> data;
    std::optional<uint64_t> validFrames;
    // Packets of one size are counted by the data's size; others only by a packet table, which may follow the
    // data.
    constexpr size_t kBytesPerPacketAt = 16;
    constexpr size_t kFramesPerPacketAt = 20;
    const auto hasConstantPackets = [&] {
        return desc && desc->Number(kBytesPerPacketAt, 4) > 0 && desc->Number(kFramesPerPacketAt, 4) > 0;
    };
    WalkChunks(file, kCafChunks, kFirstChunk, [&](const Chunk& chunk) {
        if (chunk.name == "desc" && chunk.size >= kDescBytes) {
            desc = ReadFields(file, chunk.start, kDescBytes, Order::Big);
        } else if (chunk.name == "pakt" && chunk.size >= kPaktBytes) {
            if (const std::optional<Fields> pakt = ReadFields(file, chunk.start, kPaktBytes, Order::Big)) {
                validFrames = pakt->Number(8, 8);
            }
        } else if (chunk.name == "data" && !data) {
            data = chunk;
        }
        return !validFrames && !(data && hasConstantPackets());
    });
    DeclaredSound sound;
    sound.isKnownContainer = true;
    // A frame to a packet of a size of its own.
    sound.isFixedSize = hasConstantPackets() && desc->Number(kFramesPerPacketAt, 4) == 1;
    if (data) {
        // All ones, -1, is the format's own word for unknown.
        sound.size = ChunkSize(kCafChunks, *data, data->size >= kUnmeasured);
        sound.headerEnd = data->start + kEditCountBytes;
    }
    if (validFrames) {
        sound.frames = ToFrames(*validFrames);
        return sound;
    }
    if (!hasConstantPackets() || !data || data->size < kEditCountBytes || sound.size->isUnknown) {
        return sound;
    }
    const uint64_t packets = (data->size - kEditCountBytes) / desc->Number(kBytesPerPacketAt, 4);
    const uint64_t packetFrames = desc->Number(kFramesPerPacketAt, 4);
    sound.frames = packets < kUnmeasured / packetFrames ? ToFrames(packets * packetFrames) : std::nullopt;
    return sound;
}

DeclaredSound ReadSound(HeaderFile& file) {
    // A start shorter than what is read is as good as one padded with zeros. No more is read than names the
    // container, since an AU file's sound may follow after 24 bytes.
    constexpr size_t kNameBytes = 12;
    Fields start(Order::Little);
    start.Read(file, 0, kNameBytes);
    if (start.Text(0, 4) == kW64Riff.substr(0, 4)) {
        start.Read(file, 0, kW64Riff.size() + kW64Chunks.sizeBytes + kW64Wave.size());
    }
    for (const WaveForm& form : kWaveForms) {
        if (start.Text(0, form.magic.size()) == form.magic &&
            start.Text(form.magic.size() + form.chunks.sizeBytes, form.kind.size()) == form.kind) {
            return WaveSound(file, form);
        }
    }
    const std::string_view magic = start.Text(0, 4);
    const std::string_view kind = start.Text(8, 4);
    if (magic == "FORM" && (kind == "AIFF" || kind == "AIFC")) {
        return AiffSound(file, kind == "AIFC");
    }
    if (magic == ".snd" || magic == "dns.") {
        return AuSound(file, magic == ".snd" ? Order::Big : Order::Little);
    }
    if (magic == "caff") {
        return CafSound(file);
    }
    return {};
}

}  // namespace

std::array<uint8_t, 8> DeclaredSound::SizeField::ToTheEnd(uint64_t length) const {
    const uint64_t size = std::min(length - std::min(length, from), bytes == 4 ? kAllOnes32 : kUnmeasured);
    std::array<uint8_t, 8> field{};
    for (int i = 0; i < bytes; ++i) {
        field.at(static_cast<size_t>(bigEndian ? bytes - 1 - i : i)) = static_cast<uint8_t>(size >> (8 * i));
    }
    return field;
}

DeclaredSound ReadDeclaredSound(ByteInput& input) {
    HeaderFile file(input);
    DeclaredSound sound = ReadSound(file);
    sound.headerEnd = std::max(sound.headerEnd, file.ReadEnd());
    return sound;
}
