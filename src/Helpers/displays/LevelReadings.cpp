#include "Helpers/displays/LevelReadings.h"

#include <algorithm>
#include <cmath>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

constexpr double kPlus3Db = 1.4125375747680664;

/// One step, so that it cannot undo a zeroing by the other thread.
void Raise(std::atomic<float>& reading, float level) {
    float old = reading;
    while (level > old && !reading.compare_exchange_weak(old, level)) {
    }
}

void Record(std::atomic<float>& reading, float level, bool afresh) {
    if (afresh) {
        reading = level;
    } else {
        Raise(reading, level);
    }
}

}  // namespace

void LevelReadings::Store(const float* left, const float* right, int count) {
    const bool midSide = m_bMidSide;
    std::array<float, kChannels> peaks{};
    for (int i = 0; i < count; ++i) {
        const auto samples = midSide ? std::array{(left[i] + right[i]) / 2, (left[i] - right[i]) / 2}
                                     : std::array{left[i], right[i]};
        for (int c = 0; c < kChannels; ++c) {
            peaks[c] = std::max(peaks[c], std::abs(samples[c]));
            m_channels[c].sumOfSquares += double{samples[c]} * samples[c];
        }
    }

    const bool afresh = m_bResetPeak.exchange(false);
    for (int c = 0; c < kChannels; ++c) {
        Record(m_channels[c].peak, peaks[c], afresh);
        Raise(m_channels[c].maximum, peaks[c]);
    }
    m_nRmsSamples += count;
    if (m_nRmsSamples >= m_nRmsWindow) {
        CloseRmsWindow();
    }
}

void LevelReadings::CloseRmsWindow() {
    const bool afresh = m_bResetRms.exchange(false);
    for (Channel& channel : m_channels) {
        const double rms = std::sqrt(channel.sumOfSquares / m_nRmsSamples) * kPlus3Db;
        Record(channel.rms, static_cast<float>(rms), afresh);
        channel.sumOfSquares = 0;
    }
    m_nRmsSamples = 0;
}

void LevelReadings::RequestReset() {
    m_bResetPeak = true;
    m_bResetRms = true;
}

void LevelReadings::ClearLevels(int channel) {
    m_channels.at(channel).peak = 0;
    m_channels.at(channel).rms = 0;
}

void LevelReadings::ClearMaxima() {
    for (Channel& channel : m_channels) {
        channel.maximum = 0;
    }
}
