#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// The start of a chunk record, in the machine's byte order. The chunk's data follows it.
struct SFicPlugInChunk {
    int32_t size = 0;  ///< of the whole record, in bytes
    int32_t version = 0;
    int32_t manufacturerId = 0;
    int32_t productId = 0;
    int32_t typeId = 0;
    int32_t chunkId = 0;
    std::array<char, 32> name{};
};
static_assert(sizeof(SFicPlugInChunk) == 56);

/// Writes and reads the data of a chunk record: a marker, then keyed values. An entry is a type prefix
/// ("f_"), the key, a zero byte and the big-endian value; key and value are each padded to four bytes.
class ChunkDataParser {
public:
    using Value = std::variant<float, int32_t, double, int16_t>;
    struct Entry {
        std::string key;
        Value value;
    };

    void Clear();
    void Add(std::string_view key, Value value) { m_entries.push_back({std::string(key), value}); }
    std::span<const Entry> Entries() const { return m_entries; }

    /// Nothing for a key that is missing or of another type. Keys asked for in their order cost one
    /// comparison each.
    std::optional<float> FindFloat(std::string_view key);
    /// False where `FindFloat` finds nothing.
    bool ReplaceFloat(std::string_view key, float value);

    /// The size of the record that `Write` fills.
    size_t TotalSize() const;
    /// Writes the size field and the data, and leaves the rest of the header alone. False when `record` is
    /// too small.
    bool Write(std::span<uint8_t> record) const;
    /// Takes the entries of `record`, up to the first that is cut short or of no known type. Any bytes
    /// will do: none is read outside `record`, whatever they claim.
    void Read(std::span<const uint8_t> record);

private:
    float* LocateFloat(std::string_view key);

    std::vector<Entry> m_entries;
    size_t m_nSearchStart = 0;
};
