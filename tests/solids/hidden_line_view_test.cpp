// The hidden-line driver of drawing views: the classes of stretches, the curves of a box, a
// cylinder, a filleted and a drilled block through a view, their pens and edge ids, the answers
// without a computation, and the bodies collected for a view.
#include "model/model_test_support.h"

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "base/qen_list.h"
#include "base/run_state.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/ellipse_class.h"
#include "curves/line_class.h"
#include "drafting/line_pattern_table.h"
#include "drafting/pen_style_table.h"
#include "facets/facet_cache.h"
#include "kernel/ops/body_blend.h"
#include "kernel/queries/body_queries.h"
#include "kernel/queries/kernel_hlr_exact.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/mesh_class.h"
#include "solids/hidden_lines/hidden_line_view.h"
#include "solids/solid_class.h"
#include "solids/hidden_lines/view_bodies.h"
#include "views/view_class.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"

namespace {

// Distinct pen styles per class, to tell the classes apart by colour: visible red, hidden
// yellow, hidden full circle green, tangent cyan, outline blue (the built-in styles 3 to 7).
const uint8_t kClassPens[5] = {3, 4, 5, 6, 7};
const RGB8 kVisible(255, 0, 0), kHidden(255, 255, 0), kCircle(0, 255, 0), kTangent(0, 255, 255),
    kOutline(0, 0, 255);

Pt3D Unit(const Pt3D& v) {
    const double l = v.Length();
    return Pt3D(v.x / l, v.y / l, v.z / l);
}

class HiddenLineView : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        PenStyleTable_Create();
        savedPattern_ = gHiddenLinePattern;
        gHiddenLinePattern = 3;
    }
    void TearDown() override {
        gHiddenLinePattern = savedPattern_;
        for (EntData* e : Curves())
            delete e;
        results.RemoveAll(0, 0);
        GeiTest::TearDown();
    }

    static std::unique_ptr<SolidClass> Solid(BodyData* body) {
        auto solid = std::make_unique<SolidClass>();
        GEI_SetEntity(solid.get(), body, 1);
        return solid;
    }
    static std::unique_ptr<SolidClass> Box() {
        BodyData* b = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(1, -1, 1), Pt3D(101, 59, 41), &b).ok());
        return Solid(b);
    }
    // A parallel view looking at the box's centre from a direction.
    static void Look(ViewClass* view, const Pt3D& from, bool precise = true) {
        const Pt3D centre(51, 29, 21);
        const Pt3D eye(centre.x + 400 * from.x, centre.y + 400 * from.y, centre.z + 400 * from.z);
        const Pt3D up = std::abs(from.z) > 0.99 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1);
        ASSERT_EQ(view->SetCamera(eye, centre, up), 1);
        view->viewMin = Pt3D(-100, -100, -1000);
        view->viewMax = Pt3D(100, 100, 1000);
        view->preciseHiddenLine = precise ? 1 : 0;
    }

    std::vector<EntData*> Curves() const {
        std::vector<EntData*> v;
        for (int32_t i = 0; i < results.GetCount(); ++i)
            v.push_back(static_cast<EntData*>(results.GetItem(i)));
        return v;
    }
    int CountColour(const RGB8& c) const {
        int n = 0;
        for (EntData* e : Curves())
            n += e->Header.lineStyle.GetColor().Equals(c) ? 1 : 0;
        return n;
    }
    int16_t Run(ViewClass* view, std::initializer_list<EntData*> sources, const uint8_t pens[5],
                int16_t perspective = 0) {
        qenList list;
        for (EntData* e : sources)
            list.Append(e);
        return ComputeHiddenLineView(view, 0.5, perspective, &list, &results, pens);
    }

    qenList results;
    int32_t savedPattern_ = -1;
};

} // namespace

