// Body-level operations on OCCT: primitives, copies, Booleans, transforms, spline conversion
// and sheets. New shapes take the ids of their inputs through the algorithm's history.
#include "kernel/kernel_body.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <Poly_TriangulationParameters.hxx>
#include <Bnd_Box.hxx>
#include <Message_Report.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_AlertWithShape.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Ax2.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <memory>

#include "kernel/kernel_ids.h"
#include "kernel/kernel_startup.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"
#include "kernel/occ_range.h"
#include "kernel/parallel_for.h"

namespace {

// Hands a made shape out as a new body.
KernelResult Emit(const TopoDS_Shape& shape, BodyData** out) {
    if (shape.IsNull())
        return KernelResult::Failure(KERR_MAKE_SHAPE);
    BodyData* body = NewBodyData(shape);
    if (body == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    *out = body;
    return KernelResult::Success();
}

// A compound with exactly one member is that member.
TopoDS_Shape Simplified(const TopoDS_Shape& shape) {
    if (shape.IsNull() || shape.ShapeType() != TopAbs_COMPOUND)
        return shape;
    TopoDS_Iterator it(shape);
    if (!it.More())
        return shape;
    TopoDS_Shape only = it.Value();
    it.Next();
    return it.More() ? shape : only;
}

TopoDS_Shape WrapInShell(const TopoDS_Face& face) {
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    builder.Add(shell, face);
    return shell;
}

// Replaces the body's shape by the algorithm's result, ids carried through its history.
template <class Algo>
void ReplaceFrom(BodyData& body, Algo& algo) {
    TopTools_ListOfShape args;
    args.Append(body.Shape());
    BRepTools_History history(args, algo);
    ReplaceShapeKeepingIds(body, algo.Shape(), &history);
}

// Applies the transform that build(&trsf) makes; the transform is made inside the guard too,
// as its constructors throw on degenerate axes and factors.
template <class Build>
KernelResult ApplyTrsf(const char* where, BodyData* body, Build&& build) {
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard(where, KERR_TRANSFORM, [&]() {
        gp_Trsf trsf;
        build(&trsf);
        if (!KernelKeepsRange(body->Shape(), trsf))
            return KernelResult::Failure(KERR_BAD_ARGUMENT,
                                         "the result leaves the modelling range");
        BRepBuilderAPI_Transform transform(body->Shape(), trsf, Standard_False);
        if (!transform.IsDone() || transform.Shape().IsNull())
            return KernelResult::Failure(KERR_TRANSFORM);
        ReplaceFrom(*body, transform);
        return KernelResult::Success();
    });
}

template <class Build>
KernelResult ApplyGTrsf(const char* where, BodyData* body, Build&& build) {
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard(where, KERR_TRANSFORM, [&]() {
        gp_GTrsf gtrsf;
        build(&gtrsf);
        if (!KernelKeepsRange(body->Shape(), gtrsf))
            return KernelResult::Failure(KERR_BAD_ARGUMENT,
                                         "the result leaves the modelling range");
        BRepBuilderAPI_GTransform transform(body->Shape(), gtrsf, Standard_True);
        if (!transform.IsDone() || transform.Shape().IsNull())
            return KernelResult::Failure(KERR_TRANSFORM);
        ReplaceFrom(*body, transform);
        return KernelResult::Success();
    });
}

// The input (of several) whose face, edge or vertex the report blames first.
KernelRef BlamedInReport(const Handle(Message_Report)& report,
                         const std::vector<const BodyData*>& inputs) {
    if (report.IsNull())
        return KernelRef();
    for (Message_Gravity g : {Message_Fail, Message_Alarm, Message_Warning}) {
        for (Message_ListOfAlert::Iterator it(report->GetAlerts(g)); it.More(); it.Next()) {
            Handle(TopoDS_AlertWithShape) alert = Handle(TopoDS_AlertWithShape)::DownCast(it.Value());
            if (alert.IsNull())
                continue;
            for (TopExp_Explorer ex(alert->GetShape(), TopAbs_FACE); ex.More(); ex.Next())
                for (const BodyData* in : inputs) {
                    KernelRef ref = const_cast<BodyData*>(in)->RefOfShape(ex.Current());
                    if (!ref.IsNull())
                        return ref;
                }
            for (TopAbs_ShapeEnum t : {TopAbs_EDGE, TopAbs_VERTEX})
                for (TopExp_Explorer ex(alert->GetShape(), t); ex.More(); ex.Next())
                    for (const BodyData* in : inputs) {
                        KernelRef ref = const_cast<BodyData*>(in)->RefOfShape(ex.Current());
                        if (!ref.IsNull())
                            return ref;
                    }
        }
    }
    return KernelRef();
}

gp_Ax2 AxisFrame(const Pt3D& origin, const gp_Dir& dir) {
    return gp_Ax2(ToPnt(origin), dir);
}

} // namespace

// ---- making bodies ------------------------------------------------------------------------

KernelResult KernelMakeBlock(const Pt3D& corner1, const Pt3D& corner2, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    const double dx = std::fabs(corner2.x - corner1.x);
    const double dy = std::fabs(corner2.y - corner1.y);
    const double dz = std::fabs(corner2.z - corner1.z);
    if (!(dx > kKernelRestingResAbs && dy > kKernelRestingResAbs && dz > kKernelRestingResAbs) ||
        !KernelUsablePlacement(corner1, std::fmin(dx, std::fmin(dy, dz))) ||
        !KernelUsablePlacement(corner2, std::fmin(dx, std::fmin(dy, dz))))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "block size");
    return KernelGuard("KernelMakeBlock", KERR_MAKE_SHAPE, [&]() {
        const gp_Pnt low(std::fmin(corner1.x, corner2.x), std::fmin(corner1.y, corner2.y),
                         std::fmin(corner1.z, corner2.z));
        BRepPrimAPI_MakeBox box(low, dx, dy, dz);
        box.Build();
        if (!box.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        return Emit(box.Solid(), out);
    });
}

KernelResult KernelMakeCylinderCone(const Pt3D& base, const Pt3D& top, double baseRadius,
                                    double topRadius, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    Pt3D axis = Pt3DSubtract(&top, &base);
    const double height = axis.Length();
    if (!(height > kKernelRestingResAbs) || !(baseRadius >= 0.0) || !(topRadius >= 0.0) ||
        (baseRadius <= kKernelRestingResAbs && topRadius <= kKernelRestingResAbs) ||
        !KernelUsablePlacement(base, std::fmin(height, std::fmax(baseRadius, topRadius))) ||
        !KernelUsablePlacement(top, std::fmin(height, std::fmax(baseRadius, topRadius))) ||
        !KernelUsableLength(baseRadius) || !KernelUsableLength(topRadius))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "cylinder or cone size");
    return KernelGuard("KernelMakeCylinderCone", KERR_MAKE_SHAPE, [&]() {
        const gp_Ax2 frame = AxisFrame(base, ToDir(axis));
        TopoDS_Shape shape;
        if (std::fabs(baseRadius - topRadius) <= kKernelRestingResAbs) {
            BRepPrimAPI_MakeCylinder cyl(frame, baseRadius, height);
            cyl.Build();
            if (!cyl.IsDone())
                return KernelResult::Failure(KERR_MAKE_SHAPE);
            shape = cyl.Solid();
        } else {
            BRepPrimAPI_MakeCone cone(frame, baseRadius, topRadius, height);
            cone.Build();
            if (!cone.IsDone())
                return KernelResult::Failure(KERR_MAKE_SHAPE);
            shape = cone.Solid();
        }
        return Emit(shape, out);
    });
}

