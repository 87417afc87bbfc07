#pragma once

#include <array>
#include <atomic>

/// The measuring half of a level meter: the linear peak and RMS of two channels since they were last shown.
/// `Store` belongs to the feeding thread, the rest to any.
class LevelReadings {
public:
    static constexpr int kChannels = 2;

    void Store(const float* left, const float* right, int count);

    float Peak(int channel) const { return m_channels.at(channel).peak; }
    /// Of the loudest complete window, 3 dB up so that a sine reads as its peak.
    float Rms(int channel) const { return m_channels.at(channel).rms; }
    /// The highest peak since `ClearMaxima`.
    float Maximum(int channel) const { return m_channels.at(channel).maximum; }

    /// The next block replaces the peak, and the next complete window the RMS. Until then both stand.
    void RequestReset();
    void ClearLevels(int channel);
    void ClearMaxima();

    // Settings, written by the window's thread.
    std::atomic<bool> m_bMidSide = false;  ///< channel 0 is the mid signal and channel 1 the side
    std::atomic<int> m_nRmsWindow = 1024;  ///< in samples; a window ends with the block that fills it

private:
    struct Channel {
        // Written by the feeder, and zeroed by the window's thread.
        std::atomic<float> peak = 0;
        std::atomic<float> rms = 0;
        std::atomic<float> maximum = 0;

        double sumOfSquares = 0;
    };

    void CloseRmsWindow();

    std::array<Channel, kChannels> m_channels;
    int m_nRmsSamples = 0;
    std::atomic<bool> m_bResetPeak = false;  ///< set by the window's thread, taken by the feeder
    std::atomic<bool> m_bResetRms = false;   ///< likewise
};
