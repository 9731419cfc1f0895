// Palette clicks, pop-outs, tear-offs, posted and resumed commands, the Tools palette at
// start-up and the operations that make a palette item current, in the program's windows on
// the headless host.
#include "app/shell_fixture.h"

#include <string>
#include <vector>

#include "app/tool_palettes.h"
#include "base/istring.h"
#include "base/qen_timer.h"
#include "common/test_support.h"
#include "display/render_options.h"
#include "display/views/view_palette.h"
#include "input/point_input.h"
#include "menus/popup_class.h"
#include "menus/popup_click.h"
#include "menus/popup_table.h"
#include "platform/plat/work_area.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "shell/hover_tips.h"
#include "shell/program_flags.h"
#include "shell/tooltip_window.h"
#include "shell/window_table.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using namespace w32;

// Copies the string into a std::string before the id is released, so the returned text does not
// depend on the table's entry afterwards. Without a string table it returns an empty string.
std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    std::string s = gIString->GetString(id);
    gIString->ReleaseString(id);
    return s;
}

// Turns the found-or-not lookup into a pointer, null when no pop-up has this menu id. Several
// tests use the result without a check, which relies on SetUp having built the palettes first.
PopUpClass* Palette(int16_t menuId) {
    PopUpClass* p = nullptr;
    return PopUp_FindByMenuId(menuId, &p) ? p : nullptr;
}

// Builds the tool palettes inside a frame for each test. A typical test queues mouse steps on
// driver(), then lets session.Run play them while ReadUntilBreak reads input. The click code
// leaves its result in gAppContext's pendingPalette and pendingItem and raises gBreakFlag, which
// ends the loop, and the test then checks these shared globals.
class ToolPalettes : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeFrame();
        // The global options are swapped for fresh ones so that a test cannot alter the earlier
        // object. TearDown deletes the fresh ones and puts this pointer back.
        savedOptions_ = gRenderOptions;
        gRenderOptions = new RenderOptions();
        SetBitmapFolder(zdtest::SourceDir() + "/data/bitmaps");
        // Slot 0 is the message line's in the program; palettes never get id 0.
        WindowRecord* first = WindowTable_AddRecord(WINDOW_KIND_TIP);
        ASSERT_TRUE(first && Win_CreateAppWindow(first));
        Win_ToolTipCommand(kToolTipCreate);
        gStartupDone = 1;
        // Cleared before the palettes are built, so the start-up test can tell that building them
        // leaves the flag alone.
        gBreakFlag = 0;
        Palettes_CreateToolPalettes();
        tools = PopUp_MainToolPalette();
        ASSERT_NE(tools, nullptr);
        // Handles the messages left over from creating the windows, so they do not mix with the
        // input a test scripts.
        PumpAllPending();
    }
    void TearDown() override {
        // The fixture's own changes are undone before the base class tears down the shell they
        // were made in.
        Win_ToolTipCommand(kToolTipDestroy);
        SetBitmapFolder(std::string());
        delete gRenderOptions;
        gRenderOptions = savedOptions_;
        ShellTest::TearDown();
    }

    HWND ToolsWindow() const { return Win_GetAppWindow(tools->WindowId); }
    // The client point of a Tools cell's middle.
    static int CellY(int cell) { return 1 + cell * 24 + 12; }
    // Screen position of the Tools client area's top left corner. Subtracting it from a screen
    // point gives the client coordinates that the driver's steps on the Tools window take.
    POINT ToolsOrigin() const {
        POINT o{0, 0};
        ClientToScreen(ToolsWindow(), &o);
        return o;
    }
    // A pop-out cell's middle, in Tools client coordinates, while the pop-out of `cell` is open
    // at its place (one pop-out cell width right of the Tools palette's left edge).
    static int PopOutX(int item) { return 30 + 1 + item * 30 + 15; }
    // Reads input the way a tool does until the break flag rises.
    void ReadUntilBreak() {
        // The flag must be 0 on entry, or the loop returns without reading anything. It ends only
        // when the flag rises, so a script that never causes a break would not let it finish.
        while (!gBreakFlag)
            EVT_ReadInput(nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    }

    // Set by SetUp from the program's main palette. The fixture does not delete it.
    PopUpClass* tools = nullptr;

private:
    RenderOptions* savedOptions_ = nullptr;
};

// ---- start-up ----

