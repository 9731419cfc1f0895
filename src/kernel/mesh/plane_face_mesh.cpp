// Ear clipping of plane faces: the holes are bridged into the outer loop (each to a point of it
// in plain sight), then ears are cut off the one polygon left, the test for points inside an ear
// looking only at the points in a grid's cells under it. A plane face's loops are the points its
// edges carry on the neighbouring faces' meshes, so the triangles meet theirs without gaps.
#include "kernel/mesh/plane_face_mesh.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_ListIteratorOfListOfCurveRepresentation.hxx>
#include <BRep_PolygonOnTriangulation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <ElSLib.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Surface.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <Poly_TriangulationParameters.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "kernel/parallel_for.h"

namespace {

using Point = std::array<double, 2>;

double Cross(const Point& a, const Point& b, const Point& c) {
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

double LoopArea(const std::vector<Point>& points, const std::vector<int32_t>& loop) {
    double twice = 0.0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Point& p = points[static_cast<size_t>(loop[i])];
        const Point& q = points[static_cast<size_t>(loop[(i + 1) % loop.size()])];
        twice += p[0] * q[1] - q[0] * p[1];
    }
    return twice * 0.5;
}

// The polygon being clipped: a ring of corners, each a point of the input (bridges visit a
// point twice, as two corners).
struct Corner {
    int32_t point;
    int32_t prev;
    int32_t next;
    bool cut = false;
};

class Clipper {
public:
    Clipper(const std::vector<Point>& points) : points_(points) {}

