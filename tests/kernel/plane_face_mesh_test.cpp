// The ear clipping of plane faces: loops cut into triangles that cover the region exactly, loops
// it must refuse, and plane faces meshed over their neighbours' edge points without a gap, the
// mesher taking the faces whose edges no meshed face carries. Bands (the walls of bores and
// bosses) cut into strips between their circles, meeting their neighbours the same way.
#include "kernel/kernel_test_support.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <Geom2d_Curve.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <cmath>
#include <vector>

#include "kernel/mesh/band_face_mesh.h"
#include "kernel/mesh/kernel_facets.h"
#include "kernel/mesh/plane_face_mesh.h"
#include "kernel/occ_body.h"
#include "kernel/ops/body_boolean.h"

namespace {

using Points = std::vector<std::array<double, 2>>;
using Loops = std::vector<std::vector<int32_t>>;

double Twice(const Points& p, int32_t a, int32_t b, int32_t c) {
    return (p[b][0] - p[a][0]) * (p[c][1] - p[a][1]) - (p[b][1] - p[a][1]) * (p[c][0] - p[a][0]);
}

// A loop of n points on a circle, counter-clockwise unless reversed, appended to the points.
std::vector<int32_t> Circle(Points& points, double cx, double cy, double r, int n, bool reversed) {
    std::vector<int32_t> loop;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * (reversed ? n - i : i) / n;
        loop.push_back(static_cast<int32_t>(points.size()));
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return loop;
}

std::vector<int32_t> Polygon(Points& points, const Points& corners) {
    std::vector<int32_t> loop;
    for (const auto& c : corners) {
        loop.push_back(static_cast<int32_t>(points.size()));
        points.push_back(c);
    }
    return loop;
}

// The area of the region: the outer loop's less its holes'.
double Region(const Points& p, const Loops& loops) {
    double outer = 0.0, holes = 0.0;
    for (const auto& loop : loops) {
        double twice = 0.0;
        for (size_t i = 0; i < loop.size(); ++i) {
            const auto& a = p[loop[i]];
            const auto& b = p[loop[(i + 1) % loop.size()]];
            twice += a[0] * b[1] - b[0] * a[1];
        }
        const double area = std::abs(twice) / 2;
        if (area > outer) {
            holes += outer;
            outer = area;
        } else {
            holes += area;
        }
    }
    return outer - holes;
}

// Whether the point lies inside the loop (even-odd).
bool InLoop(const Points& p, const std::vector<int32_t>& loop, const std::array<double, 2>& q) {
    bool in = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const auto& a = p[loop[i]];
        const auto& b = p[loop[j]];
        if ((a[1] > q[1]) != (b[1] > q[1]) && q[0] < a[0] + (q[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1]))
            in = !in;
    }
    return in;
}

}  // namespace

