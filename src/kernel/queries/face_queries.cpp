// Face evaluation and face queries on OCCT faces: BRepLProp for positions, normals and
// curvatures, projections onto surfaces, Geom2dHatch for iso-lines clipped to a face, and the
// section of an edge with each face.
#include "kernel/queries/face_queries.h"

#include <memory>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dHatch_Hatcher.hxx>
#include <Geom2dHatch_Intersector.hxx>
#include <Geom2d_Line.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <HatchGen_Domain.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Sphere.hxx>
#include <gp_Torus.hxx>

#include <algorithm>
#include <cmath>

#include "kernel/kernel_body.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

// The farthest a face point may lie from a projected position and still count.
constexpr double kProjectReach = 1e8;

// A null reference, a reference of another kind and one that no longer resolves all give a null
// face, so callers need a single IsNull test. The kind is tested first because the cast to a face
// is only valid for a face shape.
TopoDS_Face FaceOf(const KernelRef& ref) {
    if (ref.IsNull() || ref.kind != KernelKind::Face)
        return TopoDS_Face();
    const TopoDS_Shape shape = ref.body->Resolve(ref);
    return shape.IsNull() ? TopoDS_Face() : TopoDS::Face(shape);
}

// World space to body coordinates: the inverse of the body transform.
gp_Trsf ToBody(const BodyData* body) {
    return body->Shape().Location().Inverted().Transformation();
}

// A curvature beyond the cap becomes 0, not the cap itself, so a near-singular spot reads as flat.
// A value exactly at the cap is kept, and the sign of a kept value is unchanged.
double Capped(double k) {
    return std::fabs(k) > kCurvatureCap ? 0.0 : k;
}

// The principal curvatures in the program's sense (positive where the surface curves away from
// its normal), the larger first, with their directions.
struct Curvatures {
    // The larger-first order is settled before capping, so a k1 that was capped to 0 can be
    // smaller than k2.
    double k1 = 0.0, k2 = 0.0;
    gp_Dir d1, d2;
};

// A template because both the face-based and the surface-based property classes are passed in. The
// props must have been built with derivative order 2, since curvature needs second derivatives. On
// false, out keeps its former values.
template <class Props>
bool CurvaturesOf(Props& props, Curvatures& out) {
    if (!props.IsCurvatureDefined())
        return false;
    gp_Dir maxDir, minDir;
    props.CurvatureDirections(maxDir, minDir);
    // OCCT measures curvature towards the normal: the program's values are its negatives, so
    // the larger one comes from OCCT's smaller.
    out.k1 = Capped(-props.MinCurvature());
    // For a cylinder of radius 2 with an outward normal OCCT reports a minimum of -0.5 around the
    // circle and a maximum of 0 along the axis, which gives k1 = 0.5 and k2 = 0.
    out.k2 = Capped(-props.MaxCurvature());
    // The directions are swapped together with the values: d1 has to stay the direction in which
    // k1 is measured.
    out.d1 = minDir;
    out.d2 = maxDir;
    return true;
}

