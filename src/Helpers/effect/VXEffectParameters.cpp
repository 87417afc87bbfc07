#include <cmath>

#include "Helpers/base/ColorTables.h"
#include "Helpers/base/Guard.h"
#include "Helpers/base/Numeric.h"
#include "Helpers/base/PersistentStorage.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/effect/VXEffect.h"

VX_SOURCE_STAMP();

namespace {

/// The settings store keeps integers.
constexpr float kStoredUnit = 1048576.0f;

int ToStored(float value) {
    return Truncate(value * kStoredUnit);
}

}  // namespace

EParamKind VXEffect::GetParamKind(int id) const {
    if (IsProgramParam(id)) {
        return EParamKind::Program;
    }
    if (m_persistent.Has(id)) {
        return EParamKind::Persistent;
    }
    return m_transient.Has(id) ? EParamKind::Transient : EParamKind::Invalid;
}

bool VXEffect::IsParameterIndexInRange(int index) const {
    return index >= 0 && index < kMaxProgramParams;
}

float VXEffect::GetParamById(int id) const {
    if (IsProgramParam(id)) {
        return m_programs.Value(id);
    }
    return m_persistent.Has(id) ? GetPersistentParam(id) : GetTransientParam(id);
}

int VXEffect::GetParamInt(int id, int steps) const {
    return ValueToIndex(GetParamById(id), steps);
}

float VXEffect::GetParamDefault(int id) const {
    if (IsProgramParam(id)) {
        return m_programs.Default(id);
    }
    return m_persistent.Has(id) ? m_persistent.Default(id) : m_transient.Default(id);
}

CColor VXEffect::GetParameterLookupColor(int id) const {
    return CLookupColorUser::GetLookupColor(getParameter(id));
}

void VXEffect::SetParamDefault(int id, float value) {
    if (IsProgramParam(id)) {
        m_programs.SetDefault(id, value);
    }
}

void VXEffect::InitPersistentParam(int id, const char* key, float defaultValue) {
    const int stored = QueryStoredIntOrDefault(key, ToStored(defaultValue));
    m_persistent.Declare(id, key, defaultValue, static_cast<float>(stored) / kStoredUnit);
}

void VXEffect::InitTransientParam(int id, const char* key, float defaultValue) {
    m_transient.Declare(id, key, defaultValue, defaultValue);
}

void VXEffect::SetPersistentParam(int id, float value) {
    if (m_persistent.Has(id) && m_persistent[id].value.exchange(value) != value) {
        CPersistentStorage::StoreProductInt(m_persistent[id].key, ToStored(value));
    }
}

void VXEffect::SetTransientParam(int id, float value) {
    if (m_transient.Has(id)) {
        m_transient[id].value = value;
    }
}

void VXEffect::ReplaceParamSilently(int id, float expected, float value) {
    if (IsProgramParam(id)) {
        m_programs.Replace(id, expected, value);
    }
}

void VXEffect::setParameter(int id, float value) {
    const EParamKind kind = GetParamKind(id);
    // A NaN from a broken host is no value: kept, it would end the loading of every project saved with it.
    if (kind == EParamKind::Invalid || std::isnan(value)) {
        return;
    }
    Guarded([&] {
        const ProgramStore::Step step(m_programs);
        const float previous = GetParamById(id);
        Notify(&EffectObserver::OnParameterTouched, id);
        if (kind == EParamKind::Persistent) {
            SetPersistentParam(id, value);
        } else if (kind == EParamKind::Transient) {
            SetTransientParam(id, value);
        } else if (m_programs.Set(id, value, IsUndoableParameter(id))) {
            CheckForChangeCanUndoOrRedo();
        } else {
            return;
        }
        React(id, previous);
    });
}

void VXEffect::SetParamAndNotify(int id, float value) {
    setParameter(id, value);
    if (IsProgramParam(id)) {
        Guarded([&] { TellHost(id); });
    }
}

void VXEffect::SetParamInt(int id, int step, int steps) {
    SetParamAndNotify(id, steps > 1 ? static_cast<float>(step) / static_cast<float>(steps - 1) : 0.0f);
}

void VXEffect::RefreshAllParameters() {
    Guarded([&] {
        for (int id = 0; id < numParams; ++id) {
            Announce(id);
            TellHost(id);
        }
        AnnounceAll(m_persistent);
        AnnounceAll(m_transient);
        Notify(&EffectObserver::OnUiStale);
    });
}

void VXEffect::React(int id, float previous) {
    if (m_bQualityModesEnabled && GetParamBool(id)) {
        FollowQualityParameter(id);
    }
    ParameterChanged(id);
    Notify(&EffectObserver::OnParameterSet, id, GetParamById(id), previous);
    Notify(&EffectObserver::OnUiStale);
}

void VXEffect::Announce(int id) {
    Notify(&EffectObserver::OnParameterTouched, id);
    React(id, IsProgramParam(id) ? m_programs.Shadow(id) : GetParamById(id));
}

void VXEffect::AnnounceAll(const OptionTable& options) {
    for (int id = options.FirstId(); id < options.EndId(); ++id) {
        Announce(id);
    }
}

void VXEffect::TellHost(int id) {
    AskHost(HostRequest::Automate, id, 0, nullptr, getParameter(id));
}