TEST_F(ToolPalettes, StartUpBuildsTheToolsPaletteThePopUpsAndTheViewPaletteInOrder) {
    // The command waiting at start-up is cell 0 of the palette with menu id 100, the Tools
    // palette.
    EXPECT_EQ(gAppContext->pendingPalette, 100);
    EXPECT_EQ(gAppContext->pendingItem, 0);
    EXPECT_EQ(gBreakFlag, 0) << "the break flag is not touched";

    EXPECT_EQ(tools->PosX, 0);
    EXPECT_EQ(tools->PosY, 72);
    EXPECT_EQ(tools->WindowKind, 3);
    EXPECT_EQ(tools->kind, POPUP_SKINNED);
    EXPECT_EQ(tools->TintSet, 3);
    EXPECT_EQ(tools->BreakOnClick, 1);
    ASSERT_EQ(tools->GetNumItems(), 13);
    for (int16_t i = 0; i < 13; ++i) {
        EXPECT_EQ(tools->GetItemLink(i), i);
        EXPECT_EQ(tools->GetItemChild(i), i == 0 || i <= 12 ? i : -1) << "every cell has its pop-up";
    }
    // 13 cells of 24 pixels make 312, and 4 more make 316. With the top at 72 the bottom is 72 +
    // 316 = 388.
    EXPECT_EQ(tools->GetHeight(), 316);
    EXPECT_EQ(ToolsPalette_Bottom(), 388);
    EXPECT_EQ(tools->Title, Text(1585));
    EXPECT_EQ(tools->Name, "Tools:");
    EXPECT_EQ(gAppContext->paletteWindow, tools->WindowId);
    EXPECT_TRUE(tools->IsShown());

    PopUpClass* view = gViewPalette;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->PosX, 90);
    EXPECT_EQ(view->PosY, 391);
    EXPECT_EQ(view->Name, "ViewTools:");

    // The whole trace is compared, so an added, dropped or swapped build step fails here. A
    // deliberate change to the start-up order must be made in this list too.
    const std::vector<std::string> order = {
        "ToolsPalette_Build", "SurfMenus_Build", "MeshMenu_Build", "SolidMenus_Build",
        "AssemblyMenu_Build", "PEN_LoadDefaults",
        "ToolPopups_Build", "HoverTimer", "SelectMenu_Build", "CrvTool_BuildLinesPopup",
        "CrvTool_BuildPointsPopup", "CrvTool_BuildCirclesPopup", "CrvTool_BuildArcsPopup",
        "CrvTool_BuildEllipsesPopup", "CrvTool_BuildSplinesPopup", "CornerToolPopup",
        "CrvTool_BuildCurveUtilsPopup", "CrvTool_BuildTrimsPopup", "XFormMenu_Build",
        "TextModeMenu_Build", "DimensionToolPopup", "PolygonToolPopup", "SymbolToolPopup",
        "HideShowToolPopup", "LightToolPopup", "Sketch_NoOp16", "CPClass::UpdateMenu",
        "GEI_StartKernel", "ViewPalette_Create"};
    EXPECT_EQ(ToolPalettes_BuildTrace(), order);

    qenTimer* timer = PopUp_HoverTimer();
    ASSERT_NE(timer, nullptr);
    // The hover timer exists after start-up as a one-shot timer but is not yet running.
    EXPECT_NE(timer->oneShot, 0);
    EXPECT_EQ(timer->GetInterval(), 48u);
    EXPECT_EQ(timer->IsActive(), 0);

    // The family pop-ups: a row of cells, attached to their cell, item 0 current.
    struct Family {
        int16_t menuId;
        int16_t items;
        int16_t firstIcon;
    };
    // Each entry gives a menu id, the number of items and the icon of item 0. A single row is one
    // 24-pixel cell plus 4, hence the height of 28 whatever the item count.
    for (const Family& f : {Family{0, 3, 129}, Family{1, 5, 400}, Family{2, 3, 7004},
                            Family{3, 4, 7000}, Family{12, 10, 1451}, Family{8, 13, 224}}) {
        PopUpClass* p = Palette(f.menuId);
        ASSERT_NE(p, nullptr) << f.menuId;
        EXPECT_EQ(p->ParentId, 100);
        EXPECT_EQ(p->WindowKind, 2);
        EXPECT_EQ(p->GetNumItems(), f.items);
        EXPECT_EQ(p->GetItemIcon(0), f.firstIcon);
        EXPECT_EQ(p->GetCurrentItem(), 0);
        EXPECT_EQ(p->GetHeight(), 28);
        EXPECT_FALSE(p->IsShown());
    }
    for (int16_t standing : {140, 114, 112})
        EXPECT_NE(Palette(standing), nullptr) << standing;
}

