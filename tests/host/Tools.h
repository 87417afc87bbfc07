#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// Runs one of the usual tools of the trade (`flac`, `lame`, `sox`, `oggenc`, `opusenc` and their decoders)
/// in `folder`, with `input` on its standard input and its standard output a pipe, as a user's shell gives
/// them, so that a writer that cannot go back over what it wrote leaves what a streaming writer leaves.
/// Answers what it wrote there; throws where it cannot be run or fails.
std::string RunTool(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                    const std::string& input = "");
