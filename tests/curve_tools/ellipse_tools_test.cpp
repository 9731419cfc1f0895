// The ellipse and conic tools' own steps in a document window without a script: the rubber
// bands of each tool and the cursor positions they refuse, commits with their undo names, the
// two-point conic's chord test, the typed ellipse and Rho fields, and the metric radii.
#include "curve_tools/curve_tool_fixture.h"

#include <cmath>

#include "curve_tools/crv_tool_ellipses.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/conic_class.h"
#include "curves/ellipse_class.h"
#include "input/input_event.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"

namespace zdtest {
namespace {

// Runs the ellipse and conic rubber bands with made-up clicks and cursor positions, commits their
// results, and sends typed texts to the bar's apply functions. A band keeps its temporary entity
// in the input's userData, and a commit passes that entity to the document, so a test must either
// commit it and clear the pointer or drop it. Radii, Rho and the last curve live in the tool's
// global state, which SetUp resets. What typed fields do depends on the entity the entry bar
// holds, so tests set that first.
class EllipseToolsTest : public CurveToolFixture {
protected:
    void SetUp() override {
        CurveToolFixture::SetUp();
        CrvTool_ResetEllipseTools();
    }
    // Runs a band over the points as the input does after each click.
    static EntData* Band(InputFeedback band, std::vector<Pt3D> pts, InputEvent& input) {
        for (const Pt3D& p : pts) {
            // The count has to grow before the point is written, since the new point belongs at
            // count - 1. The band then gets a copy, so that it cannot alter the stored point
            // through its pointer.
            input.AddPoint();
            input.RefPts(input.count - 1) = p;
            Pt3D copy = p;
            band(&input, &copy, 1);
        }
        return static_cast<EntData*>(input.userData);
    }
    static void Hover(InputFeedback band, InputEvent& input, Pt3D cursor) {
        // The last argument is 0 for a moving cursor and 1 for a click; the point is not added to
        // the input.
        band(&input, &cursor, 0);
    }
    static void Drop(InputEvent& input) {
        // For a shape that was never committed the test is the owner. Clearing the pointer keeps a
        // later use of the input from reaching the deleted entity.
        delete static_cast<EntData*>(input.userData);
        input.userData = nullptr;
    }
    static Texts Bar(std::vector<const char*> fields) {
        Texts t(kEntryBarTextSize * kEntryBarFields, '\0');
        for (size_t i = 0; i < fields.size(); ++i)
            std::strncpy(&t[i * kEntryBarTextSize], fields[i], kEntryBarTextSize - 1);
        return t;
    }
};

TEST_F(EllipseToolsTest, BandsMakeTheirSubtypesAndCommitAsOneStep) {
    {
        InputEvent input(2, 2);
        auto* e = dynamic_cast<EllipseClass*>(
            Band(EllipseRubber_Center, {Pt3D(0, 0, 0), Pt3D(3, 2, 0)}, input));
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->IsSubType(6));
        // The second point is a corner of the box round the ellipse, so its distances from the
        // centre, 3 along x and 2 along y, are the radii.
        EXPECT_NEAR(e->GetMajorRadius(), 3.0, 1e-9);
        EXPECT_NEAR(e->GetMinorRadius(), 2.0, 1e-9);
        // The document takes the entity on commit, so the input must let go of it or it would have
        // two owners.
        input.userData = nullptr;
        const int32_t undo = DocUndo()->CountUndo();
        ASSERT_EQ(EllipseTool_Commit(e), 1);
        EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
        EXPECT_EQ(TopUndoName(), CrvTool_Text(260));
        EXPECT_EQ(EntryBar_GetEntity(), e);
        EXPECT_EQ(EllipseTool_LastCurve(), e);
    }
    {
        InputEvent input(2, 2);
        auto* e = dynamic_cast<EllipseClass*>(
            Band(EllipseRubber_Diag, {Pt3D(0, 0, 0), Pt3D(4, 2, 0)}, input));
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->IsSubType(1));
        // The points are opposite corners of the box, so the centre is halfway between (0,0) and
        // (4,2).
        ExpectPt(e->GetCenter(), 2, 1, 0);
        Drop(input);
    }
    for (InputFeedback band : {EllipseRubber_3Pts, EllipseRubber_Major}) {
        InputEvent input(3, 3);
        EntData* e = Band(band, {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 1, 0)}, input);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->IsSubType(band == EllipseRubber_3Pts ? 2 : 4));
        EXPECT_EQ(e->GetNumPts(), 3);
        Drop(input);
    }
    // Rho is set before the band runs, because the band takes it from the tool's state while
    // building the conic.
    EllipseTool_State().rho = 0.75;
    {
        InputEvent input(3, 3);
        auto* c = dynamic_cast<ConicClass*>(
            Band(ConicRubber_3Pts, {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 1, 0)}, input));
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsSubType(2));
        EXPECT_NEAR(c->GetRho(), 0.75, 1e-12);
        // The shoulder lies at 2 * rho - 1 of the way from the chord's middle to the third point.
        // For 0.75 that is 0.5, which gives (1, 0.5) between (1, 0) and (1, 1).
        ExpectPt(c->GetShoulder(), 1, 0.5, 0);
        input.userData = nullptr;
        ASSERT_EQ(EllipseTool_Commit(c), 1);
        // The same commit function serves both tools and picks the undo name by the kind of curve:
        // 260 for the ellipse above, 263 here.
        EXPECT_EQ(TopUndoName(), CrvTool_Text(263));
    }
    // Nothing to commit: no entity, or one without points.
    EXPECT_EQ(EllipseTool_Commit(nullptr), 0);
    auto* empty = new EllipseClass();
    // A refused entity is not taken over, so the test still has to delete it.
    EXPECT_EQ(EllipseTool_Commit(empty), 0);
    delete empty;
}

