// Picking and measuring on OCCT: minimum distances (BRepExtrema), ray tests against faces
// (IntCurvesFace_ShapeIntersector, sorted along the ray), edge picks by distance to the ray,
// and face evaluation (BRepLProp, normals negated on reversed faces).
#include "kernel/queries/kernel_pick.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

// Surface parameters of a point on a face (the foot of a distance computation).
void FaceParameters(const BRepExtrema_DistShapeShape& dist, const TopoDS_Face& face, double& u,
                    double& v) {
    // Callers pass the face as the second shape, and only the first solution is used. A foot
    // inside the face carries its own surface parameters, so they are read straight from the
    // solution.
    if (dist.SupportTypeShape2(1) == BRepExtrema_IsInFace) {
        dist.ParOnFaceS2(1, u, v);
        return;
    }
    // A foot on a boundary edge or vertex comes without face parameters, so its point is projected
    // onto the surface under the face. BRep_Tool::Surface applies the face's location, which puts
    // surface and point in the same space.
    ShapeAnalysis_Surface surface(BRep_Tool::Surface(face));
    const gp_Pnt2d uv = surface.ValueOfUV(dist.PointOnShape2(1), Precision::Confusion());
    u = uv.X();
    v = uv.Y();
}

// Point and normal of a face at surface parameters, the normal as the face is oriented.
bool EvalOnFace(const TopoDS_Face& face, double u, double v, gp_Pnt& point, gp_Dir& normal) {
    // With the restriction off, the adaptor is not limited to the face's own parameter range.
    // Whether u, v lies inside the trimmed boundary is not checked: a point in a hole of a plane
    // evaluates like any other.
    BRepAdaptor_Surface surface(face, Standard_False);
    BRepLProp_SLProps props(surface, u, v, 1, Precision::Confusion());
    point = props.Value();
    // The normal can be undefined where the surface degenerates, as at a cone's apex. By then
    // point is already set while normal keeps the caller's value, so a false result still leaves a
    // usable point.
    if (!props.IsNormalDefined())
        return false;
    normal = props.Normal();
    // The surface's own normal ignores how the face uses it. Flipping it on a reversed face makes
    // it follow the face's orientation.
    if (face.Orientation() == TopAbs_REVERSED)
        normal.Reverse();
    return true;
}

// The length of a ray segment that reaches past the whole body.
double RayReach(const BodyData& body, const gp_Pnt& origin) {
    Pt3D low, high;
    if (!KernelBodyBox(&body, &low, &high))
        return 1.0;
    const gp_Pnt lo = ToPnt(low), hi = ToPnt(high);
    const double diagonal = lo.Distance(hi);
    const gp_Pnt centre((lo.XYZ() + hi.XYZ()) * 0.5);
    // No corner of the box is further from the origin than the centre distance plus half the
    // diagonal. An origin 100 from the centre of a box with diagonal 10 needs at most 105 and gets
    // 220. The floor of 1 keeps the length positive for a box shrunk to a point at the origin,
    // from which no edge could be built.
    return std::max(1.0, 2.0 * (origin.Distance(centre) + diagonal));
}

} // namespace

// The count stops at max even when points is null and the call only counts: 8 vertices with max 5
// give 5. Any non-null body returns 1, so a caller has to look at count to learn how many
// positions were filled.
int16_t KernelGetVertexPositions(BodyData* body, Pt3D* points, int32_t max, int32_t* count) {
    if (count)
        *count = 0;
    if (body == nullptr)
        return 0;
    int32_t n = 0;
    KernelTry("KernelGetVertexPositions", [&]() {
        // Shape maps count from 1, the output array from 0, hence the separate n.
        for (int32_t i = 1; i <= body->Vertices().Extent() && n < max; ++i) {
            if (points)
                points[n] = FromPnt(BRep_Tool::Pnt(TopoDS::Vertex(body->Vertices()(i))));
            ++n;
        }
    });
    if (count)
        *count = n;
    return 1;
}

bool KernelVertexPosition(const KernelRef& vertex, Pt3D* position) {
    if (vertex.IsNull() || vertex.kind != KernelKind::Vertex)
        return false;
    Pt3D at;
    bool found = false;
    KernelGuard("KernelVertexPosition", KERR_NOT_FOUND, [&]() {
        // The reference is resolved to a shape, and the shape's type is checked again because
        // TopoDS::Vertex does not accept another kind. position is written only on success.
        TopoDS_Shape v = vertex.body->Resolve(vertex);
        if (v.IsNull() || v.ShapeType() != TopAbs_VERTEX)
            return KernelResult::Failure(KERR_NOT_FOUND);
        gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(v));
        at = Pt3D(p.X(), p.Y(), p.Z());
        found = true;
        return KernelResult::Success();
    });
    if (found && position)
        *position = at;
    return found;
}

