#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "host_adapter/TemplateNoUIGroup.h"
#include "sdk/PlugInEntry.h"

VX_SOURCE_STAMP();

CEffectGroup* NewPlugIn() {
    return Guarded([]() -> CEffectGroup* {
        std::unique_ptr<CEffectGroup> group = CreateTemplateNoUIGroup();
        if (!group || !group->Initialize()) {
            return nullptr;
        }
        group->CreateEffectTypes();
        return group.release();
    });
}

PlugInResult WinPlugInOpen(CEffectGroup** group) {
    *group = NewPlugIn();
    return *group ? PlugInResult::Ok : PlugInResult::Failed;
}

void WinPlugInClose(CEffectGroup* group) {
    delete group;
}

const PlugInRoutines* _PI_GetRoutineDescriptor() {
    static constexpr PlugInRoutines kRoutines{WinPlugInOpen, WinPlugInClose};
    return &kRoutines;
}
