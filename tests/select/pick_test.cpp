// Tests of picking in a model window: clicks and boxes under the filter and the selection
// preferences, the chooser of ambiguous clicks, sub-element points, the pick loop's ending
// and the state it gives back, and the Select tool's pop-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "base/istring.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "display/gl/select_marks.h"
#include "document/doc_extents.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "drafting/pict_class.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "menus/popup_class.h"
#include "prefs/grid_prefs_group.h"
#include "prefs/prefs_store.h"
#include "select/pick_object.h"
#include "select/select_drag.h"
#include "select/select_pick.h"
#include "select/select_tool.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "toolkit/dialog_class.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

class PickTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        ASSERT_TRUE(Win_RegisterDialogClasses());  // the Pick Object list
        gStartupDone = 1;
        MessageLine_CreateWindow();
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        EVT_ResetPointInput();
        DraftAsst::ResetSettings();
        gBreakFlag = 0;
        PumpAllPending();
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(gCurrentView, nullptr);
        Select_Create();
        if (!gPrefsStore)
            PREFS_CreateStore();
        prefs_ = PREFS_GetSelectGroup();
        ASSERT_NE(prefs_, nullptr);
    }
    void TearDown() override {
        PickObject_SetScript(nullptr);
        SelectMenu_Destroy();
        MessageLine_Delete();
        EVT_SetToolCursor(38);
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    Pt3D Model(int px, int py) const {
        Pt3D p;
        gCurrentView->PixelToModel(static_cast<int16_t>(px), static_cast<int16_t>(py), &p.x, &p.y,
                                   &p.z);
        return p;
    }
    // A polyline entity of the type through window pixels, added to the document.
    EntData* Curve(std::vector<std::pair<int, int>> pixels, int32_t type = QEN_LINE) {
        auto* e = new EntData();
        e->SetType(type);
        e->SetSubType(1);
        std::vector<Pt3D> pts;
        for (auto [x, y] : pixels)
            pts.push_back(Model(x, y));
        e->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        // Polylines are drawn from their points; the curves carry display points.
        if (type != QEN_POLYGON)
            e->AssignDPts(pts.data(), 1, static_cast<int32_t>(pts.size()));
        DocEntities()->Add(e);
        UpdateAllExtents(1);
        return e;
    }
    bool Click(const SelFilter& f, int x, int y) {
        const int16_t s = prefs_->GetPickBoxSize();
        const int16_t rect[4] = {static_cast<int16_t>(x - s / 2), static_cast<int16_t>(y - s / 2),
                                 static_cast<int16_t>(x - s / 2 + s), static_cast<int16_t>(y - s / 2 + s)};
        return gSelect->PickAtPoint(&f, rect, 1, f.selectMode, 0, "");
    }
    bool Box(const SelFilter& f, int x1, int y1, int x2, int y2) {
        const int16_t rect[4] = {static_cast<int16_t>(x1), static_cast<int16_t>(y1),
                                 static_cast<int16_t>(x2), static_cast<int16_t>(y2)};
        return gSelect->PickAtPoint(&f, rect, 0, f.selectMode, 0, "");
    }
    HWND window_ = nullptr;
    qenSelectPrefsGroup* prefs_ = nullptr;
};

TEST_F(PickTest, AnAmbiguousClickTakesTheLastOrOffersTheChooser) {
    EntData* first = Curve({{50, 50}, {200, 50}});
    EntData* second = Curve({{50, 50}, {200, 51}});
    SelFilter f;
    prefs_->SetAmbPopup(0);
    Click(f, 125, 50);
    ASSERT_EQ(gSelect->GetCount(), 1);
    EXPECT_EQ(gSelect->ItemEntity(0), second) << "the entity added last wins";
    EXPECT_EQ(gSelect->chooserShown, 0);
    gSelect->DeselectAll(1);

    prefs_->SetAmbPopup(1);
    std::vector<std::string> offered;
    PickObject_SetScript([&](const std::vector<std::string>& texts) {
        offered = texts;
        return 1;
    });
    Click(f, 125, 50);
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_EQ(gSelect->chooserShown, 1);
    ASSERT_EQ(gSelect->GetCount(), 1);
    EXPECT_EQ(gSelect->ItemEntity(0), first) << "the second candidate (newest first) was chosen";
    EXPECT_EQ(second->IsHighlighted(255), 0);
    // A cancelled chooser changes nothing.
    PickObject_SetScript([](const std::vector<std::string>&) { return -1; });
    Click(f, 125, 50);
    EXPECT_EQ(gSelect->GetCount(), 1);
    EXPECT_EQ(first->IsHighlighted(1), 1);
    // With one candidate already selected, the chooser's mark alone tells the choice.
    PickObject_SetScript([](const std::vector<std::string>&) { return 0; });
    Click(f, 125, 50);
    EXPECT_EQ(gSelect->GetCount(), 2);
    EXPECT_EQ(second->IsHighlighted(1), 1);
    EXPECT_EQ(first->IsHighlighted(1), 1);
}

