// Rounds and chamfers of a body's edges through OCCT's fillet and chamfer builders, with the
// ids of the body carried through the builder's history, and the edge queries of blends.
#include "kernel/ops/body_blend.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Tool.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>

#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

namespace {

KernelBlendProbe gBlendProbe = nullptr;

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

TopoDS_Edge EdgeOf(const BodyData* body, const KernelRef& ref) {
    if (body == nullptr || ref.body != body || ref.kind != KernelKind::Edge)
        return TopoDS_Edge();
    const TopoDS_Shape s = body->Resolve(ref);
    return s.IsNull() ? TopoDS_Edge() : TopoDS::Edge(s);
}

TopoDS_Face FaceOf(const BodyData* body, const KernelRef& ref) {
    if (body == nullptr || ref.body != body || ref.kind != KernelKind::Face)
        return TopoDS_Face();
    const TopoDS_Shape s = body->Resolve(ref);
    return s.IsNull() ? TopoDS_Face() : TopoDS::Face(s);
}

bool FaceHasEdge(const TopoDS_Face& face, const TopoDS_Edge& edge) {
    if (face.IsNull() || edge.IsNull())
        return false;
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(face, TopAbs_EDGE, edges);
    return edges.Contains(edge);
}

// The face the first distance of a chamfer lies on: the given one when it is at the edge,
// else the first face of the edge in the body.
TopoDS_Face ChamferFace(const BodyData* body, const TopoDS_Edge& edge, const KernelRef& given) {
    const TopoDS_Face face = FaceOf(body, given);
    if (FaceHasEdge(face, edge))
        return face;
    const ShapeIndexMap& faces = body->Faces();
    for (int32_t i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Face f = TopoDS::Face(faces(i));
        if (FaceHasEdge(f, edge))
            return f;
    }
    return TopoDS_Face();
}

// The relative places (0..1) of the edge's start and end on contour ic. Start and end are
// those of the edge as the body holds it, its orientation taken into account (as the edge
// queries give them).
template <class Builder>
void EdgeSpan(const Builder& builder, int32_t ic, const TopoDS_Edge& edge, double* a0,
              double* a1) {
    TopoDS_Vertex first, last;
    TopExp::Vertices(edge, first, last, Standard_True);
    *a0 = builder.RelativeAbscissa(ic, first);
    *a1 = builder.RelativeAbscissa(ic, last);
}

// The builder joins the points of a radius law by smooth S-shaped runs, its two-radius form
// included, so two points alone do not give a straight run from one radius to the other (a
// 1 to 2 round along an edge of 10 takes 0.044 too much). A point every kLawStep of the
// contour between the given ones keeps the law within a ten-thousandth of the straight run.
constexpr double kLawStep = 0.05;

// The (place on the contour, radius) points of a law, sorted, with the contour's ends added
// at the nearest radius, points closer than 1e-9 to the one before dropped, and points added
// along each straight run between two given ones.
std::vector<std::pair<double, double>> ContourLaw(std::vector<std::pair<double, double>> pts) {
    std::sort(pts.begin(), pts.end());
    std::vector<std::pair<double, double>> out;
    for (const auto& p : pts)
        if (out.empty() || p.first - out.back().first > 1e-9)
            out.push_back(p);
    if (out.empty())
        return out;
    if (out.front().first > 1e-9)
        out.insert(out.begin(), {0.0, out.front().second});
    else
        out.front().first = 0.0;
    if (out.back().first < 1.0 - 1e-9)
        out.push_back({1.0, out.back().second});
    else
        out.back().first = 1.0;
    std::vector<std::pair<double, double>> dense;
    for (size_t i = 0; i < out.size(); ++i) {
        dense.push_back(out[i]);
        if (i + 1 == out.size())
            break;
        const auto [u0, r0] = out[i];
        const auto [u1, r1] = out[i + 1];
        if (r0 == r1)
            continue;
        const int32_t pieces = static_cast<int32_t>(std::ceil((u1 - u0) / kLawStep - 1e-9));
        for (int32_t k = 1; k < pieces; ++k) {
            const double f = static_cast<double>(k) / pieces;
            dense.push_back({u0 + f * (u1 - u0), r0 + f * (r1 - r0)});
        }
    }
    return dense;
}

KernelResult AddFillets(BRepFilletAPI_MakeFillet& builder, const BodyData* body,
                        KernelBlendForm form, const std::vector<KernelBlendEdge>& edges) {
    // Law points gathered per contour, for the contours of RoundLaw and chained two-end rounds.
    std::vector<std::vector<std::pair<double, double>>> laws;
    int32_t added = 0;
    for (const KernelBlendEdge& item : edges) {
        const TopoDS_Edge edge = EdgeOf(body, item.edge);
        if (edge.IsNull())
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "an edge of another body");
        int32_t ic = builder.Contour(edge);
        const bool fresh = ic == 0;
        if (fresh) {
            builder.Add(edge);
            ic = builder.Contour(edge);
            if (ic == 0)
                return KernelResult::Failure(KERR_NOT_DONE, "the edge cannot be blended");
            ++added;
            if (static_cast<int32_t>(laws.size()) < ic)
                laws.resize(static_cast<size_t>(ic));
        }
        double a0 = 0.0, a1 = 1.0;
        EdgeSpan(builder, ic, edge, &a0, &a1);
        std::vector<std::pair<double, double>>& law = laws[static_cast<size_t>(ic - 1)];
        switch (form) {
        case KernelBlendForm::Round:
            if (fresh)
                builder.SetRadius(item.value1, ic, 1);
            break;
        case KernelBlendForm::RoundTwoEnds:
            law.push_back({a0, item.value1});
            law.push_back({a1, item.value2});
            break;
        case KernelBlendForm::RoundLaw:
            for (const auto& [position, radius] : item.law)
                law.push_back({a0 + position * (a1 - a0), radius});
            break;
        default:
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "blend form");
        }
    }
    if (added == 0)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "no edge to blend");
    for (size_t i = 0; i < laws.size(); ++i) {
        const std::vector<std::pair<double, double>> law = ContourLaw(laws[i]);
        if (law.empty())
            continue;
        TColgp_Array1OfPnt2d points(1, static_cast<int32_t>(law.size()));
        for (size_t k = 0; k < law.size(); ++k)
            points.SetValue(static_cast<int32_t>(k + 1), gp_Pnt2d(law[k].first, law[k].second));
        builder.SetRadius(points, static_cast<int32_t>(i + 1), 1);
    }
    return KernelResult::Success();
}

