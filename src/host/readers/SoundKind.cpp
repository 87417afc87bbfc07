#include "host/readers/SoundKind.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

constexpr size_t kMarkBytes = 16;
constexpr size_t kId3HeaderBytes = 10;
constexpr size_t kId3FooterBytes = 10;
constexpr uint8_t kId3HasFooter = 0x10;

/// The starts of the containers that the sound-file library reads, which no extension overrules.
constexpr std::array kLibraryMarks = {"RIFF"sv, "RIFX"sv, "RF64"sv, "BW64"sv, "riff"sv,
                                      "FORM"sv, ".snd"sv, "dns."sv, "caff"sv};
constexpr std::array kMpegExtensions = {".mp3"sv, ".mp2"sv, ".mp1"sv, ".mpa"sv, ".mpga"sv};

std::string_view Text(std::span<const uint8_t> bytes, size_t count) {
    return {reinterpret_cast<const char*>(bytes.data()), std::min(count, bytes.size())};
}

/// The bytes of an MPEG audio frame's header: a sync, a version, a layer, a bit rate and a sample rate that
/// are not reserved.
bool IsMpegHeader(std::span<const uint8_t> bytes) {
    constexpr int kReservedVersion = 1;
    constexpr int kReservedLayer = 0;
    constexpr int kNoBitRate = 15;
    constexpr int kReservedRate = 3;
    return bytes.size() >= 4 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0 &&
           ((bytes[1] >> 3) & 3) != kReservedVersion && ((bytes[1] >> 1) & 3) != kReservedLayer &&
           (bytes[2] >> 4) != kNoBitRate && ((bytes[2] >> 2) & 3) != kReservedRate;
}

bool HasMpegExtension(const std::string& name) {
    std::string extension = std::filesystem::path(name).extension();
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::ranges::find(kMpegExtensions, extension) != kMpegExtensions.end();
}

}  // namespace

SoundKind KindOf(ByteInput& input) {
    std::array<uint8_t, kMarkBytes> start{};
    const std::span bytes = std::span(start).first(input.ReadAt(0, start));
    const std::string_view mark = Text(bytes, 4);
    if (mark == "OggS") {
        return SoundKind::Ogg;
    }
    if (mark == "fLaC") {
        return SoundKind::Flac;
    }
    if (Text(bytes, 3) == "ID3" && bytes.size() >= kId3HeaderBytes) {
        // Its size has seven bits a byte. A FLAC stream may begin after such a tag too.
        const uint64_t size = uint64_t{bytes[6] & 0x7Fu} << 21 | uint64_t{bytes[7] & 0x7Fu} << 14 |
                              uint64_t{bytes[8] & 0x7Fu} << 7 | (bytes[9] & 0x7Fu);
        const uint64_t after =
            kId3HeaderBytes + size + ((bytes[5] & kId3HasFooter) != 0 ? kId3FooterBytes : 0);
        std::array<uint8_t, 4> next{};
        const std::span nextBytes =
            std::span(next).first(input.ReadAt(after, next, ByteInput::kMostLookAhead));
        return Text(nextBytes, 4) == "fLaC" ? SoundKind::Flac : SoundKind::Mpeg;
    }
    if (IsMpegHeader(bytes)) {
        return SoundKind::Mpeg;
    }
    if (std::ranges::find(kLibraryMarks, mark) == kLibraryMarks.end() && HasMpegExtension(input.Name())) {
        return SoundKind::Mpeg;
    }
    return SoundKind::Library;
}
