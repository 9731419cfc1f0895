// OpenGL contexts on EGL's surfaceless platform with one framebuffer object per model window,
// read back into the window's surface.
#define EGL_NO_X11
#define MESA_EGL_NO_X11_HEADERS
#include "platform/plat/gl_context.h"

#include "platform/plat/diag.h"
#include "platform/plat/frame_log.h"
#include "platform/w32/window_system.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace plat {
namespace {

struct EglState {
    bool tried = false;
    EGLDisplay display = EGL_NO_DISPLAY;
    std::string error;
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    GlContext* current = nullptr;
    // The preparation made on a thread of its own at start-up, joined by the first caller.
    std::thread preparing;
    // The first context, made by the preparation before any window asked (none: not made).
    EGLContext spare = EGL_NO_CONTEXT;
    // The contexts alive: each new one shares its objects (buffers, textures) with them.
    std::vector<GlContext*> live;
    uint64_t shareGroup = 0;
};

EglState& E() {
    static EglState* s = new EglState();
    return *s;
}

template <class F>
bool Load(F& f, const char* name) {
    f = reinterpret_cast<F>(eglGetProcAddress(name));
    return f != nullptr;
}

// EGL's display, the driver and the entry points, made once (on whichever thread asks first).
bool InitDisplayNow() {
    EglState& s = E();
    if (s.tried)
        return s.display != EGL_NO_DISPLAY;
    s.tried = true;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        s.error = "EGL has no eglGetPlatformDisplayEXT";
        return false;
    }
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
        s.error = "the EGL surfaceless platform is not available";
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        s.error = "EGL cannot bind desktop OpenGL";
        return false;
    }
    const bool ok = Load(s.genFramebuffers, "glGenFramebuffers") &&
                    Load(s.deleteFramebuffers, "glDeleteFramebuffers") &&
                    Load(s.bindFramebuffer, "glBindFramebuffer") &&
                    Load(s.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
                    Load(s.checkFramebufferStatus, "glCheckFramebufferStatus") &&
                    Load(s.genRenderbuffers, "glGenRenderbuffers") &&
                    Load(s.deleteRenderbuffers, "glDeleteRenderbuffers") &&
                    Load(s.bindRenderbuffer, "glBindRenderbuffer") &&
                    Load(s.renderbufferStorage, "glRenderbufferStorage");
    if (!ok) {
        s.error = "OpenGL has no framebuffer objects";
        return false;
    }
    s.display = d;
    return true;
}

// The API is chosen per thread: each thread making or using contexts binds desktop OpenGL.
bool BindDesktopGl() {
    thread_local bool bound = false;
    if (!bound)
        bound = eglBindAPI(EGL_OPENGL_API) == EGL_TRUE;
    return bound;
}

// Waits for the preparation begun at start-up (if any) to end.
void JoinPreparation() {
    EglState& s = E();
    if (s.preparing.joinable() && s.preparing.get_id() != std::this_thread::get_id())
        s.preparing.join();
}

bool InitDisplay() {
    JoinPreparation();
    return InitDisplayNow() && BindDesktopGl();
}

EGLContext MakeContext(EGLDisplay d, EGLContext share) {
    const EGLint compat[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                             EGL_CONTEXT_OPENGL_PROFILE_MASK,
                             EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext c = eglCreateContext(d, EGL_NO_CONFIG_KHR, share, compat);
    if (c == EGL_NO_CONTEXT)
        c = eglCreateContext(d, EGL_NO_CONFIG_KHR, share, nullptr);
    return c;
}

// Client size of a window (at least 1 x 1), or false when it is gone.
bool ClientSize(w32::HWND hwnd, int& w, int& h) {
    w32::detail::Window* win = w32::detail::FindWin(hwnd);
    if (!win)
        return false;
    const w32::RECT c = w32::detail::ClientRectInWindow(*win);
    w = std::max(1, static_cast<int>(c.right - c.left));
    h = std::max(1, static_cast<int>(c.bottom - c.top));
    return true;
}

}  // namespace

