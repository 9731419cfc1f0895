// Polygons and curves: the outline of a polygon from linked curves, the conversion of rounded,
// circle and conic frames into curves, exploding, and the curve polylines the chain is made of.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/circle_test_support.h"
#include "curves/circles/circle_construct.h"
#include "curves/conic_class.h"
#include "curves/line_class.h"
#include "curves/poly_curve_services.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "drafting/poly_class.h"
#include "math/matrix3d.h"

namespace {

// Compares each axis on its own, so the tolerance bounds the error per coordinate and not the
// distance. The default suits the stored points; display points are compared with a wider 1e-5.
void ExpectPt(const Pt3D& p, double x, double y, double z = 0, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

// A document and a running kernel: curves are sampled along their kernel edges.
class PolyCurvesTest : public circletest::CircleTest {
protected:
    // The line is in the document before Changed rebuilds it, so it can be linked to a polygon as
    // soon as it is returned.
    LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* l = new LineClass(a, b);
        DocEntities()->Add(l);
        l->Changed();
        return l;
    }
    // Does not call Changed: a frame gets its Width, Height and Radius only after this returns,
    // and the caller rebuilds once they are set.
    PolyClass* AddPolygon(uint8_t kind, std::vector<Pt3D> pts) {
        // An empty list passes a null pointer and a count of 0, because data() of an empty vector
        // need not be null.
        auto* p = new PolyClass(pts.empty() ? nullptr : pts.data(),
                                static_cast<int32_t>(pts.size()), Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        p->SetSubType(kind);
        DocEntities()->Add(p);
        return p;
    }
    // Starts without points, so the outline can only come from the links. They are added in the
    // order of the list, and the caller must call Changed before reading points.
    PolyClass* FromCurves(const std::vector<EntData*>& curves) {
        PolyClass* p = AddPolygon(kPolyFromCurves, {});
        for (EntData* c : curves)
            LinkMgr::AddLink(c, p, LINK_POLYGON, 0, 1);
        return p;
    }
};

TEST_F(PolyCurvesTest, FourLinesOneBackwardsChainIntoOneClosedOutline) {
    // The second line is stored from (4, 3) to (4, 0), so the chain has to take it from its end to
    // its start. The path is (0, 0), (4, 0), (4, 3), (0, 3), (0, 0): five points for four lines,
    // the first one repeated to close it.
    PolyClass* p = FromCurves({AddLine(Pt3D(0, 0, 0), Pt3D(4, 0, 0)),
                               AddLine(Pt3D(4, 3, 0), Pt3D(4, 0, 0)),  // drawn backwards
                               AddLine(Pt3D(4, 3, 0), Pt3D(0, 3, 0)),
                               AddLine(Pt3D(0, 3, 0), Pt3D(0, 0, 0))});
    ASSERT_EQ(p->Changed(), 1);
    ASSERT_EQ(p->GetNumPts(), 5);
    ExpectPt(p->Pts[1], 4, 0);
    ExpectPt(p->Pts[2], 4, 3);
    ExpectPt(p->Pts[4], 0, 0);
    EXPECT_EQ(p->NumDPts, 5) << "the outline is the chain";

    // The polygon follows its curves while they are linked.
    EntData* first = nullptr;
    // Index 1 gives the curve linked first, the bottom line, whose start is the polygon's first
    // point.
    ASSERT_TRUE(LINK_GetPLink(p->Links, LINK_POLYGON, 1, &first));
    // The point is written directly, so the line is rebuilt first and the polygon after it. The
    // last line still ends at (0, 0), so the two ends no longer meet; just the moved start is
    // checked.
    first->Pts[0] = Pt3D(-1, 0, 0);
    first->Changed();
    ASSERT_EQ(p->Changed(), 1);
    ExpectPt(p->Pts[0], -1, 0);
}

TEST_F(PolyCurvesTest, APolygonFromCurvesWithoutCurvesStillFollowsAMove) {
    LineClass* a = AddLine(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    LineClass* b = AddLine(Pt3D(2, 0, 0), Pt3D(0, 2, 0));
    LineClass* c = AddLine(Pt3D(0, 2, 0), Pt3D(0, 0, 0));
    PolyClass* p = FromCurves({a, b, c});
    ASSERT_EQ(p->Changed(), 1);
    ASSERT_EQ(p->GetNumPts(), 4);
    // The command ends: the links are cut, the polygon keeps its points.
    for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(b),
                       static_cast<EntData*>(c)})
        LinkMgr::Unlink(e, p);
    // The fourth row holds the translation, so (0, 0, 0) goes to (10, 0, 0).
    Matrix3D move;
    move.m[3][0] = 10;
    // With the links cut there are no curves left to chain, so the four stored points must survive
    // and move themselves. Changed is not called afterwards: the display points have to be up to
    // date when Transform returns.
    p->Transform(XFORM_ALL_POINTS, &move);
    ASSERT_EQ(p->GetNumPts(), 4);
    ExpectPt(p->Pts[0], 10, 0);
    ASSERT_GT(p->NumDPts, 0);
    ExpectPt(Pt3D(&p->DPts[0]), 10, 0, 0, 1e-5);
}

TEST_F(PolyCurvesTest, ARebuildWithoutPointsChangesNothing) {
    // Has points of its own but no links, so the 0 comes from the missing curves and not from an
    // empty polygon.
    PolyClass* none = AddPolygon(kPolyFromCurves, {Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    EXPECT_EQ(none->RebuildFromCurves(), 0) << "no curve linked";
    // A first linked entity that is no curve gives no chain.
    PolyClass* other = AddPolygon(kPolyPoints, {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)});
    // The polygon is linked ahead of a usable line, so the rebuild must give up at the first
    // entity instead of skipping to the line.
    PolyClass* p = FromCurves({other, AddLine(Pt3D(0, 0, 0), Pt3D(5, 0, 0))});
    // The point (7, 7) lies on neither linked entity, so a failed rebuild that cleared or replaced
    // the points would show. The temporary vector lives just until the end of this statement.
    p->AssignPts(std::vector<Pt3D>{Pt3D(7, 7, 0)}.data(), 1);
    EXPECT_EQ(p->RebuildFromCurves(), 0);
    ASSERT_EQ(p->GetNumPts(), 1);
    ExpectPt(p->Pts[0], 7, 7);
}

TEST_F(PolyCurvesTest, ARoundedFrameConvertsIntoFourLinesAndFourArcsOfItsStoredRadius) {
    PolyClass* p = AddPolygon(kPolyRoundedRect, {Pt3D(0, 0, 0)});
    p->Width = 10;
    p->Height = 4;
    // Larger than half the height, 4 / 2 = 2. The radius is not cut down to fit: the right side
    // runs from 2 - 3 = -1 to -2 + 3 = 1, against its direction, while the top still runs forwards
    // from -5 + 3 = -2 to 5 - 3 = 2.
    p->Radius = 3;
    p->Changed();
    std::vector<EntData*> out;
    ASSERT_EQ(p->ConvertToCurves(&out), 8);
    ASSERT_EQ(out.size(), 8u);
    struct Side {
        double x0, y0, x1, y1;
    };
    // Corners (-5, 2), (5, 2), (5, -2), (-5, -2): the short sides run backwards.
    const Side sides[4] = {{-2, 2, 2, 2}, {5, -1, 5, 1}, {2, -2, -2, -2}, {-5, 1, -5, -1}};
    // The result alternates: side i is at 2 * i and the arc that follows it at 2 * i + 1.
    for (int i = 0; i < 4; ++i) {
        auto* line = dynamic_cast<LineClass*>(out[2 * i]);
        ASSERT_NE(line, nullptr) << i;
        ExpectPt(line->Pts[0], sides[i].x0, sides[i].y0);
        ExpectPt(line->Pts[1], sides[i].x1, sides[i].y1);
        auto* arc = dynamic_cast<CircleClass*>(out[2 * i + 1]);
        ASSERT_NE(arc, nullptr) << i;
        EXPECT_NEAR(arc->GetRadius(), 3, 1e-9);
        EXPECT_NE(DocEntities()->Find(arc), nullptr) << "added to the document";
    }
    // The first arc runs from the end of the top side to the start of the right one.
    Pt3D centre;
    // The centre lies one radius in from the corner (5, 2) on both axes: (5 - 3, 2 - 3) = (2, -1).
    static_cast<CircleClass*>(out[1])->GetCenter(&centre);
    ExpectPt(centre, 2, -1);

    // Radius 0: the arcs are null entries.
    p->Radius = 0;
    // The count stays 8 so that sides and arcs keep their indices; whoever walks the list must
    // test the odd entries for null.
    ASSERT_EQ(p->ConvertToCurves(&out), 8);
    EXPECT_EQ(out[1], nullptr);
    EXPECT_NE(out[2], nullptr);
}

TEST_F(PolyCurvesTest, CircleAndConicFramesConvertAndOtherKindsGiveNothing) {
    PolyClass* circle = AddPolygon(kPolyFrameCircle, {Pt3D(1, 1, 0)});
    circle->Width = 10;
    circle->Height = 4;
    circle->Changed();
    std::vector<EntData*> out;
    ASSERT_EQ(circle->ConvertToCurves(&out), 1);
    auto* c = dynamic_cast<CircleClass*>(out[0]);
    ASSERT_NE(c, nullptr);
    // The circle takes half the smaller side: 4 / 2 = 2, not 10 / 2 = 5.
    EXPECT_NEAR(c->GetRadius(), 2, 1e-9);
    Pt3D centre;
    c->GetCenter(&centre);
    ExpectPt(centre, 1, 1);

    PolyClass* conic = AddPolygon(kPolyFrameConic, {Pt3D(0, 0, 0)});
    conic->Width = 4;
    conic->Height = 2;
    conic->KindParam = 0.5;
    conic->Changed();
    ASSERT_EQ(conic->ConvertToCurves(&out), 4);
    for (EntData* e : out)
        EXPECT_NE(dynamic_cast<ConicClass*>(e), nullptr);
    // The first quarter runs from the top side's middle to the right side's.
    auto* q = static_cast<ConicClass*>(out[0]);
    // Half the height of 2 above the centre, hence (0, 1).
    ExpectPt(q->Pts[0], 0, 1);

    PolyClass* rect = AddPolygon(kPolyFrameRect, {Pt3D(0, 0, 0)});
    rect->Width = 2;
    rect->Height = 2;
    // The vector still holds the four conics from above, so a kind that cannot be converted must
    // also empty it.
    EXPECT_EQ(rect->ConvertToCurves(&out), 0);
    EXPECT_TRUE(out.empty());
}

TEST_F(PolyCurvesTest, ExplodingGivesLinesOrCopiesOfTheLinkedCurves) {
    PolyClass* rect = AddPolygon(kPolyFrameRect, {Pt3D(0, 0, 0)});
    rect->Width = 4;
    rect->Height = 2;
    rect->Changed();
    qenList list;
    EXPECT_EQ(rect->ExplodeToCurveList(&list), 1);
    ASSERT_EQ(list.GetCount(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        auto* e = static_cast<EntData*>(list.GetItem(i));
        EXPECT_TRUE(e->IsType(QEN_LINE));
        EXPECT_EQ(DocEntities()->Find(e), nullptr) << "not in the document";
        // The entity is not in the document, so the caller of the explode has to delete it.
        delete e;
    }

    LineClass* a = AddLine(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
    LineClass* b = AddLine(Pt3D(3, 0, 0), Pt3D(0, 3, 0));
    LineClass* c = AddLine(Pt3D(0, 3, 0), Pt3D(0, 0, 0));
    PolyClass* p = FromCurves({a, b, c});
    p->Changed();
    qenList copies;
    p->ExplodeToCurveList(&copies);
    ASSERT_EQ(copies.GetCount(), 3);
    // The copies come in link order: the second starts where line b does, at (3, 0).
    ExpectPt(static_cast<EntData*>(copies.GetItem(1))->Pts[0], 3, 0);
    for (int32_t i = 0; i < 3; ++i)
        delete static_cast<EntData*>(copies.GetItem(i));
    // A polygon of an earlier command: its links are gone, nothing is exploded.
    for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(b),
                       static_cast<EntData*>(c)})
        LinkMgr::Unlink(e, p);
    // The polygon still has its chained points here, but a polygon of this kind explodes through
    // its links and not through its points.
    qenList later;
    p->ExplodeToCurveList(&later);
    EXPECT_EQ(later.GetCount(), 0);
}

TEST_F(PolyCurvesTest, SegmentListsArePutInOrderAndCurvesSampled) {
    // The points are a flat list, two for each segment, and the count passed on is that of points,
    // not of segments.
    struct Case {
        std::vector<Pt3D> pairs;
        size_t points;  // 0: no path
    };
    // The first case needs the last segment before the middle one, and the middle one turned
    // round: (0, 0), (1, 0), (1, 1), (2, 1). The second has a gap and gives an empty path. In the
    // third the later segment ends where the first starts, so it joins at the front.
    const Case cases[] = {
        {{Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 1, 0), Pt3D(1, 1, 0), Pt3D(1, 0, 0),
          Pt3D(1, 1, 0)},
         4},
        {{Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(5, 5, 0), Pt3D(6, 5, 0)}, 0},
        {{Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0)}, 3},
    };
    for (const Case& c : cases) {
        const auto path = Curves_OrderSegments(c.pairs.data(), static_cast<int32_t>(c.pairs.size()));
        EXPECT_EQ(path.size(), c.points);
        // Consecutive points one apart: each segment joins the path where it meets it.
        for (size_t i = 1; i < path.size(); ++i)
            EXPECT_NEAR((path[i] - path[i - 1]).Length(), 1, 1e-12);
    }
    // A circle is sampled with the count asked for, thinned where points lie on a line.
    const Pt3D cs[2] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0)};
    // The first point is the centre and the second lies on the circle, so the radius is 2.
    std::unique_ptr<CircleClass> circle(MakeCircleCenterPoint(cs));
    ASSERT_NE(circle, nullptr);
    const auto ring = Curves_PolyServices().Polyline(circle.get(), 30);
    ASSERT_EQ(ring.size(), 30u);
    for (const Pt3D& q : ring)
        EXPECT_NEAR(q.Length(), 2, 1e-9);
    // The middle point lies on the line between its neighbours and is dropped, whatever count is
    // asked for.
    LineClass straight(std::vector<Pt3D>{Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)}.data(), 3);
    EXPECT_EQ(Curves_PolyServices().Polyline(&straight, 30).size(), 2u);
}

}  // namespace