    bool Run(const std::vector<std::vector<int32_t>>& loops,
             std::vector<std::array<int32_t, 3>>& out) {
        if (loops.empty())
            return false;
        size_t outer = 0;
        std::vector<double> areas;
        for (size_t i = 0; i < loops.size(); ++i) {
            if (loops[i].size() < 3)
                return false;
            areas.push_back(LoopArea(points_, loops[i]));
            if (std::abs(areas[i]) > std::abs(areas[outer]))
                outer = i;
        }
        if (!(std::abs(areas[outer]) > 0.0))
            return false;
        // The outer loop runs counter-clockwise, the holes clockwise.
        const int32_t start = Ring(loops[outer], areas[outer] > 0.0);
        std::vector<std::pair<double, int32_t>> holes;  // the hole's rightmost corner, by its x
        double holeArea = 0.0;
        size_t pointsUsed = loops[outer].size();
        for (size_t i = 0; i < loops.size(); ++i) {
            if (i == outer)
                continue;
            const int32_t first = Ring(loops[i], areas[i] < 0.0);
            int32_t right = first;
            for (int32_t c = corners_[static_cast<size_t>(first)].next; c != first; c = corners_[static_cast<size_t>(c)].next)
                if (X(c) > X(right) || (X(c) == X(right) && Y(c) < Y(right)))
                    right = c;
            holes.emplace_back(X(right), right);
            holeArea += std::abs(areas[i]);
            pointsUsed += loops[i].size();
        }
        std::sort(holes.begin(), holes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        // One grid serves the bridges and the ears: its cells hold every corner, its rows the
        // ring's edges crossing them (the holes' once they join it).
        BuildGrid(corners_.size() + 2 * holes.size());
        rows_.assign(static_cast<size_t>(cellsY_), {});
        {
            int32_t c = start;
            do {
                AddEdge(c);
                c = C(c).next;
            } while (c != start);
        }
        for (const auto& hole : holes)
            if (!Bridge(hole.second))
                return false;
        const int32_t ring = start;
        out.reserve(pointsUsed + 2 * holes.size());
        if (!Clip(ring, out))
            return false;
        // The triangles, all turning left, must cover the region's area: no more (overlaps)
        // and no less.
        double covered = 0.0;
        for (const auto& t : out)
            covered += Cross(P(t[0]), P(t[1]), P(t[2])) * 0.5;
        const double region = std::abs(areas[outer]) - holeArea;
        return region > 0.0 && std::abs(covered - region) <= 1e-9 * std::abs(areas[outer]) * 10.0;
    }

private:
    const Point& P(int32_t point) const { return points_[static_cast<size_t>(point)]; }
    const Point& At(int32_t c) const { return P(corners_[static_cast<size_t>(c)].point); }
    double X(int32_t c) const { return At(c)[0]; }
    double Y(int32_t c) const { return At(c)[1]; }
    Corner& C(int32_t c) { return corners_[static_cast<size_t>(c)]; }

    // Makes a ring of the loop, in its order or reversed; answers its first corner.
    int32_t Ring(const std::vector<int32_t>& loop, bool asGiven) {
        const int32_t first = static_cast<int32_t>(corners_.size());
        const int32_t n = static_cast<int32_t>(loop.size());
        for (int32_t i = 0; i < n; ++i) {
            const int32_t point = loop[static_cast<size_t>(asGiven ? i : n - 1 - i)];
            corners_.push_back(Corner{point, first + (i + n - 1) % n, first + (i + 1) % n});
        }
        return first;
    }

    // Files the edge from corner c to its next under the grid's rows its height spans.
    void AddEdge(int32_t c) {
        const double ya = Y(c), yb = Y(C(c).next);
        for (int32_t y = CellY(std::min(ya, yb)), y1 = CellY(std::max(ya, yb)); y <= y1; ++y)
            rows_[static_cast<size_t>(y)].push_back(c);
    }

    // Adds a corner made by a bridge to the grid's cell under it.
    void AddCorner(int32_t c) {
        grid_[static_cast<size_t>(CellY(Y(c)) * cellsX_ + CellX(X(c)))].push_back(c);
    }

    // Joins the hole whose rightmost corner is m to the ring: a ray from m to the right meets
    // the ring's nearest edge; its end farther right is the bridge's other end unless a
    // corner of the ring lies in the triangle between them, in which case the one seen at
    // the least angle from the ray (and facing m) is. The holes come by their rightmost x,
    // largest first, so no hole yet to join has a point right of m: the edges the ray may meet
    // are those of the grid's row under m, the corners in the triangle those in the cells
    // under it.
    bool Bridge(int32_t m) {
        const Point pm = At(m);
        int32_t hit = -1;
        double hitX = HUGE_VAL;
        for (int32_t c : rows_[static_cast<size_t>(CellY(pm[1]))]) {
            const int32_t n = C(c).next;
            const Point& a = At(c);
            const Point& b = At(n);
            // The ring runs counter-clockwise: the edges on the hole's right go up.
            if (pm[1] >= a[1] && pm[1] <= b[1] && b[1] != a[1]) {
                const double x = a[0] + (pm[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1]);
                if (x >= pm[0] && x < hitX) {
                    if (x == pm[0])
                        return false;  // the hole touches the ring
                    hitX = x;
                    hit = a[0] > b[0] ? c : n;
                }
            }
        }
        if (hit < 0)
            return false;
        const Point ph = At(hit);
        const Point pi{hitX, pm[1]};
        int32_t best = hit;
        double bestTan = HUGE_VAL;
        const int32_t x0 = CellX(pm[0]), x1 = CellX(ph[0]);
        const int32_t y0 = CellY(std::min(pm[1], ph[1])), y1 = CellY(std::max(pm[1], ph[1]));
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                for (int32_t c : grid_[static_cast<size_t>(y * cellsX_ + x)]) {
                    const Point& q = At(c);
                    if (q[0] > pm[0] && q[0] <= ph[0] && InTriangleEither(pm, pi, ph, q)) {
                        const double tan = std::abs(pm[1] - q[1]) / (q[0] - pm[0]);
                        if (LocallyInside(c, pm) && (tan < bestTan || (tan == bestTan && q[0] < At(best)[0]))) {
                            best = c;
                            bestTan = tan;
                        }
                    }
                }
        // Split: ... best -> m -> (around the hole) -> m' -> best' -> best's next ...
        const int32_t bestNext = C(best).next;
        const int32_t m2 = static_cast<int32_t>(corners_.size());
        corners_.push_back(Corner{C(m).point, C(m).prev, -1});
        const int32_t b2 = static_cast<int32_t>(corners_.size());
        corners_.push_back(Corner{C(best).point, m2, bestNext});
        C(m2).next = b2;
        C(C(m).prev).next = m2;
        C(bestNext).prev = b2;
        C(best).next = m;
        C(m).prev = best;
        AddCorner(m2);
        AddCorner(b2);
        // The edge best -> best's next is now b2's; best's own is the bridge, and so is m2's
        // back; the hole's edges, m's to the one ending at m2, join the ring.
        {
            const double ya = At(b2)[1], yb = At(bestNext)[1];
            for (int32_t y = CellY(std::min(ya, yb)), y1e = CellY(std::max(ya, yb)); y <= y1e; ++y)
                for (int32_t& e : rows_[static_cast<size_t>(y)])
                    if (e == best)
                        e = b2;
        }
        AddEdge(best);
        AddEdge(m2);
        for (int32_t c = m; c != m2; c = C(c).next)
            AddEdge(c);
        return true;
    }

    // Whether the direction from corner a to the point p runs into the ring's inside at a.
    bool LocallyInside(int32_t a, const Point& p) {
        const Point &pa = At(a), &prev = At(C(a).prev), &next = At(C(a).next);
        if (Cross(prev, pa, next) > 0.0)
            return Cross(pa, p, next) <= 0.0 && Cross(pa, prev, p) <= 0.0;
        return Cross(pa, p, prev) > 0.0 || Cross(pa, next, p) > 0.0;
    }

    static bool InTriangleEither(const Point& a, const Point& b, const Point& c, const Point& p) {
        const double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
        return (d1 >= 0.0 && d2 >= 0.0 && d3 >= 0.0) || (d1 <= 0.0 && d2 <= 0.0 && d3 <= 0.0);
    }

    static bool InTriangle(const Point& a, const Point& b, const Point& c, const Point& p) {
        return Cross(a, b, p) >= 0.0 && Cross(b, c, p) >= 0.0 && Cross(c, a, p) >= 0.0;
    }

    void BuildGrid(size_t expected) {
        lowX_ = lowY_ = HUGE_VAL;
        double highX = -HUGE_VAL, highY = -HUGE_VAL;
        for (const Corner& c : corners_) {
            const Point& p = P(c.point);
            lowX_ = std::min(lowX_, p[0]);
            lowY_ = std::min(lowY_, p[1]);
            highX = std::max(highX, p[0]);
            highY = std::max(highY, p[1]);
        }
        const double w = std::max(highX - lowX_, 1e-300), h = std::max(highY - lowY_, 1e-300);
        const double side = std::sqrt(w * h / static_cast<double>(std::max<size_t>(expected, 1)));
        cellsX_ = std::clamp(static_cast<int32_t>(w / std::max(side, 1e-300)) + 1, 1, 1024);
        cellsY_ = std::clamp(static_cast<int32_t>(h / std::max(side, 1e-300)) + 1, 1, 1024);
        cellW_ = w / cellsX_;
        cellH_ = h / cellsY_;
        grid_.assign(static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsY_), {});
        for (size_t i = 0; i < corners_.size(); ++i) {
            const Point& p = P(corners_[i].point);
            grid_[static_cast<size_t>(CellY(p[1]) * cellsX_ + CellX(p[0]))].push_back(static_cast<int32_t>(i));
        }
    }
    int32_t CellX(double x) const { return std::clamp(static_cast<int32_t>((x - lowX_) / cellW_), 0, cellsX_ - 1); }
    int32_t CellY(double y) const { return std::clamp(static_cast<int32_t>((y - lowY_) / cellH_), 0, cellsY_ - 1); }

