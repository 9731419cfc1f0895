// The validity check of a shape one sub-shape at a time. BRepCheck_Analyzer makes a result for
// every sub-shape on the calling thread, then checks each sub-shape in the shapes it lies in
// from the side of those shapes: a vertex's result is written by every edge and face around
// it, so with several workers each result holds a lock (and each lock registers with Open
// CASCADE's error handler under one process-wide mutex), and the answer is a walk over all
// results afterwards. Here each sub-shape is taken from its own side instead: one worker makes
// its result, checks it in every shape it lies in, judges it and lets it go, so no result is
// shared and the answer is known when the last sub-shape is done (or at the first fault).
// The costliest check of a face, the classification of its wires (each sampled into a polygon
// and classified), is left out where the face's one wire certainly runs outward, as most faces
// of a model have it: on the KiCad set it took two fifths of the whole check. The longest wires,
// whose checks grow with the square of their edges, are checked first.
#include "kernel/ops/shape_check.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Edge.hxx>
#include <BRepCheck_Face.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Solid.hxx>
#include <BRepCheck_Vertex.hxx>
#include <BRepCheck_Wire.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <OSD_Parallel.hxx>
#include <Precision.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>

#include "kernel/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>
#include <vector>

namespace {

bool Clean(const BRepCheck_ListOfStatus& statuses) {
    for (BRepCheck_ListOfStatus::Iterator it(statuses); it.More(); it.Next())
        if (it.Value() != BRepCheck_NoError)
            return false;
    return true;
}

// Every sub-shape of the shape once (one TShape at one location, the shape itself among them),
// and for each the shapes it is checked in: a vertex in its edges and faces, an edge and a
// wire in their faces, a shell in its solids. Each such shape is named as the map holds it.
struct CheckPlan {
    TopTools_IndexedMapOfShape shapes;  // indices from 1
    std::vector<int> first;             // the shapes sub-shape i lies in: within[first[i]
    std::vector<int> within;            // .. first[i + 1]) (the last: to the end), as indices
    std::vector<int> order;             // the indices, the costliest kinds first
    bool complete = true;               // every sub-shape of a context found in the map
};

void AddContexts(CheckPlan& plan, int context, TopAbs_ShapeEnum kind, std::vector<int>& subs,
                 std::vector<std::pair<int, int>>& pairs) {
    subs.clear();
    for (TopExp_Explorer ex(plan.shapes.FindKey(context), kind); ex.More(); ex.Next()) {
        const int at = plan.shapes.FindIndex(ex.Current());
        if (at == 0)
            plan.complete = false;
        else
            subs.push_back(at);
    }
    std::sort(subs.begin(), subs.end());
    subs.erase(std::unique(subs.begin(), subs.end()), subs.end());
    for (int s : subs)
        pairs.emplace_back(s, context);
}

void MakePlan(const TopoDS_Shape& shape, CheckPlan& plan) {
    TopExp::MapShapes(shape, plan.shapes);
    const int n = plan.shapes.Extent();
    std::vector<std::pair<int, int>> pairs;
    std::vector<int> subs;
    std::vector<int> byKind[TopAbs_SHAPE];
    for (int i = 1; i <= n; ++i) {
        const TopAbs_ShapeEnum type = plan.shapes.FindKey(i).ShapeType();
        byKind[type].push_back(i);
        if (type == TopAbs_EDGE) {
            AddContexts(plan, i, TopAbs_VERTEX, subs, pairs);
        } else if (type == TopAbs_FACE) {
            AddContexts(plan, i, TopAbs_VERTEX, subs, pairs);
            AddContexts(plan, i, TopAbs_EDGE, subs, pairs);
            AddContexts(plan, i, TopAbs_WIRE, subs, pairs);
        } else if (type == TopAbs_SOLID) {
            AddContexts(plan, i, TopAbs_SHELL, subs, pairs);
        }
    }
    plan.first.assign(static_cast<size_t>(n) + 1, 0);
    for (const auto& p : pairs)
        ++plan.first[static_cast<size_t>(p.first)];
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i)
        plan.first[i] += plan.first[i - 1];
    plan.within.resize(pairs.size());
    // Filled from the back, so that each sub-shape's contexts keep the order they were met in.
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
        plan.within[static_cast<size_t>(--plan.first[static_cast<size_t>(it->first)])] = it->second;
    plan.order.reserve(static_cast<size_t>(n));
    // A wire's checks in its face grow with the square of its edges: the longest come first,
    // so that no long one is left to the end of the parallel run.
    std::vector<std::pair<int, int>> wires;
    for (int w : byKind[TopAbs_WIRE]) {
        int edges = 0;
        for (TopoDS_Iterator it(plan.shapes.FindKey(w)); it.More(); it.Next())
            ++edges;
        wires.emplace_back(-edges, w);
    }
    std::stable_sort(wires.begin(), wires.end());
    for (size_t k = 0; k < wires.size(); ++k)
        byKind[TopAbs_WIRE][k] = wires[k].second;
    for (TopAbs_ShapeEnum kind : {TopAbs_WIRE, TopAbs_FACE, TopAbs_SOLID, TopAbs_SHELL, TopAbs_EDGE,
                                  TopAbs_VERTEX})
        plan.order.insert(plan.order.end(), byKind[kind].begin(), byKind[kind].end());
}

