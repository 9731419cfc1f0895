// The Edit Object pages built on the point list (through-point, Bezier and vector B-splines,
// polygons, meshes): which selections show them, the points and values they show, that typed
// points wait in the list until Apply, and what one Apply writes and records for undo.
#include "app/shell_fixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/menu_bars.h"
#include "base/istring.h"
#include "base/named_color_table.h"
#include "curves/splines/bspline_class.h"
#include "curves/line_class.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/ent_edit_point_list_pages.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/poly_class.h"
#include "model/kernel_report.h"
#include "model/mesh_class.h"
#include "platform/plat/system_dialogs.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

// Drives the Edit Object palette by control id, the way a user would, and checks what reaches the
// entities. A test builds entities into the document, selects them with Show, changes controls
// through Type, Pick, ClickBox or a drop-down, and then calls Apply. It compares the entities'
// points and fields, and the undo count, with what it read before. The helpers share the global
// selection, document and palette, so SetUp must have run and Show must come before any helper
// that reads or changes a control.
class PointListPagesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        // Created only when absent, because nothing in this class destroys the store, the colour
        // table or the selection.
        if (!gPrefsStore)
            PREFS_CreateStore();
        // The lines are read in inches with three decimals; the store's values come back after.
        digitsBefore_ = gPrefsStore->UnitGroup()->GetDisplayDecimalDigits();
        unitBefore_ = gPrefsStore->UnitGroup()->GetUnitType();
        gPrefsStore->UnitGroup()->SetDisplayDecimalDigits(3);
        gPrefsStore->UnitGroup()->SetUnitType(1);
        if (!gNamedColorTable)
            NamedColorTable_Create();
        if (!gSelect)
            Select_Create();
        Menu_CreateMenuBars();
        if (gAppContext->activeWindow < 0)
            gAppContext->activeWindow = 0;
        gBreakFlag = 0;
        ASSERT_EQ(GEI_StartKernel(), 1);  // splines are built by the kernel
    }
    void TearDown() override {
        // Runs first, while the document, preferences and frame the palette works on are still in
        // place.
        EntEditDlg_Command(0);
        // TearDown also runs when an ASSERT stops SetUp early, so the store may not exist yet.
        if (gPrefsStore) {
            gPrefsStore->UnitGroup()->SetDisplayDecimalDigits(digitsBefore_);
            gPrefsStore->UnitGroup()->SetUnitType(unitBefore_);
        }
        gBreakFlag = 0;
        plat::ScriptedDialogs::Instance().Reset();
        ShellTest::TearDown();
    }
    // Adds the entity to the document and hands back the same pointer in its own type, so a test
    // can read the class's fields directly after an Apply.
    template <class T>
    static T* Keep(T* e) {
        DocEntities()->Add(e);
        return e;
    }
    // The points come in by value, so whatever the builder does to the array stays out of the
    // caller's data. The subtype decides how they are read: 1 passes through them, 3 takes them as
    // control points.
    static BSplClass* Spline(std::vector<Pt3D> pts, uint8_t subtype) {
        BSplClass* s =
            BSplClass::BSplClassFromPoints(pts.data(), static_cast<int32_t>(pts.size()), subtype);
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns a pointer. The result 1 means the curve was built.
        EXPECT_EQ(s->Changed(), 1);
        return Keep(s);
    }
    // A Bezier spline of anchors and their handles, as the Bezier tool stores it.
    static BSplClass* Bezier(const std::vector<Pt3D>& anchorsThenHandles) {
        auto* s = new BSplClass();
        s->SetSubType(4);
        // The first half of the array holds the anchors and the second half their handles, so six
        // points make three anchors at indexes 0 to 2 and three handles at 3 to 5.
        s->AssignPts(anchorsThenHandles.data(), static_cast<int32_t>(anchorsThenHandles.size()));
        EXPECT_EQ(s->Changed(), 1);
        return Keep(s);
    }
    // Five through points along a gentle arc, shifted up by dy.
    static BSplClass* ThroughSpline(double dy = 0.0) {
        return Spline({{0, dy, 0}, {1, dy + 1, 0}, {2, dy + 1.5, 0}, {3, dy + 1, 0}, {4, dy, 0}},
                      1);
    }
    // What the points mean depends on the kind: two opposite corners for a corner rectangle,
    // centre and rim for a regular polygon, centre and two radius points for a star, the whole
    // closed outline for a point polygon. The parameter carries the side count or the star's point
    // count.
    static PolyClass* Polygon(std::vector<Pt3D> pts, uint8_t kind, double param = 0.0) {
        auto* p = new PolyClass(pts.data(), static_cast<int32_t>(pts.size()), Pt3D(1, 0, 0),
                                Pt3D(0, 1, 0));
        // Kind and parameter are set before Changed() so that the polygon is worked out with both
        // in place.
        p->SetSubType(kind);
        p->KindParam = param;
        p->Changed();
        return Keep(p);
    }
    // Stands on the x axis: Rectangle(3, 2, 1.5) has the corners (3, 0) and (5, 1.5).
    static PolyClass* Rectangle(double x, double width, double height) {
        return Polygon({{x, 0, 0}, {x + width, height, 0}}, kPolyCornerRect);
    }
    // Gives the mesh no points or curves, only the subtype, mode and count that the curve mesh
    // page reads and writes.
    static MeshClass* CurveMesh(uint8_t subtype, int16_t mode, double count) {
        auto* m = new MeshClass();
        m->SetSubType(subtype);
        m->SpacingMode = mode;
        m->SampleCount = count;
        return Keep(m);
    }
    // Replaces the selection and makes the palette load it. Showing the same entity again reloads
    // its values, which a test needs after changing a field directly.
    static void Show(std::initializer_list<EntData*> list) {
        while (gSelect->GetCount() > 0)
            gSelect->RemoveItemAt(0);
        for (EntData* e : list)
            gSelect->SelectEntity(e, 0, 1);
        // The palette is opened after the selection is made; one that exists already is kept and
        // just updated.
        if (!EntEditDlg_Palette())
            EntEditDlg_Command(1);
        EntEditDlg_Update(0);
    }
    // Tells whether the page is offered for the current selection, not whether it is the front
    // one.
    static bool Tab(int32_t kind) {
        qenCtlPageMgr* mgr = EntEditDlg_Palette()->Tabs()->PageMgr();
        for (int16_t i = 0; i < mgr->PageCount(); ++i)
            if (mgr->PageAt(i)->GetId() == kind)
                return true;
        return false;
    }
    // Brings the page of the kind to the front, as a click on its tab does.
    static void Front(int32_t kind) {
        // A kind that has no tab leaves the front page as it was.
        qenTabPgMgrControl* tabs = EntEditDlg_Palette()->Tabs();
        qenCtlPageMgr* mgr = tabs->PageMgr();
        for (int16_t i = 0; i < mgr->PageCount(); ++i)
            if (mgr->PageAt(i)->GetId() == kind)
                tabs->SelectPage(i);
    }
    // Finds a page by its class among the palette's pages rather than its tabs, and gives nullptr
    // when there is none. Tests use the pointer across later Show calls, so a page object has to
    // outlive a change of selection.
    template <class Page>
    static Page* PageOf() {
        for (qenEntEditCtlPage* p : EntEditDlg_Palette()->Pages())
            if (auto* page = dynamic_cast<Page*>(p))
                return page;
        return nullptr;
    }
    // The buffer starts zeroed, so a field that yields nothing reads as an empty string, which is
    // how the tests recognise a blank or mixed value.
    static std::string Text(int32_t id) {
        char text[128] = {};
        EntEditDlg_Palette()->GetItemText(id, text, sizeof text);
        return text;
    }
    // std::stod throws on empty text, so this is for fields known to hold a number; blank ones are
    // compared through Text. Anything after the leading number is ignored.
    static double Number(int32_t id) { return std::stod(Text(id)); }
    // Sets the text without sending the palette an event, so the page has to read the field itself
    // when a line is picked or Apply is pushed.
    static void Type(int32_t id, const char* text) {
        EntEditDlg_Palette()->FindControl(id)->SetText(text);
    }
    // A control that does not exist counts as not visible. Enabled, in contrast, needs the control
    // to exist.
    static bool Visible(int32_t id) {
        qenControl* c = EntEditDlg_Palette()->FindControl(id);
        return c && c->IsVisible();
    }
    static bool Enabled(int32_t id) {
        return w32::IsWindowEnabled(EntEditDlg_Palette()->FindControl(id)->GetSysObj()) != 0;
    }
    // Gives nullptr when the id belongs to another type of control; the callers use the result
    // unchecked.
    static qenListControl* List(int32_t id) {
        return dynamic_cast<qenListControl*>(EntEditDlg_Palette()->FindControl(id));
    }
    static std::vector<std::string> Lines(int32_t id) {
        std::vector<std::string> lines;
        qenListControl* list = List(id);
        int16_t n = 0;
        list->GetItemCount(&n);
        for (int16_t i = 0; i < n; ++i) {
            char text[128] = {};
            list->GetItemText(i, text, sizeof text);
            lines.push_back(text);
        }
        return lines;
    }
    // A click on a list line: the selection moves and the list tells the palette.
    static void Pick(int32_t listId, int16_t line) {
        qenListControl* list = List(listId);
        // Lines count from 0 while group titles count from 1, so Pick(id, 3) leads to the title
        // for point 4. The line may lie beyond the list's end, which one test uses on an empty
        // list.
        list->SetCurSel(line);
        qenEventList changed(kEvSelChange, list);
        EntEditDlg_Palette()->HandleItem(listId, &changed);
    }
    static qenDropDownControl* Drop(int32_t id) {
        return dynamic_cast<qenDropDownControl*>(EntEditDlg_Palette()->FindControl(id));
    }
    // Gives -1 both when the call fails and when no entry is chosen, which is how a drop-down
    // shows differing values.
    static int16_t Selected(int32_t id) {
        int16_t index = -1;
        if (!Drop(id)->GetSelectedIndex(&index, nullptr, 0))
            return -1;
        return index;
    }
    static qenCheckBtnControl* Box(int32_t id) {
        return dynamic_cast<qenCheckBtnControl*>(EntEditDlg_Palette()->FindControl(id));
    }
    // Sends the click event without changing the box first, so the page has to settle the new
    // state, including for a box that was mixed.
    static void ClickBox(int32_t id) {
        qenEvent clicked(kEvCheckClicked, kEvGroupCheckBtn, Box(id));
        EntEditDlg_Palette()->HandleItem(id, &clicked);
    }
    // Goes through the palette's own item handling, so the checks cover the whole route from the
    // button to the entities.
    static void Apply() {
        qenEvent pushed(kEvPushed, kEvGroupPushBtn,
                        EntEditDlg_Palette()->FindControl(qenEntEditDlgC::kApply));
        EntEditDlg_Palette()->HandleItem(qenEntEditDlgC::kApply, &pushed);
    }
    // Tests compare this count before and after an Apply, so steps recorded earlier do not matter.
    static int32_t UndoSteps() { return DocUndo()->CountUndo(); }
    // Copies the stored points, so a result taken before Apply stays as it was. It includes slope
    // handles, Bezier handles and closing points, which the page lists may leave out.
    static std::vector<Pt3D> PointsOf(EntData* e) {
        std::vector<Pt3D> pts(static_cast<size_t>(e->GetNumPts()));
        for (int32_t i = 0; i < e->GetNumPts(); ++i)
            e->GetPts(&pts[static_cast<size_t>(i)], i);
        return pts;
    }
    // Takes the leading word from the language table loaded in SetUp, then adds the numbers:
    // Title(1, 5) ends in "1 / 5", and the arbitrary mesh page puts "of" in place of the slash.
    static std::string Title(long current, long total, const char* joint = "/") {
        return std::string(IStringRef(2375).Text()) + " " + std::to_string(current) + " " + joint +
               " " + std::to_string(total);
    }
    // Compares exactly, without a tolerance, so even a rounding change from rewriting a point
    // would show.
    static bool Same(const Pt3D& a, const Pt3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

    int16_t digitsBefore_ = 0;
    int16_t unitBefore_ = 0;
};

