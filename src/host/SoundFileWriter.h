#pragma once

#include <sndfile.h>

#include <memory>

#include "host/AudioSource.h"
#include "host/PendingFile.h"

/// Encodes sound into a file, in the format of the file's extension.
class SoundFileWriter {
public:
    /// `length` is the number of frames to come, where it is known.
    SoundFileWriter(PendingFile& file, const AudioFormat& format, std::optional<int64_t> length);

    /// Interleaved frames. For an integer format they are limited to full scale, in place.
    void Write(std::span<float> samples);
    void Close();

    int64_t ClippedSamples() const { return m_nClipped; }

private:
    void Clip(std::span<float> samples);
    Failure CannotHold() const;

    PendingFile& m_file;
    const AudioFormat m_format;
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> m_pEncoder{nullptr, sf_close};
    bool m_bInteger = false;
    bool m_bStarted = false;  ///< some sound has been taken
    int64_t m_nClipped = 0;
};