// The contexts of sub-shape i (from 1).
std::pair<const int*, const int*> ContextsOf(const CheckPlan& plan, int i) {
    const int* base = plan.within.data();
    const size_t from = static_cast<size_t>(plan.first[static_cast<size_t>(i)]);
    const size_t to = static_cast<size_t>(i) < plan.first.size() - 1
                          ? static_cast<size_t>(plan.first[static_cast<size_t>(i) + 1])
                          : plan.within.size();
    return {base + from, base + to};
}

// Whether the face's only wire certainly runs counter-clockwise in its surface's parameters
// (the face taken forward): then Open CASCADE's classification of the wires, which samples the
// wire into a polygon and calls the wire an outer one when that polygon's area is positive,
// finds nothing on it. The area here is integrated along the curves on the surface (Green's
// formula, exact on lines, Gauss points elsewhere), with no walk of the wire in order. False
// (the classification is run) for a face of several wires or none, an infinite face, an edge
// without its curve on the face or with next to no 3D extent, and a loop too thin for the
// polygon's sign to be sure: its area under a hundredth of its perimeter times its box's
// lesser side. Only ever spares the classification of a face that would pass it.
bool OnlyWireRunsOutward(const TopoDS_Face& given) {
    const TopoDS_Face face = TopoDS::Face(given.Oriented(TopAbs_FORWARD));
    if (face.Infinite())
        return false;
    int wires = 0;
    for (TopoDS_Iterator it(face); it.More(); it.Next())
        if (it.Value().ShapeType() != TopAbs_WIRE || ++wires > 1)
            return false;
    if (wires != 1)
        return false;
    // Gauss-Legendre points and weights on [-1, 1], eight of them.
    static constexpr double kX[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                     0.9602898564975363};
    static constexpr double kW[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                     0.1012285362903763};
    double area = 0.0, perimeter = 0.0;
    double lowU = 1e300, lowV = 1e300, highU = -1e300, highV = -1e300;
    const auto box = [&](const gp_Pnt2d& p) {
        lowU = std::min(lowU, p.X());
        highU = std::max(highU, p.X());
        lowV = std::min(lowV, p.Y());
        highV = std::max(highV, p.Y());
    };
    int edges = 0;
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
        const TopAbs_Orientation o = edge.Orientation();
        if (o != TopAbs_FORWARD && o != TopAbs_REVERSED)
            return false;
        double first = 0.0, last = 0.0;
        const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, face, first, last);
        if (curve.IsNull() || !(last > first))
            return false;
        if (!BRep_Tool::Degenerated(edge)) {
            // An edge of next to no 3D extent drops points from the classifier's polygon.
            double f3 = 0.0, l3 = 0.0;
            const Handle(Geom_Curve) c3 = BRep_Tool::Curve(edge, f3, l3);
            if (c3.IsNull())
                return false;
            const gp_Pnt a = c3->Value(f3), m = c3->Value(0.5 * (f3 + l3)), b = c3->Value(l3);
            const double tiny = 100.0 * Precision::Confusion();
            if (a.Distance(m) < tiny && m.Distance(b) < tiny)
                return false;
        }
        ++edges;
        const double sign = o == TopAbs_FORWARD ? 1.0 : -1.0;
        const Geom2dAdaptor_Curve c(curve, first, last);
        if (c.GetType() == GeomAbs_Line) {
            const gp_Pnt2d p = c.Value(first), q = c.Value(last);
            area += sign * 0.5 * (p.X() * q.Y() - q.X() * p.Y());
            perimeter += p.Distance(q);
            box(p);
            box(q);
            continue;
        }
        // Spans: a spline's knot spans (a polynomial one is integrated exactly), an eighth of a
        // turn of a circle or an ellipse, sixteen for anything else.
        int spans = 16;
        if (c.GetType() == GeomAbs_BSplineCurve || c.GetType() == GeomAbs_BezierCurve)
            spans = std::max(c.NbIntervals(GeomAbs_CN), 1) * (c.IsRational() ? 4 : 1);
        else if (c.GetType() == GeomAbs_Circle || c.GetType() == GeomAbs_Ellipse)
            spans = std::max(1, static_cast<int>(std::ceil((last - first) / (M_PI / 4.0))));
        if (spans > 4096)
            return false;
        TColStd_Array1OfReal knots(1, spans + 1);
        if (c.GetType() == GeomAbs_BSplineCurve || c.GetType() == GeomAbs_BezierCurve) {
            const int intervals = std::max(c.NbIntervals(GeomAbs_CN), 1);
            TColStd_Array1OfReal bounds(1, intervals + 1);
            if (intervals > 1)
                c.Intervals(bounds, GeomAbs_CN);
            else {
                bounds(1) = first;
                bounds(2) = last;
            }
            const int split = spans / intervals;
            for (int k = 0; k < intervals; ++k)
                for (int j = 0; j < split; ++j)
                    knots(1 + k * split + j) = bounds(1 + k) + (bounds(2 + k) - bounds(1 + k)) * j / split;
            knots(spans + 1) = bounds(intervals + 1);
        } else {
            for (int k = 0; k <= spans; ++k)
                knots(1 + k) = first + (last - first) * k / spans;
        }
        box(c.Value(first));
        box(c.Value(last));
        for (int k = 1; k <= spans; ++k) {
            const double mid = 0.5 * (knots(k) + knots(k + 1)), half = 0.5 * (knots(k + 1) - knots(k));
            for (int g = 0; g < 8; ++g) {
                const double t = mid + (g < 4 ? -kX[g] : kX[g - 4]) * half;
                const double w = kW[g % 4] * half;
                gp_Pnt2d p;
                gp_Vec2d d;
                c.D1(t, p, d);
                area += sign * 0.5 * w * (p.X() * d.Y() - p.Y() * d.X());
                perimeter += w * d.Magnitude();
                box(p);
            }
        }
    }
    if (edges == 0 || !(perimeter > 0.0))
        return false;
    const double side = std::min(highU - lowU, highV - lowV);
    return area > 0.01 * perimeter * side && side > 0.0;
}

