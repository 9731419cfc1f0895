// NURBS data of faces: trimming loops closed, chained, ordered and wound; the records and loops
// of block, plate, cylinder and rational faces; the faces to write of an entity; a surface's own
// record with one edge in its parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "curves/splines/bspline_class.h"
#include "curves/curve_chains.h"
#include "curves/curve_class.h"
#include "curves/line_class.h"
#include "kernel/kernel_ids.h"
#include "kernel/exchange/nurbs_export.h"
#include "kernel/spline_surfaces.h"
#include "surfaces/face_nurbs_data.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

class FaceNurbsTest : public GeiTest {};

// A list of loops that frees its loops and curves.
struct LoopList {
    qenList list;
    // The lists store bare pointers, so a test that leaves early through an ASSERT still gives its
    // loops back here. Whoever deletes a loop by hand must also take it out of the list first, or
    // this destructor meets a dangling pointer.
    ~LoopList() { TrimLoops_Free(&list); }
    int32_t Count() const { return list.GetCount(); }
    qenList* Loop(int32_t i) { return static_cast<qenList*>(list.GetItem(i)); }
};

// One loop of curves that deletes what it still holds.
struct Loop {
    qenList list;
    // The list does not delete its items, so this loop does. It runs over what the list holds at
    // the end of the test, which includes a bridge curve appended by TrimLoop_Close.
    ~Loop() {
        for (int32_t i = 0; i < list.GetCount(); ++i)
            delete static_cast<EntData*>(list.GetItem(i));
    }
    void Line(Pt3D a, Pt3D b) { list.Append(new LineClass(a, b)); }
};

// The list hands back untyped pointers and the cast checks nothing, so the loop must hold
// entities. The outer list of a LoopList holds qenList items and must go through Loop(i) instead.
EntData* At(qenList* loop, int32_t i) {
    return static_cast<EntData*>(loop->GetItem(i));
}

// Each curve starts where the one before it ends, and the last ends at the first's start.
void ExpectChained(qenList* loop, double tol = 1e-6) {
    const int32_t n = loop->GetCount();
    for (int32_t i = 0; i < n; ++i) {
        Pt3D s1, e1, s2, e2;
        ASSERT_TRUE(CurveEnds(At(loop, i), &s1, &e1));
        // The modulo pairs the last curve with the first, which is the check that the chain
        // closes.
        ASSERT_TRUE(CurveEnds(At(loop, (i + 1) % n), &s2, &e2));
        EXPECT_LT((e1 - s2).Length(), tol) << "curve " << i;
    }
}