TEST(HiddenLineClasses, ByTheEdgePenBytes) {
    struct Case {
        const char* name;
        HiddenLineStretch s;
        uint8_t pens[5];
        int16_t expected;
    };
    const Case cases[] = {
        {"visible", {true, false, false, false}, {255, 255, 255, 255, 255}, HLV_CLASS_VISIBLE},
        {"visible off", {true, false, false, false}, {0, 255, 255, 255, 255}, HLV_CLASS_NONE},
        {"hidden", {false, false, false, false}, {255, 255, 255, 255, 255}, HLV_CLASS_HIDDEN},
        {"hidden off", {false, false, false, false}, {255, 0, 255, 255, 255}, HLV_CLASS_NONE},
        {"hidden circle", {false, false, true, false}, {255, 255, 255, 255, 255},
         HLV_CLASS_HIDDEN_CIRCLE},
        // The full-circle byte gives its class even when hidden lines are off.
        {"circle without hidden", {false, false, true, false}, {255, 0, 9, 255, 255},
         HLV_CLASS_HIDDEN_CIRCLE},
        {"circle byte off", {false, false, true, false}, {255, 255, 0, 255, 255},
         HLV_CLASS_HIDDEN},
        {"outline", {true, true, false, false}, {255, 255, 255, 255, 255}, HLV_CLASS_OUTLINE},
        {"outline off", {true, true, false, false}, {255, 255, 255, 255, 0}, HLV_CLASS_NONE},
        {"hidden outline", {false, true, false, false}, {255, 255, 255, 255, 255},
         HLV_CLASS_HIDDEN},
        {"tangent", {true, false, false, true}, {255, 255, 255, 7, 255}, HLV_CLASS_TANGENT},
        // The same byte for visible and tangent edges skips the test: smooth edges are visible.
        {"tangent as visible", {true, false, false, true}, {255, 0, 0, 255, 0}, HLV_CLASS_VISIBLE},
        {"tangent off", {true, false, false, true}, {255, 255, 255, 0, 255}, HLV_CLASS_NONE},
        {"sharp with tangent", {true, false, false, false}, {255, 255, 255, 7, 255},
         HLV_CLASS_VISIBLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HiddenLine_SegmentClass(c.s, c.pens), c.expected);
    }
}

TEST_F(HiddenLineView, BoxFromACornerAndFromTheFront) {
    auto box = Box();
    struct Case {
        const char* name;
        Pt3D from;
        int visible, hidden;
    };
    const Case cases[] = {{"isometric", Pt3D(1, -1, 1), 9, 3}, {"front", Pt3D(0, -1, 0), 4, 4}};
    std::set<int32_t> boxIds;
    for (int32_t i = 1; i <= KernelCountTopology(GEI_GetEntity(box.get()), 6); ++i)
        boxIds.insert(GEI_GetEntityId(KernelRef{GEI_GetEntity(box.get()), KernelKind::Edge, i}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewClass view;
        Look(&view, Unit(c.from));
        ASSERT_EQ(Run(&view, {box.get()}, kClassPens), 1);
        EXPECT_EQ(CountColour(kVisible), c.visible);
        EXPECT_EQ(CountColour(kHidden), c.hidden);
        EXPECT_EQ(results.GetCount(), c.visible + c.hidden);
        for (EntData* e : Curves()) {
            ASSERT_TRUE(e->IsType(QEN_LINE));
            // Every curve shows a model edge and carries its id.
            EXPECT_EQ(boxIds.count(static_cast<CurveClass*>(e)->GetEdgeId()), 1u);
        }
        for (EntData* e : Curves())
            delete e;
        results.RemoveAll(0, 0);
    }
    // The model is left as it was: the view worked on copies.
    EXPECT_EQ(KernelCountTopology(GEI_GetEntity(box.get()), 6), 12);
}

TEST_F(HiddenLineView, CylinderOutlinesCarryNoEdge) {
    BodyData* b = nullptr;
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(51, 29, 1), Pt3D(51, 29, 41), 10, 10, &b).ok());
    auto cylinder = Solid(b);
    ViewClass view;
    Look(&view, Pt3D(0, -1, 0));
    ASSERT_EQ(Run(&view, {cylinder.get()}, kClassPens), 1);
    EXPECT_EQ(CountColour(kOutline), 2);
    int lines = 0;
    for (EntData* e : Curves()) {
        if (!e->Header.lineStyle.GetColor().Equals(kOutline))
            continue;
        EXPECT_EQ(static_cast<CurveClass*>(e)->GetEdgeId(), 0);
        ASSERT_TRUE(e->IsType(QEN_LINE));
        ++lines;
        // Left and right of the axis, never on the seam behind it.
        EXPECT_NEAR(std::abs(e->Pts[0].x - 51), 10, 1e-6);
        EXPECT_NEAR(e->Pts[0].y, 29, 1e-6);
    }
    EXPECT_EQ(lines, 2);
}