// Checks sub-shape i in every shape it lies in: false at the first thing found.
bool CheckOne(const CheckPlan& plan, int i) {
    const TopoDS_Shape& s = plan.shapes.FindKey(i);
    Handle(BRepCheck_Result) result;
    switch (s.ShapeType()) {
        case TopAbs_VERTEX:
            result = new BRepCheck_Vertex(TopoDS::Vertex(s));
            break;
        case TopAbs_EDGE: {
            Handle(BRepCheck_Edge) edge = new BRepCheck_Edge(TopoDS::Edge(s));
            edge->GeometricControls(Standard_True);
            if (edge->CheckPolygonOnTriangulation(TopoDS::Edge(s)) != BRepCheck_NoError)
                return false;
            result = edge;
            break;
        }
        case TopAbs_WIRE: {
            Handle(BRepCheck_Wire) wire = new BRepCheck_Wire(TopoDS::Wire(s));
            wire->GeometricControls(Standard_True);
            result = wire;
            break;
        }
        case TopAbs_FACE: {
            Handle(BRepCheck_Face) face = new BRepCheck_Face(TopoDS::Face(s));
            face->GeometricControls(Standard_True);
            // The analyzer judges the wires' orientation only where the face's edges and wires
            // pass in it (the face is unorientable otherwise); a clean shape has them all
            // passing, and a face of a shape that is not is judged by the analyzer again.
            if (!OnlyWireRunsOutward(TopoDS::Face(s)))
                face->OrientationOfWires(Standard_True);
            result = face;
            break;
        }
        case TopAbs_SHELL:
            result = new BRepCheck_Shell(TopoDS::Shell(s));
            break;
        case TopAbs_SOLID:
            result = new BRepCheck_Solid(TopoDS::Solid(s));
            break;
        default:
            return true;  // a compound has no checks of its own
    }
    const auto [from, to] = ContextsOf(plan, i);
    for (const int* c = from; c != to; ++c) {
        const TopoDS_Shape& context = plan.shapes.FindKey(*c);
        result->InContext(context);
        if (!result->IsStatusOnShape(context) || !Clean(result->StatusOnShape(context)))
            return false;
    }
    // Checks in a context may add to the sub-shape's own findings, so these come last.
    return Clean(result->Status());
}

}  // namespace