bool GlContext::Available() { return InitDisplay(); }

void GlContext::PrepareInBackground() {
    EglState& s = E();
    if (s.tried || s.preparing.joinable())
        return;
    s.preparing = std::thread([] {
        EglState& st = E();
        if (!InitDisplayNow())
            return;
        // The driver finishes setting a context up when it is first made current: done here,
        // then let go of, for the main thread to take.
        if (!BindDesktopGl())
            return;
        EGLContext c = MakeContext(st.display, EGL_NO_CONTEXT);
        if (c == EGL_NO_CONTEXT)
            return;
        if (eglMakeCurrent(st.display, EGL_NO_SURFACE, EGL_NO_SURFACE, c)) {
            glGetString(GL_VERSION);
            eglMakeCurrent(st.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        st.spare = c;
    });
}

void GlContext::FinishPreparation() { JoinPreparation(); }

std::unique_ptr<GlContext> GlContext::Create(w32::HWND window, std::string* error) {
    int w = 0, h = 0;
    if (!ClientSize(window, w, h)) {
        if (error)
            *error = "no such window";
        return nullptr;
    }
    if (!InitDisplay()) {
        if (error)
            *error = E().error;
        return nullptr;
    }
    EglState& s = E();
    EGLContext c = EGL_NO_CONTEXT;
    if (s.live.empty() && s.spare != EGL_NO_CONTEXT) {
        // The first context, made while the program was starting.
        c = s.spare;
        s.spare = EGL_NO_CONTEXT;
    } else {
        c = MakeContext(s.display, s.live.empty() ? EGL_NO_CONTEXT
                                                  : static_cast<EGLContext>(s.live.front()->context_));
    }
    if (c == EGL_NO_CONTEXT) {
        if (error)
            *error = "EGL cannot make an OpenGL context";
        return nullptr;
    }
    std::unique_ptr<GlContext> ctx(new GlContext());
    ctx->window_ = window;
    ctx->context_ = c;
    if (s.live.empty())
        ++s.shareGroup;
    s.live.push_back(ctx.get());
    if (!ctx->MakeCurrent()) {
        if (error)
            *error = "the OpenGL context cannot be made current";
        return nullptr;
    }
    return ctx;
}

GlContext::~GlContext() {
    EglState& s = E();
    s.live.erase(std::remove(s.live.begin(), s.live.end(), this), s.live.end());
    if (!context_)
        return;
    GlContext* previous = s.current == this ? nullptr : s.current;
    if (eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_))) {
        if (fbo_)
            s.deleteFramebuffers(1, &fbo_);
        GLuint rbs[2] = {colour_, depthStencil_};
        s.deleteRenderbuffers(2, rbs);
    }
    eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    s.current = nullptr;
    eglDestroyContext(s.display, static_cast<EGLContext>(context_));
    if (previous)
        previous->MakeCurrent();
}

bool GlContext::Resize(int width, int height) {
    EglState& s = E();
    if (!fbo_) {
        s.genFramebuffers(1, &fbo_);
        s.genRenderbuffers(1, &colour_);
        s.genRenderbuffers(1, &depthStencil_);
    }
    s.bindRenderbuffer(GL_RENDERBUFFER, colour_);
    s.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    s.bindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    s.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    s.bindRenderbuffer(GL_RENDERBUFFER, 0);
    s.bindFramebuffer(GL_FRAMEBUFFER, fbo_);
    s.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    s.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    s.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    if (s.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Diag(DiagLevel::Error, "OpenGL: the frame buffer of a model window is incomplete");
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool GlContext::MakeCurrent() {
    EglState& s = E();
    int w = 0, h = 0;
    if (!context_ || !ClientSize(window_, w, h))
        return false;
    if (!eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_)))
        return false;
    s.current = this;
    if (!fbo_ || w != width_ || h != height_) {
        if (!Resize(w, h))
            return false;
    }
    s.bindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return true;
}

