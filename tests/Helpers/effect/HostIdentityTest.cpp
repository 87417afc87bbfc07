#include <gtest/gtest.h>

#include <algorithm>

#include "Helpers/base/ProcessOptions.h"
#include "Helpers/effect/HostIdentity.h"
#include "support/FreshProcess.h"

namespace {

std::string g_vendor;
std::string g_product;

intptr_t Host(AEffect*, HostRequest request, int32_t, intptr_t, void* pointer, float) {
    if (request == HostRequest::GetVendorString || request == HostRequest::GetProductString) {
        std::ranges::copy(request == HostRequest::GetVendorString ? g_vendor : g_product,
                          static_cast<char*>(pointer));
    }
    return 0;
}

TEST(HostIdentity, HostsAreKnownByWholeNamesOrByParts) {
    struct Row {
        std::string vendor;
        std::string product;
        int id;
    };
    for (const Row& row : {Row{"", "", 0},
                           {"Steinberg", "Cubase VST", 3},
                           {"Steinberg", "Nuendo", 6},
                           {"Steinberg", "Nuendo 2", 0},
                           {"steinberg", "Nuendo", 0},
                           {"Cakewalk", "", 8},
                           {"Cakewalk", "New WaveLab", 9},
                           {std::string(kHostTextSize, 'x'), std::string(kHostTextSize, 'y'), 0}}) {
        g_vendor = row.vendor;
        g_product = row.product;
        const HostIdentity identity = AskHostIdentity(Host);
        EXPECT_EQ(identity.name, row.product.empty() ? row.vendor : row.vendor + " - " + row.product);
        EXPECT_EQ(static_cast<int>(identity.id), row.id) << identity.name;
    }
}

TEST(HostIdentity, TheFirstHostWithACallbackCountsForTheProcess) {
    InAFreshProcess([] {
        VX_HostIdentify(nullptr);
        g_vendor = "Xlutop";
        g_product = "Chainer";
        VX_HostIdentify(Host);
        g_vendor = "Cakewalk";
        VX_HostIdentify(Host);

        EXPECT_EQ(VX_GetHostId(), EHostId::Chainer);
        EXPECT_EQ(g_nFrameIntervalMs.load(), 100U);
    });
}

}  // namespace