// A feature's input stays in the document, taken in by its result: neither a click nor a box
// picks it, and the chooser does not offer it.
TEST_F(PickTest, AReplacedEntityIsNotPicked) {
    EntData* result = Curve({{50, 150}, {200, 150}});
    EntData* input = Curve({{50, 150}, {200, 151}});
    input->Header.consumed = 1;
    SelFilter f;
    prefs_->SetAmbPopup(1);
    size_t offered = 0;
    PickObject_SetScript([&](const std::vector<std::string>& texts) {
        offered = texts.size();
        return 0;
    });
    Click(f, 125, 150);
    EXPECT_EQ(offered, 0u) << "one candidate: no chooser";
    ASSERT_EQ(gSelect->GetCount(), 1);
    EXPECT_EQ(gSelect->ItemEntity(0), result);
    gSelect->DeselectAll(1);
    Box(f, 30, 130, 230, 170);
    ASSERT_EQ(gSelect->GetCount(), 1);
    EXPECT_EQ(gSelect->ItemEntity(0), result);
}

TEST_F(PickTest, ClickingTogglesReselectKeepsAndAddModeSkipsFirstGroup) {
    EntData* line = Curve({{50, 100}, {200, 100}});
    SelFilter f;
    Click(f, 100, 100);
    EXPECT_EQ(gSelect->GetCount(), 1);
    EXPECT_EQ(line->IsHighlighted(1), 1);
    Click(f, 100, 100);
    EXPECT_EQ(gSelect->GetCount(), 0) << "a second click deselects";
    EXPECT_EQ(line->IsHighlighted(255), 0);
    f.reselect = 1;
    Click(f, 100, 100);
    Click(f, 100, 100);
    EXPECT_EQ(gSelect->GetCount(), 1) << "reselect keeps it, without a duplicate";
    EXPECT_EQ(line->IsHighlighted(1), 1);
    // Add mode: an entity of highlight 1 is neither clicked nor boxed.
    SelFilter add;
    add.selectMode = 2;
    Click(add, 100, 100);
    Box(add, 30, 80, 230, 120);
    EXPECT_EQ(gSelect->GetCount(), 1);
    EXPECT_EQ(line->IsHighlighted(1), 1);
    // Empty space hits nothing.
    Click(f, 120, 220);
    EXPECT_EQ(gSelect->GetCount(), 1);
}

TEST_F(PickTest, BoxesByEntireExtentsAndPolylineVertices) {
    EntData* line = Curve({{50, 50}, {200, 50}});
    EntData* poly = Curve({{50, 160}, {80, 175}, {110, 160}, {140, 175}, {170, 160}}, QEN_POLYGON);
    SelFilter f;
    struct Case {
        int16_t entire;
        int x1, y1, x2, y2;
        std::vector<EntData*> selected;
    };
    const Case cases[] = {
        {1, 30, 30, 120, 70, {}},             // cuts the line
        {0, 30, 30, 120, 70, {line}},         // crossing
        {1, 30, 30, 220, 70, {line}},         // holds it
        {1, 40, 150, 60, 170, {}},            // one vertex of the polyline only
        {0, 40, 150, 60, 170, {}},
        {1, 30, 30, 220, 190, {poly, line}},
    };
    for (const Case& c : cases) {
        prefs_->SetEntireExtents(c.entire);
        gSelect->DeselectAll(1);
        Box(f, c.x1, c.y1, c.x2, c.y2);
        ASSERT_EQ(gSelect->GetCount(), static_cast<int32_t>(c.selected.size()))
            << c.entire << " " << c.x2;
        for (size_t i = 0; i < c.selected.size(); ++i)
            EXPECT_EQ(gSelect->ItemEntity(static_cast<int32_t>(i)), c.selected[i]);
    }
    prefs_->SetEntireExtents(1);
    gSelect->DeselectAll(1);

    // Points of a polyline with its edit-points bit: reference marks, no highlight.
    poly->Header.editMode = 1;
    f.pickVertices = 1;
    Box(f, 40, 150, 90, 185);
    EXPECT_EQ(poly->NumRefs, 2);
    EXPECT_EQ(poly->IsHighlighted(255), 0);
    EXPECT_EQ(gSelect->GetCount(), 1);
    Box(f, 40, 150, 90, 185);
    EXPECT_EQ(poly->NumRefs, 0) << "a second box deselects them";
}

