// The OpenGL drawing state: line width and user clip planes.
#include "display/sys_gl.h"

#include "app/app_context.h"
#include "platform/plat/gl_context.h"

namespace {
constexpr int16_t kClipPlanes = 6;  // the least number OpenGL guarantees
int16_t gLineWidth = 1;
bool gClipEnabled[kClipPlanes] = {};
} // namespace

int16_t SYS_SetLineWidth(int16_t width) {
    const int16_t previous = gLineWidth;
    gLineWidth = width;
    return (gAppContext && gAppContext->glAvailable) ? previous : 0;
}

int16_t SYS_GetLineWidth() { return gLineWidth; }

int16_t SYS_GetMaxClipPlanes() { return kClipPlanes; }

bool SYS_IsClipPlaneEnabled(int16_t i) { return i >= 0 && i < kClipPlanes && gClipEnabled[i]; }

void SYS_EnableClipPlane(int16_t i) {
    if (i >= 0 && i < kClipPlanes)
        gClipEnabled[i] = true;
}

void SYS_DisableClipPlane(int16_t i) {
    if (i >= 0 && i < kClipPlanes)
        gClipEnabled[i] = false;
}

bool SYS_DetectPlatform(int16_t) { return plat::GlContext::Available(); }

void SYS_ReleaseCurrentContext() { plat::GlContext::ReleaseCurrent(); }
