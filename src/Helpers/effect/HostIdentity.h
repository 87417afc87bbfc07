#pragma once

#include <string>

#include "sdk/HostCallback.h"

enum class EHostId {
    Unknown,
    Audition,
    Samplitude,
    CubaseVst,
    Peak,
    Vst2Rtas2,
    Nuendo,
    Chainer,
    Cakewalk,
    WaveLab
};

struct HostIdentity {
    std::string name;  ///< "vendor - product", or the vendor alone
    EHostId id = EHostId::Unknown;
};

HostIdentity AskHostIdentity(HostCallback host);

/// Identifies the host for the whole process, at the first call that has a callback, and slows the editors
/// down for hosts that need it. Any thread.
void VX_HostIdentify(HostCallback host);
EHostId VX_GetHostId();