KernelResult KernelMakeSphere(const Pt3D& centre, double radius, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (!(radius > kKernelRestingResAbs) || !KernelUsablePlacement(centre, radius))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "sphere radius");
    return KernelGuard("KernelMakeSphere", KERR_MAKE_SHAPE, [&]() {
        BRepPrimAPI_MakeSphere sphere(ToPnt(centre), radius);
        sphere.Build();
        if (!sphere.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        return Emit(sphere.Solid(), out);
    });
}

KernelResult KernelMakeTorus(const Pt3D& centre, const Pt3D& axis, double majorRadius,
                             double minorRadius, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (!(minorRadius > kKernelRestingResAbs) || !(majorRadius > minorRadius) ||
        !KernelUsablePoint(axis) || axis.Length() == 0.0 ||
        !KernelUsablePlacement(centre, minorRadius) || !KernelUsableLength(majorRadius))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "torus size");
    return KernelGuard("KernelMakeTorus", KERR_MAKE_SHAPE, [&]() {
        BRepPrimAPI_MakeTorus torus(AxisFrame(centre, ToDir(axis)), majorRadius, minorRadius);
        torus.Build();
        if (!torus.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        return Emit(torus.Solid(), out);
    });
}

KernelResult KernelMakePolygonSheet(const Pt3D* points, int32_t count, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (points == nullptr || count < 3)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "polygon");
    for (int32_t i = 0; i < count; ++i)
        if (!KernelUsablePoint(points[i]))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "polygon");
    return KernelGuard("KernelMakePolygonSheet", KERR_MAKE_SHAPE, [&]() {
        BRepBuilderAPI_MakePolygon polygon;
        for (int32_t i = 0; i < count; ++i)
            polygon.Add(ToPnt(points[i]));
        polygon.Close();
        if (!polygon.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        BRepBuilderAPI_MakeFace face(polygon.Wire(), Standard_True);
        if (!face.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the polygon is not planar");
        return Emit(WrapInShell(face.Face()), out);
    });
}

KernelResult KernelMakePolylineWire(const Pt3D* points, int32_t count, bool closed,
                                    BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (points == nullptr || count < 2)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "polyline");
    for (int32_t i = 0; i < count; ++i)
        if (!KernelUsablePoint(points[i]))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "polyline");
    return KernelGuard("KernelMakePolylineWire", KERR_MAKE_SHAPE, [&]() {
        BRepBuilderAPI_MakePolygon polygon;
        for (int32_t i = 0; i < count; ++i)
            polygon.Add(ToPnt(points[i]));
        if (closed)
            polygon.Close();
        if (!polygon.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        return Emit(polygon.Wire(), out);
    });
}

