#pragma once

/// The samples of two channels side by side, which a line of them can read two frames at a time.
using ChannelPair [[gnu::vector_size(2 * sizeof(float))]] = float;