void GlContext::ReleaseCurrent() {
    JoinPreparation();
    EglState& s = E();
    if (s.display != EGL_NO_DISPLAY)
        eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    s.current = nullptr;
}

GlContext* GlContext::Current() { return E().current; }

uint64_t GlContext::ShareGroup() { return E().shareGroup; }

namespace {
struct PackState {
    GLint rowLength = 0, alignment = 4, skipRows = 0, skipPixels = 0, invert = 0;
    bool canInvert = false;
    explicit PackState(bool canInvert = false) : canInvert(canInvert) {
        glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        glGetIntegerv(GL_PACK_SKIP_ROWS, &skipRows);
        glGetIntegerv(GL_PACK_SKIP_PIXELS, &skipPixels);
        if (canInvert)
            glGetIntegerv(GL_PACK_INVERT_MESA, &invert);
    }
    ~PackState() {
        glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        glPixelStorei(GL_PACK_SKIP_ROWS, skipRows);
        glPixelStorei(GL_PACK_SKIP_PIXELS, skipPixels);
        if (canInvert)
            glPixelStorei(GL_PACK_INVERT_MESA, invert);
    }
};

// A pixel read red first (bytes R, G, B, A) in the window's order (B, G, R), made opaque.
inline uint32_t OpaqueFromRedFirst(uint32_t p) {
    return (p & 0x0000FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu) | 0xFF000000u;
}

// One row of `w` pixels read from the frame, in the window's order and opaque (`d` may be `s`).
void OpaqueRow(const uint32_t* s, uint32_t* d, int w, bool redFirst) {
    if (redFirst)
        for (int x = 0; x < w; ++x)
            d[x] = OpaqueFromRedFirst(s[x]);
    else
        for (int x = 0; x < w; ++x)
            d[x] = s[x] | 0xFF000000u;
}

// Copies rows read bottom-up (`src`, `w` pixels a row, no gaps) top-down into `dst`, making
// every pixel opaque (and putting a red-first one's bytes in the window's order) on the way:
// one pass over the picture.
void CopyRowsUpOpaque(const uint32_t* src, int w, int h, uint8_t* dst, size_t stride,
                      bool redFirst) {
    for (int y = 0; y < h; ++y) {
        const uint32_t* s = src + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w);
        OpaqueRow(s, reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * stride), w,
                  redFirst);
    }
}

// Reads `w` x `h` pixels of the bound frame buffer from (left, bottom), bottom-left origin,
// tightly packed into `out`, red first or in the window's order.
void ReadPacked(int left, int bottom, int w, int h, bool redFirst, std::vector<uint32_t>& out) {
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    PackState saved;
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(left, bottom, w, h, redFirst ? GL_RGBA : GL_BGRA, GL_UNSIGNED_BYTE, out.data());
}

// Whether the bound frame buffer's own order of bytes is red first: OpenGL then reads it with
// a straight copy, where the window's order (blue first) costs it a conversion of every pixel
// (Mesa's software driver keeps an RGBA8 buffer so, and copies it three times as fast).
bool FrameBufferRedFirst() {
    GLint format = 0, type = 0;
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &format);
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &type);
    return format == GL_RGBA && type == GL_UNSIGNED_BYTE;
}
}  // namespace

bool GlContext::SwapBuffers() { return SwapBuffersPart(0, 0, width_, height_); }

