// The program the line batch is drawn with: unlit lines in the current colour, transformed as
// the fixed functions transform them (ftransform), so the pixels are the same. Mesa's software
// driver draws a frame's tens of thousands of outline segments markedly faster through it than
// through the program it makes of the fixed-function state for them. With ZD_GL_FIXED_LINES
// set (to anything but 0) the fixed functions draw them as before, to compare.
#include <GL/gl.h>
#include <GL/glext.h>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "base/log.h"
#include "display/gl/sys_gl_internal.h"
#include "platform/plat/gl_context.h"

namespace sysgl {
namespace {

const char* const kVertexText =
    "#version 110\n"
    "void main() { gl_FrontColor = gl_Color; gl_BackColor = gl_Color; gl_Position = ftransform(); }\n";
const char* const kFragmentText =
    "#version 110\n"
    "void main() { gl_FragColor = gl_Color; }\n";

struct LineProgram {
    bool looked = false;
    PFNGLCREATESHADERPROC createShader = nullptr;
    PFNGLSHADERSOURCEPROC shaderSource = nullptr;
    PFNGLCOMPILESHADERPROC compileShader = nullptr;
    PFNGLGETSHADERIVPROC getShaderiv = nullptr;
    PFNGLDELETESHADERPROC deleteShader = nullptr;
    PFNGLCREATEPROGRAMPROC createProgram = nullptr;
    PFNGLATTACHSHADERPROC attachShader = nullptr;
    PFNGLLINKPROGRAMPROC linkProgram = nullptr;
    PFNGLGETPROGRAMIVPROC getProgramiv = nullptr;
    PFNGLDELETEPROGRAMPROC deleteProgram = nullptr;
    PFNGLUSEPROGRAMPROC useProgram = nullptr;
    // The program of the share group `group` (0: none made, or it could not be made there).
    uint64_t group = 0;
    GLuint name = 0;
    bool failed = false;
};

LineProgram& P() {
    static LineProgram p;
    return p;
}

bool LookUp(LineProgram& p) {
    if (!p.looked) {
        p.looked = true;
        auto load = [](auto& f, const char* n) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(plat::GlContext::ProcAddress(n));
            return f != nullptr;
        };
        const bool ok = load(p.createShader, "glCreateShader") &&
                        load(p.shaderSource, "glShaderSource") &&
                        load(p.compileShader, "glCompileShader") &&
                        load(p.getShaderiv, "glGetShaderiv") &&
                        load(p.deleteShader, "glDeleteShader") &&
                        load(p.createProgram, "glCreateProgram") &&
                        load(p.attachShader, "glAttachShader") &&
                        load(p.linkProgram, "glLinkProgram") &&
                        load(p.getProgramiv, "glGetProgramiv") &&
                        load(p.deleteProgram, "glDeleteProgram") &&
                        load(p.useProgram, "glUseProgram");
        if (!ok)
            p.useProgram = nullptr;
    }
    return p.useProgram != nullptr;
}

GLuint Shader(LineProgram& p, GLenum kind, const char* text) {
    const GLuint s = p.createShader(kind);
    if (!s)
        return 0;
    p.shaderSource(s, 1, &text, nullptr);
    p.compileShader(s);
    GLint ok = GL_FALSE;
    p.getShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        p.deleteShader(s);
        return 0;
    }
    return s;
}

// The program for the current share group, made on first use; 0 when OpenGL has none.
GLuint ProgramNow() {
    LineProgram& p = P();
    const uint64_t group = plat::GlContext::ShareGroup();
    if (p.group != group) {
        // The program of the group before went with its last context.
        p.group = group;
        p.name = 0;
        p.failed = false;
    }
    if (p.name || p.failed)
        return p.name;
    p.failed = true;
    const char* fixed = std::getenv("ZD_GL_FIXED_LINES");
    if ((fixed && *fixed && std::strcmp(fixed, "0") != 0))
        return 0;
    if (!LookUp(p))
        return 0;
    const GLuint vs = Shader(p, GL_VERTEX_SHADER, kVertexText);
    const GLuint fs = vs ? Shader(p, GL_FRAGMENT_SHADER, kFragmentText) : 0;
    GLuint program = fs ? p.createProgram() : 0;
    if (program) {
        p.attachShader(program, vs);
        p.attachShader(program, fs);
        p.linkProgram(program);
        GLint linked = GL_FALSE;
        p.getProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            p.deleteProgram(program);
            program = 0;
        }
    }
    if (vs)
        p.deleteShader(vs);  // kept while attached
    if (fs)
        p.deleteShader(fs);
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!program) {
        Log::Warning("OpenGL: the line program could not be made; lines are drawn by the fixed functions");
        return 0;
    }
    p.name = program;
    p.failed = false;
    return program;
}

// Whether the fixed-function state holds what the program leaves out: a clip plane or a
// texture applied to the lines.
bool FixedStateNeeded() {
    for (int16_t i = 0, n = SYS_GetMaxClipPlanes(); i < n; ++i)
        if (glIsEnabled(GL_CLIP_PLANE0 + i))
            return true;
    return glIsEnabled(GL_TEXTURE_1D) || glIsEnabled(GL_TEXTURE_2D) || glIsEnabled(GL_FOG);
}

}  // namespace

bool UseLineProgram() {
    if (FixedStateNeeded())
        return false;
    const GLuint program = ProgramNow();
    if (!program)
        return false;
    P().useProgram(program);
    return true;
}

void EndLineProgram() {
    if (P().useProgram)
        P().useProgram(0);
}

}  // namespace sysgl