// ---- clicks ----

TEST_F(ToolPalettes, AQuickClickOnACellMakesItPendingAndBreaksWithoutAPopOut) {
    // The hook is also called with pressed at 0, so the filter keeps just the presses. The list
    // then shows both which cell was pressed and that it was reported once.
    std::vector<int16_t> presses;
    tools->OnPress = [&](PopUpClass* p, int16_t pressed) {
        if (pressed)
            presses.push_back(p->sel);
    };
    // The button is up again after 100 ms, too soon for a pop-out. The tests that hold for 300 ms
    // do get one, so the delay lies between the two.
    driver().Press(ToolsWindow(), 15, CellY(3)).Advance(100).Release(ToolsWindow(), 15, CellY(3));
    ASSERT_TRUE(session.Run([&] { ReadUntilBreak(); }));
    EXPECT_EQ(gAppContext->pendingPalette, 100);
    EXPECT_EQ(gAppContext->pendingItem, 3);
    EXPECT_EQ(gBreakFlag, 1);
    EXPECT_EQ(tools->GetCurrentItem(), 3);
    EXPECT_EQ(presses, std::vector<int16_t>{3});
    EXPECT_FALSE(Palette(3)->IsShown()) << "no pop-out";
    // The shared pop-out window is made when first needed, so after a quick click it does not
    // exist at all.
    EXPECT_EQ(PopUp_PopOutWindow(), kNoPopOutWindow);
}

TEST_F(ToolPalettes, AClickWhileBreakingOrBeyondTheContentChangesNothing) {
    int presses = 0;
    tools->OnPress = [&](PopUpClass*, int16_t) { ++presses; };
    // Cell 2 is made current so that a click on cell 5 that wrongly got through would show as a
    // change.
    tools->SetCurrentItem(2);
    struct Case {
        const char* what;
        uint8_t breakFlag;
        int16_t x;
    };
    // The first case has a good position and is refused for the break flag alone. The others have
    // the flag down and are refused for their x: 0 is too far left, and 34 is already outside.
    for (const Case& c : {Case{"break set", 1, 15}, Case{"at the content width", 0, 34},
                          Case{"beyond it", 0, 40}, Case{"at x 0", 0, 0}}) {
        gBreakFlag = c.breakFlag;
        // The odd starting value shows that HandleClick writes the palette's current item, 2, even
        // when it refuses the click and returns 0.
        int16_t current = -5;
        EXPECT_EQ(tools->HandleClick(&current, c.x, static_cast<int16_t>(CellY(5))), 0) << c.what;
        EXPECT_EQ(current, 2) << c.what;
        EXPECT_EQ(tools->GetCurrentItem(), 2) << c.what;
        EXPECT_EQ(gAppContext->pendingItem, 0) << c.what;
        EXPECT_EQ(gBreakFlag, c.breakFlag) << c.what;
    }
    EXPECT_EQ(presses, 0);
}

