// Fixture of the roads that run the whole program on the headless host from start-up: the run,
// the frame's close, the document window, model points on the screen, the live solids and
// their volumes, pixel probes, and the screen points through which the real program's scripts
// under Xvfb drive the same roads (tests/solidcmds/real_*_road.sh).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/run_application.h"
#include "app/shell_fixture.h"
#include "app/win_layer.h"
#include "app/win_table.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "display/window_table.h"
#include "document/ent_list.h"
#include "document/select_set.h"
#include "kernel/body_queries.h"
#include "menus/popup_class.h"
#include "menus/tool_palettes.h"
#include "model/gei_queries.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "select/palette_tools.h"
#include "solidcmds/solid_tools.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace zdtest {

class ProgramRoadTest : public ShellTest {
protected:
    // The palettes' pictures from the program's own files, as the real program draws them.
    void SetUp() override {
        ShellTest::SetUp();
        w32::SetBitmapFolder(SourceDir() + "/data/bitmaps");
    }
    void TearDown() override {
        w32::SetBitmapFolder(std::string());
        ShellTest::TearDown();
    }
    int Run() {
        int rc = -1;
        EXPECT_TRUE(session.Run([&] { rc = RunApplication(0, nullptr); }));
        return rc;
    }
    void CloseFrame() {
        driver().OnIdle([] {
            plat::HostEvent e;
            e.kind = plat::HostEvent::Close;
            e.window = Win_FrameWindow();
            w32::InjectHostEvent(e);
        });
    }
    static w32::HWND DocWindow() {
        return gAppContext && gAppContext->activeWindow >= 0
                   ? Win_GetAppWindow(gAppContext->activeWindow)
                   : nullptr;
    }
    // A model point in the current view's window.
    static w32::POINT PixelOf(const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return {x, y};
    }
    // The live solids of the kind (255: of every kind), hidden ones too.
    static std::vector<SolidClass*> Solids(int kind = 255) {
        std::vector<SolidClass*> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* s = dynamic_cast<SolidClass*>(n->GetEnt());
                s && s->IsDeleted(255) == 0 && (kind == 255 || s->GetKind() == kind))
                out.push_back(s);
        return out;
    }
    static double Volume(SolidClass* solid) {
        double record[kMassRecordSize] = {};
        GEI_MassProperties(solid, record);
        return record[0];
    }
    static int ChangedAround(const plat::Image& a, const plat::Image& b, w32::POINT at,
                             int half) {
        int n = 0;
        for (int y = at.y - half; y <= at.y + half; ++y)
            for (int x = at.x - half; x <= at.x + half; ++x)
                n += a.Pixel(x, y) != b.Pixel(x, y);
        return n;
    }
    // Writes the picture into ZD_ROAD_PICTURES when that names a folder.
    static void SavePicture(const plat::Image& image, const std::string& name) {
        if (const char* d = std::getenv("ZD_ROAD_PICTURES"))
            image.SavePng(std::string(d) + "/" + name);
    }

    // The program's start-up is over and the Select tool waits in the main loop.
    void WhenStarted(std::function<void()> action, int tries = 20) {
        driver().OnIdle([this, action, tries] {
            if (PopUp_MainToolPalette() && gStartupDone && *PaletteTools_Running()) {
                tools_ = Win_GetAppWindow(PopUp_MainToolPalette()->WindowId);
                window_ = DocWindow();
                action();
            } else if (tries > 0) {
                WhenStarted(action, tries - 1);
            } else {
                ADD_FAILURE() << "the program never waited in its main loop";
            }
        });
    }
    // Screen points, as the real program's scripts give them.
    static w32::POINT Local(w32::HWND window, int x, int y) {
        w32::POINT o{0, 0};
        w32::ClientToScreen(window, &o);
        return {x - o.x, y - o.y};
    }
    static w32::POINT OnScreen(w32::HWND window, int x, int y) {
        w32::POINT p{x, y};
        w32::ClientToScreen(window, &p);
        return p;
    }
    void MoveAt(w32::HWND window, int x, int y) {
        const w32::POINT p = Local(window, x, y);
        driver().Move(window, p.x, p.y);
    }
    void ClickAt(w32::HWND window, int x, int y) {
        const w32::POINT p = Local(window, x, y);
        driver().Move(window, p.x, p.y).Click(window, p.x, p.y);
    }
    // The screen point of a palette's item (the middle of its picture).
    static w32::POINT ItemOnScreen(PopUpClass* palette, int16_t item) {
        int16_t x = 0, y = 0;
        palette->GetItemPos(item, &x, &y);
        return OnScreen(Win_GetAppWindow(palette->WindowId), x + 15, y + 12);
    }
    // Holds the cell at the screen point until its pop-out opens, slides to the pop-out's
    // item and lets go there, as the scripts do.
    void ChooseAt(w32::HWND cells, w32::POINT cell, w32::POINT item) {
        const w32::POINT c = Local(cells, cell.x, cell.y), i = Local(cells, item.x, item.y);
        driver().Move(cells, c.x, c.y).Press(cells, c.x, c.y).Advance(300);
        driver().Move(cells, i.x - 1, i.y).Move(cells, i.x, i.y).Release(cells, i.x, i.y);
    }
    // The frame's picture against a grab of the real program's window (file named by the
    // variable), over the rectangle.
    static void CompareWithGrab(const plat::Image& frame, const char* variable, int left,
                                int top, int width, int height, int tolerance, int allowed) {
        const char* real = std::getenv(variable);
        if (!real)
            return;
        const plat::Image grab = plat::Image::Load(real);
        ASSERT_FALSE(grab.IsNull()) << real;
        auto crop = [&](const plat::Image& im) {
            plat::Image c(width, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    c.SetPixel(x, y, im.Pixel(left + x, top + y));
            return c;
        };
        EXPECT_EQ(ui::CompareImagesWithin(crop(frame), crop(grab), tolerance, allowed), "")
            << variable;
    }

    w32::HWND tools_ = nullptr;
    w32::HWND window_ = nullptr;
};

}  // namespace zdtest
