#include "host/SoundFileReader.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "host/Failure.h"
#include "host/QuietStderr.h"

namespace {

constexpr const char* kNoAudio = "it holds no audio";
constexpr const char* kCutShort = "it is cut short";

/// A program that streams cannot know the length, and writes a size at the top of the 31- or 32-bit range.
bool MeansUnknownSize(long long size) {
    constexpr long long kTop = 1LL << 31;
    constexpr long long kMargin = 1 << 24;
    return size <= 2 * kTop && (size + kMargin) % kTop <= kMargin;
}

/// libsndfile takes a file that is shorter than its header says for a short sound, and only logs
/// "data : 1000 (should be 500)".
bool HeaderClaimsMoreAudio(SNDFILE* file) {
    constexpr std::array kAudioSizeNames = {"data", "SSND", "Data Size", "riff", "Riff size", "BODY"};
    std::array<char, 16384> log{};
    sf_command(file, SFC_GET_LOG_INFO, log.data(), log.size());
    std::istringstream lines(log.data());
    for (std::string line; std::getline(lines, line);) {
        for (const std::string name : kAudioSizeNames) {
            const std::string pattern = " " + name + " : %lld (should be %lld)";
            long long claimed = 0;
            long long present = 0;
            if (std::sscanf(line.c_str(), pattern.c_str(), &claimed, &present) == 2 && claimed > present &&
                !MeansUnknownSize(claimed)) {
                return true;
            }
        }
    }
    return false;
}

SNDFILE* Open(const std::string& path, SF_INFO* info) {
    const QuietStderr quiet;  // the MPEG decoder comments on whatever looks like its own
    return sf_open(path.c_str(), SFM_READ, info);
}

std::string WhyNotOpened(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error == std::errc::no_such_file_or_directory || error == std::errc::is_a_directory) {
        return error.message();
    }
    return size == 0 ? "it is empty" : sf_strerror(nullptr);
}

}  // namespace

SoundFileReader::SoundFileReader(std::string path)
    : m_path(std::move(path)), m_pFile(Open(m_path, &m_info), sf_close) {
    if (!m_pFile) {
        Fail(WhyNotOpened(m_path));
    }
    if (HeaderClaimsMoreAudio(m_pFile.get())) {
        Fail(kCutShort);
    }
    if (m_info.frames <= 0) {
        Fail(kNoAudio);
    }
    // An Ogg file tells its length on its last page.
    if (m_info.seekable && m_info.frames == SF_COUNT_MAX &&
        (m_info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG) {
        Fail(kCutShort);
    }
}

std::optional<int64_t> SoundFileReader::Length() const {
    const bool isEstimate = !m_info.seekable || (m_info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
    return isEstimate || m_info.frames == SF_COUNT_MAX ? std::nullopt : std::optional(m_info.frames);
}

std::span<float> SoundFileReader::Read(std::span<float> buffer) {
    const sf_count_t wanted = std::ssize(buffer) / m_info.channels;
    const sf_count_t frames = sf_readf_float(m_pFile.get(), buffer.data(), wanted);
    if (sf_error(m_pFile.get()) != SF_ERR_NO_ERROR) {
        Fail(sf_strerror(m_pFile.get()));
    }
    m_nPosition += frames;
    if (frames < wanted && m_nPosition < Length().value_or(1)) {
        Fail(m_nPosition == 0 ? kNoAudio : kCutShort);
    }
    return buffer.first(frames * m_info.channels);
}

void SoundFileReader::Rewind() {
    if (sf_seek(m_pFile.get(), 0, SEEK_SET) != 0) {
        Fail("it cannot be rewound");
    }
    m_nPosition = 0;
}

void SoundFileReader::Fail(const std::string& reason) const {
    throw Failure("cannot read " + m_path + ": " + reason);
}