// Twice the signed area of the polygon through the curves' sampled points (positive
// counterclockwise seen from +z).
double SignedArea(qenList* loop) {
    std::vector<Pt3D> pts;
    for (int32_t i = 0; i < loop->GetCount(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(At(loop, i));
        // The samples stop at 7/8 because the end of a curve is the start of the next one. This
        // holds only for a chained loop whose curves all run the same way round.
        for (int k = 0; k < 8; ++k) {
            Pt3D p;
            c->Evaluate(1, k / 8.0, &p, nullptr);
            pts.push_back(p);
        }
    }
    double a = 0.0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Pt3D& p = pts[i];
        const Pt3D& q = pts[(i + 1) % pts.size()];
        // Cross product of neighbouring points. For the unit square the four corners add 0, 1, 1
        // and 0.
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

// Takes 17 samples per curve, both ends included. Straight curves get exact bounds, but an arc
// whose extreme falls between two samples comes out slightly small. An empty loop leaves low at
// 1e12 and high at -1e12, so low exceeds high.
void Bounds(qenList* loop, Pt3D* low, Pt3D* high) {
    *low = Pt3D(1e12, 1e12, 1e12);
    *high = Pt3D(-1e12, -1e12, -1e12);
    for (int32_t i = 0; i < loop->GetCount(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(At(loop, i));
        for (int k = 0; k <= 16; ++k) {
            Pt3D p;
            c->Evaluate(1, k / 16.0, &p, nullptr);
            *low = Pt3D(std::min(low->x, p.x), std::min(low->y, p.y), std::min(low->z, p.z));
            *high = Pt3D(std::max(high->x, p.x), std::max(high->y, p.y), std::max(high->z, p.z));
        }
    }
}

BodyData* MakeBlock(Pt3D a, Pt3D b) {
    BodyData* body = nullptr;
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
    return body;
}

BodyData* MakeCylinder(Pt3D a, Pt3D b, double r) {
    BodyData* body = nullptr;
    // The same radius at both ends makes the cone a cylinder.
    EXPECT_TRUE(KernelMakeCylinderCone(a, b, r, r, &body).ok());
    return body;
}

// Takes over both operands and deletes them whether or not the operation worked, so callers can
// pass freshly made bodies directly and must not use them afterwards. The result belongs to the
// caller.
BodyData* Combine(KernelBooleanOp op, BodyData* a, BodyData* b) {
    BodyData* out = nullptr;
    EXPECT_TRUE(KernelBoolean(op, a, b, &out).ok());
    GEI_DeleteAcisEntity(a);
    GEI_DeleteAcisEntity(b);
    return out;
}

// The face of the body whose every corner of its loop lies at the given z, and that spans the
// given x and y extents; 0 when none.
int32_t FaceAtZ(BodyData* body, double z, double width, double depth) {
    // Faces are numbered from 1, which leaves 0 free to mean that none was found.
    for (int32_t f = 1; f <= KernelCount(body, KernelKind::Face); ++f) {
        BodyData* s = nullptr;
        if (!KernelSheetFromFace(body, f, &s).ok())
            continue;
        Pt3D lo, hi;
        const bool boxed = KernelBodyBox(s, &lo, &hi) == 1;
        // The sheet is a temporary body made just for measuring. It is deleted before the
        // comparison so that the early return does not leak it.
        GEI_DeleteAcisEntity(s);
        // Both z limits must match, which rules out upright faces. On the block from (0, 0, 0) to
        // (2, 3, 4), asking for z = 4 with extents 2 and 3 rejects the bottom at z = 0 and the
        // sides, which run from 0 to 4. Width is along x and depth along y, so swapping them finds
        // nothing.
        if (boxed && std::fabs(lo.z - z) < 1e-6 && std::fabs(hi.z - z) < 1e-6 &&
            std::fabs(hi.x - lo.x - width) < 1e-6 && std::fabs(hi.y - lo.y - depth) < 1e-6)
            return f;
    }
    return 0;
}

}  // namespace

TEST_F(FaceNurbsTest, LoopsAreClosedAcrossOneGapAndIsolatedCurvesDropped) {
    const Pt3D a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
    struct Case {
        const char* name;
        int extra;  // 0 a closed square, 1 one side missing, 2/3: closed plus that many
                    // isolated curves (2 = one, 3 = two)
        int16_t lenient;
        int16_t result;
        // Curves left in the list afterwards. The refused case keeps all six, the square and both
        // strays, so a refusal must not drop some of them.
        int32_t count;
        bool closed;
    } cases[] = {
        {"closed square stays", 0, 0, 1, 4, true},
        {"one gap bridged", 1, 0, 1, 4, true},
        {"one isolated curve dropped", 2, 0, 1, 4, true},
        {"two isolated curves refused", 3, 0, 0, 6, false},
        {"two isolated curves dropped when lenient", 3, 1, 1, 4, true},
    };
    for (const Case& k : cases) {
        Loop loop;
        loop.Line(a, b);
        loop.Line(b, c);
        loop.Line(c, d);
        // The missing side goes from d to a, so a and d are the two free ends. With three sides
        // present, the bridge lands at index 3.
        if (k.extra != 1)
            loop.Line(d, a);
        if (k.extra >= 2)
            loop.Line(Pt3D(5, 5, 0), Pt3D(6, 5, 0));
        if (k.extra == 3)
            loop.Line(Pt3D(5, 7, 0), Pt3D(6, 8, 0));
        EXPECT_EQ(TrimLoop_Close(&loop.list, k.lenient), k.result) << k.name;
        EXPECT_EQ(loop.list.GetCount(), k.count) << k.name;
        EXPECT_EQ(IsClosedChain(&loop.list, nullptr) != 0, k.closed) << k.name;
        if (k.extra == 1) {
            // The bridge is a straight B-spline between the two free ends.
            auto* bridge = dynamic_cast<BSplClass*>(At(&loop.list, 3));
            ASSERT_NE(bridge, nullptr);
            Pt3D s, e, mid;
            ASSERT_TRUE(CurveEnds(bridge, &s, &e));
            // The bridge may run either way, so each end is compared with both corners. These two
            // checks alone would accept a bridge with both ends at one corner; the midpoint (0,
            // 0.5) below rules that out.
            EXPECT_LT(std::min((s - a).Length(), (s - d).Length()), 1e-9);
            EXPECT_LT(std::min((e - a).Length(), (e - d).Length()), 1e-9);
            bridge->Evaluate(1, 0.5, &mid, nullptr);
            EXPECT_NEAR(mid.x, 0.0, 1e-9);
            EXPECT_NEAR(mid.y, 0.5, 1e-9);
        }
    }

    // Ends within 0.005 touch; more than that apart they are free. Four free ends stay open.
    Loop near;
    near.Line(a, b);
    // Starts 0.004 from b, inside the tolerance, so b counts as joined. No other curve reaches a.
    near.Line(Pt3D(1.004, 0, 0), c);
    EXPECT_EQ(TrimLoop_IsFreeEnd(&near.list, b, 0), 0);
    EXPECT_EQ(TrimLoop_IsFreeEnd(&near.list, a, 0), 1);
    Loop open;
    open.Line(a, b);
    open.Line(b, c);
    open.Line(Pt3D(3, 0, 0), Pt3D(4, 0, 0));
    open.Line(Pt3D(4, 0, 0), Pt3D(4, 1, 0));
    // The free ends are a, c, (3, 0, 0) and (4, 1, 0), left by two separate chains. The result is
    // 1 although the loop stays open, so 1 does not prove closure; IsClosedChain does.
    EXPECT_EQ(TrimLoop_Close(&open.list, 0), 1);
    EXPECT_EQ(open.list.GetCount(), 4);
}

TEST_F(FaceNurbsTest, OuterLoopGoesLastWoundAgainstItsHoles) {
    // Given outer first, both counterclockwise.
    LoopList loops;
    auto* outer = new qenList();
    // release() hands each side to the list, and from there to whichever LoopList holds the loop
    // at the end.
    for (auto& s : SquareSides(0, 0, 5)) outer->Append(s.release());
    auto* hole = new qenList();
    for (auto& s : SquareSides(2, 2, 1)) hole->Append(s.release());
    loops.list.Append(outer);
    loops.list.Append(hole);
    EXPECT_EQ(TrimLoop_IsBackward(outer), 0);

    LoopList ordered;
    TrimLoops_Order(&loops.list, &ordered.list);
    // The old lists go; their curves now belong to the new ones.
    delete outer;
    delete hole;
    // Without this the destructor of loops would free the two lists deleted just above.
    loops.list.RemoveAll(0, 0);
    ASSERT_EQ(ordered.Count(), 2);
    qenList* first = ordered.Loop(0);
    qenList* last = ordered.Loop(1);
    Pt3D lo, hi;
    Bounds(last, &lo, &hi);
    EXPECT_NEAR(lo.x, 0.0, 1e-9);
    EXPECT_NEAR(hi.x, 5.0, 1e-9);
    // The hole was given counterclockwise, so it had to be reversed. The chain check below matters
    // for that: turning each curve round without also reversing their order in the list would
    // break the chain.
    EXPECT_LT(SignedArea(first), 0.0);  // the hole clockwise (normal -z)
    EXPECT_GT(SignedArea(last), 0.0);
    ExpectChained(first);
    ExpectChained(last);
}

TEST_F(FaceNurbsTest, BlockSideGivesOneLoopInsideTheMarginedSquare) {
    auto block = Holding(MakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4)));
    BodyData* body = GEI_GetEntity(block.get());
    const int32_t top = FaceAtZ(body, 4.0, 2.0, 3.0);
    ASSERT_GT(top, 0);
    SplineSurfData record;
    LoopList loops2D, loops3D;
    // The 3D list comes before the 2D one. Both have the same type, so swapping them would
    // compile.
    ASSERT_EQ(GEI_FaceTrimData(KernelRef{body, KernelKind::Face, top}, &record, &loops3D.list,
                               &loops2D.list),
              1);
    EXPECT_DOUBLE_EQ(record.knotsU.front(), 0.0);
    EXPECT_DOUBLE_EQ(record.knotsU.back(), 1.0);
    EXPECT_DOUBLE_EQ(record.knotsV.front(), 0.0);
    EXPECT_DOUBLE_EQ(record.knotsV.back(), 1.0);
    for (const Pt3D& p : record.points) EXPECT_NEAR(p.z, 4.0, 1e-9);

    ASSERT_EQ(loops2D.Count(), 1);
    qenList* loop = loops2D.Loop(0);
    EXPECT_EQ(loop->GetCount(), 4);
    ExpectChained(loop);
    EXPECT_GT(SignedArea(loop), 0.0);
    Pt3D lo, hi;
    Bounds(loop, &lo, &hi);
    EXPECT_NEAR(lo.x, 0.1, 1e-6);
    EXPECT_NEAR(lo.y, 0.1, 1e-6);
    // The longer side, 3, fills 0.1 to 0.9, and the shorter side uses the same scale of 0.8 / 3.
    // Max and min are used because either parameter may run along the longer side.
    EXPECT_NEAR(std::max(hi.x, hi.y), 0.9, 1e-6);
    EXPECT_NEAR(std::min(hi.x, hi.y), 0.1 + 0.8 * 2.0 / 3.0, 1e-6);  // 0.6333
    EXPECT_NEAR(lo.z, 0.0, 1e-9);
    EXPECT_NEAR(hi.z, 0.0, 1e-9);

    ASSERT_EQ(loops3D.Count(), 1);
    EXPECT_EQ(loops3D.Loop(0)->GetCount(), 4);
    // The 3D loop stays in model coordinates: z = 4 and the real sizes 2 and 3, without margin or
    // scaling.
    Bounds(loops3D.Loop(0), &lo, &hi);
    EXPECT_NEAR(lo.z, 4.0, 1e-9);
    EXPECT_NEAR(hi.x - lo.x, 2.0, 1e-9);
    EXPECT_NEAR(hi.y - lo.y, 3.0, 1e-9);
    // The entity's own face is untouched.
    EXPECT_EQ(KernelFaceSurfaceKind(KernelRef{body, KernelKind::Face, top}), kNurbsSurfPlane);
}