KernelResult KernelMakePointBody(const Pt3D& point, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (!KernelUsablePoint(point))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "point");
    return KernelGuard("KernelMakePointBody", KERR_MAKE_SHAPE, [&]() {
        return Emit(BRepBuilderAPI_MakeVertex(ToPnt(point)).Vertex(), out);
    });
}

// ---- copies, deletion, Booleans -----------------------------------------------------------

KernelResult KernelCopyBody(const BodyData* source, BodyData** out, bool withMesh) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (source == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelCopyBody", KERR_COPY, [&]() {
        const bool mesh = withMesh && source->meshed;
        BRepBuilderAPI_Copy copier(source->Shape(), Standard_True, mesh ? Standard_True : Standard_False);
        if (!copier.IsDone() || copier.Shape().IsNull())
            return KernelResult::Failure(KERR_COPY);
        BodyData* copy = NewBodyData(copier.Shape());
        if (copy == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        TopTools_ListOfShape args;
        args.Append(source->Shape());
        BRepTools_History history(args, copier);
        PropagateIds({source}, &history, *copy);
        if (mesh) {
            // The copied triangulations lose the record of the values they were made with,
            // which says whether a later meshing may keep them.
            const ShapeIndexMap& faces = source->Faces();
            for (int32_t f = 1; f <= faces.Extent(); ++f) {
                TopLoc_Location loc;
                const Handle(Poly_Triangulation)& from =
                    BRep_Tool::Triangulation(TopoDS::Face(faces(f)), loc);
                const TopoDS_Shape& made = copier.ModifiedShape(faces(f));
                if (from.IsNull() || made.IsNull() || made.ShapeType() != TopAbs_FACE)
                    continue;
                const Handle(Poly_Triangulation)& to =
                    BRep_Tool::Triangulation(TopoDS::Face(made), loc);
                if (!to.IsNull())
                    to->Parameters(from->Parameters());
            }
            copy->meshed = true;
            copy->meshDeflection = source->meshDeflection;
            copy->meshAngle = source->meshAngle;
        }
        copy->hasRefinement = source->hasRefinement;
        copy->refinement = source->refinement;
        copy->refinementFlag = source->refinementFlag;
        copy->hasSplineRefinement = source->hasSplineRefinement;
        copy->splineMaxEdge = source->splineMaxEdge;
        copy->splineNormalTolerance = source->splineNormalTolerance;
        copy->splineRefinementFlag = source->splineRefinementFlag;
        *out = copy;
        return KernelResult::Success();
    });
}