// ---- through-point splines ----------------------------------------------------------------------

TEST_F(PointListPagesTest, AThroughPointSplineListsItsThroughPointsNotItsSlopeHandles) {
    BSplClass* s = ThroughSpline();
    // Five through points plus a slope handle for each end make seven stored points.
    ASSERT_EQ(s->GetNumPts(), 7);
    Show({s});
    ASSERT_TRUE(Tab(qenSplineEditPage::kKindId));
    const std::vector<std::string> lines = Lines(qenSplineEditPage::kList);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "2.000, 1.500, 0.000");
    EXPECT_EQ(Text(qenSplineEditPage::kGroup), Title(1, 5));
    EXPECT_EQ(Number(qenSplineEditPage::kX), 0.0) << "the first point is current";
    Pick(qenSplineEditPage::kList, 3);
    EXPECT_EQ(Text(qenSplineEditPage::kGroup), Title(4, 5));
    EXPECT_EQ(Number(qenSplineEditPage::kY), 1.0);
    EXPECT_TRUE(Visible(qenSplineEditPage::kList));
}

TEST_F(PointListPagesTest, SeveralSplinesShowOnlyTheirSlopesAndAnUntouchedApplyRecordsNothing) {
    BSplClass* a = ThroughSpline();
    BSplClass* b = ThroughSpline(5);
    // The two entries are the start and the end status: 0 leaves the slope free, 1 fixes it. Here
    // both starts are free, while the ends differ, so the end box is mixed and its angle disabled.
    a->SlopeStatus.assign(2, 0);
    b->SlopeStatus.assign(2, 0);
    b->SlopeStatus[1] = 1;
    const std::vector<Pt3D> before = PointsOf(b);
    Show({a, b});
    ASSERT_TRUE(Tab(qenSplineEditPage::kKindId));
    Front(qenSplineEditPage::kKindId);
    // The second spline is the first moved up by 5, so their start angles agree although neither
    // is fixed.
    EXPECT_NE(Text(qenSplineEditPage::kStartAngle), "") << "equal start angles show";
    EXPECT_TRUE(Box(qenSplineEditPage::kEndFixed)->IsIndeterminate());
    EXPECT_FALSE(Enabled(qenSplineEditPage::kEndAngle));
    for (int32_t id : {qenSplineEditPage::kGroup, qenSplineEditPage::kList, qenSplineEditPage::kX,
                       qenSplineEditPage::kY, qenSplineEditPage::kZ,
                       qenSplineEditPage::kLabelX})
        EXPECT_FALSE(Visible(id)) << id;
    const int32_t steps = UndoSteps();
    Apply();
    EXPECT_EQ(UndoSteps(), steps) << "nothing changed, nothing recorded";
    EXPECT_EQ(b->EndStatus(), 1);
    const std::vector<Pt3D> after = PointsOf(b);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(Same(before[i], after[i])) << i;
}