    // Whether the corner's triangle with its neighbours is an ear: turning left (or, when
    // degenerate is set, straight on with the corner between them) and holding no reflex
    // corner of the ring other than at its own three points.
    bool IsEar(int32_t b, bool degenerate) {
        const int32_t a = C(b).prev, c = C(b).next;
        const Point &pa = At(a), &pb = At(b), &pc = At(c);
        const double turn = Cross(pa, pb, pc);
        if (turn < 0.0 || (turn == 0.0 && !degenerate))
            return false;
        if (turn == 0.0) {
            // Straight on: only a corner lying between its neighbours may go.
            const double dot = (pb[0] - pa[0]) * (pc[0] - pb[0]) + (pb[1] - pa[1]) * (pc[1] - pb[1]);
            return dot > 0.0;
        }
        const int32_t x0 = CellX(std::min({pa[0], pb[0], pc[0]})), x1 = CellX(std::max({pa[0], pb[0], pc[0]}));
        const int32_t y0 = CellY(std::min({pa[1], pb[1], pc[1]})), y1 = CellY(std::max({pa[1], pb[1], pc[1]}));
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                for (int32_t q : grid_[static_cast<size_t>(y * cellsX_ + x)]) {
                    if (C(q).cut || q == a || q == b || q == c)
                        continue;
                    const Point& pq = At(q);
                    if (pq == pa || pq == pb || pq == pc)
                        continue;
                    if (InTriangle(pa, pb, pc, pq) && !(Cross(At(C(q).prev), pq, At(C(q).next)) > 0.0))
                        return false;
                }
        return true;
    }

    bool Clip(int32_t ring, std::vector<std::array<int32_t, 3>>& out) {
        int32_t left = 0;
        {
            int32_t c = ring;
            do {
                ++left;
                c = C(c).next;
            } while (c != ring);
        }
        int32_t ear = ring;
        int32_t sinceLast = 0;
        bool degenerate = false;
        while (left > 3) {
            if (IsEar(ear, degenerate)) {
                const int32_t a = C(ear).prev, c = C(ear).next;
                out.push_back({C(a).point, C(ear).point, C(c).point});
                C(ear).cut = true;
                C(a).next = c;
                C(c).prev = a;
                --left;
                ear = c;
                sinceLast = 0;
                degenerate = false;
                continue;
            }
            ear = C(ear).next;
            if (++sinceLast > left) {
                if (degenerate)
                    return false;  // no ear left: the loops cross or touch
                degenerate = true;
                sinceLast = 0;
            }
        }
        const int32_t a = C(ear).prev, c = C(ear).next;
        if (Cross(At(a), At(ear), At(c)) < 0.0)
            return false;
        out.push_back({C(a).point, C(ear).point, C(c).point});
        return true;
    }

    const std::vector<Point>& points_;
    std::vector<Corner> corners_;
    std::vector<std::vector<int32_t>> grid_;
    std::vector<std::vector<int32_t>> rows_;  // per row of the grid, the corners whose edges cross it
    double lowX_ = 0.0, lowY_ = 0.0, cellW_ = 1.0, cellH_ = 1.0;
    int32_t cellsX_ = 1, cellsY_ = 1;
};

}  // namespace

bool KernelEarClip(const std::vector<std::array<double, 2>>& points,
                   const std::vector<std::vector<int32_t>>& loops,
                   std::vector<std::array<int32_t, 3>>& triangles) {
    triangles.clear();
    std::vector<char> used(points.size(), 0);
    for (const auto& loop : loops)
        for (int32_t p : loop) {
            if (p < 0 || static_cast<size_t>(p) >= points.size() || used[static_cast<size_t>(p)])
                return false;
            used[static_cast<size_t>(p)] = 1;
            if (!std::isfinite(points[static_cast<size_t>(p)][0]) || !std::isfinite(points[static_cast<size_t>(p)][1]))
                return false;
        }
    Clipper clipper(points);
    if (!clipper.Run(loops, triangles)) {
        triangles.clear();
        return false;
    }
    return true;
}


namespace {

// One plane face's mesh, made apart from the shape and given to it afterwards: nodes in the
// frame of the face's triangulation, their surface parameters, triangles counter-clockwise in
// the parameters, and every edge's nodes in the edge's own direction with their parameters.
struct PlaneFaceMesh {
    TopoDS_Face face;
    std::vector<gp_Pnt> nodes;
    std::vector<gp_Pnt2d> uv;
    std::vector<std::array<int32_t, 3>> triangles;
    struct EdgeNodes {
        TopoDS_Edge edge;
        std::vector<int32_t> nodes;
        std::vector<double> parameters;
        Handle(Poly_PolygonOnTriangulation) kept;  // an earlier mesh's, its nodes numbered alike
    };
    std::vector<EdgeNodes> edges;
};

}  // namespace