TEST_F(ToolPalettes, HoldingACellOpensItsPopOutAndSlidingChoosesEachNewItemOnce) {
    PopUpClass* circles = Palette(3);
    ASSERT_NE(circles, nullptr);
    // While popped out, the palette is shown in the shared pop-out window. Its own window id is
    // noted here to check that it is given back at the end.
    const int16_t ownWindow = circles->WindowId;
    std::vector<int16_t> chosen;
    int closes = 0;
    circles->OnPress = [&](PopUpClass* p, int16_t pressed) {
        if (pressed)
            chosen.push_back(p->sel);
    };
    circles->OnClose = [&](PopUpClass*) { ++closes; };
    // Taken before the script runs, as the reference for finding which cell was redrawn.
    const plat::Image before = ui::SnapshotClient(ToolsWindow());
    // The idle step fills these two while the button is still held, since the pop-out is hidden
    // again by the time Run returns. The step holds references to them, so they must outlive the
    // Run call.
    POINT popOutOrigin{0, 0};
    bool shownWhileHeld = false;
    HWND w = ToolsWindow();
    // The moves stay in Tools client coordinates although the pointer is over the pop-out.
    // PopOutX(1) is 30 + 1 + 30 + 15 = 76 and PopOutX(2) is 106. The small move of 3 and 1 pixels
    // stays inside item 1 and must not report it a second time.
    driver()
        .Press(w, 15, CellY(3))
        .Advance(300)  // 18 ticks
        .Move(w, PopOutX(1), CellY(3))
        .OnIdle([&] {
            HWND popOut = Win_GetAppWindow(PopUp_PopOutWindow());
            shownWhileHeld = popOut && IsWindowVisible(popOut);
            if (popOut)
                ClientToScreen(popOut, &popOutOrigin);
        })
        .Move(w, PopOutX(1) + 3, CellY(3) + 1)
        .Move(w, PopOutX(2), CellY(3))
        .Release(w, PopOutX(2), CellY(3));
    ASSERT_TRUE(session.Run([&] { ReadUntilBreak(); }));
    PumpAllPending();

    EXPECT_TRUE(shownWhileHeld);
    const POINT origin = ToolsOrigin();
    EXPECT_EQ(popOutOrigin.x, origin.x + 30) << "one pop-out cell right of the Tools' edge";
    // Cell 3 starts three cells of 24 pixels down, which gives 72.
    EXPECT_EQ(popOutOrigin.y, origin.y + 72) << "at the cell's row";
    EXPECT_EQ(chosen, (std::vector<int16_t>{1, 2})) << "each new item once";
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(circles->IsShown());
    EXPECT_EQ(circles->GetCurrentItem(), 2);
    EXPECT_EQ(circles->WindowId, ownWindow) << "its own window id back";
    EXPECT_FALSE(IsWindowVisible(Win_GetAppWindow(PopUp_PopOutWindow())));
    // The pending command names the Tools cell, not the circle tool. Which circle tool was chosen
    // is held in the pop-up's own current item, 2.
    EXPECT_EQ(gAppContext->pendingPalette, 100);
    EXPECT_EQ(gAppContext->pendingItem, 3);
    EXPECT_EQ(gBreakFlag, 1);
    EXPECT_FALSE(PopUp_PopOutTracking());
    EXPECT_EQ(GetCapture(), nullptr);
    // The cell now shows the circle tool chosen last.
    const plat::Image after = ui::SnapshotClient(ToolsWindow());
    // Cell 3 covers the rows from 2 + 72 = 74 up to but not including 98.
    int changedInCell3 = 0, changedElsewhere = 0;
    for (int y = 0; y < after.Height(); ++y)
        for (int x = 0; x < after.Width(); ++x)
            if (after.Pixel(x, y) != before.Pixel(x, y))
                ++((y >= 2 + 3 * 24 && y < 2 + 4 * 24) ? changedInCell3 : changedElsewhere);
    EXPECT_GT(changedInCell3, 0);
    DrawWindow* record = nullptr;
    // The window is hidden, not destroyed, so its record can still be found. An owner left in it
    // would tie the next pop-out to the wrong window.
    ASSERT_TRUE(FindWindowById(PopUp_PopOutWindow(), &record));
    EXPECT_EQ(record->owner, nullptr) << "the pop-out window names no owner afterwards";
}

