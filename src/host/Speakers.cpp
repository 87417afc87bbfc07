#include "host/Speakers.h"

#include <portaudio.h>

#include <algorithm>

#include "host/Failure.h"
#include "host/QuietStderr.h"
#include "platform/Clock.h"

namespace {

using Seconds = std::chrono::duration<double>;

constexpr int kStereo = 2;
constexpr float kSurroundGain = 0.5f;  // of each further channel, on either side

// A real device sets the pace, but a null device takes whatever it is given at once. So the clock limits a
// device too, by a margin that a real one never reaches.
constexpr double kDeviceSpeedMargin = 1.005;
constexpr Seconds kDeviceLeadMargin{0.1};

Seconds Now() {
    return Seconds(static_cast<double>(platform::PerformanceCounter()) /
                   platform::kPerformanceCountsPerSecond);
}

}  // namespace

Speakers::Speakers(const AudioFormat& format) : m_format(format) {
    if (const std::string reason = OpenDevice(); !reason.empty()) {
        GiveUpDevice(reason);
    }
}

Speakers::~Speakers() {
    if (m_bInitialized) {
        Pa_Terminate();  // closes the stream
    }
}

std::string Speakers::OpenDevice() {
    const QuietStderr quiet;  // the sound systems complain of every device that they probe
    PaError error = Pa_Initialize();
    m_bInitialized = error == paNoError;
    if (!m_bInitialized) {
        return Pa_GetErrorText(error);
    }
    const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    if (device == paNoDevice) {
        return "none found";
    }

    const PaStreamParameters output{device, kStereo, paFloat32,
                                    Pa_GetDeviceInfo(device)->defaultHighOutputLatency, nullptr};
    PaStream* stream = nullptr;
    error = Pa_OpenStream(&stream, nullptr, &output, m_format.sampleRate, paFramesPerBufferUnspecified,
                          paNoFlag, nullptr, nullptr);
    if (error == paNoError) {
        error = Pa_StartStream(stream);
    }
    if (error != paNoError) {
        return Pa_GetErrorText(error);
    }
    m_pStream = stream;
    m_lead = Seconds(Pa_GetStreamInfo(stream)->outputLatency) + kDeviceLeadMargin;
    return {};
}

void Speakers::GiveUpDevice(const std::string& reason) {
    Tell("no audio device (" + reason + "); playing silently");
    m_pStream = nullptr;
    m_lead = {};
}

void Speakers::Play(std::span<const float> samples) {
    const int64_t frames = std::ssize(samples) / m_format.channels;
    if (m_pStream) {
        FoldToStereo(samples);
        const PaError error = Pa_WriteStream(m_pStream, m_stereo.data(), frames);
        if (error != paNoError && error != paOutputUnderflowed) {
            GiveUpDevice(Pa_GetErrorText(error));
        }
    }
    WaitForClock(frames);
}

void Speakers::FoldToStereo(std::span<const float> samples) {
    m_stereo.clear();
    const int channels = m_format.channels;
    for (; !samples.empty(); samples = samples.subspan(channels)) {
        float others = 0;
        for (int channel = kStereo; channel < channels; ++channel) {
            others += kSurroundGain * samples[channel];
        }
        m_stereo.push_back(samples[0] + others);
        m_stereo.push_back(samples[channels > 1 ? 1 : 0] + others);
    }
}

void Speakers::WaitForClock(int64_t frames) {
    constexpr Seconds kLongestCatchUp{0.1};
    const double speed = m_pStream ? kDeviceSpeedMargin : 1.0;
    const Seconds now = Now();
    m_due = std::max(m_due, now - kLongestCatchUp) +
            Seconds(static_cast<double>(frames) / (m_format.sampleRate * speed));
    const auto early = std::chrono::floor<std::chrono::milliseconds>(m_due - m_lead - now);
    if (early.count() > 0) {
        platform::SleepMs(early.count());
    }
}
