#pragma once

#include <memory>
#include <string>

#include "host/AudioSource.h"
#include "host/readers/ByteInput.h"
#include "host/readers/SoundDecoder.h"
#include "host/readers/SoundKind.h"

/// A sound file as a source, from a plain file or a pipe alike. One that is empty or damaged, or that holds
/// nothing that can be read, is a Failure, at the latest when the reading gets there. One that ends before
/// its header says is read as far as it goes, and a compressed one on past damage; `Shortfall` tells of what
/// was lost, given as silence or left out.
class SoundFileReader final : public AudioSource {
public:
    explicit SoundFileReader(std::string path);
    explicit SoundFileReader(std::unique_ptr<ByteInput> input);
    ~SoundFileReader() override;
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    std::string Name() const override { return m_pInput->Name(); }
    AudioFormat Format() const override { return m_format; }
    std::optional<int64_t> Length() const override { return m_pDecoder->Expected(); }
    std::optional<int64_t> MostFrames() const override { return m_pDecoder->MostFrames(); }
    std::span<float> Read(std::span<float> buffer) override;
    /// Only a plain file can be read again.
    void Rewind() override;
    std::string Shortfall() const override;

private:
    void Open();
    [[noreturn]] void Fail(const std::string& reason) const;

    std::unique_ptr<ByteInput> m_pInput;
    SoundKind m_kind = SoundKind::Library;
    std::unique_ptr<SoundDecoder> m_pDecoder;
    AudioFormat m_format;
    int64_t m_nPosition = 0;  ///< frames
    bool m_bAtEnd = false;
};
