#include "Tarvel/Presets.h"

#include "Helpers/base/SourceStamp.h"
#include "Tarvel/Parameters.h"

VX_SOURCE_STAMP();

namespace {

using enum ParamId;

constexpr ParamValue Set(ParamId id, double value) {
    return {Id(id), static_cast<float>(value)};
}

constexpr ParamValue On(ParamId id) {
    return Set(id, 1);
}

constexpr ParamValue Off(ParamId id) {
    return Set(id, 0);
}

constexpr ParamValue Bands(int count) {
    return Set(IidResolution, (count - 1.0) / (kMaxBands - 1));
}

constexpr ParamValue Shape(Waveform shape) {
    return Set(DynamicsShape, static_cast<double>(shape) / (kShapeCount - 1));
}

// On the frequency scale 0.3 is 163 Hz, 0.5 is 663 Hz, 0.7 is 2.7 kHz and 0.9 is 11 kHz. A focus that starts
// at 0.26 or above keeps every band high enough to be tuned, at rates up to 96 kHz; lower ones are left out.
// clang-format off
constexpr Preset kPresets[] = {
    {"Tickle my beats", {
        Set(IidWidth, 0.53244), Set(LinearWidth, 0.615), Set(IidLowBound, 0.33383),
        Set(IidHighBound, 0.86733), On(ItdEnabled), Set(ItdHighBound, 1), Set(ItdLowBound, 0.41012),
        Set(ItdWidth, 0.32635), Set(Acuity, 0.56), Off(Link)}},
    // Shakers and congas go to the edges; the delay is too short to smear a hit.
    {"Percussion pusher", {
        Set(IidWidth, 0.9), Bands(7), Set(LinearWidth, 0.66), Set(IidFocusLower, 0.4),
        Set(IidFocusUpper, 0.85), On(ItdEnabled), Set(ItdHighBound, 1), Set(ItdLowBound, 0.45),
        Set(ItdWidth, 0.7), Set(Acuity, 0.1)}},
    // A slow sway through the body of the tines.
    {"EP Noodler", {
        Set(IidWidth, 1), Bands(6), Set(LinearWidth, 0.58), On(Dynamics), Set(IidFocusLower, 0.27),
        Set(IidFocusUpper, 0.62), Set(DynamicsSpeed, 0.9), Set(DynamicsDepth, 0.7)}},
    // Thickens the midrange of a sparse part.
    {"EP filler", {
        Set(IidWidth, 0.6), Bands(5), Set(IidFocusLower, 0.3), Set(IidFocusUpper, 0.65), On(ItdEnabled),
        Set(ItdHighBound, 0.85), Set(ItdLowBound, 0.15), Set(ItdWidth, 0.5), Set(Acuity, 0.62), On(ItdFill)}},
    // Everything on, drifting.
    {"Padster", {
        Set(IidWidth, 1), Set(LinearWidth, 0.58), On(Dynamics), Set(IidFocusLower, 0.26),
        Set(IidFocusUpper, 0.8), On(ItdEnabled), Set(ItdHighBound, 0.95), Set(ItdLowBound, 0.12),
        Set(ItdWidth, 0.6), Set(Acuity, 1), Set(DynamicsSpeed, 0.55), Set(DynamicsDepth, 0.4),
        Shape(Waveform::Triangle), On(ItdFill)}},
    {"Watch out!", {
        Set(IidWidth, 0.61821), Set(LinearWidth, 1), On(PhaseInvert), On(IidInvert), On(ItdEnabled),
        Set(ItdWidth, 0.41821)}},
    // A few frames between the sides comb the middle away.
    {"Holllowed out", {
        Set(IidWidth, 0.7), Bands(4), Set(LinearWidth, 0.6), Set(PhaseShift, 0.03), Set(IidFocusLower, 0.3),
        Set(IidFocusUpper, 0.6), On(IidInvert)}},
    // The fill almost alone: late bands close the holes in a thin image.
    {"Filler", {
        Off(IidEnabled), On(ItdEnabled), Set(ItdHighBound, 0.9), Set(ItdWidth, 0.15), Set(Acuity, 0.9),
        On(ItdFill)}},
    // Air round a voice whose fundamentals stay in the middle.
    {"Vox Space", {
        Set(IidWidth, 0.4), Bands(4), Set(IidFocusLower, 0.55), Set(IidFocusUpper, 0.85), On(ItdEnabled),
        Set(ItdHighBound, 1), Set(ItdLowBound, 0.36), Set(ItdWidth, 0.45), Set(Acuity, 0.95)}},
    // Narrows an image that is too wide.
    {"Reign it all in", {
        Set(IidWidth, 0), Set(LinearWidth, 0.22), Off(IidEnabled), Set(ItdWidth, 0), Off(Link)}},
    // Bands jump from side to middle on the beat.
    {"Squarepusha", {
        Set(IidWidth, 1), Set(LinearWidth, 0.62), On(Dynamics), Set(IidFocusLower, 0.26),
        Set(IidFocusUpper, 0.7), On(ItdEnabled), Set(ItdHighBound, 0.95), Set(ItdWidth, 0.5),
        Set(Acuity, 0.3), Set(DynamicsSpeed, 1), Set(DynamicsDepth, 1), Shape(Waveform::Square),
        On(DynamicsTempoSync)}},
    {"Shifty", {
        Set(LinearWidth, 0.97), On(Dynamics), Set(Acuity, 0.5), Set(DynamicsSpeed, 1),
        Set(DynamicsDepth, 0.755), Set(DynamicsShape, 0.86)}},
    {"Analyser", {
        Set(IidWidth, 0), Off(IidEnabled), Set(ItdWidth, 0), Set(Acuity, 0.58), Off(Link)}},
    // More of the side that is already there.
    {"Stereo in stereoer out", {
        Set(IidWidth, 0.35), Bands(8), Set(LinearWidth, 0.76), Set(IidFocusLower, 0.35),
        Set(IidFocusUpper, 0.9)}},
    {"Swung left", {
        Set(IidWidth, 0.82974), On(ItdEnabled), Set(ItdHighBound, 0.89042), Set(ItdWidth, 1),
        Set(Acuity, 0.505), Off(Link), On(ItdFill), Set(Balance, 0.44444)}},
    // Only the top octaves spread, which is heard as sheen.
    {"Exciter", {
        Set(IidWidth, 1), Set(LinearWidth, 0.54), Set(IidFocusLower, 0.7), Set(IidFocusUpper, 0.97),
        On(ItdEnabled), Set(ItdHighBound, 1), Set(ItdLowBound, 0.55), Set(ItdWidth, 1), Set(Acuity, 0.03)}},
    // Just enough to be missed when it is gone.
    {"Gentle", {
        Set(IidWidth, 0.3), Bands(6), Set(LinearWidth, 0.53), Set(IidFocusLower, 0.3),
        Set(IidFocusUpper, 0.75), On(ItdEnabled), Set(ItdHighBound, 0.9), Set(ItdWidth, 0.2),
        Set(Acuity, 0.45)}},
    {"Oi oi!", {
        Set(IidResolution, 0.66667), Set(LinearWidth, 0.67), On(PhaseInvert), On(Dynamics),
        Set(DynamicsSpeed, 0.845), Set(DynamicsDepth, 0.9), On(DynamicsTempoSync), On(ItdFill),
        Set(Balance, 0.51795)}},
    // Wide above 500 Hz, untouched below.
    {"Get out of my bass", {
        Set(IidWidth, 1), Set(IidFocusLower, 0.46), Set(IidFocusUpper, 0.9), Set(IidLowBound, 0.46),
        On(ItdEnabled), Set(ItdHighBound, 1), Set(ItdLowBound, 0.3), Set(ItdWidth, 0.8), Set(Acuity, 0.4)}},
    // The middle goes out of phase, and in mono it is gone.
    {"Bye bye", {
        Set(IidWidth, 0.25), Bands(3), Set(LinearWidth, 0.52), On(PhaseInvert), Set(IidFocusLower, 0.4),
        Set(IidFocusUpper, 0.8)}},
    // Strummed: the body stays, the strings open up.
    {"Ac Guit 1", {
        Set(IidWidth, 0.7), Bands(8), Set(LinearWidth, 0.56), Set(IidFocusLower, 0.36),
        Set(IidFocusUpper, 0.8), On(ItdEnabled), Set(ItdHighBound, 1), Set(ItdLowBound, 0.38),
        Set(ItdWidth, 0.35), Set(Acuity, 0.28)}},
    // Picked: neighbouring notes fall to different sides.
    {"Ac Guit 2", {
        Set(IidWidth, 1), Set(LinearWidth, 0.6), Set(IidFocusLower, 0.28), Set(IidFocusUpper, 0.58),
        On(IidInvert)}},
    // Overheads: cymbals wide, kick and snare in place.
    {"Drum 1", {
        Set(IidWidth, 0.5), Bands(5), Set(LinearWidth, 0.72), Set(IidFocusLower, 0.6),
        Set(IidFocusUpper, 0.95), On(ItdEnabled), Set(ItdHighBound, 1), Set(ItdLowBound, 0.52),
        Set(ItdWidth, 0.5), Set(Acuity, 0.18)}},
    // Room: toms across the stage, with a short slap.
    {"Drum 2", {
        Set(IidWidth, 0.85), Bands(4), Set(LinearWidth, 0.62), Set(IidFocusLower, 0.26),
        Set(IidFocusUpper, 0.52), On(ItdEnabled), Set(ItdHighBound, 0.88), Set(ItdLowBound, 0.2),
        Set(ItdWidth, 0.35), Set(Acuity, 0.36), On(ItdFill)}},
    // Rhythm: close to a second take.
    {"El Guit 1", {
        Set(IidWidth, 0.5), Bands(6), Set(IidFocusLower, 0.35), Set(IidFocusUpper, 0.72), On(ItdEnabled),
        Set(ItdHighBound, 0.99), Set(ItdLowBound, 0.14), Set(ItdWidth, 0.75), Set(Acuity, 0.88)}},
    // Lead: centred, with moving edges.
    {"El Guit 2", {
        Set(IidWidth, 0.8), Bands(7), On(Dynamics), Set(IidFocusLower, 0.42), Set(IidFocusUpper, 0.76),
        On(IidInvert), On(ItdEnabled), Set(ItdHighBound, 0.97), Set(ItdLowBound, 0.32), Set(ItdWidth, 0.4),
        Set(Acuity, 0.48), Set(DynamicsSpeed, 0.78), Set(DynamicsDepth, 0.45)}},
    // A little more side and no delay, so transients stay as they are.
    {"Mastering 1", {
        Set(IidWidth, 0.3), Set(LinearWidth, 0.61), Set(IidFocusLower, 0.36), Set(IidFocusUpper, 0.92),
        Set(IidLowBound, 0.36)}},
    // A firmer middle under a wider top.
    {"Mastering 2", {
        Set(IidWidth, 0.12), Bands(8), Set(LinearWidth, 0.44), Set(IidFocusLower, 0.5),
        Set(IidFocusUpper, 0.95), On(ItdEnabled), Set(ItdHighBound, 1), Set(ItdLowBound, 0.48),
        Set(ItdWidth, 0.42), Set(Acuity, 0.22)}},
    // Opens a crowded midrange.
    {"Mix 1", {
        Set(IidWidth, 0.6), Set(LinearWidth, 0.66), Set(IidFocusLower, 0.38), Set(IidFocusUpper, 0.74),
        Set(IidLowBound, 0.38), On(IidInvert)}},
    // Depth as well as width.
    {"Mix 2", {
        Set(IidWidth, 0.35), Bands(7), Set(LinearWidth, 0.6), Set(IidFocusLower, 0.33),
        Set(IidFocusUpper, 0.85), On(ItdEnabled), Set(ItdHighBound, 0.96), Set(ItdLowBound, 0.24),
        Set(ItdWidth, 0.42), Set(Acuity, 0.7)}},
    // Like a close pair of microphones.
    {"Mo to St Ac Guit 1", {
        Set(IidWidth, 0.8), Set(IidFocusLower, 0.3), Set(IidFocusUpper, 0.78), On(ItdEnabled),
        Set(ItdHighBound, 1), Set(ItdLowBound, 0.26), Set(ItdWidth, 0.5), Set(Acuity, 0.16)}},
    // Like a spaced pair in a small room.
    {"Mo to St Ac Guit 2", {
        Set(IidWidth, 0.6), Bands(7), Set(IidFocusLower, 0.3), Set(IidFocusUpper, 0.7), On(IidInvert),
        On(ItdEnabled), Set(ItdHighBound, 1), Set(ItdLowBound, 0.16), Set(ItdWidth, 0.6), Set(Acuity, 0.66),
        On(ItdFill)}},
    // Two cabinets.
    {"Mo to St El Guit 1", {
        Set(IidWidth, 1), Bands(8), Set(IidFocusLower, 0.3), Set(IidFocusUpper, 0.66), On(ItdEnabled),
        Set(ItdHighBound, 0.98), Set(ItdLowBound, 0.18), Set(ItdWidth, 0.55), Set(Acuity, 0.34)}},
    // A double: the left side comes 12 ms late.
    {"Mo to St El Guit 2", {
        Set(IidWidth, 0.45), Bands(5), Set(PhaseShift, 0.52), Set(IidFocusLower, 0.34),
        Set(IidFocusUpper, 0.7), On(IidInvert)}},
    // A rotating speaker at its slow setting.
    {"Mo to St El Guit 3", {
        Set(IidWidth, 0.9), Bands(9), On(Dynamics), Set(IidFocusLower, 0.3), Set(IidFocusUpper, 0.72),
        On(ItdEnabled), Set(ItdHighBound, 0.99), Set(ItdLowBound, 0.2), Set(ItdWidth, 0.7), Set(Acuity, 0.54),
        Set(DynamicsSpeed, 0.95), Set(DynamicsDepth, 0.55), Shape(Waveform::Triangle)}},
    // Solo: spread by level alone, so that chords keep their tone.
    {"Piano 1", {
        Set(IidWidth, 0.75), Set(LinearWidth, 0.55), Set(IidFocusLower, 0.26), Set(IidFocusUpper, 0.7),
        Set(IidLowBound, 0.26)}},
    // In a band: leaves the middle to the voice.
    {"Piano 2", {
        Set(IidWidth, 0.55), Bands(9), Set(LinearWidth, 0.68), Set(IidFocusLower, 0.3),
        Set(IidFocusUpper, 0.8), On(IidInvert), On(ItdEnabled), Set(ItdHighBound, 0.92),
        Set(ItdLowBound, 0.18), Set(ItdWidth, 0.45), Set(Acuity, 0.42)}},
    // A still, even wall.
    {"Synth Pad 1", {
        Set(IidWidth, 1), Set(LinearWidth, 0.6), Set(IidFocusLower, 0.26), Set(IidFocusUpper, 0.88),
        On(IidInvert), On(ItdEnabled), Set(ItdHighBound, 1), Set(ItdLowBound, 0.1), Set(ItdWidth, 0.65),
        Set(Acuity, 0.74)}},
    // Wanders and never repeats.
    {"Synth Pad 2", {
        Set(IidWidth, 1), Bands(8), Set(LinearWidth, 0.64), On(Dynamics), Set(IidFocusLower, 0.26),
        Set(IidFocusUpper, 0.68), On(ItdEnabled), Set(ItdHighBound, 0.93), Set(ItdLowBound, 0.2),
        Set(ItdWidth, 0.5), Set(Acuity, 0.6), Set(DynamicsSpeed, 0.72), Set(DynamicsDepth, 0.8),
        Shape(Waveform::RandomRamp), On(ItdFill)}},
    {"Synth Pad 3", {
        Set(IidWidth, 0.86763), Set(IidResolution, 0.44444), Set(LinearWidth, 0.56605),
        Set(IidFocusLower, 0.30843), Set(IidFocusUpper, 0.82981), Set(IidLowBound, 0.2671),
        Set(IidHighBound, 0.92209), On(ItdEnabled), Set(ItdHighBound, 0.83657), Set(ItdLowBound, 0.18912),
        Set(ItdWidth, 0.85519), Set(Acuity, 0.815), Set(AutoLevelLeft, 0.48295),
        Set(AutoLevelRight, 0.49151)}},
};
// clang-format on

}  // namespace

std::span<const Preset> FactoryPresets() {
    return kPresets;
}
