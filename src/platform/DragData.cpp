#include "platform/DragData.h"

#include <charconv>
#include <optional>
#include <sstream>

namespace platform {
namespace {

constexpr size_t kEscapeLength = 3;

// The byte that "%XX" at the start of `text` stands for; 0 when it is no such escape.
char EscapedByte(std::string_view text) {
    constexpr int kHex = 16;
    if (text.size() < kEscapeLength || text.front() != '%') {
        return 0;
    }
    unsigned byte = 0;
    const char* end = text.data() + kEscapeLength;
    return std::from_chars(text.data() + 1, end, byte, kHex).ptr == end ? static_cast<char>(byte) : '\0';
}

std::string Unescape(std::string_view text) {
    std::string plain;
    while (!text.empty()) {
        const char escaped = EscapedByte(text);
        plain += escaped ? escaped : text.front();
        text.remove_prefix(escaped ? kEscapeLength : 1);
    }
    return plain;
}

// Takes file:/path, file:///path and file://host/path.
std::optional<std::string> PathOf(std::string_view address) {
    constexpr std::string_view kScheme = "file:";
    if (!address.starts_with(kScheme)) {
        return std::nullopt;
    }
    address.remove_prefix(kScheme.size());
    if (address.starts_with("//")) {
        address.remove_prefix(std::min(address.find('/', 2), address.size()));
    }
    return address.starts_with('/') ? std::optional(Unescape(address)) : std::nullopt;
}

}  // namespace

DragData ParseDragData(std::string_view payload) {
    const std::string text(payload.substr(0, payload.find('\0')));
    std::vector<std::string> files;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        std::optional<std::string> path = PathOf(line);
        if (!path) {
            return {{}, text};
        }
        files.push_back(std::move(*path));
    }
    return files.empty() ? DragData{{}, text} : DragData{std::move(files), {}};
}

}  // namespace platform
