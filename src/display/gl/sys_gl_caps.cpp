// The stencil passes of a section cap: the cut solid counted into the stencil buffer (its back
// faces up, its front faces down), then the cap filled where the count is 1.
#include <GL/gl.h>

#include "display/gl/sys_gl.h"

namespace {
// What the first pass changes, given back by the last.
struct CapState {
    bool running = false;
    GLboolean blend = GL_FALSE;
    GLboolean lighting = GL_FALSE;
    GLboolean culling = GL_FALSE;
    GLint cullFace = GL_BACK;
    GLint depthFunc = GL_LESS;
    GLboolean depthMask = GL_TRUE;
    bool clip[6] = {};
};
CapState gCap;

bool OwnPlane(int16_t plane) { return plane >= 0 && plane < 6; }
}  // namespace

void SYS_SectionCapPass(int16_t pass, int16_t plane, int16_t displayMode) {
    if (!SYS_GLReady())
        return;
    switch (pass) {
    case 1:
        gCap.running = true;
        gCap.blend = glIsEnabled(GL_BLEND);
        gCap.lighting = glIsEnabled(GL_LIGHTING);
        gCap.culling = glIsEnabled(GL_CULL_FACE);
        glGetIntegerv(GL_CULL_FACE_MODE, &gCap.cullFace);
        glGetIntegerv(GL_DEPTH_FUNC, &gCap.depthFunc);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &gCap.depthMask);
        SYS_DisableState(GL_LIGHTING);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        SYS_DisableState(GL_BLEND);
        SYS_SetCallerCulling(1);
        // Only the plane's own cut while the solid is counted.
        for (int16_t i = 0; i < 6; ++i) {
            gCap.clip[i] = SYS_IsClipPlaneEnabled(i);
            SYS_DisableClipPlane(i);
        }
        if (OwnPlane(plane))
            SYS_EnableClipPlane(plane);
        // Every back face drawn next raises the pixel's count, whether or not it is seen.
        glStencilFunc(GL_NEVER, 0, 0);
        glStencilOp(GL_INCR, GL_KEEP, GL_KEEP);
        SYS_EnableState(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        break;
    case 2:
        if (!gCap.running)
            return;
        glStencilFunc(GL_NEVER, 0, 0);
        glStencilOp(GL_DECR, GL_KEEP, GL_KEEP);
        glCullFace(GL_BACK);
        break;
    case 3:
        if (!gCap.running)
            return;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_EQUAL, 1, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        // The cap itself lies on the plane: the other cuts apply to it, its own does not.
        for (int16_t i = 0; i < 6; ++i)
            if (gCap.clip[i])
                SYS_EnableClipPlane(i);
        if (OwnPlane(plane))
            SYS_DisableClipPlane(plane);
        glColor3f(1.0f, 0.0f, 1.0f);
        SYS_SetLightingForMode(displayMode);
        SYS_SetTransparencyState(1);
        break;
    case 4:
        if (!gCap.running)
            return;
        if (OwnPlane(plane) && gCap.clip[plane])
            SYS_EnableClipPlane(plane);
        glDisable(GL_STENCIL_TEST);
        glDepthFunc(static_cast<GLenum>(gCap.depthFunc));
        glDepthMask(gCap.depthMask);
        if (gCap.blend)
            SYS_EnableState(GL_BLEND);
        if (gCap.lighting)
            SYS_EnableState(GL_LIGHTING);
        else
            SYS_DisableState(GL_LIGHTING);
        glCullFace(static_cast<GLenum>(gCap.cullFace));
        if (gCap.culling)
            SYS_EnableState(GL_CULL_FACE);
        else
            SYS_DisableState(GL_CULL_FACE);
        SYS_SetCallerCulling(0);
        gCap = CapState();
        break;
    default: break;
    }
}
