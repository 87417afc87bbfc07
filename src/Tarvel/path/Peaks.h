#pragma once

#include "Tarvel/path/Stereo.h"

/// The largest absolute samples of some stretch of time.
struct Peaks {
    Stereo input;
    Stereo output;

    void Include(const Peaks& other) {
        input = Max(input, other.input);
        output = Max(output, other.output);
    }
};
