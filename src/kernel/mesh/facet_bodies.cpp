// One-face bodies made directly from topology (BRep_Builder), the compound they are gathered
// in, and the merging of coplanar neighbours (ShapeUpgrade_UnifySameDomain) with the ids
// carried through its history.
#include "kernel/mesh/facet_bodies.h"

#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Precision.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

#include "kernel/kernel_body.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

// Corners closer than this make no edge.
constexpr double kMinEdgeLength = 1e-9;

gp_Pnt ToPnt(const DPt3D& p) {
    return gp_Pnt(static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
}

// The unit vector from a to b; false when they coincide.
bool UnitBetween(const gp_Pnt& a, const gp_Pnt& b, gp_Dir* out) {
    const gp_Vec v(a, b);
    // Written as a negated comparison so that a NaN length is refused too. This has to precede
    // gp_Dir, which throws on a vector of no length.
    if (!(v.Magnitude() > kMinEdgeLength))
        return false;
    *out = gp_Dir(v);
    return true;
}

// The planar face of the polygon: straight edges corner to corner, one forward loop, the plane
// through the first corner with the normal of the first three. Null when it makes no face.
TopoDS_Shape PolygonFace(const gp_Pnt* corners, int32_t n) {
    // Assigned only at the very end, so an early return or a kernel exception leaves it null and
    // callers need just one test.
    TopoDS_Shape result;
    KernelTry("PolygonFace", [&]() {
        gp_Dir d12, d13;
        if (!UnitBetween(corners[0], corners[1], &d12) || !UnitBetween(corners[0], corners[2], &d13))
            return;
        // Both directions are unit vectors, so the magnitude is the sine of the angle between
        // them. The collinearity test thus depends on the corner's angle and not on the triangle's
        // size: at 90 degrees it is 1, at 0 or 180 degrees it is 0.
        const gp_Vec cross = gp_Vec(d12).Crossed(gp_Vec(d13));
        if (!(cross.Magnitude() > kMinEdgeLength))
            return;
        const gp_Dir normal(cross);
        Handle(Geom_Plane) plane = new Geom_Plane(gp_Ax3(corners[0], normal, d12));
        const gp_Pln& pln = plane->Pln();
        // For a triangle the loop never runs and the tolerance is Precision::Confusion(). A fourth
        // corner 0.002 off the plane gives 0.00202, the extra hundredth keeping the corner
        // strictly inside the tolerance.
        double offPlane = 0.0;
        for (int32_t i = 3; i < n; ++i)
            offPlane = std::max(offPlane, pln.Distance(corners[i]));
        const double tolerance = std::max(Precision::Confusion(), offPlane * 1.01);

        BRep_Builder builder;
        // Room for four corners, so n must be 3 or 4. Neighbouring edges share these vertices,
        // which is what connects the loop.
        TopoDS_Vertex vertices[4];
        for (int32_t i = 0; i < n; ++i)
            builder.MakeVertex(vertices[i], corners[i], tolerance);
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        TopTools_ListOfShape edges;
        for (int32_t i = 0; i < n; ++i) {
            // The last edge wraps to the first corner: with n = 3, i = 2 gives j = 0.
            const int32_t j = (i + 1) % n;
            gp_Dir direction;
            // The earlier checks compare only the first corner with the second and third. This one
            // also catches other neighbours that coincide, such as the third and fourth.
            if (!UnitBetween(corners[i], corners[j], &direction))
                return;
            const double length = corners[i].Distance(corners[j]);
            Handle(Geom_Line) line = new Geom_Line(corners[i], direction);
            TopoDS_Edge edge;
            builder.MakeEdge(edge, line, tolerance);
            // The line starts at corner i and its direction is a unit vector, so its parameter is
            // the distance along it. The range 0 to length therefore ends exactly at corner j.
            builder.Range(edge, 0.0, length);
            builder.Add(edge, vertices[i].Oriented(TopAbs_FORWARD));
            builder.Add(edge, vertices[j].Oriented(TopAbs_REVERSED));
            builder.UpdateVertex(vertices[i], 0.0, edge, tolerance);
            builder.UpdateVertex(vertices[j], length, edge, tolerance);
            builder.Add(wire, edge);
            edges.Append(edge);
        }
        // The builder does not work out closure itself, so the flag is set by hand once all the
        // edges are in.
        wire.Closed(Standard_True);
        TopoDS_Face face;
        builder.MakeFace(face, plane, tolerance);
        builder.Add(face, wire);
        BRepLib::BuildPCurveForEdgesOnPlane(edges, face);
        result = face;
    });
    return result;
}

// Wraps the face in a compound, even though it is alone, so that GEI_MeshToBody can later append
// more faces to the same body. Null when the face or the body cannot be made.
BodyData* FaceBody(const gp_Pnt* corners, int32_t n) {
    const TopoDS_Shape face = PolygonFace(corners, n);
    if (face.IsNull())
        return nullptr;
    BodyData* body = nullptr;
    KernelTry("FaceBody", [&]() {
        TopoDS_Compound compound;
        BRep_Builder builder;
        builder.MakeCompound(compound);
        builder.Add(compound, face);
        body = NewBodyData(compound);
    });
    return body;
}

} // namespace

