// Caps over closed boundaries: a planar face over a flat planar loop, else a filled plate
// surface through the loop's edges, raised at its middle by the loop's magnitude.
#include "kernel/ops/body_cap.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepFill_Filling.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <vector>

#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

namespace {

// Each edge gets the same number of samples whatever its length, so a loop of four edges gives 64
// points and a circle made of one edge gives 16.
constexpr int kSamplesPerEdge = 16;

// Points along the loop in its own direction (each edge as the wire runs through it).
std::vector<gp_Pnt> LoopPoints(const TopoDS_Wire& wire) {
    std::vector<gp_Pnt> points;
    // The wire explorer follows the edges as they connect. The sum in FrameOf depends on that
    // order, since it treats neighbouring points as the sides of a polygon.
    for (BRepTools_WireExplorer e(wire); e.More(); e.Next()) {
        const TopoDS_Edge& edge = e.Current();
        // A degenerated edge has collapsed to a point and has no curve in space to sample.
        if (BRep_Tool::Degenerated(edge))
            continue;
        BRepAdaptor_Curve curve(edge);
        const double a = curve.FirstParameter(), b = curve.LastParameter();
        const bool reversed = edge.Orientation() == TopAbs_REVERSED;
        for (int i = 0; i < kSamplesPerEdge; ++i) {
            // The fraction runs from 0 to 15/16 and never reaches 1, because the end of an edge is
            // the first sample of the next and would otherwise be counted twice.
            const double t = static_cast<double>(i) / kSamplesPerEdge;
            points.push_back(curve.Value(reversed ? b - (b - a) * t : a + (b - a) * t));
        }
    }
    return points;
}

// The loop's middle, its normal by the right-hand rule of its direction (Newell's sum) and
// its mean distance from the middle.
struct LoopFrame {
    gp_Pnt middle;
    gp_Vec normal;
    // Scales the magnitude of a cap: a loop with a mean distance of 10 and a magnitude of 0.5 is
    // raised by 5.
    double radius = 0.0;
};

// Returns false when there are too few points or when the loop has no usable normal or size. The
// frame may be partly filled then, so it is to be used only on true.
bool FrameOf(const std::vector<gp_Pnt>& points, LoopFrame* frame) {
    if (points.size() < 3)
        return false;
    double x = 0, y = 0, z = 0;
    for (const gp_Pnt& p : points)
        x += p.X(), y += p.Y(), z += p.Z();
    const double n = static_cast<double>(points.size());
    frame->middle = gp_Pnt(x / n, y / n, z / n);
    gp_Vec normal(0, 0, 0);
    // The last point is paired with the first to close the polygon. For the unit square (0,0),
    // (1,0), (1,1), (0,1) the sum is (0,0,2): twice the area, pointing up for a counterclockwise
    // loop.
    for (size_t i = 0; i < points.size(); ++i) {
        const gp_Pnt& a = points[i];
        const gp_Pnt& b = points[(i + 1) % points.size()];
        normal += gp_Vec((a.Y() - b.Y()) * (a.Z() + b.Z()), (a.Z() - b.Z()) * (a.X() + b.X()),
                         (a.X() - b.X()) * (a.Y() + b.Y()));
    }
    // Points on one line sum to zero, as does a figure of eight with equal lobes, whose halves
    // cancel.
    if (normal.Magnitude() < 1e-12)
        return false;
    frame->normal = normal.Normalized();
    double sum = 0;
    for (const gp_Pnt& p : points)
        sum += p.Distance(frame->middle);
    frame->radius = sum / n;
    return frame->radius > 0.0;
}

// The face's normal at the middle of its parameter box.
gp_Vec FaceNormal(const TopoDS_Face& face) {
    BRepAdaptor_Surface surface(face);
    const double u = 0.5 * (surface.FirstUParameter() + surface.LastUParameter());
    const double v = 0.5 * (surface.FirstVParameter() + surface.LastVParameter());
    BRepLProp_SLProps props(surface, u, v, 1, 1e-9);
    // The zero vector makes the dot product in CapOf zero, so a face without a normal there is
    // left as it was built.
    if (!props.IsNormalDefined())
        return gp_Vec(0, 0, 0);
    gp_Vec n(props.Normal());
    if (face.Orientation() == TopAbs_REVERSED)
        n.Reverse();
    return n;
}

KernelResult CapOf(const TopoDS_Wire& wire, double magnitude, TopoDS_Face* out) {
    // This has to come before the frame is taken, because the sum there joins the last point to
    // the first and would give an open wire a normal as well.
    if (!BRep_Tool::IsClosed(wire))
        return KernelResult::Failure(KERR_MAKE_SHAPE, "the boundary of the cap is not closed");
    LoopFrame frame;
    if (!FrameOf(LoopPoints(wire), &frame))
        return KernelResult::Failure(KERR_MAKE_SHAPE, "the boundary of the cap encloses nothing");
    TopoDS_Face face;
    if (magnitude == 0.0) {
        // The flag accepts only a planar wire. A loop that is not flat leaves the face null and
        // goes on to the filling, even with a magnitude of 0.
        BRepBuilderAPI_MakeFace planar(wire, Standard_True);
        if (planar.IsDone())
            face = planar.Face();
    }
    if (face.IsNull()) {
        BRepFill_Filling fill;
        // Each edge is added as a bound of the patch with C0 continuity, so the surface meets the
        // edges but is not made tangent to anything there.
        for (BRepTools_WireExplorer e(wire); e.More(); e.Next())
            if (!BRep_Tool::Degenerated(e.Current()))
                fill.Add(e.Current(), GeomAbs_C0, Standard_True);
        // The extra point pulls the surface off the loop's middle along its normal; a negative
        // magnitude pulls it to the other side.
        if (magnitude != 0.0)
            fill.Add(frame.middle.Translated(frame.normal * (magnitude * frame.radius)));
        fill.Build();
        if (!fill.IsDone() || fill.Face().IsNull())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the boundary of the cap cannot be filled");
        face = fill.Face();
    }
    // The cap faces the way its boundary turns.
    if (FaceNormal(face).Dot(frame.normal) < 0.0)
        face.Reverse();
    *out = face;
    return KernelResult::Success();
}

}  // namespace

