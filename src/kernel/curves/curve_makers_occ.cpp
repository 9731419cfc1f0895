// The OCCT side of the curve services: edge and face check statuses (BRepCheck and the
// continuity of B-spline geometry), iso-lines of faces (kernel/queries/face_queries.h), and reversed
// B-spline edges.
#include "kernel/curves/curve_makers_occ.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Surface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <cmath>

#include "kernel/queries/body_queries.h"
#include "kernel/queries/face_queries.h"
#include "kernel/kernel_ids.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

namespace {

// Checks edges and faces for defects, draws iso-lines on faces and makes reversed B-spline copies
// of edges. The two check functions resolve a reference to its shape, test the geometry directly,
// then let AnalyzerStatuses add what BRepCheck finds, with all findings collected as codes in one
// vector. That vector may hold the same code several times, and it is empty both when nothing is
// found and when the reference cannot be resolved. The iso-line and reversal functions return 1 or
// 0 and hand out new bodies.
void AddStatus(std::vector<int16_t>& out, int16_t s) {
    out.push_back(s);
}

// Folds the many BRepCheck values into the smaller set of check codes. -1 stands for no error, and
// statuses not listed count as a bad curve on surface.
int16_t StatusOf(BRepCheck_Status s) {
    switch (s) {
    case BRepCheck_No3DCurve:
    case BRepCheck_NoSurface:
        return KCHECK_NO_GEOMETRY;
    case BRepCheck_InvalidDegeneratedFlag:
        return KCHECK_BAD_DEGENERACY;
    case BRepCheck_InvalidPointOnSurface:
        return KCHECK_SINGULARITY;
    case BRepCheck_InvalidPointOnCurve:
    case BRepCheck_InvalidPointOnCurveOnSurface:
        return KCHECK_POINT_OFF_CURVE;
    case BRepCheck_InvalidRange:
    case BRepCheck_InvalidSameRangeFlag:
    case BRepCheck_InvalidSameParameterFlag:
    case BRepCheck_InvalidImbricationOfWires:
        return KCHECK_BAD_RANGE;
    case BRepCheck_NoError:
        return -1;
    default:
        return KCHECK_BAD_CURVE_ON_SURFACE;
    }
}

void AddList(std::vector<int16_t>& out, const BRepCheck_ListOfStatus& list) {
    for (BRepCheck_ListOfStatus::Iterator it(list); it.More(); it.Next()) {
        const int16_t s = StatusOf(it.Value());
        // The analyzer's lists can contain an explicit no-error entry, which StatusOf turns into
        // -1 and which must not reach the output.
        if (s >= 0)
            AddStatus(out, s);
    }
}

// Every status the analyzer found on the shape and its sub-shapes.
void AnalyzerStatuses(const TopoDS_Shape& shape, std::vector<int16_t>& out) {
    // The second argument turns on the geometric checks as well as the topological ones.
    BRepCheck_Analyzer analyzer(shape, Standard_True);
    if (analyzer.IsValid())
        return;
    TopTools_IndexedMapOfShape all;
    // The map includes the shape itself and holds each shared sub-shape once, so a vertex common
    // to two edges is not visited twice.
    TopExp::MapShapes(shape, all);
    for (int32_t i = 1; i <= all.Extent(); ++i) {
        Handle(BRepCheck_Result) result;
        try {
            // The analyzer throws for a shape it holds no result for. Catching that here skips one
            // sub-shape and keeps the rest of the walk going.
            result = analyzer.Result(all(i));
        } catch (const Standard_Failure&) {
            continue;
        }
        if (result.IsNull())
            continue;
        AddList(out, result->Status());
        // Some faults exist only in relation to a parent, such as a vertex lying off its edge's
        // curve. They are stored per parent shape and are not in Status().
        for (result->InitContextIterator(); result->MoreShapeInContext();
             result->NextShapeInContext())
            AddList(out, result->StatusOnShape());
    }
}

// Kinks and C0 joins at the interior knots of a B-spline curve over [first, last].
void ContinuityStatuses(const Handle(Geom_Curve)& curve, double first, double last,
                        std::vector<int16_t>& out) {
    // A trimmed curve hides its spline, so the basis curve is looked at too. Other curve types
    // have no knots to test and leave the function.
    Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(curve);
    if (spline.IsNull()) {
        Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve);
        if (!trimmed.IsNull())
            spline = Handle(Geom_BSplineCurve)::DownCast(trimmed->BasisCurve());
    }
    if (spline.IsNull() || spline->Continuity() != GeomAbs_C0)
        return;
    bool kink = false, c0 = false;
    // Starts at 2 and stops before the last knot, since the end knots are not joins.
    for (int32_t k = 2; k < spline->NbKnots(); ++k) {
        const double u = spline->Knot(k);
        // A knot lowers the continuity to degree minus multiplicity. For degree 3, multiplicity 3
        // leaves C0 and is tested, while multiplicity 2 leaves C1 and is skipped.
        if (u <= first || u >= last || spline->Multiplicity(k) < spline->Degree())
            continue;
        // The step scales with long ranges and has a floor for short ones: a range of 50 gives
        // 5e-6, a range of 0.5 gives 1e-7.
        const double eps = 1e-7 * std::max(1.0, last - first);
        gp_Pnt p;
        gp_Vec before, after;
        spline->D1(u - eps, p, before);
        spline->D1(u + eps, p, after);
        // The length tests come first because Angle raises an error on a zero vector. Tangents
        // more than 1e-4 radians apart make a kink; below that the direction carries on and only
        // the C0 join is noted.
        if (before.Magnitude() < 1e-300 || after.Magnitude() < 1e-300 ||
            before.Angle(after) > 1e-4)
            kink = true;
        else
            c0 = true;
    }
    // At most one code is added per curve, and a kink outranks a plain C0 join.
    if (kink)
        AddStatus(out, KCHECK_IRREGULAR);
    else if (c0)
        AddStatus(out, KCHECK_NOT_C1);
}