bool KernelMeshedEdgePoints(const TopoDS_Edge& edge, const TopoDS_Face& face,
                            const TopTools_IndexedDataMapOfShapeListOfShape& facesOfEdges,
                            std::vector<gp_Pnt>& points, std::vector<double>& parameters) {
    points.clear();
    parameters.clear();
    const int32_t at = facesOfEdges.FindIndex(edge);
    if (at > 0)
        for (TopTools_ListIteratorOfListOfShape it(facesOfEdges(at)); it.More(); it.Next()) {
            const TopoDS_Face& other = TopoDS::Face(it.Value());
            if (other.IsSame(face))
                continue;
            TopLoc_Location loc;
            const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(other, loc);
            if (tri.IsNull())
                continue;
            const Handle(Poly_PolygonOnTriangulation)& polygon =
                BRep_Tool::PolygonOnTriangulation(edge, tri, loc);
            if (polygon.IsNull() || !polygon->HasParameters() || polygon->NbNodes() < 2)
                continue;
            const gp_Trsf trsf = loc.Transformation();
            for (int32_t i = 1; i <= polygon->NbNodes(); ++i) {
                const int32_t node = polygon->Node(i);
                if (node < 1 || node > tri->NbNodes())
                    return false;
                points.push_back(tri->Node(node).Transformed(trsf));
                parameters.push_back(polygon->Parameter(i));
            }
            return true;
        }
    BRepAdaptor_Curve curve(edge);
    if (curve.GetType() != GeomAbs_Line)
        return false;
    parameters = {curve.FirstParameter(), curve.LastParameter()};
    points = {curve.Value(parameters[0]), curve.Value(parameters[1])};
    return true;
}

namespace {

// A plane face's frame: its plane, and the transformations from world space to the surface's
// and to the mesh's frames.
struct PlaneFrame {
    gp_Pln plane;
    gp_Trsf toSurface;
    gp_Trsf toMesh;
};

bool FrameOf(const TopoDS_Face& face, PlaneFrame& frame) {
    TopLoc_Location surfaceLoc;
    const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, surfaceLoc);
    if (surface.IsNull())
        return false;
    GeomAdaptor_Surface adaptor(surface);
    if (adaptor.GetType() != GeomAbs_Plane)
        return false;
    frame.plane = adaptor.Plane();
    frame.toSurface = surfaceLoc.Transformation().Inverted();
    frame.toMesh = face.Location().Transformation().Inverted();
    return true;
}

// Appends the wire's loop to the mesh: its edges' points (each edge's nodes recorded), in the
// wire's order, the loop's first point closing it. False when an edge has no points to take or
// the points do not join up.
bool AddWireLoop(const TopoDS_Wire& wire, const TopoDS_Face& face, const PlaneFrame& frame,
                 const TopTools_IndexedDataMapOfShapeListOfShape& facesOfEdges, TopTools_MapOfShape& seen,
                 PlaneFaceMesh& out, std::vector<int32_t>& loop) {
    std::vector<gp_Pnt> points;
    std::vector<double> parameters;
    int32_t edgesInWire = 0;
    for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next())
        ++edgesInWire;
    loop.clear();
    int32_t walked = 0;
    for (BRepTools_WireExplorer e(wire, face); e.More(); e.Next(), ++walked) {
        const TopoDS_Edge& edge = e.Current();
        const TopAbs_Orientation orientation = edge.Orientation();
        if (BRep_Tool::Degenerated(edge) || !seen.Add(edge) ||
            (orientation != TopAbs_FORWARD && orientation != TopAbs_REVERSED) ||
            !KernelMeshedEdgePoints(edge, face, facesOfEdges, points, parameters))
            return false;
        PlaneFaceMesh::EdgeNodes nodes{edge, {}, parameters};
        const size_t count = points.size();
        const bool reversed = orientation == TopAbs_REVERSED;
        nodes.nodes.assign(count, -1);
        for (size_t k = 0; k < count; ++k) {
            const size_t i = reversed ? count - 1 - k : k;
            const gp_Pnt p = points[i].Transformed(frame.toMesh);
            // The edge's first point is the last one's of the edge before (their vertex).
            if (k == 0 && !loop.empty()) {
                const int32_t last = loop.back();
                const double tolerance = std::max(
                    BRep_Tool::Tolerance(reversed ? TopExp::LastVertex(edge) : TopExp::FirstVertex(edge)),
                    1e-9);
                if (out.nodes[static_cast<size_t>(last)].Distance(p) > tolerance)
                    return false;
                nodes.nodes[i] = last;
                continue;
            }
            double u = 0.0, v = 0.0;
            ElSLib::Parameters(frame.plane, points[i].Transformed(frame.toSurface), u, v);
            nodes.nodes[i] = static_cast<int32_t>(out.nodes.size());
            loop.push_back(nodes.nodes[i]);
            out.nodes.push_back(p);
            out.uv.emplace_back(u, v);
        }
        out.edges.push_back(std::move(nodes));
    }
    if (walked != edgesInWire || loop.size() < 4)
        return false;
    // The loop closes on its first point.
    const int32_t last = loop.back();
    if (out.nodes[static_cast<size_t>(last)].Distance(out.nodes[static_cast<size_t>(loop.front())]) >
        std::max(BRep_Tool::Tolerance(TopExp::FirstVertex(out.edges.back().edge)),
                 BRep_Tool::Tolerance(TopExp::LastVertex(out.edges.back().edge))) + 1e-9)
        return false;
    loop.pop_back();
    for (int32_t& n : out.edges.back().nodes)
        if (n == last)
            n = loop.front();
    out.nodes.pop_back();
    out.uv.pop_back();
    return true;
}