TEST_F(ToolPalettes, DraggingOutOfThePopOutTearsItOffAtTheDropPoint) {
    PopUpClass* circles = Palette(3);
    const int16_t ownWindow = circles->WindowId;
    HWND w = ToolsWindow();
    const POINT origin = ToolsOrigin();
    // The drop point is in screen coordinates. The steps below subtract the Tools origin because
    // the driver takes client coordinates.
    const int dropX = 400, dropY = 300;
    // The pop-out is 4 cells of 30 plus 4 = 124 wide and starts at x 30, so it ends at 154. The
    // second move goes to 194, 40 pixels past that edge, and from there on the palette is dragged
    // rather than an item chosen.
    driver()
        .Press(w, 15, CellY(3))
        .Advance(300)
        .Move(w, PopOutX(1), CellY(3))
        .Move(w, 30 + 124 + 40, CellY(3))  // beyond the tear-off line
        .Move(w, dropX - origin.x - 20, dropY - origin.y - 10)
        .Move(w, dropX - origin.x, dropY - origin.y)
        .Release(w, dropX - origin.x, dropY - origin.y);
    // ReadUntilBreak returns only once the flag is up, so a tear-off has to raise the break just
    // as a choice does.
    ASSERT_TRUE(session.Run([&] { ReadUntilBreak(); }));
    PumpAllPending();
    // The pointer passed over item 1 on its way out. Tearing off drops that passing choice and
    // restores item 0.
    EXPECT_EQ(circles->GetCurrentItem(), 0) << "the item it had before it popped out";
    EXPECT_EQ(circles->WindowId, ownWindow);
    EXPECT_TRUE(circles->IsShown());
    EXPECT_EQ(circles->PosX, dropX);
    EXPECT_EQ(circles->PosY, dropY);
    // A torn-off palette lives in its own window, while the shared pop-out window is hidden and
    // free for the next cell.
    HWND own = Win_GetAppWindow(ownWindow);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(IsWindowVisible(own));
    RECT outer{};
    GetWindowRect(own, &outer);
    EXPECT_EQ(outer.left, dropX) << "its outer corner at the drop point";
    EXPECT_EQ(outer.top, dropY);
    DrawWindow* record = nullptr;
    ASSERT_TRUE(FindWindowById(ownWindow, &record));
    EXPECT_EQ(record->left, dropX);
    EXPECT_EQ(record->top, dropY);
    EXPECT_EQ(record->right, dropX + 124);
    EXPECT_EQ(record->bottom, dropY + 28);
    EXPECT_FALSE(IsWindowVisible(Win_GetAppWindow(PopUp_PopOutWindow())));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ToolPalettes, APopOutWindowThatCannotBeMadeLeavesAPlainChoice) {
    // A full window table: the pop-out window cannot be created.
    std::vector<WindowRecord*> filler;
    // Filling has to come before the press, because the pop-out window is created during the hold.
    // The null check ends the loop if the table refuses a record before the count reaches the
    // limit.
    while (gWindowCount < DRAW_WINDOW_MAX) {
        WindowRecord* r = WindowTable_AddRecord(WINDOW_KIND_TIP);
        if (!r)
            break;
        filler.push_back(r);
    }
    HWND w = ToolsWindow();
    // The same hold and slide that would otherwise choose item 1. With no pop-out to slide over,
    // the release still commits cell 3, and the circles pop-up keeps item 0.
    driver().Press(w, 15, CellY(3)).Advance(300).Move(w, PopOutX(1), CellY(3)).Release(w, PopOutX(1), CellY(3));
    ASSERT_TRUE(session.Run([&] { ReadUntilBreak(); }));
    EXPECT_EQ(PopUp_PopOutWindow(), kNoPopOutWindow);
    EXPECT_EQ(gAppContext->pendingItem, 3);
    EXPECT_EQ(gBreakFlag, 1);
    EXPECT_EQ(Palette(3)->WindowId > 0, true);
    EXPECT_FALSE(Palette(3)->IsShown());
    EXPECT_EQ(Palette(3)->GetCurrentItem(), 0);
}

TEST_F(ToolPalettes, APopOutStaysInsideTheWorkArea) {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int16_t flag = 0;
    Win_GetWorkArea(&left, &top, &right, &bottom, &flag, 1, 0);
    const POINT origin = ToolsOrigin();
    // Asks for a place 50 pixels short of the right edge, where a window 124 wide would stick out
    // by 74. It is moved left until it ends 2 pixels inside the work area.
    const int16_t window = PopUp_ShowPopOutWindow(
        tools->WindowId, static_cast<int16_t>(right - origin.x - 50), 10, 124, 28);
    ASSERT_NE(window, kNoPopOutWindow);
    POINT o{0, 0};
    ClientToScreen(Win_GetAppWindow(window), &o);
    EXPECT_EQ(o.x, right - 124 - 2);
    // Asks for a place 5 pixels above the bottom, where 28 rows would overhang by 23. Here the
    // window is moved up to end exactly at the edge, with no 2-pixel gap.
    const int16_t again = PopUp_ShowPopOutWindow(tools->WindowId, 10,
                                                 static_cast<int16_t>(bottom - origin.y - 5), 124, 28);
    EXPECT_EQ(again, window) << "one pop-out window, reused";
    o = POINT{0, 0};
    ClientToScreen(Win_GetAppWindow(window), &o);
    EXPECT_EQ(o.y, bottom - 28);
}

// ---- posted and resumed commands ----

TEST_F(ToolPalettes, PostingAndRestoringCommands) {
    gAppContext->pendingPalette = 100;
    gAppContext->pendingItem = 2;
    gBreakFlag = 0;
    PopUp_PostCommand(130, 3);
    EXPECT_EQ(gAppContext->pendingPalette, 130);
    EXPECT_EQ(gAppContext->pendingItem, 3);
    EXPECT_EQ(gBreakFlag, 1);
    // Posting 0, 0 brings back the command that 130, 3 replaced. The second round must give 100, 2
    // again, which shows that restoring does not swap the two commands. The flag is cleared each
    // time to prove that each restore raises it.
    for (int round = 0; round < 2; ++round) {
        gBreakFlag = 0;
        PopUp_PostCommand(0, 0);
        EXPECT_EQ(gAppContext->pendingPalette, 100) << round;
        EXPECT_EQ(gAppContext->pendingItem, 2) << round;
        EXPECT_EQ(gBreakFlag, 1) << round;
        EXPECT_EQ(tools->GetCurrentItem(), 2) << "shown current in its palette";
    }
}