TEST_F(PointListPagesTest, FixedStartSlopesAtDifferentAnglesTakeOneTypedAngle) {
    BSplClass* a = ThroughSpline();
    BSplClass* b = ThroughSpline(5);
    a->SetStartSlope(10);
    b->SetStartSlope(50);
    ASSERT_EQ(a->Changed(), 1);
    ASSERT_EQ(b->Changed(), 1);
    ASSERT_NEAR(b->GetStartSlopeAngle(), 50.0, 1e-6);
    Show({a, b});
    Front(qenSplineEditPage::kKindId);
    EXPECT_TRUE(Box(qenSplineEditPage::kStartFixed)->IsChecked());
    // Angles of 10 and 50 leave the field blank, but it stays enabled because both slopes are
    // fixed.
    EXPECT_EQ(Text(qenSplineEditPage::kStartAngle), "");
    EXPECT_TRUE(Enabled(qenSplineEditPage::kStartAngle));
    Apply();
    EXPECT_NEAR(a->GetStartSlopeAngle(), 10.0, 1e-6) << "an empty field writes no angle";
    EXPECT_NEAR(b->GetStartSlopeAngle(), 50.0, 1e-6);
    Type(qenSplineEditPage::kStartAngle, "30");
    Apply();
    for (BSplClass* s : {a, b}) {
        EXPECT_NEAR(s->GetStartSlopeAngle(), 30.0, 1e-6);
        EXPECT_EQ(s->StartStatus(), 1);
    }
}

