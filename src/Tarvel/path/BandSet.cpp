#include "Tarvel/path/BandSet.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <utility>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/dsp/ChannelPair.h"

VX_SOURCE_STAMP();

namespace {

constexpr float kBandwidth = 0.001f;
/// A resonator tuned lower than this is wider than its own frequency.
constexpr float kLowestBandFrequency = 0.0012f;
/// After so many checks every band has been compared with the plan.
constexpr int kScansPerPlan = kMaxBands + 1;

/// How many frames the second band of a pair lags behind the first.
constexpr std::size_t kPairLead = 4;

}  // namespace

/// Borrows a slot for one loop, so that its state can live in registers.
class BandSet::RunningBand {
public:
    RunningBand(BandSet& set, int slot)
        : m_slot(set.m_slots[slot]),
          m_storedWeight(set.m_weights[slot]),
          m_filters(m_slot.filters),
          m_weight(Lanes{} + m_storedWeight.value),
          m_step(Lanes{} + m_storedWeight.step) {}

    ~RunningBand() {
        m_slot.filters = m_filters;
        m_storedWeight.value = m_weight[0];
    }

    /// The weight crossfades the notches into `signal`, and scales what the band-passes add to it. The pass
    /// lanes keep all of `signal`; a shuffle gives them their ones, where a mask would hold a register.
    Lanes Process(Lanes signal, Lanes dry) {
        const Lanes filtered = m_filters.Process(__builtin_shufflevector(signal, dry, 0, 1, 4, 5));
        const Lanes weight = std::exchange(m_weight, m_weight + m_step);
        const Lanes ones = Lanes{} + 1;
        const Lanes keep = __builtin_shufflevector(ones - weight, ones, kRejectLeft, kRejectRight,
                                                   4 + kPassLeft, 4 + kPassRight);
        return keep * signal + weight * filtered;
    }

private:
    Slot& m_slot;
    Weight& m_storedWeight;
    Section<Lanes> m_filters;
    Lanes m_weight;
    Lanes m_step;
};

void BandSet::Process(ConstRun dryRun, Run run, float mix) {
    const std::size_t frames = run.size();
    assert(frames <= kLongestRun);
    // The reject lanes carry the two channels down the chain of notches; the pass lanes gather the sums.
    std::array<Lanes, kLongestRun> input;
    std::array<Lanes, kLongestRun> signal;
    for (std::size_t i = 0; i < frames; ++i) {
        input[i] = __builtin_shufflevector(std::bit_cast<ChannelPair>(dryRun[i]), ChannelPair{}, 0, 1, 2, 3);
    }

    // The first slot starts from the input itself.
    const std::span<const Lanes> dry(input.data(), frames);
    const std::span<Lanes> out(signal.data(), frames);
    const int slotCount = m_nActive + (m_bRetuning ? 1 : 0);
    int slot = 0;
    for (; slot + 2 <= slotCount; slot += 2) {
        RunTwoSlots(slot, dry, slot == 0 ? dry : out, out);
    }
    if (slot < slotCount) {
        RunSlot(slot, dry, slot == 0 ? dry : out, out);
    } else if (slotCount == 0) {
        std::ranges::copy(dry, out.begin());
    }

    // Two frames at a time: the rejects of both, and the sums of both.
    const auto widened = [&signal](std::size_t i) {
        return __builtin_shufflevector(signal[i], signal[i + 1], kRejectLeft, kRejectRight, 4 + kRejectLeft,
                                       4 + kRejectRight) +
               __builtin_shufflevector(signal[i], signal[i + 1], kPassLeft, kPassRight, 4 + kPassLeft,
                                       4 + kPassRight);
    };
    std::size_t i = 0;
    // At the full mix the dry share is a product with 0, which changes nothing.
    if (mix == 1) {
        for (; i + 2 <= frames; i += 2) {
            StoreLanes(widened(i), &run[i].left);
        }
    } else {
        for (; i + 2 <= frames; i += 2) {
            StoreLanes(Crossfade(LoadLanes(&dryRun[i].left), widened(i), mix), &run[i].left);
        }
    }
    if (i < frames) {
        const Stereo last = Stereo{signal[i][kRejectLeft], signal[i][kRejectRight]} +
                            Stereo{signal[i][kPassLeft], signal[i][kPassRight]};
        run[i] = mix == 1 ? last : Crossfade(dryRun[i], last, mix);
    }
}

void BandSet::RunSlot(int slot, std::span<const Lanes> dry, std::span<const Lanes> in, std::span<Lanes> out) {
    RunningBand band(*this, slot);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = band.Process(in[i], dry[i]);
    }
}

