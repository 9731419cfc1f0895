// Curve makers and curve extraction: reference axes, ellipse and arc curves, iso-curves,
// check reports and reversal.
#include "model/model_test_support.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "curves/acurve_class.h"
#include "curves/curve_class.h"
#include "curves/curve_makers.h"
#include "curves/line_class.h"
#include "kernel/queries/body_queries.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/queries/kernel_pick.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/sat/sat_body.h"
#include "kernel/sat/sat_tokens.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A degree-1 B-spline (0,0,0) - (1,0,0) - (1,1,0): a kink at its middle knot, as a lone edge.
BodyData* KinkedSplineEdge() {
    // Three poles of degree 1 make two straight pieces that meet at the middle pole. The knot 0.5
    // occurs once, so the curve is continuous there but its direction jumps from +x to +y.
    const Pt3D poles[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)};
    const double knots[5] = {0.0, 0.0, 0.5, 1.0, 1.0};  // the full form: n + degree + 1
    BodyData* wire = nullptr;
    EXPECT_EQ(KernelMakeNurbsWire(1, 0, 3, 5, knots, poles, nullptr, &wire), 1);
    BodyData* edge = nullptr;
    // The edge is copied out of the wire before the wire is deleted, so the result is a body of
    // its own that outlives the wire. The caller takes it over.
    EXPECT_TRUE(KernelCopyEntity(KernelRef{wire, KernelKind::Edge, 1}, &edge).ok());
    GEI_DeleteAcisEntity(wire);
    return edge;
}

// A straight edge whose end vertex lies far from its curve: an edge saved on its own in a SAT
// text (loose edges are read as they are, without repairs), the line along x from the origin
// over the range 0 to 1, its end vertex at (5, 5, 5).
BodyData* EdgeWithStrayVertex() {
    // A $n refers to a record by its position, counted from 0 at the edge line, and $-1 refers to
    // none. The edge therefore starts at vertex $1 with parameter 0, ends at vertex $3 with
    // parameter 1 and lies on curve $5. Vertex $3 takes its place from point $4, which is (5, 5,
    // 5), while the line at parameter 1 is at (1, 0, 0). Adding or moving a record means
    // renumbering these references.
    static const char kText[] =
        "700 0 1 0 \n"
        "6 Zandor 11 ACIS 7.0 NT 24 Thu Jan 01 00:00:00 1970 \n"
        "25.4 1e-07 1e-10 \n"
        "edge $-1 -1 $-1 $1 0 $3 1 $-1 $5 forward @7 unknown #\n"
        "vertex $-1 -1 $-1 $0 $2 #\n"
        "point $-1 -1 $-1 0 0 0 #\n"
        "vertex $-1 -1 $-1 $0 $4 #\n"
        "point $-1 -1 $-1 5 5 5 #\n"
        "straight-curve $-1 -1 $-1 0 0 0 1 0 0 I I #\n"
        "End-of-ACIS-data\n";
    SatFile file;
    std::string error;
    // The length leaves out the terminating zero that sizeof counts for a string literal.
    EXPECT_TRUE(SatParse(kText, sizeof kText - 1, file, error)) << error;
    std::vector<std::string> others;
    std::vector<SatReadBody> loose = SatReadTopShapes(file, &others);
    EXPECT_EQ(loose.size(), 1u);
    // The ASSERT macros need a function returning void, so this helper can only record the failure
    // and must leave by itself before front() is called on an empty vector.
    if (loose.empty())
        return nullptr;
    EXPECT_NE(loose.front().body, nullptr) << loose.front().message;
    return loose.front().body;
}

// Wraps a maker's raw result at once, so that the curve is deleted even when a later ASSERT leaves
// the test early.
std::unique_ptr<EntData> Own(EntData* e) {
    return std::unique_ptr<EntData>(e);
}

} // namespace