TEST_F(PickTest, ThePickLoopEndsByCountOrBreakAndGivesItsStateBack) {
    Curve({{50, 50}, {200, 50}});
    Curve({{50, 100}, {200, 100}});
    const AppHook16 hook = [](int16_t) -> int16_t { return 0; };
    gAppContext->SetCallback1(hook);
    DraftAsst::SetFlag(0, 1);
    gSelect->selectionActive = 0;
    EVT_ApplyCurrentCursor();
    const int16_t cursor = gAppContext->cursorId;

    SelFilter two;
    two.requiredCount = 2;
    driver().Click(window_, 100, 50).Click(window_, 100, 100).Click(window_, 100, 50);
    bool answer = false;
    ASSERT_TRUE(session.Run([&] { answer = gSelect->Pick(&two, 0, 0); }));
    EXPECT_TRUE(answer);
    EXPECT_EQ(gSelect->GetCount(), 2);
    EXPECT_EQ(driver().Pending(), 2u) << "the loop ended after the second pick";
    driver().Clear();
    EXPECT_EQ(gAppContext->GetCallback1(), hook);
    EXPECT_EQ(DraftAsst::GetFlag(0), 1);
    EXPECT_EQ(gSelect->selectionActive, 0);
    EXPECT_EQ(Select_BracketDepth(), 0);
    EXPECT_EQ(gAppContext->cursorId, cursor);

    // requiredCount 0 ends after the first press, even on empty space.
    SelFilter zero;
    zero.requiredCount = 0;
    driver().Click(window_, 120, 220).Click(window_, 100, 50);
    ASSERT_TRUE(session.Run([&] { answer = gSelect->Pick(&zero, 0, 0); }));
    EXPECT_EQ(driver().Pending(), 2u);
    driver().Clear();

    // A break ends the pick with false though an item was added.
    SelFilter one;
    one.requiredCount = 3;
    driver().Click(window_, 100, 50).Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([&] { answer = gSelect->Pick(&one, 0, 0); }));
    EXPECT_FALSE(answer);
    EXPECT_EQ(Select_BracketDepth(), 0);
    gBreakFlag = 0;
    gAppContext->SetCallback1(nullptr);
}

TEST_F(PickTest, ShiftHeldKeepsAMultiplePickGoingAndItsPromptAsksForMore) {
    EntData* a = Curve({{50, 50}, {200, 50}});
    EntData* b = Curve({{50, 100}, {200, 100}});
    EntData* c = Curve({{50, 150}, {200, 150}});
    Select_ResetPickHooks();
    MsgLine_Show(1, 0, "Pick the curves.");
    SelFilter many;  // maxCount 32000 with the multiple-pick prompt
    std::string waiting, shiftHeld;
    driver()
        .OnIdle([&] { waiting = MsgLine_GetShown(); })
        .KeyDown(VK_SHIFT)
        .Click(window_, 100, 50)
        .OnIdle([&] { shiftHeld = MsgLine_GetShown(); })
        .Click(window_, 100, 100)
        .Click(window_, 100, 150)
        .KeyUp(VK_SHIFT)
        .Click(window_, 100, 50);
    bool answer = false;
    ASSERT_TRUE(session.Run([&] { answer = gSelect->Pick(&many, 0, 0); }));
    EXPECT_TRUE(answer);
    EXPECT_EQ(waiting, "Pick the curves. Click again to pick more.");
    EXPECT_EQ(shiftHeld, "Pick the curves.") << "while Shift is held the suffix goes";
    EXPECT_EQ(gSelect->GetCount(), 3) << "three clicks while Shift was held";
    for (EntData* e : {a, b, c})
        EXPECT_TRUE(e->IsHighlighted(255));
    EXPECT_EQ(driver().Pending(), 2u) << "the release ended the loop: the last click waits";
    driver().Clear();
    EXPECT_EQ(gAppContext->GetCallback1(), nullptr) << "the hook is gone";

    // One item wanted without the multiple prompt: the first click ends it, Shift or not.
    SelFilter single;
    single.maxCount = 1;
    MsgLine_Show(1, 0, "Pick one.");
    driver().KeyDown(VK_SHIFT).Click(window_, 100, 100).Click(window_, 100, 150).KeyUp(VK_SHIFT);
    ASSERT_TRUE(session.Run([&] { answer = gSelect->Pick(&single, 0, 0); }));
    EXPECT_EQ(gSelect->GetCount(), 1);
    EXPECT_TRUE(b->IsHighlighted(255));
    EXPECT_STREQ(MsgLine_GetPrompt(), "Pick one.");
    driver().Clear();
}

