// OpenGL for model windows: a compatibility-profile context from EGL's surfaceless platform
// (no X server needed) rendering into a framebuffer object the size of the window's client
// area; "swapping" reads the frame back into the window's surface, over which GDI feedback is
// then drawn. One context per model window; at most one is current at a time. The contexts
// alive share their objects (vertex buffers, textures).
#pragma once

#include "platform/plat/image.h"
#include "platform/w32/types.h"

#include <cstdint>
#include <memory>
#include <vector>
#include <string>

namespace plat {

class GlContext {
public:
    // A context for the window with colour (RGBA 8), 24-bit depth and 8-bit stencil buffers;
    // null when OpenGL is not available (the reason goes to `error`).
    static std::unique_ptr<GlContext> Create(w32::HWND window, std::string* error = nullptr);
    // Whether a context can be made on this machine.
    static bool Available();
    // Begins making OpenGL ready on a thread of its own (EGL's display, the driver and the
    // first context), so that the first model window finds it made; the program's start calls
    // it once it knows it will show windows. Every other call waits for it to end first.
    static void PrepareInBackground();
    // Waits for that preparation to end (before the program ends).
    static void FinishPreparation();
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Makes the context current and binds its framebuffer, which follows the window's client
    // size (re-made when it changed; at least 1 x 1). False when the window is gone or EGL
    // refuses.
    bool MakeCurrent();
    // Makes no context current.
    static void ReleaseCurrent();
    static GlContext* Current();
    // The group of contexts sharing objects: a new number whenever a context is made while no
    // other lives (the objects of the group before are gone).
    static uint64_t ShareGroup();

    // Reads the frame into the window's client area (top row first) and marks the window for
    // the screen. Legacy callers' own state (pixel packing) is left as it was.
    bool SwapBuffers();
    // The same for a part of the frame only (client pixels, right and bottom excluded); the
    // rest of the window keeps what was drawn there since.
    bool SwapBuffersPart(int left, int top, int right, int bottom);
    // Hands the windows drawn into since they were last shown to the screen, before a new
    // frame is drawn over them: a frame (with the feedback drawn over it) is shown even when
    // the program goes on to draw the next one without taking input between.
    static void PresentDrawn();
    // The frame as a picture, top row first.
    Image ReadPixels();

    w32::HWND Window() const { return window_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Whether the implementation offers the extension (e.g. "GL_EXT_compiled_vertex_array").
    bool HasExtension(const char* name);
    // An OpenGL entry point by name (extension functions such as glLockArraysEXT), or null.
    static void* ProcAddress(const char* name);

private:
    GlContext() = default;
    bool Resize(int width, int height);

    w32::HWND window_ = nullptr;
    void* context_ = nullptr;  // EGLContext
    unsigned fbo_ = 0;
    unsigned colour_ = 0;
    unsigned depthStencil_ = 0;
    int width_ = 0;
    int height_ = 0;
    // Whether OpenGL can read rows top-down (-1: not asked yet).
    int packInvert_ = -1;
    // Whether the frame buffer holds its bytes red first, so that they are read as they lie
    // (a straight copy) and put in the window's order on the pass that makes them opaque
    // (-1: not asked yet).
    int redFirst_ = -1;
    // Without that, the last frame read back, bottom row first (kept between frames).
    std::vector<uint32_t> readBack_;
};

}  // namespace plat
