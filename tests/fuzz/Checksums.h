#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// Where a checksum lies in a file.
struct ChecksumField {
    size_t at = 0;
    size_t bytes = 0;
    bool operator==(const ChecksumField&) const = default;
};

/// Makes the checksums of a sound file right again after its bytes were changed, so that a change gets past
/// the decoder's first check and on into what the checksum guards: each Ogg page's CRC-32, each FLAC
/// frame's header CRC-8 and frame CRC-16 after the stream's metadata, and the CRC-16 of an MP3 encoder's
/// tag. Answers, in order, the fields that it wrote; bytes in which it finds none are left as they are.
std::vector<ChecksumField> RepairChecksums(std::span<uint8_t> bytes);
