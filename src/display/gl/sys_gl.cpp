// The OpenGL layer's context per model window and the drawing state entity drawing changes:
// capabilities, clip planes, colour and alphas, transparency, lines, depth test, lighting.
#include "display/gl/sys_gl.h"

#include <GL/gl.h>

#include <algorithm>

#include <map>
#include <memory>
#include <set>

#include "base/alert_sink.h"
#include "base/log.h"
#include "display/render_options.h"
#include "display/gl/sys_gl_internal.h"
#include "platform/plat/gl_context.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"

namespace sysgl {

// The state lives on the heap, is made on the first call and is never deleted, so code that runs
// during static destruction at exit can still use the reference. SYS_ResetModuleState assigns a
// fresh value into the same object, so references already taken stay valid.
State& S() {
    static State* s = new State();
    return *s;
}

}  // namespace sysgl

using sysgl::S;

namespace {

constexpr int16_t kClipPlanes = 6;

// The contexts of the model windows, by window (a window handle is never reused while its
// window lives; a stale handle finds nothing).
std::map<w32::HWND, std::unique_ptr<plat::GlContext>>& Contexts() {
    // The map itself is never destroyed, so a context goes only when SYS_3DLibRelease or
    // SYS_ResetModuleState erases it, or when a new one replaces it for the same window.
    static auto* contexts = new std::map<w32::HWND, std::unique_ptr<plat::GlContext>>();
    return *contexts;
}

// Kinds are the titles given to SYS_ShowLastError. Logging and showing are tracked apart because a
// message may have to wait in pending while its log line is written at once.
struct ErrorLog {
    std::set<std::string> shown;   // kinds already shown to the user
    std::set<std::string> logged;  // kinds already logged
    std::vector<std::string> pending;
};
ErrorLog& Errors() {
    static auto* e = new ErrorLog();
    return *e;
}

bool FrameOpen() { return gAppContext && gAppContext->glFrameOpen != 0; }

// Runs once the new context is current. The two SYS_EnableState calls also need the available word
// that SYS_DetectPlatform sets; without it they return early, while the plain gl calls still go
// through.
void FirstState(int width, int height) {
    glViewport(0, 0, width, height);
    // With less-or-equal, something drawn again at exactly the same depth passes the test, where
    // GL_LESS would drop it.
    glDepthFunc(GL_LEQUAL);
    SYS_EnableState(GL_DEPTH_TEST);
    SYS_EnableState(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    const GLfloat ambient[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLfloat specular[4] = {1, 1, 1, 1};
    const GLfloat diffuse[4] = {0.2f, 0.2f, 0.2f, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialf(GL_FRONT, GL_SHININESS, 25.0f);
    // The pattern is read from its lowest bit with a repeat factor of 1, giving four pixels on and
    // four off. It is only loaded here; SYS_SetLineStipple switches stippling on.
    glLineStipple(1, 0x0F0F);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace

// ---- context -------------------------------------------------------------------------------------

GlPixelFormat& SYS_PixelFormatRequest() { return S().pixelFormat; }

int16_t SetDCPixelFormat(w32::HWND) {
    // The framebuffer object gives every window the same format: RGBA 8 bits a channel,
    // 24-bit depth and 8-bit stencil; the request keeps that description.
    GlPixelFormat& f = S().pixelFormat;
    f.cColorBits = 24;
    f.cRedBits = f.cGreenBits = f.cBlueBits = 8;
    // Red takes bits 16 to 23, green 8 to 15 and blue 0 to 7, so pure red reads as 0xFF0000.
    f.cRedShift = 16;
    f.cGreenShift = 8;
    f.cBlueShift = 0;
    f.cDepthBits = 24;
    f.cStencilBits = 8;
    return 1;
}

void SYS_3DLibInit(w32::HWND window) {
    if (!window)
        return;
    SetDCPixelFormat(window);
    std::string error;
    std::unique_ptr<plat::GlContext> context = plat::GlContext::Create(window, &error);
    if (!context) {
        LOGGER_Error(("OpenGL context: " + error).c_str(), __FILE__, __LINE__);
        SYS_ShowLastError("SYS_3DLibInit: CreateContext Failed: ");
        return;
    }
    // On this failure the local unique_ptr deletes the new context at the return, and the map has
    // not been touched.
    if (!context->MakeCurrent()) {
        SYS_ShowLastError("SYS_3DLibInit: wglMakeCurrent Failed: ");
        return;
    }
    sysgl::InstallPictureOps();
    // The pointer is taken before the move because the unique_ptr is null afterwards; the map owns
    // the context from then on.
    plat::GlContext* raw = context.get();
    Contexts()[window] = std::move(context);
    FirstState(raw->Width(), raw->Height());
    S().currentWindow = window;
}

void SYS_3DLibRelease(w32::HWND window) {
    auto it = Contexts().find(window);
    if (it == Contexts().end())
        return;
    // The context is unbound before the erase deletes it, so it is not destroyed while current.
    plat::GlContext::ReleaseCurrent();
    Contexts().erase(it);
    if (S().currentWindow == window)
        S().currentWindow = nullptr;
}

// The map keeps ownership: the pointer is good only until the window's context is released or
// replaced, so callers must not delete it or hold on to it.
plat::GlContext* SYS_GetWindowContext(w32::HWND window) {
    auto it = Contexts().find(window);
    return it == Contexts().end() ? nullptr : it->second.get();
}

int16_t SYS_ReleaseCurrentContext() {
    plat::GlContext::ReleaseCurrent();
    S().currentWindow = nullptr;
    return 1;
}

void SYS_SetCurrentWindow(w32::HWND window) { S().currentWindow = window; }
w32::HWND SYS_GetCurrentWindow() { return S().currentWindow; }

int16_t SYS_DetectPlatform(int16_t) {
    const int16_t available = plat::GlContext::Available() ? 1 : 0;
    if (gAppContext)
        gAppContext->glAvailable = available;
    // Only the stored planes are reset; nothing is sent to OpenGL here, as no context need be
    // current yet.
    for (sysgl::ClipPlane& p : S().clip)
        p = sysgl::ClipPlane();
    return available;
}

void SYS_SetSubViewport(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    sysgl::State& s = S();
    // Switching off leaves the old edges stored, so SYS_GetSubViewport still writes them out while
    // it answers false. Callers must go by the answer, not by the edges.
    if (left == -1) {
        s.subViewport = false;
        return;
    }
    s.subViewport = true;
    s.subLeft = left;
    s.subTop = top;
    s.subRight = right;
    s.subBottom = bottom;
}

bool SYS_GetSubViewport(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) {
    const sysgl::State& s = S();
    if (left) *left = s.subLeft;
    if (top) *top = s.subTop;
    if (right) *right = s.subRight;
    if (bottom) *bottom = s.subBottom;
    return s.subViewport;
}

bool SYS_GLReady() {
    return gAppContext && gAppContext->glAvailable && plat::GlContext::Current() != nullptr;
}

void SYS_ShowLastError(const char* title) {
    const std::string kind = title ? title : "OpenGL";
    ErrorLog& e = Errors();
    if (e.logged.insert(kind).second)
        LOGGER_Error(kind.c_str(), __FILE__, __LINE__);
    if (e.shown.count(kind))
        return;
    // The kind is marked as shown when it is queued, not when the box appears, so the same failure
    // repeated during an open frame is queued once.
    e.shown.insert(kind);
    e.pending.push_back(kind);
    SYS_FlushErrors();
}

void SYS_FlushErrors() {
    // A box inside a frame would pump a paint into the frame being drawn.
    if (FrameOpen() || S().inFrame)
        return;
    // The queue is emptied into a local before any box opens. A box can pump messages that report
    // another error and come back in here; that nested call then neither repeats these messages
    // nor changes the vector being walked.
    std::vector<std::string> pending;
    pending.swap(Errors().pending);
    for (const std::string& kind : pending)
        Alerts().Ask(kMessageBoxOk, (kind + "OpenGL could not be used for this window.").c_str(),
                     "OpenGL");
}

// ---- state -----------------------------------------------------------------------------------------

int16_t SYS_EnableState(uint32_t capability) {
    if (!SYS_GLReady())
        return 0;
    const GLboolean was = glIsEnabled(capability);
    if (!was) {
        sysgl::FlushTriangleBatch();  // gathered in the state they were drawn in
        glEnable(capability);
    }
    return was ? 1 : 0;
}

int16_t SYS_DisableState(uint32_t capability) {
    if (!SYS_GLReady())
        return 0;
    const GLboolean was = glIsEnabled(capability);
    if (was) {
        sysgl::FlushTriangleBatch();
        glDisable(capability);
    }
    return was ? 1 : 0;
}

// Segments waiting in a line batch were added under the present matrix, so they are drawn before
// it can change. The other setters that begin with this flush do it for the same reason.
void SYS_PushMatrix() {
    sysgl::FlushLineBatch();
    if (SYS_GLReady())
        glPushMatrix();
}

void SYS_PopMatrix() {
    sysgl::FlushLineBatch();
    if (SYS_GLReady())
        glPopMatrix();
}

void SYS_SetClipPlane(int16_t index, const double equation[4], int16_t set) {
    sysgl::FlushLineBatch();
    sysgl::State& s = S();
    if (set) {
        if (index < 0 || index >= kClipPlanes || !equation)
            return;
        for (int i = 0; i < 4; ++i)
            s.clip[index].equation[i] = equation[i];
        s.clip[index].inUse = true;
        // OpenGL transforms the equation by the modelview matrix in force at this call, so that
        // matrix must be set up first. The stored copy stays as the caller gave it.
        if (SYS_GLReady())
            glClipPlane(GL_CLIP_PLANE0 + index, s.clip[index].equation);
        return;
    }
    // Freeing ignores index and equation, and clears the stored planes even without OpenGL.
    for (int i = 0; i < kClipPlanes; ++i) {
        s.clip[i] = sysgl::ClipPlane();
        if (SYS_GLReady()) {
            glClipPlane(GL_CLIP_PLANE0 + i, s.clip[i].equation);
            glDisable(GL_CLIP_PLANE0 + i);
        }
    }
}

bool SYS_GetClipPlane(int16_t index, double equation[4]) {
    if (index < 0 || index >= kClipPlanes)
        return false;
    if (equation)
        for (int i = 0; i < 4; ++i)
            equation[i] = S().clip[index].equation[i];
    return S().clip[index].inUse;
}

int16_t SYS_GetMaxClipPlanes() {
    if (!SYS_GLReady())
        return 0;
    sysgl::State& s = S();
    // A negative value means the limit has not been asked for yet. Without OpenGL the function
    // returns before this, so its 0 is not kept and a later call can still ask the driver.
    if (s.maxClipPlanes < 0) {
        GLint n = 0;
        glGetIntegerv(GL_MAX_CLIP_PLANES, &n);
        s.maxClipPlanes = static_cast<int16_t>(std::clamp<GLint>(n, 0, 64));
    }
    return s.maxClipPlanes;
}

bool SYS_IsClipPlaneEnabled(int16_t i) {
    if (!SYS_GLReady() || i < 0 || i >= SYS_GetMaxClipPlanes())
        return false;
    return glIsEnabled(GL_CLIP_PLANE0 + i) != 0;
}

// The bound is the driver's limit, which may be above the six planes SYS_SetClipPlane stores.
void SYS_EnableClipPlane(int16_t i) {
    sysgl::FlushLineBatch();
    if (SYS_GLReady() && i >= 0 && i < SYS_GetMaxClipPlanes())
        glEnable(GL_CLIP_PLANE0 + i);
}

void SYS_DisableClipPlane(int16_t i) {
    sysgl::FlushLineBatch();
    if (SYS_GLReady() && i >= 0 && i < SYS_GetMaxClipPlanes())
        glDisable(GL_CLIP_PLANE0 + i);
}

int16_t SYS_SetColor(const RGB8* colour) {
    if (!colour)
        return 0;
    sysgl::State& s = S();
    // Saved before the readiness check, so the colour is remembered even when the answer is 0.
    s.savedColour = *colour;
    if (!SYS_GLReady())
        return 0;
    glColor4ub(colour->red, colour->green, colour->blue, s.currentAlpha);
    return 1;
}

RGB8 SYS_GetSavedColor() { return S().savedColour; }
bool SYS_IsColorDirty() { return S().colourDirty != 0; }

uint8_t SYS_AlphaOfPercent(double percent) {
    const double a = (1.0 - percent / 100.0) * 255.0;
    // Written as a negated test so that NaN gives 0 too, as does 100 percent or more. A negative
    // percentage ends at 255. For 25 percent, 0.75 * 255 = 191.25 becomes 191.
    if (!(a > 0.0))
        return 0;
    return a >= 255.0 ? 255 : static_cast<uint8_t>(a);
}

// Unlike B and C, setting A also makes it the current alpha. None of these setters calls OpenGL: a
// new current alpha reaches drawing with the next SYS_SetColor.
void SYS_SetAlphaA(double percent) {
    S().alphaA = SYS_AlphaOfPercent(percent);
    S().currentAlpha = S().alphaA;
}
void SYS_SetAlphaB(double percent) { S().alphaB = SYS_AlphaOfPercent(percent); }
void SYS_SetAlphaC(double percent) { S().alphaC = SYS_AlphaOfPercent(percent); }
void SYS_UseAlphaA() { S().currentAlpha = S().alphaA; }
void SYS_UseAlphaB() { S().currentAlpha = S().alphaB; }
void SYS_UseAlphaC() { S().currentAlpha = S().alphaC; }
uint8_t SYS_GetAlphaB() { return S().alphaB; }
uint8_t SYS_GetCurrentAlpha() { return S().currentAlpha; }
void SYS_SetCurrentAlpha(uint8_t alpha) { S().currentAlpha = alpha; }

void SYS_SetTransparencyState(int16_t opaque) {
    sysgl::FlushLineBatch();
    if (!SYS_GLReady() || !FrameOpen())
        return;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (opaque) {
        SYS_DisableState(GL_BLEND);
        SYS_DisableState(GL_ALPHA_TEST);
    } else {
        SYS_EnableState(GL_BLEND);
        SYS_EnableState(GL_ALPHA_TEST);
    }
    // Translucent surfaces are still depth tested but do not write depth, so what is drawn later
    // behind them is not hidden and can blend too.
    glDepthMask(opaque ? GL_TRUE : GL_FALSE);
}

int16_t SYS_SetLineWidth(int16_t width) {
    sysgl::State& s = S();
    const int16_t previous = s.lineWidth;
    // Stored as given, so SYS_GetLineWidth can answer 0 or less, while OpenGL is given at least 1
    // because glLineWidth rejects widths that are not positive.
    s.lineWidth = width;
    if (!SYS_GLReady())
        return 0;
    // The segments a line batch keeps are drawn first only when the width changes.
    sysgl::SetGlLineWidth(width > 0 ? width : 1);
    return previous;
}

int16_t SYS_GetLineWidth() { return S().lineWidth; }

int16_t SYS_SetLineStipple(int16_t on) {
    sysgl::FlushLineBatch();
    if (!SYS_GLReady())
        return 0;
    if (on == 1)
        SYS_EnableState(GL_LINE_STIPPLE);
    else
        SYS_DisableState(GL_LINE_STIPPLE);
    return 1;
}

void SYS_SetLineSmoothing(int16_t on) {
    if (!SYS_GLReady() || !gRenderOptions || !gRenderOptions->AntiAlias)
        return;
    sysgl::State& s = S();
    const RGB8 c = s.savedColour;
    if (on) {
        SYS_EnableState(GL_LINE_SMOOTH);
        // Smoothing puts a pixel's coverage into its alpha, which shows only with blending on. The
        // colour is sent with alpha 255, so lines fade by coverage alone and not by the current
        // transparency.
        SYS_EnableState(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
        glColor4ub(c.red, c.green, c.blue, 255);
    } else {
        SYS_DisableState(GL_LINE_SMOOTH);
        // Blending goes off whatever it was before smoothing began, so a caller drawing
        // translucent geometry must set its transparency again.
        SYS_DisableState(GL_BLEND);
        glColor4ub(c.red, c.green, c.blue, s.currentAlpha);
    }
}

void SYS_SetDepthTest(int16_t on) {
    sysgl::FlushLineBatch();
    if (on)
        SYS_EnableState(GL_DEPTH_TEST);
    else
        SYS_DisableState(GL_DEPTH_TEST);
}

// The answer says whether the mode is a known one, not whether OpenGL took the change: it is 1
// even when OpenGL is not ready.
int16_t SYS_SetLightingForMode(int16_t mode) {
    switch (mode) {
    case 1: case 7: case 8: case 9:
        SYS_DisableState(GL_LIGHTING);
        return 1;
    case 2: case 3: case 4: case 5: case 6:
        SYS_EnableState(GL_LIGHTING);
        return 1;
    default:
        return 0;
    }
}

void SYS_ResetModuleState() {
    // Unbinding comes first so that clearing the map does not delete a context that is still
    // current. Resetting the error log lets each kind be logged and shown again.
    plat::GlContext::ReleaseCurrent();
    Contexts().clear();
    S() = sysgl::State();
    Errors() = ErrorLog();
}