TEST(KernelEarClip, CutsRegionsWithHolesIntoTrianglesCoveringThemExactly) {
    struct Case {
        const char* name;
        Points points;
        Loops loops;
    };
    std::vector<Case> cases;
    {
        Case c{"a square, clockwise", {}, {}};
        c.loops.push_back(Polygon(c.points, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
        cases.push_back(c);
    }
    {
        // A comb: every other corner reflex, each tooth an ear only from its tip.
        Case c{"a comb", {}, {}};
        Points corners{{0, 0}, {10, 0}, {10, 3}};
        for (int t = 4; t >= 0; --t) {
            corners.push_back({2.0 * t + 1.5, 3});
            corners.push_back({2.0 * t + 1.0, 1});
            corners.push_back({2.0 * t + 0.5, 3});
        }
        corners.push_back({0, 3});
        c.loops.push_back(Polygon(c.points, corners));
        cases.push_back(c);
    }
    {
        // A plate with bores in rows, the holes given either way round and one on the same
        // line as the outer loop's corner (the bridge's ray runs through it).
        Case c{"a plate with sixteen bores", {}, {}};
        c.loops.push_back(Polygon(c.points, {{0, 0}, {8, 0}, {8, 8}, {0, 8}}));
        for (int i = 0; i < 16; ++i)
            c.loops.push_back(Circle(c.points, 1 + 2 * (i % 4), 1 + 2 * (i / 4), 0.4, 13, i % 2 == 0));
        cases.push_back(c);
    }
    {
        // A plate like a Boolean's result, with 150 bores of many sizes strewn over it: rays of
        // several bores meet the same edge of a larger one, or pass bores joined before them.
        Case c{"a plate with 150 bores of many sizes", {}, {}};
        c.loops.push_back(Polygon(c.points, {{0, 0}, {20, 0}, {20, 12}, {0, 12}}));
        std::vector<std::array<double, 3>> bores;
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
        };
        while (bores.size() < 150) {
            const double r = 0.05 + 0.55 * next() * next();
            const double x = r + 0.05 + (20 - 2 * r - 0.1) * next(), y = r + 0.05 + (12 - 2 * r - 0.1) * next();
            bool clear = true;
            for (const auto& b : bores)
                clear = clear && std::hypot(b[0] - x, b[1] - y) > b[2] + r + 0.05;
            if (clear)
                bores.push_back({x, y, r});
        }
        for (size_t i = 0; i < bores.size(); ++i)
            c.loops.push_back(Circle(c.points, bores[i][0], bores[i][1], bores[i][2],
                                     5 + static_cast<int>(bores[i][2] * 80), i % 2 == 0));
        cases.push_back(c);
    }
    {
        // Small bores left of a large one, their rays passing each other to meet the same edge
        // of it, on either side of the first one's bridge.
        Case c{"bores whose rays meet one edge", {}, {}};
        c.loops.push_back(Polygon(c.points, {{0, 0}, {20, 0}, {20, 12}, {0, 12}}));
        c.loops.push_back(Circle(c.points, 10, 6, 2, 47, true));
        const Points small{{6.5, 6.0}, {6.0, 7.0}, {5.5, 5.0}, {5.0, 6.1}, {4.5, 7.2}, {4.0, 4.9},
                           {3.5, 5.9}, {3.0, 7.3}, {2.5, 5.1}, {2.0, 6.12}, {1.5, 6.95}, {1.0, 4.8}};
        for (const auto& p : small)
            c.loops.push_back(Circle(c.points, p[0], p[1], 0.04, 8, false));
        cases.push_back(c);
    }
    {
        // A hole beside a deep notch: the ray from the hole meets the notch's far side, whose
        // nearer corner hides behind the notch's tip.
        Case c{"a hole beside a notch", {}, {}};
        c.loops.push_back(Polygon(c.points, {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4.9}, {5, 4.9}, {5, 10}, {0, 10}}));
        c.loops.push_back(Polygon(c.points, {{2, 5}, {3, 4}, {4, 5}, {3, 6}}));
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::array<int32_t, 3>> triangles;
        ASSERT_TRUE(KernelEarClip(c.points, c.loops, triangles));
        size_t points = 0;
        for (const auto& loop : c.loops)
            points += loop.size();
        EXPECT_EQ(triangles.size(), points + 2 * (c.loops.size() - 1) - 2);
        // Triangles turning left whose areas add up to the region's might still overlap over
        // a hole: none may lie inside one (the first loop is the outer one in every case).
        double covered = 0.0;
        int overHoles = 0;
        for (const auto& t : triangles) {
            const double twice = Twice(c.points, t[0], t[1], t[2]);
            EXPECT_GE(twice, 0.0);
            covered += twice / 2;
            const std::array<double, 2> centre{(c.points[t[0]][0] + c.points[t[1]][0] + c.points[t[2]][0]) / 3,
                                               (c.points[t[0]][1] + c.points[t[1]][1] + c.points[t[2]][1]) / 3};
            for (size_t h = 1; h < c.loops.size(); ++h)
                overHoles += InLoop(c.points, c.loops[h], centre) ? 1 : 0;
        }
        EXPECT_EQ(overHoles, 0);
        EXPECT_NEAR(covered, Region(c.points, c.loops), 1e-9);
    }
}