// A section waits on its own last output, so two cost little more than one. The second works on what the
// first gave a few frames before, so that neither waits for the other.
void BandSet::RunTwoSlots(int slot, std::span<const Lanes> dry, std::span<const Lanes> in,
                          std::span<Lanes> out) {
    RunningBand first(*this, slot);
    RunningBand second(*this, slot + 1);
    const std::size_t frames = out.size();
    const std::size_t lead = std::min(kPairLead, frames);
    for (std::size_t i = 0; i < lead; ++i) {
        out[i] = first.Process(in[i], dry[i]);
    }
    for (std::size_t i = lead; i < frames; ++i) {
        const Lanes late = second.Process(out[i - lead], dry[i - lead]);
        out[i] = first.Process(in[i], dry[i]);
        out[i - lead] = late;
    }
    for (std::size_t i = frames - lead; i < frames; ++i) {
        out[i] = second.Process(out[i], dry[i]);
    }
}

void BandSet::Modulate(int band, float weight) {
    m_weights[band].step = (weight - m_weights[band].value) / kWeightRampFrames;
}

void BandSet::Rest() {
    if (m_state == State::Changing) {
        return;
    }
    for (int band = 0; band < m_nActive; ++band) {
        Modulate(band, 1);
    }
    if (m_state == State::ChangePending) {
        m_state = State::RestoringWeights;
    } else if (m_state == State::RestoringWeights) {
        m_weights.fill({});
        m_state = State::Changing;
    }
}

void BandSet::SetPlan(const BandPlan& plan) {
    m_plan = plan;
    m_nScanCount = 0;
}

void BandSet::StepTowardPlan() {
    FinishFade();
    if (m_nActive == m_plan.count && m_nScanCount == kScansPerPlan) {
        m_state = State::Settled;
    } else if (m_state == State::Settled) {
        m_state = State::ChangePending;
    }
    if (m_state != State::Changing) {
        return;
    }
    if (m_nActive > m_plan.count) {
        RemoveBand();
    } else if (m_nActive < m_plan.count) {
        AddBand();
    } else {
        CheckNextBand();
    }
}

void BandSet::FinishFade() {
    if (m_nFadingBand == kNone) {
        return;
    }
    const int band = std::exchange(m_nFadingBand, kNone);
    m_weights[band].step = 0;
    if (std::exchange(m_bRetuning, false)) {
        // The successor takes the band's place, and the old filters become the spare.
        std::rotate(m_slots.begin() + band, m_slots.begin() + band + 1, m_slots.begin() + m_nActive + 1);
        m_weights[band].value = m_weights[m_nActive].value = 1;
        m_weights[band + 1].step = 0;
    }
}

void BandSet::RemoveBand() {
    if (Weight& last = m_weights[m_nActive - 1]; last.value == 0) {
        last.value = 1;
        --m_nActive;
    }
    if (m_nActive > m_plan.count) {
        m_nFadingBand = m_nActive - 1;
        m_weights[m_nFadingBand].step = -m_weights[m_nFadingBand].value * kFadeStep;
    }
}

void BandSet::AddBand() {
    m_nFadingBand = m_nActive++;
    Tune(m_slots[m_nFadingBand], m_plan.bands[m_nFadingBand]);
    m_weights[m_nFadingBand] = {0, kFadeStep};
}

void BandSet::CheckNextBand() {
    ++m_nScanCount;
    if (++m_nScanIndex >= m_plan.count) {
        m_nScanIndex = 0;
    }
    if (m_plan.count > 0 && m_slots[m_nScanIndex].tuning != m_plan.bands[m_nScanIndex]) {
        RetuneBand(m_nScanIndex);
    }
}

void BandSet::RetuneBand(int band) {
    const int successor = band + 1;
    std::shift_right(m_slots.begin() + successor, m_slots.begin() + m_nActive + 1, 1);
    m_slots[successor] = {};
    Tune(m_slots[successor], m_plan.bands[band]);
    m_weights[band] = {1, -kFadeStep};
    m_weights[successor] = {0, kFadeStep};
    m_nFadingBand = band;
    m_bRetuning = true;
}

void BandSet::Tune(Slot& slot, BandTuning tuning) {
    slot.tuning = tuning;
    slot.filters.TuneLane(kRejectLeft, DesignBandReject(tuning.toRight, kBandwidth));
    slot.filters.TuneLane(kPassRight, DesignBandPass(tuning.toRight, kBandwidth));
    slot.filters.TuneLane(kRejectRight, DesignBandReject(tuning.toLeft, kBandwidth));
    slot.filters.TuneLane(kPassLeft, DesignBandPass(tuning.toLeft, kBandwidth));
    NeutraliseLowBandFilters(slot);
}

// Too low a band is left out of the sound: its notches pass the signal and its band-passes add nothing.
// A band-pass that let everything through would add the whole input once more for each such band.
void BandSet::NeutraliseLowBandFilters(Slot& slot) {
    constexpr SectionCoefficients kPassThrough;
    constexpr SectionCoefficients kSilence{.a0 = 0};
    if (slot.tuning.toRight < kLowestBandFrequency) {
        slot.filters.TuneLane(kRejectLeft, kPassThrough);
        slot.filters.TuneLane(kPassRight, kSilence);
    }
    if (slot.tuning.toLeft < kLowestBandFrequency) {
        slot.filters.TuneLane(kRejectRight, kPassThrough);
        slot.filters.TuneLane(kPassLeft, kSilence);
    }
}
