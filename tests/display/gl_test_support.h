// Shared pieces of the OpenGL display tests: a document with the kernel, a headless session
// with one window that has its OpenGL context, the application context with OpenGL available,
// the display settings, and a view of the window.
#pragma once

#include <GL/gl.h>

#include <cstdlib>
#include <memory>

#include "base/win_ticks.h"
#include "common/ui/session.h"
#include "display/render_options.h"
#include "display/gl/sys_gl.h"
#include "model/model_test_support.h"
#include "platform/plat/gl_context.h"
#include "platform/plat/qt_host.h"
#include "platform/w32/user.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "views/view_class.h"

namespace zdtest {

// Set while a window's destruction should end the message loop (the real check).
inline bool gGlTestQuitOnDestroy = false;

inline w32::LRESULT GlTestProc(w32::HWND h, w32::UINT m, w32::WPARAM w, w32::LPARAM l) {
    if (m == w32::WM_DESTROY && gGlTestQuitOnDestroy)
        w32::PostQuitMessage(0);
    return w32::DefWindowProcA(h, m, w, l);
}

class GlDisplayTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        if (std::getenv("ZD_REAL_GL_CHILD")) {
            // The real check's child shows its window on the X server: the live host comes
            // first, before anything makes Qt's offscreen application.
            w32::ResetWindowSystem();
            plat::InstallHost(std::make_unique<plat::QtHost>());
        } else {
            session_ = std::make_unique<ui::Session>();
            // The thread timer went with the window system the session replaced: the next
            // timer made starts a new one.
            TickTimer_Reset();
        }
        w32::WNDCLASSA wc{};
        wc.lpfnWndProc = GlTestProc;
        wc.lpszClassName = "ZdGlTest";
        w32::RegisterClassA(&wc);
        context_ = std::make_unique<AppContext>();
        gAppContext = context_.get();
        ASSERT_EQ(SYS_DetectPlatform(1), 1) << "OpenGL is not available on this machine";
        gRenderOptions = new RenderOptions();
        gStartupDone = 1;
        Open(64, 64);
    }
    void TearDown() override {
        SYS_ResetModuleState();
        if (window_)
            w32::DestroyWindow(window_);
        window_ = nullptr;
        gStartupDone = 0;
        gCurrentView = nullptr;
        gAppContext = nullptr;
        context_.reset();
        session_.reset();
        if (std::getenv("ZD_REAL_GL_CHILD")) {
            w32::ResetWindowSystem();
            plat::InstallHost(nullptr);
        }
        GeiTest::TearDown();
    }

    // A new window of the size with its context, current; the view maps onto it.
    void Open(int width, int height, const char* title = "gl") {
        if (window_) {
            SYS_3DLibRelease(window_);
            w32::DestroyWindow(window_);
        }
        window_ = w32::CreateWindowExA(0, "ZdGlTest", title, w32::WS_POPUP | w32::WS_VISIBLE, 0, 0,
                                       width, height, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(window_);
        SYS_3DLibInit(window_);
        ASSERT_TRUE(SYS_GetWindowContext(window_));
        width_ = width;
        height_ = height;
        view_.SetPixelRect(0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height));
        gCurrentView = &view_;
    }
    // A view from the top (looking down -z, x right, y up) showing -1..1 in x and y.
    void TopView() {
        ASSERT_EQ(view_.SetStandardOrientation(3, 0), 1);
        view_.SetViewWindow(-1, -1, -10, 1, 1, 10);
    }
    qenColorPrefsGroup& Colours() { return *gPrefsStore->ColorGroup(); }

    // Opens a frame in the mode (the frame-open word set), answers whether it opened.
    bool Begin(int16_t mode) {
        const int16_t open = Init3DDraw(&view_, mode);
        gAppContext->glFrameOpen = open;
        return open == 1;
    }
    // Ends the frame and answers the window's picture.
    plat::Image End() {
        gAppContext->glFrameOpen = 0;
        SYS_EndFrame();
        return ui::SnapshotClient(window_);
    }
    // Identity model-view and an orthographic -1..1 projection (depth -1..1).
    static void PlainOrtho() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    std::unique_ptr<ui::Session> session_;
    std::unique_ptr<AppContext> context_;
    w32::HWND window_ = nullptr;
    int width_ = 0, height_ = 0;
    ViewClass view_;
};

inline int Red(uint32_t argb) { return (argb >> 16) & 0xFF; }
inline int Green(uint32_t argb) { return (argb >> 8) & 0xFF; }
inline int Blue(uint32_t argb) { return argb & 0xFF; }
inline int Brightness(uint32_t argb) { return Red(argb) + Green(argb) + Blue(argb); }

}  // namespace zdtest