TEST(KernelEarClip, RefusesLoopsThatAreNoRegion) {
    struct Case {
        const char* name;
        Points points;
        Loops loops;
    };
    std::vector<Case> cases;
    {
        Case c{"a bow tie", {}, {}};
        c.loops.push_back(Polygon(c.points, {{0, 0}, {2, 2}, {2, 0}, {0, 2}}));
        cases.push_back(c);
    }
    {
        Case c{"a hole outside the outer loop", {}, {}};
        c.loops.push_back(Polygon(c.points, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
        c.loops.push_back(Circle(c.points, 6, 2, 0.5, 8, true));
        cases.push_back(c);
    }
    {
        Case c{"two holes that overlap", {}, {}};
        c.loops.push_back(Polygon(c.points, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
        c.loops.push_back(Circle(c.points, 4, 5, 2, 12, true));
        c.loops.push_back(Circle(c.points, 6, 5, 2, 12, true));
        cases.push_back(c);
    }
    {
        Case c{"a point used twice", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 1, 2, 3, 1}}};
        cases.push_back(c);
    }
    {
        Case c{"two points", {{0, 0}, {1, 0}}, {{0, 1}}};
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::array<int32_t, 3>> triangles{{0, 1, 2}};
        EXPECT_FALSE(KernelEarClip(c.points, c.loops, triangles));
        EXPECT_TRUE(triangles.empty());
    }
}

namespace {

// Every face meshed, every triangle of a plane face turning the way the face's outside does, a
// plane face's triangles covering its area, and every edge's nodes lying at the same points on
// both of its faces (no gap between them).
void ExpectWatertight(const TopoDS_Shape& shape) {
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdges;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOfEdges);
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        TopLoc_Location loc;
        const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(face, loc);
        ASSERT_FALSE(tri.IsNull());
        ASSERT_GT(tri->NbTriangles(), 0);
        BRepAdaptor_Surface surface(face);
        // Each use of an edge has its nodes where its pcurve puts them (a seam's two uses at the
        // two ends of the turn).
        if (tri->HasUVNodes())
            for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
                const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
                const Handle(Poly_PolygonOnTriangulation)& polygon = BRep_Tool::PolygonOnTriangulation(edge, tri, loc);
                // A seam's use finds the nodes under its other pcurve (on the face taken forward),
                // as the mesher files them.
                int32_t uses = 0;
                for (TopExp_Explorer again(face, TopAbs_EDGE); again.More(); again.Next())
                    uses += again.Current().IsSame(edge) ? 1 : 0;
                const bool seam = uses == 2 && BRep_Tool::IsClosed(edge, face);
                const TopoDS_Edge along = seam ? TopoDS::Edge(edge.Reversed()) : edge;
                double first = 0.0, last = 0.0;
                const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(
                    along, seam ? TopoDS::Face(face.Oriented(TopAbs_FORWARD)) : face, first, last);
                if (polygon.IsNull() || !polygon->HasParameters() || pcurve.IsNull())
                    continue;
                // Other edges may lie a turn off (the mesher's nodes of half a cylinder do).
                const double period = !seam && surface.IsUPeriodic() ? surface.UPeriod() : 0.0;
                for (int32_t i = 1; i <= polygon->NbNodes(); ++i) {
                    const gp_Pnt2d node = tri->UVNode(polygon->Node(i));
                    const gp_Pnt2d on = pcurve->Value(polygon->Parameter(i));
                    double du = node.X() - on.X();
                    if (period > 0.0)
                        du -= period * std::round(du / period);
                    EXPECT_LT(std::hypot(du, node.Y() - on.Y()), 1e-6);
                }
            }
        if (surface.GetType() != GeomAbs_Plane) {
            // No triangle turns against the surface's outside at its middle.
            for (int32_t t = 1; tri->HasUVNodes() && t <= tri->NbTriangles(); ++t) {
                int32_t a, b, c;
                tri->Triangle(t).Get(a, b, c);
                const gp_Pnt2d m((tri->UVNode(a).XY() + tri->UVNode(b).XY() + tri->UVNode(c).XY()) / 3.0);
                gp_Pnt p;
                gp_Vec du, dv;
                surface.D1(m.X(), m.Y(), p, du, dv);
                const gp_Pnt pa = tri->Node(a).Transformed(loc);
                const gp_Vec n = gp_Vec(pa, tri->Node(b).Transformed(loc)).Crossed(gp_Vec(pa, tri->Node(c).Transformed(loc)));
                EXPECT_GE(n.Dot(du.Crossed(dv)), -1e-12) << "triangle " << t;
            }
            continue;
        }
        gp_Dir normal = surface.Plane().Axis().Direction();
        if (face.Orientation() == TopAbs_REVERSED)
            normal.Reverse();
        double area = 0.0;
        for (int32_t t = 1; t <= tri->NbTriangles(); ++t) {
            int32_t a, b, c;
            tri->Triangle(t).Get(a, b, c);
            if (face.Orientation() == TopAbs_REVERSED)
                std::swap(b, c);
            const gp_Pnt pa = tri->Node(a).Transformed(loc), pb = tri->Node(b).Transformed(loc),
                         pc = tri->Node(c).Transformed(loc);
            const gp_Vec n = gp_Vec(pa, pb).Crossed(gp_Vec(pa, pc));
            EXPECT_GE(n.Dot(gp_Vec(normal)), -1e-12);
            area += n.Magnitude() / 2;
        }
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face, props);
        EXPECT_NEAR(area, props.Mass(), props.Mass() * 0.01);
    }
    for (int32_t e = 1; e <= facesOfEdges.Extent(); ++e) {
        const TopoDS_Edge& edge = TopoDS::Edge(facesOfEdges.FindKey(e));
        std::vector<std::vector<gp_Pnt>> sides;
        for (TopTools_ListIteratorOfListOfShape it(facesOfEdges(e)); it.More(); it.Next()) {
            TopLoc_Location loc;
            const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(TopoDS::Face(it.Value()), loc);
            const Handle(Poly_PolygonOnTriangulation)& polygon = BRep_Tool::PolygonOnTriangulation(edge, tri, loc);
            ASSERT_FALSE(polygon.IsNull()) << "edge " << e;
            sides.emplace_back();
            for (int32_t i = 1; i <= polygon->NbNodes(); ++i)
                sides.back().push_back(tri->Node(polygon->Node(i)).Transformed(loc));
        }
        for (size_t s = 1; s < sides.size(); ++s) {
            ASSERT_EQ(sides[s].size(), sides[0].size()) << "edge " << e;
            for (size_t i = 0; i < sides[0].size(); ++i)
                EXPECT_LT(sides[s][i].Distance(sides[0][i]), 1e-9) << "edge " << e;
        }
    }
}

}  // namespace