TEST_F(EllipseToolsTest, BandsKeepTheirLastShapeForCursorsTheyRefuse) {
    struct Case {
        const char* what;
        InputFeedback band;
        std::vector<Pt3D> taken;
        Pt3D good, refused;
    };
    // Each case has one cursor that gives a shape and one that would flatten it. The offsets
    // 0.00005 and 0.00009 are not zero, so the bands must refuse within a tolerance and not just
    // on exact equality.
    const Case cases[] = {
        {"centre: along X", EllipseRubber_Center, {Pt3D(0, 0, 0)}, Pt3D(2, 1, 0),
         Pt3D(3, 0.00005, 0)},
        {"centre: along Y", EllipseRubber_Center, {Pt3D(0, 0, 0)}, Pt3D(2, 1, 0),
         Pt3D(0.00005, 3, 0)},
        {"diagonal: along X", EllipseRubber_Diag, {Pt3D(1, 1, 0)}, Pt3D(3, 2, 0),
         Pt3D(4, 1.00009, 0)},
        {"three points: collinear", EllipseRubber_3Pts, {Pt3D(0, 0, 0), Pt3D(1, 0, 0)},
         Pt3D(1, 1, 0), Pt3D(3, 0, 0)},
        {"major: collinear", EllipseRubber_Major, {Pt3D(0, 0, 0), Pt3D(1, 1, 0)},
         Pt3D(2, 0, 0), Pt3D(2, 2, 0)},
        {"conic: chord along X", ConicRubber_2Pts, {Pt3D(0, 0, 0)}, Pt3D(2, 1, 0),
         Pt3D(2, 0, 0)},
        {"conic: chord across X", ConicRubber_2Pts, {Pt3D(0, 0, 0)}, Pt3D(2, 1, 0),
         Pt3D(0, 2, 0)},
        {"four-point conic: the end again", ConicRubber_4Pts,
         {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 2, 0)}, Pt3D(1, 0.8, 0), Pt3D(2, 0, 0)},
    };
    for (const Case& k : cases) {
        InputEvent input(4, 4);
        Band(k.band, k.taken, input);
        Hover(k.band, input, k.good);
        auto* e = static_cast<EntData*>(input.userData);
        ASSERT_NE(e, nullptr) << k.what;
        ASSERT_TRUE(e->HasPts()) << k.what;
        const int last = e->GetNumPts() - 1;
        // The last point of the shape is the cursor's, so this value shows whether the band took
        // the position.
        ExpectPt(P(e, last), k.good.x, k.good.y, k.good.z);
        Hover(k.band, input, k.refused);
        // After the refused position the last point is still the good one: the band neither moves
        // the shape nor discards it.
        ExpectPt(P(e, last), k.good.x, k.good.y, k.good.z);
        e->Draw(-2);
        Drop(input);
    }
    // A refused cursor before any shape: the band shows nothing yet.
    InputEvent input(2, 2);
    Band(EllipseRubber_Center, {Pt3D(0, 0, 0)}, input);
    Hover(EllipseRubber_Center, input, Pt3D(5, 0, 0));
    auto* e = static_cast<EntData*>(input.userData);
    // Both forms of showing nothing are accepted: no entity at all, or one that has no points yet.
    EXPECT_TRUE(e == nullptr || !e->HasPts());
    Drop(input);
}

