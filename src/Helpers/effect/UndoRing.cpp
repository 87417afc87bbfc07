#include "Helpers/effect/UndoRing.h"

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

constexpr int kMarkersPerGroup = 2;
static_assert(kMaxProgramParams + kMarkersPerGroup < UndoRing::kCapacity,
              "a step never has to forget itself");

bool IsMarker(const ParamValue& entry) {
    return entry.id == kUndoGroupBegin || entry.id == kUndoGroupEnd;
}

}  // namespace

void UndoRing::Record(ParamValue before) {
    if (GrowingStepHolds(before.id)) {
        return;
    }
    m_nRedoEntries = 0;
    if (m_nGrowingEntries == 0) {
        Append(before);
        return;
    }

    const ParamValue newest = TakeBack();
    if (!IsMarker(newest)) {  // a lone entry becomes a group
        Append({kUndoGroupBegin});
        Append(newest);
    }
    Append(before);
    Append({kUndoGroupEnd});
}

void UndoRing::Clear() {
    m_nPosition = m_nUndoEntries = m_nRedoEntries = m_nGrowingEntries = 0;
}

void UndoRing::Undo(const Exchange& exchange) {
    if (CanUndo()) {
        Replay(-1, -1, exchange);
    }
}

void UndoRing::Redo(const Exchange& exchange) {
    if (CanRedo()) {
        Replay(0, 1, exchange);
    }
}

void UndoRing::Replay(int offset, int direction, const Exchange& exchange) {
    const int distance = direction * StepLength(offset, direction);
    for (int i = 0; i != distance; i += direction) {
        if (ParamValue& entry = At(offset + i); !IsMarker(entry)) {
            entry.value = exchange(entry.id, entry.value);
        }
    }
    Advance(distance);
    m_nRedoEntries -= distance;
    EndStep();
}

ParamValue& UndoRing::At(int offset) {
    return m_entries[(m_nPosition + offset + kSize) % kSize];
}

int UndoRing::StepLength(int offset, int direction) {
    if (!IsMarker(At(offset))) {
        return 1;
    }
    int otherMarker = 1;
    while (!IsMarker(At(offset + direction * otherMarker))) {
        ++otherMarker;
    }
    return otherMarker + 1;
}

bool UndoRing::GrowingStepHolds(int id) {
    for (int offset = -m_nGrowingEntries; offset < 0; ++offset) {
        if (At(offset).id == id) {
            return true;
        }
    }
    return false;
}

void UndoRing::Append(ParamValue entry) {
    if (m_nUndoEntries == kCapacity) {
        m_nUndoEntries -= StepLength(-m_nUndoEntries, 1);
    }
    At(0) = entry;
    Advance(1);
    ++m_nGrowingEntries;
}

ParamValue UndoRing::TakeBack() {
    Advance(-1);
    --m_nGrowingEntries;
    return At(0);
}

void UndoRing::Advance(int entries) {
    m_nPosition = (m_nPosition + entries + kSize) % kSize;
    m_nUndoEntries += entries;
}