KernelResult KernelCopyEntity(const KernelRef& entity, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (entity.IsNull())
        return KernelResult::Failure(KERR_NO_BODY);
    if (entity.kind == KernelKind::Body)
        return KernelCopyBody(entity.body, out);
    const TopoDS_Shape shape = entity.body->Resolve(entity);
    if (shape.IsNull())
        return KernelResult::Failure(KERR_NOT_FOUND);
    return KernelGuard("KernelCopyEntity", KERR_COPY, [&]() {
        BRepBuilderAPI_Copy copier(shape, Standard_True, Standard_False);
        if (!copier.IsDone() || copier.Shape().IsNull())
            return KernelResult::Failure(KERR_COPY);
        BodyData* copy = NewBodyData(copier.Shape());
        if (copy == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        TopTools_ListOfShape args;
        args.Append(shape);
        BRepTools_History history(args, copier);
        PropagateIds({entity.body}, &history, *copy);
        copy->ownId = -1;
        *out = copy;
        return KernelResult::Success();
    });
}

KernelResult KernelMakeWire(const BodyData* source, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (source == nullptr || source->Edges().IsEmpty())
        return KernelResult::Failure(KERR_NO_BODY);
    BodyData* copy = nullptr;
    KernelResult r = KernelCopyBody(source, &copy);
    if (!r.ok())
        return r;
    r = KernelGuard("KernelMakeWire", KERR_MAKE_SHAPE, [&]() {
        if (copy->Shape().ShapeType() == TopAbs_WIRE)
            return KernelResult::Success();
        BRepBuilderAPI_MakeWire wire;
        for (int32_t i = 1; i <= copy->Edges().Extent(); ++i)
            wire.Add(TopoDS::Edge(copy->Edges()(i)));
        if (!wire.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the edges do not connect");
        ReplaceShapeKeepingIds(*copy, wire.Wire(), nullptr);
        return KernelResult::Success();
    });
    if (!r.ok()) {
        GEI_DeleteAcisEntity(copy);
        return r;
    }
    *out = copy;
    return r;
}

KernelResult KernelReverseBody(BodyData* body) {
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelReverseBody", KERR_NOT_DONE, [&]() {
        ReplaceShapeKeepingIds(*body, body->Shape().Reversed(), nullptr);
        return KernelResult::Success();
    });
}