// The loops take their magnitudes in the order the wires are found in the shape. Both values must
// be finite even if there is only one loop.
KernelResult KernelCapLoops(const BodyData* wires, const double magnitudes[2], BodyData** out) {
    if (out == nullptr || magnitudes == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (wires == nullptr || wires->Shape().IsNull())
        return KernelResult::Failure(KERR_NO_BODY);
    if (!std::isfinite(magnitudes[0]) || !std::isfinite(magnitudes[1]))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a magnitude of the cap is not a number");
    return KernelGuard("KernelCapLoops", KERR_MAKE_SHAPE, [&]() {
        std::vector<TopoDS_Wire> loops;
        for (TopExp_Explorer w(wires->Shape(), TopAbs_WIRE); w.More(); w.Next())
            loops.push_back(TopoDS::Wire(w.Current()));
        if (loops.empty())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the cap has no boundary");
        // There are two magnitudes, so a third loop would read past the end of the array.
        if (loops.size() > 2)
            return KernelResult::Failure(KERR_MAKE_SHAPE, "a cap closes one or two ends, not more");
        // The body is made only after each loop has its cap, so if the second fails the first is
        // dropped and the output stays null.
        std::vector<TopoDS_Face> caps;
        for (size_t i = 0; i < loops.size(); ++i) {
            TopoDS_Face face;
            const KernelResult r = CapOf(loops[i], magnitudes[i], &face);
            if (!r.ok())
                return r;
            caps.push_back(face);
        }
        BodyData* body = NewSheetBody(caps, wires);
        if (body == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        *out = body;
        return KernelResult::Success();
    });
}
