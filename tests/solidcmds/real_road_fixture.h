// Fixture of the roads that tests/solidcmds/real_*_road.sh drive in the real program under Xvfb:
// the program runs on the headless host and is driven at screen points (the frame's own
// coordinates, the ones xdotool uses in the scripts), so that the road's picture can be compared
// with the real program's window grab.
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
#include "display/view_palette.h"
#include "display/window_table.h"
#include "document/document.h"
#include "document/ent_list.h"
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

class RealRoad : public ShellTest {
protected:
    using HWND = w32::HWND;
    using POINT = w32::POINT;

    void SetUp() override {
        ShellTest::SetUp();
        w32::SetBitmapFolder(zdtest::SourceDir() + "/data/bitmaps");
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
    // Runs the action once the program waits in its main loop with its palettes up.
    void WhenStarted(std::function<void()> action, int tries = 20) {
        driver().OnIdle([this, action, tries] {
            if (PopUp_MainToolPalette() && gStartupDone && *PaletteTools_Running()) {
                tools_ = Win_GetAppWindow(PopUp_MainToolPalette()->WindowId);
                window_ = Win_GetAppWindow(gAppContext->activeWindow);
                SelectDrawWindow(gAppContext->activeWindow, 0);
                action();
            } else if (tries > 0) {
                WhenStarted(action, tries - 1);
            } else {
                ADD_FAILURE() << "the program never waited in its main loop";
            }
        });
    }
    static POINT Local(HWND window, int x, int y) {
        POINT o{0, 0};
        w32::ClientToScreen(window, &o);
        return {x - o.x, y - o.y};
    }
    static POINT Screen(HWND window, int x, int y) {
        POINT p{x, y};
        w32::ClientToScreen(window, &p);
        return p;
    }
    void ClickAt(HWND window, int x, int y) {
        const POINT p = Local(window, x, y);
        driver().Move(window, p.x, p.y).Click(window, p.x, p.y);
    }
    void ClickAt(const POINT& p) { ClickAt(window_, p.x, p.y); }
    void MoveAt(HWND window, int x, int y) {
        const POINT p = Local(window, x, y);
        driver().Move(window, p.x, p.y);
    }
    // Prints a screen point of the road for the real-program script.
    static void Note(const char* what, const POINT& p) {
        std::fprintf(stderr, "road: %s at %ld %ld\n", what, static_cast<long>(p.x),
                     static_cast<long>(p.y));
    }
    // The model point's place on the screen, and its pixel in the drawing window.
    POINT ScreenOf(const Pt3D& p) const {
        const POINT px = PixelOf(p);
        return Screen(window_, px.x, px.y);
    }
    static POINT PixelOf(const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return {x, y};
    }
    // The live solids of the kind (255: of every kind).
    static std::vector<SolidClass*> Solids(int kind = 255) {
        std::vector<SolidClass*> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* s = dynamic_cast<SolidClass*>(n->GetEnt());
                s && s->IsDeleted(255) == 0 && (kind == 255 || s->GetKind() == kind))
                out.push_back(s);
        return out;
    }
    // The live entities of a class.
    template <class T>
    static std::vector<T*> Live() {
        std::vector<T*> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* e = dynamic_cast<T*>(n->GetEnt()); e && e->IsDeleted(255) == 0)
                out.push_back(e);
        return out;
    }
    static double Volume(SolidClass* solid) {
        double record[kMassRecordSize] = {};
        GEI_MassProperties(solid, record);
        return record[0];
    }
    static int ChangedAround(const plat::Image& a, const plat::Image& b, POINT at, int half) {
        int n = 0;
        for (int y = at.y - half; y <= at.y + half; ++y)
            for (int x = at.x - half; x <= at.x + half; ++x)
                n += a.Pixel(x, y) != b.Pixel(x, y);
        return n;
    }
    // The view palette's Shaded cell.
    void ClickShaded() {
        int16_t sx = 0, sy = 0;
        ASSERT_NE(gViewPalette, nullptr);
        gViewPalette->GetItemPos(kViewItemShaded, &sx, &sy);
        HWND views = Win_GetAppWindow(gViewPalette->WindowId);
        const POINT shaded = Screen(views, sx + 15, sy + 12);
        Note("Shaded cell", shaded);
        ClickAt(views, shaded.x, shaded.y);
    }
    // Window > Solids through the keyboard.
    void ShowSolidsPalette() {
        driver().Key('W', ui::kAlt).Key(w32::VK_DOWN).Key(w32::VK_DOWN).Key(w32::VK_DOWN);
        driver().Key(w32::VK_RETURN);
    }
    // An item of the Work Plane menu through the keyboard (no separator before item 10).
    void WorkPlaneItem(int item) {
        driver().Key('P', ui::kAlt);
        for (int i = 1; i < item; ++i)
            driver().Key(w32::VK_DOWN);
        driver().Key(w32::VK_RETURN);
    }
    // The Lines cell held and an item of its pop-out chosen (0 Single Line, 2 Connected Line).
    void ChooseLineTool(int item) {
        const POINT cell = Local(tools_, 15, 109);
        const POINT at = Local(tools_, 47 + 30 * item, 109);
        driver().Advance(1000).Press(tools_, cell.x, cell.y).Advance(300);
        driver().Move(tools_, at.x - 1, at.y).Move(tools_, at.x, at.y).Release(tools_, at.x, at.y);
    }
    // A click at a model point, the pointer coming from a little above and left of it as a
    // hand does.
    void ClickOn(const Pt3D& p, const char* what) {
        const POINT s = ScreenOf(p);
        Note(what, s);
        MoveAt(window_, s.x - 4, s.y - 4);
        ClickAt(s);
    }
    // A cell of the Solids palette clicked.
    void ClickSolidsCell(int16_t cell, const char* name) {
        PopUpClass* palette = SolidMenus_Palette();
        ASSERT_NE(palette, nullptr);
        HWND cells = Win_GetAppWindow(palette->WindowId);
        int16_t cx = 0, cy = 0;
        palette->GetItemPos(cell, &cx, &cy);
        Note(name, Screen(cells, cx + 15, cy + 12));
        // Well after any earlier click on the cell, so that it is no double click.
        driver().Advance(1000).Move(cells, cx + 15, cy + 12).Click(cells, cx + 15, cy + 12);
    }
    // A Solids palette cell held, and an item of its pop-out chosen; then() runs after.
    void ChooseFromSolidsCell(int16_t cell, int16_t item, const char* cellName,
                              const char* itemName, std::function<void()> then) {
        PopUpClass* palette = SolidMenus_Palette();
        ASSERT_NE(palette, nullptr);
        HWND cells = Win_GetAppWindow(palette->WindowId);
        int16_t cx = 0, cy = 0;
        palette->GetItemPos(cell, &cx, &cy);
        Note(cellName, Screen(cells, cx + 15, cy + 12));
        driver().Advance(1000).Press(cells, cx + 15, cy + 12).Advance(300);
        driver().OnIdle([=, this] {
            PopUpClass* pop = SolidMenus_PopUp(cell);
            ASSERT_NE(pop, nullptr);
            HWND out = Win_GetAppWindow(pop->WindowId);
            int16_t px = 0, py = 0;
            pop->GetItemPos(item, &px, &py);
            const POINT at = Screen(out, px + 15, py + 12);
            Note(itemName, at);
            const POINT over = Local(cells, at.x, at.y);
            driver().Move(cells, over.x - 1, over.y).Move(cells, over.x, over.y);
            driver().Release(cells, over.x, over.y);
            driver().OnIdle([=] {
                EXPECT_EQ(SolidMenus_PopUp(cell)->GetCurrentItem(), item);
                then();
            });
        });
    }
    // Writes the picture into ZD_ROAD_PICTURES when that names a folder.
    static void SavePicture(const plat::Image& image, const std::string& name) {
        if (const char* d = std::getenv("ZD_ROAD_PICTURES"))
            image.SavePng(std::string(d) + "/" + name);
    }
    // Saves the frame's picture (ZD_ROAD_PICTURES=folder) and compares the drawing area with
    // the real program's grab named by the environment variable, when it is set.
    static void CompareWithGrab(const char* variable, const char* name, int left = 380,
                                int top = 120, int width = 600, int height = 500) {
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        if (const char* d = std::getenv("ZD_ROAD_PICTURES"))
            frame.SavePng(std::string(d) + "/" + name);
        const char* real = std::getenv(variable);
        if (!real)
            return;
        const plat::Image grab = plat::Image::Load(real);
        ASSERT_FALSE(grab.IsNull()) << real;
        EXPECT_EQ(ui::CompareImagesWithin(Crop(frame, left, top, width, height),
                                          Crop(grab, left, top, width, height), 16, 40),
                  "");
    }
    static plat::Image Crop(const plat::Image& image, int left, int top, int width, int height) {
        plat::Image c(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                c.SetPixel(x, y, image.Pixel(left + x, top + y));
        return c;
    }
    // Escape, then the program is quit without saving.
    void QuitWithoutSaving() {
        driver().Key(w32::VK_ESCAPE);
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(w32::IDNO); }).Quit();
    }

    HWND tools_ = nullptr;
    HWND window_ = nullptr;
};

}  // namespace zdtest