namespace {

// The same entity of a body the reference's body was copied from: same place in the same map
// of the same size, same kind of sub-shape and same id. Null when the two differ there.
KernelRef SameEntityOf(const KernelRef& ref, const BodyData* copy, const BodyData* kept) {
    if (ref.body != copy || kept == nullptr || copy == kept)
        return KernelRef();
    BodyData* target = const_cast<BodyData*>(kept);
    if (ref.kind == KernelKind::Body)
        return KernelRef::Of(target);
    if (ref.kind != KernelKind::Face && ref.kind != KernelKind::Edge &&
        ref.kind != KernelKind::Vertex)
        return KernelRef();
    for (KernelKind k : {KernelKind::Face, KernelKind::Edge, KernelKind::Vertex})
        if (copy->MapOf(k).Extent() != kept->MapOf(k).Extent())
            return KernelRef();
    const KernelRef moved{target, ref.kind, ref.index};
    const TopoDS_Shape mine = copy->Resolve(ref);
    const TopoDS_Shape theirs = kept->Resolve(moved);
    if (mine.IsNull() || theirs.IsNull() || mine.ShapeType() != theirs.ShapeType() ||
        copy->IdOf(mine) != kept->IdOf(theirs))
        return KernelRef();
    return moved;
}

}  // namespace

KernelResult KernelForgetBlame(KernelResult r, std::initializer_list<const BodyData*> going,
                               const BodyData* copy, const BodyData* kept) {
    if (r.ok() || r.blamed.IsNull())
        return r;
    if (copy != nullptr && r.blamed.body == copy) {
        r.blamed = SameEntityOf(r.blamed, copy, kept);
        return r;
    }
    for (const BodyData* body : going)
        if (body != nullptr && r.blamed.body == body) {
            r.blamed = KernelRef();
            break;
        }
    return r;
}

void GEI_DeleteAcisEntity(BodyData* body) {
    if (body == nullptr)
        return;
    // The triangulation lives in the shape's faces, which later bodies may share (a Boolean
    // keeps the faces it does not touch), so it goes with the last owner rather than here.
    GEI_RemoveIdAttribs(body);
    delete body;
}

KernelResult KernelBoolean(KernelBooleanOp op, const BodyData* a, const BodyData* b,
                           BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (a == nullptr || b == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    KernelRef blamed;
    KernelResult r = KernelGuard("KernelBoolean", KERR_BOOLEAN, [&]() {
        BRepAlgoAPI_Cut cut;
        BRepAlgoAPI_Fuse fuse;
        BRepAlgoAPI_Common common;
        BRepAlgoAPI_BooleanOperation* algo = &cut;
        if (op == KernelBooleanOp::Unite)
            algo = &fuse;
        else if (op == KernelBooleanOp::Intersect)
            algo = &common;
        TopTools_ListOfShape args;
        TopTools_ListOfShape tools;
        args.Append(a->Shape());
        tools.Append(b->Shape());
        algo->SetArguments(args);
        algo->SetTools(tools);
        algo->SetFuzzyValue(KernelOptions_FuzzyValue());
        algo->SetRunParallel(KernelRunsParallel());
        algo->Build();
        if (!algo->IsDone() || algo->HasErrors()) {
            blamed = BlamedInReport(algo->GetReport(), {a, b});
            return KernelResult::Failure(KERR_BOOLEAN);
        }
        BodyData* result = NewBodyData(Simplified(algo->Shape()));
        if (result == nullptr)
            return KernelResult::Failure(KERR_BOOLEAN, "empty result");
        Handle(BRepTools_History) history = algo->History();
        PropagateIds({a, b}, history.get(), *result);
        result->hasRefinement = a->hasRefinement;
        result->refinement = a->refinement;
        result->refinementFlag = a->refinementFlag;
        result->hasSplineRefinement = a->hasSplineRefinement;
        result->splineMaxEdge = a->splineMaxEdge;
        result->splineNormalTolerance = a->splineNormalTolerance;
        result->splineRefinementFlag = a->splineRefinementFlag;
        *out = result;
        return KernelResult::Success();
    });
    if (!r.ok())
        r.blamed = blamed;
    return r;
}

// ---- transforms ---------------------------------------------------------------------------

KernelResult KernelTranslateBody(BodyData* body, const Pt3D& vector) {
    return ApplyTrsf("KernelTranslateBody", body,
                     [&](gp_Trsf* trsf) { trsf->SetTranslation(ToVec(vector)); });
}

KernelResult KernelRotateBody(BodyData* body, const Pt3D& point, const Pt3D& axis,
                              double degrees) {
    gp_Dir dir;
    if (!UnitDirection(axis, &dir) || !KernelUsablePoint(point) || !std::isfinite(degrees))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "rotation axis");
    return ApplyTrsf("KernelRotateBody", body, [&](gp_Trsf* trsf) {
        trsf->SetRotation(gp_Ax1(ToPnt(point), dir), degrees * kPi / 180.0);
    });
}

