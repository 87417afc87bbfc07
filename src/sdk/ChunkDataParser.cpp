#include "sdk/ChunkDataParser.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

using Value = ChunkDataParser::Value;
using Entry = ChunkDataParser::Entry;

constexpr size_t kHeaderSize = sizeof(SFicPlugInChunk);
constexpr std::array<uint8_t, 4> kMarker = {1, 1, 1, 1};
constexpr size_t kAlignment = 4;
constexpr size_t kPrefixSize = 2;
constexpr size_t kMaxNameLength = 255;  // prefix and key

// One of each for every alternative of Value, in its order.
constexpr std::string_view kTypeLetters = "flds";
constexpr std::array<Value, 4> kZeroValues = {0.0f, int32_t{0}, 0.0, int16_t{0}};

constexpr size_t Padded(size_t size) {
    return (size + kAlignment - 1) / kAlignment * kAlignment;
}

size_t NameFieldSize(std::string_view key) {
    return Padded(kPrefixSize + key.size() + 1);
}

size_t ValueFieldSize(const Value& value) {
    return std::visit([](auto number) { return Padded(sizeof number); }, value);
}

/// Copies a number's bytes between the machine's order and big-endian order, either way.
void CopyBigEndian(void* to, const void* from, size_t size) {
    std::memcpy(to, from, size);
    if constexpr (std::endian::native == std::endian::little) {
        std::reverse(static_cast<uint8_t*>(to), static_cast<uint8_t*>(to) + size);
    }
}

/// Writes into zeroed bytes and answers the position after the entry.
uint8_t* WriteEntry(const Entry& entry, uint8_t* at) {
    at[0] = kTypeLetters[entry.value.index()];
    at[1] = '_';
    std::ranges::copy(entry.key, at + kPrefixSize);
    at += NameFieldSize(entry.key);
    std::visit([at](auto number) { CopyBigEndian(at, &number, sizeof number); }, entry.value);
    return at + ValueFieldSize(entry.value);
}

/// Takes one entry off the front of `data`.
std::optional<Entry> TakeEntry(std::span<const uint8_t>& data) {
    const size_t nameLength = std::ranges::find(data, 0) - data.begin();
    if (nameLength < kPrefixSize || nameLength > kMaxNameLength) {
        return {};
    }
    const size_t type = kTypeLetters.find(static_cast<char>(data[0]));
    if (type == std::string_view::npos) {
        return {};
    }
    Entry entry{{data.data() + kPrefixSize, data.data() + nameLength}, kZeroValues[type]};
    const size_t valueStart = NameFieldSize(entry.key);
    const size_t end = valueStart + ValueFieldSize(entry.value);
    if (end > data.size()) {
        return {};
    }
    std::visit([&](auto& number) { CopyBigEndian(&number, &data[valueStart], sizeof number); }, entry.value);
    data = data.subspan(end);
    return entry;
}

/// The bytes after the marker that are both claimed and there.
std::span<const uint8_t> EntryBytes(std::span<const uint8_t> record) {
    constexpr auto kStart = static_cast<int32_t>(kHeaderSize + kMarker.size());
    if (record.size() <= kStart ||
        !std::ranges::equal(record.subspan(kHeaderSize, kMarker.size()), kMarker)) {
        return {};
    }
    int32_t claimedSize = 0;
    std::memcpy(&claimedSize, record.data(), sizeof claimedSize);
    return record.first(std::min<size_t>(std::max(claimedSize, kStart), record.size())).subspan(kStart);
}

}  // namespace

void ChunkDataParser::Clear() {
    m_entries.clear();
    m_nSearchStart = 0;
}

std::optional<float> ChunkDataParser::FindFloat(std::string_view key) {
    const float* value = LocateFloat(key);
    return value ? std::optional(*value) : std::nullopt;
}

bool ChunkDataParser::ReplaceFloat(std::string_view key, float value) {
    float* stored = LocateFloat(key);
    if (stored) {
        *stored = value;
    }
    return stored != nullptr;
}

float* ChunkDataParser::LocateFloat(std::string_view key) {
    for (size_t step = 0; step < m_entries.size(); ++step) {
        const size_t index = (m_nSearchStart + step) % m_entries.size();
        if (m_entries[index].key == key) {
            m_nSearchStart = index + 1;
            return std::get_if<float>(&m_entries[index].value);
        }
    }
    return nullptr;
}

size_t ChunkDataParser::TotalSize() const {
    size_t size = kHeaderSize + kMarker.size();
    for (const Entry& entry : m_entries) {
        size += NameFieldSize(entry.key) + ValueFieldSize(entry.value);
    }
    return size;
}

bool ChunkDataParser::Write(std::span<uint8_t> record) const {
    const size_t size = TotalSize();
    if (record.size() < size) {
        return false;
    }
    const auto sizeField = static_cast<int32_t>(size);
    std::memcpy(record.data(), &sizeField, sizeof sizeField);

    const std::span data = record.first(size).subspan(kHeaderSize);
    std::ranges::fill(data, 0);
    uint8_t* at = std::ranges::copy(kMarker, data.data()).out;
    for (const Entry& entry : m_entries) {
        at = WriteEntry(entry, at);
    }
    return true;
}

void ChunkDataParser::Read(std::span<const uint8_t> record) {
    Clear();
    std::span data = EntryBytes(record);
    while (std::optional<Entry> entry = TakeEntry(data)) {
        m_entries.push_back(std::move(*entry));
    }
}
