#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "Helpers/effect/ParamIds.h"
#include "sdk/AudioEffect.h"

/// Makes up parameter changes and notes, to try an effect out.
class RandomAutomation {
public:
    explicit RandomAutomation(uint32_t now) : m_random(now), m_nLastTick(now) {}

    /// A change when one is due; the next is due at most `longestIntervalMs` later.
    std::optional<ParamValue> NextChange(uint32_t now, int lowestId, int highestId, int longestIntervalMs);
    /// A note-on or note-off for one call in twenty.
    std::optional<MidiEvent> NextNote();

private:
    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(m_random); }

    std::minstd_rand m_random;
    uint32_t m_nLastTick;
    int64_t m_nWaitMs = -1;  // the first change is due at once
    uint8_t m_nLastNote = 0;
};