TEST_F(PickTest, AnIdlePickEndsWhenAskedAndCurvesNearAPointComeNearestFirst) {
    // endOnIdle: the first input without Shift held ends a loop that wants more.
    auto* line = new LineClass(Model(50, 50), Model(200, 50));
    DocEntities()->Add(line);
    UpdateAllExtents(1);
    SelFilter idle;
    idle.endOnIdle = 1;
    idle.requiredCount = 5;
    idle.maxCount = 1;
    driver().Move(window_, 300, 300).Click(window_, 100, 50);
    bool answer = true;
    ASSERT_TRUE(session.Run([&] { answer = gSelect->Pick(&idle, 0, 0); }));
    EXPECT_FALSE(answer) << "nothing was picked";
    EXPECT_EQ(driver().Pending(), 2u);
    driver().Clear();

    // Three curves below a click, 10, 30 and 50 pixels away; a fourth at 30 was added later.
    // The first line ends before it comes under the click: its nearer end counts.
    DraftAsst::SetSnapEnabled(SNAP_GRID, 0, 0);
    EntData* far = Curve({{250, 250}, {400, 250}});
    EntData* near = Curve({{250, 210}, {400, 210}});
    EntData* middle = Curve({{250, 230}, {400, 230}});
    EntData* twin = Curve({{250, 230}, {400, 230}});
    SelFilter f;
    driver().Click(window_, 300, 200);
    ASSERT_TRUE(session.Run([&] { answer = gSelect->PickInWindow(&f); }));
    EXPECT_TRUE(answer);
    ASSERT_EQ(gSelect->GetCount(), 5) << "every curve of the document";
    // The walk runs from the newest entity, so the twin met first keeps its place before the
    // older line at the same distance.
    const std::vector<EntData*> order = {near, twin, middle, far, line};
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(gSelect->ItemEntity(static_cast<int32_t>(i)), order[i]) << i;
    EXPECT_NEAR(gSelect->Item(0)->points[0].y, Model(300, 210).y, 1e-9);
    EXPECT_LT((gSelect->Item(4)->points[0] - Model(200, 50)).Length(), 1e-9);
    for (EntData* e : order)
        EXPECT_FALSE(e->IsHighlighted(255)) << "nothing is highlighted";
}