bool KernelShapeChecksClean(const TopoDS_Shape& shape, bool parallel) {
    if (shape.IsNull())
        return false;
    CheckPlan plan;
    try {
        OCC_CATCH_SIGNALS
        MakePlan(shape, plan);
    } catch (...) {
        return false;
    }
    if (!plan.complete)
        return false;
    const int n = static_cast<int>(plan.order.size());
    std::atomic<bool> clean{true};
    // One error handler for a run of sub-shapes (a handler registers under Open CASCADE's
    // process-wide mutex); a failure anywhere in the run makes the shape unclean.
    const auto run = [&](int from, int to) {
        try {
            OCC_CATCH_SIGNALS
            for (int k = from; k < to && clean.load(std::memory_order_relaxed); ++k)
                if (!CheckOne(plan, plan.order[static_cast<size_t>(k)]))
                    clean.store(false, std::memory_order_relaxed);
        } catch (...) {
            clean.store(false, std::memory_order_relaxed);
        }
    };
    const int workers = std::max(1, OSD_Parallel::NbLogicalProcessors());
    // Under ThreadSanitizer the pool's hand-offs are not seen (see KernelRunsParallel).
    if (!parallel || !KernelRunsParallel() || n < 64 || workers == 1) {
        run(0, n);
    } else {
        // Small runs, many more than workers: a face costs many times a vertex.
        const int size = std::clamp(n / (workers * 32), 1, 32);
        const int runs = (n + size - 1) / size;
        OSD_Parallel::For(0, runs, [&](int r) { run(r * size, std::min(n, (r + 1) * size)); });
    }
    return clean.load();
}

bool KernelShapeIsValid(const TopoDS_Shape& shape, bool parallel) {
    if (KernelShapeChecksClean(shape, parallel))
        return true;
    return BRepCheck_Analyzer(shape, Standard_True, parallel ? Standard_True : Standard_False)
        .IsValid();
}