class PlaneFaceMeshTest : public KernelTest {};

// A plate cut by bores, with a boss: once the other faces are meshed, every plane face is
// ear-clipped over the bores' and the boss's edge points, the straight edges between two planes
// at their ends.
TEST_F(PlaneFaceMeshTest, PlaneFacesMeetTheirNeighboursWithoutAGap) {
    BodyPtr plate = Block(0, 0, 0, 8, 6, 1);
    std::vector<BodyPtr> tools;
    std::vector<const BodyData*> cut;
    for (int i = 0; i < 6; ++i) {
        tools.push_back(Cylinder(Pt3D(1 + 2 * (i % 3), 1.5 + 2.5 * (i / 3), -1), Pt3D(1 + 2 * (i % 3), 1.5 + 2.5 * (i / 3), 2), 0.5));
        cut.push_back(tools.back().get());
    }
    ASSERT_TRUE(KernelSubtractAll(plate.get(), cut).ok());
    BodyPtr boss = Cylinder(Pt3D(7, 3, 1), Pt3D(7, 3, 2), 0.6);
    BodyPtr withBoss = Boolean(KernelBooleanOp::Unite, plate, boss);
    ASSERT_TRUE(withBoss);
    // The faces other than planes meshed first, as the body's meshing does.
    BRep_Builder builder;
    TopoDS_Compound others;
    builder.MakeCompound(others);
    int32_t planes = 0;
    for (TopExp_Explorer ex(withBoss->Shape(), TopAbs_FACE); ex.More(); ex.Next()) {
        if (BRepAdaptor_Surface(TopoDS::Face(ex.Current())).GetType() == GeomAbs_Plane)
            ++planes;
        else
            builder.Add(others, ex.Current());
    }
    ASSERT_GT(planes, 6);
    BRepMesh_IncrementalMesh mesher(others, 0.01, Standard_False, 0.5);
    EXPECT_EQ(KernelMeshPlaneFaces(withBoss->Shape(), 0.01, 0.5, true), planes);
    ExpectWatertight(withBoss->Shape());
}

