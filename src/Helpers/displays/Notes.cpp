#include "Helpers/displays/Notes.h"

#include <array>
#include <cmath>

#include "Helpers/base/Numeric.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"

VX_SOURCE_STAMP();

namespace {

constexpr double kLogSemitone = 0.057762276381254196;
constexpr int kLastNamedKey = 300;
constexpr std::array kNoteNames = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr int kNotesPerOctave = kNoteNames.size();
constexpr int kKeyOfC0 = -8;

}  // namespace

int NearestKey(float frequency) {
    return Truncate(std::log(double{frequency} / kConcertPitch) / kLogSemitone + kConcertKey + 0.5);
}

float KeyFrequency(int key) {
    return static_cast<float>(kConcertPitch *
                              std::exp(kLogSemitone * (static_cast<double>(key) - kConcertKey)));
}

bool FrequencyToNoteName(std::span<char> text, int key) {
    if (key < 1 || key > kLastNamedKey) {
        CopyText(text, {});
        return false;
    }
    const int note = (key - kKeyOfC0) % kNotesPerOctave;
    FormatText(text, "%s%i", kNoteNames[note], (key - kKeyOfC0) / kNotesPerOctave);
    return note == 0;
}