KernelResult AddChamfers(BRepFilletAPI_MakeChamfer& builder, const BodyData* body,
                         KernelBlendForm form, const std::vector<KernelBlendEdge>& edges) {
    int32_t added = 0;
    for (const KernelBlendEdge& item : edges) {
        const TopoDS_Edge edge = EdgeOf(body, item.edge);
        if (edge.IsNull())
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "an edge of another body");
        if (builder.Contour(edge) != 0)
            continue;
        const TopoDS_Face face = ChamferFace(body, edge, item.face);
        if (face.IsNull())
            return KernelResult::Failure(KERR_NOT_DONE, "the edge has no face");
        if (form == KernelBlendForm::ChamferAngle)
            builder.AddDA(item.value1, item.value2, edge, face);
        else
            builder.Add(item.value1, item.value2, edge, face);
        if (builder.Contour(edge) == 0)
            return KernelResult::Failure(KERR_NOT_DONE, "the edge cannot be chamfered");
        ++added;
    }
    if (added == 0)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "no edge to chamfer");
    return KernelResult::Success();
}

// The ids of the two faces at each edge of a body that has two faces with ids, keyed by the
// edge's place; (-1, -1) for the others.
std::vector<std::pair<int32_t, int32_t>> FacePairs(const BodyData& body) {
    const ShapeIndexMap& edges = body.Edges();
    std::vector<std::pair<int32_t, int32_t>> pairs(static_cast<size_t>(edges.Extent()),
                                                   {-1, -1});
    TopTools_IndexedDataMapOfShapeListOfShape faces;
    TopExp::MapShapesAndAncestors(body.Shape(), TopAbs_EDGE, TopAbs_FACE, faces);
    for (int32_t i = 1; i <= edges.Extent(); ++i) {
        if (!faces.Contains(edges(i)))
            continue;
        std::vector<int32_t> ids;
        for (TopTools_ListOfShape::Iterator it(faces.FindFromKey(edges(i))); it.More(); it.Next()) {
            const int32_t id = body.IdOf(it.Value());
            if (id != -1 && std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        }
        if (ids.size() == 2)
            pairs[static_cast<size_t>(i - 1)] = {std::min(ids[0], ids[1]), std::max(ids[0], ids[1])};
    }
    return pairs;
}

// The builders rebuild the edges they pass by without recording them; an edge of the result
// still without an id takes the id of the one edge of the input that lay between the same two
// faces (by their ids), unless the result uses that id already.
void CarryEdgeIdsByFaces(const BodyData& in, BodyData& out) {
    const std::vector<std::pair<int32_t, int32_t>> before = FacePairs(in);
    const std::vector<std::pair<int32_t, int32_t>> after = FacePairs(out);
    const ShapeIndexMap& inEdges = in.Edges();
    const ShapeIndexMap& outEdges = out.Edges();
    std::vector<int32_t> used;
    for (int32_t i = 1; i <= outEdges.Extent(); ++i)
        if (out.IdOf(outEdges(i)) != -1)
            used.push_back(out.IdOf(outEdges(i)));
    for (int32_t i = 1; i <= outEdges.Extent(); ++i) {
        const auto pair = after[static_cast<size_t>(i - 1)];
        if (out.IdOf(outEdges(i)) != -1 || pair.first == -1)
            continue;
        const auto sameIn = std::count(before.begin(), before.end(), pair);
        const auto sameOut = std::count(after.begin(), after.end(), pair);
        if (sameIn != 1 || sameOut != 1)
            continue;
        const auto at = std::find(before.begin(), before.end(), pair) - before.begin();
        const int32_t id = in.IdOf(inEdges(static_cast<int32_t>(at) + 1));
        if (id == -1 || std::find(used.begin(), used.end(), id) != used.end())
            continue;
        out.SetIdOf(outEdges(i), id);
        used.push_back(id);
    }
}

// Builds, checks and records the result of a filled builder.
template <class Builder>
KernelResult Finish(Builder& builder, const BodyData* body, BodyData** out) {
    if (gBlendProbe != nullptr && gBlendProbe(body))
        return KernelResult::Failure(KERR_NOT_DONE, "the blend could not be built");
    builder.Build();
    if (!builder.IsDone() || builder.Shape().IsNull())
        return KernelResult::Failure(KERR_NOT_DONE, "the blend could not be built");
    BodyData* result = NewBodyData(Simplified(builder.Shape()));
    if (result == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    if (GEI_CheckEntity(result) == 0) {
        GEI_DeleteAcisEntity(result);
        return KernelResult::Failure(KERR_CHECK, "the blended body is not valid");
    }
    TopTools_ListOfShape args;
    args.Append(body->Shape());
    BRepTools_History history(args, builder);
    PropagateIds({body}, &history, *result);
    CarryEdgeIdsByFaces(*body, *result);
    result->hasRefinement = body->hasRefinement;
    result->refinement = body->refinement;
    result->refinementFlag = body->refinementFlag;
    result->hasSplineRefinement = body->hasSplineRefinement;
    result->splineMaxEdge = body->splineMaxEdge;
    result->splineNormalTolerance = body->splineNormalTolerance;
    result->splineRefinementFlag = body->splineRefinementFlag;
    *out = result;
    return KernelResult::Success();
}

gp_Vec TangentAt(const TopoDS_Edge& edge, const TopoDS_Vertex& vertex) {
    BRepAdaptor_Curve curve(edge);
    gp_Pnt p;
    gp_Vec d;
    curve.D1(BRep_Tool::Parameter(vertex, edge), p, d);
    return d;
}

bool Parallel(const gp_Vec& a, const gp_Vec& b, double tolerance) {
    const double la = a.Magnitude(), lb = b.Magnitude();
    if (la < 1e-12 || lb < 1e-12)
        return false;
    return a.Crossed(b).Magnitude() / (la * lb) <= std::sin(tolerance);
}

constexpr double kHalfPi = 1.5707963267948966;

// A radius or distance of a blend: positive and a size the kernel can model.
bool BlendSize(double v) {
    return v > 0.0 && KernelUsableSize(v);
}

// Whether the values of one edge of a blend make a blend: radii and distances blend sizes,
// places along the edge fractions of it (0 to 1), a chamfer's angle between 0 and a right
// angle.
bool BlendValuesUsable(KernelBlendForm form, const KernelBlendEdge& item) {
    switch (form) {
    case KernelBlendForm::Round:
        return BlendSize(item.value1);
    case KernelBlendForm::RoundTwoEnds:
    case KernelBlendForm::ChamferDistances:
        return BlendSize(item.value1) && BlendSize(item.value2);
    case KernelBlendForm::RoundLaw:
        for (const auto& [position, radius] : item.law)
            if (!(position >= -1e-9 && position <= 1.0 + 1e-9) || !BlendSize(radius))
                return false;
        return true;
    case KernelBlendForm::ChamferAngle:
        return BlendSize(item.value1) && item.value2 > 0.0 && item.value2 < kHalfPi;
    }
    return false;
}

}  // namespace

void KernelSetBlendProbe(KernelBlendProbe probe) {
    gBlendProbe = probe;
}

KernelResult KernelBlendEdges(const BodyData* body, KernelBlendForm form,
                              const std::vector<KernelBlendEdge>& edges, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (body == nullptr || body->Shape().IsNull())
        return KernelResult::Failure(KERR_NO_BODY);
    if (edges.empty())
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "no edge to blend");
    for (const KernelBlendEdge& item : edges)
        if (!BlendValuesUsable(form, item))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "blend radius or distance");
    const bool chamfer =
        form == KernelBlendForm::ChamferDistances || form == KernelBlendForm::ChamferAngle;
    return KernelGuard("KernelBlendEdges", KERR_NOT_DONE, [&]() {
        if (chamfer) {
            BRepFilletAPI_MakeChamfer builder(body->Shape());
            const KernelResult r = AddChamfers(builder, body, form, edges);
            return r.ok() ? Finish(builder, body, out) : r;
        }
        BRepFilletAPI_MakeFillet builder(body->Shape());
        const KernelResult r = AddFillets(builder, body, form, edges);
        return r.ok() ? Finish(builder, body, out) : r;
    });
}

