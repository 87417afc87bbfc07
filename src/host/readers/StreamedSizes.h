#pragma once

#include <array>
#include <cstdint>

/// What the usual writers leave in a 32-bit size or count of a WAV or AIFF file that they cannot go back to
/// fill in, as each of them wrote it to a pipe. A real size of one of these takes a file of 2 or 4 GiB, and
/// only such a file that is cut short goes without its line.
namespace streamed {

/// All ones, -1: AU's own word for unknown, and the same in the other formats' fields.
constexpr uint64_t kAllOnes32 = 0xFFFF'FFFF;
/// `lame --decode` and `opusdec` leave this as a WAV file's data size, and `oggdec` the size that puts the
/// file's end here.
constexpr uint64_t kTopOf31Bits = 0x7FFF'FFFF;
/// `sox` leaves the whole blocks that fit in this as a WAV file's data size, and counts its frames by them;
constexpr uint64_t kSoxWaveRoom = 0x7FFF'F000;
/// and the whole frames that fit in this as an AIFF file's frame count.
constexpr uint64_t kSoxAiffRoom = 0x7F00'0000;
// `flac -d` and `mpg123 -w` leave 0, before the sound.

/// The data sizes above, and that which `oggdec` leaves after a WAV header of its usual 44 bytes.
constexpr std::array kDataSizes = {kAllOnes32, kTopOf31Bits, kSoxWaveRoom, kSoxAiffRoom, kTopOf31Bits - 44};

/// Whether `frames` of `frameBytes` each is what an encoder counts from one of these sizes, taken at its
/// word: as `flac` does with a WAV or AIFF file that it reads from a pipe.
constexpr bool IsCountedFromAStreamedSize(uint64_t frames, uint64_t frameBytes) {
    for (const uint64_t size : kDataSizes) {
        if (frameBytes > 0 && frames == size / frameBytes) {
            return true;
        }
    }
    return false;
}

}  // namespace streamed
