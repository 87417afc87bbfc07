#pragma once

#include <functional>
#include <vector>

#include "Helpers/effect/ParamIds.h"

/// The history of one setting, as steps that are undone and redone whole. A step is one entry, or several
/// between a `kUndoGroupBegin` and a `kUndoGroupEnd`; every entry holds the value that replaying it restores.
///
/// A step is complete in the ring even while it still grows, so the markers pair up whenever the ring is
/// copied, put aside or replayed. A full ring forgets its oldest steps whole. Only construction allocates.
class UndoRing {
public:
    static constexpr int kSize = 10000;
    static constexpr int kCapacity = kSize - 1;

    /// Gives a parameter a value and answers the one that it had.
    using Exchange = std::function<float(int id, float value)>;

    /// Notes the value that a parameter had before a change, and drops what could have been redone. Changes
    /// join one step until `EndStep`; a step keeps only the first value of each parameter.
    void Record(ParamValue before);
    void EndStep() { m_nGrowingEntries = 0; }
    void Clear();

    bool CanUndo() const { return m_nUndoEntries > 0; }
    bool CanRedo() const { return m_nRedoEntries > 0; }
    void Undo(const Exchange& exchange);
    void Redo(const Exchange& exchange);

    /// The entries that can be undone, markers included.
    int UndoEntries() const { return m_nUndoEntries; }

private:
    /// `offset` counts from the write position: -1 is the newest entry to undo, 0 the first to redo.
    ParamValue& At(int offset);
    /// The entries of the step that has one end at `offset` and extends in `direction` (1 or -1).
    int StepLength(int offset, int direction);
    void Replay(int offset, int direction, const Exchange& exchange);
    bool GrowingStepHolds(int id);
    void Append(ParamValue entry);
    ParamValue TakeBack();
    void Advance(int entries);

    std::vector<ParamValue> m_entries = std::vector<ParamValue>(kSize);
    int m_nPosition = 0;
    int m_nUndoEntries = 0;
    int m_nRedoEntries = 0;
    int m_nGrowingEntries = 0;  // of the newest step, while it takes more
};
