#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "Helpers/base/Lock.h"
#include "Helpers/effect/ProgramBank.h"
#include "Helpers/effect/UndoRing.h"

/// An effect's programs, the two halves of the current one and the history of each half.
///
/// Any thread may call. Each operation moves values and history together under one lock, which is held for
/// microseconds and never across a call to anyone else. Values are read without it. Ids and indices must be
/// in range.
class ProgramStore {
public:
    using ParamSet = std::bitset<kMaxProgramParams>;

    /// While one lives, all changes join one undo step: a change and the product's reactions to it.
    class [[nodiscard]] Step {
    public:
        explicit Step(ProgramStore& store);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        ProgramStore& m_store;
    };

    /// While one lives, `Set` refuses the thread that made it, so that nothing that reacts to restored values
    /// can alter them or enter the history. Other threads go on as usual.
    class [[nodiscard]] Restoring {
    public:
        explicit Restoring(ProgramStore& store);
        ~Restoring();
        Restoring(const Restoring&) = delete;
        Restoring& operator=(const Restoring&) = delete;

    private:
        friend ProgramStore;

        ProgramStore& m_store;
        const std::thread::id m_thread = std::this_thread::get_id();
        Restoring* m_pNext = nullptr;
    };

    /// The store keeps the index of the current program in `current`.
    ProgramStore(std::atomic<int>& current, int countA, int countB);

    // Filling, before any other thread knows the store.
    void SetDefault(int id, float value) { m_default.values[id] = value; }
    void ResetShadow() { CopyProgram(m_shadow, m_default); }
    void AddPreset(const VXPreset& preset, bool toFactoryBank);
    void FillUserPrograms(bool copyFirstProgram);

    float Value(int id) const { return m_live[m_nCurrent].values[id]; }
    /// The value before the latest change.
    float Shadow(int id) const { return m_shadow.values[id]; }
    float Default(int id) const { return m_default.values[id]; }
    /// False when refused (see `Restoring`).
    bool Set(int id, float value, bool undoable);
    /// Past the history, and only if the value is still `expected`.
    void Replace(int id, float expected, float value);

    /// Also clears the history, which belongs to the outgoing program.
    void Select(int index);
    int FactoryCount() const { return m_factory.Count(); }
    /// Copies a factory record over the current program.
    void LoadFactory(int index, const ParamSet& undoable);
    void Rename(std::string_view name);
    void GetName(int index, std::span<char> name) const;
    void GetFactoryName(int index, std::span<char> name) const;

    int CurrentHalf() const { return m_nHalf; }
    void SwitchHalves();
    void CopyAToB();

    /// A gesture is one undo step. Neither call minds being repeated.
    void BeginGesture() { m_bInGesture = true; }
    void EndGesture();
    bool InGesture() const { return m_bInGesture; }
    void Record(ParamValue before);
    /// These answer the ids that were restored.
    std::vector<int> Undo() { return Replay(&UndoRing::Undo); }
    std::vector<int> Redo() { return Replay(&UndoRing::Redo); }
    void ClearHistory();

    bool CanUndo() const { return m_bCanUndo; }
    bool CanRedo() const { return m_bCanRedo; }
    /// Brings the two answers above up to date; true when either changed.
    bool RefreshCanUndoOrRedo();

private:
    std::vector<int> Replay(void (UndoRing::*replay)(const UndoRing::Exchange&));

    // With the lock held.
    UndoRing& Ring() { return m_rings[m_nHalf]; }
    float Exchange(int id, float value);
    void Change(int id, float value, bool undoable);
    void EndStepUnlessHeld();
    bool IsCallerRestoring() const;

    const int m_nCountA;
    const int m_nCountB;
    VXProgram m_default;
    ProgramBank m_factory;

    // Whoever writes anything below holds the lock, but for `Replace` and `BeginGesture`.
    mutable VXUI::Lock m_lock;
    ProgramBank m_live;
    VXProgram m_shadow;
    std::array<UndoRing, 2> m_rings;
    Restoring* m_pRestoring = nullptr;  // a list of all that live
    int m_nOpenSteps = 0;
    std::atomic<int>& m_nCurrent;
    std::atomic<int> m_nHalf{0};
    std::atomic<bool> m_bInGesture{false};
    std::atomic<bool> m_bCanUndo{false};
    std::atomic<bool> m_bCanRedo{false};
};
