#include "host_adapter/TemplateNoUIGroup.h"

#include <array>
#include <string>

#include "Helpers/base/Guard.h"
#include "Helpers/base/Product.h"
#include "Helpers/base/SourceStamp.h"
#include "host_adapter/DebugLog.h"
#include "host_adapter/TemplateNoUIProcessAS.h"
#include "host_adapter/TemplateNoUIProcessRTAS.h"

VX_SOURCE_STAMP();

namespace {

struct ChannelFormat {
    const char* stemName;
    int32_t audioSuiteType;
    int32_t realTimeType;
    StemFormat input;
    StemFormat output;
};

using enum StemFormat;
constexpr std::array kFormats = std::to_array<ChannelFormat>({
    {"Mono", FourCC("ASaa"), FourCC("RTaa"), Mono, Mono},
    {"Mono to Stereo", FourCC("ASab"), FourCC("RTab"), Mono, Stereo},
    {"Stereo", FourCC("ASac"), FourCC("RTac"), Stereo, Stereo},
    {"LCR", FourCC("ASad"), FourCC("RTad"), Lcr, Lcr},
    {"Quad", FourCC("ASae"), FourCC("RTae"), Quad, Quad},
    {"LCRS", FourCC("ASaf"), FourCC("RTaf"), Lcrs, Lcrs},
    {"5.0", FourCC("ASag"), FourCC("RTag"), Surround50, Surround50},
    {"5.1", FourCC("ASah"), FourCC("RTah"), Surround51, Surround51},
    {"6.0", FourCC("ASai"), FourCC("RTai"), Surround60, Surround60},
});

constexpr int32_t kProductVersion = 1;

// Codes that only the host gives a meaning.
constexpr int32_t kGroupProperty = 14;
constexpr int32_t kCategory = 512;
constexpr int32_t kTypeAttribute = 6;
constexpr int32_t kAttributeSelector = -1;
constexpr std::array kCommonOptions = {61, 8};
constexpr int32_t kRealTimeOption = 48;

CEffectTypeAS AudioSuiteType(const ChannelFormat& format) {
    CEffectTypeAS type(format.audioSuiteType, product::GetUniqueId(), kCategory);
    type.SetTypeName(std::string(product::GetVendorAndProductName()) + " (" + format.stemName + ")");
    type.SetTypeAttribute(kTypeAttribute, kAttributeSelector);
    for (const int32_t option : kCommonOptions) {
        type.AddOption(option);
    }
    type.SetStemFormats(format.input, format.output, 0);
    type.SetProcessCreator(CreateTemplateNoUIProcessAS);
    return type;
}

CEffectTypeRTAS RealTimeType(const ChannelFormat& format, const CEffectTypeAS& audioSuiteType) {
    CEffectTypeRTAS type(format.realTimeType, product::GetUniqueId(), kCategory);
    type.CopyFromType(audioSuiteType);
    type.SetTypeName(product::GetVendorAndProductName());
    type.AddOption(kRealTimeOption);
    type.SetProcessCreator(CreateTemplateNoUIProcessRTAS);
    type.SetPageTableName("MonoPageTables");
    return type;
}

}  // namespace

std::unique_ptr<CEffectGroup> CreateTemplateNoUIGroup() {
    return Guarded([] { return std::make_unique<CTemplateNoUIGroup>(); });
}

CTemplateNoUIGroup::CTemplateNoUIGroup() {
    DebugLog("VX_Generic CTemplateNoUIGroup::CTemplateNoUIGroup");
    SetManufacturer("VEXMO Audio\nVEXMO\n", FourCC("VXMA"));
    SetProduct(product::GetVendorAndProductName(), kProductVersion);
    AddProperty(kGroupProperty);
}

bool CTemplateNoUIGroup::Initialize() {
    CDSPProcessGroup::Initialize();
    return CCustomView::RegisterViewCreator("NoUIView", CreateTemplateNoUIView);
}

void CTemplateNoUIGroup::CreateEffectTypes() {
    DebugLog("VX_Generic CTemplateNoUIGroup::CreateEffectTypes");
    for (const ChannelFormat& format : kFormats) {
        const CEffectTypeAS audioSuiteType = AudioSuiteType(format);
        AddEffectType(audioSuiteType);
        AddEffectType(RealTimeType(format, audioSuiteType));
    }
}
