// The curve entities' kernel edges: built from a curve's definition on demand and rebuilt,
// wires of curves and profiles, NURBS data in and out, kernel edges turned back into curve
// entities, and the evaluation and operations of a curve through its edge. The geometry itself
// is the kernel's (kernel/curves/kernel_wires.h, kernel/curves/kernel_curve_eval.h).
#include "curves/curve_kernel.h"
#include "curves/entity_edge_curves.h"
#include "kernel/queries/kernel_silhouette.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <typeinfo>
#include <vector>

#include "base/qen_list.h"
#include "base/run_state.h"
#include "curves/acurve_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/circles/circle_class.h"
#include "curves/conic_class.h"
#include "curves/curve_class.h"
#include "curves/curve_makers.h"
#include "curves/ellipse_class.h"
#include "curves/line_class.h"
#include "curves/splines/nurb_data_class.h"
#include "curves/splines/spline_class.h"
#include "document/document_events.h"
#include "document/ent_data_draw.h"
#include "document/links/link_mgr.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/queries/kernel_hlr_exact.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_startup.h"
#include "kernel/curves/law_fit.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kPi = 3.141592653589793238462643383279502884;

// A value the kernel can work with: finite and inside its range of lengths.
bool UsableValue(double v) {
    return std::isfinite(v) && std::fabs(v) < 1e100;
}

bool UsablePoints(const Pt3D* p, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (!KernelUsablePoint(p[i]))
            return false;
    return true;
}

KernelResult MakeCircleWire(CircleClass* circle, BodyData** out) {
    if (!(circle->Radius >= 1e-6))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the radius is below 1e-6");
    if (!UsableValue(circle->Radius) || !UsablePoints(&circle->Center, 1) ||
        !UsablePoints(&circle->Normal, 1) || !UsablePoints(&circle->XAxis, 1) ||
        !UsableValue(circle->Angle) || !UsableValue(circle->StartAngle) ||
        !UsableValue(circle->EndAngle) ||
        (circle->GetNumPts() > 0 && circle->Pts && !UsablePoints(circle->Pts, circle->GetNumPts())))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a value of the circle is not a number");
    if (circle->IsSubType(8) && circle->GetNumPts() >= 3 && circle->Pts) {
        const Pt3D* p = circle->Pts;
        return KernelMakeArcWire(p[0], p[1], p[2], out);
    }
    const Pt3D major = Pt3DScaleToLength(&circle->XAxis, circle->Radius);
    double start = 0.0, end = 2.0 * kPi;
    if (circle->Angle < 360.0) {
        // The end within one turn after the start, in one step for angles of any size.
        start = circle->StartAngle * kDegToRad;
        double sweep = std::fmod(circle->EndAngle - circle->StartAngle, 360.0);
        if (sweep <= 0.0)
            sweep += 360.0;
        end = start + sweep * kDegToRad;
    }
    BodyData* edge = nullptr;
    KernelResult r = KernelMakeEllipseEdge(circle->Center, circle->Normal, major, 1.0, start, end,
                                           &edge);
    if (!r.ok())
        return r;
    r = KernelMakeWire(edge, out);
    GEI_DeleteAcisEntity(edge);
    return r;
}