// The pieces of an iso-line of the face over the parameter ranges where the line lies in it.
// The line is classified a little inside the parameter box when it runs along its boundary.
void IsoPieces(const TopoDS_Face& face, bool constantU, double value,
               std::vector<BodyData*>& edges) {
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    // lo and hi bound the parameter that is held constant; the range along the line is taken
    // separately below as along0 and along1.
    const double lo = constantU ? u0 : v0, hi = constantU ? u1 : v1;
    // A line lying exactly on a boundary curve overlaps it instead of crossing the others cleanly.
    // With a range of 0 to 10 the nudge is 1e-6, so a value of 0 is classified at 0.000001.
    const double nudge = 1e-7 * std::max(hi - lo, 1e-9);
    const double classified = std::clamp(value, lo + nudge, hi - nudge);
    const double tol = Precision::PConfusion();
    Geom2dHatch_Hatcher hatcher(Geom2dHatch_Intersector(tol, tol), tol, Precision::Confusion(),
                                Standard_True, Standard_False);
    // The face is taken as forward so that the edge orientations describe the material side in
    // parameter space even when the face itself is reversed. The hatcher relies on them to tell
    // inside from outside.
    for (TopExp_Explorer ex(face.Oriented(TopAbs_FORWARD), TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
        double f, l;
        Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, f, l);
        if (pcurve.IsNull())
            continue;
        hatcher.AddElement(Geom2dAdaptor_Curve(pcurve, f, l), edge.Orientation());
    }
    Handle(Geom2d_Line) line =
        constantU ? new Geom2d_Line(gp_Pnt2d(classified, 0.0), gp_Dir2d(0.0, 1.0))
                  : new Geom2d_Line(gp_Pnt2d(0.0, classified), gp_Dir2d(1.0, 0.0));
    const int32_t index = hatcher.AddHatching(Geom2dAdaptor_Curve(line));
    // The order is fixed: the line is added, then trimmed against the boundary elements, and only
    // then can its domains be computed and read.
    hatcher.Trim(index);
    hatcher.ComputeDomains(index);
    if (!hatcher.IsDone(index))
        return;
    // The edge is built at the requested value, not at the nudged one. The 2D line starts at
    // parameter 0 with a unit direction, so a parameter on it equals the surface's running
    // parameter, and domain ends can be used directly as limits on the iso curve.
    Handle(Geom_Curve) iso = constantU ? surface->UIso(value) : surface->VIso(value);
    const double along0 = constantU ? v0 : u0, along1 = constantU ? v1 : u1;
    for (int32_t d = 1; d <= hatcher.NbDomains(index); ++d) {
        const HatchGen_Domain& domain = hatcher.Domain(index, d);
        // A domain without a first or second point is open on that side, and the end of the face's
        // parameter box stands in for it.
        const double a = domain.HasFirstPoint() ? domain.FirstPoint().Parameter() : along0;
        const double b = domain.HasSecondPoint() ? domain.SecondPoint().Parameter() : along1;
        // Written as a negation so that a NaN length is dropped along with empty and too short
        // pieces.
        if (!(b - a > tol))
            continue;
        BRepBuilderAPI_MakeEdge make(iso, a, b);
        if (!make.IsDone())
            continue;
        if (BodyData* body = NewBodyData(make.Edge()))
            edges.push_back(body);
    }
}

// The whole 3D curve of an edge in world space; null for an edge without one.
Handle(Geom_Curve) WholeCurve(const TopoDS_Edge& edge) {
    // A degenerated edge, such as the one at a sphere's pole, has no 3D curve to measure against.
    if (BRep_Tool::Degenerated(edge))
        return Handle(Geom_Curve)();
    TopLoc_Location loc;
    double f, l;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, loc, f, l);
    if (curve.IsNull())
        return curve;
    // Trims can be nested, hence the loop. Removing them lets a later projection land anywhere on
    // the basis curve and not just between the edge's ends.
    while (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve))
        curve = trimmed->BasisCurve();
    // This form of the curve query leaves the location out, so it is applied here. Transformed
    // works on a copy, which keeps the geometry shared with the body unchanged.
    if (!loc.IsIdentity())
        curve = Handle(Geom_Curve)::DownCast(curve->Transformed(loc.Transformation()));
    return curve;
}

}  // namespace

// Indices are 1-based like OCCT's maps; 0, a negative index or one past the last face gives a null
// reference.
KernelRef KernelFaceAt(BodyData* body, int32_t index) {
    if (body == nullptr || index < 1 || index > body->Faces().Extent())
        return KernelRef();
    return KernelRef{body, KernelKind::Face, index};
}

// The box encloses the face's trimming curves, so its corners may lie outside the face. The bounds
// are gathered in locals first, which leaves the outputs untouched on failure. All four pointers
// must be valid.
bool KernelFaceParamBox(const KernelRef& ref, double* u0, double* u1, double* v0, double* v1) {
    const TopoDS_Face face = FaceOf(ref);
    if (face.IsNull())
        return false;
    double a = 0, b = 0, c = 0, d = 0;
    if (!KernelTry("KernelFaceParamBox", [&]() { BRepTools::UVBounds(face, a, b, c, d); }))
        return false;
    *u0 = a;
    *u1 = b;
    *v0 = c;
    *v1 = d;
    return true;
}

