#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/AudioSource.h"

/// The default output device, in stereo. Without one it says so once and only keeps time.
class Speakers {
public:
    explicit Speakers(const AudioFormat& format);
    ~Speakers();
    Speakers(const Speakers&) = delete;
    Speakers& operator=(const Speakers&) = delete;

    /// Takes interleaved frames and returns when it is time for the next ones.
    void Play(std::span<const float> samples);

private:
    /// Answers why not, or an empty text.
    std::string OpenDevice();
    void GiveUpDevice(const std::string& reason);
    void FoldToStereo(std::span<const float> samples);
    void WaitForClock(int64_t frames);

    const AudioFormat m_format;
    bool m_bInitialized = false;
    void* m_pStream = nullptr;
    std::vector<float> m_stereo;

    std::chrono::duration<double> m_lead{0};  ///< how far the sound may run ahead of the clock
    std::chrono::duration<double> m_due{0};   ///< when the sound given so far ends
};
