#include "host/readers/DeclaredLength.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <string_view>

namespace {

using namespace std::string_view_literals;

/// More chunks than any writer puts in a header: a walk that goes on is lost in damage.
constexpr int kMostChunks = 4096;
/// The most that one read of header fields takes: a W64 file's start, or an extensible WAV format.
constexpr size_t kMostFieldBytes = 40;
/// A 64-bit size or count from here up was never measured: a writer that does not know it writes all ones or
/// the largest signed number, and no file is 4 EiB long.
constexpr uint64_t kUnmeasured = uint64_t{1} << 62;

/// W64 names its chunks by GUIDs: four letters, then these.
constexpr std::string_view kW64Suffix = "\xF3\xAC\xD3\x11\x8C\xD1\x00\xC0\x4F\x8E\xDB\x8A"sv;
constexpr std::string_view kW64Riff = "riff\x2E\x91\xCF\x11\xA5\xD6\x28\xDB\x04\xC1\x00\x00"sv;
constexpr std::string_view kW64Wave = "wave\xF3\xAC\xD3\x11\x8C\xD1\x00\xC0\x4F\x8E\xDB\x8A"sv;

enum class Order { Little, Big };

/// A program that streams cannot know the length, and writes a size at the top of the 31- or 32-bit range,
/// or 0 before the sound that follows.
bool MeansUnknownSize(uint64_t size, bool soundFollows) {
    constexpr uint64_t kTop = uint64_t{1} << 31;
    constexpr uint64_t kMargin = uint64_t{1} << 24;
    return size == 0 ? soundFollows : size <= 2 * kTop && (size + kMargin) % kTop <= kMargin;
}

/// `value` from a field of `bits`, unless a streaming writer left it unknown.
std::optional<uint64_t> Known(uint64_t value, int bits, bool soundFollows) {
    const bool isUnknown = bits == 32 ? MeansUnknownSize(value, soundFollows) : value >= kUnmeasured;
    return isUnknown ? std::nullopt : std::optional(value);
}

std::optional<int64_t> ToFrames(uint64_t frames) {
    return frames < kUnmeasured ? std::optional(static_cast<int64_t>(frames)) : std::nullopt;
}

/// The input, read at any offset that it holds. A chunk is passed over by reading on, so a pipe may read far
/// ahead; the sound's chunk itself is not, since the walk ends there.
class HeaderFile {
public:
    explicit HeaderFile(ByteInput& input) : m_input(input) {}

    /// Whether the input holds a byte at `offset`.
    bool Holds(uint64_t offset) const {
        std::array<uint8_t, 1> byte{};
        return m_input.ReadAt(offset, byte, ByteInput::kMostLookAhead) == 1;
    }

    /// Fills `bytes` from `offset` on; false where the input ends first.
    bool Read(uint64_t offset, std::span<char> bytes) const {
        const std::span raw(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
        return m_input.ReadAt(offset, raw, ByteInput::kMostLookAhead) == bytes.size();
    }

private:
    ByteInput& m_input;
};

/// A few bytes of a header, and the order of the bytes in its numbers. Past what was read, they are zeros.
class Fields {
public:
    explicit Fields(Order order) : m_order(order) {}