TEST_F(PointListPagesTest, AMixedSlopeBoxClickedIsUncheckedAndFreesEverySpline) {
    BSplClass* a = ThroughSpline();
    BSplClass* b = ThroughSpline(5);
    // One start is fixed and the other free, which makes the box mixed.
    a->SetStartSlope(20);
    ASSERT_EQ(a->Changed(), 1);
    b->SlopeStatus.assign(2, 0);
    Show({a, b});
    Front(qenSplineEditPage::kKindId);
    ASSERT_TRUE(Box(qenSplineEditPage::kStartFixed)->IsIndeterminate());
    ClickBox(qenSplineEditPage::kStartFixed);  // the box comes out of the click still mixed
    EXPECT_TRUE(Box(qenSplineEditPage::kStartFixed)->IsUnchecked());
    EXPECT_FALSE(Enabled(qenSplineEditPage::kStartAngle));
    Apply();
    EXPECT_EQ(a->StartStatus(), 0);
    EXPECT_EQ(b->StartStatus(), 0);
}

// ---- Bezier and vector splines ------------------------------------------------------------------

TEST_F(PointListPagesTest, ABezierSplineListsItsAnchorsOrAllItsPointsWhenTheyShow) {
    BSplClass* s =
        Bezier({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {0.5, 0.5, 0}, {2.5, 1, 0}, {4.5, -0.5, 0}});
    ASSERT_EQ(s->GetNumPts(), 6);
    Show({s});
    ASSERT_TRUE(Tab(qenBezSplineEditPage::kKindId));
    EXPECT_EQ(Lines(qenBezSplineEditPage::kList).size(), 3u);
    EXPECT_EQ(Text(qenBezSplineEditPage::kGroup), Title(1, 3));
    // This bit makes the handles show. It is set directly on the entity, so the selection is shown
    // again to reload the list, which grows from three lines to six.
    s->Header.displayFlags |= 1;
    Show({s});
    EXPECT_EQ(Lines(qenBezSplineEditPage::kList).size(), 6u);
    EXPECT_EQ(Text(qenBezSplineEditPage::kGroup), Title(1, 6));
}

