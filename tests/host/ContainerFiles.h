#pragma once

#include <cstdint>
#include <functional>
#include <string>

/// Changes to the bytes of a sound file, as damage or a writer would make them, in the order of the bytes of
/// the file's numbers.
using Edit = std::function<void(std::string& bytes, bool bigEndian)>;

/// Sets the number of `size` bytes that starts `offset` bytes after the first `mark`.
Edit Set(const std::string& mark, size_t offset, int size, uint64_t value);
Edit Keep(size_t count);
Edit DropLast(size_t count);
Edit Rename(const std::string& from, const std::string& to);
/// `count` little-endian chunks of `size` zeros, padded to even, before the first `mark`.
Edit InsertChunks(const std::string& mark, int count, uint32_t size);
Edit Append(const std::string& tail);

/// As the sound-file library writes a file of `format`.
bool IsBigEndian(int format);
