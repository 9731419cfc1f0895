// The point, line, circle, arc and ellipse pages of the Edit Object palette: which selections
// show them, the common values they show, what one Apply writes to every listed curve, and that
// the Apply is one undo step.
#include "app/shell_fixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/istring.h"
#include "base/named_color_table.h"
#include "curves/acurve_class.h"
#include "curves/circles/circle_class.h"
#include "curves/conic_class.h"
#include "curves/ellipse_class.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "dialogs/edit_object/ent_edit_conic_helix_pages.h"
#include "dialogs/edit_object/ent_edit_curve_pages.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "model/kernel_report.h"
#include "app/menu_bars.h"
#include "platform/plat/system_dialogs.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

// The model stores lengths in inches, so a millimetre value typed into the palette is compared
// after this factor: 100 mm becomes 100 / 25.4 = 3.937.
constexpr double kMm = 1.0 / 25.4;

// Drives the real palette without a user. A test makes curves with the helpers, which add them to
// the document, calls Show to select them and load the pages, sets field texts, calls Apply, and
// then reads the curves themselves. Show has to come first, because the field helpers use the
// palette pointer and the found control without a null check.
class CurvePagesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        // The store, the colour table and the selection are globals, created only when still null.
        // Digits and unit type are set on each run, because a test may change them, as the
        // millimetre test does.
        if (!gPrefsStore)
            PREFS_CreateStore();
        gPrefsStore->UnitGroup()->SetDisplayDecimalDigits(3);
        gPrefsStore->UnitGroup()->SetUnitType(1);
        if (!gNamedColorTable)
            NamedColorTable_Create();
        if (!gSelect)
            Select_Create();
        Menu_CreateMenuBars();
        // A negative index means no active window; it is raised to 0 and an index that is already
        // valid is left as it is.
        if (gAppContext->activeWindow < 0)
            gAppContext->activeWindow = 0;
        gBreakFlag = 0;
        ASSERT_EQ(GEI_StartKernel(), 1);  // helices are kernel curves
    }
    // The palette command runs before the base teardown, so the palette is dealt with while the
    // shell set up by ShellTest still exists. The break flag and the scripted dialogs are reset so
    // that nothing carries over into the next test.
    void TearDown() override {
        EntEditDlg_Command(0);
        gBreakFlag = 0;
        plat::ScriptedDialogs::Instance().Reset();
        ShellTest::TearDown();
    }
    template <class T>
    static T* Keep(T* e) {
        // The document gets the entity and the test keeps the same pointer to read results back
        // later. No test here deletes an entity.
        DocEntities()->Add(e);
        return e;
    }
    static PointClass* Point(const Pt3D& p, uint8_t style, uint8_t subtype = 0) {
        PointClass* e = Keep(PointClass::PointClassAt(&p));
        // A point's style is kept in the arrow-start slot of its line style, which is why the
        // point tests read GetArrowStart to check it.
        e->Header.lineStyle.SetArrowStart(style);
        e->Header.subtype = subtype;
        return e;
    }
    static LineClass* Line(const Pt3D& a, const Pt3D& b) { return Keep(new LineClass(a, b)); }
    static CircleClass* Circle(const Pt3D& c, double r) { return Keep(new CircleClass(c, r)); }
    static CircleClass* Arc(const Pt3D& c, double r, double start, double end) {
        // The normal is +Z and the zero direction is +X, with angles in degrees: 0 to 90 is the
        // quarter from +X to +Y.
        return Keep(new CircleClass(c, r, Pt3D{0, 0, 1}, Pt3D{1, 0, 0}, start, end));
    }
    static EllipseClass* Ellipse(const Pt3D& c, double major, double ratio) {
        EllipseParams p;
        p.Center = c;
        // The major axis is given as a half-length vector and the ratio scales it to the minor
        // one: major 3 with ratio 0.5 gives radii 3 and 1.5.
        p.MajorAxis = Pt3D{major, 0, 0};
        p.Ratio = ratio;
        return Keep(EllipseClass::EllipseClassFromParams(p));
    }
    static ConicClass* Conic(double rho, double shift = 0.0) {
        // The order is start, end, then the point above the middle of the chord, so At(c, 0) is
        // the start and At(c, 1) the end. The shift moves all three along X to keep two conics
        // apart.
        const Pt3D pts[3] = {{shift, 0, 0}, {shift + 4, 0, 0}, {shift + 2, 2, 0}};
        return Keep(MakeConicFromPoints(pts, rho));
    }
    // A helix about Z from the origin: diameter 2, the pitch, the length and the hand.
    static ACurveClass* Helix(double pitch, double length, int16_t right, double x = 0.0) {
        auto* c = new ACurveClass();
        c->SetSubType(10);
        // Axis start, axis end, and a point 1 away from the axis, which agrees with the diameter
        // of 2 in R2. The points and the R and S fields must agree with each other before Changed
        // is called. R3, the taper, is not set here.
        const Pt3D pts[3] = {{x, 0, 0}, {x, 0, length}, {x + 1, 0, 0}};
        c->AssignPts(pts, 3);
        c->R1 = pitch;
        c->R2 = 2;
        c->R4 = length;
        c->S1 = right;
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not
        // compile in a function that returns a pointer.
        EXPECT_EQ(c->Changed(), 1);
        return Keep(c);
    }
    // Typing into a helix field as the user does: the text and its change notice.
    static void TypeNumber(int32_t id, const char* text) {
        qenControl* c = EntEditDlg_Palette()->FindControl(id);
        c->SetText(text);
        // Type, further down, stops after SetText. Here the control also handles a text-change
        // event, built by hand with the control as its source.
        qenEvent changed(kEvTextChange, kEvGroupEdit, c);
        c->HandleEvent(EntEditDlg_Palette(), &changed);
    }
    // The cast gives null when the control is missing or is no check box, and callers use the
    // result directly. The test therefore asserts that the helix tab is present first.
    static qenCheckBtnControl* HandBox() {
        return dynamic_cast<qenCheckBtnControl*>(
            EntEditDlg_Palette()->FindControl(qenHelixEditPage::kRightHanded));
    }
    // Selects the curves and opens (or reloads) the palette.
    static void Show(std::initializer_list<EntData*> list) {
        // The old selection is emptied first, so a second Show in one test replaces the curves
        // instead of adding to them.
        while (gSelect->GetCount() > 0)
            gSelect->RemoveItemAt(0);
        for (EntData* e : list)
            gSelect->SelectEntity(e, 0, 1);
        // The command is sent only when there is no palette yet. The update after it runs in both
        // cases, so an open palette also reloads its pages from the new selection.
        if (!EntEditDlg_Palette())
            EntEditDlg_Command(1);
        EntEditDlg_Update(0);
    }
    static std::vector<int32_t> Tabs() {
        std::vector<int32_t> ids;
        qenCtlPageMgr* mgr = EntEditDlg_Palette()->Tabs()->PageMgr();
        for (int16_t i = 0; i < mgr->PageCount(); ++i)
            ids.push_back(mgr->PageAt(i)->GetId());
        return ids;
    }
    static bool Tab(int32_t kind) {
        for (int32_t id : Tabs())
            if (id == kind)
                return true;
        return false;
    }
    // An empty result is how a field shows that the selected curves differ in that value, so mixed
    // values are checked here and not through Number.
    static std::string Text(int32_t id) {
        char text[64] = {};
        EntEditDlg_Palette()->GetItemText(id, text, sizeof text);
        return text;
    }
    // std::stod throws on an empty text, so this suits only fields that should show a common
    // value; a field that is unexpectedly mixed fails the test by the exception.
    static double Number(int32_t id) { return std::stod(Text(id)); }
    static void Type(int32_t id, const char* text) {
        EntEditDlg_Palette()->FindControl(id)->SetText(text);
    }
    // Returns -1 for a missing control, a control of another type, a failed query and no selected
    // entry alike. A test expecting -1 should first assert that the page is shown.
    static int16_t Selected(int32_t id) {
        auto* list = dynamic_cast<qenDropDownControl*>(EntEditDlg_Palette()->FindControl(id));
        int16_t index = -1;
        if (!list || !list->GetSelectedIndex(&index, nullptr, 0))
            return -1;
        return index;
    }
    // Builds the pushed event of the Apply button and hands it straight to the palette, so no
    // mouse or window focus is involved.
    static void Apply() {
        qenEvent pushed(kEvPushed, kEvGroupPushBtn,
                        EntEditDlg_Palette()->FindControl(qenEntEditDlgC::kApply));
        EntEditDlg_Palette()->HandleItem(qenEntEditDlgC::kApply, &pushed);
    }
    static Pt3D At(EntData* e, int32_t i) {
        Pt3D p;
        e->GetPts(&p, i);
        return p;
    }
    static Pt3D CenterOf(CircleClass* c) {
        Pt3D p;
        c->GetCenter(&p);
        return p;
    }
};