TEST(KernelCurveRules, ReferenceAxis) {
    struct Case {
        Pt3D normal, axis;
    };
    // The limit 1/64 is 0.015625, so 0.01 and 0.02 lie on either side of it. Below it the axis is
    // y cross normal: (0, 1, 0) x (0.01, 0, 1) = (1, 0, -0.01). Above it the axis is z cross
    // normal: (0, 0, 1) x (0.02, 0, 1) = (0, 0.02, 0), which has the direction (0, 1, 0).
    const Case cases[] = {
        {Pt3D(0, 0, 1), Pt3D(1, 0, 0)},
        {Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
        {Pt3D(0, 0, -1), Pt3D(-1, 0, 0)},
        {Pt3D(0.01, 0, 1), Pt3D(1, 0, -0.01)},  // below 1/64: the y axis rule
        {Pt3D(0.02, 0, 1), Pt3D(0, 1, 0)},      // at or above 1/64: the z axis rule
    };
    for (const Case& c : cases) {
        Pt3D first, second;
        GEI_ReferenceAxis(c.normal, &first, &second);
        Pt3D expected = c.axis;
        // The table gives directions only. For example, (1, 0, -0.01) is slightly longer than 1
        // and has to be scaled before it is compared with the unit axis.
        expected.Normalize();
        EXPECT_NEAR(first.x, expected.x, 1e-6);
        EXPECT_NEAR(first.y, expected.y, 1e-6);
        EXPECT_NEAR(first.z, expected.z, 1e-6);
        EXPECT_NEAR(second.Length(), 1.0, 1e-9);
    }
}

TEST(KernelCurveRules, CheckStatusTable) {
    struct Case {
        std::vector<int16_t> statuses;
        int16_t result, text;
    };
    // Each row holds the statuses, the result and the text number. The first status that stands
    // for a fault decides: {3, 0} gives 3 and {0, 3} gives 2. The statuses 7, 99 and 1 are passed
    // over, so that row ends like the empty list with 1 and 0. In the fault rows the text number
    // is the result plus 14.
    const Case cases[] = {
        {{}, 1, 0},          {{3, 0}, 3, 17},  {{0, 3}, 2, 16}, {{4}, 4, 18},
        {{5}, 5, 19},        {{6}, 6, 20},     {{9}, 7, 21},    {{10}, 8, 22},
        {{11}, 9, 23},       {{12}, 10, 24},   {{7, 99, 1}, 1, 0}, {{12, 8}, 10, 24},
    };
    for (const Case& c : cases) {
        // Preset to a value no row expects, so a call that leaves the text unset fails even in the
        // rows that expect 0.
        int16_t text = -1;
        EXPECT_EQ(GEI_CheckStatusResult(c.statuses.data(), static_cast<int32_t>(c.statuses.size()),
                                        &text),
                  c.result);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(GeiTest, ArcsStartAtTheReferenceAxis) {
    EntData* made = nullptr;
    ASSERT_EQ(GEI_MakeEllipseArcCurve(&made, Pt3D(1, 1, 0), Pt3D(0, 0, 1), 2, 0, kPi / 2), 1);
    auto arc = Own(made);
    ASSERT_EQ(made->Header.typeCode, QEN_CIRCLE);
    Pt3D first, last;
    ASSERT_TRUE(static_cast<CurveClass*>(made)->Evaluate(1, 0.0, &first, nullptr));
    // Evaluate is given a fraction of the curve's range here, not an angle: 1.0 is the end of the
    // arc, at pi/2. With centre (1, 1, 0) and radius 2 that is (1, 3, 0).
    ASSERT_TRUE(static_cast<CurveClass*>(made)->Evaluate(1, 1.0, &last, nullptr));
    EXPECT_NEAR(first.x, 3.0, 1e-9);  // +x from the centre
    EXPECT_NEAR(first.y, 1.0, 1e-9);
    EXPECT_NEAR(last.x, 1.0, 1e-9);  // then +y
    EXPECT_NEAR(last.y, 3.0, 1e-9);
    Pt3D centre, major, normal;
    double ratio, start, end;
    ASSERT_EQ(GEI_GetEllipseParams(GEI_GetEdge(made), nullptr, &centre, &major, &normal, &ratio,
                                   &start, &end),
              1);
    EXPECT_NEAR(end - start, kPi / 2, 1e-12);
    EXPECT_NEAR(normal.z, 1.0, 1e-12);

    ASSERT_EQ(GEI_MakeCircleArcCurve(&made, Pt3D(), Pt3D(1, 0, 0), 1), 1);
    // The variable made is reused for the next curve. The first arc stays alive through its own
    // owner, and both are deleted at the end of the test.
    auto circle = Own(made);
    ASSERT_EQ(GEI_GetEllipseParams(GEI_GetEdge(made), nullptr, &centre, &major, &normal, &ratio,
                                   &start, &end),
              1);
    EXPECT_NEAR(major.y, 1.0, 1e-12);  // the reference axis of (1, 0, 0)
    EXPECT_NEAR(end - start, 2 * kPi, 1e-12);

    // Zero radius or ratio, or no normal: nothing made and no kernel call.
    EXPECT_EQ(GEI_MakeEllipseArcCurve(&made, Pt3D(), Pt3D(0, 0, 1), 0, 0, 1), 0);
    // Before the call this still pointed to the circle, so null shows that a refused call clears
    // the output. The circle itself belongs to its owner and is not lost.
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(GEI_MakeEllipseCurve(&made, Pt3D(), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0, 0, 1), 0);
    EXPECT_EQ(GEI_MakeEllipseCurve(&made, Pt3D(), Pt3D(), Pt3D(1, 0, 0), 1, 0, 1), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
    // A failed arc is reported; a failed ellipse is not.
    EXPECT_EQ(GEI_MakeEllipseArcCurve(&made, Pt3D(), Pt3D(0, 0, 1), 1, 2, 1), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    // The major axis is parallel to the normal, so it cannot lie in the plane of the ellipse. The
    // message count runs on through the test, and staying at 1 means that this failure added
    // nothing.
    EXPECT_EQ(GEI_MakeEllipseCurve(&made, Pt3D(), Pt3D(0, 0, 1), Pt3D(0, 0, 3), 0.5, 0, 1), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
}

TEST_F(GeiTest, EllipseFrames) {
    struct Case {
        Pt3D normal, major;
        double ratio;
        Pt3D atQuarter;  // the point at parameter pi/2 relative to the centre
    };
    // The point at pi/2 is normal cross major, times the ratio. In the third row (1, 0, 0) x (0,
    // 0, 3) = (0, -3, 0), and a third of that is (0, -1, 0). The sign fixes the direction in which
    // the parameter runs.
    const Case cases[] = {
        {Pt3D(0, 0, 1), Pt3D(2, 0, 0), 0.5, Pt3D(0, 1, 0)},
        {Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2.0, Pt3D(0, 2, 0)},  // minor above major
        {Pt3D(1, 0, 0), Pt3D(0, 0, 3), 1.0 / 3.0, Pt3D(0, -1, 0)},
        {Pt3D(0, 1, 0), Pt3D(1, 0, 0), 0.25, Pt3D(0, 0, -0.25)},
    };
    for (const Case& c : cases) {
        EntData* made = nullptr;
        ASSERT_EQ(GEI_MakeEllipseCurve(&made, Pt3D(), c.normal, c.major, c.ratio, 0, kPi / 2), 1);
        auto owner = Own(made);
        ASSERT_EQ(made->Header.typeCode, QEN_ELLIPSE);
        Pt3D first, last;
        ASSERT_TRUE(static_cast<CurveClass*>(made)->Evaluate(1, 0.0, &first, nullptr));
        ASSERT_TRUE(static_cast<CurveClass*>(made)->Evaluate(1, 1.0, &last, nullptr));
        EXPECT_NEAR(first.x, c.major.x, 1e-9);
        EXPECT_NEAR(first.y, c.major.y, 1e-9);
        EXPECT_NEAR(first.z, c.major.z, 1e-9);
        EXPECT_NEAR(last.x, c.atQuarter.x, 1e-9);
        EXPECT_NEAR(last.y, c.atQuarter.y, 1e-9);
        EXPECT_NEAR(last.z, c.atQuarter.z, 1e-9);
    }
    // A full ellipse from a range of 2 pi.
    EntData* full = nullptr;
    ASSERT_EQ(GEI_MakeEllipseCurve(&full, Pt3D(), Pt3D(0, 0, 1), Pt3D(2, 0, 0), 0.5, 0, 2 * kPi), 1);
    auto owner = Own(full);
    // The half axes are 2 and 2 * 0.5 = 1. The perimeter of an ellipse has no elementary formula,
    // so the expected length is given as a number.
    EXPECT_NEAR(GEI_EdgeLength(GEI_GetEdge(full)), 9.6884482205, 1e-6);
}

TEST_F(GeiTest, IsoCurvesOfFaces) {
    SolidClass block;
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 2, 3), &body).ok());
    GEI_SetEntity(&block, body, 0);
    block.Header.displayQuality = 4;
    qenList curves;
    ASSERT_EQ(GEI_FaceIsoCurves(&block, 0, 3, &curves), 1);
    EXPECT_EQ(curves.GetCount(), 18);  // 3 v-lines on each of 6 faces
    for (int32_t i = 0; i < curves.GetCount(); ++i) {
        // The list holds bare pointers and the test owns the curves, so each one is deleted by
        // hand through its entity type.
        auto* c = static_cast<EntData*>(curves.GetItem(i));
        EXPECT_EQ(c->IsType(0), QEN_LINE);
        EXPECT_EQ(c->Header.displayQuality, 4);
        // Every line lies on the block's boundary.
        for (int32_t k = 0; k < 2; ++k)
            EXPECT_EQ(KernelPointInBody(c->Pts[k], body), 1);
        delete c;
    }
    // Drops the pointers to the curves just deleted before the list is used again.
    curves.RemoveAll(0, 0);
    EXPECT_EQ(GEI_FaceIsoCurves(&block, 0, 0, &curves), 0);
    SolidClass empty;
    EXPECT_EQ(GEI_FaceIsoCurves(&empty, 1, 1, &curves), 0);

    // Lines of a holed face stop at the hole.
    const Pt3D square[4] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 4, 0), Pt3D(0, 4, 0)};
    BodyData* sheet = nullptr;
    ASSERT_TRUE(KernelMakePolygonSheet(square, 4, &sheet).ok());
    BodyData* tool = nullptr;
    // The cylinder runs from z = -1 to z = 1 and so passes right through the sheet at z = 0. It
    // cuts a full circle of radius 1 around the middle of the square. A middle line from 0 to 4
    // loses the stretch from 1 to 3 and leaves two pieces.
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(2, 2, -1), Pt3D(2, 2, 1), 1, 1, &tool).ok());
    BodyData* holed = nullptr;
    ASSERT_TRUE(KernelBoolean(KernelBooleanOp::Subtract, sheet, tool, &holed).ok());
    // The subtraction delivers its result as a separate body, so both of its inputs are still here
    // to be deleted.
    GEI_DeleteAcisEntity(sheet);
    GEI_DeleteAcisEntity(tool);
    ASurfClass surface;
    GEI_SetEntity(&surface, holed, 0);
    ASSERT_EQ(GEI_FaceIsoCurves(&surface, 1, 0, &curves), 1);
    EXPECT_EQ(curves.GetCount(), 2);  // the middle line, cut in two by the hole
    for (int32_t i = 0; i < curves.GetCount(); ++i)
        delete static_cast<EntData*>(curves.GetItem(i));
}