// Evaluates the surface under the face without checking that the parameters fall inside its
// trimming. Position and normal are both optional, and both stay untouched when the result is
// false.
bool KernelEvalFaceAt(const KernelRef& ref, double u, double v, bool byFraction, Pt3D* position,
                      Pt3D* normal) {
    const TopoDS_Face face = FaceOf(ref);
    if (face.IsNull())
        return false;
    gp_Pnt p;
    gp_Dir n;
    bool ok = false;
    KernelTry("KernelEvalFaceAt", [&]() {
        double su = u, sv = v;
        // Fractions are mapped linearly onto the parameter box: with u from 2 to 6, a fraction of
        // 0.25 gives 2 + 4 * 0.25 = 3. They are not clamped, so values outside 0..1 leave the box.
        if (byFraction) {
            double u0, u1, v0, v1;
            BRepTools::UVBounds(face, u0, u1, v0, v1);
            su = u0 + (u1 - u0) * u;
            sv = v0 + (v1 - v0) * v;
        }
        BRepAdaptor_Surface surface(face, Standard_False);
        BRepLProp_SLProps props(surface, su, sv, 1, Precision::Confusion());
        // Without a normal the whole evaluation fails, even if the caller asked for the position
        // alone.
        if (!props.IsNormalDefined())
            return;
        p = props.Value();
        n = props.Normal();
        // The surface's own normal ignores the face's orientation, so a reversed face needs the
        // flip to give the face's normal.
        if (face.Orientation() == TopAbs_REVERSED)
            n.Reverse();
        ok = true;
    });
    if (!ok)
        return false;
    if (position)
        *position = FromPnt(p);
    if (normal)
        *normal = FromDir(n);
    return true;
}

// Takes fractions of the parameter box only, mapped as in KernelEvalFaceAt. The result is false
// where the curvature is undefined; unlike KernelEvalFacePoints, this does not retry at a nudged
// position.
bool KernelFaceCurvaturesAt(const KernelRef& ref, double uFraction, double vFraction, double* k1,
                            double* k2) {
    const TopoDS_Face face = FaceOf(ref);
    if (face.IsNull())
        return false;
    Curvatures c;
    bool ok = false;
    KernelTry("KernelFaceCurvaturesAt", [&]() {
        double u0, u1, v0, v1;
        BRepTools::UVBounds(face, u0, u1, v0, v1);
        BRepAdaptor_Surface surface(face, Standard_False);
        BRepLProp_SLProps props(surface, u0 + (u1 - u0) * uFraction, v0 + (v1 - v0) * vFraction,
                                2, Precision::Confusion());
        ok = CurvaturesOf(props, c);
    });
    if (!ok)
        return false;
    if (k1)
        *k1 = c.k1;
    if (k2)
        *k2 = c.k2;
    return true;
}

