#pragma once

#include <sndfile.h>

#include <memory>
#include <string>
#include <vector>

#include "host/AudioSource.h"
#include "host/FileDescriptor.h"
#include "host/StreamDecoder.h"

/// A sound file as a source. One that is empty or damaged, or that holds nothing that can be read, is a
/// Failure, at the latest when the reading gets there. One that ends before its header says is read as far
/// as it goes; a compressed one is read on past damage, through its codec's own library, and `Shortfall`
/// tells of what was lost or given as silence.
class SoundFileReader final : public AudioSource {
public:
    explicit SoundFileReader(std::string path);
    ~SoundFileReader() override;
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    std::string Name() const override { return m_path; }
    AudioFormat Format() const override { return m_format; }
    std::optional<int64_t> Length() const override;
    std::span<float> Read(std::span<float> buffer) override;
    void Rewind() override;
    std::string Shortfall() const override;

private:
    /// Sees a file whose chunks claim more than it holds as long as they claim, so that its start is read.
    bool OpenLongView();
    /// How the header falls short, once the file is open.
    void MeasureClaims(bool isFile);
    /// A compressed file's codec, where it can take this file.
    std::unique_ptr<StreamDecoder> OpenStream() const;
    /// Answers the frames read; fewer than fit only at the end or at damage.
    sf_count_t ReadFrames(std::span<float> samples);
    bool MetDamage() const;
    [[noreturn]] void Fail(const std::string& reason) const;

    const std::string m_path;
    FileDescriptor m_file;  ///< only for the long view, which reads it until it closes
    SF_INFO m_info{};
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> m_pDecoder{nullptr, sf_close};  ///< where no codec reads
    std::unique_ptr<StreamDecoder> m_pStream;
    AudioFormat m_format;

    std::optional<int64_t> m_nExpected;  ///< the frames that the header declares, where it does
    bool m_bCutUnmeasured = false;       ///< the header says that the end is missing, but not how much
    int64_t m_nPosition = 0;             ///< frames
    int64_t m_nFailedReads = 0;          ///< one after the other
    int64_t m_nMostFailedReads = 0;
    bool m_bAtEnd = false;
    sf_count_t m_nMostFramesARead = SF_COUNT_MAX;
    bool m_bReadsShorts = false;  ///< and converts them here, many at a time
    std::vector<short> m_shorts;
    bool m_bFailed = false;  ///< the reading ended at damage
};