TEST_F(HiddenLineView, PenBytesOfOldDocumentsAndNone) {
    BodyData* block = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(1, -1, 1), Pt3D(101, 59, 41), &block).ok());
    BodyHolder blockHolder(block);
    BodyData* rounded = nullptr;
    ASSERT_TRUE(KernelBlendEdges(block, KernelBlendForm::Round,
                                 {KernelBlendEdge{KernelRef{block, KernelKind::Edge, 1}, {}, 8}},
                                 &rounded)
                    .ok());
    auto solid = Solid(rounded);
    solid->Header.lineStyle.SetColor(RGB8(10, 20, 30));
    solid->Header.lineStyle.SetWeight(3.0f);
    ViewClass view;
    Look(&view, Unit(Pt3D(1, -1, 1)));

    const uint8_t none[5] = {0, 0, 0, 0, 0};
    ASSERT_EQ(Run(&view, {solid.get()}, none), 1);
    EXPECT_EQ(results.GetCount(), 0);

    // The values of old documents: visible edges in the solid's own pen, no hidden lines; the
    // round's smooth edges come out visible beside the sharp ones.
    const uint8_t old[5] = {255, 0, 0, 255, 0};
    ASSERT_EQ(Run(&view, {solid.get()}, old), 1);
    const int all = results.GetCount();
    EXPECT_GT(all, 9);
    EXPECT_EQ(CountColour(RGB8(10, 20, 30)), all);
    for (EntData* e : Curves()) {
        EXPECT_FLOAT_EQ(e->Header.lineStyle.GetWeight(), 3.0f);
        EXPECT_NE(e->Header.lineStyle.GetPattern(), 3);
    }
    for (EntData* e : Curves())
        delete e;
    results.RemoveAll(0, 0);

    // A tangent byte of its own tells the smooth edges apart: those of the round's long edges
    // that are seen.
    const uint8_t tangent[5] = {3, 0, 0, 6, 0};
    ASSERT_EQ(Run(&view, {solid.get()}, tangent), 1);
    const int smooth = CountColour(kTangent);
    EXPECT_GE(smooth, 1);
    EXPECT_EQ(CountColour(kVisible) + smooth, all);
}

TEST_F(HiddenLineView, DrilledHoleHiddenCircleGetsItsPen) {
    BodyData* block = nullptr;
    BodyData* drill = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(1, -1, 1), Pt3D(101, 59, 41), &block).ok());
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(51, 29, 0), Pt3D(51, 29, 50), 10, 10, &drill).ok());
    BodyHolder a(block), b(drill);
    BodyData* drilled = nullptr;
    ASSERT_TRUE(KernelBoolean(KernelBooleanOp::Subtract, block, drill, &drilled).ok());
    auto solid = Solid(drilled);
    ViewClass view;
    Look(&view, Unit(Pt3D(1, -1, 1)));
    const uint8_t pens[5] = {255, 255, 255, 0, 0};
    ASSERT_EQ(Run(&view, {solid.get()}, pens), 1);
    // The hole's bottom circle is hidden in part; its hidden stretches take the hidden pattern
    // at the view's pattern scale, the box's hidden edges the pattern at its own scale.
    int circles = 0, hiddenLines = 0;
    for (EntData* e : Curves()) {
        const dsLineFont& pen = e->Header.lineStyle;
        if (pen.GetPattern() != 3)
            continue;
        if (e->IsType(QEN_LINE)) {
            ++hiddenLines;
            EXPECT_FLOAT_EQ(pen.GetScale(), 1.0f);
        } else {
            ++circles;
            EXPECT_FLOAT_EQ(pen.GetScale(), 0.5f);
        }
    }
    EXPECT_EQ(hiddenLines, 3);
    EXPECT_GE(circles, 1);
}

TEST_F(HiddenLineView, NothingComputed) {
    auto box = Box();
    ViewClass view;
    Look(&view, Unit(Pt3D(1, -1, 1)), false);
    EXPECT_EQ(Run(&view, {box.get()}, kClassPens), 0);  // precise flag off
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    Look(&view, Unit(Pt3D(1, -1, 1)));
    EXPECT_EQ(Run(&view, {&line}, kClassPens), -1);  // curves only: no body
    gRunState.interruptCode = 333;
    EXPECT_EQ(Run(&view, {box.get()}, kClassPens), 0);  // interrupted
    RunState_Reset();
    EXPECT_EQ(results.GetCount(), 0);
}

