#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sdk/EffectProcess.h"

// A process's settings, reached through its chunk.

/// The whole record, as it is saved to a file.
std::vector<uint8_t> GetSettings(CEffectProcess& process);

void LoadSettings(CEffectProcess& process, const std::string& path);

/// Each assignment is KEY=VALUE, with a key of the chunk and a value from 0 to 1.
void ChangeSettings(CEffectProcess& process, std::span<const std::string> assignments);