TEST_F(PickTest, ThePickMoreHookAddsClicksAndBoxesWhileShiftIsHeld) {
    EntData* a = Curve({{50, 50}, {200, 50}});
    EntData* b = Curve({{50, 100}, {200, 100}});
    EntData* c = Curve({{250, 100}, {300, 100}});
    Select_ResetPickHooks();
    gDefaultFilter = SelFilter();
    gDefaultFilter.selectMode = 2;
    gSelect->SelectEntity(a);
    gAppContext->SetCallback1(Select_PickMoreHook);
    std::string message;
    int32_t during = -1;
    driver()
        .KeyDown(VK_SHIFT)
        .OnIdle([&] { message = MsgLine_GetShown(); })
        .Click(window_, 100, 100)
        .Drag(window_, 240, 80, 320, 120)
        .OnIdle([&] { during = gSelect->GetCount(); })
        .KeyUp(VK_SHIFT)
        .Move(window_, 400, 400)
        .Quit();
    // A command's own loop: it reads input until the script quits.
    ASSERT_TRUE(session.Run([&] {
        while (gBreakFlag == 0 && driver().Pending() > 0)
            EVT_ReadInput(nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    }));
    EXPECT_EQ(message, "Click or drag to add to the selection.");
    EXPECT_EQ(during, 3) << "the click and the box added to what was selected";
    for (EntData* e : {a, b, c})
        EXPECT_TRUE(e->IsHighlighted(255));
    EXPECT_EQ(gAppContext->GetCallback1(), Select_PickMoreHook) << "installed again";
    gAppContext->SetCallback1(nullptr);
    gBreakFlag = 0;
}

TEST_F(PickTest, SelectAllTakesTheKindAskedForAndAChainFollowsJoinedEnds) {
    auto add = [](EntData* e) {
        DocEntities()->Add(e);
        return e;
    };
    // A closed loop of four lines, a fifth whose end stops 1e-5 short of a corner, a circle,
    // a plane surface, a locked line and a line of another drawing view.
    const Pt3D corner[4] = {Model(100, 100), Model(200, 100), Model(200, 200), Model(100, 200)};
    std::vector<EntData*> loop;
    for (int i = 0; i < 4; ++i)
        loop.push_back(add(new LineClass(corner[i], corner[(i + 1) % 4])));
    EntData* apart = add(new LineClass(corner[2] + Pt3D(1e-5, 0, 0), Model(300, 300)));
    EntData* circle = add(new CircleClass(Model(400, 100), 1.0));
    auto* surface = new EntData();
    surface->SetType(QEN_SURFACE);
    const Pt3D sp[3] = {Model(300, 50), Model(350, 50), Model(350, 80)};
    surface->AssignPts(sp, 3);
    add(surface);
    EntData* locked = add(new LineClass(Model(50, 300), Model(80, 300)));
    locked->Header.locked = 1;
    EntData* elsewhere = add(new LineClass(Model(50, 320), Model(80, 320)));
    elsewhere->Header.drawingViewId = 7;
    elsewhere->SetHighlighted(1);
    UpdateAllExtents(1);
    gDefaultFilter = SelFilter();

    // No selection tool running: refused unless forced (mode 1).
    gSelect->selectionActive = 0;
    EXPECT_EQ(gSelect->SelectAllMatching(2, 0), 0);
    EXPECT_EQ(gSelect->GetCount(), 0);
    EXPECT_EQ(gBreakFlag, 0);

    struct Case {
        int16_t kind;
        std::vector<EntData*> taken;
    } cases[] = {
        {1, {loop[0], loop[1], loop[2], loop[3], apart, circle}},
        {0, {loop[0], loop[1], loop[2], loop[3], apart, circle, surface}},
    };
    for (const Case& c : cases) {
        gSelect->DeselectAll(1);
        elsewhere->SetHighlighted(1);
        EXPECT_EQ(gSelect->SelectAllMatching(1, c.kind), 1);
        EXPECT_EQ(gBreakFlag, 101) << "a running pick ends";
        gBreakFlag = 0;
        ASSERT_EQ(gSelect->GetCount(), static_cast<int32_t>(c.taken.size())) << c.kind;
        for (size_t i = 0; i < c.taken.size(); ++i)
            EXPECT_EQ(gSelect->ItemEntity(static_cast<int32_t>(i)), c.taken[i]) << c.kind;
        EXPECT_FALSE(locked->IsHighlighted(255));
        EXPECT_TRUE(elsewhere->IsHighlighted(255)) << "another drawing view is left alone";
    }
    gSelect->selectionActive = 1;

    // One line of the loop chains to the other three; the line 1e-5 away stays out.
    gSelect->DeselectAll(1);
    gSelect->SelectEntity(loop[2]);
    EXPECT_EQ(gSelect->SelectChain(), 1);
    EXPECT_EQ(gSelect->GetCount(), 4);
    for (EntData* e : loop)
        EXPECT_TRUE(e->IsHighlighted(255));
    EXPECT_FALSE(apart->IsHighlighted(255));
    elsewhere->SetHighlighted(0);
}

TEST_F(PickTest, MarksOfCirclesArcsAndPointsInvertTwiceToNothing) {
    auto* full = new CircleClass(Model(200, 150), (Model(240, 150) - Model(200, 150)).Length());
    DocEntities()->Add(full);
    full->Changed();
    auto* arc = new CircleClass(Model(400, 150), 1.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 90.0);
    DocEntities()->Add(arc);
    arc->Changed();
    ASSERT_GT(full->NumDPts, 2);
    ASSERT_GT(arc->NumDPts, 2);
    Pt3D marks[4];
    ASSERT_EQ(Select_MarkPoints(full, marks, 4), 2);
    EXPECT_LT((marks[0] - full->Center).Length(), 1e-9) << "the centre";
    EXPECT_LT((marks[1] - Pt3D(&full->DPts[0])).Length(), 1e-6) << "the first display point";
    ASSERT_EQ(Select_MarkPoints(arc, marks, 4), 2);
    EXPECT_LT((marks[0] - Pt3D(&arc->DPts[0])).Length(), 1e-6);
    EXPECT_LT((marks[1] - Pt3D(&arc->DPts[arc->NumDPts - 1])).Length(), 1e-6);

    // Drawn inverted twice, the window is as before; a mark outside the view draws nothing.
    SelectDrawWindow(gAppContext->activeWindow, 0);
    const plat::Image before = ui::SnapshotClient(window_);
    Select_DrawMarks(full, 2);
    EXPECT_NE(ui::CompareImages(before, ui::SnapshotClient(window_)), "");
    Select_DrawMarks(full, 2);
    EXPECT_EQ(ui::CompareImages(before, ui::SnapshotClient(window_)), "");
    auto* outside = new EntData();
    outside->SetType(QEN_POINT);
    const Pt3D far = Model(-50, -50);
    outside->AssignPts(&far, 1);
    DocEntities()->Add(outside);
    Select_DrawMarks(outside, 1);
    EXPECT_EQ(ui::CompareImages(before, ui::SnapshotClient(window_)), "");
}

TEST_F(PickTest, MarksStandAtTheEndsAndStayInRange) {
    EntData* line = Curve({{50, 50}, {200, 50}});
    Pt3D marks[4];
    EXPECT_EQ(Select_MarkPoints(line, marks, 4), 2);
    EntData* point = Curve({{50, 50}}, QEN_POINT);
    EXPECT_EQ(Select_MarkPoints(point, marks, 4), 1);
    // Two of five points of a polygon whose last index is damaged stay in range.
    EntData* poly = Curve({{10, 10}}, QEN_POLYGON);
    EXPECT_EQ(Select_MarkPoints(poly, marks, 4), 1);
}

// The box takes the pointer's moves while the button is down. Where the button went up, the
// assistant's mark stands at once, whatever events come after (on the headless host none
// does, on the real one the release often reaches the tool's loop after the box has ended).
TEST_F(PickTest, AfterABoxTheSnapMarkStandsWhereTheButtonWentUp) {
    DraftAsst::SetFlag(0, 1);
    DraftAsst::SetFlag(1, 1);
    DraftAsst::SetSnapEnabled(SNAP_GRID, 0, 0);
    POINT mark{-1, -1};
    driver()
        .Move(window_, 240, 80)
        .Drag(window_, 240, 80, 320, 120)
        .OnIdle([&] {
            Pt3D at;
            DraftAsst::GetCursorPoint(&at);
            int16_t x = 0, y = 0;
            gCurrentView->WorldToScreen(at.x, at.y, at.z, &x, &y);
            mark = POINT{x, y};
        })
        .Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SelectTool_Loop(); }));
    EXPECT_NEAR(mark.x, 320, 1);
    EXPECT_NEAR(mark.y, 120, 1);
}