TEST_F(GeiTest, CheckReportsAndFaultyEdges) {
    gIString->AppendEntry("unused");  // texts keep the "Kind<id>" form of the fixture
    char text[64];
    ACurveClass kinked;
    kinked.KernelCurve = KinkedSplineEdge();
    EXPECT_EQ(GEI_CheckEdgeText(&kinked, text, sizeof text), 3);
    // The second number is the text number that the status table above pairs with result 3. The
    // stray vertex below gives 8 and 22, which is another row of that table.
    EXPECT_STREQ(text, "Kind25: Kind17\n");
    char tiny[8];
    // Eight bytes hold seven characters and the terminating zero, so the 15 characters of the
    // report are cut after "Kind25:". The result does not depend on the buffer, and a null buffer
    // of size 0 still gives 3.
    EXPECT_EQ(GEI_CheckEdgeText(&kinked, tiny, sizeof tiny), 3);
    EXPECT_EQ(std::strlen(tiny), 7u);  // cut to the buffer
    EXPECT_EQ(GEI_CheckEdgeText(&kinked, nullptr, 0), 3);

    ACurveClass stray;
    stray.KernelCurve = EdgeWithStrayVertex();
    EXPECT_EQ(GEI_CheckEdgeText(&stray, text, sizeof text), 8);
    EXPECT_STREQ(text, "Kind25: Kind22\n");
    qenList curves;
    ASSERT_EQ(GEI_EdgesToCurveList(&stray, &curves), 1);
    ASSERT_EQ(curves.GetCount(), 1);
    delete static_cast<EntData*>(curves.GetItem(0));

    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(GEI_CheckEdgeText(&line, text, sizeof text), 0);  // no edge yet
    // Constructing a line makes no kernel edge, and the check above returned 0 without making one.
    // The edge has to be created here before there is something to check.
    GEI_EnsureEntity(&line);
    EXPECT_EQ(GEI_CheckEdgeText(&line, text, sizeof text), 1);
    EXPECT_STREQ(text, "");

    SolidClass block;
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &body).ok());
    GEI_SetEntity(&block, body, 0);
    EXPECT_EQ(GEI_CheckFaceText(&block, text, sizeof text), 1);
    // The list still holds the pointer to the curve deleted above, so it is emptied before it is
    // filled and counted again.
    curves.RemoveAll(0, 0);
    ASSERT_EQ(GEI_EdgesToCurveList(&block, &curves), 1);
    // A return of 1 does not promise any curves. The sound block gives an empty list, while the
    // edge with the stray vertex gave one curve, so callers have to look at the count.
    EXPECT_EQ(curves.GetCount(), 0);
    SolidClass empty;
    EXPECT_EQ(GEI_CheckFaceText(&empty, text, sizeof text), 0);
}

