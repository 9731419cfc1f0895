// Drawing state kept and given back by hand (SYS_KeptState).
#include <GL/gl.h>

#include "display/gl/sys_gl.h"
#include "platform/plat/gl_context.h"

namespace {

// The capabilities kept, and the parts each belongs to.
struct Capability {
    GLenum name;
    uint8_t parts;
};
constexpr Capability kKept[] = {
    {GL_LIGHTING, SYS_KeptState::kEnables | SYS_KeptState::kLighting},
    {GL_DEPTH_TEST, SYS_KeptState::kEnables | SYS_KeptState::kDepth},
    {GL_BLEND, SYS_KeptState::kEnables | SYS_KeptState::kColour},
    {GL_TEXTURE_2D, SYS_KeptState::kEnables},
    {GL_ALPHA_TEST, SYS_KeptState::kEnables | SYS_KeptState::kColour},
    {GL_CULL_FACE, SYS_KeptState::kEnables},
    {GL_COLOR_MATERIAL, SYS_KeptState::kEnables | SYS_KeptState::kLighting},
};

constexpr GLenum kBlendFactors[4] = {0x80C9 /* GL_BLEND_SRC_RGB */, 0x80C8 /* GL_BLEND_DST_RGB */,
                                     0x80CB /* GL_BLEND_SRC_ALPHA */,
                                     0x80CA /* GL_BLEND_DST_ALPHA */};

using BlendFuncSeparate = void (*)(GLenum, GLenum, GLenum, GLenum);

}  // namespace

SYS_KeptState::SYS_KeptState(uint8_t parts) : parts_(SYS_GLReady() ? parts : 0) {
    static_assert(sizeof(kKept) / sizeof(kKept[0]) == kCapabilities);
    for (int i = 0; i < kCapabilities; ++i)
        if (parts_ & kKept[i].parts)
            enabled_[i] = glIsEnabled(kKept[i].name) ? 1 : 0;
    if (parts_ & kDepth) {
        GLboolean mask = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        depthMask_ = mask ? 1 : 0;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc_);
    }
    if (parts_ & kColour) {
        for (int i = 0; i < 4; ++i)
            glGetIntegerv(kBlendFactors[i], &blend_[i]);
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc_);
        glGetFloatv(GL_ALPHA_TEST_REF, &alphaRef_);
    }
    if (parts_ & kLighting)
        glGetIntegerv(GL_SHADE_MODEL, &shadeModel_);
    if (parts_ & kTexture) {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding_);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode_);
    }
    if (parts_ & kCurrent) {
        glGetFloatv(GL_CURRENT_COLOR, colour_);
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode_);
    }
}

SYS_KeptState::~SYS_KeptState() {
    if (!parts_ || !SYS_GLReady())
        return;
    // The colour first: with colour tracking on, the material follows it back as well.
    if (parts_ & kCurrent)
        glColor4fv(colour_);
    for (int i = 0; i < kCapabilities; ++i) {
        if (!(parts_ & kKept[i].parts))
            continue;
        if (enabled_[i])
            glEnable(kKept[i].name);
        else
            glDisable(kKept[i].name);
    }
    if (parts_ & kDepth) {
        glDepthMask(depthMask_ ? GL_TRUE : GL_FALSE);
        glDepthFunc(static_cast<GLenum>(depthFunc_));
    }
    if (parts_ & kColour) {
        static const auto separate = reinterpret_cast<BlendFuncSeparate>(
            plat::GlContext::ProcAddress("glBlendFuncSeparate"));
        if (separate)
            separate(static_cast<GLenum>(blend_[0]), static_cast<GLenum>(blend_[1]),
                     static_cast<GLenum>(blend_[2]), static_cast<GLenum>(blend_[3]));
        else
            glBlendFunc(static_cast<GLenum>(blend_[0]), static_cast<GLenum>(blend_[1]));
        glAlphaFunc(static_cast<GLenum>(alphaFunc_), alphaRef_);
    }
    if (parts_ & kLighting)
        glShadeModel(static_cast<GLenum>(shadeModel_));
    if (parts_ & kTexture) {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(binding_));
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode_);
    }
    if (parts_ & kCurrent)
        glMatrixMode(static_cast<GLenum>(matrixMode_));
}