TEST_F(HiddenLineView, BodiesOfSolidsAndMeshesEachWithItsOwner) {
    auto box = Box();
    MeshClass mesh;
    // Beside the box, so that it hides nothing of the mesh from above.
    const Pt3D points[5] = {Pt3D(-20, 0, 0), Pt3D(-10, 0, 0), Pt3D(-10, 10, 0), Pt3D(-20, 10, 0),
                            Pt3D(-15, 0, 0)};
    const Pt3D normals[1] = {Pt3D(0, 0, 1)};
    mesh.SetVertices(points, 5);
    mesh.SetNormals(normals, 1);
    // A quad whose second triangle (c, d, a) = (1, 4, 0) is degenerate: its corners lie on one
    // line.
    MeshFace faces[1] = {MeshFace{{0, 2, 1, 4}, {0, 0, 0, 0}}};
    mesh.AssignFaces(faces, 1);
    ViewClass view;
    Look(&view, Pt3D(0, 0, 1));
    qenList sources;
    // The mesh first, the solid twice.
    sources.Append(&mesh);
    sources.Append(box.get());
    sources.Append(box.get());
    ViewBodyList bodies;
    ASSERT_EQ(GEI_CollectViewBodies(&view, &sources, &bodies), 1);
    ASSERT_EQ(bodies.Count(), 2);
    EXPECT_TRUE(bodies.IsFacetBody(0));
    EXPECT_EQ(bodies.Owner(0), nullptr);
    EXPECT_EQ(KernelCountTopology(bodies.Body(0), 4), 1);  // one triangle face
    EXPECT_FALSE(bodies.IsFacetBody(1));
    EXPECT_EQ(bodies.Owner(1), box.get());
    EXPECT_EQ(bodies.Body(1), GEI_GetEntity(box.get())) << "the solid's own body, only read";

    // Through the driver, each body's visible edges follow their own owner: the mesh's facet
    // edges the mesh's colour, the box's the box's pen.
    box->Header.lineStyle.SetColor(RGB8(1, 2, 3));
    mesh.Header.lineStyle.SetColor(RGB8(4, 5, 6));
    const uint8_t visibleOnly[5] = {255, 0, 0, 0, 0};
    ASSERT_EQ(Run(&view, {&mesh, box.get()}, visibleOnly), 1);
    EXPECT_EQ(CountColour(RGB8(1, 2, 3)), 4);
    EXPECT_EQ(CountColour(RGB8(4, 5, 6)), 3);
}

TEST_F(HiddenLineView, SphereOutlineInPerspectiveFromTheShiftedEye) {
    const Pt3D c(120, 40, 20), eye(100, -200, 50), reference(100, 0, 0);
    const double radius = 15;
    BodyData* b = nullptr;
    ASSERT_TRUE(KernelMakeSphere(c, radius, &b).ok());
    auto sphere = Solid(b);
    // The window's centre 50 to the side of the reference: the eye and the reference move by
    // 50 along the view's x axis, one way or the other.
    struct Case {
        const char* name;
        double offset;
    };
    for (const Case& k : {Case{"centred", 0.0}, Case{"off centre", 50.0}}) {
        SCOPED_TRACE(k.name);
        ViewClass view;
        ASSERT_EQ(view.SetCamera(eye, reference, Pt3D(0, 0, 1)), 1);
        view.viewMin = Pt3D(-100 + k.offset, -100, -1000);
        view.viewMax = Pt3D(100 + k.offset, 100, 1000);
        view.perspDistance = Pt3DSubtract(eye, reference).Length();
        view.preciseHiddenLine = 1;
        ASSERT_EQ(Run(&view, {sphere.get()}, kClassPens, 1), 1);
        const Pt3D sight = Unit(Pt3DSubtract(reference, eye));
        const Pt3D side = Unit(sight.Cross(Pt3D(0, 0, 1)));
        double best = 1e30;
        for (double sign : {1.0, -1.0}) {
            const Pt3D shifted(eye.x + sign * k.offset * side.x, eye.y + sign * k.offset * side.y,
                               eye.z + sign * k.offset * side.z);
            const Pt3D ec = Pt3DSubtract(shifted, c);
            double worst = 0;
            int points = 0;
            for (EntData* e : Curves()) {
                if (!e->Header.lineStyle.GetColor().Equals(kOutline))
                    continue;
                auto* curve = static_cast<CurveClass*>(e);
                for (double t = 0; t <= 1.0; t += 0.125) {
                    Pt3D p;
                    ASSERT_TRUE(curve->Evaluate(0, t, &p, nullptr));
                    worst = std::max(worst,
                                     std::abs(Pt3DSubtract(p, c).Dot(ec) - radius * radius) /
                                         ec.Dot(ec));
                    ++points;
                }
            }
            ASSERT_GT(points, 0);
            best = std::min(best, worst);
        }
        EXPECT_LT(best, 1e-6);
        for (EntData* e : Curves())
            delete e;
        results.RemoveAll(0, 0);
    }
}

