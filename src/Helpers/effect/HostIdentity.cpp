#include "Helpers/effect/HostIdentity.h"

#include <array>
#include <atomic>
#include <mutex>
#include <string_view>

#include "Helpers/base/ProcessOptions.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"

VX_SOURCE_STAMP();

namespace {

enum class Match { Whole, Part };

struct HostRule {
    EHostId id;
    Match match;
    std::string_view text;
};

/// The last rule that matches wins.
constexpr HostRule kHostRules[] = {
    {EHostId::Audition, Match::Whole, "Adobe Systems - Audition"},
    {EHostId::Samplitude, Match::Whole, "MAGIX - Samplitude"},
    {EHostId::CubaseVst, Match::Whole, "Steinberg - Cubase VST"},
    {EHostId::Nuendo, Match::Whole, "Steinberg - Nuendo"},
    {EHostId::Chainer, Match::Whole, "Xlutop - Chainer"},
    {EHostId::Cakewalk, Match::Part, "Cakewalk"},
    {EHostId::WaveLab, Match::Part, "WaveLab"},
    {EHostId::Peak, Match::Whole, "BIAS - Peak"},
    {EHostId::Vst2Rtas2, Match::Whole, "FXpansion - Vst2Rtas2"},
};

std::mutex g_identifyMutex;
bool g_bIdentified = false;
std::atomic<EHostId> g_hostId{EHostId::Unknown};  // written by the thread that makes the first effect

std::string AskForText(HostCallback host, HostRequest request) {
    std::array<char, kHostTextSize> text{};
    host(nullptr, request, 0, 0, text.data(), 0.0f);
    return std::string(TextOf(text));
}

}  // namespace

HostIdentity AskHostIdentity(HostCallback host) {
    HostIdentity identity{AskForText(host, HostRequest::GetVendorString)};
    if (const std::string product = AskForText(host, HostRequest::GetProductString); !product.empty()) {
        identity.name += " - " + product;
    }
    AskForText(host, HostRequest::GetVendorVersion);

    for (const auto& [id, match, text] : kHostRules) {
        if (match == Match::Whole ? identity.name == text : identity.name.find(text) != std::string::npos) {
            identity.id = id;
        }
    }
    return identity;
}

void VX_HostIdentify(HostCallback host) {
    const std::scoped_lock hold(g_identifyMutex);
    if (g_bIdentified || !host) {
        return;
    }
    g_hostId = AskHostIdentity(host).id;
    if (g_hostId == EHostId::Chainer || g_hostId == EHostId::Cakewalk) {
        g_nFrameIntervalMs = kLimitedFrameIntervalMs;
    }
    g_bIdentified = true;
}

EHostId VX_GetHostId() {
    return g_hostId;
}