bool GlContext::SwapBuffersPart(int left, int top, int right, int bottom) {
    if (E().current != this && !MakeCurrent())
        return false;
    w32::detail::Window* win = w32::detail::FindWin(window_);
    if (!win)
        return false;
    w32::detail::EnsureSurface(*win);
    if (win->surface.isNull())  // covered by its children (shown nowhere), or of no size
        return win->rect.right > win->rect.left && win->rect.bottom > win->rect.top;
    const w32::RECT c = w32::detail::ClientRectInWindow(*win);
    const int wMax = std::min(width_, static_cast<int>(c.right - c.left));
    const int hMax = std::min(height_, static_cast<int>(c.bottom - c.top));
    left = std::clamp(left, 0, std::max(wMax, 0));
    top = std::clamp(top, 0, std::max(hMax, 0));
    right = std::min(right, wMax);
    bottom = std::min(bottom, hMax);
    // Only what the window shows of itself is read back (its surface holds no more).
    const QRect held = w32::detail::SurfaceRect(*win).translated(-c.left, -c.top);
    left = std::max(left, held.left());
    top = std::max(top, held.top());
    right = std::min(right, held.right() + 1);
    bottom = std::min(bottom, held.bottom() + 1);
    const int w = right - left;
    const int h = bottom - top;
    if (w <= 0 || h <= 0)
        return true;
    QImage& img = win->surface;
    const size_t stride = static_cast<size_t>(img.bytesPerLine());
    uint8_t* first = img.scanLine(c.top + top - win->surfaceAt.y()) +
                     static_cast<size_t>(c.left + left - win->surfaceAt.x()) * 4;
    if (packInvert_ < 0)
        packInvert_ = HasExtension("GL_MESA_pack_invert") ? 1 : 0;
    if (redFirst_ < 0)
        redFirst_ = FrameBufferRedFirst() ? 1 : 0;
    // For the frame log: the wait for the drawing to end and the copy into the window after it,
    // apart ("readback", microseconds).
    const bool timed = FrameLogOn();
    const auto started = std::chrono::steady_clock::now();
    if (timed)
        glFinish();
    const auto finished = std::chrono::steady_clock::now();
    if (packInvert_) {
        // OpenGL writes the rows top-down straight into the window; then they are made opaque
        // (and put in the window's order).
        {
            PackState saved(true);
            glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(stride / 4));
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            glPixelStorei(GL_PACK_SKIP_ROWS, 0);
            glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
            glReadPixels(left, height_ - top - h, w, h, redFirst_ ? GL_RGBA : GL_BGRA,
                         GL_UNSIGNED_BYTE, first);
        }
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(first + static_cast<size_t>(y) * stride);
            OpaqueRow(row, row, w, redFirst_ != 0);
        }
    } else {
        // Rows of the frame from its top: the bottom-left origin is the first row read.
        ReadPacked(left, height_ - top - h, w, h, redFirst_ != 0, readBack_);
        CopyRowsUpOpaque(readBack_.data(), w, h, first, stride, redFirst_ != 0);
    }
    if (timed) {
        const auto copied = std::chrono::steady_clock::now();
        LogFrameValues("readback",
                       std::chrono::duration<double, std::micro>(finished - started).count(),
                       std::chrono::duration<double, std::micro>(copied - finished).count());
    }
    w32::detail::MarkDirtyRect(window_, QRect(c.left + left, c.top + top, w, h));
    LogFrameEvent(FrameEvent::Frame,
                  FrameLogOn() ? FrameHash(first, h, static_cast<size_t>(w) * 4, stride) : 0);
    return true;
}

void GlContext::PresentDrawn() { w32::detail::PresentDirty(); }

Image GlContext::ReadPixels() {
    if (E().current != this && !MakeCurrent())
        return Image();
    Image out(width_, height_);
    if (redFirst_ < 0)
        redFirst_ = FrameBufferRedFirst() ? 1 : 0;
    std::vector<uint32_t> rows;
    ReadPacked(0, 0, width_, height_, redFirst_ != 0, rows);
    CopyRowsUpOpaque(rows.data(), width_, height_, reinterpret_cast<uint8_t*>(out.Row(0)),
                     static_cast<size_t>(width_) * 4, redFirst_ != 0);
    return out;
}

bool GlContext::HasExtension(const char* name) {
    if (!name || (E().current != this && !MakeCurrent()))
        return false;
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all)
        return false;
    const size_t n = std::strlen(name);
    for (const char* p = all; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0))
            return true;
    return false;
}

void* GlContext::ProcAddress(const char* name) {
    if (!name || !InitDisplay())
        return nullptr;
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace plat