    bool Read(const HeaderFile& file, uint64_t offset, size_t count) {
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

std::optional<Fields> ReadFields(const HeaderFile& file, uint64_t offset, size_t count, Order order) {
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

/// Visits the chunks from `offset` on while `visit` answers true, up to one that reaches the end of the file
/// or past it. Only forward, so that no sizes can make it go round. `visit` may set the size that is
/// skipped.
template <typename Visit>
void WalkChunks(const HeaderFile& file, const ChunkLayout& layout, uint64_t offset, Visit visit) {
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
        if (!visit(chunk) || chunk.size > std::numeric_limits<uint64_t>::max() - chunk.start ||
            !file.Holds(chunk.start + chunk.size)) {
            return;
        }
        offset = chunk.start + chunk.size + (layout.align - chunk.size % layout.align) % layout.align;
    }
}

/// The sound's size, or a count of its frames, as a WAV-like header holds it.
struct Declared {
    uint64_t value;
    int bits;
    bool soundFollows = false;
};

std::optional<int64_t> FromKnown(const std::optional<Declared>& declared, uint64_t divisor) {
    const std::optional<uint64_t> value =
        declared ? Known(declared->value, declared->bits, declared->soundFollows) : std::nullopt;
    return value && divisor > 0 ? ToFrames(*value / divisor) : std::nullopt;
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

struct WaveFormat {
    uint64_t tag;  ///< an extensible format's sub-format; 0 where it is not one of the standard ones
    uint64_t blockAlign;

    bool IsFixedSize() const { return std::ranges::count(kFixedSizeTags, tag) > 0; }
};

std::optional<WaveFormat> ReadWaveFormat(const HeaderFile& file, const Chunk& chunk, Order order) {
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
    if (format.tag == kExtensible) {
        // The sub-format GUID is the tag's, after its first two bytes.
        const bool isStandard = chunk.size >= kExtensibleBytes && fields->Number(26, 2) == 0 &&
                                fields->Number(28, 2) == 0 && fields->Number(30, 2) == 0x10 &&
                                fields->Text(32, 8) == "\x80\x00\x00\xAA\x00\x38\x9B\x71"sv;
        format.tag = isStandard ? fields->Number(24, 4) & 0xFFFF : 0;
    }
    return format;
}

std::optional<int64_t> WaveFrames(const HeaderFile& file, const WaveForm& form) {
    const ChunkLayout& layout = form.chunks;
    const int bits = static_cast<int>(8 * layout.sizeBytes);
    std::optional<uint64_t> ds64Size;
    std::optional<WaveFormat> format;
    std::optional<Declared> data;
    std::optional<Declared> factFrames;
    const uint64_t firstChunk = form.magic.size() + layout.sizeBytes + form.kind.size();
    WalkChunks(file, layout, firstChunk, [&](Chunk& chunk) {
        if (chunk.name == "ds64" && form.hasDs64) {
            constexpr size_t kDs64Bytes = 24;
            const std::optional<Fields> fields = chunk.size >= kDs64Bytes
                                                     ? ReadFields(file, chunk.start, kDs64Bytes, layout.order)
                                                     : std::nullopt;
            ds64Size = fields ? std::optional(fields->Number(8, 8)) : std::nullopt;
        } else if (chunk.name == "fmt " && !format) {
            format = ReadWaveFormat(file, chunk, layout.order);
        } else if (chunk.name == "fact" && !factFrames) {
            // W64 widens its count with its sizes.
            const size_t bytes = std::min<uint64_t>(chunk.size, layout.sizeBytes);
            const std::optional<Fields> fields =
                bytes >= 4 ? ReadFields(file, chunk.start, bytes, layout.order) : std::nullopt;
            factFrames = fields
                             ? std::optional(Declared{fields->Number(0, bytes), static_cast<int>(8 * bytes)})
                             : std::nullopt;
        } else if (chunk.name == "data" && !data) {
            const bool isInDs64 = ds64Size && chunk.size == kSizeInDs64;
            chunk.size = isInDs64 ? *ds64Size : chunk.size;  // which the walk goes past
            data = Declared{chunk.size, isInDs64 ? 64 : bits, file.Holds(chunk.start)};
        }
        return !(format && data && (format->IsFixedSize() || factFrames));
    });
    if (!format) {
        return std::nullopt;
    }
    return format->IsFixedSize() ? FromKnown(data, format->blockAlign) : FromKnown(factFrames, 1);
}

std::optional<int64_t> AiffFrames(const HeaderFile& file) {
    constexpr uint64_t kFirstChunk = 12;
    constexpr uint64_t kCommBytes = 18;
    std::optional<int64_t> frames;
    WalkChunks(file, kAiffChunks, kFirstChunk, [&](const Chunk& chunk) {
        if (chunk.name != "COMM") {
            return true;
        }
        const std::optional<Fields> comm =
            chunk.size >= kCommBytes ? ReadFields(file, chunk.start, 6, Order::Big) : std::nullopt;
        if (comm) {
            frames = FromKnown(Declared{comm->Number(2, 4), 32}, 1);
        }
        return false;
    });
    return frames;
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

std::optional<int64_t> AuFrames(const HeaderFile& file, Order order) {
    constexpr size_t kHeaderBytes = 24;
    const std::optional<Fields> header = ReadFields(file, 0, kHeaderBytes, order);
    if (!header) {
        return std::nullopt;
    }
    const auto encoding = std::ranges::find(kAuEncodings, header->Number(12, 4), &AuEncoding::code);
    if (encoding == kAuEncodings.end()) {
        return std::nullopt;
    }
    // A size of all ones is the format's own word for unknown.
    const Declared size{header->Number(8, 4), 32, file.Holds(header->Number(4, 4))};
    return FromKnown(size, encoding->sampleBytes * header->Number(20, 4));
}

std::optional<int64_t> CafFrames(const HeaderFile& file) {
    constexpr uint64_t kFirstChunk = 8;
    constexpr size_t kDescBytes = 32;
    constexpr size_t kPaktBytes = 16;
    constexpr uint64_t kEditCountBytes = 4;  ///< before the packets of the data chunk
    std::optional<Fields> desc;
    std::optional<uint64_t> dataSize;  // all ones, which is -1, until the writer knows
    std::optional<uint64_t> validFrames;
    WalkChunks(file, kCafChunks, kFirstChunk, [&](const Chunk& chunk) {
        if (chunk.name == "desc" && chunk.size >= kDescBytes) {
            desc = ReadFields(file, chunk.start, kDescBytes, Order::Big);
        } else if (chunk.name == "pakt" && chunk.size >= kPaktBytes) {
            if (const std::optional<Fields> pakt = ReadFields(file, chunk.start, kPaktBytes, Order::Big)) {
                validFrames = pakt->Number(8, 8);
            }
        } else if (chunk.name == "data" && !dataSize) {
            dataSize = chunk.size;
        }
        return !validFrames;
    });
    if (validFrames) {
        return ToFrames(*validFrames);
    }
    if (!desc || !dataSize || *dataSize < kEditCountBytes || *dataSize >= kUnmeasured) {
        return std::nullopt;
    }
    const uint64_t packetBytes = desc->Number(16, 4);
    const uint64_t packetFrames = desc->Number(20, 4);
    if (packetBytes == 0 || packetFrames == 0) {
        return std::nullopt;  // packets of different sizes, told only by a packet table
    }
    const uint64_t packets = (*dataSize - kEditCountBytes) / packetBytes;
    return packets < kUnmeasured / packetFrames ? ToFrames(packets * packetFrames) : std::nullopt;
}

}  // namespace

std::optional<int64_t> DeclaredFrames(ByteInput& input) {
    const HeaderFile file(input);
    // A start shorter than the most that is read is as good as one padded with zeros.
    Fields start(Order::Little);
    start.Read(file, 0, kMostFieldBytes);
    for (const WaveForm& form : kWaveForms) {
        if (start.Text(0, form.magic.size()) == form.magic &&
            start.Text(form.magic.size() + form.chunks.sizeBytes, form.kind.size()) == form.kind) {
            return WaveFrames(file, form);
        }
    }
    const std::string_view magic = start.Text(0, 4);
    const std::string_view kind = start.Text(8, 4);
    if (magic == "FORM" && (kind == "AIFF" || kind == "AIFC")) {
        return AiffFrames(file);
    }
    if (magic == ".snd" || magic == "dns.") {
        return AuFrames(file, magic == ".snd" ? Order::Big : Order::Little);
    }
    if (magic == "caff") {
        return CafFrames(file);
    }
    return std::nullopt;
}