// faceId works both ways: on entry null or -1 searches every face and another value only the faces
// with that id; on success it receives the winner's id. On a 0 result no output is touched.
int16_t GEI_ClosestPointOnFaces(BodyData* body, const Pt3D& position, Pt3D* point, double* u,
                                double* v, int32_t* faceId) {
    if (body == nullptr)
        return 0;
    const int32_t wanted = faceId ? *faceId : -1;
    // This is also the search limit: a face 1e12 or further away cannot win, and the result is
    // then 0.
    double best = 1e12;
    int32_t winner = 0;
    gp_Pnt bestPoint;
    double bestU = 0.0, bestV = 0.0;
    KernelTry("GEI_ClosestPointOnFaces", [&]() {
        const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(ToPnt(position)).Vertex();
        for (int32_t f = 1; f <= body->Faces().Extent(); ++f) {
            const TopoDS_Face& face = TopoDS::Face(body->Faces()(f));
            if (wanted != -1 && body->IdOf(face) != wanted)
                continue;
            BRepExtrema_DistShapeShape dist(vertex, face);
            if (!dist.IsDone() || dist.NbSolution() < 1)
                continue;
            // The strict comparison lets the first of several equally near faces win, so a point
            // on an edge shared by faces 2 and 5 gives face 2.
            if (dist.Value() < best) {
                best = dist.Value();
                winner = f;
                bestPoint = dist.PointOnShape2(1);
                FaceParameters(dist, face, bestU, bestV);
                // Nothing can be nearer than zero, so the remaining faces are not measured.
                if (best == 0.0)
                    break;
            }
        }
    });
    if (winner == 0)
        return 0;
    if (point)
        *point = FromPnt(bestPoint);
    if (u)
        *u = bestU;
    if (v)
        *v = bestV;
    if (faceId)
        *faceId = body->IdOf(body->Faces()(winner));
    return 1;
}

// A false result has two forms: with failure left at success no face has that id, with an error in
// it the distance computation failed. u and v are written only on a true result.
bool KernelClosestPointOnFace(BodyData* body, int32_t faceId, const Pt3D& position, double* u,
                              double* v, KernelResult* failure) {
    if (failure)
        *failure = KernelResult::Success();
    const KernelRef face = GEI_FindFace(body, faceId, 0);
    if (face.IsNull())
        return false;
    double pu = 0.0, pv = 0.0;
    const KernelResult r = KernelGuard("KernelClosestPointOnFace", KERR_DISTANCE, [&]() {
        const TopoDS_Face& f = TopoDS::Face(body->Faces()(face.index));
        BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(ToPnt(position)).Vertex(), f);
        if (!dist.IsDone() || dist.NbSolution() < 1)
            return KernelResult::Failure(KERR_DISTANCE);
        FaceParameters(dist, f, pu, pv);
        return KernelResult::Success();
    });
    if (!r.ok()) {
        if (failure)
            *failure = r;
        return false;
    }
    if (u)
        *u = pu;
    if (v)
        *v = pv;
    return true;
}

// Several point pairs may share the minimum, as between two parallel faces; the first one is
// reported. Outputs stay untouched when the result is 0.
int16_t KernelDistance(BodyData* a, BodyData* b, Pt3D* pointA, Pt3D* pointB, double* distance) {
    if (a == nullptr || b == nullptr)
        return 0;
    gp_Pnt pa, pb;
    double value = 0.0;
    const KernelResult r = KernelGuard("KernelDistance", KERR_DISTANCE, [&]() {
        BRepExtrema_DistShapeShape dist(a->Shape(), b->Shape());
        if (!dist.IsDone() || dist.NbSolution() < 1)
            return KernelResult::Failure(KERR_DISTANCE);
        value = dist.Value();
        pa = dist.PointOnShape1(1);
        pb = dist.PointOnShape2(1);
        return KernelResult::Success();
    });
    if (!r.ok())
        return 0;
    if (pointA)
        *pointA = FromPnt(pa);
    if (pointB)
        *pointB = FromPnt(pb);
    if (distance)
        *distance = value;
    return 1;
}

