#include "Tarvel/path/Fill.h"

#include <bit>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

// Fractions of the sample rate: at 44.1 kHz the bands lie at 733 Hz and 3644 Hz.
constexpr float kLeftBand = 0.016625f;
constexpr float kRightBand = 0.082625f;
constexpr float kBandwidth = 0.01f;

}  // namespace

Fill::Fill() {
    m_filters.TuneLane(kRejectLeft, DesignBandReject(kLeftBand, kBandwidth));
    m_filters.TuneLane(kRejectRight, DesignBandReject(kRightBand, kBandwidth));
    m_filters.TuneLane(kPassLeft, DesignBandPass(kLeftBand, kBandwidth));
    m_filters.TuneLane(kPassRight, DesignBandPass(kRightBand, kBandwidth));
}

void Fill::Process(Run run, float mix) {
    // At the full mix the dry share is a product with 0, which changes nothing.
    if (mix == 1) {
        Split(run, [](Stereo /*dry*/, Stereo filled) { return filled; });
    } else {
        Split(run, [mix](Stereo dry, Stereo filled) { return Crossfade(dry, filled, mix); });
    }
}

template <class Mix>
void Fill::Split(Run run, Mix mix) {
    // The two channels of a frame move as one pair of lanes.
    Section<Lanes> filters = m_filters;
    Pair rest{};
    m_line.ProcessRun(
        run.size(),
        [&](std::size_t i) {
            const auto frame = std::bit_cast<Pair>(run[i]);
            const Lanes split = filters.Process(__builtin_shufflevector(frame, frame, 0, 1, 0, 1));
            rest = __builtin_shufflevector(split, split, kRejectLeft, kRejectRight);
            return __builtin_shufflevector(split, split, kPassLeft, kPassRight);
        },
        [&](std::size_t i, Pair late) { run[i] = mix(run[i], std::bit_cast<Stereo>(late + rest)); });
    m_filters = filters;
}
