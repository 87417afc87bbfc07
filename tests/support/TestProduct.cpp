#include "Helpers/base/Product.h"
#include "sdk/FourCC.h"

namespace product {

const char* GetProductName() {
    return "TestProduct";
}
const char* GetVendorAndProductName() {
    return "VEXMO TestProduct";
}
const char* GetVersionString() {
    return "1.2.3";
}
int32_t GetUniqueId() {
    return FourCC("Test");
}
int GetFirstPersistentParamId() {
    return 9000;
}
int GetFirstTransientParamId() {
    return 9100;
}
long GetTitleBitmapId() {
    return 128;
}

}  // namespace product