// Two plane faces sharing a circle (a disc set in a plate, flush): no meshed face carries the
// circle, so the planes are left to the mesher, which meshes them whole.
TEST_F(PlaneFaceMeshTest, PlanesSharingACurvedEdgeAreLeftToTheMesher) {
    const gp_Circ circle(gp_Ax2(gp_Pnt(2, 2, 0), gp_Dir(0, 0, 1)), 1.0);
    const TopoDS_Edge rim = BRepBuilderAPI_MakeEdge(circle);
    const TopoDS_Wire rimWire = BRepBuilderAPI_MakeWire(rim);
    BRepBuilderAPI_MakePolygon square(gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(4, 4, 0), gp_Pnt(0, 4, 0), Standard_True);
    BRepBuilderAPI_MakeFace ring(square.Wire(), Standard_True);
    ring.Add(TopoDS::Wire(rimWire.Reversed()));
    const TopoDS_Face disc = BRepBuilderAPI_MakeFace(rimWire, Standard_True);
    ASSERT_TRUE(ring.IsDone());
    TopoDS_Shell shell;
    BRep_Builder builder;
    builder.MakeShell(shell);
    builder.Add(shell, ring.Face());
    builder.Add(shell, disc);
    BodyPtr body(NewBodyData(shell));
    ASSERT_EQ(KernelMeshPlaneFaces(body->Shape(), 0.01, 0.5, false), 0);
    ASSERT_TRUE(KernelEnsureMesh(body.get(), nullptr, 0).ok());
    ExpectWatertight(body->Shape());
}

namespace {

// The faces of a cylinder or a cone that are strips: as many triangles as nodes less two.
int32_t Strips(const TopoDS_Shape& shape) {
    int32_t strips = 0;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        TopLoc_Location loc;
        const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(face, loc);
        if (KernelLooksLikeBand(face) && !tri.IsNull() && tri->NbTriangles() == tri->NbNodes() - 2)
            ++strips;
    }
    return strips;
}

double MeshArea(const TopoDS_Face& face) {
    TopLoc_Location loc;
    const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(face, loc);
    double area = 0.0;
    for (int32_t t = 1; !tri.IsNull() && t <= tri->NbTriangles(); ++t) {
        int32_t a, b, c;
        tri->Triangle(t).Get(a, b, c);
        area += gp_Vec(tri->Node(a), tri->Node(b)).Crossed(gp_Vec(tri->Node(a), tri->Node(c))).Magnitude() / 2;
    }
    return area;
}

}  // namespace

// Bodies meshed whole: the walls of their bores, bosses and frustums become strips, joined to
// the planes beside them without a gap; two bands sharing a circle take the same points on it.
TEST_F(PlaneFaceMeshTest, BandsAreStripsBetweenTheirCircles) {
    struct Case {
        const char* name;
        BodyPtr body;
        int32_t strips;
    };
    std::vector<Case> cases;
    {
        BodyPtr plate = Block(0, 0, 0, 8, 6, 1);
        std::vector<BodyPtr> tools;
        std::vector<const BodyData*> cut;
        for (int i = 0; i < 3; ++i) {
            tools.push_back(Cylinder(Pt3D(1.5 + 2.5 * i, 2, -1), Pt3D(1.5 + 2.5 * i, 2, 2), 0.4 + 0.2 * i));
            cut.push_back(tools.back().get());
        }
        ASSERT_TRUE(KernelSubtractAll(plate.get(), cut).ok());
        BodyPtr boss = Cylinder(Pt3D(4, 4.5, 1), Pt3D(4, 4.5, 3), 0.8);
        cases.push_back({"plate with bores and a boss", Boolean(KernelBooleanOp::Unite, plate, boss), 4});
    }
    {
        BodyData* frustum = nullptr;
        ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1.0, 0.4, &frustum).ok());
        cases.push_back({"frustum", BodyPtr(frustum), 1});
    }
    cases.push_back({"stacked cylinders", Boolean(KernelBooleanOp::Unite, Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1.0),
                                                   Cylinder(Pt3D(0, 0, 1), Pt3D(0, 0, 3), 1.0)),
                     2});
    // Fine enough for the planes' and the bands' areas to come within a per cent of the faces'.
    FacetParams fine;
    fine.normalTolerance = 5.0;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.body);
        ASSERT_TRUE(KernelEnsureMesh(c.body.get(), &fine, 0).ok());
        ExpectWatertight(c.body->Shape());
        EXPECT_EQ(Strips(c.body->Shape()), c.strips);
        for (TopExp_Explorer ex(c.body->Shape(), TopAbs_FACE); ex.More(); ex.Next()) {
            const TopoDS_Face& face = TopoDS::Face(ex.Current());
            if (!KernelLooksLikeBand(face))
                continue;
            GProp_GProps props;
            BRepGProp::SurfaceProperties(face, props);
            EXPECT_NEAR(MeshArea(face), props.Mass(), props.Mass() * 0.01);
        }
    }
}

