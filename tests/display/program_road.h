// The running program on the headless host for roads that a real check also takes under Xvfb:
// a 1280 x 1024 screen as the real checks use, the program started with a document on its
// command line, the grey block document those checks open, and the comparison of the frame's
// picture with the real program's screen grab over the model window's drawing area.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/command_line.h"
#include "app/run_application.h"
#include "app/shell_fixture.h"
#include "app/win_table.h"
#include "display/window_table.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "files/doc_save.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "platform/w32/user.h"
#include "solids/solid_class.h"

namespace zdtest {

class ProgramRoad : public ShellTest {
protected:
    static constexpr uint32_t kBlockArgb = 0xFFC8C8C8u;  // the block's pen, 200 200 200

    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        session.host().SetScreenRect(w32::RECT{0, 0, 1280, 1024});
    }
    static constexpr w32::UINT Cmd(int menu, int item) {
        return static_cast<w32::UINT>(menu * 256 + item);
    }
    // The program started as "zandor document".
    int Run(const std::string& document) {
        ParseCommandLineFiles({document});
        int rc = -1;
        EXPECT_TRUE(session.Run([&] { rc = RunApplication(0, nullptr); }));
        CmdLine_FreeFiles();
        return rc;
    }
    // The document of the real checks: a grey block 4 x 2 x 1 about the origin, saved before
    // the program starts.
    static void WriteBlockDocument(const std::string& path) {
        ASSERT_TRUE(KernelStart());
        Document_CreateActive();
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(-2, -1, -0.5), Pt3D(2, 1, 0.5), &body).ok());
        GEI_SetEntity(solid, body, 1);
        solid->Header.lineStyle.color = RGB8(200, 200, 200);
        DocEntities()->Add(solid);
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        delete gDocument;
        gDocument = nullptr;
    }
    // The document the real check opened (named by the variable), else the block written here.
    std::string RoadDocument(const char* variable) {
        if (const char* real = std::getenv(variable))
            return real;
        const std::string path = dir.file("block.zd");
        WriteBlockDocument(path);
        return path;
    }
    static w32::HWND ModelWindow() {
        return gAppContext && gAppContext->activeWindow >= 0
                   ? Win_GetAppWindow(gAppContext->activeWindow)
                   : nullptr;
    }
    static bool Near(uint32_t a, uint32_t b, int tolerance) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
                tolerance)
                return false;
        return true;
    }
    // Pixels of a colour (within 12) in a picture.
    static int PixelsOf(const plat::Image& img, uint32_t argb) {
        int n = 0;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x)
                n += Near(img.Pixel(x, y), argb, 12) ? 1 : 0;
        return n;
    }
    // Saves the frame's picture under ZD_ROAD_PICTURES when it is set.
    static plat::Image FramePicture(const char* name) {
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        if (const char* d = std::getenv("ZD_ROAD_PICTURES"))
            frame.SavePng(std::string(d) + "/" + name);
        return frame;
    }
    // The frame's picture against the real grab (a screen picture) over the model window's
    // client area, less the rectangles of the shown palettes and panels (with their captions and
    // borders), which are windows of their own in the headless frame picture, and less the
    // screen rectangles given.
    static void CompareWithRealGrab(const plat::Image& frame, const char* grabPath,
                                    std::vector<w32::RECT> masked = {}) {
        const plat::Image grab = plat::Image::Load(grabPath);
        ASSERT_FALSE(grab.IsNull()) << grabPath;
        w32::RECT outer{};
        w32::GetWindowRect(Win_FrameWindow(), &outer);
        w32::RECT client{};
        w32::HWND model = ModelWindow();
        w32::GetClientRect(model, &client);
        w32::POINT lo{client.left, client.top}, hi{client.right, client.bottom};
        w32::ClientToScreen(model, &lo);
        w32::ClientToScreen(model, &hi);
        for (int16_t i = 0; i < DRAW_WINDOW_MAX; ++i) {
            const DrawWindow* w = gWindows[i];
            if (!w || w->kind == WINDOW_KIND_MODEL || w->kind == WINDOW_KIND_MESSAGE_LINE ||
                w->kind == WINDOW_KIND_MESSAGE_BAR || !w32::IsWindowVisible(Win_GetAppWindow(w->id)))
                continue;
            int16_t l = 0, t = 0, r = 0, b = 0;
            if (Win_GetWindowRect16(w->id, &l, &t, &r, &b))
                masked.push_back(w32::RECT{l - 4, t - 14, r + 4, b + 4});
        }
        auto isMasked = [&](int x, int y) {
            for (const w32::RECT& r : masked)
                if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                    return true;
            return false;
        };
        int compared = 0, off = 0;
        for (int y = lo.y; y < hi.y; ++y)
            for (int x = lo.x; x < hi.x; ++x) {
                const int fx = x - outer.left, fy = y - outer.top;
                if (isMasked(x, y) || fx < 0 || fy < 0 || fx >= frame.Width() ||
                    fy >= frame.Height() || x >= grab.Width() || y >= grab.Height())
                    continue;
                ++compared;
                off += Near(frame.Pixel(fx, fy), grab.Pixel(x, y), 24) ? 0 : 1;
            }
        std::fprintf(stderr, "road: %d of %d pixels differ from the real grab by more than 24\n",
                     off, compared);
        EXPECT_GT(compared, 500000);
        EXPECT_LE(off, compared / 1000) << "against " << grabPath;
    }
};

}  // namespace zdtest