// The ellipse's edge: the exact inscribed ellipse of the parallelogram for subtypes 2 and 4,
// else the edge of its geometry (radii at least 1e-6; the kernel maker takes a minor radius
// above the major one by turning the frame a quarter).
KernelResult MakeEllipseWire(EllipseClass* ellipse, BodyData** out) {
    const EllipseGeometry& g = ellipse->Geometry;
    const int32_t n = ellipse->Pts ? ellipse->GetNumPts() : 0;
    if (n > 0 && !UsablePoints(ellipse->Pts, n))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a point of the ellipse is not a number");
    BodyData* edge = nullptr;
    KernelResult r = KernelResult::Success();
    if ((ellipse->IsSubType(2) || ellipse->IsSubType(4)) && n >= 3) {
        const Pt3D* p = ellipse->Pts;
        Pt3D c = p[0], u = p[1] - p[0], v = p[2] - p[1];
        if (ellipse->IsSubType(4)) {
            c = (p[0] + p[2]) * 0.5;
            u = u * 0.5;
            v = v * 0.5;
        }
        r = KernelMakeConjugateEllipseEdge(c, u, v, &edge);
    } else {
        if (!UsableValue(g.MajorRadius) || !UsableValue(g.MinorRadius) ||
            !UsableValue(g.StartAngle) || !UsableValue(g.EndAngle) || !UsablePoints(&g.Center, 1) ||
            !UsablePoints(&g.XAxis, 1) || !UsablePoints(&g.YAxis, 1))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "a value of the ellipse is not a number");
        const double major = std::fabs(g.MajorRadius), minor = std::fabs(g.MinorRadius);
        if (!(major >= 1e-6) || !(minor >= 1e-6))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "a radius of the ellipse is below 1e-6");
        const Pt3D normal = g.XAxis.Cross(g.YAxis);
        if (!(normal.Length() > 1e-12))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "the axes of the ellipse are parallel");
        double start = 0.0, end = 2.0 * kPi;
        if (std::fabs(g.EndAngle - g.StartAngle) <= 359.9999) {
            // The end within one turn after the start.
            double sweep = std::fmod(g.EndAngle - g.StartAngle, 360.0);
            if (sweep <= 0.0)
                sweep += 360.0;
            start = g.StartAngle * kDegToRad;
            end = start + sweep * kDegToRad;
        }
        r = KernelMakeEllipseEdge(g.Center, normal, Pt3DScaleToLength(&g.XAxis, major),
                                  minor / major, start, end, &edge);
    }
    if (!r.ok())
        return r;
    r = KernelMakeWire(edge, out);
    GEI_DeleteAcisEntity(edge);
    return r;
}

// The conic's edge: from P0 to P1 with its end tangents meeting at the slope-control point,
// conic parameter 2 Rho - 1 (the kernel maker keeps it within its range).
KernelResult MakeConicWire(ConicClass* conic, BodyData** out) {
    if (conic->GetNumPts() < 2 || !conic->Pts)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a conic needs two points");
    BodyData* edge = nullptr;
    KernelResult r = KernelMakeConicEdge(conic->Pts[0], conic->SlopeControl, conic->Pts[1],
                                         2.0 * conic->Rho - 1.0, &edge);
    if (!r.ok())
        return r;
    r = KernelMakeWire(edge, out);
    GEI_DeleteAcisEntity(edge);
    return r;
}

// The curve entity of a straight edge.
EntData* LineOfEdge(const KernelRef& edge, const Matrix3D* transform) {
    Pt3D a, b;
    if (!KernelEdgeCurveEnds(edge, &a, &b))
        return nullptr;
    if (transform) {
        a = TransformPoint(&a, transform);
        b = TransformPoint(&b, transform);
    }
    return new (std::nothrow) LineClass(a, b);
}

// The curve entity of a circular or elliptical edge: a circle (full, or an arc from the edge's
// X axis) when both radii agree, else a subtype-5 ellipse with the edge's centre, axes and
// range. Null when the edge gives no usable data.
// With circlesAtLevel a circle is made at the level at once (else at the default).
EntData* ConicSectionOf(const Pt3D& centre, const Pt3D& major, const Pt3D& normal, double ratio,
                        double start, double end, int16_t level, bool circlesAtLevel) {
    const double radius = major.Length();
    if (!UsablePoints(&centre, 1) || !UsablePoints(&major, 1) || !UsablePoints(&normal, 1) ||
        !UsableValue(ratio) || !UsableValue(start) || !UsableValue(end) || !(radius >= 1e-6) ||
        !(ratio > 0.0) || normal.Length() == 0.0)
        return nullptr;
    const bool full = end - start >= 2.0 * kPi - 1e-9;
    const double startDeg = full ? 0.0 : start / kDegToRad;
    const double endDeg = full ? 360.0 : end / kDegToRad;
    if (std::fabs(ratio - 1.0) <= 1e-9) {
        if (circlesAtLevel && level >= 0 && level <= 5) {
            const auto q = static_cast<uint8_t>(level);
            if (full)
                return CircleClass::AtQuality(q, centre, radius, normal);
            return CircleClass::AtQuality(q, centre, radius, normal, major, startDeg, endDeg);
        }
        if (full)
            return new (std::nothrow) CircleClass(centre, radius, normal);
        return new (std::nothrow) CircleClass(centre, radius, normal, major, startDeg, endDeg);
    }
    EllipseParams params;
    params.Center = centre;
    params.MajorAxis = major;
    params.Normal = normal;
    params.Ratio = ratio;
    params.StartAngle = startDeg;
    params.EndAngle = endDeg;
    params.Quality = static_cast<uint8_t>(level >= 0 && level <= 5 ? level : 2);
    return EllipseClass::EllipseClassFromParams(params);
}

