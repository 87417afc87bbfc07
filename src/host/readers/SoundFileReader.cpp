#include "host/readers/SoundFileReader.h"

#include <cstring>

#include "host/Failure.h"
#include "host/readers/FlacDecoder.h"
#include "host/readers/MpegDecoder.h"
#include "host/readers/OggDecoders.h"
#include "host/readers/SndfileDecoder.h"

namespace {

constexpr const char* kNoAudio = "it holds no audio";
constexpr const char* kCutBeforeSound = "it is cut short before its first frame";
constexpr const char* kNothingReadable = "it is damaged, and no sound can be read from it";

std::unique_ptr<SoundDecoder> OpenDecoder(SoundKind kind, ByteInput& input) {
    switch (kind) {
        case SoundKind::Flac: return OpenFlac(input);
        case SoundKind::Mpeg: return OpenMpeg(input);
        case SoundKind::Ogg: return OpenOgg(input);
        case SoundKind::Library: break;
    }
    return OpenSndfile(input);
}

std::string Frames(int64_t count, const char* what) {
    return std::to_string(count) + (count == 1 ? " frame is " : " frames are ") + what;
}

}  // namespace

SoundFileReader::SoundFileReader(std::string path)
    : SoundFileReader(std::make_unique<ByteInput>(std::move(path))) {}

SoundFileReader::SoundFileReader(std::unique_ptr<ByteInput> input) : m_pInput(std::move(input)) {
    std::array<uint8_t, 1> first{};
    if (m_pInput->ReadAt(0, first) == 0) {
        Fail(m_pInput->Error() != 0 ? std::strerror(m_pInput->Error()) : "it is empty");
    }
    m_kind = KindOf(*m_pInput);
    Open();
    m_format = m_pDecoder->Format();
    if (m_format.sampleRate < 1) {
        Fail("its header is damaged: it declares a rate of " + std::to_string(m_format.sampleRate) + " Hz");
    }
    if (m_format.channels < 1) {
        Fail("its header is damaged: it declares no channels");
    }
}

SoundFileReader::~SoundFileReader() {
    m_pDecoder.reset();
}

void SoundFileReader::Open() {
    try {
        m_pDecoder = OpenDecoder(m_kind, *m_pInput);
    } catch (const Unreadable& reason) {
        Fail(reason.what());
    }
}

std::span<float> SoundFileReader::Read(std::span<float> buffer) {
    const auto channels = static_cast<size_t>(m_format.channels);
    buffer = buffer.first(buffer.size() / channels * channels);
    int64_t frames = 0;
    try {
        while (!m_bAtEnd && static_cast<size_t>(frames) * channels < buffer.size()) {
            const std::span<float> room = buffer.subspan(static_cast<size_t>(frames) * channels);
            const int64_t got = m_pDecoder->Read(room);
            frames += got;
            m_bAtEnd = static_cast<size_t>(got) * channels < room.size();
        }
    } catch (const Unreadable& reason) {
        Fail(reason.what());
    }
    m_nPosition += frames;
    if (m_bAtEnd && m_pInput->Error() != 0) {
        Fail(std::strerror(m_pInput->Error()));
    }
    if (m_bAtEnd && m_nPosition == 0) {
        const Reckoning reckoning = m_pDecoder->Reckon();
        Fail(reckoning.damaged                                            ? kNothingReadable
             : reckoning.declared.value_or(0) > 0 || reckoning.endMissing ? kCutBeforeSound
                                                                          : kNoAudio);
    }
    return buffer.first(static_cast<size_t>(frames) * channels);
}

void SoundFileReader::Rewind() {
    if (!m_pInput->IsPlainFile()) {
        Fail("it cannot be rewound");
    }
    Open();
    m_nPosition = 0;
    m_bAtEnd = false;
}

std::string SoundFileReader::Shortfall() const {
    if (!m_bAtEnd) {
        return "";
    }
    const Reckoning reckoning = m_pDecoder->Reckon();
    const int64_t missing = reckoning.declared ? std::max<int64_t>(*reckoning.declared - m_nPosition, 0) : 0;
    const int64_t silenced = reckoning.silenced;
    std::string said;
    if (!reckoning.damaged) {
        said = missing > 0            ? "is cut short: " + Frames(missing, "missing")
               : reckoning.endMissing ? "is cut short, by how much it does not tell"
                                      : "";
    } else if (missing > 0 && silenced > 0) {
        said = "is damaged: " + Frames(missing, "missing") + " and " + std::to_string(silenced) +
               " replaced by silence";
    } else if (missing > 0 || silenced > 0) {
        said = "is damaged: " +
               (missing > 0 ? Frames(missing, "missing") : Frames(silenced, "replaced by silence"));
    } else if (reckoning.lostUncounted) {
        said = "is damaged, and how many frames are lost it does not tell";
    }
    if (const std::optional<AudioFormat> other = reckoning.leftOut) {
        said += (said.empty() ? "" : ", and ") + std::string("goes on in another format, ") +
                std::to_string(other->channels) + (other->channels == 1 ? " channel" : " channels") + " at " +
                std::to_string(other->sampleRate) + " Hz, which is left out";
    }
    return said;
}

void SoundFileReader::Fail(const std::string& reason) const {
    throw Failure("cannot read " + m_pInput->Name() + ": " + reason);
}