// curvatures holds two values per point and is both input and output: a point is computed only if
// its first value equals marker. Points that cannot be evaluated keep the marker, so a caller can
// recognise them afterwards.
void KernelEvalFacePoints(BodyData* body, int32_t n, double* curvatures, const Pt3D* points,
                          const float* floats, Pt3D* dirs, double marker) {
    if (body == nullptr || n <= 0 || curvatures == nullptr || (points == nullptr && floats == nullptr))
        return;
    const gp_Trsf toBody = ToBody(body);
    // Each point is evaluated on the face nearest to it (the first of equally near ones), over
    // that face's parameter box: a point of one face is not given the curvature of another.
    struct FaceSurface {
        Handle(Geom_Surface) surface;
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        // The projector is set up once per face and reused for every point, which saves repeating
        // its initialisation n times.
        GeomAPI_ProjectPointOnSurf projector;
    };
    std::vector<std::unique_ptr<FaceSurface>> faces;
    for (int32_t f = 1; f <= body->Faces().Extent(); ++f) {
        // Each face has its own guarded call, so a face that fails to initialise is left out and
        // the others still serve.
        KernelTry("KernelEvalFacePoints", [&]() {
            const TopoDS_Face& face = TopoDS::Face(body->Faces()(f));
            Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
            if (surface.IsNull())
                return;
            auto fs = std::make_unique<FaceSurface>();
            fs->surface = surface;
            BRepTools::UVBounds(face, fs->u0, fs->u1, fs->v0, fs->v1);
            fs->projector.Init(surface, fs->u0, fs->u1, fs->v0, fs->v1);
            faces.push_back(std::move(fs));
        });
    }
    for (int32_t i = 0; i < n; ++i) {
        // The comparison is exact, so marker must be the very value the caller stored. Values from
        // an earlier pass are thereby kept.
        if (curvatures[2 * i] != marker)
            continue;
        // points takes precedence when both arrays are given; floats is packed as x, y, z, so
        // point 2 starts at index 6.
        const gp_Pnt p = points != nullptr
                             ? ToPnt(points[i])
                             : gp_Pnt(floats[3 * i], floats[3 * i + 1], floats[3 * i + 2]);
        KernelTry("KernelEvalFacePoints", [&]() {
            FaceSurface* best = nullptr;
            double bestDistance = 0, bu = 0, bv = 0;
            for (auto& face : faces) {
                FaceSurface& fs = *face;
                fs.projector.Perform(p);
                // No perpendicular foot within the face's parameter box means this face is not a
                // candidate for the point.
                if (!fs.projector.IsDone() || fs.projector.NbPoints() < 1)
                    continue;
                const double d = fs.projector.LowerDistance();
                // Using >= keeps the earlier face on a tie, which makes the result depend on the
                // kernel's face order and not on chance.
                if (best && d >= bestDistance)
                    continue;
                best = &fs;
                bestDistance = d;
                fs.projector.LowerDistanceParameters(bu, bv);
            }
            if (!best)
                return;
            Curvatures c;
            GeomLProp_SLProps props(best->surface, bu, bv, 2, Precision::Confusion());
            if (!CurvaturesOf(props, c)) {
                // Undefined where the parameters meet (the pole of a sphere): a hair inside.
                const double u = bu + 1e-6 * ((best->u0 + best->u1) / 2 - bu);
                // The step goes towards the middle of the box, so it stays inside at either end:
                // with v from 0 to 2 and bv = 2, v becomes 2 + 1e-6 * (1 - 2) = 1.999999.
                const double v = bv + 1e-6 * ((best->v0 + best->v1) / 2 - bv);
                GeomLProp_SLProps nudged(best->surface, u, v, 2, Precision::Confusion());
                if (!CurvaturesOf(nudged, c))
                    return;
            }
            curvatures[2 * i] = c.k1;
            curvatures[2 * i + 1] = c.k2;
            if (dirs != nullptr) {
                // The principal directions are perpendicular unit vectors, so their product lies
                // along the surface normal. It is turned into body coordinates although the points
                // come in world space; as a vector it takes no translation.
                gp_Vec product = gp_Vec(c.d1).Crossed(gp_Vec(c.d2));
                product.Transform(toBody);
                dirs[i] = FromVec(product);
            }
        });
    }
}

