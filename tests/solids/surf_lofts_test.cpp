// Tests of lofts and nets through edges on kernel surfaces: picking section edges from
// surfaces, solids and curves, lofts through curve parents, boundary lofts tangent to solid
// faces, lofts to an apex, nets of curves and of sections, guided skins with many guides, the
// limits and failures, and the ids and kernel data of the sheets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "curves/circles/circle_class.h"
#include "curves/curve_kernel.h"
#include "curves/line_class.h"
#include "document/stream/document_stream.h"
#include "kernel/ops/body_cover.h"
#include "kernel/queries/face_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_curve_eval.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_ids.h"
#include "kernel/queries/kernel_pick.h"
#include "model/gei_acis_data.h"
#include "solids/solid_class.h"
#include "surfaces/surf_lofts.h"
#include "surfaces/surf_skins.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

class LoftTest : public GeiTest {
protected:
    CircleClass* AddCircle(double z, double r = 1.0) {
        circles_.push_back(std::make_unique<CircleClass>(Pt3D(0, 0, z), r, Pt3D(0, 0, 1)));
        return circles_.back().get();
    }
    // The arc of radius 1 about the z axis at the height from angle a0 to a1 (degrees).
    CircleClass* AddArc(double z, double a0, double a1) {
        circles_.push_back(std::make_unique<CircleClass>(Pt3D(0, 0, z), 1.0, Pt3D(0, 0, 1),
                                                         Pt3D(1, 0, 0), a0, a1));
        return circles_.back().get();
    }
    LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        lines_.push_back(std::make_unique<LineClass>(a, b));
        return lines_.back().get();
    }
    template <class T>
    T* Keep(std::unique_ptr<T> e) {
        T* p = e.get();
        held_.push_back(std::move(e));
        return p;
    }
    SolidClass* Block(double x0, double y0, double z0, double x1, double y1, double z1) {
        BodyData* b = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(x0, y0, z0), Pt3D(x1, y1, z1), &b).ok());
        return Keep(Holding<SolidClass>(b));
    }
    ASurfClass* Disk(double r = 1.0) {
        BodyData* b = nullptr;
        EXPECT_TRUE(KernelMakePlanarDisk(Pt3D(0, 0, 0), Pt3D(0, 0, 1), r, &b).ok());
        return Keep(Holding<ASurfClass>(b));
    }
    // The id of the entity's edge from a to b (either way); -1 when none.
    static int32_t EdgeId(EntData* e, const Pt3D& a, const Pt3D& b) {
        BodyData* body = GEI_GetEntity(e);
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Edge); ++i) {
            const KernelRef edge{body, KernelKind::Edge, i};
            Pt3D s, t;
            if (!KernelEdgePointAt(edge, 0.0, &s, nullptr) || !KernelEdgePointAt(edge, 1.0, &t, nullptr))
                continue;
            if ((Near(s, a) && Near(t, b)) || (Near(s, b) && Near(t, a)))
                return GEI_GetEntityId(edge);
        }
        return -1;
    }
    // The id of the planar face through the point with the outward normal.
    static int32_t FaceId(EntData* e, const Pt3D& point, const Pt3D& normal) {
        BodyData* body = GEI_GetEntity(e);
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i) {
            const KernelRef face{body, KernelKind::Face, i};
            Pt3D p, n;
            if (KernelEvalFaceAt(face, 0.5, 0.5, true, &p, &n) && Near(n, normal) &&
                std::fabs((p.x - point.x) * n.x + (p.y - point.y) * n.y + (p.z - point.z) * n.z) < 1e-9)
                return GEI_GetEntityId(face);
        }
        return -1;
    }
    // The ids of the body's edges that have a length: the edge at an apex has no counterpart in
    // the kernel data and takes a new id when read.
    static std::vector<int32_t> EdgeIds(BodyData* body) {
        std::vector<int32_t> ids;
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Edge); ++i)
            if (GEI_EdgeLength(KernelRef{body, KernelKind::Edge, i}) > 1e-9)
                ids.push_back(GEI_GetEntityId(KernelRef{body, KernelKind::Edge, i}));
        return ids;
    }
    static bool Near(const Pt3D& a, const Pt3D& b) { return Distance(a, b) < 1e-9; }
    static double Distance(const Pt3D& a, const Pt3D& b) {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                         (a.z - b.z) * (a.z - b.z));
    }
    static double DistanceTo(EntData* e, const Pt3D& p) {
        Pt3D closest;
        double d = 1e9;
        EXPECT_EQ(KernelPointDistance(GEI_GetEntity(e), p, &closest, &d), 1);
        return d;
    }
    // The unit normal of the sheet at its point nearest p, and the derivative across (v).
    static Pt3D NormalAt(EntData* e, const Pt3D& p, Pt3D* dv = nullptr) {
        Pt3D nearest, du, v;
        EXPECT_TRUE(KernelProjectPointToFaces(GEI_GetEntity(e), p, &nearest, &du, &v));
        EXPECT_LT(Distance(nearest, p), 1e-7);
        if (dv)
            *dv = v;
        Pt3D n(du.y * v.z - du.z * v.y, du.z * v.x - du.x * v.z, du.x * v.y - du.y * v.x);
        const double len = Distance(n, Pt3D(0, 0, 0));
        return Pt3D(n.x / len, n.y / len, n.z / len);
    }
    // The angle between two lines (degrees, sense ignored).
    static double LineAngle(const Pt3D& a, const Pt3D& b) {
        const double dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z) /
                           (Distance(a, Pt3D(0, 0, 0)) * Distance(b, Pt3D(0, 0, 0)));
        return std::acos(std::min(1.0, dot)) / kDeg;
    }
    // Every point of the curve (sampled) within tol of the entity's sheet.
    void ExpectOnSheet(EntData* sheet, EntData* curve, double tol) {
        for (int i = 0; i <= 20; ++i) {
            Pt3D p;
            ASSERT_EQ(GEI_CurvePointAt(curve, i / 20.0, &p, nullptr), 1);
            EXPECT_LT(DistanceTo(sheet, p), tol) << i;
        }
    }

    std::vector<std::unique_ptr<CircleClass>> circles_;
    std::vector<std::unique_ptr<LineClass>> lines_;
    std::vector<std::unique_ptr<EntData>> held_;
};