TEST_F(PointListPagesTest, OneSplinePagesHideWithAnyOtherEntity) {
    struct Case {
        uint8_t subtype;
        int32_t kind;
    };
    for (const Case& c : {Case{4, qenBezSplineEditPage::kKindId},
                          Case{3, qenVectorSplEditPage::kKindId}}) {
        // The same four points serve both cases: two anchors with two handles for the Bezier
        // spline, four control points for the vector spline.
        const std::vector<Pt3D> pts = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
        BSplClass* s = c.subtype == 4 ? Bezier(pts) : Spline(pts, c.subtype);
        Show({s});
        EXPECT_TRUE(Tab(c.kind)) << int(c.subtype);
        LineClass* line = Keep(new LineClass(Pt3D(0, 5, 0), Pt3D(3, 5, 0)));
        Show({s, line});
        EXPECT_FALSE(Tab(c.kind)) << int(c.subtype) << " with a line";
        const std::vector<Pt3D> more = {{0, 3, 0}, {1, 4, 0}, {2, 3, 0}, {3, 4, 0}};
        BSplClass* other = c.subtype == 4 ? Bezier(more) : Spline(more, c.subtype);
        // A second spline of the same subtype hides these pages too, unlike the through-point
        // page, which accepts several splines.
        Show({s, other});
        EXPECT_FALSE(Tab(c.kind)) << int(c.subtype) << " with a second spline";
    }
}

TEST_F(PointListPagesTest, AVectorSplineWritesTheRetypedControlPointOnly) {
    BSplClass* s = Spline({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}, 3);
    Show({s});
    ASSERT_EQ(Lines(qenVectorSplEditPage::kList).size(), 4u);
    EXPECT_EQ(Text(qenVectorSplEditPage::kGroup), Title(1, 4));
    Pick(qenVectorSplEditPage::kList, 2);
    Type(qenVectorSplEditPage::kZ, "1.5");
    const int32_t steps = UndoSteps();
    Apply();
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_NEAR(PointsOf(s)[2].z, 1.5, 1e-12);
    EXPECT_NEAR(PointsOf(s)[2].x, 3.0, 1e-12);
    // The test still reads through the same pointer, so undo has to restore the spline in place.
    Undo_DoUndo(0);
    EXPECT_EQ(PointsOf(s)[2].z, 0.0);
}

// ---- editing points -----------------------------------------------------------------------------

TEST_F(PointListPagesTest, TypedPointsWaitInTheListUntilApplyWhichWritesOnlyThem) {
    BSplClass* s = ThroughSpline();
    const std::vector<Pt3D> before = PointsOf(s);
    Show({s});
    auto* page = PageOf<qenSplineEditPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Points().MarkerDrawn());
    // The new x is typed while point 0 is current. Picking another line has to store it in the
    // list before that line's values fill the fields, or the edit would be lost.
    Type(qenSplineEditPage::kX, "0.25");
    Pick(qenSplineEditPage::kList, 2);
    EXPECT_EQ(page->Points().Current(), 2);
    Pick(qenSplineEditPage::kList, 0);
    EXPECT_EQ(Lines(qenSplineEditPage::kList)[0], "0.250, 0.000, 0.000");
    EXPECT_EQ(Number(qenSplineEditPage::kX), 0.25) << "the edited place is shown";
    // Refers into the page's own list, so it is read before Apply and not after.
    const PointEditItem& first = page->Points().Items()[0];
    EXPECT_DOUBLE_EQ(first.loaded.x, 0.0);
    EXPECT_DOUBLE_EQ(first.edited.x, 0.25) << "marked at its loaded and its edited place";
    EXPECT_DOUBLE_EQ(PointsOf(s)[0].x, 0.0) << "the spline is untouched before Apply";
    const int32_t steps = UndoSteps();
    Apply();
    EXPECT_EQ(UndoSteps(), steps + 1);
    const std::vector<Pt3D> after = PointsOf(s);
    EXPECT_DOUBLE_EQ(after[0].x, 0.25);
    // Stops at index 4: the slope handles at 5 and 6 are not compared.
    for (size_t i = 1; i < 5; ++i)
        EXPECT_TRUE(Same(before[i], after[i])) << "through point " << i << " is not rewritten";
}

TEST_F(PointListPagesTest, AMoveBelowAMillionthOfAnInchWritesNothing) {
    BSplClass* s = ThroughSpline();
    Show({s});
    Pick(qenSplineEditPage::kList, 1);
    // Both typed values differ from 1 by 0.0000004, below the limit of 0.000001. The list's three
    // decimals play no part, since the typed text is what gets compared.
    Type(qenSplineEditPage::kX, "1.0000004");
    Type(qenSplineEditPage::kY, "0.9999996");
    const int32_t steps = UndoSteps();
    Apply();
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(PointsOf(s)[1].x, 1.0);
    EXPECT_EQ(PointsOf(s)[1].y, 1.0);
}

