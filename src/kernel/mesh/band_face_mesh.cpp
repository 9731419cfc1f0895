// Strips of triangles for bands: the face of a cylinder or a cone between two whole circles.
// Each circle's points are sorted by their angle on the surface (the seam's point twice, at
// the start and at the end of the turn), and the strip zips the two rows together, always
// taking the next point of the row that comes first. The surface's lines between the circles
// are straight, so the strip lies on it wherever its points do.
#include "kernel/mesh/band_face_mesh.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "kernel/mesh/plane_face_mesh.h"

namespace {

constexpr double kTurn = 2.0 * M_PI;
constexpr double kParameterTolerance = 1e-7;

// One circle of a band: its points (in the frame of the face's triangulation) and their edge
// parameters in the edge's own direction, their places on the surface, and each point's node
// in the strip.
struct BandCircle {
    TopoDS_Edge edge;
    std::vector<gp_Pnt> points;
    std::vector<double> parameters;
    std::vector<gp_Pnt2d> uv;
    std::vector<int32_t> nodes;
    double v = 0.0;
};

// Divides a circle edge evenly, into as many steps as the mesher divides it: each turning no
// more than half the angle, its chord no farther from the circle than half the deflection, but
// none shorter than a tenth of the deflection; four at the least.
bool DivideCircle(const TopoDS_Edge& edge, double deflection, double angle, std::vector<gp_Pnt>& points,
                  std::vector<double>& parameters) {
    BRepAdaptor_Curve curve(edge);
    if (curve.GetType() != GeomAbs_Circle)
        return false;
    const double radius = curve.Circle().Radius();
    const double first = curve.FirstParameter(), last = curve.LastParameter();
    double step = angle / 2.0;
    if (deflection / 2.0 < radius)
        step = std::min(step, 2.0 * std::acos(1.0 - deflection / 2.0 / radius));
    if (!(step > 1e-6) || !(last > first) || !(deflection > 0.0))
        return false;
    const double steps = std::min(std::ceil((last - first) / step - 1e-9),
                                  std::ceil(radius * (last - first) / (0.1 * deflection) - 1e-9));
    const int32_t count = static_cast<int32_t>(std::clamp(steps, 4.0, 100000.0));
    points.clear();
    parameters.clear();
    for (int32_t k = 0; k <= count; ++k) {
        const double t = k == count ? last : first + (last - first) * k / count;
        parameters.push_back(t);
        points.push_back(curve.Value(t));
    }
    // The circle closes on its first point, as a plane face beside it takes the two as one.
    points.back() = points.front();
    return true;
}

// A band's mesh, made apart from the shape and given to it afterwards.
struct BandMesh {
    TopoDS_Face face;
    BandCircle circles[2];  // the one at the lower surface parameter first
    TopoDS_Edge seam;       // forward
    std::array<int32_t, 2> seamNodes[2];  // per pcurve (the forward edge's, the reversed one's, on the face taken forward)
    double seamParameters[2] = {0.0, 0.0};
    std::vector<gp_Pnt> nodes;
    std::vector<gp_Pnt2d> uv;
    std::vector<std::array<int32_t, 3>> triangles;
};

// The strip node at a point of the surface: an end of one circle's row.
int32_t SeamNode(const BandMesh& band, const gp_Pnt2d& at, const std::array<int32_t, 2> ends[2]) {
    for (int32_t c = 0; c < 2; ++c) {
        if (std::abs(at.Y() - band.circles[c].v) > kParameterTolerance * (1.0 + std::abs(band.circles[c].v)))
            continue;
        for (int32_t end : ends[c])
            if (std::abs(band.uv[static_cast<size_t>(end)].X() - at.X()) <= 1e-6)
                return end;
    }
    return -1;
}

bool MakeBand(const TopoDS_Face& face, const TopTools_IndexedDataMapOfShapeListOfShape& facesOfEdges,
              double deflection, double angle, BandMesh& band) {
    band.face = face;
    const BRepAdaptor_Surface surface(face, Standard_False);
    if (surface.GetType() != GeomAbs_Cylinder && surface.GetType() != GeomAbs_Cone)
        return false;
    int32_t wires = 0;
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next())
        ++wires;
    if (wires != 1)
        return false;
    int32_t uses = 0, circles = 0, seamUses = 0;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next(), ++uses) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        if (BRep_Tool::Degenerated(edge) || !BRep_Tool::SameParameter(edge) ||
            (edge.Orientation() != TopAbs_FORWARD && edge.Orientation() != TopAbs_REVERSED))
            return false;
        if (BRep_Tool::IsClosed(edge, face)) {
            if (seamUses > 0 && !edge.IsSame(band.seam))
                return false;
            band.seam = TopoDS::Edge(edge.Oriented(TopAbs_FORWARD));
            ++seamUses;
            continue;
        }
        if (circles == 2 || !TopExp::FirstVertex(edge).IsSame(TopExp::LastVertex(edge)))
            return false;
        band.circles[circles++].edge = edge;
    }
    if (uses != 4 || circles != 2 || seamUses != 2 || BRepAdaptor_Curve(band.seam).GetType() != GeomAbs_Line)
        return false;
    const gp_Trsf toMesh = face.Location().Transformation().Inverted();
    for (BandCircle& circle : band.circles) {
        if (!KernelMeshedEdgePoints(circle.edge, face, facesOfEdges, circle.points, circle.parameters) &&
            !DivideCircle(circle.edge, deflection, angle, circle.points, circle.parameters))
            return false;
        if (circle.points.size() < 4)
            return false;
        double first = 0.0, last = 0.0;
        const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(circle.edge, face, first, last);
        if (pcurve.IsNull())
            return false;
        for (size_t i = 0; i < circle.points.size(); ++i) {
            circle.points[i].Transform(toMesh);
            circle.uv.push_back(pcurve->Value(circle.parameters[i]));
        }
        // A row at one height of the surface, once round.
        circle.v = circle.uv.front().Y();
        for (const gp_Pnt2d& p : circle.uv)
            if (std::abs(p.Y() - circle.v) > kParameterTolerance * (1.0 + std::abs(circle.v)))
                return false;
    }
    if (std::abs(band.circles[0].v - band.circles[1].v) <= kParameterTolerance)
        return false;
    if (band.circles[0].v > band.circles[1].v)
        std::swap(band.circles[0], band.circles[1]);
    // Each row's points by their angle: the strip's nodes, the lower row first.
    std::vector<int32_t> rows[2];
    std::array<int32_t, 2> ends[2];
    double low = 0.0, high = 0.0;
    for (int32_t c = 0; c < 2; ++c) {
        BandCircle& circle = band.circles[c];
        std::vector<int32_t> order(circle.points.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            return circle.uv[static_cast<size_t>(a)].X() < circle.uv[static_cast<size_t>(b)].X();
        });
        const double from = circle.uv[static_cast<size_t>(order.front())].X();
        const double to = circle.uv[static_cast<size_t>(order.back())].X();
        if (std::abs(to - from - kTurn) > 1e-6)
            return false;
        if (c == 0) {
            low = from;
            high = to;
        } else if (std::abs(from - low) > 1e-6 || std::abs(to - high) > 1e-6) {
            return false;
        }
        circle.nodes.assign(circle.points.size(), -1);
        for (int32_t i : order) {
            const int32_t node = static_cast<int32_t>(band.nodes.size());
            circle.nodes[static_cast<size_t>(i)] = node;
            rows[c].push_back(node);
            band.nodes.push_back(circle.points[static_cast<size_t>(i)]);
            band.uv.push_back(circle.uv[static_cast<size_t>(i)]);
        }
        // Two points at one angle would fold the strip.
        for (size_t k = 1; k < rows[c].size(); ++k)
            if (!(band.uv[static_cast<size_t>(rows[c][k])].X() > band.uv[static_cast<size_t>(rows[c][k - 1])].X()))
                return false;
        ends[c] = {rows[c].front(), rows[c].back()};
    }
    // The seam's two ends on each of its pcurves.
    double first = 0.0, last = 0.0;
    BRep_Tool::Range(band.seam, first, last);
    band.seamParameters[0] = first;
    band.seamParameters[1] = last;
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    for (int32_t side = 0; side < 2; ++side) {
        const TopoDS_Edge oriented = TopoDS::Edge(band.seam.Oriented(side == 0 ? TopAbs_FORWARD : TopAbs_REVERSED));
        double f = 0.0, l = 0.0;
        const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(oriented, forward, f, l);
        if (pcurve.IsNull())
            return false;
        band.seamNodes[side] = {SeamNode(band, pcurve->Value(first), ends), SeamNode(band, pcurve->Value(last), ends)};
        if (band.seamNodes[side][0] < 0 || band.seamNodes[side][1] < 0 ||
            band.seamNodes[side][0] == band.seamNodes[side][1])
            return false;
    }
    // Zip the rows, counter-clockwise in the surface's parameters.
    const std::vector<int32_t>& lower = rows[0];
    const std::vector<int32_t>& upper = rows[1];
    size_t i = 0, j = 0;
    band.triangles.reserve(lower.size() + upper.size());
    while (i + 1 < lower.size() || j + 1 < upper.size()) {
        const bool takeLower =
            j + 1 == upper.size() ||
            (i + 1 < lower.size() &&
             band.uv[static_cast<size_t>(lower[i + 1])].X() <= band.uv[static_cast<size_t>(upper[j + 1])].X());
        if (takeLower) {
            band.triangles.push_back({lower[i], lower[i + 1], upper[j]});
            ++i;
        } else {
            band.triangles.push_back({lower[i], upper[j + 1], upper[j]});
            ++j;
        }
    }
    return true;
}

