// The reflect handler table. Each row is an id and a plain function; the platform
// services add their rows here.
#include "reflect/PlatformReflects.h"

#include "TEvent.h"
#include "relay/CEnvRelay.h"

namespace {

// Accepted and ignored on this platform: focus changes and edit-box moves (6, 7),
// and the advertising and sharing selectors no delegate answers (24, 26).
int AcceptAndIgnore(VxEvtArgs&) { return 1; }

struct ReflectRow {
    int nId;
    VxEvtGlobalFuncObj::PFN_EVT pfnHandler;
};

const ReflectRow kReflects[] = {
    {6, AcceptAndIgnore},
    {7, AcceptAndIgnore},
    {24, AcceptAndIgnore},
    {26, AcceptAndIgnore},
};

}  // namespace

int RegisterPlatformReflects() {
    CEnvRelay* pRelay = GetEnvRelay();
    if (!pRelay) return 0;
    for (const ReflectRow& row : kReflects) pRelay->RegisterReflect(row.nId, VxEvtGlobalFuncObj(row.pfnHandler));
    return 1;
}
