#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// A sound file as a real writer made it, under a name that says which writer, how and in what format.
struct WrittenFile {
    std::string name;
    std::string bytes;
};

/// A tenth of a second of noise as the real writers write it: the sound-file library in each container
/// and codec that the reader takes, and the usual tools of the trade (`flac`, `lame`, `sox`, `oggenc`,
/// `opusenc`) where they are installed, some to a file and some to a pipe. `folder` is for their work;
/// throws where a writer fails.
std::vector<WrittenFile> WriteFiles(const std::filesystem::path& folder);
