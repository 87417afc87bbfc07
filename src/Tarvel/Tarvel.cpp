#include "Tarvel/Tarvel.h"

#include "Helpers/base/SourceStamp.h"
#include "Helpers/dsp/FFT.h"
#include "Tarvel/DisplayFeed.h"
#include "Tarvel/Presets.h"
#include "Tarvel/editor/TarvelEditor.h"
#include "toolkit/Bitmap.h"

VX_SOURCE_STAMP();

ATarvel::ATarvel(HostCallback host) : VXEffect(host, kSettingCount, kSettingCount) {
    setNumInputs(2);
    setNumOutputs(2);
    setUniqueId(GetUniqueId());

    for (int id = 0; id < kProgramParameterCount; ++id) {
        SetParamDefault(id, GetDefaultValue(id));
    }
    for (const ParameterInfo& option : kPersistentOptions) {
        InitPersistentParam(Id(option.id), option.key, option.defaultValue);
    }
    for (const ParameterInfo& option : kTransientOptions) {
        InitTransientParam(Id(option.id), option.key, option.defaultValue);
    }
    VXUI::g_bTexturesEnabled = IsPersistentParamOn(ParamId::CacheTextures);

    FinishConstruction();
}

ATarvel::~ATarvel() {
    ShutDown();
}

void ATarvel::Init() {
    auto* tarvelEditor = new TarvelEditor(*this);
    setEditor(tarvelEditor);
    SetDisplaySink(tarvelEditor);

    m_bCopyFirstProgram = true;
    FFT_Init();
    m_pFeed = std::make_unique<DisplayFeed>(this);
}

void ATarvel::Cleanup() {
    SetDisplaySink(nullptr);
    m_pFeed.reset();
    FFT_Deinit();
}

int ATarvel::GetFactoryPresets() {
    for (const Preset& preset : FactoryPresets()) {
        AddPreset({preset.name, preset.values}, /*toFactoryBank=*/false);
    }
    return static_cast<int>(FactoryPresets().size());
}

int ATarvel::GetIIDResolutionBands() const {
    return ValueToIndex(Value(ParamId::IidResolution), kMaxBands) + 1;
}

CFrequencyDataStore* ATarvel::GetSpectrumStore(int channel) {
    return m_pFeed ? m_pFeed->Store(channel) : nullptr;
}
