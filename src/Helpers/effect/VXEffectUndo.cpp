#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/effect/VXEffect.h"

VX_SOURCE_STAMP();

bool VXEffect::beginEdit(int id) {
    return Guarded([&] {
        if (id == kUndoTag || id == kRedoTag) {
            m_bUndoRedoHeld = true;
            id == kUndoTag ? Undo() : Redo();
        } else {
            StoreUndoPoint(kUndoGroupBegin, 0.0f);
        }
        return AudioEffectX::beginEdit(id);
    });
}

bool VXEffect::endEdit(int id) {
    return Guarded([&] {
        if (id == kUndoTag || id == kRedoTag) {
            m_bUndoRedoHeld = false;
        } else {
            StoreUndoPoint(kUndoGroupEnd, 0.0f);
        }
        return AudioEffectX::endEdit(id);
    });
}

void VXEffect::StoreUndoPoint(int id, float value) {
    if (id == kUndoGroupBegin) {
        m_programs.BeginGesture();
    } else if (id == kUndoGroupEnd) {
        m_programs.EndGesture();
    } else if (IsProgramParam(id)) {
        m_programs.Record({id, value});
        CheckForChangeCanUndoOrRedo();
    }
}

void VXEffect::Undo() {
    Replay(&ProgramStore::Undo);
}

void VXEffect::Redo() {
    Replay(&ProgramStore::Redo);
}

void VXEffect::Replay(std::vector<int> (ProgramStore::*replay)()) {
    Guarded([&] {
        const ProgramStore::Restoring restoring(m_programs);
        for (const int id : (m_programs.*replay)()) {
            Announce(id);
            TellHost(id);
        }
    });
    CheckForChangeCanUndoOrRedo();
}

void VXEffect::ClearUndos() {
    m_programs.ClearHistory();
    m_programs.RefreshCanUndoOrRedo();
    Guarded([&] { Notify(&EffectObserver::OnUndoStateChanged); });
}

void VXEffect::CheckForChangeCanUndoOrRedo() {
    if (m_programs.RefreshCanUndoOrRedo()) {
        Guarded([&] { Notify(&EffectObserver::OnUndoStateChanged); });
    }
}

void VXEffect::SwitchABProgram() {
    Guarded([&] {
        const ProgramStore::Restoring restoring(m_programs);
        m_programs.SwitchHalves();
        for (int id = 0; id < m_nCountB; ++id) {
            Announce(id);
        }
    });
    CheckForChangeCanUndoOrRedo();
}

void VXEffect::CopyAtoB() {
    m_programs.CopyAToB();
}