TEST_F(FaceNurbsTest, PlateWithARoundHoleGivesTheHoleFirstWoundOppositely) {
    // The cylinder runs from z = -1 to 2, past both sides of the plate, so the hole goes right
    // through and no end cap coincides with a plate face.
    BodyData* plate = Combine(KernelBooleanOp::Subtract, MakeBlock(Pt3D(0, 0, 0), Pt3D(4, 2, 1)),
                              MakeCylinder(Pt3D(1, 1, -1), Pt3D(1, 1, 2), 0.5));
    auto entity = Holding(plate);
    BodyData* body = GEI_GetEntity(entity.get());
    // The hole lies inside the outline, so the box of the top face is still 4 by 2.
    const int32_t top = FaceAtZ(body, 1.0, 4.0, 2.0);
    ASSERT_GT(top, 0);
    SplineSurfData record;
    LoopList loops2D, loops3D;
    ASSERT_EQ(GEI_FaceTrimData(KernelRef{body, KernelKind::Face, top}, &record, &loops3D.list,
                               &loops2D.list),
              1);
    ASSERT_EQ(loops2D.Count(), 2);
    qenList* hole = loops2D.Loop(0);
    qenList* outer = loops2D.Loop(1);
    EXPECT_EQ(outer->GetCount(), 4);
    EXPECT_LT(SignedArea(hole), 0.0);
    EXPECT_GT(SignedArea(outer), 0.0);
    ExpectChained(hole);
    ExpectChained(outer);
    // The hole: radius 0.5 of the longer side 4 mapped by 0.8 / 4, centred at (0.3, 0.3).
    Pt3D lo, hi;
    Bounds(hole, &lo, &hi);
    // Scale 0.8 / 4 = 0.2: the centre at 1 goes to 0.1 + 1 * 0.2 = 0.3 and the radius 0.5 to 0.1,
    // so the hole spans 0.2 to 0.4. The tolerance is wider than for straight loops because Bounds
    // samples the arcs.
    EXPECT_NEAR(lo.x, 0.3 - 0.1, 1e-3);
    EXPECT_NEAR(hi.x, 0.3 + 0.1, 1e-3);
    EXPECT_NEAR(lo.y, 0.3 - 0.1, 1e-3);
    EXPECT_EQ(loops3D.Count(), 2);
}