TEST_F(PointListPagesTest, ASplineWithoutPointsAndASelectionOffTheListWriteNothing) {
    // A new spline still gets the through-point page although it has no points, so the page must
    // cope with an empty list.
    auto* empty = Keep(new BSplClass());
    ASSERT_FALSE(empty->HasPts());
    Show({empty});
    ASSERT_TRUE(Tab(qenSplineEditPage::kKindId));
    EXPECT_TRUE(Lines(qenSplineEditPage::kList).empty());
    EXPECT_EQ(Text(qenSplineEditPage::kX), "");
    Pick(qenSplineEditPage::kList, 3);
    const int32_t steps = UndoSteps();
    Apply();
    EXPECT_EQ(UndoSteps(), steps);

    BSplClass* s = ThroughSpline();
    Show({s});
    auto* page = PageOf<qenSplineEditPage>();
    Type(qenSplineEditPage::kX, "9");
    List(qenSplineEditPage::kList)->AddItem("not a point", 0);
    Pick(qenSplineEditPage::kList, 5);
    EXPECT_EQ(page->Points().Current(), -1);
    EXPECT_FALSE(page->Points().MarkerDrawn());
    EXPECT_EQ(Text(qenSplineEditPage::kX), "");
    EXPECT_EQ(Text(qenSplineEditPage::kY), "");
    EXPECT_EQ(PointsOf(s)[0].x, 0.0);
}

TEST_F(PointListPagesTest, TheMarkerGoesWithEveryReloadAndHide) {
    BSplClass* s = ThroughSpline();
    LineClass* line = Keep(new LineClass(Pt3D(0, 5, 0), Pt3D(3, 5, 0)));
    Show({s});
    auto* page = PageOf<qenSplineEditPage>();
    Pick(qenSplineEditPage::kList, 2);
    ASSERT_TRUE(page->Points().MarkerDrawn());
    Show({line});
    EXPECT_FALSE(page->Points().MarkerDrawn()) << "a new selection while a point is marked";
    // Loading the spline again marks a point without a Pick.
    Show({s});
    ASSERT_TRUE(page->Points().MarkerDrawn());
    EntEditDlg_Command(-1);
    EXPECT_FALSE(page->Points().MarkerDrawn()) << "the palette hidden";
}

// ---- polygons -----------------------------------------------------------------------------------

TEST_F(PointListPagesTest, PolygonsOfDifferentKindsShowOnlyOutlineAndFill) {
    PolyClass* rect = Rectangle(0, 2, 1);
    PolyClass* star = Polygon({{5, 0, 0}, {6, 0, 0}, {5.4, 0.1, 0}}, kPolyStar, 5);
    Show({rect, star});
    ASSERT_TRUE(Tab(qenPolygonEditPage::kKindId));
    Front(qenPolygonEditPage::kKindId);
    EXPECT_TRUE(Visible(qenPolygonEditPage::kOutline));
    EXPECT_TRUE(Visible(qenPolygonEditPage::kFill));
    // Walks the ids as one unbroken range, so the controls from the diameter to the star points
    // label must keep consecutive ids, with outline and fill outside them.
    for (int32_t id = qenPolygonEditPage::kDiameter; id <= qenPolygonEditPage::kStarPointsLabel;
         ++id)
        EXPECT_FALSE(Visible(id)) << id;
}

TEST_F(PointListPagesTest, AMixedOutlineIsWrittenOnlyWhenChosen) {
    PolyClass* a = Rectangle(0, 2, 1);
    PolyClass* b = Rectangle(5, 2, 1);
    a->ShowOutline = 1;
    b->ShowOutline = 0;
    Show({a, b});
    // The two outlines differ, so nothing is chosen, and the Apply that follows must leave each
    // polygon its own value.
    EXPECT_EQ(Selected(qenPolygonEditPage::kOutline), -1);
    Apply();
    EXPECT_EQ(a->ShowOutline, 1);
    EXPECT_EQ(b->ShowOutline, 0);
    // Entry 1 turns the outline on for both polygons. Entries 1 and 0 of the fill list likewise
    // set a pattern and clear it.
    Drop(qenPolygonEditPage::kOutline)->SetSelection(1);
    Apply();
    EXPECT_EQ(a->ShowOutline, 1);
    EXPECT_EQ(b->ShowOutline, 1);
    Drop(qenPolygonEditPage::kFill)->SetSelection(1);
    Apply();
    EXPECT_NE(a->FillPattern, 0) << "filled";
    Drop(qenPolygonEditPage::kFill)->SetSelection(0);
    Apply();
    EXPECT_EQ(b->FillPattern, 0);
}