TEST_F(GeiTest, ReversingCurves) {
    ACurveClass spline;
    spline.KernelCurve = KinkedSplineEdge();
    GEI_ReverseCurveEntity(&spline);
    ASSERT_NE(spline.KernelCurve, nullptr);
    // The edge is fetched from the entity again after each reversal instead of being kept from
    // before, so the test does not rely on the old edge surviving.
    std::vector<Pt3D> points = KernelEdgePolyline(GEI_GetEdge(&spline));
    ASSERT_GE(points.size(), 2u);
    EXPECT_NEAR(points.front().x, 1.0, 1e-9);
    EXPECT_NEAR(points.front().y, 1.0, 1e-9);
    EXPECT_NEAR(points.back().x, 0.0, 1e-9);
    // Reversing twice gives the first direction back.
    GEI_ReverseCurveEntity(&spline);
    points = KernelEdgePolyline(GEI_GetEdge(&spline));
    EXPECT_NEAR(points.front().y, 0.0, 1e-9);

    // An edge on a straight line stays as it is.
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    BodyData* edge = GEI_EnsureEntity(&line);
    GEI_ReverseCurveEntity(&line);
    // The same pointer shows that the line's edge was not replaced, and the first point at x = 0
    // shows that its direction was kept too.
    EXPECT_EQ(line.kernelEdge, edge);
    EXPECT_NEAR(KernelEdgePolyline(GEI_GetEdge(&line)).front().x, 0.0, 1e-12);

    // A body is reversed in place: a sheet's face turns over.
    const Pt3D square[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    BodyData* sheet = nullptr;
    ASSERT_TRUE(KernelMakePolygonSheet(square, 4, &sheet).ok());
    // GEI_EvalFace finds a face by its id, so the ids are assigned before the first one is read.
    GEI_AssignIds(sheet, 0);
    const int32_t faceId = GEI_GetEntityId(KernelRef{sheet, KernelKind::Face, 1});
    Pt3D p, before, after;
    ASSERT_EQ(GEI_EvalFace(sheet, faceId, 1000.5, 1000.5, &p, &before), 1);
    ASSERT_EQ(GEI_ReverseBody(sheet), 1);
    ASSERT_EQ(GEI_EvalFace(sheet, faceId, 1000.5, 1000.5, &p, &after), 1);
    // The square lies in the plane z = 0, so its normal runs along z and the turn shows in this
    // component alone.
    EXPECT_NEAR(before.z, -after.z, 1e-12);
    EXPECT_EQ(GEI_ReverseBody(nullptr), 0);
    // This sheet was never handed to an entity, so the test deletes it itself.
    GEI_DeleteAcisEntity(sheet);
}

TEST_F(GeiTest, CircleWireCovered) {
    BodyData* wire = nullptr;
    ASSERT_EQ(GEI_MakeEllipseWire(Pt3D(1, 2, 3), Pt3D(0, 0, -1), 2, &wire), 1);
    BodyData* face = nullptr;
    ASSERT_EQ(GEI_CoverPlanarProfile(wire, Pt3D(0, 0, -1), &face), 1);
    double rec[kPlanarFaceRecordSize];
    ASSERT_EQ(KernelPlanarFaceProperties(KernelRef{face, KernelKind::Face, 1}, rec), 1);
    // For radius 2 the area pi * 2 * 2 and the circumference 2 * pi * 2 are both 4 pi, so the
    // expected values of rec[0] and rec[12] are equal. The tolerance here is a thousandth of the
    // value, much wider than for the other two entries.
    EXPECT_NEAR(rec[0], 4 * kPi, 0.004 * kPi);
    EXPECT_NEAR(rec[3], 3.0, 1e-9);
    EXPECT_NEAR(rec[12], 4 * kPi, 1e-9);
    GEI_AssignIds(face, 0);
    Pt3D p, n;
    ASSERT_EQ(GEI_EvalFace(face, GEI_GetEntityId(KernelRef{face, KernelKind::Face, 1}), 1000.5,
                           1000.5, &p, &n),
              1);
    EXPECT_NEAR(n.z, -1.0, 1e-12);  // oriented to the given normal
    GEI_DeleteAcisEntity(face);
    // Covering the wire leaves it in place, so the face and the wire are deleted separately.
    GEI_DeleteAcisEntity(wire);
    EXPECT_EQ(GEI_MakeEllipseWire(Pt3D(), Pt3D(0, 0, 1), 0, &wire), 0);
    // The variable still held the address of the deleted wire, so null shows that the refused zero
    // radius also clears the output.
    EXPECT_EQ(wire, nullptr);
}