EntData* ConicSectionOfEdge(const KernelRef& edge, const Matrix3D* transform, int16_t level) {
    Pt3D centre, major, normal;
    double ratio = 1.0, start = 0.0, end = 0.0;
    if (!GEI_GetEllipseParams(edge, transform, &centre, &major, &normal, &ratio, &start, &end))
        return nullptr;
    return ConicSectionOf(centre, major, normal, ratio, start, end, level, false);
}

// A new curve's display quality: the level asked for, regenerating all but a line's display
// when it was made at another (circles and B-splines are made at the default).
void SetCurveLevel(EntData* made, int16_t level) {
    if (level >= 0 && level <= 5 && made->Header.displayQuality != level) {
        made->Header.displayQuality = static_cast<uint8_t>(level);
        if (!made->IsType(QEN_LINE))
            made->Changed();
    }
}

// The exact B-spline of a spline edge (subtype 3 with its degree, knots and weights), in the
// edge's sense and transformed; null when the edge has no spline form or the B-spline cannot
// be built from it.
EntData* BSplineOfEdge(const KernelRef& edge, const Matrix3D* transform) {
    KernelSplineData d;
    if (!KernelEdgeSplineData(edge, false, &d) || d.points.size() < 2 || d.degree < 1 ||
        d.degree > BSplClass::kMaxDegree)
        return nullptr;
    Pt3D start, end;
    if (KernelEdgeCurveEnds(edge, &start, &end) &&
        Pt3DDistance(&start, &d.points.back()) < Pt3DDistance(&start, &d.points.front())) {
        // The edge runs against its curve: the definition is reversed with it.
        std::reverse(d.points.begin(), d.points.end());
        std::reverse(d.weights.begin(), d.weights.end());
        const double lo = d.knots.front(), hi = d.knots.back();
        std::reverse(d.knots.begin(), d.knots.end());
        for (double& k : d.knots)
            k = lo + hi - k;
    }
    if (transform)
        TransformPoints(static_cast<int32_t>(d.points.size()), d.points.data(), transform);
    auto* spline = new (std::nothrow) BSplClass();
    if (spline == nullptr)
        return nullptr;
    spline->SetSubType(3);
    spline->AssignPts(d.points.data(), static_cast<int32_t>(d.points.size()));
    spline->S4 = BSPL_EXACT_NURBS;
    spline->NurbDegree = d.degree;
    spline->Knots = d.knots;
    if (d.rational)
        spline->Weights = d.weights;
    if (spline->NumDefPts != static_cast<int32_t>(d.points.size()) || !spline->Changed()) {
        delete spline;
        return nullptr;
    }
    return spline;
}

// The curve's edge for the curve services: the kernel entity made sure of, then its single
// edge (null when there is none).
KernelRef CurveEdgeRef(EntData* curve) {
    GEI_EnsureEntity(curve);
    return GEI_GetEdge(curve);
}

// A new curve entity of an edge body (the curve's display quality and attributes); the body is
// used up. Null on failure.
EntData* CurveOfEdgeBody(BodyData* body, EntData* like) {
    if (body == nullptr)
        return nullptr;
    EntData* made = nullptr;
    const int16_t level = like ? like->Header.displayQuality : 2;
    GEI_EdgeToCurve(KernelRef{body, KernelKind::Edge, 1}, nullptr, 3, level, &made);
    GEI_DeleteAcisEntity(body);
    if (made && like) {
        EntData::CopyAttributes(like, made);
        made->Header.displayQuality = static_cast<uint8_t>(level);
    }
    return made;
}

} // namespace

// ---- the edge of a curve entity -------------------------------------------------------------

namespace {

// Set while a CircleWiresOnDemand lives on this thread.
thread_local bool tCircleWiresOnDemand = false;

} // namespace

CircleWiresOnDemand::CircleWiresOnDemand() : before_(tCircleWiresOnDemand) {
    tCircleWiresOnDemand = true;
}

CircleWiresOnDemand::~CircleWiresOnDemand() { tCircleWiresOnDemand = before_; }

namespace {

// The curve's kernel entity: a circle's own slot read at once (it is one of the many display
// circles a body or drawing makes), any other entity's found as GEI_GetEntity finds it.
BodyData* CircleOrOtherEntity(EntData* curve) {
    if (typeid(*curve) == typeid(CircleClass))
        if (BodyData** slot = static_cast<CircleClass*>(curve)->KernelSlot())
            return *slot;
    return GEI_GetEntity(curve);
}

} // namespace

