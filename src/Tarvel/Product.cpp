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

namespace product {

const char* GetProductName() {
    return "Tarvelline3";
}

const char* GetVendorAndProductName() {
    return "VEXMO Tarvelline3";
}

const char* GetVersionString() {
    return "3.1.10";
}

int32_t GetUniqueId() {
    return FourCC("VXT3");
}

int GetFirstPersistentParamId() {
    return Id(ParamId::CacheTextures);
}

int GetFirstTransientParamId() {
    return Id(ParamId::ProfilingInfo);
}

long GetTitleBitmapId() {
    return ResourceId(Bitmap::Emblem);
}

}  // namespace product