BodyData* GEI_PolygonsToBody(const DPt3D& p1, const DPt3D& p2, const DPt3D& p3) {
    const gp_Pnt corners[3] = {ToPnt(p1), ToPnt(p2), ToPnt(p3)};
    return FaceBody(corners, 3);
}

BodyData* GEI_QuadsToBody(const DPt3D& p1, const DPt3D& p2, const DPt3D& p3, const DPt3D& p4) {
    const gp_Pnt corners[4] = {ToPnt(p1), ToPnt(p2), ToPnt(p3), ToPnt(p4)};
    return FaceBody(corners, 4);
}

bool GEI_MeshToBody(BodyData** accumulated, const DPt3D& p1, const DPt3D& p2, const DPt3D& p3) {
    if (accumulated == nullptr)
        return false;
    const gp_Pnt corners[3] = {ToPnt(p1), ToPnt(p2), ToPnt(p3)};
    // The face is made before *accumulated is touched, so a degenerate triangle leaves the
    // gathered body as it was.
    const TopoDS_Shape face = PolygonFace(corners, 3);
    if (face.IsNull())
        return false;
    if (*accumulated == nullptr) {
        *accumulated = FaceBody(corners, 3);
        return *accumulated != nullptr;
    }
    BodyData* into = *accumulated;
    // The faces gather in the body's own compound; a body of another shape is first wrapped
    // in a new compound (its ids kept).
    return KernelTry("GEI_MeshToBody", [&]() {
        // When the append succeeds the work is done; only a refusal leads on to the wrapping
        // below.
        if (into->AppendToCompound(face))
            return;
        TopoDS_Compound compound;
        BRep_Builder builder;
        builder.MakeCompound(compound);
        builder.Add(compound, into->Shape());
        builder.Add(compound, face);
        ReplaceShapeKeepingIds(*into, compound, nullptr);
    });
}

KernelResult KernelCleanBody(BodyData* body) {
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelCleanBody", KERR_NOT_DONE, [&]() {
        ShapeUpgrade_UnifySameDomain unify(body->Shape(), Standard_True, Standard_True,
                                           Standard_False);
        unify.Build();
        const TopoDS_Shape result = unify.Shape();
        if (result.IsNull())
            return KernelResult::Failure(KERR_NOT_DONE, "nothing left after the clean-up");
        // The history tells which old faces and edges went into which new ones, and the ids follow
        // it. It is passed as a bare pointer, so unify must stay alive until this call returns. A
        // null result has already returned above, leaving the body's shape unreplaced.
        ReplaceShapeKeepingIds(*body, result, unify.History().get());
        return KernelResult::Success();
    });
}