bool GEI_RefreshChangedCurve(EntData* curve) {
    if (curve == nullptr)
        return false;
    const bool wireOnDemand = tCircleWiresOnDemand && curve->IsType(QEN_CIRCLE);
    if (GEI_IsKernelStarted() && !wireOnDemand) {
        if (!GEI_RebuildCurveEntity(curve))
            return false;
    } else if (BodyData* old = CircleOrOtherEntity(curve)) {
        // Without a running kernel (tools that only read documents, tests of other parts), or
        // for a body's display circle, the old edge goes and the new one is built on demand;
        // the definition stands.
        GEI_StoreEntity(curve, nullptr);
        GEI_DeleteAcisEntity(old);
    }
    curve->Tessellate(0, 0, 0);
    RefreshExtentsOf(curve);
    DocEvents().EntityRebuilt(curve);
    LinkMgr::PropagateChange(0, curve);
    curve->SetDirty(0);
    return true;
}

bool GEI_RebuildCurveEntity(EntData* curve) {
    if (curve == nullptr)
        return false;
    BodyData* made = nullptr;
    bool ok = false;
    {
        const InterruptionsOff quiet;
        ok = GEI_MakeCurveEntity(curve, nullptr, &made) != 0;
    }
    if (!ok)
        return false;
    GEI_SetEntity(curve, made, 0);
    return true;
}

// ---- the kernel wires of the curve classes ---------------------------------------------------

KernelResult CircleClass::MakeKernelWire(BodyData** wire) {
    return MakeCircleWire(this, wire);
}

KernelResult EllipseClass::MakeKernelWire(BodyData** wire) {
    return MakeEllipseWire(this, wire);
}

KernelResult ConicClass::MakeKernelWire(BodyData** wire) {
    return MakeConicWire(this, wire);
}

KernelResult ACurveClass::MakeKernelWire(BodyData** wire) {
    return ACurve_MakeWire(this, wire);
}

KernelResult SplineClass::MakeKernelWire(BodyData** wire) {
    return Spline_MakeWire(this, wire);
}

KernelResult BSplClass::MakeKernelWire(BodyData** wire) {
    return BSpl_MakeWire(this, wire);
}

// ---- NURBS data -------------------------------------------------------------------------------

int16_t GEI_MakeEdgeFromControlPoints(int16_t degree, int16_t rational, int32_t n, int32_t m,
                                      const double* knots, const Pt3D* points,
                                      const double* weights, EntData* entity) {
    BodyData* wire = nullptr;
    if (!KernelMakeNurbsWire(degree, rational, n, m, knots, points, weights, &wire))
        return 0;
    if (entity == nullptr) {
        GEI_DeleteAcisEntity(wire);
        return 0;
    }
    GEI_SetEntity(entity, wire, 0);
    return 1;
}

int16_t GEI_MakeInterpolatedWire(int16_t degree, int16_t rational, int32_t count,
                                 int32_t knotCount, const double* knots, const Pt3D* points,
                                 const double* weights, EntData* entity) {
    if (entity == nullptr || knots == nullptr || points == nullptr || degree < 1 ||
        count < degree + 1 || knotCount < 1 || (rational && weights == nullptr))
        return 0;
    for (int32_t i = 0; i < knotCount; ++i)
        if (!std::isfinite(knots[i]))
            return 0;
    for (int32_t i = 0; i < count; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) ||
            !std::isfinite(points[i].z) || (rational && !(weights[i] > 0.0)))
            return 0;
    return GEI_MakeEdgeFromControlPoints(degree, rational, count, knotCount, knots, points,
                                         rational ? weights : nullptr, entity);
}

namespace {

bool ReadSplineData(EntData* curve, bool knotRange, KernelSplineData* out) {
    return KernelEdgeSplineData(CurveEdgeRef(curve), knotRange, out);
}

} // namespace

int16_t GEI_GetCurveSplineData(EntData* curve, NurbDataClass* record, bool knotRange) {
    if (record == nullptr)
        return 0;
    KernelSplineData d;
    if (!ReadSplineData(curve, knotRange, &d))
        return 0;
    if (d.points.size() > 32767 || d.knots.size() > 32767)
        return 0;
    if (!record->Assign(d.degree, d.rational, d.points.data(), d.weights.data(),
                        static_cast<int32_t>(d.points.size()), d.knots.data(),
                        static_cast<int32_t>(d.knots.size())))
        return 0;
    record->reservedA = 0;
    record->reservedB = 0;
    record->paramStart = d.start;
    record->paramEnd = d.end;
    return 1;
}

