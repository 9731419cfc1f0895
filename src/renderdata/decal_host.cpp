// The installed decal host and its default.
#include "renderdata/decal_host.h"

namespace {
DecalHost gDefaultHost;
DecalHost* gHost = nullptr;
}  // namespace

DecalHost& RENDER_DecalHost() { return gHost ? *gHost : gDefaultHost; }

DecalHost* RENDER_SetDecalHost(DecalHost* host) {
    DecalHost* previous = gHost;
    gHost = host;
    return previous;
}