// Opening the selection (the Select tool's double click): a selected picture shown as the
// picture icon is drawn once as its image and stays an icon, and Edit Object does not open;
// a picture shown as its image, or any other entity, opens Edit Object; nothing selected opens
// nothing.
TEST_F(PickTest, OpeningAPictureIconShowsItsImageInsteadOfEditObject) {
    struct Ops : PictTextureOps {
        bool Bind(PictClass*, bool) override { return true; }
        void Release(uint32_t) override {}
        void DrawBackground(PictClass*) override {}
        void DrawQuad(PictClass* p, const Pt3D*) override { drawn.push_back(p->GetDisplayMode()); }
        void DrawBitmap(PictClass* p, int, int, int, int) override { drawn.push_back(p->GetDisplayMode()); }
        void ReleaseBitmap(void*) override {}
        std::vector<int> drawn;
    } ops;
    PictTextureOps* before = PictClass_InstallTextureOps(&ops);
    const auto paletteShown = [] {
        return EntEditDlg_Palette() && IsWindowVisible(EntEditDlg_Palette()->GetSysObj());
    };
    EXPECT_EQ(EVT_OpenSelection(), 0) << "nothing selected";
    PictRaster image;
    image.width = 40;
    image.height = 20;
    image.rgba.assign(image.Bytes(), 200);
    auto* picture = new PictClass(image, 2);
    picture->SetCornersToSize();
    DocEntities()->Add(picture);
    picture->Changed();
    gSelect->SelectEntity(picture);
    ops.drawn.clear();
    EXPECT_EQ(EVT_OpenSelection(), 1);
    ASSERT_EQ(ops.drawn.size(), 1u) << "the image drawn once";
    EXPECT_EQ(ops.drawn[0], 1) << "as its image";
    EXPECT_EQ(picture->GetDisplayMode(), 2) << "and an icon again";
    EXPECT_FALSE(paletteShown());
    picture->SetDisplayMode(1);
    EXPECT_EQ(EVT_OpenSelection(), 1);
    EXPECT_TRUE(paletteShown()) << "a picture shown in full opens Edit Object";
    EXPECT_EQ(picture->GetDisplayMode(), 1);
    EntEditDlg_Command(0);
    PictClass_InstallTextureOps(before);
}