// ---- points -------------------------------------------------------------------------------------

TEST_F(CurvePagesTest, PointsOfMixedStylesMoveTogetherAndKeepEachStyle) {
    PointClass* a = Point({1, 2, 3}, 11);
    // Y is 2 on both points, while X (1 and 4) and Z (3 and 5) differ. That gives one field with a
    // common value and two mixed ones, next to the mixed style.
    PointClass* b = Point({4, 2, 5}, 12);
    Show({a, b});
    ASSERT_TRUE(Tab(qenPointEditPage::kKindId));
    EXPECT_EQ(Selected(qenPointEditPage::kStyle), -1) << "the styles differ";
    EXPECT_EQ(Text(qenPointEditPage::kX), "");
    EXPECT_DOUBLE_EQ(Number(qenPointEditPage::kY), 2.0);
    Type(qenPointEditPage::kX, "7");
    Apply();
    EXPECT_DOUBLE_EQ(At(a, 0).x, 7.0);
    EXPECT_DOUBLE_EQ(At(b, 0).x, 7.0);
    EXPECT_DOUBLE_EQ(At(a, 0).z, 3.0) << "untouched axes kept per point";
    EXPECT_DOUBLE_EQ(At(b, 0).z, 5.0);
    EXPECT_EQ(a->Header.lineStyle.GetArrowStart(), 11);
    EXPECT_EQ(b->Header.lineStyle.GetArrowStart(), 12);
}