TEST_F(ToolPalettes, InTheViewPaletteOnlyTheFirstFourItemsCommit) {
    PopUpClass* view = gViewPalette;
    ASSERT_NE(view, nullptr);
    view->OnPress = nullptr;  // the commit rule only, without running the view tools
    // Gives the Tools palette a highlight to lose, so the test can tell a click that commits from
    // one that does not.
    tools->SelectItem(2, 0);
    ASSERT_EQ(tools->Highlighted, 1);
    int16_t current = -1;
    // x is 1 + 150 + 15 = 166, the middle of item 5. The click is accepted and reported as
    // current, yet the pending command stays as it was.
    EXPECT_EQ(view->HandleClick(&current, static_cast<int16_t>(1 + 5 * 30 + 15), 12), 1);
    EXPECT_EQ(current, 5);
    EXPECT_EQ(gAppContext->pendingPalette, 100);
    EXPECT_EQ(gAppContext->pendingItem, 0);
    EXPECT_EQ(tools->Highlighted, 1) << "the other palettes keep their highlight";
    // HandleClick refuses clicks while the flag is up, so it is cleared before the second click.
    gBreakFlag = 0;
    EXPECT_EQ(view->HandleClick(&current, static_cast<int16_t>(1 + 1 * 30 + 15), 12), 1);
    EXPECT_EQ(gAppContext->pendingPalette, 115);
    EXPECT_EQ(gAppContext->pendingItem, 1);
    EXPECT_EQ(tools->Highlighted, 0);
}

TEST_F(ToolPalettes, TextRowsToggleAndTakeTypedNumbers) {
    auto* rows = new PopUpClass(3, POPUP_STRS, 3, 0, 200, 200);
    rows->SetCellSize(0, 30, 24);
    // The values belong to rows 0 to 3 in this order. The first three rows become on/off rows
    // below and the last, 4.0, a number row.
    for (double v : {0.5, 1.0, 0.0, 4.0})
        rows->AddStringItem({"row", v, "", "", ""});
    rows->SetItemIcon(0, kRowOnOff);
    rows->SetItemIcon(1, kRowOnOff);
    rows->SetItemIcon(2, kRowOnOff);
    rows->SetItemIcon(3, static_cast<int16_t>(-kRowNumber));
    rows->SetMenuId(77);
    ASSERT_TRUE(rows->Create(-1));
    // Clicks the middle of a text row. Rows are 16 pixels high here, so row 3 is hit at y = 1 + 48
    // + 8 = 57. The flag is cleared first because a raised one would make HandleClick refuse.
    auto click = [&](int16_t row) {
        gBreakFlag = 0;
        int16_t current = -1;
        return rows->HandleClick(&current, 20, static_cast<int16_t>(1 + row * 16 + 8));
    };
    struct Case {
        int16_t row;
        double after;
    };
    // 1 turns to 0 and 0 to 1, but 0.5 is neither and stays as it is. That click still returns 1
    // and redraws the palette.
    for (const Case& c : {Case{0, 0.5}, Case{1, 0.0}, Case{2, 1.0}}) {
        const int32_t draws = rows->DrawCount();
        EXPECT_EQ(click(c.row), 1);
        EXPECT_EQ(rows->GetItemValue(c.row), c.after) << c.row;
        EXPECT_GT(rows->DrawCount(), draws) << "the palette redraws";
    }
    // A number row asks for its value: "2*3" is 6.
    ASSERT_TRUE(Win_RegisterDialogClasses());
    // The answer is queued before the click, because the click does not return until the value
    // dialog has been closed by Return.
    driver()
        .OnIdle([] {
            HWND focus = GetFocus();
            ASSERT_NE(focus, nullptr);
            // The focus may be on the field itself or on another control of the same dialog, so
            // the field is also looked up through the parent.
            HWND field = GetDlgCtrlID(focus) == 102 ? focus : GetDlgItem(GetParent(focus), 102);
            ASSERT_NE(field, nullptr);
            SetFocus(field);
            // Selects the old text so that the typed expression replaces it instead of being added
            // to it.
            SendMessageA(field, EM_SETSEL, 0, -1);
        })
        .Type("2*3")
        .Key(VK_RETURN);
    ASSERT_TRUE(session.Run([&] { EXPECT_EQ(click(3), 1); }));
    EXPECT_EQ(rows->GetItemValue(3), 6.0);
}

