#pragma once

#include <cstdint>

/// What a plug-in answers its host.
enum class PlugInResult : int32_t {
    Ok = 0,
    NoLatency = -1,    ///< asked before the effect exists
    BadArgument = -2,  ///< no such control or chunk, or too little room
    Failed = -3,       ///< something could not be made
    MissingChunkKey = -77,
};