TEST_F(CurvePagesTest, APointPageTakesSubtypes0And53Only) {
    struct Case {
        uint8_t subtype;
        bool shown;
    };
    for (const Case c : {Case{0, true}, Case{53, true}, Case{1, false}, Case{7, false}}) {
        // Each round adds a new point and Show drops the previous one from the selection, so the
        // tab depends on the current subtype alone.
        PointClass* p = Point({0, 0, 0}, 13, c.subtype);
        Show({p});
        EXPECT_EQ(Tab(qenPointEditPage::kKindId), c.shown) << int(c.subtype);
        if (c.shown) {
            // The list index is not the stored style number: style 13 is expected at index 3.
            EXPECT_EQ(Selected(qenPointEditPage::kStyle), 3);
        }
    }
}

TEST_F(CurvePagesTest, AnUntouchedPointWithOneStyleIsRewrittenAsOneUndoStep) {
    PointClass* p = Point({1, 1, 1}, 13);
    Show({p});
    Apply();
    EXPECT_EQ(p->Header.lineStyle.GetArrowStart(), 13);
    UndoList* undo = DocUndo();
    ASSERT_NE(undo, nullptr);
    // The count covers the whole test so far, so adding the point to the document must not leave
    // an undo step of its own.
    EXPECT_EQ(undo->CountUndo(), 1) << "the untouched style is written back with an undo record";
}

// ---- lines --------------------------------------------------------------------------------------

TEST_F(CurvePagesTest, LinesOfDifferentLengthsGetTheTypedMillimetreLength) {
    // Set before Show, so that the fields are loaded, and the typed text is read, in millimetres.
    gPrefsStore->UnitGroup()->SetUnitType(4);
    LineClass* a = Line({0, 0, 0}, {2, 0, 0});
    LineClass* b = Line({0, 1, 0}, {0, 4, 0});
    Show({a, b});
    ASSERT_TRUE(Tab(qenLineEditPage::kKindId));
    EXPECT_EQ(Text(qenLineEditPage::kLength), "");
    EXPECT_EQ(Text(qenLineEditPage::kAngle), "") << "0 and 90 degrees";
    EXPECT_NEAR(Number(qenLineEditPage::kStartX), 0.0, 1e-9);
    // The lines are 2 and 3 long at first; both must end at 100 mm, about 3.937 in the model's
    // inches.
    Type(qenLineEditPage::kLength, "100");
    Apply();
    EXPECT_NEAR(a->GetLength(), 100 * kMm, 1e-9);
    EXPECT_NEAR(b->GetLength(), 100 * kMm, 1e-9);
    EXPECT_NEAR(a->GetAngleInPlane(), 0.0, 1e-9) << "directions kept";
    EXPECT_NEAR(b->GetAngleInPlane(), 90.0, 1e-9);
}

