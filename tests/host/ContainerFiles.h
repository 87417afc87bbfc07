#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "host/SoundFiles.h"

/// As the sound-file library writes it, with `title` set after the sound, which puts it after the sound in
/// the containers that take it.
void WriteTitledSound(const std::filesystem::path& path, const Sound& sound, const std::string& title);

/// Changes to the bytes of a sound file, as damage or a writer would make them, in the order of the bytes of
/// the file's numbers.
using Edit = std::function<void(std::string& bytes, bool bigEndian)>;

/// Sets the number of `size` bytes that starts `offset` bytes after the first `mark`.
Edit Set(const std::string& mark, size_t offset, int size, uint64_t value);
Edit Keep(size_t count);
/// Keeps `parts` of every `whole` bytes of the file's start.
Edit KeepShare(size_t parts, size_t whole);
Edit DropLast(size_t count);
Edit Rename(const std::string& from, const std::string& to);
/// `count` little-endian chunks of `size` zeros, padded to even, before the first `mark`.
Edit InsertChunks(const std::string& mark, int count, uint32_t size);
Edit Append(const std::string& tail);
/// `count` zeros, `offset` bytes after the first `mark`.
Edit Insert(const std::string& mark, size_t offset, size_t count);
/// Doubles what the number of `size` bytes that starts `offset` bytes after the first `mark` counts besides
/// `extra`.
Edit Doubled(const std::string& mark, size_t offset, int size, uint64_t extra = 0);
/// Adds `count` to that number.
Edit Grown(const std::string& mark, size_t offset, int size, uint64_t count);
/// Moves the chunk of four letters `name`, its header and `size` bytes, from its place to the end.
Edit MoveToTheEnd(const std::string& name, size_t size);

/// As the sound-file library writes a file of `format`.
bool IsBigEndian(int format);