std::vector<std::array<double, 2>> PlainUV(const std::vector<gp_Pnt2d>& uv) {
    std::vector<std::array<double, 2>> plain(uv.size());
    for (size_t i = 0; i < uv.size(); ++i)
        plain[i] = {uv[i].X(), uv[i].Y()};
    return plain;
}

// The face's mesh over its edges' points; false when the face is not a plane, an edge has no
// points to take, or the loops cannot be cut.
bool MakePlaneFaceMesh(const TopoDS_Face& face,
                       const TopTools_IndexedDataMapOfShapeListOfShape& facesOfEdges,
                       PlaneFaceMesh& out) {
    out.face = face;
    PlaneFrame frame;
    if (!FrameOf(face, frame))
        return false;
    std::vector<std::vector<int32_t>> loops;
    TopTools_MapOfShape seen;
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
        loops.emplace_back();
        if (!AddWireLoop(TopoDS::Wire(w.Current()), face, frame, facesOfEdges, seen, out, loops.back()))
            return false;
    }
    if (loops.empty())
        return false;
    return KernelEarClip(PlainUV(out.uv), loops, out.triangles);
}

// ---- a plane face cut from an earlier one ----------------------------------------------------

double Cross2(const gp_Pnt2d& a, const gp_Pnt2d& b, const gp_Pnt2d& c) {
    return (b.X() - a.X()) * (c.Y() - a.Y()) - (b.Y() - a.Y()) * (c.X() - a.X());
}

// Whether the segments ab and cd meet (touching counts).
bool SegmentsMeet(const gp_Pnt2d& a, const gp_Pnt2d& b, const gp_Pnt2d& c, const gp_Pnt2d& d) {
    const double d1 = Cross2(a, b, c), d2 = Cross2(a, b, d), d3 = Cross2(c, d, a), d4 = Cross2(c, d, b);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    auto within = [](const gp_Pnt2d& p, const gp_Pnt2d& q, const gp_Pnt2d& r) {
        return std::min(p.X(), q.X()) <= r.X() && r.X() <= std::max(p.X(), q.X()) &&
               std::min(p.Y(), q.Y()) <= r.Y() && r.Y() <= std::max(p.Y(), q.Y());
    };
    return (d1 == 0 && within(a, b, c)) || (d2 == 0 && within(a, b, d)) || (d3 == 0 && within(c, d, a)) ||
           (d4 == 0 && within(c, d, b));
}

bool InsideLoop(const std::vector<gp_Pnt2d>& loop, const gp_Pnt2d& p) {
    bool in = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const gp_Pnt2d &a = loop[i], &b = loop[j];
        if ((a.Y() > p.Y()) != (b.Y() > p.Y()) &&
            p.X() < a.X() + (p.Y() - a.Y()) * (b.X() - a.X()) / (b.Y() - a.Y()))
            in = !in;
    }
    return in;
}

// Whether the triangle (counter-clockwise) and the region of the loop share a point.
bool TriangleMeetsLoop(const gp_Pnt2d t[3], const std::vector<gp_Pnt2d>& loop) {
    for (const gp_Pnt2d& q : loop)
        if (Cross2(t[0], t[1], q) >= 0 && Cross2(t[1], t[2], q) >= 0 && Cross2(t[2], t[0], q) >= 0)
            return true;
    for (int32_t k = 0; k < 3; ++k)
        if (InsideLoop(loop, t[k]))
            return true;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
        for (int32_t k = 0; k < 3; ++k)
            if (SegmentsMeet(t[k], t[(k + 1) % 3], loop[j], loop[i]))
                return true;
    return false;
}

// The polygons an edge has on meshes, each with its mesh (in the face's frame only).
struct EdgeMeshes {
    TopoDS_Edge edge;
    std::vector<std::pair<const Poly_Triangulation*, Handle(Poly_PolygonOnTriangulation)>> polygons;
};

EdgeMeshes MeshesOf(const TopoDS_Edge& edge, const TopLoc_Location& faceLocation) {
    EdgeMeshes meshes{edge, {}};
    const Handle(BRep_TEdge) tedge = Handle(BRep_TEdge)::DownCast(edge.TShape());
    if (tedge.IsNull())
        return meshes;
    for (BRep_ListIteratorOfListOfCurveRepresentation it(tedge->Curves()); it.More(); it.Next()) {
        const Handle(BRep_CurveRepresentation)& representation = it.Value();
        if (!representation->IsPolygonOnTriangulation() || !(edge.Location() * representation->Location() == faceLocation))
            continue;
        const Handle(BRep_PolygonOnTriangulation) on = Handle(BRep_PolygonOnTriangulation)::DownCast(representation);
        if (on.IsNull() || on->Triangulation().IsNull() || on->PolygonOnTriangulation().IsNull())
            continue;
        meshes.polygons.emplace_back(on->Triangulation().get(), on->PolygonOnTriangulation());
    }
    return meshes;
}