int16_t GEI_GetCurveSplineLists(EntData* curve, int16_t* degree, int16_t* rational,
                                qenList* points, qenList* weights, qenList* knots) {
    KernelSplineData d;
    if (!ReadSplineData(curve, false, &d))
        return 0;
    if (degree)
        *degree = d.degree;
    if (rational)
        *rational = d.rational;
    if (points)
        for (const Pt3D& p : d.points)
            points->Append(&p);
    if (weights)
        for (const double& w : d.weights)
            weights->Append(&w);
    if (knots)
        for (const double& k : d.knots)
            knots->Append(&k);
    return 1;
}

int16_t GEI_TransformSplineEdge(EntData* curve, const Matrix3D& matrix) {
    KernelSplineData d;
    if (!ReadSplineData(curve, false, &d))
        return 0;
    TransformPoints(static_cast<int32_t>(d.points.size()), d.points.data(), &matrix);
    BodyData* wire = nullptr;
    if (!KernelMakeNurbsWire(d.degree, d.rational, static_cast<int32_t>(d.points.size()),
                             static_cast<int32_t>(d.knots.size()), d.knots.data(), d.points.data(),
                             d.weights.data(), &wire))
        return 0;
    GEI_SetEntity(curve, wire, 0);
    return 1;
}

int16_t GEI_JoinCurveEdges(qenList* curves, EntData* target, int16_t smooth) {
    if (curves == nullptr || target == nullptr || curves->GetCount() != 2)
        return 0;
    const KernelRef a = CurveEdgeRef(static_cast<EntData*>(curves->GetItem(0)));
    if (!KernelIsCurveEdge(a))
        return 0;
    const KernelRef b = CurveEdgeRef(static_cast<EntData*>(curves->GetItem(1)));
    if (!KernelIsCurveEdge(b))
        return 0;
    BodyData* wire = nullptr;
    if (!KernelJoinSplineEdges(a, b, smooth != 0, &wire).ok())
        return 0;
    GEI_SetEntity(target, wire, 0);
    target->Changed();
    return 1;
}

// ---- kernel edges to curve entities ------------------------------------------------------------

int16_t GEI_EdgeToCurve(const KernelRef& edge, const Matrix3D* transform, int16_t mode,
                        int16_t level, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (!KernelIsCurveEdge(edge))
        return 0;
    const int16_t type = KernelCurveType(edge);
    if (type == KCURVE_NONE)
        return 0;
    // Mode 3 leaves spline edges where they are.
    const Matrix3D* applied =
        (transform && transform->GetType() != MATRIX_IDENTITY && !(mode == 3 && type == KCURVE_SPLINE))
            ? transform
            : nullptr;
    EntData* made = nullptr;
    if (type == KCURVE_STRAIGHT) {
        made = LineOfEdge(edge, applied);
    } else if (type == KCURVE_ELLIPSE) {
        made = ConicSectionOfEdge(edge, applied, level);
    } else if (mode == 6 && type == KCURVE_SPLINE) {
        made = BSplineOfEdge(edge, applied);
    }
    if (made == nullptr && type != KCURVE_STRAIGHT) {
        {
            // Any other curve (or an elliptical one that the curve classes cannot take) stays
            // a kernel curve holding a copy of the edge.
            BodyData* copy = nullptr;
            if (!KernelCopyEntity(edge, &copy).ok())
                return 0;
            if (applied && !KernelApplyMatrix(copy, *applied).ok()) {
                GEI_DeleteAcisEntity(copy);
                return 0;
            }
            auto* curve = new (std::nothrow) ACurveClass();
            if (curve == nullptr) {
                GEI_DeleteAcisEntity(copy);
                return 0;
            }
            curve->KernelCurve = copy;
            curve->Changed();
            made = curve;
        }
    }
    if (made == nullptr)
        return 0;
    // The curve was regenerated when it was made, at the quality it was made with: an ellipse
    // is made at the asked one, circles, kernel curves and B-splines at the default, so they
    // are regenerated again when another is asked; a line's display does not depend on it.
    bool regenerate = false;
    if (level >= 0 && level <= 5 && made->Header.displayQuality != level) {
        made->Header.displayQuality = static_cast<uint8_t>(level);
        regenerate = !made->IsType(QEN_LINE);
    }
    if (auto* curve = dynamic_cast<CurveClass*>(made)) {
        const int32_t id = GEI_GetEntityId(edge);
        curve->SetEdgeId(id == -1 ? 0 : id);
        int32_t f1 = 0, f2 = 0;
        if (KernelEdgeFaceIdsAt(edge.body, edge.index, &f1, &f2)) {
            curve->faceId1 = f1 > 0 ? f1 : 0;
            curve->faceId2 = f2 > 0 ? f2 : 0;
        }
    }
    if (regenerate)
        made->Changed();
    *out = made;
    return 1;
}