// Gives the face its strip and its edges their nodes on it.
void CommitBand(const BandMesh& band, double deflection, double angle) {
    const Handle(Poly_Triangulation) tri =
        KernelNewFaceTriangulation(band.nodes, band.uv, band.triangles, deflection, angle);
    BRep_Builder builder;
    builder.UpdateFace(band.face, tri);
    const TopLoc_Location& loc = band.face.Location();
    for (const BandCircle& circle : band.circles)
        builder.UpdateEdge(circle.edge, KernelNewEdgePolygon(circle.nodes, circle.parameters), tri, loc);
    const std::vector<double> seamParameters{band.seamParameters[0], band.seamParameters[1]};
    // Filed as the mesher files a seam's: the forward edge finds the nodes under the reversed
    // one's pcurve (on the face taken forward), and the other way round.
    builder.UpdateEdge(band.seam,
                       KernelNewEdgePolygon({band.seamNodes[1][0], band.seamNodes[1][1]}, seamParameters),
                       KernelNewEdgePolygon({band.seamNodes[0][0], band.seamNodes[0][1]}, seamParameters), tri, loc);
}

}  // namespace

bool KernelLooksLikeBand(const TopoDS_Face& face) {
    const GeomAbs_SurfaceType type = BRepAdaptor_Surface(face, Standard_False).GetType();
    if (type != GeomAbs_Cylinder && type != GeomAbs_Cone)
        return false;
    int32_t uses = 0, seams = 0;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        if (++uses > 4)
            return false;
        seams += BRep_Tool::IsClosed(TopoDS::Edge(e.Current()), face) ? 1 : 0;
    }
    return uses == 4 && seams == 2;
}

int32_t KernelMeshBandFaces(std::vector<TopoDS_Face>& faces,
                            const TopTools_IndexedDataMapOfShapeListOfShape& facesOfEdges,
                            double deflection, double angle) {
    int32_t count = 0;
    std::vector<TopoDS_Face> left;
    for (const TopoDS_Face& face : faces) {
        // One at a time: a circle two bands share is divided by the first and taken by the next.
        BandMesh band;
        bool made = false;
        try {
            made = MakeBand(face, facesOfEdges, deflection, angle, band);
            if (made)
                CommitBand(band, deflection, angle);
        } catch (...) {
            made = false;  // left for the mesher
        }
        if (made)
            ++count;
        else
            left.push_back(face);
    }
    faces.swap(left);
    return count;
}