KernelResult KernelMirrorBody(BodyData* body, const Pt3D& point, const Pt3D& normal) {
    gp_Dir dir;
    if (!UnitDirection(normal, &dir) || !KernelUsablePoint(point))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "mirror normal");
    return ApplyTrsf("KernelMirrorBody", body, [&](gp_Trsf* trsf) {
        trsf->SetMirror(gp_Ax2(ToPnt(point), dir));
    });
}

KernelResult KernelScaleBody(BodyData* body, double sx, double sy, double sz,
                             const Pt3D& centre) {
    if (!(std::fabs(sx) > 1e-9 && std::fabs(sy) > 1e-9 && std::fabs(sz) > 1e-9) ||
        !std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(sz) ||
        !KernelUsablePoint(centre))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "scale factor");
    // No extent of the body may shrink below the kernel's resolution (the whole result's range
    // is judged as the transform is applied).
    if (body != nullptr) {
        double extents[3] = {0.0, 0.0, 0.0};
        if (!KernelTry("KernelScaleBody", [&]() { KernelShapeExtents(body->Shape(), extents); }))
            return KernelResult::Failure(KERR_TRANSFORM);
        const double factors[3] = {sx, sy, sz};
        for (int i = 0; i < 3; ++i)
            if (extents[i] > kKernelRestingResAbs &&
                !(std::fabs(factors[i]) * extents[i] > kKernelRestingResAbs))
                return KernelResult::Failure(KERR_BAD_ARGUMENT, "scale factor");
    }
    if (std::fabs(sx - sy) < 1e-6 && std::fabs(sy - sz) < 1e-6 && std::fabs(sz - sx) < 1e-6)
        return ApplyTrsf("KernelScaleBody", body,
                         [&](gp_Trsf* trsf) { trsf->SetScale(ToPnt(centre), sx); });
    return ApplyGTrsf("KernelScaleBody", body, [&](gp_GTrsf* gtrsf) {
        gtrsf->SetVectorialPart(gp_Mat(sx, 0, 0, 0, sy, 0, 0, 0, sz));
        gtrsf->SetTranslationPart(
            gp_XYZ(centre.x * (1.0 - sx), centre.y * (1.0 - sy), centre.z * (1.0 - sz)));
    });
}

void KernelTransformFlags(const Matrix3D& m, int16_t* rotation, int16_t* reflection) {
    const int16_t t = m.GetType();
    int16_t rot = t == MATRIX_ROTATION ? 1 : 0;
    int16_t refl = 0;
    if (t == MATRIX_MIRROR) {
        refl = 1;
    } else if (t != MATRIX_ROTATION && t != MATRIX_TRANSLATION) {
        const double a = m.m[0][0], b = m.m[1][1], c = m.m[2][2];
        refl = ((a == -1.0 && b == 1.0 && c == 1.0) || (a == 1.0 && b == -1.0 && c == 1.0) ||
                (a == 1.0 && b == 1.0 && c == -1.0))
                   ? 1
                   : 0;
    }
    if (rotation)
        *rotation = rot;
    if (reflection)
        *reflection = refl;
}