std::vector<KernelRef> KernelTangentChain(const KernelRef& ref, double angleTolerance) {
    std::vector<KernelRef> chain;
    const TopoDS_Edge start = EdgeOf(ref.body, ref);
    if (start.IsNull())
        return chain;
    BodyData* body = ref.body;
    chain.push_back(ref);
    KernelTry("KernelTangentChain", [&]() {
        TopTools_IndexedDataMapOfShapeListOfShape ancestors;
        TopExp::MapShapesAndAncestors(body->Shape(), TopAbs_VERTEX, TopAbs_EDGE, ancestors);
        TopTools_IndexedMapOfShape seen;
        seen.Add(start);
        TopoDS_Vertex first, last;
        TopExp::Vertices(start, first, last);
        for (const TopoDS_Vertex& end : {last, first}) {
            TopoDS_Edge current = start;
            TopoDS_Vertex at = end;
            while (!at.IsNull() && ancestors.Contains(at)) {
                const gp_Vec tangent = TangentAt(current, at);
                TopoDS_Edge next;
                for (TopTools_ListOfShape::Iterator it(ancestors.FindFromKey(at)); it.More();
                     it.Next()) {
                    const TopoDS_Edge candidate = TopoDS::Edge(it.Value());
                    if (candidate.IsSame(current) || BRep_Tool::Degenerated(candidate))
                        continue;
                    if (Parallel(tangent, TangentAt(candidate, at), angleTolerance)) {
                        next = candidate;
                        break;
                    }
                }
                if (next.IsNull() || seen.Contains(next))
                    break;
                seen.Add(next);
                const KernelRef found = body->RefOfShape(next);
                if (!found.IsNull())
                    chain.push_back(found);
                TopoDS_Vertex a, b;
                TopExp::Vertices(next, a, b);
                const TopoDS_Vertex other = a.IsSame(at) ? b : a;
                if (other.IsSame(at))
                    break;
                current = next;
                at = other;
            }
        }
    });
    return chain;
}