// ---- resuming after a break ----

TEST_F(ToolPalettes, ResolveCancelKeepsTheLoopOfThePendingPalette) {
    PopUpClass* lines = Palette(1);
    ASSERT_NE(lines, nullptr);
    // A surface-like family: menu id 16 on item 0 of a palette 120.
    auto* surfaces = new PopUpClass(3, POPUP_SKINNED, 3, 1, 300, 72);
    surfaces->SetCellSize(0, 30, 24);
    for (int i = 0; i < 5; ++i)
        surfaces->AddItem({1, "", "", ""});
    surfaces->SetItemLink(0, 16);
    surfaces->SetMenuId(120);
    ASSERT_TRUE(surfaces->Create(0));
    auto* family = new PopUpClass(2, POPUP_SKINNED, 3, 1, 100, 100);
    family->SetCellSize(1, 30, 24);
    family->AddItem({1, "", "", ""});
    // Attaches the family to item 0 of palette 120 under menu id 16, the same id the item's link
    // names.
    family->AttachToParent(120, 0, 16);
    ASSERT_TRUE(family->Create(0));

    struct Case {
        const char* what;
        PopUpClass* palette;
        int16_t pendingPalette;
        int16_t parentCurrent;  // current item of the parent, -2 leaves it
        uint8_t quit;
        int16_t close;
        uint8_t expected;
    };
    // An expected 0 means the break is cancelled and the palette's loop goes on; 1 means it
    // stands. The lines pop-up has menu id 1, so it goes on when the Tools' current cell is 1 and
    // stops when it is 2. A quit or an open close request keeps the break even where the palette
    // matches, but a request already handled does not.
    const Case cases[] = {
        {"Tools, pending 100", tools, 100, -2, 0, kCloseNone, 0},
        {"Tools, closing handled", tools, 100, -2, 0, kCloseHandled, 0},
        {"Tools, pending 130", tools, 130, -2, 0, kCloseNone, 1},
        {"lines pop-out, its cell current", lines, 100, 1, 0, kCloseNone, 0},
        {"lines pop-out, another cell current", lines, 100, 2, 0, kCloseNone, 1},
        {"surface family through its link", family, 120, 0, 0, kCloseNone, 0},
        {"quit asked", tools, 100, -2, 1, kCloseNone, 1},
        {"window close asked", tools, 100, -2, 0, kCloseActiveWindow, 1},
        {"close all asked", lines, 100, 1, 0, kCloseAllAndQuit, 1},
    };
    for (const Case& c : cases) {
        gBreakFlag = 1;
        gQuitRequest = c.quit;
        gAppContext->closeRequest = c.close;
        gAppContext->pendingPalette = c.pendingPalette;
        if (c.parentCurrent != -2) {
            // The parent's current item is set by hand for each case, since a pop-up's outcome
            // depends on it as well as on the pending palette.
            PopUpClass* parent = Palette(c.palette->ParentId);
            parent->SetCurrentItem(c.parentCurrent);
        }
        PopUp_ResolveCancel(c.palette);
        EXPECT_EQ(gBreakFlag, c.expected) << c.what;
    }
    gQuitRequest = 0;
    gBreakFlag = 0;
    PopUp_ResolveCancel(tools);
    EXPECT_EQ(gBreakFlag, 0) << "nothing without a break";
}

TEST_F(ToolPalettes, ADoubleClickSetsTheValueBeforeThePressCallback) {
    int16_t seen = -1;
    tools->SelValue = 0;
    // Records SelValue as it stands during the call. A value set only after the callback would be
    // seen as 0.
    tools->OnPress = [&](PopUpClass* p, int16_t pressed) { seen = pressed ? p->SelValue : -1; };
    EXPECT_EQ(PopUp_OnDoubleClick(tools), 1);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(PopUp_OnDoubleClick(nullptr), 0);
}

