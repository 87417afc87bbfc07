#include "Helpers/effect/ProgramStore.h"

#include <algorithm>
#include <utility>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"

VX_SOURCE_STAMP();

ProgramStore::Step::Step(ProgramStore& store) : m_store(store) {
    const VXUI::ScopedLock hold(&m_store.m_lock);
    ++m_store.m_nOpenSteps;
}

ProgramStore::Step::~Step() {
    const VXUI::ScopedLock hold(&m_store.m_lock);
    --m_store.m_nOpenSteps;
    m_store.EndStepUnlessHeld();
}

ProgramStore::Restoring::Restoring(ProgramStore& store) : m_store(store) {
    const VXUI::ScopedLock hold(&m_store.m_lock);
    m_pNext = std::exchange(m_store.m_pRestoring, this);
}

ProgramStore::Restoring::~Restoring() {
    const VXUI::ScopedLock hold(&m_store.m_lock);
    Restoring** link = &m_store.m_pRestoring;
    while (*link != this) {
        link = &(*link)->m_pNext;
    }
    *link = m_pNext;
}

ProgramStore::ProgramStore(std::atomic<int>& current, int countA, int countB)
    : m_nCountA(countA), m_nCountB(countB), m_nCurrent(current) {
    CopyText(m_default.name, "Default");
}

void ProgramStore::AddPreset(const VXPreset& preset, bool toFactoryBank) {
    (toFactoryBank ? m_factory : m_live).Add(m_default, preset);
}

void ProgramStore::FillUserPrograms(bool copyFirstProgram) {
    m_live.FillWithUserPrograms(copyFirstProgram && m_live.Count() > 0 ? m_live[0] : m_default);
}

bool ProgramStore::Set(int id, float value, bool undoable) {
    const VXUI::ScopedLock hold(&m_lock);
    if (IsCallerRestoring()) {
        return false;
    }
    Change(id, value, undoable);
    EndStepUnlessHeld();
    return true;
}

void ProgramStore::Replace(int id, float expected, float value) {
    m_live[m_nCurrent].values[id].compare_exchange_strong(expected, value);
}

void ProgramStore::Select(int index) {
    const VXUI::ScopedLock hold(&m_lock);
    CopyProgram(m_shadow, m_live[m_nCurrent]);
    m_nCurrent = index;
    ClearHistory();
}

void ProgramStore::LoadFactory(int index, const ParamSet& undoable) {
    const VXUI::ScopedLock hold(&m_lock);
    const VXProgram& record = m_factory[index];
    m_live[m_nCurrent].name = record.name;
    for (int id = 0; id < m_nCountA + m_nCountB; ++id) {
        Change(id, record.values[id], undoable[id]);
    }
    EndStepUnlessHeld();
}

void ProgramStore::Rename(std::string_view name) {
    const VXUI::ScopedLock hold(&m_lock);
    CopyText(m_live[m_nCurrent].name, name);
}

void ProgramStore::GetName(int index, std::span<char> name) const {
    const VXUI::ScopedLock hold(&m_lock);
    CopyText(name, TextOf(m_live[index].name));
}

void ProgramStore::GetFactoryName(int index, std::span<char> name) const {
    CopyText(name, TextOf(m_factory[index].name));
}

void ProgramStore::SwitchHalves() {
    const VXUI::ScopedLock hold(&m_lock);
    Ring().EndStep();
    m_nHalf = 1 - m_nHalf;
    for (int id = 0; id < m_nCountB; ++id) {
        Exchange(m_nCountA + id, Exchange(id, Value(m_nCountA + id)));
    }
}

void ProgramStore::CopyAToB() {
    const VXUI::ScopedLock hold(&m_lock);
    for (int id = 0; id < m_nCountB; ++id) {
        Exchange(m_nCountA + id, Value(id));
    }
    UndoRing& other = m_rings[1 - m_nHalf];
    other = Ring();
    other.EndStep();
}

void ProgramStore::EndGesture() {
    const VXUI::ScopedLock hold(&m_lock);
    m_bInGesture = false;
    EndStepUnlessHeld();
}

void ProgramStore::Record(ParamValue before) {
    const VXUI::ScopedLock hold(&m_lock);
    if (!IsCallerRestoring()) {
        Ring().Record(before);
        EndStepUnlessHeld();
    }
}

std::vector<int> ProgramStore::Replay(void (UndoRing::*replay)(const UndoRing::Exchange&)) {
    // Whatever may allocate comes before the lock, which the audio thread also takes.
    std::vector<int> restored;
    restored.reserve(m_nCountA + m_nCountB);
    const UndoRing::Exchange exchange = [&](int id, float value) {
        restored.push_back(id);
        return Exchange(id, value);
    };

    const VXUI::ScopedLock hold(&m_lock);
    (Ring().*replay)(exchange);
    return restored;
}

void ProgramStore::ClearHistory() {
    const VXUI::ScopedLock hold(&m_lock);
    std::ranges::for_each(m_rings, &UndoRing::Clear);
}

bool ProgramStore::RefreshCanUndoOrRedo() {
    const VXUI::ScopedLock hold(&m_lock);
    const bool changed = m_bCanUndo != Ring().CanUndo() || m_bCanRedo != Ring().CanRedo();
    m_bCanUndo = Ring().CanUndo();
    m_bCanRedo = Ring().CanRedo();
    return changed;
}

float ProgramStore::Exchange(int id, float value) {
    const float before = m_live[m_nCurrent].values[id].exchange(value);
    m_shadow.values[id] = before;
    return before;
}

void ProgramStore::Change(int id, float value, bool undoable) {
    const float before = Exchange(id, value);
    if (undoable && value != before) {
        Ring().Record({id, before});
    }
}

void ProgramStore::EndStepUnlessHeld() {
    if (m_nOpenSteps == 0 && !m_bInGesture) {
        Ring().EndStep();
    }
}

bool ProgramStore::IsCallerRestoring() const {
    for (const Restoring* scope = m_pRestoring; scope; scope = scope->m_pNext) {
        if (scope->m_thread == std::this_thread::get_id()) {
            return true;
        }
    }
    return false;
}