KernelResult KernelApplyMatrix(BodyData* body, const Matrix3D& matrix) {
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    if (matrix.GetType() == MATRIX_TRANSLATION)
        return KernelTranslateBody(body, Pt3D(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]));
    // Rows 0 to 2 are the images of the axes (row-vector convention): the kernel matrix acts on
    // columns, so its column i is row i of the program matrix.
    double length[3];
    for (int i = 0; i < 3; ++i) {
        length[i] = std::sqrt(matrix.m[i][0] * matrix.m[i][0] + matrix.m[i][1] * matrix.m[i][1] +
                              matrix.m[i][2] * matrix.m[i][2]);
        if (!(length[i] > 1e-12) || !std::isfinite(length[i]))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "singular transform");
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            if (!std::isfinite(matrix.m[i][j]))
                return KernelResult::Failure(KERR_BAD_ARGUMENT, "transform not finite");
    const gp_Mat mat(matrix.m[0][0], matrix.m[1][0], matrix.m[2][0], matrix.m[0][1],
                     matrix.m[1][1], matrix.m[2][1], matrix.m[0][2], matrix.m[1][2],
                     matrix.m[2][2]);
    const gp_XYZ move(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
    // A scaled rotation (rows of one length, square to each other, a reflection among them)
    // stays exact; any other 3 x 3 part goes through the general transform, which makes the
    // faces B-splines. It is never squared up into a rigid motion.
    bool scaledRotation = true;
    for (int i = 0; i < 3 && scaledRotation; ++i) {
        if (std::fabs(length[i] - length[0]) > 1e-9 * length[0])
            scaledRotation = false;
        for (int j = i + 1; j < 3 && scaledRotation; ++j)
            if (std::fabs(matrix.m[i][0] * matrix.m[j][0] + matrix.m[i][1] * matrix.m[j][1] +
                          matrix.m[i][2] * matrix.m[j][2]) > 1e-9 * length[i] * length[j])
                scaledRotation = false;
    }
    const double det = mat.Determinant();
    if (!(std::fabs(det) > 1e-18))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "singular transform");
    if (scaledRotation)
        return ApplyTrsf("KernelApplyMatrix", body, [&](gp_Trsf* trsf) {
            trsf->SetValues(mat(1, 1), mat(1, 2), mat(1, 3), move.X(), mat(2, 1), mat(2, 2),
                            mat(2, 3), move.Y(), mat(3, 1), mat(3, 2), mat(3, 3), move.Z());
        });
    // A general transform that reflects is a general transform that keeps the sides of the
    // faces followed by the reflection in the XY plane: the body is never turned inside out.
    // The general step, which can fail, comes first.
    gp_Mat kept = mat;
    gp_XYZ keptMove = move;
    if (det < 0) {
        kept.SetRow(3, mat.Row(3).Reversed());
        keptMove.SetZ(-move.Z());
    }
    const KernelResult general = ApplyGTrsf("KernelApplyMatrix", body, [&](gp_GTrsf* gtrsf) {
        gtrsf->SetVectorialPart(kept);
        gtrsf->SetTranslationPart(keptMove);
    });
    if (!general.ok() || det > 0)
        return general;
    return ApplyTrsf("KernelApplyMatrix", body, [](gp_Trsf* trsf) {
        trsf->SetMirror(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
    });
}

// ---- spline conversion, sheets ------------------------------------------------------------

KernelResult KernelConvertToSpline(const BodyData* body, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelConvertToSpline", KERR_NOT_DONE, [&]() {
        BRepBuilderAPI_NurbsConvert convert(body->Shape(), Standard_True);
        if (!convert.IsDone() || convert.Shape().IsNull())
            return KernelResult::Failure(KERR_NOT_DONE);
        BodyData* result = NewBodyData(convert.Shape());
        if (result == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        TopTools_ListOfShape args;
        args.Append(body->Shape());
        BRepTools_History history(args, convert);
        PropagateIds({body}, &history, *result);
        *out = result;
        return KernelResult::Success();
    });
}