// nearest is returned in world space, while du and dv, the surface's first derivatives there, are
// in body coordinates. All three are optional and stay untouched when no face is found.
bool KernelProjectPointToFaces(BodyData* body, const Pt3D& position, Pt3D* nearest, Pt3D* du,
                               Pt3D* dv) {
    if (body == nullptr)
        return false;
    const gp_Trsf toBody = ToBody(body);
    // Starting at the reach makes it the limit as well: a face at 1e8 or farther never passes the
    // strict comparison below, and of equally near faces the first wins.
    double best = kProjectReach;
    bool found = false;
    for (int32_t f = 1; f <= body->Faces().Extent(); ++f) {
        KernelTry("KernelProjectPointToFaces", [&]() {
            const TopoDS_Face& face = TopoDS::Face(body->Faces()(f));
            Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
            if (surface.IsNull())
                return;
            // The distance is measured to the trimmed face, so the nearest point may lie on an
            // edge or vertex. A projection onto the surface alone could land in a hole.
            BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(ToPnt(position)).Vertex(),
                                            face);
            if (!dist.IsDone() || dist.NbSolution() < 1)
                return;
            const gp_Pnt onFace = dist.PointOnShape2(1);
            const double d = onFace.Distance(ToPnt(position));
            if (!(d < best))
                return;
            // The distance query gives a point but not its parameters in every case, so the point
            // found is projected back onto the surface to obtain u and v for the derivatives.
            GeomAPI_ProjectPointOnSurf project(onFace, surface);
            if (!project.IsDone() || project.NbPoints() < 1)
                return;
            double u, v;
            project.LowerDistanceParameters(u, v);
            gp_Pnt p;
            gp_Vec su, sv;
            surface->D1(u, v, p, su, sv);
            su.Transform(toBody);
            sv.Transform(toBody);
            // best is updated only after every step has succeeded, so a near face whose parameters
            // cannot be found does not shut out a farther one.
            best = d;
            found = true;
            if (nearest)
                *nearest = FromPnt(onFace);
            if (du)
                *du = FromVec(su);
            if (dv)
                *dv = FromVec(sv);
        });
    }
    return found;
}

// The new edge bodies are appended to edges and belong to the caller. True with nothing appended
// is possible, for instance when no piece of the line lies in the face.
bool KernelFaceIsoEdges(const KernelRef& ref, bool constantU, double value,
                        std::vector<BodyData*>& edges) {
    const TopoDS_Face face = FaceOf(ref);
    if (face.IsNull() || !std::isfinite(value))
        return false;
    std::vector<BodyData*> made;
    if (!KernelTry("KernelFaceIsoEdges", [&]() { IsoPieces(face, constantU, value, made); })) {
        // Pieces made before the failure would be known to nobody else, so they are deleted here
        // and edges stays as it was.
        for (BodyData* b : made)
            GEI_DeleteAcisEntity(b);
        return false;
    }
    edges.insert(edges.end(), made.begin(), made.end());
    return true;
}

// In each case kind is assigned last, so an exception halfway leaves KFACE_NONE and the outputs
// are not written.
KernelFaceKind KernelFaceGeometry(const KernelRef& ref, Pt3D* point, Pt3D* direction) {
    const TopoDS_Face face = FaceOf(ref);
    if (face.IsNull())
        return KFACE_NONE;
    KernelFaceKind kind = KFACE_NONE;
    gp_Pnt p(0, 0, 0);
    gp_Dir d(0, 0, 1);
    bool hasDirection = false;
    KernelTry("KernelFaceGeometry", [&]() {
        if (BRep_Tool::Surface(face).IsNull())
            return;
        BRepAdaptor_Surface surface(face, Standard_False);
        switch (surface.GetType()) {
        case GeomAbs_Cone:
            p = surface.Cone().Location();
            d = surface.Cone().Axis().Direction();
            hasDirection = true;
            kind = KFACE_CONE;
            break;
        case GeomAbs_Cylinder:
            p = surface.Cylinder().Location();
            d = surface.Cylinder().Axis().Direction();
            hasDirection = true;
            // A cylinder is reported as a cone; callers cannot tell the two apart by the kind
            // returned.
            kind = KFACE_CONE;
            break;
        case GeomAbs_Sphere:
            p = surface.Sphere().Location();
            // A sphere sets no direction, and neither does the torus below, so the caller's
            // direction keeps its old value for both.
            kind = KFACE_SPHERE;
            break;
        case GeomAbs_Torus:
            p = surface.Torus().Location();
            kind = KFACE_TORUS;
            break;
        case GeomAbs_Plane: {
            double u0, u1, v0, v1;
            BRepTools::UVBounds(face, u0, u1, v0, v1);
            const gp_Trsf toBody = ToBody(ref.body);
            // The plane's point is the low corner of the parameter box, which need not lie within
            // the trimmed face. Point and normal are converted to body coordinates for this kind
            // only.
            p = surface.Value(u0, v0).Transformed(toBody);
            d = surface.Plane().Axis().Direction();
            if (face.Orientation() == TopAbs_REVERSED)
                d.Reverse();
            d.Transform(toBody);
            hasDirection = true;
            kind = KFACE_PLANE;
            break;
        }
        default:
            kind = KFACE_OTHER;
            break;
        }
    });
    if (kind != KFACE_OTHER && kind != KFACE_NONE) {
        if (point)
            *point = FromPnt(p);
        if (direction && hasDirection)
            *direction = FromDir(d);
    }
    return kind;
}