EntData* GEI_StretchToCurve(const KernelStretchCurve& stretch, int16_t level) {
    EntData* made = nullptr;
    if (stretch.kind == KCURVE_STRAIGHT)
        made = new (std::nothrow) LineClass(stretch.start, stretch.end);
    else if (stretch.kind == KCURVE_ELLIPSE)
        made = ConicSectionOf(stretch.centre, stretch.majorAxis, stretch.normal, stretch.ratio,
                              stretch.first, stretch.last, level, true);
    if (made == nullptr)
        return nullptr;
    SetCurveLevel(made, level);
    return made;
}

int16_t GEI_EdgeByIdToCurve(EntData* body, int32_t edgeId, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    BodyData* kernel = GEI_GetEntity(body);
    if (kernel == nullptr)
        return 0;
    const int32_t count = KernelCount(kernel, KernelKind::Edge);
    for (int32_t i = 1; i <= count; ++i) {
        const KernelRef ref{kernel, KernelKind::Edge, i};
        if (GEI_GetEntityId(ref) == edgeId)
            return GEI_EdgeToCurve(ref, nullptr, 3, GEI_CurveDisplayLevel(), out);
    }
    return 0;
}

namespace {
// Appends the curves made to the list. A list without storage yet takes exactly their room: its
// first allocation would otherwise be ten slots, most of them left empty by a body of a few
// edges (a cylinder has three, a sphere one). Later appends grow it by as many again.
void AppendCurves(const std::vector<EntData*>& curves, qenList* out) {
    if (out->GetCount() == 0 && out->GetStorage() == nullptr && !curves.empty())
        out->SetGrowBy(static_cast<int32_t>(curves.size()));
    for (EntData* curve : curves)
        if (!out->Append(curve))
            delete curve;
}
}  // namespace

int16_t GEI_BodyEdgesToCurves(BodyData* body, int16_t silhouette, int16_t quality,
                              int32_t options, const Pt3D* viewPoints, qenList* out) {
    if (body == nullptr || out == nullptr)
        return 0;
    const CircleWiresOnDemand displayCircles;
    if (silhouette) {
        if (viewPoints == nullptr)
            return 0;
        BodyData* outlines = nullptr;
        std::vector<int32_t> faces;
        if (!KernelBodySilhouettes(body, viewPoints[0], viewPoints[1],
                                   (options & GEI_EDGES_PERSPECTIVE) ? 1 : 0, &outlines, &faces)
                 .ok())
            return 0;
        if (outlines == nullptr)
            return 1;  // nothing curved faces the eye edge-on
        const int32_t count = KernelCount(outlines, KernelKind::Edge);
        std::vector<EntData*> made;
        for (int32_t i = 1; i <= count; ++i) {
            EntData* curve = nullptr;
            if (!GEI_EdgeToCurve(KernelRef{outlines, KernelKind::Edge, i}, nullptr, 3, quality,
                                 &curve) ||
                !curve)
                continue;
            if (auto* c = dynamic_cast<CurveClass*>(curve)) {
                c->SetEdgeId(0);
                const int32_t face = i - 1 < static_cast<int32_t>(faces.size()) ? faces[i - 1] : -1;
                c->faceId1 = face > 0 ? face : 0;
                c->faceId2 = 0;
            }
            made.push_back(curve);
        }
        GEI_DeleteAcisEntity(outlines);
        AppendCurves(made, out);
        return 1;
    }
    const int32_t count = KernelCount(body, KernelKind::Edge);
    std::vector<EntData*> made;
    for (int32_t i = 1; i <= count; ++i) {
        EntData* curve = nullptr;
        if (GEI_EdgeToCurve(KernelRef{body, KernelKind::Edge, i}, nullptr, 3, quality, &curve) &&
            curve)
            made.push_back(curve);
    }
    AppendCurves(made, out);
    return 1;
}