TEST_F(FaceNurbsTest, CylinderFaceOfTwoLinesAndTwoArcsIsUntrimmed) {
    // Half a cylinder: the curved face is bounded by two lines and two half circles.
    BodyData* half = Combine(KernelBooleanOp::Intersect,
                             MakeCylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1.0),
                             MakeBlock(Pt3D(-2, -2, -1), Pt3D(0, 2, 3)));
    auto entity = Holding(half);
    BodyData* body = GEI_GetEntity(entity.get());
    int32_t curved = 0;
    // A cylinder is reported as the cone kind. The flat cut and the two half discs are planes, so
    // one face matches.
    for (int32_t f = 1; f <= KernelCount(body, KernelKind::Face); ++f)
        if (KernelFaceSurfaceKind(KernelRef{body, KernelKind::Face, f}) == kNurbsSurfCone)
            curved = f;
    ASSERT_GT(curved, 0);
    SplineSurfData record;
    LoopList loops2D;
    ASSERT_EQ(GEI_FaceTrimData(KernelRef{body, KernelKind::Face, curved}, &record, nullptr,
                               &loops2D.list),
              1);
    // Untrimmed: the loop is the border of the unit square.
    ASSERT_EQ(loops2D.Count(), 1);
    EXPECT_EQ(loops2D.Loop(0)->GetCount(), 4);
    Pt3D lo, hi;
    Bounds(loops2D.Loop(0), &lo, &hi);
    // The loop reaches 0 and 1 exactly, without the 0.1 margin that the trimmed plane faces get.
    EXPECT_NEAR(lo.x, 0.0, 1e-9);
    EXPECT_NEAR(lo.y, 0.0, 1e-9);
    EXPECT_NEAR(hi.x, 1.0, 1e-9);
    EXPECT_NEAR(hi.y, 1.0, 1e-9);
    ExpectChained(loops2D.Loop(0));
    EXPECT_GT(SignedArea(loops2D.Loop(0)), 0.0);
}