// The triangulation of an earlier face on this plane that the face's edges still carry: the
// face a Boolean cut new holes into keeps the earlier face's outline and holes, each edge with
// its nodes on the earlier mesh. The one most of its edges carry, other than the shape's own
// faces' meshes; null when none.
Handle(Poly_Triangulation) EarlierMesh(const std::vector<EdgeMeshes>& edges,
                                       const std::unordered_set<const Poly_Triangulation*>& current) {
    std::unordered_map<const Poly_Triangulation*, int32_t> carried;
    for (const EdgeMeshes& edge : edges)
        for (const auto& [tri, polygon] : edge.polygons)
            if (!current.count(tri))
                ++carried[tri];
    const Poly_Triangulation* best = nullptr;
    int32_t most = 0;
    for (const auto& [tri, count] : carried)
        if (count > most) {
            most = count;
            best = tri;
        }
    return Handle(Poly_Triangulation)(best);
}

// Whether the points the edge carries now are the ones it had on the earlier mesh (polygon):
// on every meshed neighbour (the shape's own meshes), or, with none, a straight edge's two
// ends, as KernelMeshedEdgePoints would take them.
bool CarriedAsBefore(const EdgeMeshes& edge, const std::unordered_set<const Poly_Triangulation*>& current,
                     const Poly_PolygonOnTriangulation& polygon) {
    bool neighbour = false;
    for (const auto& [tri, now] : edge.polygons) {
        if (!current.count(tri))
            continue;
        neighbour = true;
        if (!now->HasParameters() || now->NbNodes() != polygon.NbNodes())
            return false;
        for (int32_t i = 1; i <= polygon.NbNodes(); ++i)
            if (std::abs(now->Parameter(i) - polygon.Parameter(i)) > 1e-12 * (1.0 + std::abs(polygon.Parameter(i))))
                return false;
    }
    if (neighbour)
        return true;
    if (polygon.NbNodes() != 2 || BRepAdaptor_Curve(edge.edge).GetType() != GeomAbs_Line)
        return false;
    double first = 0.0, last = 0.0;
    BRep_Tool::Range(edge.edge, first, last);
    return polygon.Parameter(1) == first && polygon.Parameter(2) == last;
}

