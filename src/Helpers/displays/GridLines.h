#pragma once

#include <string>
#include <vector>

#include "Helpers/displays/Axes.h"
#include "Helpers/displays/Notes.h"

// Where the lines and labels of a frequency graph's grid go.

inline constexpr size_t kMaxFreqLines = 200;
inline constexpr size_t kMaxDbLines = 100;

struct FreqLine {
    float frequency = 0;
    int x = 0;           ///< of the frequency, and so of its label
    int ruleX = 0;       ///< of the line: for a note, the border to the note below
    bool major = false;  ///< the first of a run of ten, or a C
    NoteName note{};
};

struct DbLine {
    float db = 0;
    int y = 0;
};

struct FreqLabel {
    float frequency = 0;
    int x = 0;
    std::string text;
};

/// Lines in runs of ten, on the multiples of the smallest power of ten that keeps them 10 pixels apart. The
/// axis begins at the pixel `left`, and the last run may go beyond its end.
std::vector<FreqLine> DecadeLines(const LogAxis& axis, int left);
/// One for each semitone.
std::vector<FreqLine> NoteLines(const LogAxis& axis, int left);
/// As many as there is room for, with major lines going first.
std::vector<FreqLabel> LabelsFor(const std::vector<FreqLine>& lines);

/// Lines more than 15 pixels apart for `range` over `height` pixels, from the top down.
std::vector<DbLine> DbLines(AxisRange range, int height);