TEST_F(FaceNurbsTest, RationalFaceExportsWeightedPoints) {
    SplineSurfData arc;
    arc.rationalU = arc.rationalV = 1;
    arc.nu = 3;
    arc.nv = 2;
    arc.degreeU = 2;
    arc.degreeV = 1;
    // Each knot count is points plus degree plus 1: 3 + 2 + 1 = 6 along u and 2 + 1 + 1 = 4 along
    // v.
    arc.knotsU = {0, 0, 0, 1, 1, 1};
    arc.knotsV = {0, 0, 1, 1};
    arc.knotCountU = 6;
    arc.knotCountV = 4;
    // v runs fastest: the points come in pairs at z = 0 and z = 2, one pair for each u position.
    // The weights follow the same order.
    arc.points = {Pt3D(1, 0, 0), Pt3D(1, 0, 2), Pt3D(1, 1, 0),
                  Pt3D(1, 1, 2), Pt3D(0, 1, 0), Pt3D(0, 1, 2)};
    arc.weights = {1, 1, 0.7071, 0.7071, 1, 1};
    BodyData* sheet = nullptr;
    ASSERT_TRUE(KernelSplineSheetFromRecord(arc, &sheet).ok());
    auto entity = Holding(sheet);
    SplineSurfData record;
    LoopList loops2D;
    ASSERT_EQ(GEI_FaceTrimData(KernelRef{GEI_GetEntity(entity.get()), KernelKind::Face, 1},
                               &record, nullptr, &loops2D.list),
              1);
    ASSERT_EQ(record.points.size(), arc.points.size());
    for (size_t k = 0; k < arc.points.size(); ++k) {
        EXPECT_NEAR(record.weights[k], arc.weights[k], 1e-12);
        // The input points are unweighted and the exported ones are multiplied by their weight:
        // (1, 1, 2) with 0.7071 becomes (0.7071, 0.7071, 1.4142). A reader that wants plain
        // positions must divide by the weight.
        EXPECT_NEAR(record.points[k].x, arc.points[k].x * arc.weights[k], 1e-12);
        EXPECT_NEAR(record.points[k].y, arc.points[k].y * arc.weights[k], 1e-12);
        EXPECT_NEAR(record.points[k].z, arc.points[k].z * arc.weights[k], 1e-12);
    }
    EXPECT_EQ(loops2D.Count(), 1);
}