TEST_F(LoftTest, PickSectionEdgeByParentKind) {
    SolidClass* cube = Block(0, 0, 0, 1, 1, 1);
    ASurfClass* disk = Disk();
    CircleClass* circle = AddCircle(3);
    ASurfClass empty;
    const int32_t top = EdgeId(cube, Pt3D(0, 0, 1), Pt3D(1, 0, 1));
    const int32_t front = FaceId(cube, Pt3D(0.5, 0, 0.5), Pt3D(0, -1, 0));
    const int32_t rim = GEI_GetEntityId(KernelRef{GEI_GetEntity(disk), KernelKind::Edge, 1});
    ASSERT_GT(top, 0);
    ASSERT_GT(front, 0);
    qenList list = ListOf({cube, disk, circle, &empty});
    const struct {
        int32_t index, edgeId, faceId;
        bool found;
        size_t made;  // bodies made for the pick
        bool own;     // the edge is on the parent's own body
    } cases[] = {
        {0, top, front, true, 1, false},  // on a sheet of the front face
        {0, top, 9999, true, 0, true},    // no such face: the solid's own edge
        {0, 0, front, false, 0, false},   // an id below 1
        {0, 9999, front, false, 0, false},
        {1, rim, 0, true, 1, false},      // on a copy of the surface's body
        {1, 0, 0, false, 0, false},
        {2, 0, 0, true, 1, false},        // the first edge of the circle's wire
        {3, 5, 0, false, 0, false},       // a surface without a body
        {4, 5, 0, false, 0, false},       // past the end of the list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index * 100 + c.made);
        LoftTemporaries made;
        const KernelRef edge = GEI_PickSectionEdge(&list, c.index, c.edgeId, c.faceId, &made);
        EXPECT_EQ(!edge.IsNull(), c.found);
        EXPECT_EQ(made.Size(), c.made);
        if (edge.IsNull())
            continue;
        EXPECT_EQ(edge.kind, KernelKind::Edge);
        EXPECT_EQ(edge.body == GEI_GetEntity(static_cast<EntData*>(list.GetItem(c.index))), c.own);
        if (c.index == 0) {
            Pt3D a, b;
            ASSERT_TRUE(KernelEdgePointAt(edge, 0.0, &a, nullptr));
            ASSERT_TRUE(KernelEdgePointAt(edge, 1.0, &b, nullptr));
            EXPECT_NEAR(a.z + b.z, 2.0, 1e-12);
            EXPECT_NEAR(a.y + b.y, 0.0, 1e-12);
        }
    }
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(LoftTest, LoftEdgesSectionsFollowTheFields) {
    qenList three = ListOf({AddCircle(0), AddCircle(1), AddCircle(2)});
    qenList one = ListOf({AddCircle(0)});
    const struct {
        qenList* parents;
        int16_t option1, option2;
        std::vector<int16_t> flags;
        std::vector<double> coefficients;
    } cases[] = {
        {&three, 0, 0, {1, 0, 1}, {0.25, 1.0, 0.75}},
        {&three, 1, 0, {0, 0, 1}, {0.25, 1.0, 0.75}},
        {&three, 0, 3, {1, 0, 0}, {0.25, 1.0, 0.75}},
        {&one, 0, 0, {1}, {0.25}},  // both rules apply to the one section
        {&one, 1, 0, {1}, {0.25}},
        {&one, 1, 1, {0}, {0.25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parents->GetCount() * 100 + c.option1 * 10 + c.option2);
        ASurfClass surface;
        surface.Dimension[0] = 0.25;
        surface.Dimension[1] = 0.75;
        surface.OptionValue[0] = c.option1;
        surface.OptionValue[1] = c.option2;
        LoftTemporaries made;
        const std::vector<LoftSection> sections = LoftEdgesSections(c.parents, &surface, &made);
        ASSERT_EQ(sections.size(), c.flags.size());
        for (size_t k = 0; k < sections.size(); ++k) {
            EXPECT_EQ(sections[k].crossTangent, c.flags[k]) << k;
            EXPECT_EQ(sections[k].coefficient, c.coefficients[k]) << k;
            ASSERT_EQ(sections[k].coedges.size(), 1u);
            EXPECT_TRUE(sections[k].coedges[0].face.IsNull());  // curves have no faces
        }
        EXPECT_EQ(made.Size(), sections.size());  // one wire per curve
    }
}

TEST_F(LoftTest, LoftThroughCurveParents) {
    qenList three = ListOf({AddCircle(0), AddCircle(1), AddCircle(2)});
    ASurfClass surface;
    ASSERT_EQ(GEI_LoftEdges(&three, &surface), 1) << MessageBox_LastText();
    EXPECT_NEAR(AreaOf(&surface), 4 * kPi, 1e-6);
    for (int i = 0; i < 3; ++i)
        ExpectOnSheet(&surface, static_cast<EntData*>(three.GetItem(i)), 1e-7);
    EXPECT_TRUE(KernelIsDoubleSided(GEI_GetEntity(&surface)));
    EXPECT_EQ(MessageBox_Count(), 0);

    // One parent: both tangent rules apply to its one section, and one section is too few.
    BodyData* before = GEI_GetEntity(&surface);
    qenList one = ListOf({AddCircle(5)});
    EXPECT_EQ(GEI_LoftEdges(&one, &surface), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    // A parent without an edge is skipped: again one section.
    ASurfClass noBody;
    qenList skipped = ListOf({AddCircle(5), &noBody});
    EXPECT_EQ(GEI_LoftEdges(&skipped, &surface), 0);
    EXPECT_EQ(MessageBox_Count(), 2);
    // More than a hundred parents are refused.
    qenList many;
    for (int i = 0; i < 101; ++i)
        many.Append(AddCircle(i));
    EXPECT_EQ(GEI_LoftEdges(&many, &surface), 0);
    EXPECT_EQ(MessageBox_Count(), 3);
    EXPECT_EQ(GEI_GetEntity(&surface), before);
    EXPECT_NEAR(AreaOf(&surface), 4 * kPi, 1e-6);
}

TEST_F(LoftTest, BoundaryLoftContinuesTheFrontFaces) {
    // The top front edge of a unit cube and the bottom front edge of a cube above and beside
    // it, whose front lies half a unit further back.
    SolidClass* low = Block(0, 0, 0, 1, 1, 1);
    SolidClass* high = Block(2, 0.5, 2, 3, 1.5, 3);
    const struct {
        double coefficient;
    } cases[] = {{0.0}, {1.0}, {0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coefficient);
        ASurfClass surface;
        surface.Dimension[0] = c.coefficient;
        surface.Dimension[1] = c.coefficient;
        surface.Dimension[2] = EdgeId(low, Pt3D(0, 0, 1), Pt3D(1, 0, 1));
        surface.Dimension[3] = EdgeId(high, Pt3D(2, 0.5, 2), Pt3D(3, 0.5, 2));
        surface.Dimension[4] = FaceId(low, Pt3D(0.5, 0, 0.5), Pt3D(0, -1, 0));
        surface.Dimension[5] = FaceId(high, Pt3D(2.5, 0.5, 2.5), Pt3D(0, -1, 0));
        ASSERT_EQ(GEI_LoftTwoEdges(low, high, &surface), 1) << MessageBox_LastText();
        for (int i = 0; i < 10; ++i) {
            const double x = (i + 0.5) / 10.0;
            Pt3D dv;
            EXPECT_LT(LineAngle(NormalAt(&surface, Pt3D(x, 0, 1), &dv), Pt3D(0, 1, 0)), 0.1) << i;
            // The loft leaves the face upward, out of it.
            EXPECT_GT(std::fabs(dv.z), 10 * (std::fabs(dv.x) + std::fabs(dv.y)));
            const Pt3D n2 = NormalAt(&surface, Pt3D(2 + x, 0.5, 2), &dv);
            EXPECT_LT(LineAngle(n2, Pt3D(0, 1, 0)), 0.1) << i;
            EXPECT_GT(std::fabs(dv.z), 10 * (std::fabs(dv.x) + std::fabs(dv.y)));
        }
        // Between the edges the loft stays clear of both blocks' fronts: it rises from z = 1
        // to z = 2 and does not fold back below the first edge.
        Pt3D low3, high3;
        ASSERT_EQ(KernelBodyBox(GEI_GetEntity(&surface), &low3, &high3), 1);
        EXPECT_NEAR(low3.z, 1.0, 1e-6);
        EXPECT_NEAR(high3.z, 2.0, 1e-6);
    }
    // The same two edges through GEI_LoftEdges: the first and last sections continue the faces.
    ASurfClass both;
    both.Dimension[2] = EdgeId(low, Pt3D(0, 0, 1), Pt3D(1, 0, 1));
    both.Dimension[3] = EdgeId(high, Pt3D(2, 0.5, 2), Pt3D(3, 0.5, 2));
    both.Dimension[4] = FaceId(low, Pt3D(0.5, 0, 0.5), Pt3D(0, -1, 0));
    both.Dimension[5] = FaceId(high, Pt3D(2.5, 0.5, 2.5), Pt3D(0, -1, 0));
    qenList pair = ListOf({low, high});
    ASSERT_EQ(GEI_LoftEdges(&pair, &both), 1) << MessageBox_LastText();
    EXPECT_LT(LineAngle(NormalAt(&both, Pt3D(0.5, 0, 1)), Pt3D(0, 1, 0)), 0.1);
    EXPECT_LT(LineAngle(NormalAt(&both, Pt3D(2.5, 0.5, 2)), Pt3D(0, 1, 0)), 0.1);
    // Option values 1 and 2 not 0: no tangents, the loft is ruled and leaves at a slant.
    both.OptionValue[0] = 1;
    both.OptionValue[1] = 1;
    ASSERT_EQ(GEI_LoftEdges(&pair, &both), 1);
    EXPECT_GT(LineAngle(NormalAt(&both, Pt3D(0.5, 0, 1)), Pt3D(0, 1, 0)), 1.0);
    EXPECT_EQ(MessageBox_Count(), 0);

    // A solid whose edge id is below 1, or whose face id names no face: no section, 0, no
    // message; through GEI_LoftEdges the second gives the solid's own edge.
    ASurfClass failing;
    failing.Dimension[2] = 0;
    failing.Dimension[3] = both.Dimension[3];
    failing.Dimension[4] = both.Dimension[4];
    failing.Dimension[5] = both.Dimension[5];
    EXPECT_EQ(GEI_LoftTwoEdges(low, high, &failing), 0);
    failing.Dimension[2] = both.Dimension[2];
    failing.Dimension[4] = 9999;
    EXPECT_EQ(GEI_LoftTwoEdges(low, high, &failing), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_EQ(GEI_GetEntity(&failing), nullptr);
    ASSERT_EQ(GEI_LoftEdges(&pair, &failing), 1) << MessageBox_LastText();
    EXPECT_LT(DistanceTo(&failing, Pt3D(0.5, 0, 1)), 1e-9);
    EXPECT_LT(DistanceTo(&failing, Pt3D(2.5, 0.5, 2)), 1e-9);
    // A curve and a kernel surface as the boundary loft's parents: the loft arrives in the
    // disk's plane, or, without the tangent, is the cylinder between the two circles.
    ASurfClass mixed;
    ASurfClass* disk = Disk();
    mixed.Dimension[3] = GEI_GetEntityId(KernelRef{GEI_GetEntity(disk), KernelKind::Edge, 1});
    ASSERT_EQ(GEI_LoftTwoEdges(AddCircle(2), disk, &mixed), 1) << MessageBox_LastText();
    for (int i = 0; i < 10; ++i) {
        const double a = 2 * kPi * (i + 0.5) / 10;
        EXPECT_LT(LineAngle(NormalAt(&mixed, Pt3D(std::cos(a), std::sin(a), 0)), Pt3D(0, 0, 1)),
                  0.1) << i;
    }
    mixed.OptionValue[1] = 1;
    ASSERT_EQ(GEI_LoftTwoEdges(AddCircle(2), disk, &mixed), 1) << MessageBox_LastText();
    EXPECT_NEAR(AreaOf(&mixed), 4 * kPi, 1e-6);
}

TEST_F(LoftTest, BoundaryLoftContinuesACurvedFace) {
    // The top rim of a cylinder with its side face, and a wider circle above: the loft leaves
    // the rim upward, as the side does.
    BodyData* b = nullptr;
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1, 1, &b).ok());
    SolidClass* cylinder = Keep(Holding<SolidClass>(b));
    ASurfClass surface;
    for (int32_t i = 1; i <= KernelCount(b, KernelKind::Edge); ++i) {
        const KernelRef edge{b, KernelKind::Edge, i};
        Pt3D p;
        if (std::fabs(GEI_EdgeLength(edge) - 2 * kPi) < 1e-6 &&
            KernelEdgePointAt(edge, 0.5, &p, nullptr) && std::fabs(p.z - 1) < 1e-9)
            surface.Dimension[2] = GEI_GetEntityId(edge);
    }
    for (int32_t i = 1; i <= KernelCount(b, KernelKind::Face); ++i) {
        Pt3D p, n;
        if (KernelEvalFaceAt(KernelRef{b, KernelKind::Face, i}, 0.5, 0.5, true, &p, &n) &&
            std::fabs(n.z) < 1e-9)
            surface.Dimension[4] = GEI_GetEntityId(KernelRef{b, KernelKind::Face, i});
    }
    ASSERT_GT(surface.Dimension[2], 0);
    ASSERT_GT(surface.Dimension[4], 0);
    surface.OptionValue[1] = 1;  // the circle has no face to continue
    ASSERT_EQ(GEI_LoftTwoEdges(cylinder, AddCircle(2, 2), &surface), 1) << MessageBox_LastText();
    for (int i = 0; i < 10; ++i) {
        const double a = 2 * kPi * (i + 0.25) / 10;
        const Pt3D radial(std::cos(a), std::sin(a), 0);
        EXPECT_LT(LineAngle(NormalAt(&surface, Pt3D(radial.x, radial.y, 1)), radial), 0.1) << i;
    }
    EXPECT_LT(DistanceTo(&surface, Pt3D(0, 2, 2)), 1e-7);
    Pt3D low, high;
    ASSERT_EQ(KernelBodyBox(GEI_GetEntity(&surface), &low, &high), 1);
    EXPECT_NEAR(low.z, 1.0, 1e-6);  // upward, not back down the side
}

TEST_F(LoftTest, LoftToApexIsAConeThroughTheApex) {
    ASurfClass* disk = Disk();
    ASurfClass surface;
    surface.FaceIndex = GEI_GetEntityId(KernelRef{GEI_GetEntity(disk), KernelKind::Edge, 1});
    const Pt3D apex(0, 0, 2);
    surface.AssignPts(&apex, 1);
    qenList one = ListOf({disk});
    ASSERT_EQ(GEI_LoftToApex(&surface, &one), 1) << MessageBox_LastText();
    EXPECT_NEAR(AreaOf(&surface), kPi * std::sqrt(5.0), 1e-4);
    EXPECT_LT(DistanceTo(&surface, apex), 1e-9);
    BodyData* body = GEI_GetEntity(&surface);
    for (int32_t f = 1; f <= KernelCount(body, KernelKind::Face); ++f)
        for (int i = 0; i <= 10; ++i)
            for (int j = 0; j < 10; ++j) {  // the normal is not defined at the apex
                Pt3D p, n;
                ASSERT_TRUE(KernelEvalFaceAt(KernelRef{body, KernelKind::Face, f}, i / 10.0,
                                             j / 10.0, true, &p, &n)) << f << " " << i << " " << j;
                const double r = 1.0 - p.z / 2.0;
                EXPECT_NEAR(p.x * p.x + p.y * p.y, r * r, 1e-6) << i << " " << j;
            }
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(LoftTest, LoftToApexThroughAChainOfParents) {
    // Two copies of a square sheet: the bottom side of one and the right side of the other
    // make the chain; a third parent's id names no edge.
    ASurfClass* a = Keep(Holding<ASurfClass>(SquareSheet(-1, -1, 2)));
    ASurfClass* b = Keep(Holding<ASurfClass>(SquareSheet(-1, -1, 2)));
    ASurfClass* c = Keep(Holding<ASurfClass>(SquareSheet(-1, -1, 2)));
    ASurfClass surface;
    surface.FaceIndex = EdgeId(a, Pt3D(-1, -1, 0), Pt3D(1, -1, 0));
    surface.FaceId = EdgeId(b, Pt3D(1, -1, 0), Pt3D(1, 1, 0));
    surface.Dimension[2] = 9999;
    ASSERT_GT(surface.FaceIndex, 0);
    ASSERT_GT(surface.FaceId, 0);
    const Pt3D apex(0, 0, 2);
    surface.AssignPts(&apex, 1);
    qenList parents = ListOf({a, b, c});
    ASSERT_EQ(GEI_LoftToApex(&surface, &parents), 1) << MessageBox_LastText();
    // Two triangles of a pyramid.
    EXPECT_NEAR(AreaOf(&surface), 2 * std::sqrt(5.0), 1e-6);
    for (const Pt3D& p : {Pt3D(0, -1, 0), Pt3D(1, 0, 0), Pt3D(0.5, -0.5, 1), Pt3D(0, 0, 2)})
        EXPECT_LT(DistanceTo(&surface, p), 1e-7);
    EXPECT_GT(DistanceTo(&surface, Pt3D(-1, 0, 0)), 0.1);
    EXPECT_EQ(MessageBox_Count(), 0);

    // A parent whose body cannot be copied: 0 without a message. No edge found: one section,
    // reported. More than ten parents: refused, reported. No apex point: reported.
    BodyData* before = GEI_GetEntity(&surface);
    ASurfClass noBody;
    qenList withEmpty = ListOf({a, &noBody});
    EXPECT_EQ(GEI_LoftToApex(&surface, &withEmpty), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
    ASurfClass none;
    none.FaceIndex = 9999;
    none.AssignPts(&apex, 1);
    EXPECT_EQ(GEI_LoftToApex(&none, &parents), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    qenList eleven;
    for (int i = 0; i < 11; ++i)
        eleven.Append(a);
    EXPECT_EQ(GEI_LoftToApex(&surface, &eleven), 0);
    EXPECT_EQ(MessageBox_Count(), 2);
    ASurfClass noApex;
    noApex.FaceIndex = surface.FaceIndex;
    EXPECT_EQ(GEI_LoftToApex(&noApex, &parents), 0);
    EXPECT_EQ(MessageBox_Count(), 3);
    EXPECT_EQ(GEI_GetEntity(&surface), before);
}

TEST_F(LoftTest, NetOfCurves) {
    // Three straight lines each way: a 2 x 2 grid in z = 0.
    qenList u, v;
    for (int i = 0; i < 3; ++i) {
        u.Append(AddLine(Pt3D(0, i, 0), Pt3D(2, i, 0)));
        v.Append(AddLine(Pt3D(i, 0, 0), Pt3D(i, 2, 0)));
    }
    ASurfClass grid;
    ASSERT_EQ(GEI_NetSurfaceFromCurves(&u, &v, &grid, 1), 1) << MessageBox_LastText();
    EXPECT_NEAR(AreaOf(&grid), 4.0, 1e-3);
    for (qenList* family : {&u, &v})
        for (int i = 0; i < 3; ++i)
            ExpectOnSheet(&grid, static_cast<EntData*>(family->GetItem(i)), 1e-3);

    // Two arcs and three lines on a cylinder of radius 1.
    qenList arcs = ListOf({AddArc(0, 0, 90), AddArc(2, 0, 90)});
    qenList rulings;
    for (double a : {0.0, 45.0, 90.0})
        rulings.Append(AddLine(Pt3D(std::cos(a * kDeg), std::sin(a * kDeg), 0),
                               Pt3D(std::cos(a * kDeg), std::sin(a * kDeg), 2)));
    ASurfClass cylinder;
    ASSERT_EQ(GEI_NetSurfaceFromCurves(&arcs, &rulings, &cylinder, 1), 1) << MessageBox_LastText();
    for (qenList* family : {&arcs, &rulings})
        for (int i = 0; i < family->GetCount(); ++i)
            ExpectOnSheet(&cylinder, static_cast<EntData*>(family->GetItem(i)), 1e-3);
    EXPECT_NEAR(AreaOf(&cylinder), kPi, 1e-3);
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(LoftTest, NetOfSectionsWithASolid) {
    // A unit square: its front side is an edge of a cube, the rest lines.
    SolidClass* cube = Block(0, 0, 0, 1, 1, 1);
    qenList u = ListOf({AddLine(Pt3D(0, 0, 0), Pt3D(0, 1, 0)), AddLine(Pt3D(1, 0, 0), Pt3D(1, 1, 0))});
    qenList v = ListOf({cube, AddLine(Pt3D(0, 1, 0), Pt3D(1, 1, 0))});
    ASurfClass surface;
    surface.Dimension[2] = EdgeId(cube, Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    ASSERT_EQ(GEI_NetSurfaceFromCurves(&u, &v, &surface, 1), 1) << MessageBox_LastText();
    EXPECT_NEAR(AreaOf(&surface), 1.0, 1e-3);
    // The solid's section cannot be picked: left out, the family has one section (error 1).
    ASurfClass missing;
    missing.Dimension[2] = 9999;
    EXPECT_EQ(GEI_NetSurfaceFromCurves(&u, &v, &missing, 0), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_EQ(GEI_NetSurfaceFromCurves(&u, &v, &missing, 1), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    // More than fifty sections in a family are refused.
    qenList many(v);
    for (int i = 0; i < 49; ++i)
        many.Append(AddLine(Pt3D(0, 1, 0), Pt3D(1, 1, 0)));
    EXPECT_EQ(GEI_NetSurfaceFromCurves(&u, &many, &missing, 1), 0);
    EXPECT_EQ(MessageBox_Count(), 2);
    EXPECT_EQ(GEI_GetEntity(&missing), nullptr);
}

TEST_F(LoftTest, NetFailures) {
    qenList u = ListOf({AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), AddLine(Pt3D(0, 1, 0), Pt3D(1, 1, 0))});
    qenList v = ListOf({AddLine(Pt3D(0, 0, 0), Pt3D(0, 1, 0)), AddLine(Pt3D(1, 0, 0), Pt3D(1, 1, 0))});
    qenList open = ListOf({AddLine(Pt3D(0, 0, 0), Pt3D(0, 1, 0)), AddLine(Pt3D(1, 0, 0), Pt3D(1, 1.01, 0))});
    qenList empty;
    ASurfClass surface;
    ASSERT_EQ(GEI_NetSurfaceFromCurves(&u, &v, &surface, 1), 1);
    BodyData* before = GEI_GetEntity(&surface);
    // An empty family: 0 without a message, also with the report flag.
    EXPECT_EQ(GEI_NetSurfaceFromCurves(&empty, &v, &surface, 1), 0);
    EXPECT_EQ(GEI_NetSurfaceFromCurves(&u, nullptr, &surface, 1), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
    // A boundary that does not close: reported only with the flag.
    EXPECT_EQ(GEI_NetSurfaceFromCurves(&u, &open, &surface, 0), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_EQ(GEI_NetSurfaceFromCurves(&u, &open, &surface, 1), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    // A net off its inner curve by more than 0.001 is refused.
    qenList bent = ListOf({u.GetItem(0) ? static_cast<EntData*>(u.GetItem(0)) : nullptr,
                           AddLine(Pt3D(0, 0.5, 0.01), Pt3D(1, 0.5, 0.01)),
                           static_cast<EntData*>(u.GetItem(1))});
    EXPECT_EQ(GEI_NetSurfaceFromCurves(&bent, &v, &surface, 1), 0);
    EXPECT_EQ(MessageBox_Count(), 2);
    // More than a hundred curves in a family are refused.
    qenList many(v);
    for (int i = 0; i < 99; ++i)
        many.Append(AddLine(Pt3D(0, 0, 0), Pt3D(0, 1, 0)));
    EXPECT_EQ(GEI_NetSurfaceFromCurves(&u, &many, &surface, 1), 0);
    EXPECT_EQ(MessageBox_Count(), 3);
    EXPECT_EQ(GEI_GetEntity(&surface), before);
}

TEST_F(LoftTest, GuidedSkinWithThreeGuidesIsANet) {
    qenList profiles = ListOf({AddCircle(0), AddCircle(2)});
    qenList guides;
    for (double a : {0.0, 120.0, 240.0})
        guides.Append(AddLine(Pt3D(std::cos(a * kDeg), std::sin(a * kDeg), 0),
                              Pt3D(std::cos(a * kDeg), std::sin(a * kDeg), 2)));
    ASurfClass surface;
    ASSERT_EQ(GEI_SkinSurface(&profiles, &guides, &surface, 1), 1) << MessageBox_LastText();
    for (qenList* family : {&profiles, &guides})
        for (int i = 0; i < family->GetCount(); ++i)
            ExpectOnSheet(&surface, static_cast<EntData*>(family->GetItem(i)), 1e-3);
    // Between the guides the net keeps to the cylinder.
    for (double a : {60.0, 180.0, 300.0})
        for (double z : {0.5, 1.0, 1.5})
            EXPECT_LT(DistanceTo(&surface, Pt3D(std::cos(a * kDeg), std::sin(a * kDeg), z)), 1e-3);
    EXPECT_NEAR(AreaOf(&surface), 4 * kPi, 0.01);
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(LoftTest, SheetsKeepAreaFacesAndIdsThroughKernelData) {
    ASurfClass* disk = Disk();
    ASurfClass cone;
    cone.FaceIndex = GEI_GetEntityId(KernelRef{GEI_GetEntity(disk), KernelKind::Edge, 1});
    const Pt3D apex(0, 0, 2);
    cone.AssignPts(&apex, 1);
    qenList one = ListOf({disk});
    ASSERT_EQ(GEI_LoftToApex(&cone, &one), 1);
    ASurfClass loft;
    qenList three = ListOf({AddCircle(0), AddCircle(1, 1.5), AddCircle(3)});
    ASSERT_EQ(GEI_LoftEdges(&three, &loft), 1);
    qenList u, v;
    for (int i = 0; i < 3; ++i) {
        u.Append(AddLine(Pt3D(0, i, 0), Pt3D(2, i, 0)));
        v.Append(AddLine(Pt3D(i, 0, 0), Pt3D(i, 2, 0)));
    }
    ASurfClass net;
    ASSERT_EQ(GEI_NetSurfaceFromCurves(&u, &v, &net, 1), 1);
    int n = 0;
    for (ASurfClass* surface : {&cone, &loft, &net}) {
        SCOPED_TRACE(n);
        const auto faces = KernelTest::Ids(GEI_GetEntity(surface), KernelKind::Face);
        const auto edges = EdgeIds(GEI_GetEntity(surface));
        const std::string path = Temp().path().string() + "/loft" + std::to_string(n++) + ".bin";
        DocumentStream* s = STRM_OpenFile(2, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(GEI_WriteAcisData(surface, s), 1);
        STRM_CloseFile(s, 2);
        ASurfClass back;
        s = STRM_OpenFile(2, STRM_MODE_READ, path.c_str(), nullptr, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(GEI_ReadAcisData(&back, s), 1);
        STRM_CloseFile(s, 2);
        EXPECT_NEAR(AreaOf(&back), AreaOf(surface), 1e-4 * AreaOf(surface));
        EXPECT_EQ(Faces(&back), Faces(surface));
        EXPECT_EQ(KernelTest::Ids(GEI_GetEntity(&back), KernelKind::Face), faces);
        EXPECT_EQ(EdgeIds(GEI_GetEntity(&back)), edges);
    }
}

}  // namespace