// The nu u-lines and nv v-lines evenly inside the face's parameter box, clipped to the face.
void IsoLinesOfFace(BodyData* body, int32_t index, int32_t nu, int32_t nv,
                    std::vector<BodyData*>& edges) {
    const KernelRef face = KernelFaceAt(body, index);
    double u0, u1, v0, v1;
    if (!KernelFaceParamBox(face, &u0, &u1, &v0, &v1))
        return;
    // Dividing by nu + 1 keeps the lines off the borders: 3 lines over 0 to 8 lie at 2, 4 and 6.
    for (int32_t i = 1; i <= nu; ++i)
        KernelFaceIsoEdges(face, true, u0 + (u1 - u0) * i / (nu + 1), edges);
    for (int32_t i = 1; i <= nv; ++i)
        KernelFaceIsoEdges(face, false, v0 + (v1 - v0) * i / (nv + 1), edges);
}

} // namespace

std::vector<int16_t> KernelCheckEdgeStatuses(const KernelRef& ref) {
    std::vector<int16_t> out;
    if (ref.IsNull() || ref.kind != KernelKind::Edge)
        return out;
    const TopoDS_Shape shape = ref.body->Resolve(ref);
    if (shape.IsNull())
        return out;
    KernelTry("KernelCheckEdgeStatuses", [&]() {
        const TopoDS_Edge& edge = TopoDS::Edge(shape);
        double first, last;
        Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
        // Tested before the missing-curve check, because a degenerated edge normally has no 3D
        // curve and that is no defect. It is wrong only if it has a curve longer than its
        // tolerance, and the other checks are skipped for it.
        if (BRep_Tool::Degenerated(edge)) {
            if (!curve.IsNull() &&
                GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(edge)) > BRep_Tool::Tolerance(edge))
                AddStatus(out, KCHECK_BAD_DEGENERACY);
            return;
        }
        if (curve.IsNull()) {
            AddStatus(out, KCHECK_NO_GEOMETRY);
            return;
        }
        TopoDS_Vertex v1, v2;
        TopExp::Vertices(edge, v1, v2);
        // Ends that meet are expected on a closed edge or curve, so those are excluded. An open
        // edge with tolerance 1e-7 and ends 1e-8 apart is reported.
        if (!v1.IsNull() && !v2.IsNull() && !BRep_Tool::IsClosed(edge) && !curve->IsClosed() &&
            curve->Value(first).Distance(curve->Value(last)) <= BRep_Tool::Tolerance(edge))
            AddStatus(out, KCHECK_COINCIDENT_ENDS);
        ContinuityStatuses(curve, first, last, out);
        AnalyzerStatuses(edge, out);
    });
    return out;
}