// Faces that are no bands stay on the list for the mesher: a cone's face ending in its apex,
// half a cylinder, a cylinder's face cut slant (its rim an ellipse); a cylinder cut flat is
// still one.
TEST_F(PlaneFaceMeshTest, FacesThatAreNoBandsAreLeftToTheMesher) {
    struct Case {
        const char* name;
        BodyPtr body;
        int32_t bands;
    };
    std::vector<Case> cases;
    cases.push_back({"cylinder cut flat",
                     Boolean(KernelBooleanOp::Subtract, Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 4), 1.0), Block(-3, -3, 2, 3, 3, 8)),
                     1});
    {
        BodyData* cone = nullptr;
        ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1.0, 0.0, &cone).ok());
        cases.push_back({"cone to its apex", BodyPtr(cone), 0});
    }
    cases.push_back({"half a cylinder",
                     Boolean(KernelBooleanOp::Subtract, Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1.0), Block(-2, 0, -1, 2, 2, 3)),
                     0});
    {
        BodyPtr block = Block(-3, -3, 0, 3, 3, 6);
        gp_Trsf tilt;
        tilt.SetRotation(gp_Ax1(gp_Pnt(0, 0, 3), gp_Dir(1, 0, 0)), 0.4);
        BodyPtr tilted(NewBodyData(block->Shape().Moved(TopLoc_Location(tilt))));
        cases.push_back({"cylinder cut slant",
                         Boolean(KernelBooleanOp::Subtract, Cylinder(Pt3D(0, 0, -2), Pt3D(0, 0, 2.5), 1.0), tilted), 0});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.body);
        std::vector<TopoDS_Face> round;
        for (TopExp_Explorer ex(c.body->Shape(), TopAbs_FACE); ex.More(); ex.Next())
            if (BRepAdaptor_Surface(TopoDS::Face(ex.Current())).GetType() != GeomAbs_Plane)
                round.push_back(TopoDS::Face(ex.Current()));
        ASSERT_FALSE(round.empty());
        TopTools_IndexedDataMapOfShapeListOfShape facesOfEdges;
        TopExp::MapShapesAndAncestors(c.body->Shape(), TopAbs_EDGE, TopAbs_FACE, facesOfEdges);
        const size_t before = round.size();
        EXPECT_EQ(KernelMeshBandFaces(round, facesOfEdges, 0.01, 0.3), c.bands);
        EXPECT_EQ(round.size(), before - static_cast<size_t>(c.bands));
        // What the bands left, the body's meshing meshes, without a gap.
        KernelDeleteFacets(c.body.get());
        FacetParams fine;
        fine.normalTolerance = 5.0;
        ASSERT_TRUE(KernelEnsureMesh(c.body.get(), &fine, 0).ok());
        ExpectWatertight(c.body->Shape());
    }
}