TEST_F(HiddenLineView, NoBodyOutlivesTheComputationOnAnyAnswer) {
    auto box = Box();
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    ViewClass view;
    Look(&view, Unit(Pt3D(1, -1, 1)));
    const int32_t before = KernelLiveBodyCount();
    struct Case {
        const char* name;
        bool precise;
        int16_t interrupt;
        EntData* source;
        int16_t answer;
    };
    const Case cases[] = {
        {"computed", true, 0, box.get(), 1},
        {"precise flag off", false, 0, box.get(), 0},
        {"interrupted", true, 333, box.get(), 0},
        {"no body", true, 0, &line, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.preciseHiddenLine = c.precise ? 1 : 0;
        gRunState.interruptCode = c.interrupt;
        EXPECT_EQ(Run(&view, {c.source}, kClassPens), c.answer);
        RunState_Reset();
        for (EntData* e : Curves())
            delete e;
        results.RemoveAll(0, 0);
        EXPECT_EQ(KernelLiveBodyCount(), before);
    }
}

namespace {

// A plate with a hole, turned about a slanted axis (its edges carry a placement), and a cylinder
// cut by a slanted block (an elliptical edge), both seen from several sides.
std::vector<BodyData*> StretchFixtures() {
    std::vector<BodyData*> made;
    BodyData* block = nullptr;
    BodyData* drill = nullptr;
    KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(40, 30, 5), &block);
    KernelMakeCylinderCone(Pt3D(20, 15, -1), Pt3D(20, 15, 6), 6, 6, &drill);
    BodyData* plate = nullptr;
    KernelBoolean(KernelBooleanOp::Subtract, block, drill, &plate);
    GEI_DeleteAcisEntity(block);
    GEI_DeleteAcisEntity(drill);
    Matrix3D turn;
    const Pt3D at(3, 4, 5);
    MakeAxisRotation(&at, Pt3D(1, 2, 3), 37.0, &turn);
    KernelApplyMatrix(plate, turn);
    made.push_back(plate);

    BodyData* cylinder = nullptr;
    BodyData* cutter = nullptr;
    KernelMakeCylinderCone(Pt3D(100, 0, 0), Pt3D(100, 0, 40), 8, 8, &cylinder);
    KernelMakeBlock(Pt3D(80, -20, 20), Pt3D(120, 20, 60), &cutter);
    Matrix3D tilt;
    const Pt3D pivot(100, 0, 20);
    MakeAxisRotation(&pivot, Pt3D(1, 0, 0), 30.0, &tilt);
    KernelApplyMatrix(cutter, tilt);
    BodyData* cut = nullptr;
    KernelBoolean(KernelBooleanOp::Subtract, cylinder, cutter, &cut);
    GEI_DeleteAcisEntity(cylinder);
    GEI_DeleteAcisEntity(cutter);
    made.push_back(cut);
    return made;
}

double Gap(const Pt3D& a, const Pt3D& b) { return Pt3DDistance(&a, &b); }

} // namespace

