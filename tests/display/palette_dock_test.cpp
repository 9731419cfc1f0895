// Docked palettes collapse to a strip and expand under the mouse, the palette context menu
// switches the dock edges, and the palettes and the view-rotation panel are placed on the work
// area and come back from the saved placements.
#include <gtest/gtest.h>

#include <tuple>

#include "base/ini_file.h"
#include "base/named_color_table.h"
#include "display/palette_dock.h"
#include "display/views/trackball.h"
#include "display/view_tools_fixture.h"
#include "menus/pen_color_popups.h"
#include "menus/pen_defaults.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"
#include "toolkit/cell_look.h"
#include "toolkit/dialog_class.h"
#include "toolkit/docked_windows.h"
#include "toolkit/qen_dialog.h"

namespace zdtest {
namespace {

class PaletteDockTest : public ViewToolsTest {
protected:
    // A palette window of a kind with the client rectangle given, no owner.
    DrawWindow* Make(int16_t kind, int16_t l, int16_t t, int16_t r, int16_t b) {
        int16_t id = 0;
        EXPECT_TRUE(CreateDrawWindow(l, t, r, b, kind, nullptr, &id));
        DrawWindow* rec = nullptr;
        EXPECT_TRUE(FindWindowById(id, &rec));
        w32::ShowWindow(Win_GetAppWindow(id), w32::SW_SHOWNA);
        return rec;
    }
    // The native client rectangle on the screen.
    static std::tuple<int, int, int, int> Native(const DrawWindow* w) {
        int16_t l = 0, t = 0, r = 0, b = 0;
        EXPECT_TRUE(Win_GetWindowRect16(w->id, &l, &t, &r, &b));
        return {l, t, r, b};
    }
    using Box = std::tuple<int, int, int, int>;
    // The window table position of a palette's window.
    static int16_t PositionOfPalette(const PopUpClass* p) {
        for (int16_t i = 0; i < DRAW_WINDOW_MAX; ++i)
            if (gWindows[i] && gWindows[i]->id == p->WindowId)
                return i;
        return -1;
    }
};

TEST_F(PaletteDockTest, ARightDockedPaletteCollapsesToTheStripOnItsEdgeAndExpandsUnderTheMouse) {
    DrawWindow* w = Make(3, 500, 100, 600, 400);
    ASSERT_EQ(Native(w), (Box{500, 100, 600, 400}));
    // Undocked, nothing collapses.
    Window_ExpandOnlyAt(0, 10, 10);
    EXPECT_EQ(w->collapsed, 0);
    w->dockRight = 1;
    Window_ExpandOnlyAt(0, 10, 10);
    EXPECT_EQ(w->collapsed, 1);
    EXPECT_EQ(Native(w), (Box{588, 100, 600, 400}));
    // The record keeps the expanded rectangle.
    EXPECT_EQ(w->left, 500);
    EXPECT_EQ(w->right, 600);
    Window_ExpandOnlyAt(w->id, 590, 200);
    EXPECT_EQ(w->collapsed, 0);
    EXPECT_EQ(Native(w), (Box{500, 100, 600, 400}));
    // The mouse over another window collapses it again.
    Window_ExpandOnlyAt(window, 100, 100);
    EXPECT_EQ(Native(w), (Box{588, 100, 600, 400}));
}

// The same through the mouse: moves over the document window and over the strip.
TEST_F(PaletteDockTest, ScriptedMouseMovesCollapseAndExpandADockedPalette) {
    DrawWindow* w = Make(3, 500, 100, 600, 400);
    w->dockRight = 1;
    const w32::HWND strip = Win_GetAppWindow(w->id);
    Box collapsed{}, expanded{}, again{};
    driver()
        .Move(hwnd, 300, 300)
        .OnIdle([&] { collapsed = Native(w); })
        .Move(strip, 5, 150)
        .OnIdle([&] { expanded = Native(w); })
        .Move(hwnd, 200, 200)
        .OnIdle([&] { again = Native(w); })
        .Quit();
    ASSERT_TRUE(session.RunMessageLoop());
    EXPECT_EQ(collapsed, (Box{588, 100, 600, 400}));
    EXPECT_EQ(expanded, (Box{500, 100, 600, 400}));
    EXPECT_EQ(again, (Box{588, 100, 600, 400}));
    // Docked top it has no height: the mouse in the band along its top edge brings it back.
    Palette_ApplyMenuItem(w, kPaletteItemDockRight);  // off, from the collapsed strip
    Palette_ApplyMenuItem(w, kPaletteItemDockTop);
    EXPECT_EQ(Native(w), (Box{500, 100, 600, 400}));
    // The band lies over the document window: a move there at screen (550, 105).
    w32::POINT origin{0, 0};
    w32::ClientToScreen(hwnd, &origin);
    driver()
        .Move(hwnd, 300, 300)
        .OnIdle([&] { collapsed = Native(w); })
        .Move(hwnd, 550 - origin.x, 105 - origin.y)
        .OnIdle([&] { expanded = Native(w); })
        .Quit();
    ASSERT_TRUE(session.RunMessageLoop());
    EXPECT_EQ(collapsed, (Box{500, 100, 600, 100}));
    EXPECT_EQ(expanded, (Box{500, 100, 600, 400}));
}

TEST_F(PaletteDockTest, AStripDockedAcrossItsDirectionCollapsesToNothingAndComesBackThroughItsBand) {
    DrawWindow* w = Make(3, 500, 100, 600, 400);
    w->dockTop = 1;
    Window_ExpandOnlyAt(0, 10, 10);
    EXPECT_EQ(Native(w), (Box{500, 100, 600, 100}));  // width 100, height 0
    // Outside the 12-pixel band along its collapsed edge nothing happens.
    Window_ExpandOnlyAt(0, 550, 112);
    EXPECT_EQ(w->collapsed, 1);
    Window_ExpandOnlyAt(0, 499, 105);
    EXPECT_EQ(w->collapsed, 1);
    // In the band it expands.
    Window_ExpandOnlyAt(0, 550, 105);
    EXPECT_EQ(w->collapsed, 0);
    EXPECT_EQ(Native(w), (Box{500, 100, 600, 400}));
    // A kind-2 palette docked left collapses to no width and comes back the same way.
    DrawWindow* h = Make(2, 100, 600, 400, 640);
    h->dockLeft = 1;
    Window_ExpandOnlyAt(0, 10, 10);
    EXPECT_EQ(Native(h), (Box{100, 600, 100, 640}));
    Window_ExpandOnlyAt(0, 105, 620);
    EXPECT_EQ(Native(h), (Box{100, 600, 400, 640}));
    // Docked bottom, a kind-2 palette keeps a strip 12 high on its bottom edge.
    h->dockLeft = 0;
    h->dockBottom = 1;
    Window_ExpandOnlyAt(0, 10, 10);
    EXPECT_EQ(Native(h), (Box{100, 628, 400, 640}));
}

TEST_F(PaletteDockTest, TheContextMenuSwitchesDockEdgesAndGreysTheStyleOfFixedPalettes) {
    DrawWindow* w = Make(3, 500, 100, 600, 400);
    w->dockRight = 1;
    driver().Menu(60 * 256 + kPaletteItemDockLeft);
    int16_t chosen = 0;
    ASSERT_TRUE(session.Run([&] { chosen = Palette_ContextMenu(w->id, 550, 150); }));
    EXPECT_EQ(chosen, kPaletteItemDockLeft);
    EXPECT_EQ(w->dockLeft, 1);
    EXPECT_EQ(w->dockRight, 0);
    // Each edge clears its opposite when set, and toggles off when chosen again.
    struct Step {
        int16_t item;
        int16_t top, right, bottom, left;
    };
    for (const Step& s : {Step{kPaletteItemDockTop, 1, 0, 0, 1}, Step{kPaletteItemDockBottom, 0, 0, 1, 1},
                          Step{kPaletteItemDockRight, 0, 1, 1, 0}, Step{kPaletteItemDockRight, 0, 0, 1, 0}}) {
        SCOPED_TRACE(s.item);
        Palette_ApplyMenuItem(w, s.item);
        EXPECT_EQ(std::tie(w->dockTop, w->dockRight, w->dockBottom, w->dockLeft),
                  std::tie(s.top, s.right, s.bottom, s.left));
    }
    EXPECT_EQ(Palette_ContextMenu(9999, 0, 0), -1);
    // Palettes of menus 114, 250 and 251 keep their style: items 1 and 2 are greyed.
    for (int16_t menuId : {int16_t(114), int16_t(250), int16_t(251), int16_t(300)}) {
        SCOPED_TRACE(menuId);
        auto* p = new PopUpClass(3, POPUP_SKINNED, 3, 1, 300, 300);
        p->SetCellSize(0, 30, 24);
        p->AddItem({129, "name", "tip", "cmd"});
        p->SetMenuId(menuId);
        ASSERT_TRUE(p->Create(0));
        bool accepted = true;
        driver().Menu(60 * 256 + kPaletteItemStyle2, &accepted).OnIdle([&] {
            if (!accepted)
                driver().Key(w32::VK_ESCAPE);
        });
        ASSERT_TRUE(session.Run([&] { Palette_ContextMenu(p->WindowId, 320, 320); }));
        driver().Clear();
        EXPECT_EQ(accepted, menuId == 300);
        p->DestroyWindow();
        delete p;
    }
}

TEST_F(PaletteDockTest, ExpandingUnderTheMouseCollapsesDialogsOnlyForAWindow) {
    ASSERT_TRUE(Win_RegisterDialogClasses());
    qenDialog d(kIdDialog, "Strip", Rect16{0, 0, 200, 150}, 0, 0, "DockStrip");
    d.MoveTo(Point16{700, 300}, 1);
    ASSERT_EQ(d.DoModal(), 1);
    d.lrCollapseMode = 'L';
    Window_ExpandOnly(0);
    EXPECT_EQ(d.collapsed, 0);
    Window_ExpandOnly(window);
    EXPECT_EQ(d.collapsed, 1);
}

// ---- placement ----------------------------------------------------------------------------------

TEST_F(PaletteDockTest, PlacementsAreFittedIntoTheWorkArea) {
    struct Case {
        int16_t x, w, wantX, wantW;
    };
    for (const Case& c : {Case{100, 2000, 0, 1280}, Case{1181, 100, 1179, 100},
                          Case{1180, 100, 1180, 100}, Case{-5, 100, 1, 100}, Case{0, 100, 0, 100}}) {
        SCOPED_TRACE(c.x);
        int16_t x = c.x, y = 10, w = c.w, h = 50;
        DrawWindow_FitInto(0, 0, 1279, 1023, &x, &y, &w, &h);
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(w, c.wantW);
        EXPECT_EQ(y, 10);
        EXPECT_EQ(h, 50);
    }
}

TEST_F(PaletteDockTest, ThePanelIsPlacedShownAndPaintedAndItsPlacementSurvivesARestart) {
    Trackball_Create();
    ASSERT_TRUE(gTrackball && gTrackball->windowId > 0);
    int16_t position = -1;
    for (int16_t i = 0; i < gWindowCount; ++i)
        if (gWindows[i] && gWindows[i]->kind == WINDOW_KIND_ROTATION_PANEL)
            position = i;
    ASSERT_GE(position, 0);
    int16_t left = 0, top = 0, shown = 1;
    std::string name;
    // Hidden, it gives a placement only when all are asked for.
    EXPECT_EQ(DrawWindow_GetPlacementKey(position, &left, &top, &name, 0, &shown), 0);
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(DrawWindow_GetPlacementKey(position, &left, &top, &name, 1, &shown), 1);
    EXPECT_EQ(name, "TrackBall:");
    ASSERT_EQ(DrawWindow_GetPlacement(position, &left, &top, &name, 1, &shown), 1);
    EXPECT_EQ(name, Menu_Text(607));
    EXPECT_EQ(DrawWindow_GetPlacement(-1, &left, &top, &name, 1, &shown), 0);
    EXPECT_EQ(DrawWindow_GetPlacement(DRAW_WINDOW_MAX, &left, &top, &name, 1, &shown), 0);

    DrawWindow_ApplyPlacement(position, 320, 240, 1, 1);
    EXPECT_EQ(gAppContext->IsWindowSlotChecked(kTrackballSlot), 1);
    const DrawWindow* rec = gWindows[position];
    EXPECT_EQ(Native(rec), (Box{320, 240, 420, 360}));
    EXPECT_TRUE(w32::IsWindowVisible(Win_GetAppWindow(rec->id)));

    const std::string settings = dir.file("zdPrefs.ini");
    WindowPlacements_Save(settings);
    // The next run's panel starts at its default place, hidden, and is put back.
    Trackball_Delete();
    Trackball_Create();
    for (int16_t i = 0; i < gWindowCount; ++i)
        if (gWindows[i] && gWindows[i]->kind == WINDOW_KIND_ROTATION_PANEL)
            position = i;
    EXPECT_EQ(gAppContext->IsWindowSlotChecked(kTrackballSlot), 0);
    WindowPlacements_Load(settings);
    EXPECT_EQ(gAppContext->IsWindowSlotChecked(kTrackballSlot), 1);
    EXPECT_EQ(Native(gWindows[position]), (Box{320, 240, 420, 360}));
    Trackball_Delete();
}

// A tool palette's orientation is written as "Flip" and comes back from it: any text beginning
// with 'h' in either case is horizontal, any other vertical.
TEST_F(PaletteDockTest, APalettesOrientationIsStoredAndRestored) {
    auto* p = new PopUpClass(3, POPUP_SKINNED, 3, 1, 300, 300);
    p->SetCellSize(0, 30, 24);
    p->AddItem({129, "name", "tip", "cmd"});
    p->SetMenuId(300);
    p->Name = "Probe:";
    p->Title = "Probe";
    ASSERT_TRUE(p->Create(0));
    const std::string settings = dir.file("zdPrefs.ini");
    p->SetWindowKind(2);
    WindowPlacements_Save(settings);
    ResetIniFileDocuments();
    EXPECT_EQ(IniFile(settings, false).GetString("PalletPositions", "Probe:Flip", std::string()),
              "Horizontal");
    struct Case {
        const char* stored;
        int16_t kind;
    } const cases[] = {{"horizontal", 2}, {"Vertical", 3}, {"x", 3}, {"H", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        {
            IniFile ini(settings);
            ini.SetString("PalletPositions", "Probe:Flip", c.stored);
        }
        ResetIniFileDocuments();
        WindowPlacements_Load(settings);
        EXPECT_EQ(p->WindowKind, c.kind);
    }
    p->DestroyWindow();
    delete p;
}

// The pen and fill colour pop-ups: the one the user opened (and moved and gave another grid)
// comes back shown where it was with its grid; the one never opened stays closed, also when the
// file is of the older layout that kept their places under "Pen Color" and "Fill Color" with no
// shown flag (which brought them up at every start).
class ColourPopUpPlacement : public PaletteDockTest {
protected:
    void SetUp() override {
        PaletteDockTest::SetUp();
        NamedColorTable_Create();
        PEN_CreateColorPopups();
        ASSERT_NE(PopUp(kPenColorPopUp), nullptr);
        ASSERT_NE(PopUp(kFillColorPopUp), nullptr);
    }
    void TearDown() override {
        DeletePopUps();
        NamedColorTable_Delete();
        PaletteDockTest::TearDown();
    }
    static PopUpClass* PopUp(int16_t menuId) {
        PopUpClass* p = nullptr;
        return PopUp_FindByMenuId(menuId, &p) ? p : nullptr;
    }
    static void DeletePopUps() {
        for (int16_t id : {kFillColorPopUp, kPenColorPopUp})
            if (PopUpClass* p = PopUp(id)) {
                p->DestroyWindow();
                delete p;
            }
    }
    // The next run: pop-ups made afresh, closed, at their first place.
    static void Restart() {
        DeletePopUps();
        PEN_CreateColorPopups();
        PumpAllPending();
    }
    static bool Visible(int16_t menuId) {
        PopUpClass* p = PopUp(menuId);
        return p && p->IsShown() && w32::IsWindowVisible(Win_GetAppWindow(p->WindowId));
    }
};

TEST_F(ColourPopUpPlacement, OnlyAPopUpTheUserOpenedComesBackAndWithItsPlaceAndGrid) {
    PopUpClass* fill = PopUp(kFillColorPopUp);
    PopUp_Command(kFillColorPopUp, -1, -1, kPopUpOpen);
    PumpAllPending();
    ASSERT_TRUE(Visible(kFillColorPopUp));
    ASSERT_TRUE(PEN_ColorSetGrid(fill, 8, 8, 14, 14));
    DrawWindow_ApplyPlacement(PositionOfPalette(fill), 300, 200, 1, 1);
    EXPECT_FALSE(Visible(kPenColorPopUp));
    const std::string settings = dir.file("zdPrefs.ini");
    WindowPlacements_Save(settings);
    {
        IniFile ini(settings, false);
        int16_t a = 0, b = 0;
        EXPECT_TRUE(ini.GetPoint("PalletPositions", "FillColor", &a, &b));
        EXPECT_EQ(a, 300);
        EXPECT_EQ(b, 200);
        EXPECT_TRUE(ini.GetPoint("FillColor", "BtnRowsCols", &a, &b));
        EXPECT_EQ(a * 100 + b, 808);
        EXPECT_TRUE(ini.GetPoint("FillColor", "BtnWdHt", &a, &b));
        EXPECT_EQ(a * 100 + b, 1414);
        EXPECT_TRUE(ini.GetBOOL("FillColor", "Displayed", false));
        EXPECT_FALSE(ini.GetBOOL("PenColor", "Displayed", true));
        // Nothing under the generic palette keys.
        EXPECT_FALSE(ini.GetPoint("PalletPositions", "Pen Color", &a, &b));
        EXPECT_FALSE(ini.GetPoint("PalletPositions", "Fill Color", &a, &b));
    }
    Restart();
    WindowPlacements_Load(settings);
    PumpAllPending();
    EXPECT_FALSE(Visible(kPenColorPopUp));
    ASSERT_TRUE(Visible(kFillColorPopUp));
    fill = PopUp(kFillColorPopUp);
    EXPECT_EQ(fill->GetNumItems(), 64);
    EXPECT_EQ(fill->bw, 14);
    EXPECT_EQ(fill->keptLeft, 300);
    EXPECT_EQ(fill->keptTop, 200);
}

TEST_F(ColourPopUpPlacement, AnOlderOrDamagedFileBringsUpNoPopUpTheUserDidNotOpen) {
    struct Case {
        const char* name;
        const char* text;
        bool fillShown;
        int16_t fillItems;
    };
    const Case cases[] = {
        // Written before the pop-ups had sections of their own.
        {"older layout", "[PalletPositions]\nPen Color=200,100\nFill Color=200,100\n", false, 256},
        // A grid no pop-up can take: left as it is, the place and the shown flag still used.
        {"damaged grid",
         "[PalletPositions]\nFillColor=250,150\n[FillColor]\nBtnWdHt=9,9\nBtnRowsCols=100,100\n"
         "Displayed=TRUE\n",
         true, 256},
        // Shown with no flag stored: shown, as the key's default says.
        {"no flag", "[PalletPositions]\nFillColor=250,150\n[FillColor]\nBtnWdHt=12,12\nBtnRowsCols=12,12\n",
         true, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        const std::string settings = dir.file(std::string(c.name) + ".ini");
        ASSERT_TRUE(WriteFileBytes(settings, c.text));
        WindowPlacements_Load(settings);
        PumpAllPending();
        EXPECT_FALSE(Visible(kPenColorPopUp));
        EXPECT_EQ(Visible(kFillColorPopUp), c.fillShown);
        EXPECT_EQ(PopUp(kFillColorPopUp)->GetNumItems(), c.fillItems);
        if (c.fillShown) {
            EXPECT_EQ(PopUp(kFillColorPopUp)->keptLeft, 250);
        }
    }
}

}  // namespace
TEST_F(ColourPopUpPlacement, TheLayoutResetPlacesThePalettesThePanelAndThePenPopUp) {
    DrawWindow* panel = Make(WINDOW_KIND_ROTATION_PANEL, 400, 300, 520, 420);
    DrawWindow* fixed = Make(WINDOW_KIND_MESSAGE_LINE, 10, 500, 400, 520);
    auto* p = new PopUpClass(3, POPUP_SKINNED, 3, 1, 300, 300);
    p->SetCellSize(0, 30, 24);
    p->AddItem({129, "name", "tip", "cmd"});
    p->SetMenuId(300);
    ASSERT_TRUE(p->Create(0));
    DrawWindow_ApplyPlacement(PositionOfPalette(p), 350, 250, 1, 0);
    PopUp_Command(kFillColorPopUp, -1, -1, kPopUpOpen);
    PumpAllPending();
    ASSERT_TRUE(Visible(kFillColorPopUp));

    DrawWindow_ResetLayout();
    PumpAllPending();
    EXPECT_EQ(panel->left, 200);
    EXPECT_EQ(panel->top, 100);
    EXPECT_EQ(panel->right - panel->left, 120);
    EXPECT_EQ(fixed->left, 10);
    EXPECT_EQ(fixed->top, 500);
    EXPECT_EQ(p->keptLeft, 100);
    EXPECT_EQ(p->keptTop, 100);
    // Only the pen pop-up is shown, at the top left, with the fill pop-up's place below it.
    PopUpClass* pen = PopUp(kPenColorPopUp);
    PopUpClass* fill = PopUp(kFillColorPopUp);
    EXPECT_TRUE(Visible(kPenColorPopUp));
    EXPECT_FALSE(Visible(kFillColorPopUp));
    EXPECT_EQ(pen->keptLeft, 5);
    EXPECT_EQ(pen->keptTop, 14);
    const DrawWindow* penWindow = gWindows[PositionOfPalette(pen)];
    EXPECT_EQ(fill->keptLeft, 5);
    EXPECT_EQ(fill->keptTop, 14 + (penWindow->bottom - penWindow->top) + 15);
    p->DestroyWindow();
    delete p;
}

}  // namespace zdtest