TEST_F(PickTest, TheSelectPopUpAndSelectAllByTheChosenFlag) {
    SelectMenu_Build();
    PopUpClass* popup = SelectMenu_PopUp();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetNumItems(), 3);
    EXPECT_EQ(popup->Name, "Select:");
    EXPECT_EQ(popup->GetItemIcon(0), 129);
    EXPECT_EQ(popup->GetItemIcon(1), 11023);
    EXPECT_EQ(popup->GetItemIcon(2), 130);
    EXPECT_EQ(popup->GetItemCmdName(0), "Select");
    EXPECT_EQ(popup->GetItemCmdName(1), "EyeDrop");
    EXPECT_EQ(popup->GetItemCmdName(2), "DeepSelect");
    EXPECT_EQ(popup->PosX, 100);

    EntData* a = Curve({{50, 50}, {200, 50}});
    EntData* b = Curve({{50, 100}, {200, 100}});
    EntData* locked = Curve({{50, 140}, {200, 140}});
    locked->Header.locked = 1;
    popup->SelectItem(0, 1);
    // The chosen flag selects all; the next turn runs the Select sub-tool, whose prompt waits
    // until Escape, which empties the selection again.
    driver().OnIdle([&] {
        EXPECT_EQ(gSelect->GetCount(), 2);
        EXPECT_EQ(a->IsHighlighted(1), 1);
        EXPECT_EQ(b->IsHighlighted(1), 1);
        EXPECT_EQ(locked->IsHighlighted(255), 0);
    });
    driver().Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SelectTool_Run(); }));
    EXPECT_EQ(gSelect->GetCount(), 0);
    int16_t item = -1, chosen = -1;
    popup->GetCurrentItem(&item, &chosen);
    EXPECT_EQ(item, 0);
    EXPECT_EQ(chosen, 0);
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

