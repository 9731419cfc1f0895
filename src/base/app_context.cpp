// The global run-time context of the program.
#include "base/app_context.h"

#include "base/memory.h"
#include "math/pt3d.h"

// Ties the scratch buffer's lifetime to the context; construction still completes when the
// allocation fails, leaving errorCode to report it.
AppContext* gAppContext = nullptr;

AppContext::AppContext() {
    scratchPoints = static_cast<Pt3D*>(MemAlloc(sizeof(Pt3D) * static_cast<size_t>(scratchCapacity)));
    if (!scratchPoints)
        errorCode = -100;
}

AppContext::~AppContext() { MemFree(scratchPoints); }