TEST_F(PointListPagesTest, ARegularPolygonTakesSidesInItsRangeAndSwitchesKindKeepingItsPoints) {
    PolyClass* p = Polygon({{0, 0, 0}, {1, 0, 0}}, kPolyRegularInscribed, 6);
    Show({p});
    Front(qenPolygonEditPage::kKindId);
    EXPECT_EQ(Text(qenPolygonEditPage::kSides), "6");
    // The centre (0, 0) and the rim point (1, 0) give a radius of 1 and so a diameter of 2.
    EXPECT_EQ(Number(qenPolygonEditPage::kDiameter), 2.0);
    EXPECT_EQ(Selected(qenPolygonEditPage::kKind), 1);
    EXPECT_TRUE(Visible(qenPolygonEditPage::kSides));
    // The first two numbers lie outside the accepted side counts and the last text is no number;
    // each must leave the stored 6 alone.
    for (const char* refused : {"2", "101", "six"}) {
        Type(qenPolygonEditPage::kSides, refused);
        Apply();
        EXPECT_DOUBLE_EQ(p->KindParam, 6.0) << refused;
    }
    Type(qenPolygonEditPage::kSides, "8");
    Apply();
    EXPECT_DOUBLE_EQ(p->KindParam, 8.0);
    Type(qenPolygonEditPage::kDiameter, "3");
    Apply();
    // A diameter of 3 is a radius of 1.5, so the rim point moves from (1, 0) to (1.5, 0) in the
    // same direction from the centre.
    EXPECT_NEAR(PointsOf(p)[1].x, 1.5, 1e-12) << "the rim point on its ray";
    const std::vector<Pt3D> before = PointsOf(p);
    // Entry 0 is the circumscribed kind and entry 1 the inscribed one. Only the kind may change,
    // so the points are compared exactly.
    Drop(qenPolygonEditPage::kKind)->SetSelection(0);
    Apply();
    EXPECT_EQ(p->Kind(), kPolyRegularCircumscribed);
    const std::vector<Pt3D> after = PointsOf(p);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(Same(before[i], after[i])) << i;
}

TEST_F(PointListPagesTest, RectanglesOfOneWidthTakeATypedHeightKeepingTheirWidths) {
    PolyClass* a = Rectangle(0, 2, 1);
    PolyClass* b = Rectangle(3, 2, 1.5);
    PolyClass* c = Rectangle(6, 2, 0.5);
    Show({a, b, c});
    Front(qenPolygonEditPage::kKindId);
    EXPECT_EQ(Number(qenPolygonEditPage::kWidth), 2.0);
    // Heights of 1, 1.5 and 0.5 leave the field blank, while the shared width of 2 shows.
    EXPECT_EQ(Text(qenPolygonEditPage::kHeight), "");
    EXPECT_FALSE(Visible(qenPolygonEditPage::kStarPoints));
    Type(qenPolygonEditPage::kHeight, "4");
    Apply();
    for (PolyClass* p : {a, b, c}) {
        EXPECT_NEAR(p->Height, 4.0, 1e-9);
        EXPECT_NEAR(p->Width, 2.0, 1e-9);
        // The rectangles stand on y = 0, so a height of 4 puts the second corner at y = 4.
        EXPECT_NEAR(PointsOf(p)[1].y, 4.0, 1e-9) << "its corner moved";
    }
}

TEST_F(PointListPagesTest, AStarTakesItsDiametersAndAPointCountUpTo50) {
    PolyClass* s = Polygon({{0, 0, 0}, {2, 0, 0}, {0.8, 0.6, 0}}, kPolyStar, 5);
    Show({s});
    Front(qenPolygonEditPage::kKindId);
    // The second point lies 2 from the centre, giving a diameter of 4; the third, (0.8, 0.6), lies
    // 1 away, giving 2.
    EXPECT_EQ(Number(qenPolygonEditPage::kStarDiameter1), 4.0);
    EXPECT_EQ(Number(qenPolygonEditPage::kStarDiameter2), 2.0);
    EXPECT_TRUE(Visible(qenPolygonEditPage::kStarLabel2));
    Type(qenPolygonEditPage::kStarDiameter2, "3");
    // One Apply gets a good diameter and a refused count. The diameter must still be written and
    // the count stay 5, so one refused field does not hold back another.
    Type(qenPolygonEditPage::kStarPoints, "51");
    Apply();
    // The centre is the origin, so a point's length is its radius: 1.5, doubled to 3.
    EXPECT_NEAR(2 * PointsOf(s)[2].Length(), 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(s->KindParam, 5.0);
    Type(qenPolygonEditPage::kStarPoints, "50");
    Apply();
    EXPECT_DOUBLE_EQ(s->KindParam, 50.0);
}

TEST_F(PointListPagesTest, APointPolygonListsItsPointsButTheClosingOneWhichFollowsTheFirst) {
    // The sixth point repeats the first to close the outline, so five lines are listed.
    PolyClass* p = Polygon({{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}},
                           kPolyPoints);
    Show({p});
    Front(qenPolygonEditPage::kKindId);
    EXPECT_EQ(Lines(qenPolygonEditPage::kList).size(), 5u);
    EXPECT_EQ(Text(qenPolygonEditPage::kGroup), Title(1, 5));
    EXPECT_TRUE(Visible(qenPolygonEditPage::kList));
    int32_t steps = UndoSteps();
    // Clears the mark left by building the polygon, so the polygon enters this Apply as unchanged.
    p->SetDirty(0);
    Apply();
    EXPECT_EQ(UndoSteps(), steps + 1) << "an untouched point polygon is still a step";
    Type(qenPolygonEditPage::kX, "-1");
    steps = UndoSteps();
    Apply();
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_DOUBLE_EQ(PointsOf(p)[0].x, -1.0);
    EXPECT_DOUBLE_EQ(PointsOf(p)[5].x, -1.0) << "the closing point moves with the first";
    // The last listed point, next to the closing one, must not be dragged along.
    EXPECT_DOUBLE_EQ(PointsOf(p)[4].x, 0.0);
}

// ---- meshes -------------------------------------------------------------------------------------

TEST_F(PointListPagesTest, AnArbitraryMeshListsThreeOrFourPointsAndCountsOnlyBeyond) {
    const Pt3D quad[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    MeshClass* m = Keep(new MeshClass(quad, 4));
    Show({m});
    ASSERT_TRUE(Tab(qenMeshArbEditPage::kKindId));
    Front(qenMeshArbEditPage::kKindId);
    EXPECT_EQ(Text(qenMeshArbEditPage::kVertices), "4");
    EXPECT_EQ(Text(qenMeshArbEditPage::kFaces), "1");
    EXPECT_EQ(Lines(qenMeshArbEditPage::kList).size(), 4u);
    EXPECT_EQ(Text(qenMeshArbEditPage::kGroup), Title(1, 4, "of"));
    Pick(qenMeshArbEditPage::kList, 2);
    Type(qenMeshArbEditPage::kZ, "1");
    Apply();
    EXPECT_DOUBLE_EQ(PointsOf(m)[2].z, 1.0);
    // The mesh keeps its vertices apart from its points, so both are checked; the vertex is
    // allowed a small tolerance.
    EXPECT_NEAR(m->Vertices[2].z, 1.0, 1e-6) << "the vertex follows its point";
    int32_t steps = UndoSteps();
    Apply();
    EXPECT_EQ(UndoSteps(), steps + 1) << "every Apply of the page is a step";

    const Pt3D five[5] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 3, 0}};
    MeshClass* big = Keep(new MeshClass(quad, 4));
    // Replaces the four points with five, one more than the page lists, so the list hides while
    // the counts stay.
    big->AssignPts(five, 5);
    Show({big});
    Front(qenMeshArbEditPage::kKindId);
    EXPECT_FALSE(Visible(qenMeshArbEditPage::kList));
    EXPECT_TRUE(Visible(qenMeshArbEditPage::kVertices));
    // The first mesh alone would get the page; a second arbitrary mesh removes it.
    Show({m, big});
    EXPECT_FALSE(Tab(qenMeshArbEditPage::kKindId)) << "two meshes";
}