TEST_F(CurvePagesTest, OneApplyWritesOnlyTheFirstOfLengthAngleAndPoints) {
    struct Case {
        const char* length;
        const char* angle;
        const char* startX;
        double wantLength, wantAngle, wantStartX;
    };
    // All rows start from a line of length 2 at angle 0 and always type a start X of 1. The angle
    // turns the line about its start, so X stays 0 in the second row. In the third the end stays
    // at 2 while the start moves to 1, which leaves length 1.
    const Case cases[] = {
        {"4", "90", "1", 4.0, 0.0, 0.0},         // the length only
        {nullptr, "90", "1", 2.0, 90.0, 0.0},    // the angle only
        {nullptr, nullptr, "1", 1.0, 0.0, 1.0},  // the start point
    };
    for (const Case& c : cases) {
        LineClass* line = Line({0, 0, 0}, {2, 0, 0});
        Show({line});
        if (c.length)
            Type(qenLineEditPage::kLength, c.length);
        if (c.angle)
            Type(qenLineEditPage::kAngle, c.angle);
        Type(qenLineEditPage::kStartX, c.startX);
        Apply();
        EXPECT_NEAR(line->GetLength(), c.wantLength, 1e-9) << c.startX;
        EXPECT_NEAR(line->GetAngleInPlane(), c.wantAngle, 1e-6);
        EXPECT_NEAR(At(line, 0).x, c.wantStartX, 1e-9);
    }
}

TEST_F(CurvePagesTest, NearlyEqualAnglesShowOnceAndAMixedAngleTyped0IsWritten) {
    // 1e-5 degrees in radians, since std::cos and std::sin take radians. The two lines lie at
    // about 28.65 degrees.
    const double tiny = 1e-5 * M_PI / 180.0;
    LineClass* a = Line({0, 0, 0}, {std::cos(0.5), std::sin(0.5), 0});
    LineClass* b = Line({0, 1, 0}, {std::cos(0.5 + tiny), 1 + std::sin(0.5 + tiny), 0});
    Show({a, b});
    EXPECT_NE(Text(qenLineEditPage::kAngle), "") << "1e-5 degrees apart count as one angle";

    LineClass* c = Line({0, 0, 0}, {0, 1, 0});
    Show({a, c});
    EXPECT_EQ(Text(qenLineEditPage::kAngle), "");
    // The blank field must not be read as the number 0, or this Apply would turn both lines flat.
    // The typed 0 below is the opposite case and has to be written.
    Apply();
    EXPECT_NEAR(c->GetAngleInPlane(), 90.0, 1e-9) << "an empty mixed angle writes nothing";
    Type(qenLineEditPage::kAngle, "0");
    Apply();
    EXPECT_NEAR(a->GetAngleInPlane(), 0.0, 1e-9);
    EXPECT_NEAR(c->GetAngleInPlane(), 0.0, 1e-9);
}

TEST_F(CurvePagesTest, ALineOfADrawingViewInTheSelectionHidesTheLinePage) {
    LineClass* model = Line({0, 0, 0}, {1, 0, 0});
    LineClass* copy = Line({0, 2, 0}, {1, 2, 0});
    auto* view = Keep(new AuxViewClass());
    // The line is tied to the view in two ways, by the view id in its header and by a child link
    // from the view.
    copy->Header.drawingViewId = view->GetId();
    LinkMgr::AddLink(view, copy, LINK_AUXVIEW_CHILD, 0, 1);
    // The model line alone is the control case: it shows the page, so the missing tab in the next
    // step comes from the added copy.
    Show({model});
    EXPECT_TRUE(Tab(qenLineEditPage::kKindId));
    Show({model, copy});
    EXPECT_FALSE(Tab(qenLineEditPage::kKindId));
}

// ---- circles and arcs ---------------------------------------------------------------------------