// The face's mesh made from an earlier face's (see EarlierMesh): its triangles kept where no
// new hole is, the triangles a new hole meets taken out and the hole cut into the gap they
// leave. Only for an earlier mesh made with these values whose nodes all lie on the face's
// kept edges, where those edges' points still are, on its plane with its parameters, and which
// covers exactly what those edges bound; false otherwise.
bool MakeFromEarlierMesh(const TopoDS_Face& face, const TopTools_IndexedDataMapOfShapeListOfShape& facesOfEdges,
                         const std::unordered_set<const Poly_Triangulation*>& current, double deflection,
                         double angle, PlaneFaceMesh& out) {
    out.face = face;
    PlaneFrame frame;
    if (!FrameOf(face, frame))
        return false;
    // Each edge's meshes, looked up once.
    std::vector<EdgeMeshes> edgeMeshes;
    std::unordered_map<const TopoDS_TShape*, size_t> edgeAt;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        if (edgeAt.emplace(edge.TShape().get(), edgeMeshes.size()).second)
            edgeMeshes.push_back(MeshesOf(edge, face.Location()));
    }
    const Handle(Poly_Triangulation) earlier = EarlierMesh(edgeMeshes, current);
    if (earlier.IsNull() || !earlier->HasUVNodes() || earlier->NbNodes() < 3 || earlier->NbTriangles() < 1)
        return false;
    // Made with these values (its edges' points are the ones meshing now would give them).
    const Handle(Poly_TriangulationParameters)& values = earlier->Parameters();
    if (values.IsNull() || values->Deflection() != deflection || values->Angle() != angle)
        return false;
    const int32_t oldNodes = earlier->NbNodes();
    out.nodes.reserve(static_cast<size_t>(oldNodes));
    out.uv.reserve(static_cast<size_t>(oldNodes));
    for (int32_t i = 1; i <= oldNodes; ++i) {
        out.nodes.push_back(earlier->Node(i));
        out.uv.push_back(earlier->UVNode(i));
    }
    // The earlier mesh lies on this plane, with its parameters.
    for (int32_t i : {1, oldNodes / 2 + 1, oldNodes}) {
        const gp_Pnt world = earlier->Node(i).Transformed(face.Location().Transformation());
        double u = 0.0, v = 0.0;
        ElSLib::Parameters(frame.plane, world.Transformed(frame.toSurface), u, v);
        const gp_Pnt2d uv = earlier->UVNode(i);
        if (frame.plane.Distance(world.Transformed(frame.toSurface)) > 1e-7 ||
            std::abs(u - uv.X()) > 1e-7 * (1.0 + std::abs(u)) || std::abs(v - uv.Y()) > 1e-7 * (1.0 + std::abs(v)))
            return false;
    }
    std::vector<char> onEdge(static_cast<size_t>(oldNodes), 0);
    int32_t segments = 0, oldLoops = 0;
    std::vector<std::vector<int32_t>> newLoops;
    TopTools_MapOfShape seen;
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
        const TopoDS_Wire& wire = TopoDS::Wire(w.Current());
        int32_t kept = 0, made = 0;
        for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
            const EdgeMeshes& meshes = edgeMeshes[edgeAt.at(edge.TShape().get())];
            Handle(Poly_PolygonOnTriangulation) polygon;
            for (const auto& [tri, on] : meshes.polygons)
                if (tri == earlier.get())
                    polygon = on;
            if (polygon.IsNull()) {
                ++made;
                continue;
            }
            ++kept;
            if (!polygon->HasParameters() || polygon->NbNodes() < 2 || !seen.Add(edge))
                return false;
            // The points the edge carries now (on a neighbour, or a straight edge's ends) are
            // the earlier mesh's, as the face meshed afresh would take them.
            if (!CarriedAsBefore(meshes, current, *polygon))
                return false;
            // Its polygon serves the new mesh as it is: the nodes keep their numbers.
            for (int32_t i = 1; i <= polygon->NbNodes(); ++i) {
                const int32_t node = polygon->Node(i);
                if (node < 1 || node > oldNodes)
                    return false;
                onEdge[static_cast<size_t>(node - 1)] = 1;
            }
            segments += polygon->NbNodes() - 1;
            out.edges.push_back(PlaneFaceMesh::EdgeNodes{edge, {}, {}, polygon});
        }
        if (kept > 0 && made > 0)
            return false;  // a wire the cut changed: no earlier outline to keep
        if (kept > 0) {
            ++oldLoops;
            continue;
        }
        newLoops.emplace_back();
        if (!AddWireLoop(wire, face, frame, facesOfEdges, seen, out, newLoops.back()))
            return false;
    }
    // The kept edges go round every node of the earlier mesh once, and it has the triangles a
    // region of those loops without inner nodes has: it is that region, cut anew. (Its outline
    // is among them: a new wire round the region would leave the earlier outline's nodes on no
    // edge of the face.)
    for (char on : onEdge)
        if (!on)
            return false;
    if (oldLoops < 1 || newLoops.empty() || segments != oldNodes ||
        earlier->NbTriangles() != oldNodes + 2 * (oldLoops - 1) - 2)
        return false;
    // The earlier triangles a new hole meets.
    std::vector<std::vector<gp_Pnt2d>> holes;
    std::vector<std::array<double, 4>> boxes;  // low u, low v, high u, high v
    for (const std::vector<int32_t>& loop : newLoops) {
        holes.emplace_back();
        std::array<double, 4> box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        for (int32_t n : loop) {
            const gp_Pnt2d& p = out.uv[static_cast<size_t>(n)];
            holes.back().push_back(p);
            box = {std::min(box[0], p.X()), std::min(box[1], p.Y()), std::max(box[2], p.X()), std::max(box[3], p.Y())};
        }
        boxes.push_back(box);
    }
    std::vector<std::array<int32_t, 3>> kept;
    kept.reserve(static_cast<size_t>(earlier->NbTriangles()));
    std::vector<std::pair<int32_t, int32_t>> cavityEdges;  // directed, counter-clockwise
    for (int32_t t = 1; t <= earlier->NbTriangles(); ++t) {
        int32_t a, b, c;
        earlier->Triangle(t).Get(a, b, c);
        if (a < 1 || b < 1 || c < 1 || a > oldNodes || b > oldNodes || c > oldNodes)
            return false;
        const std::array<int32_t, 3> tri{a - 1, b - 1, c - 1};
        const gp_Pnt2d corners[3] = {out.uv[static_cast<size_t>(tri[0])], out.uv[static_cast<size_t>(tri[1])],
                                     out.uv[static_cast<size_t>(tri[2])]};
        const double lowU = std::min({corners[0].X(), corners[1].X(), corners[2].X()});
        const double highU = std::max({corners[0].X(), corners[1].X(), corners[2].X()});
        const double lowV = std::min({corners[0].Y(), corners[1].Y(), corners[2].Y()});
        const double highV = std::max({corners[0].Y(), corners[1].Y(), corners[2].Y()});
        bool meets = false;
        for (size_t h = 0; h < holes.size() && !meets; ++h)
            meets = !(highU < boxes[h][0] || lowU > boxes[h][2] || highV < boxes[h][1] || lowV > boxes[h][3]) &&
                    TriangleMeetsLoop(corners, holes[h]);
        if (!meets) {
            kept.push_back(tri);
            continue;
        }
        if (!(Cross2(corners[0], corners[1], corners[2]) > 0.0))
            return false;
        for (int32_t k = 0; k < 3; ++k)
            cavityEdges.emplace_back(tri[static_cast<size_t>(k)], tri[static_cast<size_t>((k + 1) % 3)]);
    }
    if (cavityEdges.empty())
        return false;
    // The gap's outline: the taken triangles' edges that no other taken triangle shares, one loop
    // through each of its nodes once.
    std::sort(cavityEdges.begin(), cavityEdges.end());
    std::unordered_map<int32_t, int32_t> next;
    for (const auto& [from, to] : cavityEdges)
        if (!std::binary_search(cavityEdges.begin(), cavityEdges.end(), std::make_pair(to, from)) &&
            !next.emplace(from, to).second)
            return false;
    if (next.size() < 3)
        return false;
    std::vector<std::vector<int32_t>> loops(1);
    for (int32_t at = next.begin()->first;;) {
        loops[0].push_back(at);
        if (loops[0].size() > next.size())
            return false;
        at = next[at];
        if (at == loops[0].front())
            break;
    }
    if (loops[0].size() != next.size())
        return false;  // the gap is more than one region, or has an island
    for (const std::vector<int32_t>& loop : newLoops)
        loops.push_back(loop);
    std::vector<std::array<int32_t, 3>> filled;
    if (!KernelEarClip(PlainUV(out.uv), loops, filled))
        return false;
    out.triangles = std::move(kept);
    out.triangles.insert(out.triangles.end(), filled.begin(), filled.end());
    return true;
}