int16_t GEI_EntityEdgesToCurves(EntData* entity, int16_t mode, int16_t silhouette,
                                const Pt3D* eye, const Pt3D* target, qenList* edges,
                                qenList* silhouettes) {
    BodyData* body = GEI_GetEntity(entity);
    qenList* out = silhouette ? silhouettes : edges;
    if (body == nullptr || out == nullptr)
        return 0;
    Pt3D view[2];
    if (silhouette) {
        if (eye == nullptr || target == nullptr)
            return 0;
        view[0] = *eye;
        view[1] = *target;
    }
    const int32_t first = out->GetCount();
    if (!GEI_BodyEdgesToCurves(body, silhouette, GEI_CurveDisplayLevel(), mode,
                               silhouette ? view : nullptr, out))
        return 0;
    for (int32_t i = first; i < out->GetCount(); ++i)
        if (auto* curve = static_cast<EntData*>(out->GetItem(i))) {
            curve->Header.layer = entity->Header.layer;
            curve->Header.lineStyle = entity->Header.lineStyle;
        }
    return 1;
}

// ---- other services ---------------------------------------------------------------------------

int16_t GEI_TrimBodyFaces(EntData* entity) {
    // The kernel's faces are always bounded by their edges: nothing is left to trim.
    return GEI_GetEntity(entity) ? 1 : 0;
}

int16_t GEI_ArcTangentTo3Curves(EntData* a, EntData* b, EntData* c, const Pt3D& pickA,
                                const Pt3D& pickB, const Pt3D& pickC, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    EntData* const curves[3] = {a, b, c};
    const Pt3D picks[3] = {pickA, pickB, pickC};
    KernelRef edges[3];
    for (int i = 0; i < 3; ++i) {
        if (curves[i] == nullptr)
            return 0;
        edges[i] = CurveEdgeRef(curves[i]);
        if (!KernelIsCurveEdge(edges[i]))
            return 0;
    }
    Pt3D points[3];
    double radius = 0.0;
    if (!KernelArcTangentTo3Edges(edges, picks, points, &radius))
        return 0;

    // The arc from the first touching point through the second to the third.
    auto* circle = new (std::nothrow) CircleClass();
    if (circle == nullptr)
        return 0;
    circle->SetSubType(4);
    circle->AssignPts(points, 3);
    const double slack = 1e-6 * std::max(1.0, radius);
    if (!circle->Changed() || std::fabs(circle->GetRadius() - radius) > slack) {
        // Touching points that give no arc (two of them together) leave no arc to make.
        delete circle;
        return 0;
    }
    *out = circle;
    return 1;
}

int16_t GEI_LawCurve(const char* expression, double start, double end, EntData** out) {
    if (out)
        *out = nullptr;
    if (expression == nullptr || out == nullptr)
        return 0;
    BodyData* wire = nullptr;
    if (!KernelLawCurveWire(expression, start, end, &wire).ok())
        return 0;
    ACurveClass* curve = nullptr;
    if (!GEI_BodyToCurve(wire, &curve)) {
        GEI_DeleteAcisEntity(wire);
        return 0;
    }
    *out = curve;
    return 1;
}


// ---- evaluation and measures ----------------------------------------------------------------

int16_t GEI_CurvePointAt(EntData* curve, double t, Pt3D* point, Pt3D* derivative) {
    if (!std::isfinite(t))
        return 0;
    return KernelEdgePointAt(CurveEdgeRef(curve), t, point, derivative);
}

bool GEI_ClosestPointOnEdge(EntData* curve, const Pt3D& pick, Pt3D* nearest, Pt3D* tangent,
                            double* t) {
    return KernelClosestPointOnEdge(CurveEdgeRef(curve), pick, nearest, tangent, t);
}

int16_t GEI_CurveArcLength(EntData* curve, double tolerance, double t0, double t1, double* out) {
    if (out == nullptr || !std::isfinite(t0) || !std::isfinite(t1))
        return 0;
    return KernelEdgeArcLength(CurveEdgeRef(curve), tolerance, t0, t1, out);
}

int16_t GEI_CurvePointAtLength(EntData* curve, double, double length, double* t, Pt3D* point,
                               Pt3D* tangent) {
    if (!std::isfinite(length))
        return 0;
    return KernelEdgePointAtLength(CurveEdgeRef(curve), length, t, point, tangent);
}

bool GEI_EvalEdgeFrame(EntData* curve, double t, Pt3D* position, Pt3D* curvature) {
    if (!std::isfinite(t))
        return false;
    return KernelEdgeFrame(CurveEdgeRef(curve), t, position, curvature);
}

// ---- display points -------------------------------------------------------------------------