TEST_F(CurvePagesTest, ACircleAndAnArcTogetherShowNeitherPage) {
    // Both are CircleClass objects, so the class alone cannot choose the page; what counts is
    // whether the curve is closed or an arc.
    CircleClass* circle = Circle({0, 0, 0}, 1);
    CircleClass* arc = Arc({5, 0, 0}, 1, 0, 90);
    Show({circle, arc});
    EXPECT_FALSE(Tab(qenCircleEditPage::kKindId));
    EXPECT_FALSE(Tab(qenArcEditPage::kKindId));
    Show({arc});
    EXPECT_TRUE(Tab(qenArcEditPage::kKindId));
    EXPECT_FALSE(Tab(qenCircleEditPage::kKindId));
}

TEST_F(CurvePagesTest, CirclesTakeTheTypedDiameterAndTheTypedCentreAxisOnly) {
    // The diameters are 10, 20 and 20 and centre Y is 0, 3 and -2, so both fields are blank. Only
    // centre X is common.
    CircleClass* a = Circle({1, 0, 2}, 5);
    CircleClass* b = Circle({1, 3, 4}, 10);
    CircleClass* c = Circle({1, -2, 6}, 10);
    Show({a, b, c});
    ASSERT_TRUE(Tab(qenCircleEditPage::kKindId));
    EXPECT_EQ(Text(qenCircleEditPage::kDiameter), "");
    EXPECT_DOUBLE_EQ(Number(qenCircleEditPage::kCenterX), 1.0);
    EXPECT_EQ(Text(qenCircleEditPage::kCenterY), "");
    Type(qenCircleEditPage::kDiameter, "15");
    Type(qenCircleEditPage::kCenterY, "0");
    Apply();
    // Centre Z is mixed and not typed, so each circle must keep its own; the list follows the
    // order of the loop below.
    const double zs[] = {2, 4, 6};
    int i = 0;
    for (CircleClass* e : {a, b, c}) {
        EXPECT_NEAR(e->GetRadius(), 7.5, 1e-9);
        const Pt3D centre = CenterOf(e);
        EXPECT_NEAR(centre.x, 1.0, 1e-9);
        EXPECT_NEAR(centre.y, 0.0, 1e-9);
        EXPECT_NEAR(centre.z, zs[i++], 1e-9);
    }
}

TEST_F(CurvePagesTest, AnArcTakesTheStartAngleFirstThenItsOwnEndPointWithOnlyTheTypedAxis) {
    // The start moves to 30 degrees on the old circle; the end (0, 2) gets X -2 and keeps its
    // own Y, and the three-point arc passes through both.
    const double h = std::sqrt(2.0);
    // A quarter arc of radius 2 about the origin, from (2, 0) to (0, 2) through its middle at 45
    // degrees, (1.414, 1.414).
    CircleClass* arc = Keep(CircleClass::CircleClassFromDef(8, {h, h, 0}, {0, 0, 0}, {2, 0, 0},
                                                            {0, 2, 0}, {0, 0, 1}));
    Show({arc});
    Type(qenArcEditPage::kStartAngle, "30");
    Type(qenArcEditPage::kEndX, "-2");
    Apply();
    const Pt3D start = arc->GetStartPoint(), end = arc->GetEndPoint();
    // 30 degrees on the radius 2 circle is (2 cos 30, 2 sin 30) = (1.732, 1). The new end (-2, 2)
    // lies 2.83 from the origin, off that circle, so the arc cannot keep its old centre and
    // radius.
    EXPECT_NEAR(start.x, std::sqrt(3.0), 1e-6);
    EXPECT_NEAR(start.y, 1.0, 1e-6);
    EXPECT_NEAR(end.x, -2.0, 1e-6);
    EXPECT_NEAR(end.y, 2.0, 1e-6);
    EXPECT_NEAR(end.z, 0.0, 1e-6);
}

TEST_F(CurvePagesTest, AMixedArcStartAngleWritesNothingWhenLeftAnd0WhenTyped) {
    struct Case {
        const char* typed;  // null: left empty
        double a, b;
    };
    // A fresh pair is made for each case, since the Apply before changed the last one. The first
    // case expects the original angles, 10 and 20; the 0 case shows that a typed zero is told
    // apart from a blank field.
    for (const Case c : {Case{nullptr, 10, 20}, Case{"5", 5, 5}, Case{"0", 0, 0}}) {
        CircleClass* a = Arc({0, 0, 0}, 1, 10, 120);
        CircleClass* b = Arc({4, 0, 0}, 1, 20, 120);
        Show({a, b});
        EXPECT_EQ(Text(qenArcEditPage::kStartAngle), "");
        if (c.typed)
            Type(qenArcEditPage::kStartAngle, c.typed);
        Apply();
        EXPECT_NEAR(a->GetStartAngle(), c.a, 1e-6) << (c.typed ? c.typed : "(empty)");
        EXPECT_NEAR(b->GetStartAngle(), c.b, 1e-6);
    }
}