// Gives the face its mesh and its edges their nodes on it.
void CommitPlaneFaceMesh(const PlaneFaceMesh& mesh, double deflection, double angle) {
    const Handle(Poly_Triangulation) tri =
        KernelNewFaceTriangulation(mesh.nodes, mesh.uv, mesh.triangles, deflection, angle);
    BRep_Builder builder;
    builder.UpdateFace(mesh.face, tri);
    for (const PlaneFaceMesh::EdgeNodes& edge : mesh.edges)
        builder.UpdateEdge(edge.edge, edge.kept.IsNull() ? KernelNewEdgePolygon(edge.nodes, edge.parameters) : edge.kept,
                           tri, mesh.face.Location());
}

}  // namespace

Handle(Poly_Triangulation) KernelNewFaceTriangulation(const std::vector<gp_Pnt>& nodes,
                                                      const std::vector<gp_Pnt2d>& uv,
                                                      const std::vector<std::array<int32_t, 3>>& triangles,
                                                      double deflection, double angle) {
    Handle(Poly_Triangulation) tri = new Poly_Triangulation(
        static_cast<int32_t>(nodes.size()), static_cast<int32_t>(triangles.size()), Standard_True);
    for (size_t i = 0; i < nodes.size(); ++i) {
        tri->SetNode(static_cast<int32_t>(i + 1), nodes[i]);
        tri->SetUVNode(static_cast<int32_t>(i + 1), uv[i]);
    }
    for (size_t i = 0; i < triangles.size(); ++i) {
        const auto& t = triangles[i];
        tri->SetTriangle(static_cast<int32_t>(i + 1), Poly_Triangle(t[0] + 1, t[1] + 1, t[2] + 1));
    }
    tri->Deflection(deflection);
    tri->Parameters(new Poly_TriangulationParameters(deflection, angle));
    return tri;
}

Handle(Poly_PolygonOnTriangulation) KernelNewEdgePolygon(const std::vector<int32_t>& nodes,
                                                         const std::vector<double>& parameters) {
    const int32_t n = static_cast<int32_t>(nodes.size());
    TColStd_Array1OfInteger indices(1, n);
    TColStd_Array1OfReal values(1, n);
    for (int32_t i = 0; i < n; ++i) {
        indices(i + 1) = nodes[static_cast<size_t>(i)] + 1;
        values(i + 1) = parameters[static_cast<size_t>(i)];
    }
    return new Poly_PolygonOnTriangulation(indices, values);
}

int32_t KernelMeshPlaneFaces(const TopoDS_Shape& shape, double deflection, double angle,
                             bool parallel) {
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdges;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOfEdges);
    return KernelMeshPlaneFaces(shape, facesOfEdges, deflection, angle, parallel);
}

int32_t KernelMeshPlaneFaces(const TopoDS_Shape& shape,
                             const TopTools_IndexedDataMapOfShapeListOfShape& facesOfEdges,
                             double deflection, double angle, bool parallel) {
    std::vector<TopoDS_Face> planes;
    TopTools_MapOfShape listed;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        TopLoc_Location loc;
        if (!BRep_Tool::Triangulation(face, loc).IsNull() || !listed.Add(face))
            continue;
        TopLoc_Location surfaceLoc;
        const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, surfaceLoc);
        if (!surface.IsNull() && GeomAdaptor_Surface(surface).GetType() == GeomAbs_Plane)
            planes.push_back(face);
    }
    if (planes.empty())
        return 0;
    // The meshes are made side by side (they only read the shape), then given to it in turn.
    std::vector<PlaneFaceMesh> meshes(planes.size());
    std::vector<char> made(planes.size(), 0);
    // The shape's own meshes: an earlier face's mesh is one the shape no longer shows.
    std::unordered_set<const Poly_Triangulation*> current;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc);
        if (!tri.IsNull())
            current.insert(tri.get());
    }
    auto make = [&](int i) {
        const TopoDS_Face& face = planes[static_cast<size_t>(i)];
        PlaneFaceMesh& mesh = meshes[static_cast<size_t>(i)];
        try {
            if (MakeFromEarlierMesh(face, facesOfEdges, current, deflection, angle, mesh)) {
                made[static_cast<size_t>(i)] = 1;
                return;
            }
        } catch (...) {
        }
        mesh = PlaneFaceMesh();
        try {
            made[static_cast<size_t>(i)] = MakePlaneFaceMesh(face, facesOfEdges, mesh) ? 1 : 0;
        } catch (...) {
            made[static_cast<size_t>(i)] = 0;  // left for the mesher
        }
    };
    if (parallel && planes.size() > 1)
        KernelParallelFor(static_cast<int>(planes.size()), make);
    else
        for (size_t i = 0; i < planes.size(); ++i)
            make(static_cast<int>(i));
    int32_t count = 0;
    for (size_t i = 0; i < planes.size(); ++i)
        if (made[i]) {
            CommitPlaneFaceMesh(meshes[i], deflection, angle);
            ++count;
        }
    return count;
}