TEST_F(EllipseToolsTest, TheTwoPointConicChordRunsNeitherAlongNorAcrossItsAxis) {
    const Pt3D x(1, 0, 0);
    EXPECT_EQ(ConicRubber_ChordValid(x, Pt3D(0, 0, 0), Pt3D(2, 1, 0)), 1);
    // The signs of the differences do not matter, just that the chord has a real part both along
    // the axis and across it.
    EXPECT_EQ(ConicRubber_ChordValid(x, Pt3D(0, 0, 0), Pt3D(-2, -3, 0)), 1);
    EXPECT_EQ(ConicRubber_ChordValid(x, Pt3D(0, 0, 0), Pt3D(2, 0, 0)), 0);
    EXPECT_EQ(ConicRubber_ChordValid(x, Pt3D(0, 0, 0), Pt3D(0, 2, 0)), 0);
    // The chord runs 2 along y but just 0.00005 along x, which counts as running straight across
    // the axis.
    EXPECT_EQ(ConicRubber_ChordValid(x, Pt3D(1, 1, 0), Pt3D(1.00005, 3, 0)), 0);
}

TEST_F(EllipseToolsTest, TypedRhoIsClampedAndChangesTheConicAsOneStep) {
    struct Case {
        const char* text;
        double rho;
    };
    // With no curve in the bar the typed value changes the tool's state alone, so the clamping is
    // tested apart from any edit of a conic.
    EntryBar_SetEntity(nullptr);
    // Values are held between 0.501 and 0.999. Texts that are not usable numbers keep the 0.8 set
    // by the case before them, so the order matters.
    for (const Case& k : {Case{"0.4", 0.501}, Case{"1.2", 0.999}, Case{"0.8", 0.8},
                          Case{"abc", 0.8}, Case{"nan", 0.8}, Case{"", 0.8}}) {
        Texts t = Bar({k.text});
        ConicBar_Apply(t.data(), nullptr, 0, 1);
        EXPECT_NEAR(EllipseTool_State().rho, k.rho, 1e-12) << k.text;
    }
    auto* c = ConicClass::CreateFromPoints(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 2, 0),
                                           ConicPointAt(0.6, Pt3D(0, 0, 0), Pt3D(2, 0, 0),
                                                        Pt3D(1, 2, 0)));
    ASSERT_NE(c, nullptr);
    DocEntities()->Add(c);
    c->Changed();
    EntryBar_SetEntity(c);
    // Point 3 is the shoulder, which has to be read before the edit so that the undo can be
    // checked against it.
    const Pt3D before = P(c, 3);
    const int32_t undo = DocUndo()->CountUndo();
    Texts t = Bar({"0.9"});
    ConicBar_Apply(t.data(), nullptr, 0, 0);
    EXPECT_NEAR(c->GetRho(), 0.9, 1e-9);
    const Pt3D moved = P(c, 3);
    EXPECT_GT(Distance(before, moved), 0.1) << "the shoulder follows Rho";
    // For Rho 0.9 the shoulder is 2 * 0.9 - 1 = 0.8 of the way from (1, 0) to (1, 2), hence y =
    // 1.6.
    ExpectPt(moved, 1, 1.6, 0);
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(255));
    Undo_DoUndo(0);
    ExpectPt(P(c, 3), before.x, before.y, before.z);
}