// The body's whole shape is measured, so for a solid a point inside it gives distance 0 and not
// the distance to its skin.
int16_t KernelPointDistance(BodyData* body, const Pt3D& point, Pt3D* closest, double* distance) {
    if (body == nullptr)
        return 0;
    gp_Pnt p;
    double value = 0.0;
    const KernelResult r = KernelGuard("KernelPointDistance", KERR_DISTANCE, [&]() {
        BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(ToPnt(point)).Vertex(),
                                        body->Shape());
        if (!dist.IsDone() || dist.NbSolution() < 1)
            return KernelResult::Failure(KERR_DISTANCE);
        value = dist.Value();
        p = dist.PointOnShape2(1);
        return KernelResult::Success();
    });
    if (!r.ok())
        return 0;
    if (closest)
        *closest = FromPnt(p);
    if (distance)
        *distance = value;
    return 1;
}

int32_t KernelRayHits(BodyData* body, const Pt3D& origin, const Pt3D& direction, double radius,
                      KernelRayHit* hits, int32_t max) {
    if (body == nullptr || hits == nullptr || max <= 0 || direction.Length() == 0.0)
        return 0;
    int32_t n = 0;
    KernelTry("KernelRayHits", [&]() {
        // radius is the intersection tolerance here, with 0.001 in place of zero or a negative
        // value.
        const double tol = radius > 0.0 ? radius : 0.001;
        IntCurvesFace_ShapeIntersector intersector;
        intersector.Load(body->Shape(), tol);
        // The line starts tol behind the origin, so a face the origin lies on still counts and t
        // may be slightly negative. The direction is normalised, which makes t a length in model
        // units whatever the length of the vector passed in.
        intersector.Perform(gp_Lin(ToPnt(origin), ToDir(direction)), -tol,
                            Precision::Infinite());
        if (!intersector.IsDone())
            return;
        // Sorting has to come before the copy: when there are more than max hits, those kept are
        // then the first along the ray.
        intersector.SortResult();
        for (int32_t i = 1; i <= intersector.NbPnt() && n < max; ++i) {
            KernelRayHit& hit = hits[n++];
            hit.point = FromPnt(intersector.Pnt(i));
            hit.t = intersector.WParameter(i);
            // A face that is not in the body's map gives index 0, and such a hit is kept with the
            // id -1.
            hit.faceIndex = body->Faces().FindIndex(intersector.Face(i));
            hit.faceId = hit.faceIndex > 0 ? body->IdOf(body->Faces()(hit.faceIndex)) : -1;
            hit.u = intersector.UParameter(i);
            hit.v = intersector.VParameter(i);
        }
    });
    return n;
}

