#include "platform/SettingsText.h"

#include <charconv>

namespace platform {
namespace {

constexpr std::string_view kBytesPrefix = "hex:";
constexpr char kEscape = '%';

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    const size_t first = text.find_first_not_of(kBlanks);
    return first == text.npos ? "" : text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

template <class T>
std::optional<T> ParseNumber(std::string_view text, int base) {
    T number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number, base);
    return error == std::errc() && stop == end ? std::optional(number) : std::nullopt;
}

std::string Hex(char byte) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    const auto code = static_cast<uint8_t>(byte);
    return {kDigits[code / 16], kDigits[code % 16]};
}

// Moves the byte that the first two digits of `text` spell to `bytes`.
template <class Bytes>
bool TakeHex(std::string_view& text, Bytes& bytes) {
    const auto byte = text.size() >= 2 ? ParseNumber<uint8_t>(text.substr(0, 2), 16) : std::nullopt;
    if (byte) {
        bytes.push_back(static_cast<char>(*byte));
        text.remove_prefix(2);
    }
    return byte.has_value();
}

// No name or text can start another line, entry or section.
std::string Escape(std::string_view text) {
    constexpr std::string_view kReserved = "%=[]\"";
    std::string escaped;
    for (const char c : text) {
        const bool plain = static_cast<uint8_t>(c) >= ' ' && kReserved.find(c) == kReserved.npos;
        escaped += plain ? std::string(1, c) : kEscape + Hex(c);
    }
    return escaped;
}

std::optional<StoredValue> ParseText(std::string_view escaped) {
    std::string text;
    while (!escaped.empty()) {
        const char c = escaped.front();
        escaped.remove_prefix(1);
        if (c != kEscape) {
            text += c;
        } else if (!TakeHex(escaped, text)) {
            return std::nullopt;
        }
    }
    return text;
}

std::optional<StoredValue> ParseBytes(std::string_view digits) {
    std::vector<char> bytes;
    while (!digits.empty()) {
        if (!TakeHex(digits, bytes)) {
            return std::nullopt;
        }
    }
    return bytes;
}

std::optional<StoredValue> ParseValue(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return ParseText(text.substr(1, text.size() - 2));
    }
    if (text.starts_with(kBytesPrefix)) {
        return ParseBytes(text.substr(kBytesPrefix.size()));
    }
    return ParseNumber<int32_t>(text, 10);
}

std::string FormatValue(const StoredValue& value) {
    if (const auto* number = std::get_if<int32_t>(&value)) {
        return std::to_string(*number);
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return '"' + Escape(*text) + '"';
    }
    std::string digits(kBytesPrefix);
    for (const char byte : std::get<std::vector<char>>(value)) {
        digits += Hex(byte);
    }
    return digits;
}

std::string Heading(std::string_view section) {
    return '[' + Escape(section) + ']';
}

}  // namespace

SettingsText::SettingsText(std::string_view text) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        m_lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end == text.npos ? text.size() : end + 1);
    }
}

SettingsText::Place SettingsText::Find(std::string_view section, std::string_view name) const {
    const std::string heading = Heading(section);
    const std::string key = Escape(Trim(name));
    Place place;
    bool inSection = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const std::string_view line = Trim(m_lines[i]);
        const size_t equals = line.find('=');
        if (line.starts_with('[')) {
            inSection = line == heading;
            place.heading = inSection ? i : place.heading;
        } else if (inSection && equals != line.npos && Trim(line.substr(0, equals)) == key) {
            place.entry = i;
        }
    }
    return place;
}

std::optional<StoredValue> SettingsText::Get(std::string_view section, std::string_view name) const {
    const Place place = Find(section, name);
    if (!place.entry) {
        return std::nullopt;
    }
    const std::string_view line = m_lines[*place.entry];
    return ParseValue(Trim(line.substr(line.find('=') + 1)));
}

void SettingsText::Set(std::string_view section, std::string_view name, const StoredValue& value) {
    const std::string line = Escape(Trim(name)) + " = " + FormatValue(value);
    const Place place = Find(section, name);
    if (place.entry) {
        m_lines[*place.entry] = line;
    } else if (place.heading) {
        m_lines.insert(m_lines.begin() + static_cast<ptrdiff_t>(*place.heading) + 1, line);
    } else {
        m_lines.insert(m_lines.end(), {Heading(section), line});
    }
}

std::string SettingsText::Text() const {
    std::string text;
    for (const std::string& line : m_lines) {
        text += line + '\n';
    }
    return text;
}

}  // namespace platform
