#include "sdk/AudioEffect.h"

#include <algorithm>
#include <cstdio>

AudioEffect::AudioEffect(HostCallback host, int programCount, int parameterCount)
    : audioMaster(host), numPrograms(programCount), numParams(parameterCount) {
    m_record.object = this;
}

AudioEffect::~AudioEffect() = default;

void AudioEffect::setParameterAutomated(int index, float value) {
    setParameter(index, value);
    if (IsParameterIndexInRange(index)) {
        AskHost(HostRequest::Automate, index, 0, nullptr, value);
    }
}

void AudioEffect::setEditor(AEffEditor* newEditor) {
    if (newEditor != editor.get()) {
        editor.reset(newEditor);
    }
    SetFlag(AEffect::kHasEditor, newEditor != nullptr);
}

void AudioEffect::FloatToText(float value, std::span<char> text, int maxLength) {
    const size_t room = std::min(text.size(), static_cast<size_t>(maxLength) + 1);
    std::snprintf(text.data(), room, "%f", value);
}

intptr_t AudioEffect::AskHost(HostRequest request, int32_t index, intptr_t value, void* pointer, float opt) {
    return audioMaster ? audioMaster(&m_record, request, index, value, pointer, opt) : 0;
}

void AudioEffect::SetFlag(int32_t flag, bool on) {
    m_record.flags = on ? m_record.flags | flag : m_record.flags & ~flag;
}

bool AudioEffectX::beginEdit(int index) {
    return IsParameterIndexInRange(index) && AskHost(HostRequest::BeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(int index) {
    return IsParameterIndexInRange(index) && AskHost(HostRequest::EndEdit, index) != 0;
}

bool AudioEffectX::ioChanged() {
    return AskHost(HostRequest::IoChanged) != 0;
}

bool AudioEffectX::updateDisplay() {
    return AskHost(HostRequest::UpdateDisplay) != 0;
}

bool AudioEffectX::sizeWindow(int width, int height) {
    return AskHost(HostRequest::SizeWindow, width, height) != 0;
}

int AudioEffectX::canHostDo(const char* capability) {
    return static_cast<int>(AskHost(HostRequest::CanDo, 0, 0, const_cast<char*>(capability)));
}

const VstTimeInfo* AudioEffectX::getTimeInfo(int32_t filter) {
    return reinterpret_cast<const VstTimeInfo*>(AskHost(HostRequest::GetTime, 0, filter));
}
