#include "Helpers/effect/RandomAutomation.h"

#include <algorithm>

#include "Helpers/base/Assert.h"
#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

constexpr int kValueSteps = 10000;
constexpr int kCallsPerNote = 20;
constexpr int kNotesPerNoteOff = 3;
constexpr int kHighestDataByte = 126;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;

}  // namespace

std::optional<ParamValue> RandomAutomation::NextChange(uint32_t now, int lowestId, int highestId,
                                                       int longestIntervalMs) {
    if (now - m_nLastTick <= m_nWaitMs || highestId < lowestId) {
        return std::nullopt;
    }
    m_nLastTick = now;
    m_nWaitMs = Between(0, std::max(longestIntervalMs, 0));

    const float fValue = static_cast<float>(Between(0, kValueSteps)) / kValueSteps;
    VX_ASSERT(fValue >= 0 && fValue <= 1.0f);
    return ParamValue{Between(lowestId, highestId), fValue};
}

std::optional<MidiEvent> RandomAutomation::NextNote() {
    if (Between(1, kCallsPerNote) != 1) {
        return std::nullopt;
    }
    if (Between(1, kNotesPerNoteOff) == 1) {
        return MidiEvent{{kNoteOff, m_nLastNote, 0}};
    }
    m_nLastNote = static_cast<uint8_t>(Between(0, kHighestDataByte));
    return MidiEvent{{kNoteOn, m_nLastNote, static_cast<uint8_t>(Between(0, kHighestDataByte))}};
}