namespace {

// The triangles of the shape's plane faces at the given height, each as its three corners'
// points (sorted, to be compared with another mesh's).
std::vector<std::array<std::array<double, 3>, 3>> PlaneTrianglesAt(const TopoDS_Shape& shape, double z) {
    std::vector<std::array<std::array<double, 3>, 3>> out;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        BRepAdaptor_Surface surface(face);
        if (surface.GetType() != GeomAbs_Plane || std::abs(surface.Plane().Location().Z() - z) > 1e-9 ||
            std::abs(std::abs(surface.Plane().Axis().Direction().Z()) - 1.0) > 1e-9)
            continue;
        TopLoc_Location loc;
        const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(face, loc);
        for (int32_t t = 1; !tri.IsNull() && t <= tri->NbTriangles(); ++t) {
            int32_t a, b, c;
            tri->Triangle(t).Get(a, b, c);
            std::array<std::array<double, 3>, 3> corners;
            int32_t k = 0;
            for (int32_t n : {a, b, c}) {
                const gp_Pnt p = tri->Node(n).Transformed(loc);
                corners[static_cast<size_t>(k++)] = {p.X(), p.Y(), p.Z()};
            }
            std::sort(corners.begin(), corners.end());
            out.push_back(corners);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Each edge of the shape's plane faces with its polygon on their mesh.
std::map<const void*, const void*> PlanePolygons(const TopoDS_Shape& shape) {
    std::map<const void*, const void*> out;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        if (BRepAdaptor_Surface(face).GetType() != GeomAbs_Plane)
            continue;
        TopLoc_Location loc;
        const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(face, loc);
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
            out[e.Current().TShape().get()] = BRep_Tool::PolygonOnTriangulation(TopoDS::Edge(e.Current()), tri, loc).get();
    }
    return out;
}

}  // namespace

// A plate cut again and again, meshed after every cut as the display meshes a Boolean's result:
// each time its two plane faces keep most of the triangles they had, away from the new bore,
// and still meet every bore without a gap and cover their area.
TEST_F(PlaneFaceMeshTest, APlateCutAgainAndAgainKeepsItsTrianglesAwayFromTheNewBores) {
    BodyPtr plate = Block(0, 0, 0, 12, 8, 1);
    std::vector<BodyPtr> tools;
    std::vector<const BodyData*> cut;
    for (int i = 0; i < 8; ++i) {
        tools.push_back(Cylinder(Pt3D(1.5 + 3 * (i % 4), 2 + 4 * (i / 4), -1), Pt3D(1.5 + 3 * (i % 4), 2 + 4 * (i / 4), 2), 0.6));
        cut.push_back(tools.back().get());
    }
    ASSERT_TRUE(KernelSubtractAll(plate.get(), cut).ok());
    ASSERT_TRUE(KernelEnsureMesh(plate.get(), nullptr, 0).ok());
    const Pt3D next[] = {Pt3D(3, 4, -1), Pt3D(6, 4, -1), Pt3D(9, 4, -1), Pt3D(11, 7, -1)};
    BodyPtr current = std::move(plate);
    for (const Pt3D& at : next) {
        SCOPED_TRACE(at.x);
        BodyData* copied = nullptr;
        ASSERT_TRUE(KernelCopyBody(current.get(), &copied, true).ok());
        BodyPtr cutAgain(copied);
        const auto before = PlaneTrianglesAt(cutAgain->Shape(), 1.0);
        const auto was = PlanePolygons(cutAgain->Shape());
        BodyPtr bore = Cylinder(at, Pt3D(at.x, at.y, 2), 0.4);
        ASSERT_TRUE(KernelSubtractAll(cutAgain.get(), {bore.get()}).ok());
        ASSERT_TRUE(KernelEnsureMesh(cutAgain.get(), nullptr, 0).ok());
        ExpectWatertight(cutAgain->Shape());
        const auto after = PlaneTrianglesAt(cutAgain->Shape(), 1.0);
        std::vector<std::array<std::array<double, 3>, 3>> kept;
        std::set_intersection(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(kept));
        EXPECT_GT(kept.size(), after.size() / 2) << kept.size() << " of " << after.size();
        EXPECT_LT(kept.size(), before.size());
        // Cut from the earlier mesh, not afresh: the kept edges' nodes on it serve as they are.
        const auto now = PlanePolygons(cutAgain->Shape());
        int32_t shared = 0, edgesKept = 0;
        for (const auto& [edge, polygon] : now)
            if (was.count(edge)) {
                ++edgesKept;
                shared += was.at(edge) == polygon ? 1 : 0;
            }
        EXPECT_GT(edgesKept, 8);
        EXPECT_EQ(shared, edgesKept);
        current = std::move(cutAgain);
    }
}
