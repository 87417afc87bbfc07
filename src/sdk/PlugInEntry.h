#pragma once

#include "sdk/PlugInResult.h"

class CEffectGroup;

struct PlugInRoutines {
    PlugInResult (*open)(CEffectGroup** group);
    void (*close)(CEffectGroup* group);
};

// All that a plug-in library exports.
#pragma GCC visibility push(default)
extern "C" {

/// A new group with its effect types declared; null when it cannot be made.
CEffectGroup* NewPlugIn();

/// `NewPlugIn` with a result code.
PlugInResult WinPlugInOpen(CEffectGroup** group);
/// Destroys a group. Its processes go first; the library may be unloaded afterwards.
void WinPlugInClose(CEffectGroup* group);

/// The two procedures above, for hosts that look up one name only.
const PlugInRoutines* _PI_GetRoutineDescriptor();
}
#pragma GCC visibility pop
