#include "host/readers/MpegInfoFrame.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace {

constexpr size_t kHeaderBytes = 4;
/// The side information that lies between the header and the tag: by whether the frame is MPEG-1, then
/// whether it is mono.
constexpr std::array<std::array<size_t, 2>, 2> kSideBytes = {{{17, 9}, {32, 17}}};

/// The tag's fields after its name, each there where its flag is set.
constexpr uint32_t kHasFrames = 1;
constexpr uint32_t kHasBytes = 2;
constexpr uint32_t kHasTable = 4;
constexpr uint32_t kHasQuality = 8;
constexpr size_t kNameBytes = 4;
constexpr size_t kFieldBytes = 4;
constexpr size_t kTableBytes = 100;

/// The encoder's tag: its name and version as text, then its fields, of which these are read; it ends with
/// a CRC-16 of the frame's bytes before it.
constexpr size_t kEncoderNameBytes = 4;
constexpr size_t kGapAt = 21;
constexpr size_t kCheckAt = 34;
constexpr size_t kEncoderTagBytes = 36;

uint32_t Word(std::span<const uint8_t> bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

}  // namespace

std::optional<MpegInfoFrame> ReadInfoFrame(std::span<const uint8_t> frame, bool isMpeg1, bool isMono) {
    const size_t tagAt = kHeaderBytes + kSideBytes[isMpeg1 ? 1 : 0][isMono ? 1 : 0];
    if (frame.size() < tagAt + kNameBytes + kFieldBytes) {
        return std::nullopt;
    }
    const std::span tag = frame.subspan(tagAt);
    if (std::memcmp(tag.data(), "Xing", kNameBytes) != 0 &&
        std::memcmp(tag.data(), "Info", kNameBytes) != 0) {
        return std::nullopt;
    }
    const uint32_t flags = Word(tag.subspan(kNameBytes));
    const size_t framesAt = kNameBytes + kFieldBytes;
    const size_t fieldsEnd = framesAt + ((flags & kHasFrames) != 0 ? kFieldBytes : 0) +
                             ((flags & kHasBytes) != 0 ? kFieldBytes : 0) +
                             ((flags & kHasTable) != 0 ? kTableBytes : 0) +
                             ((flags & kHasQuality) != 0 ? kFieldBytes : 0);
    if (tag.size() < fieldsEnd) {
        return std::nullopt;
    }
    MpegInfoFrame info;
    if ((flags & kHasFrames) != 0) {
        info.frames = Word(tag.subspan(framesAt));
    }
    info.standsAlone = true;
    const size_t encoderAt = tagAt + fieldsEnd;
    if (frame.size() < encoderAt + kEncoderTagBytes) {
        return info;
    }
    const std::span encoder = frame.subspan(encoderAt, kEncoderTagBytes);
    if (!std::all_of(encoder.begin(), encoder.begin() + kEncoderNameBytes,
                     [](uint8_t c) { return std::isalnum(c) != 0; })) {
        return info;
    }
    const std::span gap = encoder.subspan(kGapAt);
    info.gap = {.delay = gap[0] << 4 | gap[1] >> 4, .padding = (gap[1] & 0x0F) << 8 | gap[2]};
    const uint16_t check = static_cast<uint16_t>(encoder[kCheckAt] << 8 | encoder[kCheckAt + 1]);
    info.standsAlone = EncoderTagCrc(frame.first(encoderAt + kCheckAt)) == check;
    return info;
}

uint16_t EncoderTagCrc(std::span<const uint8_t> bytes) {
    constexpr uint16_t kReflectedPolynomial = 0xA001;
    uint16_t crc = 0;
    for (const uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? static_cast<uint16_t>(crc >> 1 ^ kReflectedPolynomial) : crc >> 1;
        }
    }
    return crc;
}
