#include "Helpers/base/Product.h"

#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/effect/EffectFactory.h"
#include "Tarvel/Bitmaps.h"
#include "Tarvel/Tarvel.h"
#include "sdk/FourCC.h"

VX_SOURCE_STAMP();

std::unique_ptr<VXEffect> VX_CreateEffectInstance(HostCallback host) {
    return Guarded([&] {
        VX_HostIdentify(host);
        return std::make_unique<ATarvel>(host);
    });
}

const char* ATarvel::GetProductName() {
    return "Tarvelline3";
}

const char* ATarvel::GetVendorAndProductName() {
    return "VEXMO Tarvelline3";
}

const char* ATarvel::GetVersionString() {
    return "3.1.10";
}

int32_t ATarvel::GetUniqueId() {
    return FourCC("VXT3");
}

int ATarvel::GetFirstPersistentParamId() {
    return Id(ParamId::CacheTextures);
}

int ATarvel::GetFirstTransientParamId() {
    return Id(ParamId::ProfilingInfo);
}

long ATarvel::GetTitleBitmapId() {
    return ResourceId(Bitmap::Emblem);
}

// The framework's hooks.
namespace product {

const char* GetProductName() {
    return ATarvel::GetProductName();
}

const char* GetVendorAndProductName() {
    return ATarvel::GetVendorAndProductName();
}

const char* GetVersionString() {
    return ATarvel::GetVersionString();
}

int32_t GetUniqueId() {
    return ATarvel::GetUniqueId();
}

int GetFirstPersistentParamId() {
    return ATarvel::GetFirstPersistentParamId();
}

int GetFirstTransientParamId() {
    return ATarvel::GetFirstTransientParamId();
}

long GetTitleBitmapId() {
    return ATarvel::GetTitleBitmapId();
}

}  // namespace product
