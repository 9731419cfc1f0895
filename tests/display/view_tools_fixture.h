// The fixture of the view tool tests: the program's frame with one document window (its view
// from the top showing a known window), the message line, the menus, the display settings and
// the language file, driven by a headless session. As at start-up, the kernel runs (a document
// opened here gets its solids' bodies) and entities draw into the views.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/shell_fixture.h"
#include "base/istring.h"
#include "display/draw_window_ops.h"
#include "display/render_options.h"
#include "display/views/saved_views.h"
#include "display/gl/sys_gl.h"
#include "display/views/view_commands.h"
#include "display/views/view_draw_target.h"
#include "display/views/view_environment.h"
#include "display/views/view_redraw.h"
#include "document/draw_target.h"
#include "document/ent_list.h"
#include "input/message_line.h"
#include "kernel/kernel_startup.h"
#include "menus/menu_bar.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#ifdef ZD_TEST_HAS_APP
#include "app/menu_bars.h"
#endif
#include "views/view_class.h"

namespace zdtest {

class ViewToolsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        gStartupDone = 1;
        MessageLine_CreateWindow();
        MessageLine_Create();
        ASSERT_TRUE(KernelStart());
        previousTarget_ = DrawOut_Install(&View_DrawTarget());
        View_InstallEnv(&Display_ViewEnvironment());
#ifdef ZD_TEST_HAS_APP
        Menu_CreateMenuBars();
#endif
        gRenderOptions = new RenderOptions();
        gRenderOptions->StaticMode = 1;
        gRenderOptions->DynamicMode = 1;
        gDrawingSuspended = 0;
        if (withOpenGL)
            gAppContext->glAvailable = SYS_DetectPlatform(1) ? 1 : 0;
        window = OpenModelWindow(1);
        ASSERT_GT(window, 0);
        DrawWindow* record = nullptr;
        ASSERT_TRUE(FindWindowById(window, &record));
        hwnd = Win_GetAppWindow(record->id);
        ASSERT_NE(hwnd, nullptr);
        w32::ShowWindow(hwnd, w32::SW_SHOW);
        PumpAllPending();
        ASSERT_TRUE(gMainView);
        gBreakFlag = 0;
    }
    void TearDown() override {
        gDrawingSuspended = 1;
        View_InstallEnv(nullptr);
        DrawOut_Install(previousTarget_);
        delete gRenderOptions;
        gRenderOptions = nullptr;
#ifdef ZD_TEST_HAS_APP
        Menu_DeleteMenuBars();
#endif
        ShellTest::TearDown();
    }
    // The main view from the top, showing x 0..w and y 0..h (in the window's proportions).
    void TopWindow(double w, double h) {
        gMainView->SetStandardOrientation(3, 0);  // the top view
        gMainView->SetViewWindow(0, 0, -100, w, h, 100);
    }
    // Window corners (ordered).
    static double Width(const ViewClass* v) { return v->viewMax.x - v->viewMin.x; }
    static double Height(const ViewClass* v) { return v->viewMax.y - v->viewMin.y; }

    int16_t window = -1;
    w32::HWND hwnd = nullptr;
    bool withOpenGL = false;  // the document window draws through OpenGL

private:
    DrawTarget* previousTarget_ = nullptr;
};

inline void ExpectNear(const Pt3D& a, const Pt3D& b, double tol, const char* what);
// The up direction made square to the viewing direction and of unit length.
inline Pt3D SquareUp(const Pt3D& eye, const Pt3D& ref, Pt3D up) {
    Pt3D d = ref - eye;
    d.Normalize();
    const double k = up.x * d.x + up.y * d.y + up.z * d.z;
    up = Pt3D(up.x - k * d.x, up.y - k * d.y, up.z - k * d.z);
    up.Normalize();
    return up;
}
inline void ExpectNear(const Pt3D& a, const Pt3D& b, double tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace zdtest
