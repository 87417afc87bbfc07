#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct AudioFormat {
    int sampleRate = 0;  ///< Hz
    int channels = 0;

    bool operator==(const AudioFormat&) const = default;
};

/// Sound of at least one frame, read from start to end.
class AudioSource {
public:
    virtual ~AudioSource() = default;

    /// As the user knows it, such as the file's path.
    virtual std::string Name() const = 0;
    virtual AudioFormat Format() const = 0;
    /// In frames, where it is known beforehand: for progress. A header may declare more or less than the
    /// source holds.
    virtual std::optional<int64_t> Length() const = 0;
    /// The most frames that the source can hold, where its size bounds them (uncompressed sound in a plain
    /// file): no more room than that is set aside for what is made of it.
    virtual std::optional<int64_t> MostFrames() const { return std::nullopt; }

    /// Fills `buffer` with interleaved frames and answers the filled part: all of it until the end comes.
    virtual std::span<float> Read(std::span<float> buffer) = 0;
    virtual void Rewind() = 0;

    /// Once the end has come: what was missing before it, as in "is cut short: 2 frames are missing", or
    /// nothing.
    virtual std::string Shortfall() const { return {}; }
};
