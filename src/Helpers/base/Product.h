#pragma once

#include <cstdint>

/// What the framework needs to know of the product that it is linked into. The product defines these.
namespace product {

const char* GetProductName();
const char* GetVendorAndProductName();
const char* GetVersionString();
int32_t GetUniqueId();

/// The two switches of the options page: "Cache Textures" and "Profiling Info".
int GetFirstPersistentParamId();
int GetFirstTransientParamId();

/// The image beside the title of a back page.
long GetTitleBitmapId();

}  // namespace product
