// The line and point tools in the running program on the headless host: the Tools palette's
// Lines cell, clicks in the document window, Control held in Connected Line, points along a
// picked line, Edit > Undo, and the window picture before and after.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/run_application.h"
#include "app/shell_fixture.h"
#include "app/win_table.h"
#include "curve_tools/crv_tool_families.h"
#include "curve_tools/crv_tool_lines.h"
#include "curve_tools/crv_tool_points.h"
#include "curves/circle_class.h"
#include "curves/line_class.h"
#include "display/window_table.h"
#include "document/ent_list.h"
#include "document/undo_list.h"
#include "input/draft_asst.h"
#include "menus/popup_class.h"
#include "menus/popup_click.h"
#include "menus/popup_table.h"
#include "menus/tool_palettes.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "select/palette_tools.h"
#include "views/view_class.h"
#include "common/test_support.h"

namespace zdtest {
namespace {

using namespace w32;

// Cells are 24 pixels high below a one-pixel border, and the result is the middle of the cell:
// cell 0 gives 1 + 0 + 12 = 13, cell 1 gives 37, cell 3 gives 85. The tests pair it with x = 15,
// the middle of the 30-pixel column.
int CellY(int cell) { return 1 + cell * 24 + 12; }
// Edit > Undo (menu 130, item 1).
constexpr unsigned kEditUndo = 130 * 256 + 1;

// Walks the document's list from its first element, so the result is in list order; the tests rely
// on that when they take [1] as the later of two entities. Null entries and entities flagged as
// deleted are passed over, which is how an undone entity drops out of the count.
std::vector<EntData*> Live(int32_t type) {
    std::vector<EntData*> out;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255) && e->IsType(type))
            out.push_back(e);
    return out;
}

// Counts displayable entities whatever their type, so a zero after Undo also covers leftovers that
// a check by one type would miss. The null test stands first in the && chain and guards the two
// calls after it.
size_t LiveCount() {
    size_t n = 0;
    for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
        n += e->GetEnt() && !e->GetEnt()->IsDeleted(255) && e->GetEnt()->IsDisplayable();
    return n;
}

// Goes through gCurrentView, so it is usable once WhenStarted has seen the program up, not in the
// test body before Run. Coordinates are narrowed to 16 bits, which the small window positions used
// here fit.
Pt3D Model(int x, int y) {
    Pt3D p;
    gCurrentView->PixelToModel(static_cast<int16_t>(x), static_cast<int16_t>(y), &p.x, &p.y,
                               &p.z);
    return p;
}

// The way back from Model. WorldToScreen yields whole pixels, so a position that went from pixel
// to model and back may be off by one; the callers compare with a tolerance of 1.
void Pixel(const Pt3D& p, int* x, int* y) {
    int16_t px = 0, py = 0;
    gCurrentView->WorldToScreen(p.x, p.y, p.z, &px, &py);
    *x = px;
    *y = py;
}

// Pixels that changed in a 3 x 3 square around (x, y).
int ChangedAround(const plat::Image& a, const plat::Image& b, int x, int y, int half = 1) {
    // A half of 1 looks at 9 pixels and a half of 3 at 7 x 7 = 49. Zero means the whole square is
    // identical in both pictures, so callers test for > 0 where something must be drawn and for ==
    // 0 where nothing may be.
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx)
            n += a.Pixel(x + dx, y + dy) != b.Pixel(x + dx, y + dy);
    return n;
}

