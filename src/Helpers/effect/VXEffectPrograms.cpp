#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/effect/VXEffect.h"

VX_SOURCE_STAMP();

void VXEffect::setProgram(int index) {
    if (index < 0 || index >= numPrograms) {
        return;
    }
    Guarded([&] {
        m_programs.Select(index);
        RefreshAllParameters();
        ClearUndos();
        Notify(&EffectObserver::OnProgramNameChanged);
    });
}

void VXEffect::StepProgram(int distance) {
    Guarded([&] {
        setProgram((getProgram() + distance + numPrograms) % numPrograms);
        updateDisplay();
    });
}

void VXEffect::setProgramName(std::string_view name) {
    m_programs.Rename(name);
    Guarded([&] { AnnounceProgramName(); });
}

void VXEffect::AnnounceProgramName() {
    updateDisplay();
    Notify(&EffectObserver::OnProgramNameChanged);
}

void VXEffect::getProgramName(std::span<char> name) const {
    m_programs.GetName(curProgram, name);
}

bool VXEffect::getProgramNameIndexed(int /*category*/, int index, std::span<char> name) const {
    if (index < 0 || index >= numPrograms) {
        return false;
    }
    m_programs.GetName(index, name);
    return true;
}

bool VXEffect::GetFactoryPresetName(int index, std::span<char> name) const {
    if (index < 0 || index >= GetFactoryPresetCount()) {
        return false;
    }
    m_programs.GetFactoryName(index, name);
    return true;
}

void VXEffect::LoadFactoryPreset(int index) {
    if (index < 0 || index >= GetFactoryPresetCount()) {
        return;
    }
    Guarded([&] {
        ProgramStore::ParamSet undoable;
        for (int id = 0; id < numParams; ++id) {
            undoable[id] = IsUndoableParameter(id);
        }
        const ProgramStore::Step step(m_programs);
        m_programs.LoadFactory(index, undoable);
        AnnounceProgramName();
        RefreshAllParameters();
        CheckForChangeCanUndoOrRedo();
    });
}