// Mode 1 takes the first face along the ray, mode 3 a hit on the face whose id is passed in, mode
// 2 an edge near the ray; any other mode gives 0. Mode 2 writes up to two points and leaves
// vector, u and v alone.
int16_t KernelRayPick(BodyData* body, int16_t mode, const double direction[3],
                    const double origin[3], double radius, Pt3D* point, Pt3D* vector, double* u,
                    double* v, int32_t* id) {
    if (body == nullptr || direction == nullptr || origin == nullptr)
        return 0;
    const Pt3D o(origin[0], origin[1], origin[2]);
    const Pt3D d(direction[0], direction[1], direction[2]);
    if (d.Length() == 0.0)
        return 0;

    if (mode == 1 || mode == 3) {
        KernelRef face;
        if (mode == 3) {
            face = GEI_FindFace(body, id ? *id : -1, 0);
            if (face.IsNull())
                return 0;
        }
        KernelRayHit hits[kMaxRayHits];
        // Mode 1 ignores the caller's radius and uses a fixed tolerance.
        const int32_t n = KernelRayHits(body, o, d, mode == 1 ? 0.001 : radius, hits, kMaxRayHits);
        const KernelRayHit* chosen = nullptr;
        for (int32_t i = 0; i < n; ++i) {
            if (mode == 1) {
                chosen = &hits[i];
                break;
            }
            // The hits run in ray order, so overwriting leaves the furthest: a cylinder face
            // crossed at t = 5 and t = 15 gives the one at 15.
            if (hits[i].faceIndex == face.index)
                chosen = &hits[i];  // the last hit on that face
        }
        if (chosen == nullptr || chosen->faceIndex <= 0)
            return 0;
        gp_Pnt p;
        gp_Dir normal(0, 0, 1);
        bool hasNormal = false;
        KernelTry("KernelRayPick", [&]() {
            hasNormal = EvalOnFace(TopoDS::Face(body->Faces()(chosen->faceIndex)), chosen->u,
                                   chosen->v, p, normal);
        });
        if (point)
            *point = chosen->point;
        // A hit where the normal is undefined still counts as a pick, with a default vector.
        if (vector)
            *vector = hasNormal ? FromDir(normal) : Pt3D();
        if (u)
            *u = chosen->u;
        if (v)
            *v = chosen->v;
        if (id)
            *id = chosen->faceId;
        return 1;
    }

    if (mode != 2)
        return 0;
    int32_t bestEdge = 0;
    double bestT = 0.0;
    gp_Pnt onEdge;
    KernelTry("KernelRayPick", [&]() {
        const gp_Pnt start = ToPnt(o);
        const gp_Dir dir = ToDir(d);
        const double reach = RayReach(*body, start);
        // The distance computation takes shapes, so the ray becomes a finite edge beginning at the
        // origin. An edge behind the origin is therefore measured to the origin itself and passes
        // only when within radius of it.
        const TopoDS_Edge ray =
            BRepBuilderAPI_MakeEdge(start, start.Translated(gp_Vec(dir) * reach)).Edge();
        for (int32_t i = 1; i <= body->Edges().Extent(); ++i) {
            const TopoDS_Edge& edge = TopoDS::Edge(body->Edges()(i));
            // A degenerated edge has no curve in space to measure to.
            if (BRep_Tool::Degenerated(edge))
                continue;
            BRepExtrema_DistShapeShape dist(edge, ray);
            if (!dist.IsDone() || dist.NbSolution() < 1 || dist.Value() > radius)
                continue;
            // Among the edges within radius, position along the ray decides, not closeness to it.
            // With radius 2, an edge 1.9 off the ray at t = 10 beats one 0.1 off at t = 12. The
            // 1e-9 margin lets the earlier edge keep a tie, such as two edges met at their common
            // vertex.
            const double t = gp_Vec(start, dist.PointOnShape2(1)).Dot(gp_Vec(dir));
            if (bestEdge == 0 || t < bestT - 1e-9) {
                bestEdge = i;
                bestT = t;
                onEdge = dist.PointOnShape1(1);
            }
        }
    });
    if (bestEdge == 0)
        return 0;
    if (id)
        *id = body->IdOf(body->Edges()(bestEdge));
    if (point)
        point[0] = FromPnt(onEdge);
    // A straight edge raises the result to 2 and puts its midpoint in point[1], so point needs
    // room for two entries in this mode.
    int16_t result = 1;
    KernelTry("KernelRayPick", [&]() {
        BRepAdaptor_Curve curve(TopoDS::Edge(body->Edges()(bestEdge)));
        if (curve.GetType() == GeomAbs_Line) {
            const gp_Pnt mid =
                curve.Value(0.5 * (curve.FirstParameter() + curve.LastParameter()));
            if (point)
                point[1] = FromPnt(mid);
            result = 2;
        }
    });
    return result;
}

int16_t GEI_EvalFace(BodyData* body, int32_t faceId, double u, double v, Pt3D* point,
                     Pt3D* normal) {
    const KernelRef face = GEI_FindFace(body, faceId, 0);
    if (face.IsNull())
        return 0;
    gp_Pnt p;
    gp_Dir n(0, 0, 1);
    bool ok = false;
    KernelTry("GEI_EvalFace", [&]() {
        const TopoDS_Face& f = TopoDS::Face(body->Faces()(face.index));
        double su = u, sv = v;
        // When both parameters exceed 1000, what lies above 1000 is a fraction of the face's
        // parameter range: with u from 2 to 10, 1000.25 gives 2 + 8 * 0.25 = 4. If only one
        // exceeds it, or a value is exactly 1000, both are taken as plain surface parameters.
        if (u > 1000.0 && v > 1000.0) {
            double u0, u1, v0, v1;
            BRepTools::UVBounds(f, u0, u1, v0, v1);
            su = u0 + (u1 - u0) * (u - 1000.0);
            sv = v0 + (v1 - v0) * (v - 1000.0);
        }
        ok = EvalOnFace(f, su, sv, p, n);
    });
    // An undefined normal fails the whole call, so point is not written even though it could be
    // evaluated.
    if (!ok)
        return 0;
    if (point)
        *point = FromPnt(p);
    if (normal)
        *normal = FromDir(n);
    return 1;
}