// Looks only at the first edge the explorer meets. edgeId is written as soon as that edge is
// found, so it can be set even when the result is 0; neighbourId needs a second face.
int16_t KernelFaceFirstEdgeNeighbour(const KernelRef& ref, int32_t* edgeId, int32_t* neighbourId) {
    const TopoDS_Face face = FaceOf(ref);
    if (face.IsNull())
        return 0;
    int16_t result = 0;
    KernelTry("KernelFaceFirstEdgeNeighbour", [&]() {
        TopExp_Explorer first(face, TopAbs_EDGE);
        if (!first.More())
            return;
        const TopoDS_Shape edge = first.Current();
        if (edgeId)
            *edgeId = ref.body->IdOf(edge);
        TopTools_IndexedDataMapOfShapeListOfShape ancestors;
        TopExp::MapShapesAndAncestors(ref.body->Shape(), TopAbs_EDGE, TopAbs_FACE, ancestors);
        const int32_t at = ancestors.FindIndex(edge);
        if (at == 0)
            return;
        std::vector<TopoDS_Shape> faces;
        for (TopTools_ListOfShape::Iterator it(ancestors(at)); it.More(); it.Next()) {
            // A seam edge lists its face twice. IsSame ignores orientation, so both uses count as
            // one face and a seam does not pass for an edge with a neighbour.
            const bool seen = std::any_of(faces.begin(), faces.end(), [&](const TopoDS_Shape& s) {
                return s.IsSame(it.Value());
            });
            if (!seen)
                faces.push_back(it.Value());
        }
        // A free edge or a seam ends here with 0, as just one distinct face uses it.
        if (faces.size() < 2)
            return;
        // Only the first two distinct faces are considered: with faces A and B and a query on A, B
        // is the neighbour.
        for (size_t k = 0; k < 2; ++k)
            if (!faces[k].IsSame(face) && neighbourId)
                *neighbourId = ref.body->IdOf(faces[k]);
        result = 1;
    });
    return result;
}

// u and v are true surface parameters, not fractions. Distance is measured to the whole curve
// under each edge, so a point on the extension of an edge beyond its ends counts as well.
int16_t KernelIsPointOnFaceEdges(const KernelRef& ref, double u, double v) {
    const TopoDS_Face face = FaceOf(ref);
    if (face.IsNull())
        return 0;
    int16_t on = 0;
    KernelTry("KernelIsPointOnFaceEdges", [&]() {
        BRepAdaptor_Surface surface(face, Standard_False);
        const gp_Pnt p = surface.Value(u, v);
        for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More() && !on; ex.Next()) {
            Handle(Geom_Curve) curve = WholeCurve(TopoDS::Edge(ex.Current()));
            if (curve.IsNull())
                continue;
            GeomAPI_ProjectPointOnCurve project(p, curve);
            // A negative distance marks that none could be measured, and such an edge never counts
            // as a hit.
            double d = -1.0;
            // A bounded curve may have no perpendicular foot, for example for a point past its
            // end; the nearer end point then gives the distance. An unbounded curve has no ends to
            // try.
            if (project.NbPoints() > 0)
                d = project.LowerDistance();
            else if (!Precision::IsInfinite(curve->FirstParameter()) &&
                     !Precision::IsInfinite(curve->LastParameter()))
                d = std::min(p.Distance(curve->Value(curve->FirstParameter())),
                             p.Distance(curve->Value(curve->LastParameter())));
            if (d >= 0.0 && d < kPointOnEdgeTol)
                on = 1;
        }
    });
    return on;
}