int16_t GEI_TessellateCurve(EntData* curve) {
    if (curve == nullptr)
        return 0;
    GEI_EnsureEntity(curve);
    const KernelRef edge = GEI_GetEdge(curve);
    if (edge.IsNull())
        return 0;
    const int16_t quality = curve->Header.displayQuality;
    int32_t budget = curve->GetDisplaySegments();
    if (budget < 2 || budget > 4000)
        budget = 4000;  // classes without a row of their own take the whole buffer
    double chord = KernelChordTolerance(quality);
    if (curve->IsType(QEN_ACURVE) && curve->IsSubType(10) && quality != 4)
        chord /= 5.0;
    const bool alternate = curve->TestFlags(ENT_FLAG_CLASS_8000, false) != 0;
    std::vector<Pt3D> local(static_cast<size_t>(budget));
    Pt3D* buffer = local.data();
    const int32_t n = KernelFacetEdge(edge, chord, quality != 4, alternate, buffer, budget);
    if (n < 2)
        return 0;  // the display points stay as they were
    curve->AssignDPts(buffer, 1, n);
    curve->DPtsMode = 1;
    return 1;
}

// ---- splitting, offsets, projections, intersections -------------------------------------------

int16_t GEI_SplitCurveAt(EntData* curve, const Pt3D& at, qenList* out) {
    if (out == nullptr)
        return 0;
    BodyData* pieces[2] = {nullptr, nullptr};
    if (!KernelSplitEdgeAt(CurveEdgeRef(curve), at, pieces))
        return 0;
    EntData* first = CurveOfEdgeBody(pieces[0], curve);
    EntData* second = CurveOfEdgeBody(pieces[1], curve);
    if (first == nullptr || second == nullptr) {
        delete first;
        delete second;
        return 0;
    }
    out->Append(first);
    out->Append(second);
    return 2;
}

bool GEI_OffsetCurve(EntData* curve, const Pt3D& normal, double dist, double, EntData** out) {
    if (out == nullptr)
        return false;
    *out = nullptr;
    if (!std::isfinite(dist) || !KernelUsablePoint(normal) || normal.Length() == 0.0)
        return false;
    BodyData* edge = KernelOffsetEdge(CurveEdgeRef(curve), normal, dist);
    if (edge == nullptr)
        return false;
    *out = CurveOfEdgeBody(edge, curve);
    return *out != nullptr;
}

int16_t GEI_ProjectCurveToPlane(EntData* curve, const Pt3D& planePoint, const Pt3D& planeNormal,
                                int16_t, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (!KernelUsablePoint(planePoint) || !KernelUsablePoint(planeNormal) ||
        planeNormal.Length() == 0.0)
        return 0;
    BodyData* edge = KernelProjectEdgeToPlane(CurveEdgeRef(curve), planePoint, planeNormal);
    if (edge == nullptr)
        return 0;
    *out = CurveOfEdgeBody(edge, curve);
    return *out ? 1 : 0;
}

int16_t GEI_TangentLinePointCurve(EntData* curve, const Pt3D& point, const Pt3D& normal,
                                  Pt3D* out, int16_t* count, int16_t capacity) {
    if (count)
        *count = 0;
    if (out == nullptr || capacity <= 0)
        return 0;
    const int16_t found =
        KernelTangentPointsFrom(CurveEdgeRef(curve), point, normal, out, capacity);
    if (count)
        *count = found;
    return found;
}

int16_t GEI_IntersectCurves(EntData* a, EntData* b, int32_t, Pt3D* out, int16_t* count) {
    if (count == nullptr || out == nullptr)
        return 0;
    const int32_t capacity = *count != 0 ? std::abs(static_cast<int32_t>(*count)) : 50;
    *count = 0;
    BodyData* wa = GEI_EnsureEntity(a);
    BodyData* wb = GEI_EnsureEntity(b);
    if (wa == nullptr || wb == nullptr)
        return 0;
    return KernelCurveIntersections(wa, wb, out, capacity, count);
}

int16_t GEI_PlanarSliceVertices(EntData* curve, const Pt3D& planePoint, const Pt3D& planeNormal,
                                Pt3D* out, int16_t* count) {
    if (count == nullptr || out == nullptr)
        return 0;
    const int32_t capacity = *count < 0 ? -static_cast<int32_t>(*count) : 10;
    *count = 0;
    BodyData* wire = GEI_EnsureEntity(curve);
    if (wire == nullptr)
        return 0;
    return KernelPlaneSliceVertices(wire, planePoint, planeNormal, out, capacity, count);
}