// What one input of the Select tool asks for, by where the press lands and the keys held:
// the first action other than a plain event (or none) that the tool's reading gives.
TEST_F(PickTest, TheSelectToolClassifiesEachInput) {
    EntData* selected = Curve({{50, 50}, {200, 50}});
    Curve({{50, 150}, {200, 150}});
    struct Case {
        const char* what;
        int vk;          // a key held at the press (0: none)
        int x, y;        // the press (x < 0: no press, the key vk is typed instead)
        int16_t action;  // the first action other than a plain event (-1: none)
        bool deep, toggle;
    };
    const Case cases[] = {
        {"a press on empty space", 0, 300, 300, kSelectActionBox, false, false},
        {"a press on the selected line", 0, 125, 50, kSelectActionDrag, false, false},
        {"Shift and a press on the selected line", VK_SHIFT, 125, 50, kSelectActionBox, false,
         false},
        {"a press on the line not selected", 0, 125, 150, kSelectActionBox, false, false},
        {"Alt and a press", VK_MENU, 125, 150, kSelectActionBox, true, false},
        {"Control and a press on the selected line", VK_CONTROL, 125, 50, kSelectActionDrag,
         false, true},
        {"the right arrow", VK_RIGHT, -1, -1, kSelectActionKey, false, false},
        {"a move only", 0, -2, -2, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gSelect->DeselectAll(1);
        gSelect->SelectEntity(selected);
        gBreakFlag = 0;
        for (int32_t& cell : gAppContext->inputCells)
            cell = 0;
        // Apart from the last case's press by more than the double-click time.
        driver().Advance(1000).Move(window_, 320, 320).Move(window_, 310, 310);
        if (c.x == -1) {
            driver().Key(c.vk);
        } else if (c.x >= 0) {
            if (c.vk)
                driver().KeyDown(c.vk);
            driver().Move(window_, c.x - 1, c.y - 1).Press(window_, c.x, c.y).Release(window_, c.x, c.y);
            if (c.vk)
                driver().KeyUp(c.vk);
        }
        driver().Key(VK_ESCAPE);
        int16_t first = -1;
        uint8_t firstKey = kKeyNone;
        int events = 0;
        SelectToolInput seen;
        ASSERT_TRUE(session.Run([&] {
            SelectTool_ResetState();
            while (!gBreakFlag) {
                uint8_t key = kKeyNone;
                SelectToolInput in;
                const int16_t action = SelectTool_ReadAction(&key, &in);
                events += action == kSelectActionEvent;
                if (first < 0 && action > kSelectActionEvent && key != 27) {
                    first = action;
                    firstKey = key;
                    seen = in;
                }
            }
        }));
        EXPECT_EQ(first, c.action);
        EXPECT_GT(events, 0) << "the moves are plain events";
        if (c.action == kSelectActionKey) {
            EXPECT_EQ(firstKey, kKeyRight);
        }
        EXPECT_EQ(seen.deep, c.deep);
        EXPECT_EQ(seen.toggle, c.toggle);
        if (c.action == kSelectActionDrag) {
            EXPECT_EQ(seen.under, selected) << "the press names what it drags";
        }
    }
    gSelect->DeselectAll(1);
}

// Control with the Select tool: a click on an unselected line adds it, a click on a selected
// one takes it out (the others stay), and neither leaves a copy; a drag with Control moves a
// copy, the original staying where it was. While Control is held the message line says so.
TEST_F(PickTest, ControlClickTogglesAndControlDragCopies) {
    auto* a = new LineClass(Model(50, 50), Model(200, 50));
    DocEntities()->Add(a);
    a->Changed();
    auto* b = new LineClass(Model(50, 150), Model(200, 150));
    DocEntities()->Add(b);
    b->Changed();
    UpdateAllExtents(1);
    gSelect->SelectEntity(a);
    auto count = [] {
        int n = 0;
        for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
            n += e->GetEnt() && e->GetEnt()->Header.deleted == 0;
        return n;
    };
    const Pt3D aStart = a->Pts[0], bStart = b->Pts[0];
    std::string hint;
    const char* copyHint = gIString->GetString(890);
    const std::string expectedHint = copyHint ? copyHint : "";
    gIString->ReleaseString(890);
    driver()
        .Move(window_, 120, 140)
        .KeyDown(VK_CONTROL)
        .Advance(50)
        .OnIdle([&] { hint = MsgLine_GetShown(); })
        .Move(window_, 124, 149)
        .Click(window_, 125, 150)
        .OnIdle([&] {
            EXPECT_EQ(gSelect->GetCount(), 2) << "Control-click adds";
            EXPECT_NE(b->Header.highlight, 0);
        })
        .Move(window_, 124, 49)
        .Click(window_, 125, 50)
        .KeyUp(VK_CONTROL)
        .OnIdle([&] {
            EXPECT_EQ(gSelect->GetCount(), 1) << "Control-click on a selected line takes it out";
            EXPECT_EQ(a->Header.highlight, 0);
            EXPECT_NE(b->Header.highlight, 0);
            EXPECT_EQ(count(), 2) << "no copy without a drag";
        })
        .Move(window_, 124, 149)
        .KeyDown(VK_CONTROL)
        .Drag(window_, 125, 150, 125, 250)
        .KeyUp(VK_CONTROL)
        .Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SelectTool_Loop(); }));
    EXPECT_EQ(hint, expectedHint);
    EXPECT_EQ(count(), 3) << "the Control-drag made one copy";
    EXPECT_LT((a->Pts[0] - aStart).Length(), 1e-9);
    EXPECT_LT((b->Pts[0] - bStart).Length(), 1e-9) << "the original stays";
    EntData* copy = EntListClass::GetLast(DocEntities())->GetEnt();
    ASSERT_NE(copy, b);
    ASSERT_TRUE(copy->IsType(QEN_LINE));
    const Pt3D moved = copy->Pts[0];
    EXPECT_GT((moved - bStart).Length(), 1e-3) << "the copy moved";
}

}  // namespace
}  // namespace zdtest