KernelResult KernelSheetFromFace(const BodyData* body, int32_t faceIndex, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    if (faceIndex < 1 || faceIndex > body->Faces().Extent())
        return KernelResult::Failure(KERR_NOT_FOUND);
    return KernelGuard("KernelSheetFromFace", KERR_MAKE_SHAPE, [&]() {
        const TopoDS_Shape& face = body->Faces()(faceIndex);
        BRepBuilderAPI_Copy copier(face, Standard_True, Standard_False);
        if (!copier.IsDone() || copier.Shape().IsNull())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        BodyData* sheet = NewBodyData(WrapInShell(TopoDS::Face(copier.Shape())));
        if (sheet == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        TopTools_ListOfShape args;
        args.Append(face);
        BRepTools_History history(args, copier);
        PropagateIds({body}, &history, *sheet);
        sheet->ownId = -1;
        *out = sheet;
        return KernelResult::Success();
    });
}

BodyData* KernelFaceSheet(BodyData* body, int32_t index) {
    if (body == nullptr || index < 1 || index > body->Faces().Extent())
        return nullptr;
    BodyData* out = nullptr;
    KernelGuard("FaceSheet", KERR_MAKE_SHAPE, [&]() {
        const TopoDS_Shape& face = body->Faces()(index);
        std::unique_ptr<BodyData> sheet(NewBodyData(face));
        if (!sheet) return KernelResult::Failure(KERR_MAKE_SHAPE);
        int32_t id = body->IdOf(face);
        if (id >= 0) sheet->SetIdOf(sheet->Faces()(1), id);
        for (int k = 1; k <= sheet->Edges().Extent(); ++k) {
            int32_t eid = body->IdOf(sheet->Edges()(k));
            if (eid >= 0) sheet->SetIdOf(sheet->Edges()(k), eid);
        }
        if (const KernelRgb* c = body->subColors.Seek(face)) sheet->subColors.Bind(sheet->Faces()(1), *c);
        else if (body->hasColor) sheet->subColors.Bind(sheet->Faces()(1), body->color);
        out = sheet.release();
        return KernelResult::Success();
    });
    return out;
}

// ---- simple queries -----------------------------------------------------------------------

int16_t KernelBodyBox(const BodyData* body, Pt3D* low, Pt3D* high) {
    if (body == nullptr || body->Shape().IsNull())
        return 0;
    Bnd_Box box;
    if (!KernelTry("KernelBodyBox",
                   [&]() { BRepBndLib::AddOptimal(body->Shape(), box, Standard_False,
                                                  Standard_False); }) ||
        box.IsVoid())
        return 0;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    if (low)
        low->Set(x0, y0, z0);
    if (high)
        high->Set(x1, y1, z1);
    return 1;
}

Matrix3D KernelBodyTransform(const BodyData* body) {
    Matrix3D m;
    if (body == nullptr || body->Shape().Location().IsIdentity())
        return m;
    const gp_Trsf trsf = body->Shape().Location().Transformation();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = trsf.Value(j + 1, i + 1);
        m.m[i][3] = 0.0;
        m.m[3][i] = trsf.Value(i + 1, 4);
    }
    m.m[3][3] = 1.0;
    m.SetType(trsf.Form() == gp_Translation ? MATRIX_TRANSLATION : MATRIX_GENERAL);
    return m;
}

bool KernelIsBody(const BodyData* body) {
    return body && !body->Shape().IsNull() && body->Shape().ShapeType() != TopAbs_EDGE;
}

bool KernelIsWireBody(const BodyData* body) {
    return body && body->Faces().IsEmpty() && !body->Edges().IsEmpty();
}

void KernelSetDoubleSided(BodyData* body, bool doubleSided) {
    if (body)
        body->doubleSided = doubleSided;
}

bool KernelIsDoubleSided(const BodyData* body) {
    return body && body->doubleSided;
}

bool KernelIsSheetBody(const BodyData* body) {
    if (body == nullptr || body->Faces().IsEmpty())
        return false;
    TopExp_Explorer ex(body->Shape(), TopAbs_SOLID);
    return !ex.More();
}