TEST_F(PointListPagesTest, CurveMeshesShareTheirCountAndOnlyCurveMeshesTakeAMode) {
    MeshClass* extruded = CurveMesh(MESH_EXTRUSION, 1, 6);
    MeshClass* curves = CurveMesh(MESH_CURVES_SPACED, 1, 8);
    Show({extruded, curves});
    ASSERT_TRUE(Tab(qenMeshCCrvEditPage::kKindId));
    Front(qenMeshCCrvEditPage::kKindId);
    EXPECT_EQ(Text(qenMeshCCrvEditPage::kVertices), "???");
    EXPECT_EQ(Text(qenMeshCCrvEditPage::kFaces), "???");
    // Counts of 6 and 8 differ, so the field is blank, and an Apply with it blank must leave both
    // as they are.
    EXPECT_EQ(Text(qenMeshCCrvEditPage::kCount), "");
    EXPECT_TRUE(Enabled(qenMeshCCrvEditPage::kMode));
    // Entry 2 is stored as mode 3, one more than its index. The extrusion in the selection must
    // keep mode 1, as the mode is written only to the mesh through curves.
    Drop(qenMeshCCrvEditPage::kMode)->SetSelection(2);
    Apply();
    EXPECT_EQ(curves->SpacingMode, 3);
    EXPECT_EQ(extruded->SpacingMode, 1);
    // Neither 1 nor 0 is accepted as a count, and a refusal must hold for both meshes.
    for (const char* refused : {"1", "0"}) {
        Type(qenMeshCCrvEditPage::kCount, refused);
        Apply();
        EXPECT_DOUBLE_EQ(extruded->SampleCount, 6.0) << refused;
        EXPECT_DOUBLE_EQ(curves->SampleCount, 8.0) << refused;
    }
    Type(qenMeshCCrvEditPage::kCount, "12");
    Apply();
    EXPECT_DOUBLE_EQ(extruded->SampleCount, 12.0);
    EXPECT_DOUBLE_EQ(curves->SampleCount, 12.0);

    // With two extrusions, no selected mesh could take a mode, so the drop-down is disabled.
    MeshClass* other = CurveMesh(MESH_EXTRUSION, 1, 6);
    Show({extruded, other});
    Front(qenMeshCCrvEditPage::kKindId);
    EXPECT_FALSE(Enabled(qenMeshCCrvEditPage::kMode)) << "no mesh through curves";
}

}  // namespace
}  // namespace zdtest