KernelRef KernelCommonEdge(const KernelRef& face1, const KernelRef& face2) {
    if (face1.body == nullptr || face1.body != face2.body)
        return KernelRef();
    BodyData* body = face1.body;
    const TopoDS_Face a = FaceOf(body, face1);
    const TopoDS_Face b = FaceOf(body, face2);
    if (a.IsNull() || b.IsNull() || a.IsSame(b))
        return KernelRef();
    KernelRef found;
    KernelTry("KernelCommonEdge", [&]() {
        TopTools_IndexedMapOfShape ea, eb;
        TopExp::MapShapes(a, TopAbs_EDGE, ea);
        TopExp::MapShapes(b, TopAbs_EDGE, eb);
        const ShapeIndexMap& edges = body->Edges();
        for (int32_t i = 1; i <= edges.Extent(); ++i)
            if (ea.Contains(edges(i)) && eb.Contains(edges(i))) {
                found = KernelRef{body, KernelKind::Edge, i};
                return;
            }
    });
    return found;
}

bool KernelEdgeHasFace(const KernelRef& edge, const KernelRef& face) {
    if (edge.body == nullptr || edge.body != face.body)
        return false;
    return FaceHasEdge(FaceOf(face.body, face), EdgeOf(edge.body, edge));
}

double KernelBodyScale(const BodyData* body) {
    if (body == nullptr || body->Shape().Location().IsIdentity())
        return 1.0;
    const double s = std::fabs(body->Shape().Location().Transformation().ScaleFactor());
    return s > 0.0 ? s : 1.0;
}
