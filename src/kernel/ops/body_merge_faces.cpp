// Merging the faces of a body that lie on one surface.
#include "kernel/ops/body_merge_faces.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Tool.hxx>
#include <GeomAbs_SurfaceType.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_Surface.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

namespace {

Handle(Geom_Surface) BasisOf(const TopoDS_Face& face) {
    // The surface comes with the face's location applied, so what is built from it lies in the
    // body's space. Trims can be nested, hence the loop.
    Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    while (!s.IsNull() && s->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
        s = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)->BasisSurface();
    return s;
}

bool IsAnalytic(GeomAbs_SurfaceType type) {
    // Judged by the type of the surface, not its shape: a flat B-spline counts among the others
    // until it has been replaced by a plane.
    return type == GeomAbs_Plane || type == GeomAbs_Cylinder || type == GeomAbs_Cone ||
           type == GeomAbs_Sphere || type == GeomAbs_Torus;
}

// A plane face in place of a spline face that lies in a plane; null when it does not or the
// face cannot be rebuilt on the plane.
TopoDS_Face PlanarReplacement(const TopoDS_Face& face, double tolerance) {
    Handle(Geom_Surface) basis = BasisOf(face);
    if (basis.IsNull())
        return TopoDS_Face();
    const GeomAbs_SurfaceType type = GeomAdaptor_Surface(basis).GetType();
    if (type != GeomAbs_BSplineSurface && type != GeomAbs_BezierSurface)
        return TopoDS_Face();
    // The whole spline is tested, not just the part inside the face's boundary, so a surface that
    // bends outside the face is left alone.
    GeomLib_IsPlanarSurface planar(basis, tolerance);
    if (!planar.IsPlanar())
        return TopoDS_Face();
    // Worked on forward, so that the wires' senses relate to the surface itself; the face's own
    // orientation is put back at the end.
    TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    const TopoDS_Wire outer = BRepTools::OuterWire(forward);
    if (outer.IsNull())
        return TopoDS_Face();
    // The new face is built from the edges' space curves, as their curves on the spline mean
    // nothing on the plane. Edges that have none get them here.
    BRepLib::BuildCurves3d(forward);
    gp_Pln plane = planar.Plan();
    // The plane keeps the side of the face's own normal.
    GeomAdaptor_Surface adaptor(basis);
    gp_Pnt p;
    gp_Vec du, dv;
    adaptor.D1(0.5 * (adaptor.FirstUParameter() + adaptor.LastUParameter()),
               0.5 * (adaptor.FirstVParameter() + adaptor.LastVParameter()), p, du, dv);
    const gp_Vec normal = du.Crossed(dv);
    // The fitted plane may face either way. With a spline normal of (0, 0, -1) and a plane axis of
    // (0, 0, 1) the product is -1 and the axis is turned; otherwise the face would look to the
    // other side. A zero normal at the middle leaves the axis as found.
    if (normal.Magnitude() > 0.0 && normal.Dot(gp_Vec(plane.Axis().Direction())) < 0.0)
        plane.SetAxis(plane.Axis().Reversed());
    BRepBuilderAPI_MakeFace maker(new Geom_Plane(plane), outer, Standard_True);
    for (TopExp_Explorer w(forward, TopAbs_WIRE); w.More() && maker.IsDone(); w.Next())
        if (!w.Current().IsSame(outer))
            maker.Add(TopoDS::Wire(w.Current()));
    if (!maker.IsDone())
        return TopoDS_Face();
    ShapeFix_Face fix(maker.Face());
    // Switches off the repair of wire orientation, so the wires keep the senses they were given
    // above.
    fix.FixOrientationMode() = 0;
    fix.Perform();
    TopoDS_Face result = fix.Face();
    // Checked on its own, so a face that cannot be rebuilt well stays a spline and does not make
    // the whole operation fail.
    if (result.IsNull() || !BRepCheck_Analyzer(result).IsValid())
        return TopoDS_Face();
    result.Orientation(face.Orientation());
    return result;
}

}  // namespace

void KernelCountFacesBySurface(const BodyData* body, int32_t* other, int32_t* analytic) {
    int32_t o = 0, a = 0;
    if (body != nullptr) {
        const ShapeIndexMap& faces = body->Faces();
        for (int32_t i = 1; i <= faces.Extent(); ++i) {
            bool isAnalytic = false;
            // A face whose surface cannot be read counts among the others, so the two counts
            // always add up to the number of faces.
            KernelTry("KernelCountFacesBySurface", [&]() {
                Handle(Geom_Surface) basis = BasisOf(TopoDS::Face(faces(i)));
                isAnalytic = !basis.IsNull() && IsAnalytic(GeomAdaptor_Surface(basis).GetType());
            });
            ++(isAnalytic ? a : o);
        }
    }
    if (other)
        *other = o;
    if (analytic)
        *analytic = a;
}

KernelResult KernelSimplifyAndMergeFaces(BodyData* body, double planeTolerance) {
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelSimplifyAndMergeFaces", KERR_NOT_DONE, [&]() {
        const TopoDS_Shape original = body->Shape();
        Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape();
        bool replaced = false;
        const ShapeIndexMap& faces = body->Faces();
        for (int32_t i = 1; i <= faces.Extent(); ++i) {
            const TopoDS_Face face = TopoDS::Face(faces(i));
            const TopoDS_Face plane = PlanarReplacement(face, planeTolerance);
            if (plane.IsNull())
                continue;
            // Only recorded here; all replacements are applied together below.
            reshape->Replace(face, plane);
            replaced = true;
        }
        TopoDS_Shape simplified = original;
        Handle(BRepTools_History) history = new BRepTools_History();
        if (replaced) {
            simplified = reshape->Apply(original);
            if (simplified.IsNull() || !BRepCheck_Analyzer(simplified).IsValid())
                return KernelResult::Failure(KERR_CHECK, "the simplified body is not valid");
            history = reshape->History();
        }
        // Edges are unified as well as faces, so pieces of one curve may become one edge; the last
        // switch leaves B-splines unjoined. The plane tolerance has no part in this step.
        ShapeUpgrade_UnifySameDomain unify(simplified, Standard_True, Standard_True,
                                           Standard_False);
        // Keeps the algorithm from modifying its input, which may be the body's own shape. Without
        // it a merge refused below could already have altered the body.
        unify.SetSafeInputMode(Standard_True);
        unify.Build();
        const TopoDS_Shape merged = unify.Shape();
        if (merged.IsNull() || !BRepCheck_Analyzer(merged).IsValid())
            return KernelResult::Failure(KERR_CHECK, "the merged body is not valid");
        // The order matters: the first history leads from the original to the simplified shape,
        // the second from there to the merged one. A spline face A replaced by P and merged into M
        // is then traced from A to M. With nothing replaced, the second history already starts at
        // the original.
        if (replaced)
            history->Merge(unify.History());
        else
            history = unify.History();
        // The body takes the new shape only here, after both validity checks.
        ReplaceShapeKeepingIds(*body, merged, history.get());
        return KernelResult::Success();
    });
}
