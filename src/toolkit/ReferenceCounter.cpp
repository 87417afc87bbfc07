#include "toolkit/ReferenceCounter.h"

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace VXUI {

void CReferenceCounter::forget() {
    if (--m_nReferences == 0) {
        *m_pAlive = false;
        m_nReferences = 1;  // so that a `Ref` taken by a destructor does not delete the object again
        delete this;
    }
}

}  // namespace VXUI