// ---- ellipses -----------------------------------------------------------------------------------

TEST_F(CurvePagesTest, EllipseAxesShowWholeAndAreWrittenHalvedAndA0AxisIsIgnored) {
    EllipseClass* e = Ellipse({0, 0, 0}, 3, 0.5);
    Show({e});
    ASSERT_TRUE(Tab(qenEllipseEditPage::kKindId));
    EXPECT_NEAR(Number(qenEllipseEditPage::kMajor), 6.0, 1e-9);
    EXPECT_NEAR(Number(qenEllipseEditPage::kMinor), 3.0, 1e-9);
    // One refused field must not stop the others: the major radius stays 3 while the typed minor
    // axis 4 becomes radius 2 in the same Apply.
    Type(qenEllipseEditPage::kMajor, "0");
    Type(qenEllipseEditPage::kMinor, "4");
    Apply();
    EXPECT_NEAR(e->GetMajorRadius(), 3.0, 1e-9) << "a 0 axis is refused";
    EXPECT_NEAR(e->GetMinorRadius(), 2.0, 1e-9);
    // Both angles and the centre are written by one Apply, unlike the line page, where the first
    // typed group wins.
    Type(qenEllipseEditPage::kStartAngle, "45");
    Type(qenEllipseEditPage::kEndAngle, "270");
    Type(qenEllipseEditPage::kCenterX, "5");
    Apply();
    EXPECT_NEAR(e->GetStartAngle(), 45.0, 1e-6);
    EXPECT_NEAR(e->GetEndAngle(), 270.0, 1e-6);
    EXPECT_NEAR(e->GetCenter().x, 5.0, 1e-9);
}

// ---- conics and helices -------------------------------------------------------------------------

TEST_F(CurvePagesTest, MixedRhoTypedBelowTheRangeGivesBothConics0_501) {
    ConicClass* a = Conic(0.6);
    ConicClass* b = Conic(0.7, 10);
    Show({a, b});
    ASSERT_TRUE(Tab(qenConicEditPage::kKindId));
    EXPECT_EQ(Text(qenConicEditPage::kRho), "");
    // A rho that is too low is raised to the limit and not refused: 0.4 is stored as 0.501 on both
    // conics, instead of leaving 0.6 and 0.7.
    Type(qenConicEditPage::kRho, "0.4");
    Apply();
    EXPECT_NEAR(a->GetRho(), 0.501, 1e-12);
    EXPECT_NEAR(b->GetRho(), 0.501, 1e-12);
}

TEST_F(CurvePagesTest, AConicTakesItsNewStartAndRhoInOneApply) {
    ConicClass* c = Conic(0.6);
    Show({c});
    EXPECT_NEAR(Number(qenConicEditPage::kRho), 0.6, 1e-9);
    // Changing the start must not lose the rho typed with it, nor the reverse. Y is not typed, so
    // the start goes to (-1, 0).
    Type(qenConicEditPage::kStartX, "-1");
    Type(qenConicEditPage::kRho, "0.8");
    Apply();
    EXPECT_NEAR(At(c, 0).x, -1.0, 1e-9);
    EXPECT_NEAR(At(c, 0).y, 0.0, 1e-9);
    EXPECT_NEAR(c->GetRho(), 0.8, 1e-9);
    EXPECT_NEAR(At(c, 1).x, 4.0, 1e-9) << "the end stays";
}

TEST_F(CurvePagesTest, MixedHandsStayUnlessTheBoxIsSet) {
    // The hand is S1: 1 for right, 0 for left. With one of each, the box takes its third state,
    // which Apply must treat as no input.
    ACurveClass* right = Helix(1, 4, 1);
    ACurveClass* left = Helix(1, 4, 0, 5);
    Show({right, left});
    ASSERT_TRUE(Tab(qenHelixEditPage::kKindId));
    EXPECT_TRUE(HandBox()->IsIndeterminate());
    Apply();
    EXPECT_EQ(right->S1, 1);
    EXPECT_EQ(left->S1, 0);
    EXPECT_TRUE(HandBox()->IsIndeterminate()) << "reloaded as mixed";
    // A definite check is input, so Apply now writes 1 to both helices, including the one that
    // already had it.
    HandBox()->SetCheck(1);
    Apply();
    EXPECT_EQ(right->S1, 1);
    EXPECT_EQ(left->S1, 1);
}