// Runs the whole program under a script. A test first queues its steps through WhenStarted, then
// calls Run, which enters the main loop where those steps play. Steps queued inside a step run
// after that lambda has returned, so what they capture by reference must live in the test body, as
// the `before` pictures do.
class LineToolsSession : public ShellTest {
protected:
    // The base fixture is set up before the bitmap folder is changed and torn down after it is put
    // back, so the folder differs only while the base fixture stands.
    void SetUp() override {
        ShellTest::SetUp();
        SetBitmapFolder(zdtest::SourceDir() + "/data/bitmaps");
    }
    void TearDown() override {
        SetBitmapFolder(std::string());
        ShellTest::TearDown();
    }
    // Polls from the idle callback until the main palette exists, start-up is done and a tool is
    // running, then calls the action. With the default of 20 tries there are at most 21 looks, the
    // last with tries at 0. The action and the counter are captured by value because the callback
    // outlives this call.
    void WhenStarted(std::function<void()> action, int tries = 20) {
        driver().OnIdle([this, action, tries] {
            if (PopUp_MainToolPalette() && gStartupDone && *PaletteTools_Running()) {
                // Window handles are looked up here because the palette and the document window
                // come into being during start-up. Steps queued by the action can use tools_ and
                // doc_ from then on.
                tools_ = Win_GetAppWindow(PopUp_MainToolPalette()->WindowId);
                doc_ = Win_GetAppWindow(gAppContext->activeWindow);
                SelectDrawWindow(gAppContext->activeWindow, 0);
                action();
            } else if (tries > 0) {
                // Queues a fresh idle callback instead of looping, so the program gets to run
                // between two looks.
                WhenStarted(action, tries - 1);
            } else {
                ADD_FAILURE() << "the program never waited in its main loop";
            }
        });
    }
    // Chooses item `item` of the lines pop-up by holding the Lines cell and sliding over it.
    void ChooseLinesItem(int item) {
        // The press is held while time advances by 300, which opens the pop-out beside the
        // 30-pixel palette column. Its items are 30 wide after a one-pixel border: item 2 is
        // entered at x = 30 + 1 + 60 + 15 = 106, then 107. The button is released on the item,
        // which chooses it; releasing over the cell would not.
        driver()
            .Press(tools_, 15, CellY(1))
            .Advance(300)
            .Move(tools_, 30 + 1 + item * 30 + 15, CellY(1))
            .Move(tools_, 30 + 1 + item * 30 + 16, CellY(1))
            .Release(tools_, 30 + 1 + item * 30 + 16, CellY(1));
    }
    // Must come after WhenStarted, since the call blocks until the program ends. The result starts
    // at -1, so a program that never returns from RunApplication cannot pass the callers' check
    // for 0.
    int Run() {
        int rc = -1;
        EXPECT_TRUE(session.Run([&] { rc = RunApplication(0, nullptr); }));
        return rc;
    }
    // Both stay null until WhenStarted has found the program ready, so they are read inside the
    // script and not in the test body.
    HWND tools_ = nullptr;
    HWND doc_ = nullptr;
};