TEST_F(FaceNurbsTest, EntityFacesToWriteAndFailedFacesLeaveTheListsAlone) {
    auto block = Holding(MakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4)));
    NurbsFaceSet faces;
    ASSERT_EQ(GEI_FaceToNurbsData(block.get(), &faces), 1);
    ASSERT_EQ(faces.faces.size(), 6u);
    for (const KernelRef& face : faces.faces) {
        SplineSurfData record;
        LoopList loops2D, loops3D;
        ASSERT_EQ(GEI_FaceTrimData(face, &record, &loops3D.list, &loops2D.list), 1);
        ASSERT_EQ(loops2D.Count(), 1);
        Pt3D lo, hi;
        Bounds(loops2D.Loop(0), &lo, &hi);
        // The faces of this set fill the unit square, whereas the top face taken directly from the
        // same kind of block had a loop from 0.1 to 0.9.
        EXPECT_NEAR(lo.x, 0.0, 1e-9);
        EXPECT_NEAR(hi.y, 1.0, 1e-9);
        EXPECT_EQ(loops3D.Count(), 1);
    }
    ASurfClass empty;
    EXPECT_EQ(GEI_FaceToNurbsData(&empty, &faces), 0);
    // The failed call leaves the six faces of the earlier one in place.
    EXPECT_EQ(faces.faces.size(), 6u);

    // A face that cannot be read: 0, the record and the lists as they were.
    SplineSurfData record;
    // An arbitrary mark, like the empty loop added below, that shows whether the failing call
    // wrote to its outputs.
    record.nu = 7;
    LoopList loops2D, loops3D;
    loops2D.list.Append(new qenList());
    EXPECT_EQ(GEI_FaceTrimData(KernelRef{}, &record, &loops3D.list, &loops2D.list), 0);
    EXPECT_EQ(record.nu, 7);
    EXPECT_EQ(loops2D.Count(), 1);
    EXPECT_EQ(loops3D.Count(), 0);
}

TEST_F(FaceNurbsTest, SurfaceRecordInItsOwnParametersAndOneEdgeCurve) {
    auto sheet = Holding(SquareSheet(0, 0, 2));
    // Moves the sheet so that the record has to show the moved position: every control point must
    // lie at x = 5 or beyond.
    ASSERT_EQ(GEI_MoveEntity(sheet.get(), Pt3D(5, 0, 0)), 1);
    SplineSurfData record;
    // A non-null junk value, so that the null check below proves the call wrote the pointer. It
    // must never be dereferenced or deleted.
    EntData* curve = reinterpret_cast<EntData*>(0x1);
    ASSERT_EQ(GEI_SurfaceToNurbs(sheet.get(), &record, -1, &curve), 1);
    EXPECT_EQ(curve, nullptr);
    ASSERT_FALSE(record.points.empty());
    for (const Pt3D& p : record.points) EXPECT_GE(p.x, 5.0 - 1e-9);
    // These limits are read before the second call refills the record, and they serve as the range
    // the edge curve must stay in. They are not assumed to be 0 and 1.
    const double u0 = record.knotsU.front(), u1 = record.knotsU.back();
    const double v0 = record.knotsV.front(), v1 = record.knotsV.back();

    BodyData* body = GEI_GetEntity(sheet.get());
    const int32_t id = GEI_GetEntityId(KernelRef{body, KernelKind::Edge, 1});
    ASSERT_GT(id, 0);
    ASSERT_EQ(GEI_SurfaceToNurbs(sheet.get(), &record, id, &curve), 1);
    ASSERT_NE(curve, nullptr);
    // The curve belongs to the caller. The list below just lends it to Bounds and does not free
    // it.
    std::unique_ptr<EntData> owned(curve);
    qenList one;
    one.Append(curve);
    Pt3D lo, hi;
    Bounds(&one, &lo, &hi);
    EXPECT_NEAR(lo.z, 0.0, 1e-9);
    EXPECT_NEAR(hi.z, 0.0, 1e-9);
    EXPECT_GE(lo.x, u0 - 1e-9);
    EXPECT_LE(hi.x, u1 + 1e-9);
    EXPECT_GE(lo.y, v0 - 1e-9);
    EXPECT_LE(hi.y, v1 + 1e-9);
    // One side of the square: constant in one parameter.
    EXPECT_TRUE(std::fabs(hi.x - lo.x) < 1e-9 || std::fabs(hi.y - lo.y) < 1e-9);

    // An id the face does not have: still 1, no curve.
    ASSERT_EQ(GEI_SurfaceToNurbs(sheet.get(), &record, 987654, &curve), 1);
    EXPECT_EQ(curve, nullptr);
    ASurfClass empty;
    EXPECT_EQ(GEI_SurfaceToNurbs(&empty, &record, -1, &curve), 0);
}