// Curves made from an edge's geometry are the curves the pieces of kernel edge give: the same
// class, definition and display points, for lines, arcs, full circles and ellipses, model edges
// and silhouettes, in parallel and perspective views.
TEST_F(HiddenLineView, StretchCurvesEqualThoseOfEdgePieces) {
    std::vector<BodyData*> bodies = StretchFixtures();
    ASSERT_EQ(bodies.size(), 2u);
    ASSERT_NE(bodies[0], nullptr);
    ASSERT_NE(bodies[1], nullptr);
    std::vector<const BodyData*> seen(bodies.begin(), bodies.end());
    int lines = 0, arcs = 0, circles = 0, ellipses = 0, silhouettes = 0, fromGeometry = 0,
        made = 0;
    const Pt3D target(50, 10, 10);
    const Pt3D eyes[] = {Pt3D(50, 10, 500), Pt3D(450, -390, 410), Pt3D(-300, 10, 10),
                         Pt3D(90, -80, 60)};
    for (int16_t perspective = 0; perspective <= 1; ++perspective)
        for (const Pt3D& eye : eyes) {
            KernelExactHlrResult r;
            ASSERT_TRUE(KernelExactHiddenLines(seen, eye, target, perspective, nullptr, &r).ok());
            ASSERT_FALSE(r.segments.empty());
            KernelStretchCurves stretches;
            for (const KernelExactHlrSegment& s : r.segments) {
                const KernelRef edge =
                    s.edge.IsNull() ? KernelRef{r.silhouettes[s.silhouette], KernelKind::Edge, 1}
                                    : s.edge;
                KernelStretchCurve direct;
                fromGeometry += stretches.Between(edge, s.start, s.end, s.t0, s.t1, &direct) ? 1 : 0;
                std::unique_ptr<CurveClass> fast(HiddenLine_StretchCurve(s, edge, 3, &stretches));
                std::unique_ptr<CurveClass> piece(HiddenLine_StretchCurve(s, edge, 3, nullptr));
                ASSERT_EQ(fast == nullptr, piece == nullptr);
                if (!fast)
                    continue;
                SCOPED_TRACE(testing::Message() << "type " << piece->Header.typeCode << " subtype "
                                                << int(piece->Header.subtype));
                ASSERT_EQ(fast->Header.typeCode, piece->Header.typeCode);
                ASSERT_EQ(fast->Header.subtype, piece->Header.subtype);
                EXPECT_EQ(fast->Header.displayQuality, piece->Header.displayQuality);
                ASSERT_EQ(fast->GetNumPts(), piece->GetNumPts());
                for (int32_t i = 0; i < fast->GetNumPts(); ++i)
                    EXPECT_LT(Gap(fast->RefPts(i), piece->RefPts(i)), 1e-9) << "point " << i;
                ASSERT_EQ(fast->NumDPts, piece->NumDPts);
                for (int32_t i = 0; i < fast->NumDPts; ++i) {
                    const DPt3D& a = fast->DPts[i];
                    const DPt3D& b = piece->DPts[i];
                    EXPECT_LT(std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z), 1e-4)
                        << "display point " << i;
                }
                ++made;
                silhouettes += s.edge.IsNull() ? 1 : 0;
                if (piece->IsType(QEN_LINE)) {
                    ++lines;
                } else if (auto* c = dynamic_cast<CircleClass*>(piece.get())) {
                    auto* f = dynamic_cast<CircleClass*>(fast.get());
                    ASSERT_NE(f, nullptr);
                    EXPECT_NEAR(f->GetRadius(), c->GetRadius(), 1e-9);
                    EXPECT_NEAR(f->GetStartAngle(), c->GetStartAngle(), 1e-7);
                    EXPECT_NEAR(f->GetEndAngle(), c->GetEndAngle(), 1e-7);
                    EXPECT_NEAR(f->GetAngle(), c->GetAngle(), 1e-7);
                    ++(c->GetAngle() >= 360.0 ? circles : arcs);
                } else if (auto* e = dynamic_cast<EllipseClass*>(piece.get())) {
                    auto* f = dynamic_cast<EllipseClass*>(fast.get());
                    ASSERT_NE(f, nullptr);
                    EXPECT_NEAR(f->GetMajorRadius(), e->GetMajorRadius(), 1e-9);
                    EXPECT_NEAR(f->GetMinorRadius(), e->GetMinorRadius(), 1e-9);
                    EXPECT_NEAR(f->GetStartAngle(), e->GetStartAngle(), 1e-7);
                    ++ellipses;
                }
            }
        }
    for (BodyData* b : bodies)
        GEI_DeleteAcisEntity(b);
    EXPECT_GT(lines, 0);
    EXPECT_GT(arcs, 0);
    EXPECT_GT(circles, 0);
    EXPECT_GT(ellipses, 0);
    EXPECT_GT(silhouettes, 0);
    // Every one of these curves is a line, circle or ellipse: all were made without an edge.
    EXPECT_EQ(fromGeometry, made);
}