TEST_F(EllipseToolsTest, TypedValuesMoveResizeOrMakeEllipses) {
    // Without a current ellipse the fields make a centre-and-corner ellipse.
    EntryBar_SetEntity(nullptr);
    const int32_t undo = DocUndo()->CountUndo();
    // The first three fields are the point, the fourth is the first radius and the sixth the
    // second radius.
    Texts make = Bar({"1", "2", "0", "3", "0", "1", "90"});
    EllipseBar_Apply(make.data(), nullptr, 0, 0);
    ASSERT_EQ(LiveOf(QEN_ELLIPSE), 1u);
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(260));
    auto* typed = dynamic_cast<EllipseClass*>(DocEntities()->GetLastEnt());
    ASSERT_NE(typed, nullptr);
    EXPECT_TRUE(typed->IsSubType(6));
    ExpectPt(P(typed, 0), 1, 2, 0);
    EXPECT_NEAR(typed->GetMajorRadius(), 3.0, 1e-9);
    EXPECT_NEAR(typed->GetMinorRadius(), 1.0, 1e-9);

    // A diagonal ellipse moves with its first corner onto the point; its size stays.
    auto* diag = new EllipseClass();
    diag->SetSubType(1);
    const Pt3D corners[2] = {Pt3D(0, 0, 0), Pt3D(4, 2, 0)};
    diag->AssignPts(corners, 2);
    DocEntities()->Add(diag);
    diag->Changed();
    EntryBar_SetEntity(diag);
    Texts move = Bar({"10", "5", "0", "7", "0", "7", "90"});
    EllipseBar_Apply(move.data(), nullptr, 0, 0);
    // The first corner goes from (0,0) to (10,5), and the second is shifted by the same amount
    // from (4,2) to (14,7). The typed radii of 7 are ignored for this subtype, so half the box, 2
    // by 1, remains.
    ExpectPt(P(diag, 0), 10, 5, 0);
    ExpectPt(P(diag, 1), 14, 7, 0);
    EXPECT_NEAR(diag->GetMajorRadius(), 2.0, 1e-9);
    EXPECT_NEAR(diag->GetMinorRadius(), 1.0, 1e-9);

    // A centre-and-corner ellipse takes the typed radii.
    EntryBar_SetEntity(typed);
    // The point is the same as before, so the edit changes just the radii, here from 3 and 1 to 5
    // and 0.5.
    Texts resize = Bar({"1", "2", "0", "5", "0", "0.5", "90"});
    EllipseBar_Apply(resize.data(), nullptr, 0, 0);
    EXPECT_NEAR(typed->GetMajorRadius(), 5.0, 1e-9);
    EXPECT_NEAR(typed->GetMinorRadius(), 0.5, 1e-9);
    // A field that holds no number leaves its value.
    Texts bad = Bar({"1", "2", "0", "x", "0", "-1", "90"});
    EllipseBar_Apply(bad.data(), nullptr, 0, 1);
    EXPECT_NEAR(EllipseTool_State().firstRadius, 5.0, 1e-12);
    EXPECT_NEAR(EllipseTool_State().secondRadius, 0.5, 1e-12);
}

TEST_F(EllipseToolsTest, MetricRadiiAndControlBeforeAnyCommit) {
    const bool made = gPrefsStore == nullptr;
    if (made)
        PREFS_CreateStore();
    ASSERT_NE(gPrefsStore, nullptr);
    for (int16_t unit : {int16_t(4), int16_t(5)}) {
        gPrefsStore->UnitGroup()->SetUnitType(unit);
        // The reset comes before each unit, so the radii checked cannot be left over from the
        // previous one.
        CrvTool_ResetEllipseTools();
        EllipseTool_SetMetricRadii();
        // Radii are held in inches: 20 and 10 millimetres become about 0.7874 and 0.3937.
        EXPECT_NEAR(EllipseTool_State().firstRadius, 20.0 / 25.4, 1e-12) << unit;
        EXPECT_NEAR(EllipseTool_State().secondRadius, 10.0 / 25.4, 1e-12) << unit;
    }
    gPrefsStore->UnitGroup()->SetUnitType(1);
    CrvTool_ResetEllipseTools();
    EllipseTool_SetMetricRadii();
    EXPECT_NEAR(EllipseTool_State().firstRadius, 0.5, 1e-12);
    if (made)
        PREFS_DestroyStore();

    // Control before any commit: the hook's bookkeeping only.
    const int32_t before = DocEntities()->Count();
    // A positive cell value stands for a held key. The tool was reset and has no committed curve
    // to act on, so the document's count must not change.
    gAppContext->inputCells[kCellCtrl] = 4321;
    EXPECT_EQ(EllipseTool_OnControl(0), 1);
    // This class has no TearDown of its own, so the shared cell is put back here.
    gAppContext->inputCells[kCellCtrl] = 0;
    EXPECT_EQ(DocEntities()->Count(), before);
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
}

}  // namespace
}  // namespace zdtest
