#pragma once

#include <array>
#include <atomic>

#include "Tarvel/path/BandPlan.h"
#include "Tarvel/path/Section.h"
#include "Tarvel/path/Stereo.h"

/// Widening by level difference (IID). Each channel runs through a chain of notches, and gets added what
/// band-passes pick from its input at the frequencies of the other channel's notches.
///
/// A new plan is never switched to. The modulation dies away, every band returns to full weight, and then
/// one band at a time is faded in, out, or over to a new tuning.
class BandSet {
public:
    /// Weights head for their goals over this many frames.
    static constexpr int kWeightRampFrames = 256;

    /// Writes `run` from `dry`, which it may be. At most `kLongestRun` frames.
    void Process(ConstRun dry, Run run, float mix);

    void SetPlan(const BandPlan& plan);
    /// Once in `kGlideFrames`: ends the running fade and starts the next one that the plan needs.
    void StepTowardPlan();

    /// True when the bands are as planned, and so may be modulated.
    bool IsSettled() const { return m_state == State::Settled; }
    /// For any thread.
    int ActiveCount() const { return m_nActive; }

    /// At each dynamics step, one of these two: `Modulate` for each active band, or `Rest`.
    void Modulate(int band, float weight);
    void Rest();

private:
    enum class State { Settled, ChangePending, RestoringWeights, Changing };

    struct Slot {
        Section<Lanes> filters;
        BandTuning tuning;
    };

    struct Weight {
        float value = 1;
        float step = 0;  ///< for each frame
    };

    /// One spare, for the new filters of a band that is being re-tuned.
    static constexpr int kSlotCount = kMaxBands + 1;
    static constexpr int kNone = -1;

    class RunningBand;

    /// `in` may be `out`; `dry` is what the first slot took in.
    void RunSlot(int slot, std::span<const Lanes> dry, std::span<const Lanes> in, std::span<Lanes> out);
    void RunTwoSlots(int slot, std::span<const Lanes> dry, std::span<const Lanes> in, std::span<Lanes> out);

    void FinishFade();
    void RemoveBand();
    void AddBand();
    void CheckNextBand();
    void RetuneBand(int band);
    static void Tune(Slot& slot, BandTuning tuning);
    static void NeutraliseLowBandFilters(Slot& slot);

    std::array<Slot, kSlotCount> m_slots{};
    std::array<Weight, kSlotCount> m_weights{};  ///< these stay in place when slots move
    BandPlan m_plan;
    State m_state = State::Settled;
    std::atomic<int> m_nActive{0};  // written by the audio thread
    bool m_bRetuning = false;       ///< the slot after the fading band holds its successor
    int m_nFadingBand = kNone;
    int m_nScanIndex = 0;
    int m_nScanCount = 0;
};
