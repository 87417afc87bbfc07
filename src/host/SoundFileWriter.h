#pragma once

#include <sndfile.h>

#include <memory>

#include "host/AudioSource.h"
#include "host/PendingFile.h"

/// What is known of the frames to come before they come.
struct FramesToCome {
    std::optional<int64_t> declared = {};  ///< by the input's header, which may say more or less than comes
    std::optional<int64_t> most = {};      ///< where the input's size bounds them
};

/// Encodes sound into a file, in the format of the file's extension.
class SoundFileWriter {
public:
    /// Room is set aside for the frames only where their most is known, and for no more than that.
    SoundFileWriter(PendingFile& file, const AudioFormat& format, const FramesToCome& frames);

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
