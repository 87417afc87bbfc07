#include "sdk/EffectGroup.h"

#include "sdk/EffectProcess.h"

std::unique_ptr<CEffectProcess> CEffectGroup::CreateProcess(const CEffectType& type, int sampleRate) {
    const CEffectType::ProcessCreator create = type.Describe().creator;
    std::unique_ptr<CEffectProcess> process = create ? create() : nullptr;
    if (process) {
        process->Attach(*this, type, sampleRate);
    }
    return process;
}

void CEffectGroup::ProcessChanged(CEffectProcess& process) const {
    if (m_listener) {
        m_listener(process);
    }
}

void CEffectGroup::SetManufacturer(std::string_view names, int32_t id) {
    m_description.manufacturerNames = names;
    m_description.manufacturerId = id;
}

void CEffectGroup::SetProduct(std::string_view name, int32_t version) {
    m_description.productName = name;
    m_description.productVersion = version;
}