TEST_F(ToolPalettes, ADoubleClickInAPaletteWindowReachesTheHook) {
    static PopUpClass* heard = nullptr;
    // The hook's lambda captures nothing, so it reports through a static. It is cleared here in
    // case the test runs more than once in one process.
    heard = nullptr;
    gAppContext->SetPaletteDoubleClickHook([](PopUpClass* p) -> int16_t {
        heard = p;
        return 1;
    });
    // The Quit step ends the message loop once the double click has been handled.
    driver().DoubleClick(ToolsWindow(), 15, CellY(6)).Quit();
    ASSERT_TRUE(session.RunMessageLoop());
    EXPECT_EQ(heard, tools);
}

// ---- making items current ----

TEST_F(ToolPalettes, ActivateSelectGoesBackToCellZero) {
    tools->SelectItem(0, 0);  // cell 0 pressed, as the program starts
    PumpAllPending();
    const plat::Image start = ui::SnapshotClient(ToolsWindow());
    tools->SelectItem(2, 0);
    gAppContext->pendingItem = 2;
    PumpAllPending();
    // Guards the final comparison: if pressing cell 2 left the picture unchanged, matching the
    // start picture later would prove nothing.
    ASSERT_NE(ui::CompareImages(ui::SnapshotClient(ToolsWindow()), start), "");
    // Cleared so that the raised flag checked below can be put down to TOOL_ActivateSelect.
    gBreakFlag = 0;
    TOOL_ActivateSelect();
    PumpAllPending();
    EXPECT_EQ(gAppContext->pendingPalette, 100);
    EXPECT_EQ(gAppContext->pendingItem, 0);
    EXPECT_EQ(gBreakFlag, 1);
    EXPECT_EQ(tools->GetCurrentItem(), 0);
    EXPECT_EQ(ui::CompareImages(ui::SnapshotClient(ToolsWindow()), start), "")
        << "cell 0 pressed, cell 2 released";
}

TEST_F(ToolPalettes, ShowingAndSettingCurrentItemsOfMissingPalettesChangesNothing) {
    // Draw counts of the palettes in the table are taken before and after, so a needless redraw
    // shows even where no current item changed. Empty slots are skipped.
    std::vector<int32_t> draws;
    for (int slot = 0; slot < kPopUpTableSlots; ++slot)
        if (PopUpClass* p = PopUpTable_At(slot))
            draws.push_back(p->DrawCount());
    PopUp_ShowCurrentItem(99, 1);
    PopUp_SetChildCurrentItem(115, 0, 3);  // the view palette's items link nowhere
    PopUp_SetChildCurrentItem(98, 0, 3);
    std::vector<int32_t> after;
    for (int slot = 0; slot < kPopUpTableSlots; ++slot)
        if (PopUpTable_At(slot))
            after.push_back(PopUpTable_At(slot)->DrawCount());
    EXPECT_EQ(after, draws);
    EXPECT_EQ(tools->GetCurrentItem(), 0);

    // The call names the parent palette, its cell and the child's item: cell 4 of palette 100
    // leads to pop-up 4, whose current item becomes 5.
    PopUp_SetChildCurrentItem(100, 4, 5);
    EXPECT_EQ(Palette(4)->GetCurrentItem(), 5) << "the ellipse pop-up's sixth tool";
    // Showing an item also highlights it in its palette, besides making it current.
    PopUp_ShowCurrentItem(100, 6);
    EXPECT_EQ(tools->GetCurrentItem(), 6);
    EXPECT_EQ(tools->Highlighted, 1);
}

TEST_F(ToolPalettes, TheInputRequestOpensThePendingPalettesPopOut) {
    gAppContext->pendingPalette = 100;
    tools->SetCurrentItem(6);
    // The request is served inside EVT_ReadInput, which opens the pop-up of the pending palette's
    // current cell, 6, and sets the request back to 0.
    gAppContext->inputRequest = 255;
    // One read is enough here, so a single move is queued for it. ReadUntilBreak would not fit, as
    // this test does not expect a break.
    driver().Move(ToolsWindow(), 10, 10);
    ASSERT_TRUE(session.Run([&] { EVT_ReadInput(nullptr, nullptr, nullptr, nullptr, 0, nullptr); }));
    EXPECT_EQ(gAppContext->inputRequest, 0);
    PopUpClass* splines = Palette(6);
    EXPECT_TRUE(splines->IsShown()) << "in its own window";
    EXPECT_EQ(splines->Highlighted, 1);
    EXPECT_TRUE(IsWindowVisible(Win_GetAppWindow(splines->WindowId)));
}

}  // namespace
}  // namespace zdtest