// Returns 1 when the body has more than one wire in total, or when a corner of the first face's
// parameter box is off its edges. A missing body or one without faces gives 0.
int16_t KernelIsTrimmedSurface(BodyData* body, int32_t* loops) {
    if (body == nullptr)
        return 0;
    int32_t wires = 0;
    const bool listed = KernelTry("KernelIsTrimmedSurface", [&]() {
        for (int32_t f = 1; f <= body->Faces().Extent(); ++f)
            for (TopExp_Explorer w(body->Faces()(f), TopAbs_WIRE); w.More(); w.Next())
                ++wires;
    });
    // If counting fails, loops is left alone and the corner test decides by itself.
    if (listed) {
        if (loops)
            *loops = wires;
        if (wires > 1)
            return 1;
    }
    const KernelRef first = KernelFaceAt(body, 1);
    double u0, u1, v0, v1;
    if (first.IsNull() || !KernelFaceParamBox(first, &u0, &u1, &v0, &v1))
        return 0;
    // An untrimmed patch fills its box, so all four corners lie on edges. A planar disc of radius
    // 1 has a box corner at distance 1.414 from the centre, 0.414 off the circle, and so counts as
    // trimmed.
    const double corners[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    for (const auto& c : corners)
        if (!KernelIsPointOnFaceEdges(first, c[0], c[1]))
            return 1;
    return 0;
}

// Faces are handled one at a time, so a crossing on an edge shared by two faces can be stored for
// both. Reaching capacity ends the search and still returns true.
bool KernelIntersectEdgeWithFaces(const KernelRef& edgeRef, BodyData* body, int32_t capacity,
                                  Pt3D* points, int32_t* count) {
    if (count)
        *count = 0;
    if (edgeRef.IsNull() || body == nullptr || points == nullptr || capacity <= 0)
        return false;
    const TopoDS_Shape edge = edgeRef.body->Resolve(edgeRef);
    if (edge.IsNull())
        return false;
    int32_t stored = 0;
    for (int32_t f = 1; f <= body->Faces().Extent() && stored < capacity; ++f) {
        const bool ok = KernelTry("KernelIntersectEdgeWithFaces", [&]() {
            // Standard_False postpones the computation, so the option can be set before Build
            // runs.
            BRepAlgoAPI_Section section(body->Faces()(f), edge, Standard_False);
            section.SetRunParallel(Standard_False);
            section.Build();
            // Throwing inside the guarded call sends a section that ended with errors down the
            // same path as an OCCT exception, so ok covers both.
            if (!section.IsDone() || section.HasErrors())
                throw Standard_Failure("section");
            // Crossing points are the vertices of the section that end no overlap edge.
            TopTools_IndexedMapOfShape onEdges;
            // Where the edge runs within the face the section contains an edge; the end points of
            // that overlap are collected here so they are not taken for crossings.
            for (TopExp_Explorer e(section.Shape(), TopAbs_EDGE); e.More(); e.Next())
                TopExp::MapShapes(e.Current(), TopAbs_VERTEX, onEdges);
            TopTools_IndexedMapOfShape vertices;
            TopExp::MapShapes(section.Shape(), TopAbs_VERTEX, vertices);
            for (int32_t i = 1; i <= vertices.Extent() && stored < capacity; ++i)
                if (!onEdges.Contains(vertices(i)))
                    points[stored++] = FromPnt(BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))));
        });
        // The first failing face ends the search. Points from earlier faces stay in the array, and
        // count says how many are valid despite the false result.
        if (!ok) {
            if (count)
                *count = stored;
            return false;
        }
    }
    if (count)
        *count = stored;
    return true;
}