std::vector<int16_t> KernelCheckFaceStatuses(const KernelRef& ref) {
    std::vector<int16_t> out;
    if (ref.IsNull() || ref.kind != KernelKind::Face)
        return out;
    const TopoDS_Shape shape = ref.body->Resolve(ref);
    if (shape.IsNull())
        return out;
    KernelTry("KernelCheckFaceStatuses", [&]() {
        const TopoDS_Face& face = TopoDS::Face(shape);
        Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        if (surface.IsNull()) {
            AddStatus(out, KCHECK_NO_GEOMETRY);
            return;
        }
        // Looks at the surface as a whole, beyond the part the face uses too.
        if (surface->Continuity() == GeomAbs_C0)
            AddStatus(out, KCHECK_NOT_C1);
        AnalyzerStatuses(face, out);
    });
    return out;
}

int16_t KernelFaceIsoLines(BodyData* body, int32_t nu, int32_t nv,
                           std::vector<BodyData*>& edges) {
    if (body == nullptr || (nu <= 0 && nv <= 0))
        return 0;
    // One count may be zero or negative as long as the other is positive: nu = -1 with nv = 2
    // draws only the two v-lines. The result is 1 even if no line could be made.
    nu = std::max(nu, 0);
    nv = std::max(nv, 0);
    for (int32_t f = 1; f <= body->Faces().Extent(); ++f)
        IsoLinesOfFace(body, f, nu, nv, edges);  // a line that fails is skipped
    return 1;
}

int16_t KernelReversedSplineEdge(const KernelRef& ref, BodyData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (ref.IsNull() || ref.kind != KernelKind::Edge)
        return 0;
    const TopoDS_Shape shape = ref.body->Resolve(ref);
    if (shape.IsNull())
        return 0;
    BodyData* made = nullptr;
    KernelTry("KernelReversedSplineEdge", [&]() {
        const TopoDS_Edge& edge = TopoDS::Edge(shape);
        if (BRep_Tool::Degenerated(edge))
            return;
        BRepAdaptor_Curve adaptor(edge);
        const GeomAbs_CurveType type = adaptor.GetType();
        // Lines, circles and ellipses are turned down and give 0; other curve types are converted
        // to a B-spline.
        if (type == GeomAbs_Line || type == GeomAbs_Circle || type == GeomAbs_Ellipse)
            return;
        double first, last;
        Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
        if (curve.IsNull())
            return;
        // Trimming first limits the conversion to the part of the curve the edge uses.
        Handle(Geom_BSplineCurve) spline = GeomConvert::CurveToBSplineCurve(
            new Geom_TrimmedCurve(curve, first, last));
        if (spline.IsNull())
            return;
        // Segment and Reverse change a curve in place, so they work on a copy.
        Handle(Geom_BSplineCurve) copy = Handle(Geom_BSplineCurve)::DownCast(spline->Copy());
        // Cuts to the edge's range only when the ends differ by more than 1e-12. This must precede
        // the reversal, which maps each parameter u to first + last - u: on [2, 5], the point at 3
        // moves to 4.
        if (std::fabs(copy->FirstParameter() - first) > 1e-12 ||
            std::fabs(copy->LastParameter() - last) > 1e-12)
            copy->Segment(first, last);
        // The new edge runs against the old one: the curve reversed for a forward edge, the
        // curve itself for an edge that ran against it.
        if (edge.Orientation() != TopAbs_REVERSED)
            copy->Reverse();
        BRepBuilderAPI_MakeEdge make(copy);
        if (make.IsDone())
            made = NewBodyData(make.Edge());
    });
    // Every refusal above leaves made null, so out stays null whenever 0 is returned.
    if (made == nullptr)
        return 0;
    *out = made;
    return 1;
}