// Draws one line, puts five points along it, then undoes both. The undo count goes from 1 to 2, so
// two Undo commands must bring back the empty document and the first picture.
TEST_F(LineToolsSession, SingleLinePointsAlongItAndUndo) {
    InstallLanguage();
    plat::Image before;
    WhenStarted([&] {
        ASSERT_NE(doc_, nullptr);
        // Taken before any tool is started, so it serves both as the ground for the pixel checks
        // and as the picture that Undo has to restore.
        before = ui::SnapshotClient(doc_);
        // A short click, without the hold that opens the pop-out, starts the cell's current item,
        // here item 0.
        driver().Click(tools_, 15, CellY(1)).OnIdle([&] {
            EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunLines");
            ASSERT_NE(CrvTool_LinesPopup(), nullptr);
            EXPECT_EQ(CrvTool_LinesPopup()->GetCurrentItem(), 0);
        });
        // The last move leaves the cursor at (220, 150) with one end set at (80, 90). The band's
        // middle is ((80 + 220) / 2, (90 + 150) / 2) = (150, 120), the place checked next.
        driver().Click(doc_, 80, 90).Move(doc_, 150, 120).Move(doc_, 220, 150);
        driver().OnIdle([&] {
            // The rubber band follows the cursor before the second click.
            const plat::Image band = ui::SnapshotClient(doc_);
            EXPECT_GT(ChangedAround(before, band, 150, 120), 0) << "no rubber band";
            // The band is on the screen while the document holds no line yet; the second click is
            // what adds one.
            EXPECT_TRUE(Live(QEN_LINE).empty());
        });
        driver().Click(doc_, 220, 150).OnIdle([&] {
            const auto lines = Live(QEN_LINE);
            ASSERT_EQ(lines.size(), 1u);
            Pt3D a, b;
            lines[0]->GetPts(&a, 0);
            lines[0]->GetPts(&b, 1);
            int ax, ay, bx, by;
            Pixel(a, &ax, &ay);
            Pixel(b, &bx, &by);
            EXPECT_NEAR(ax, 80, 1);
            EXPECT_NEAR(ay, 90, 1);
            EXPECT_NEAR(bx, 220, 1);
            EXPECT_NEAR(by, 150, 1);
            EXPECT_EQ(EntryBar_GetEntity(), lines[0]);
            const plat::Image after = ui::SnapshotClient(doc_);
            EXPECT_GT(ChangedAround(before, after, 150, 120), 0) << "the line is not drawn";
            // A quarter of the way along: 80 + 140 / 4 = 115 and 90 + 60 / 4 = 105. The next check
            // looks 60 pixels above the line's middle, where the picture must be unchanged.
            EXPECT_GT(ChangedAround(before, after, 115, 105), 0);
            EXPECT_EQ(ChangedAround(before, after, 150, 60), 0) << "nothing off the line";
            ASSERT_NE(DocUndo(), nullptr);
            EXPECT_EQ(DocUndo()->CountUndo(), 1);
            // Points along curves, count 5, on the line just drawn.
            CrvTool_PointMethod() = kPointsAlongCurves;
        });
        // Back to the Select tool, then the Points item of the Lines cell's pop-out.
        driver().Click(tools_, 15, CellY(0));
        // Item 4 is the last of the five in the pop-out. Points run under the same command name as
        // lines, so the pop-up's current item is what tells them apart.
        ChooseLinesItem(4);
        driver().OnIdle([&] {
            EXPECT_EQ(CrvTool_LinesPopup()->GetCurrentItem(), 4);
            EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunLines");
        });
        // Clicks the middle of the line just drawn, so the line is the curve that gets picked. All
        // six new entities share one undo step, hence a count of 2 and not 7.
        driver().Click(doc_, 150, 120).OnIdle([&] {
            EXPECT_EQ(Live(QEN_POINT).size(), 6u) << "five points and their container";
            EXPECT_EQ(DocUndo()->CountUndo(), 2);
        });
        // Escape comes first so the point tool is no longer waiting when Undo arrives. The first
        // Undo takes away the points with their container, the second the line.
        driver().Key(VK_ESCAPE).Menu(kEditUndo).Menu(kEditUndo).OnIdle([&] {
            EXPECT_EQ(LiveCount(), 0u);
            const plat::Image end = ui::SnapshotClient(doc_);
            EXPECT_EQ(ui::CompareImages(before, end), "");
        });
        // The document was edited, so an answer of No is lined up before Quit for the message box
        // shown on closing; the script would otherwise have nobody to answer it.
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// Three clicks make two joined lines and a fourth with Control held adds an arc. Each segment is
// its own undo step, so three Undo commands empty the document.
TEST_F(LineToolsSession, ConnectedLineWithControlMakesAnArc) {
    InstallLanguage();
    plat::Image before;
    WhenStarted([&] {
        before = ui::SnapshotClient(doc_);
        ChooseLinesItem(2);
        driver().OnIdle([&] { EXPECT_EQ(CrvTool_LinesPopup()->GetCurrentItem(), 2); });
        // The second click both ends the first line and begins the next: (60, 200) to (140, 200),
        // then on to (200, 200).
        driver().Click(doc_, 60, 200).Click(doc_, 140, 200).Move(doc_, 180, 200);
        driver().Click(doc_, 200, 200);
        // Control goes down before the move as well as the click, so both the band and the placed
        // segment are made with it held.
        driver().KeyDown(VK_CONTROL).Move(doc_, 240, 170).Click(doc_, 260, 140).KeyUp(VK_CONTROL);
        // With Control up again the cursor moves on, so a band is pending when Return ends the
        // chain. That band must add no entity and leave no pixels.
        driver().Move(doc_, 280, 120).Key(VK_RETURN).OnIdle([&] {
            EXPECT_EQ(Live(QEN_LINE).size(), 2u);
            const auto arcs = Live(QEN_CIRCLE);
            ASSERT_EQ(arcs.size(), 1u);
            // Subtype 10 marks the chain's arc. The arcs of the Arcs cell have other numbers: 8
            // for the three-point one and 9 for the one by centre.
            EXPECT_TRUE(arcs[0]->IsSubType(10));
            // The arc starts where the second line ends and leaves along it.
            Pt3D s, lineEnd;
            arcs[0]->GetPts(&s, 0);
            // List order makes [1] the second line. The tolerance of 1e-9 asks for the same model
            // point, far tighter than two ends that merely share a pixel.
            Live(QEN_LINE)[1]->GetPts(&lineEnd, 1);
            EXPECT_NEAR(Distance(s, lineEnd), 0.0, 1e-9);
            EXPECT_EQ(DocUndo()->CountUndo(), 3);
        });
        driver().Key(VK_ESCAPE).Menu(kEditUndo).Menu(kEditUndo).Menu(kEditUndo).OnIdle([&] {
            EXPECT_EQ(LiveCount(), 0u);
            EXPECT_EQ(ui::CompareImages(before, ui::SnapshotClient(doc_)), "")
                << "no rubber band left behind";
        });
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// A line is put into the document by hand, then a new one is started a few pixels from its end.
// The new start must equal that end, not the clicked position.
TEST_F(LineToolsSession, TheFirstPointSnapsToAnEndNearTheClick) {
    InstallLanguage();
    // Lives in the test body because the check that reads it runs after the action has returned.
    Pt3D end;
    WhenStarted([&] {
        // A line whose end lies at pixel (200, 100).
        const Pt3D a = Model(60, 160);
        end = Model(200, 100);
        auto* existing = new LineClass(a, end);
        DocEntities()->Add(existing);
        // No tool made this line, so the test does the follow-up work itself: update the entity,
        // then build its snap points. The end has to be among the snap points before the click can
        // find it.
        existing->Changed();
        DraftAsst::BuildSnapPoints(existing);
        // At this scale the work plane's grid points lie closer together than the aperture:
        // one of them would be nearer the click than the end.
        DraftAsst::SetSnapEnabled(SNAP_GRID, 0, 0);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        driver().Click(tools_, 15, CellY(1));
        // Three pixels off the end, inside the assistant's aperture.
        driver().Move(doc_, 205, 95).Move(doc_, 203, 97).Click(doc_, 203, 97);
        // The second click lands well away from the existing line. The document then holds two
        // lines, the new one last.
        driver().Move(doc_, 260, 180).Click(doc_, 260, 180).OnIdle([&] {
            const auto lines = Live(QEN_LINE);
            ASSERT_EQ(lines.size(), 2u);
            Pt3D start;
            lines[1]->GetPts(&start, 0);
            EXPECT_NEAR(Distance(start, end), 0.0, 1e-9) << "the start snapped to the end";
            // Guards the test itself: if the clicked pixel mapped onto the end anyway, the
            // previous check would pass without any snapping.
            const Pt3D free = Model(203, 97);
            EXPECT_GT(Distance(free, end), 1e-6) << "the click itself was off the end";
        });
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// Checks the contents of the two pop-ups, then leaves the line tool after its first click.
TEST_F(LineToolsSession, PopUpsAndABreakMidLine) {
    InstallLanguage();
    plat::Image before;
    WhenStarted([&] {
        PopUpClass* lines = CrvTool_LinesPopup();
        ASSERT_NE(lines, nullptr);
        PopUpClass* attached = nullptr;
        ASSERT_TRUE(PopUp_FindByMenuId(1, &attached));
        EXPECT_EQ(attached, lines) << "the child of the Tools palette's Lines cell";
        // The three tables run in parallel by item index. Names are text numbers, and each item's
        // tip is the text one higher, so 319 has its tip at 320.
        const int16_t icons[] = {400, 127, 401, 402, 147};
        const uint32_t names[] = {319, 5724, 321, 323, 325};
        const char* keys[] = {"Single Line", "MidPoint Lines", "Connected Line", "Parallel",
                              "Point"};
        ASSERT_EQ(lines->GetNumItems(), 5);
        for (int16_t i = 0; i < 5; ++i) {
            EXPECT_EQ(lines->GetItemIcon(i), icons[i]);
            EXPECT_EQ(lines->GetItemDisplayName(i), CrvTool_Text(names[i]));
            EXPECT_EQ(lines->GetItemTip(i), CrvTool_Text(names[i] + 1));
            EXPECT_EQ(lines->GetItemCmdName(i), keys[i]);
        }
        EXPECT_EQ(lines->GetNumRows(), 1);
        // One row of five items: 5 * 30 + 4 = 154 pixels wide.
        EXPECT_EQ(lines->GetNumCols() * 30 + 4, 154);
        ASSERT_NE(CrvTool_PointsPopup(), nullptr);
        EXPECT_EQ(CrvTool_PointsPopup()->GetNumItems(), 4);
        EXPECT_EQ(CrvTool_PointsPopup()->GetItemCmdName(3), "HOT Button");

        before = ui::SnapshotClient(doc_);
        // A click on the Select cell while a line is half drawn.
        driver().Click(tools_, 15, CellY(1)).Click(doc_, 100, 100).Move(doc_, 200, 150);
        // Choosing another tool drops the half-drawn line: nothing reaches the document, no undo
        // step is recorded and the band is wiped. Undo is not needed to get the first picture
        // back.
        driver().Click(tools_, 15, CellY(0)).OnIdle([&] {
            EXPECT_STREQ(PaletteTools_Running(), "SelectTool_Run");
            EXPECT_TRUE(Live(QEN_LINE).empty());
            EXPECT_EQ(DocUndo()->CountUndo(), 0);
            EXPECT_EQ(ui::CompareImages(before, ui::SnapshotClient(doc_)), "");
        });
        driver().Key(VK_ESCAPE);
        // No message box answer is scripted here, since the document was left unchanged.
        driver().Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// With a line already placed, a click with Control held puts down a copy of it instead of starting
// a new line.
TEST_F(LineToolsSession, ControlPlacesCopiesOfTheLastLine) {
    InstallLanguage();
    WhenStarted([&] {
        // A line, then a copy of it at a click while Control is held.
        driver().Click(tools_, 15, CellY(1)).Move(doc_, 100, 100).Click(doc_, 100, 100);
        driver().Move(doc_, 150, 100).Move(doc_, 200, 100).Click(doc_, 200, 100);
        driver().Move(doc_, 250, 200);
        // The copy's start goes to the click at (300, 200). Its end follows from the first line's
        // length and direction, about 100 pixels further right.
        driver().KeyDown(VK_CONTROL).Move(doc_, 300, 200).Click(doc_, 300, 200);
        // The move after Control is released must not turn the copy into the start of something
        // more; two lines are still expected.
        driver().KeyUp(VK_CONTROL).Move(doc_, 320, 220).OnIdle([&] {
            const auto all = Live(QEN_LINE);
            ASSERT_EQ(all.size(), 2u);
            Pt3D a, b, c, d;
            all[0]->GetPts(&a, 0);
            all[0]->GetPts(&b, 1);
            all[1]->GetPts(&c, 0);
            all[1]->GetPts(&d, 1);
            int cx, cy;
            Pixel(c, &cx, &cy);
            EXPECT_NEAR(cx, 300, 1);
            EXPECT_NEAR(cy, 200, 1);
            // Comparing end minus start of both lines shows a pure shift: same length and
            // direction, whatever the new place.
            EXPECT_NEAR(Distance(d - c, b - a), 0.0, 1e-9) << "a moved copy";
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(302));
        });
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// The road driven in the real program under Xvfb (screen coordinates): Single Line, then
// Connected Line through the Lines cell's pop-out with Control held for the last segment.
// ZD_CURVE_PICTURES_OUT=folder writes the frame's picture; ZD_CURVE_REAL_PICTURE=file (the
// real program's window grab) is compared with it over the drawing area.
TEST_F(LineToolsSession, TheRoadOfTheRealProgram) {
    InstallLanguage();
    WhenStarted([&] {
        POINT o{0, 0};
        ClientToScreen(doc_, &o);
        // The road is written in screen coordinates while the driver takes client ones, so the
        // client origin is subtracted. The palette has its own origin t for the same reason.
        const int dx = -o.x, dy = -o.y;
        POINT t{0, 0};
        ClientToScreen(tools_, &t);
        auto clickDoc = [&](int x, int y) { driver().Move(doc_, x + dx, y + dy).Click(doc_, x + dx, y + dy); };
        auto moveDoc = [&](int x, int y) { driver().Move(doc_, x + dx, y + dy); };
        // On the screen the palette's cells begin at y = 72, so 109 = 72 + 37 is cell 1, Lines,
        // and the 85 = 72 + 13 used further down is cell 0, Select.
        driver().Click(tools_, 15 - t.x, 109 - t.y);
        clickDoc(400, 300);
        moveDoc(450, 330);
        moveDoc(500, 360);
        clickDoc(600, 420);
        driver().Click(tools_, 15 - t.x, 85 - t.y);
        ChooseLinesItem(2);
        clickDoc(400, 600);
        moveDoc(500, 600);
        clickDoc(550, 600);
        moveDoc(620, 600);
        clickDoc(650, 600);
        driver().KeyDown(VK_CONTROL);
        moveDoc(700, 560);
        clickDoc(720, 500);
        driver().KeyUp(VK_CONTROL);
        moveDoc(760, 480);
        driver().Key(VK_RETURN);
        // Moves the cursor away from the drawn curves before the picture is taken.
        moveDoc(900, 800);
        driver().OnIdle([&] {
            // One single line plus the two straight segments of the chain; the segment placed with
            // Control is the arc.
            EXPECT_EQ(Live(QEN_LINE).size(), 3u);
            EXPECT_EQ(Live(QEN_CIRCLE).size(), 1u);
            const plat::Image frame = ui::Snapshot(Win_FrameWindow());
            // Both variables are optional. Without them the test still checks the entity counts
            // and the exit code.
            if (const char* out = std::getenv("ZD_CURVE_PICTURES_OUT"))
                frame.SavePng((std::filesystem::path(out) / "line_tools_road.png").string());
            if (const char* real = std::getenv("ZD_CURVE_REAL_PICTURE")) {
                const plat::Image grab = plat::Image::Load(real);
                ASSERT_FALSE(grab.IsNull()) << real;
                // The drawing area right of the view palette and above the scroll bar: the palettes are
                // windows of their own in the headless frame picture.
                auto crop = [](const plat::Image& im) {
                    // Copies the 800 x 560 area whose top left corner is at (380, 250) in the
                    // frame. Both pictures are cut alike, so they must share one origin and reach
                    // at least to (1180, 810).
                    plat::Image c(800, 560);
                    for (int y = 0; y < 560; ++y)
                        for (int x = 0; x < 800; ++x)
                            c.SetPixel(x, y, im.Pixel(380 + x, 250 + y));
                    return c;
                };
                // Compared with tolerances, unlike the exact comparison of two pictures from the
                // same run, because the other picture comes from a different program run.
                EXPECT_EQ(ui::CompareImagesWithin(crop(frame), crop(grab), 16, 20), "");
            }
        });
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// Circles: a centre-point circle and a three-point arc by clicks, each undone.
TEST_F(LineToolsSession, ACircleAndAnArcByClicksAndTheirUndo) {
    InstallLanguage();
    plat::Image before;
    WhenStarted([&] {
        before = ui::SnapshotClient(doc_);
        driver().Click(tools_, 15, CellY(3)).OnIdle([&] {
            EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunCircles");
        });
        // The first click sets the centre and the second a point on the rim, so the radius is 380
        // - 300 = 80 pixels.
        driver().Move(doc_, 300, 300).Click(doc_, 300, 300).Move(doc_, 340, 300);
        driver().Move(doc_, 380, 300).Click(doc_, 380, 300).OnIdle([&] {
            const auto circles = Live(QEN_CIRCLE);
            ASSERT_EQ(circles.size(), 1u);
            EXPECT_TRUE(circles[0]->IsSubType(2));
            EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), CrvTool_Text(147));
            const plat::Image after = ui::SnapshotClient(doc_);
            const double r = 80.0;
            // Looks at the ring every 45 degrees. For k = 1 the place is 300 + 80 * 0.707, rounded
            // to 357, in both x and y.
            for (int k = 0; k < 8; ++k) {
                const double a = k * M_PI / 4.0;
                const int x = static_cast<int>(std::lround(300 + r * std::cos(a)));
                const int y = static_cast<int>(std::lround(300 + r * std::sin(a)));
                // The ring is drawn as a polyline: its chords pass a pixel or two inside.
                EXPECT_GT(ChangedAround(before, after, x, y, 3), 0) << "ring at " << k;
            }
            // Inside the ring nothing is drawn (the centre itself may carry the highlighted
            // entity's mark).
            EXPECT_EQ(ChangedAround(before, after, 300, 340), 0) << "nothing inside the ring";
            EXPECT_EQ(ChangedAround(before, after, 260, 300), 0) << "nothing inside the ring";
        });
        // Arcs: the 3-Point item of the arcs pop-out, from the Select tool.
        driver().Click(tools_, 15, CellY(0));
        // The same hold-and-slide as ChooseLinesItem, on cell 2: item 1 is entered at x = 30 + 1 +
        // 30 + 15 = 76.
        driver()
            .Press(tools_, 15, CellY(2))
            .Advance(300)
            .Move(tools_, 30 + 1 + 30 + 15, CellY(2))
            .Move(tools_, 30 + 1 + 30 + 16, CellY(2))
            .Release(tools_, 30 + 1 + 30 + 16, CellY(2));
        // The three clicks lie 60 pixels left of, above and right of (560, 400), so they define a
        // half circle.
        driver().Move(doc_, 500, 400).Click(doc_, 500, 400).Move(doc_, 560, 340);
        driver().Click(doc_, 560, 340).Move(doc_, 600, 380).Move(doc_, 620, 400);
        driver().Click(doc_, 620, 400).OnIdle([&] {
            const auto circles = Live(QEN_CIRCLE);
            // Arcs and full circles share one entity type, so the arc is the second in the list
            // and the subtype tells them apart.
            ASSERT_EQ(circles.size(), 2u);
            EXPECT_TRUE(circles[1]->IsSubType(8));
        });
        driver().Key(VK_ESCAPE).Menu(kEditUndo).Menu(kEditUndo).OnIdle([&] {
            EXPECT_EQ(LiveCount(), 0u);
            EXPECT_EQ(ui::CompareImages(before, ui::SnapshotClient(doc_)), "")
                << "no rubber band left behind";
        });
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// The circle road driven in the real program under Xvfb (tests/curve_tools/real_circle_road.sh):
// a centre-point circle, then an arc by centre; compared as the line road is.
TEST_F(LineToolsSession, TheCircleRoadOfTheRealProgram) {
    InstallLanguage();
    WhenStarted([&] {
        POINT o{0, 0};
        ClientToScreen(doc_, &o);
        const int dx = -o.x, dy = -o.y;
        POINT t{0, 0};
        ClientToScreen(tools_, &t);
        auto clickDoc = [&](int x, int y) { driver().Move(doc_, x + dx, y + dy).Click(doc_, x + dx, y + dy); };
        auto moveDoc = [&](int x, int y) { driver().Move(doc_, x + dx, y + dy); };
        // The same screen offset of 72 as in the line road, here written with CellY: 72 + 85 = 157
        // for the Circles cell.
        driver().Click(tools_, 15 - t.x, 72 + CellY(3) - t.y);
        clickDoc(500, 400);
        moveDoc(550, 400);
        moveDoc(600, 400);
        clickDoc(620, 400);
        driver().Click(tools_, 15 - t.x, 72 + CellY(2) - t.y);
        // Centre (800, 400), start 80 pixels to its right, end 80 pixels above it: a quarter of a
        // circle. The click on the Arcs cell was short, so its current item is used.
        clickDoc(800, 400);
        moveDoc(850, 400);
        clickDoc(880, 400);
        moveDoc(860, 350);
        moveDoc(800, 320);
        clickDoc(800, 320);
        moveDoc(1000, 700);
        driver().OnIdle([&] {
            const auto circles = Live(QEN_CIRCLE);
            ASSERT_EQ(circles.size(), 2u);
            EXPECT_TRUE(circles[0]->IsSubType(2));
            EXPECT_TRUE(circles[1]->IsSubType(9));
            const plat::Image frame = ui::Snapshot(Win_FrameWindow());
            if (const char* out = std::getenv("ZD_CURVE_PICTURES_OUT"))
                frame.SavePng((std::filesystem::path(out) / "circle_tools_road.png").string());
            if (const char* real = std::getenv("ZD_CURVE_REAL_CIRCLES")) {
                const plat::Image grab = plat::Image::Load(real);
                ASSERT_FALSE(grab.IsNull()) << real;
                plat::Image a(800, 560), b(800, 560);
                for (int y = 0; y < 560; ++y)
                    for (int x = 0; x < 800; ++x) {
                        // This crop starts at y = 150, higher than the line road's 250, so that it
                        // takes in the whole circle, whose top is at 400 - 120 = 280.
                        a.SetPixel(x, y, frame.Pixel(380 + x, 150 + y));
                        b.SetPixel(x, y, grab.Pixel(380 + x, 150 + y));
                    }
                EXPECT_EQ(ui::CompareImagesWithin(a, b, 16, 20), "");
            }
        });
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