TEST_F(CurvePagesTest, HelixNumbersAreWrittenOnlyWhenTypedAndSound) {
    ACurveClass* a = Helix(0.5, 4, 1);
    ACurveClass* b = Helix(1, 4, 1, 5);
    Show({a, b});
    EXPECT_EQ(Text(qenHelixEditPage::kPitch), "") << "0.5 and 1";
    // Two sound and two bad values go into one Apply. Pitch and length must be written, while the
    // taper and the diameter keep the 0 and 2 they had, so each field is judged by itself.
    TypeNumber(qenHelixEditPage::kPitch, "2");
    TypeNumber(qenHelixEditPage::kLength, "6");
    TypeNumber(qenHelixEditPage::kTaper, "-95");
    TypeNumber(qenHelixEditPage::kDiameter, "0");
    Apply();
    for (ACurveClass* h : {a, b}) {
        EXPECT_DOUBLE_EQ(h->R1, 2.0);
        EXPECT_DOUBLE_EQ(h->R4, 6.0);
        EXPECT_DOUBLE_EQ(h->R3, 0.0) << "a taper of 90 degrees or more is refused";
        EXPECT_DOUBLE_EQ(h->R2, 2.0) << "a 0 diameter is refused";
    }
    // The length is held both in R4 and in the axis end point, and both must change together. The
    // end moves along each helix's own axis, so X stays 0 and 5.
    EXPECT_NEAR(At(a, 1).z, 6.0, 1e-9) << "the axis end follows the length";
    EXPECT_NEAR(At(a, 1).x, 0.0, 1e-9);
    EXPECT_NEAR(At(b, 1).x, 5.0, 1e-9);
    TypeNumber(qenHelixEditPage::kTaper, "30");
    Apply();
    EXPECT_DOUBLE_EQ(a->R3, 30.0);
    EXPECT_DOUBLE_EQ(a->R1, 2.0) << "an untouched pitch is not written again";
}

// ---- undo ---------------------------------------------------------------------------------------

TEST_F(CurvePagesTest, EachApplyIsOneUndoStepOverEveryCurve) {
    CircleClass* a = Circle({0, 0, 0}, 1);
    CircleClass* b = Circle({3, 1, 0}, 2);
    Show({a, b});
    // Two fields over two circles make four changes. If a field or a circle had its own undo step,
    // the single undo below would bring back only part of them.
    Type(qenCircleEditPage::kDiameter, "8");
    Type(qenCircleEditPage::kCenterX, "9");
    Apply();
    ASSERT_NEAR(a->GetRadius(), 4.0, 1e-9);
    Undo_DoUndo(0);
    EXPECT_NEAR(a->GetRadius(), 1.0, 1e-9);
    EXPECT_NEAR(b->GetRadius(), 2.0, 1e-9);
    EXPECT_NEAR(CenterOf(a).x, 0.0, 1e-9);
    EXPECT_NEAR(CenterOf(b).x, 3.0, 1e-9);
    EXPECT_NEAR(CenterOf(b).y, 1.0, 1e-9);
    // Redo must bring back the whole Apply as well: radius 4 on both circles and centre X 9.
    Undo_DoRedo(1);
    EXPECT_NEAR(a->GetRadius(), 4.0, 1e-9);
    EXPECT_NEAR(b->GetRadius(), 4.0, 1e-9);
    EXPECT_NEAR(CenterOf(b).x, 9.0, 1e-9);

    // The same check on the line page: the length 5 moves the end from X 2 to 5, and one undo puts
    // it back at 2.
    LineClass* line = Line({0, 0, 0}, {2, 0, 0});
    Show({line});
    Type(qenLineEditPage::kLength, "5");
    Apply();
    ASSERT_NEAR(line->GetLength(), 5.0, 1e-9);
    Undo_DoUndo(0);
    EXPECT_NEAR(At(line, 1).x, 2.0, 1e-9);
}

}  // namespace
}  // namespace zdtest
