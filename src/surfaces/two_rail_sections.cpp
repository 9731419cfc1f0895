// Sections of a profile carried between two rails, the check that the rails hold the profile,
// and the loft of the oriented sub-mode.
#include "surfaces/two_rail_sections.h"

#include <cmath>
#include <memory>

#include "base/alert_sink.h"
#include "base/istring.h"
#include "base/qen_list.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/bspline_makers.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/curve_utils.h"
#include "curves/ellipse_class.h"
#include "curves/point_class.h"
#include "document/links/link_mgr.h"
#include "math/matrix3d.h"
#include "model/gei_queries.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_lofts.h"
#include "surfaces/surf_regen.h"
#include "surfaces/surf_skins.h"
#include "surfaces/sweep_sections.h"

namespace {

// The rails must pass this close to the profile, and a rail ends at the profile when it meets
// it this close at a parameter past kAtEnd.
constexpr double kRailReach = 0.001;
constexpr double kRailAtEnd = 0.0001;
constexpr double kAtEnd = 0.999;
// Rails closer than this meet: the section is a point.
constexpr double kRailsMeet = 1e-6;
// A copy of the profile must reach rail 2 this close.
constexpr double kReachAt = 0.01;
constexpr double kReachOriented = 0.001;
// The intervals of an open profile's loft.
constexpr int16_t kLoftIntervals = 10;

// Gives null both for a null entity and for one that is no curve, so a single null test on the
// result covers both cases.
CurveClass* AsCurve(EntData* e) {
    return e != nullptr && e->GetCategory() == ENT_CATEGORY_CURVE ? static_cast<CurveClass*>(e)
                                                                  : nullptr;
}

// The angle is compared exactly with 360.0, the value CircleAcross sets; an arc that falls short
// by any amount is handled as an ordinary profile.
bool IsFullCircle(EntData* e) {
    return e != nullptr && e->IsType(QEN_CIRCLE) && static_cast<CircleClass*>(e)->Angle == 360.0;
}

// The span is a difference of two angles, so it gets a small allowance where the circle test has
// none: a span of 359.9995 still counts as full.
bool IsFullEllipse(EntData* e) {
    if (e == nullptr || !e->IsType(QEN_ELLIPSE))
        return false;
    auto* el = static_cast<EllipseClass*>(e);
    return el->GetEndAngle() - el->GetStartAngle() > 359.999;
}

bool At(EntData* curve, double t, Pt3D* p, Pt3D* tangent = nullptr) {
    CurveClass* c = AsCurve(curve);
    return c != nullptr && c->Evaluate(2, t, p, tangent) == 1;
}

// The nearest point of the curve to p (mode 0) and its parameter.
double Nearest(EntData* curve, const Pt3D& p, Pt3D* nearest, double* t) {
    // The curve must already be known to be one, because AsCurve's result is used here without a
    // test. The callers check their entities first.
    Pt3D tangent;
    *t = 0.0;
    AsCurve(curve)->ClosestPoint(0, p, nearest, &tangent, t);
    return Distance(p, *nearest);
}

EntData* PointAt(const Pt3D& p) { return PointClass::PointClassAt(&p); }

// The normal of a section across the rails: the part of the rail tangent across the chord c,
// reversed.
Pt3D AcrossNormal(const Pt3D& c, const Pt3D& tangent) {
    // For chord c and tangent t this is c(c.t) - t(c.c), which points against the part of t across
    // c. With c = (2,0,0) and t = (1,1,0) the inner product is (0,0,2), the outer (0,-4,0), and
    // the result (0,-1,0).
    return c.Cross(c.Cross(tangent)).GetNormalized();
}

EntData* CircleAcross(const Pt3D& r1, const Pt3D& r2, const Pt3D& tangent) {
    // Rails that meet leave no chord to take a diameter or a normal from, so the section becomes a
    // point before either is computed.
    if (Distance(r1, r2) < kRailsMeet)
        return PointAt(r1);
    const Pt3D c = r2 - r1;
    Pt3D n = AcrossNormal(c, tangent);
    // A unit normal has length 1, so 0.5 separates it from the vanishing one left when the rail
    // tangent runs along the chord; no plane can be chosen then.
    if (n.Length() < 0.5)
        return nullptr;
    auto* circle = new CircleClass();
    circle->SetSubType(7);
    const Pt3D pts[2] = {r1, r2};
    circle->AssignPts(pts, 2);
    circle->SetNormal(n);
    // The X axis runs from r2 back to r1, so it follows the chord from one section to the next.
    circle->SetXAxis(c.GetNormalized().GetNegated());
    circle->Angle = 360.0;
    circle->Changed();
    return circle;
}

// Rail 2's point nearest to r1, or its point at t when there is none.
Pt3D Rail2Near(EntData* rail2, const Pt3D& r1, double t) {
    Pt3D nearest, tangent;
    double u = 0.0;
    // Any answer but 1 means there is no usable nearest point, and rail 2 is then evaluated at
    // rail 1's own parameter.
    if (AsCurve(rail2)->ClosestPoint(0, r1, &nearest, &tangent, &u) == 1)
        return nearest;
    At(rail2, t, &nearest);
    return nearest;
}

// The copy of the profile, or null.
std::unique_ptr<EntData> CopyOf(EntData* profile) {
    // Cloning through the identity matrix leaves the profile itself untouched. The unique_ptr
    // deletes the copy on each early return of a maker; release() hands it over on success.
    Matrix3D identity;
    return std::unique_ptr<EntData>(profile->CloneTransformed(&identity));
}

// Turns the copy about r1 so that its point at u points from r1 towards r2.
void TurnToRail2(EntData* copy, double u, const Pt3D& r1, const Pt3D& r2) {
    Pt3D q;
    // If the point at u cannot be evaluated or lies on r1 there is no direction to turn from, and
    // the copy stays as it is; the makers' reach tests then decide whether it is usable.
    if (!At(copy, u, &q) || Distance(q, r1) < kRailsMeet)
        return;
    // A turn about r1 keeps the distance from r1 to q, so the copy must be scaled before this call
    // for q to land on r2 and not merely on the line towards it.
    SweepXform_Apply(copy, SweepXform_Turn(r1, q - r1, r2 - r1));
}

// The rail's point and tangent at its fraction of length; from its end when flagged.
void RailByLength(EntData* rail, double t, bool fromEnd, Pt3D* p, Pt3D* tangent) {
    // A flagged rail is read backwards: t = 0.25 takes the point at 0.75 of its length. The
    // tangent is handed on as evaluated and is not reversed for such a rail.
    CurveEvalAtFraction(rail, true, fromEnd ? 1.0 - t : t, p, tangent);
}

void ShowRailCheckFailed() {
    IStringRef text(kRailCheckFailedText);
    IStringRef title(kRailCheckFailedTitle);
    AlertBox(kMessageBoxOk, text.Text(), title.Text());
}

}  // namespace

bool SurfRegen_IsShortProfile(EntData* curve) {
    // Just the gap between the ends is measured, so a closed profile of any size gives true. A
    // curve that cannot be evaluated gives false, and the loft then treats it as open.
    Pt3D a, b;
    CurveClass* c = AsCurve(curve);
    return c != nullptr && c->Evaluate(1, 0.0, &a, nullptr) == 1 &&
           c->Evaluate(1, 1.0, &b, nullptr) == 1 && Distance(a, b) <= 0.001;
}

int16_t TwoRail_CheckRails(EntData* rail1, EntData* rail2, EntData* profile, int16_t* flag1,
                           int16_t* flag2) {
    *flag1 = 0;
    *flag2 = 0;
    if (AsCurve(rail1) == nullptr || AsCurve(rail2) == nullptr || AsCurve(profile) == nullptr)
        return 0;
    // A full circle passes without any distance test, since its sections are built from the rails
    // alone and use nothing of its position.
    if (IsFullCircle(profile))
        return 1;
    for (EntData* rail : {rail1, rail2}) {
        Pt3D a, b;
        // The negative start value makes a distance that was never filled in fail the test below,
        // just like one that is too large.
        double d = -1.0;
        if (!GEI_Distance(profile, rail, &a, &b, &d) || d < 0.0 || d > kRailReach)
            return 0;
    }
    Pt3D s, e;
    if (AsCurve(profile)->Evaluate(1, 0.0, &s, nullptr) != 1 ||
        AsCurve(profile)->Evaluate(1, 1.0, &e, nullptr) != 1)
        return 0;
    Pt3D near;
    double t1s = 0, t1e = 0, t2s = 0, t2e = 0;
    const double d1s = Nearest(rail1, s, &near, &t1s);
    const double d1e = Nearest(rail1, e, &near, &t1e);
    const double d2s = Nearest(rail2, s, &near, &t2s);
    const double d2e = Nearest(rail2, e, &near, &t2e);
    // Rail 1 is paired with the profile's start if it passes there, otherwise with its end, and
    // rail 2 gets the opposite end. A flag needs a closer fit than the check itself: a rail ending
    // 0.0005 from the profile passes but keeps flag 0, while one ending on it with parameter 1.0
    // gets flag 1.
    if (d1s <= kRailReach) {
        *flag1 = d1s < kRailAtEnd && t1s > kAtEnd ? 1 : 0;
        *flag2 = d2e < kRailAtEnd && t2e > kAtEnd ? 1 : 0;
    } else {
        *flag1 = d2s < kRailAtEnd && t2s > kAtEnd ? 1 : 0;
        *flag2 = d1e < kRailAtEnd && t1e > kAtEnd ? 1 : 0;
    }
    return 1;
}

EntData* TwoRailCircleSection_At(double t, SectionContext* c) {
    Pt3D r1, t1;
    if (!At(c->parent[0], t, &r1, &t1) || AsCurve(c->parent[1]) == nullptr)
        return nullptr;
    // Rail 2 is taken at its point nearest to r1, not at t, so rails with different parameter
    // speeds still face each other.
    return CircleAcross(r1, Rail2Near(c->parent[1], r1, t), t1);
}

EntData* TwoRailCircleSection_OrientedAt(double t, SectionContext* c) {
    Pt3D r1, t1, r2, t2;
    if (AsCurve(c->parent[0]) == nullptr || AsCurve(c->parent[1]) == nullptr)
        return nullptr;
    // Both rails are walked from their start whatever the flags say; the rail check leaves both
    // flags 0 for a full circle. Using fractions of length keeps rails of unequal length in step.
    RailByLength(c->parent[0], t, false, &r1, &t1);
    RailByLength(c->parent[1], t, false, &r2, &t2);
    return CircleAcross(r1, r2, t1);
}

EntData* TwoRailEllipseSection_At(double t, SectionContext* c) {
    Pt3D r1, t1;
    if (!At(c->parent[0], t, &r1, &t1) || AsCurve(c->parent[1]) == nullptr)
        return nullptr;
    const Pt3D r2 = Rail2Near(c->parent[1], r1, t);
    if (Distance(r1, r2) < kRailsMeet)
        return PointAt(r1);
    // The cast relies on TwoRailSection_At having tested the profile with IsFullEllipse before
    // coming here.
    auto* profile = static_cast<EllipseClass*>(c->parent[2]);
    const double major = profile->GetMajorRadius();
    // The major radius divides the ratio below; written this way the test turns away zero,
    // negative and NaN values alike.
    if (!(major > 0.0))
        return nullptr;
    // The chord becomes the full major axis, so the ellipse touches both rails. A profile with
    // radii 4 and 2 has ratio 0.5; where the rails are 6 apart the section gets radii 3 and 1.5.
    const Pt3D chord = r2 - r1;
    EllipseParams params;
    params.Center = r1 + chord * 0.5;
    params.MajorAxis = chord * 0.5;
    params.Normal = AcrossNormal(chord, t1);
    params.Ratio = profile->GetMinorRadius() / major;
    return EllipseClass::EllipseClassFromParams(params);
}

EntData* TwoRailSection_At(double t, SectionContext* c) {
    EntData* profile = c->parent[2];
    if (AsCurve(profile) == nullptr || AsCurve(c->parent[0]) == nullptr ||
        AsCurve(c->parent[1]) == nullptr)
        return nullptr;
    // Full circles and ellipses are rebuilt from the rails instead of being copied, so they skip
    // the scaling and turning below.
    if (IsFullCircle(profile))
        return TwoRailCircleSection_At(t, c);
    if (IsFullEllipse(profile))
        return TwoRailEllipseSection_At(t, c);
    Pt3D n, origin;
    GetCurvePlane(profile, &n, &origin);
    Pt3D r10, t10, r20;
    if (!At(c->parent[0], 0.0, &r10, &t10) || !At(c->parent[1], 0.0, &r20))
        return nullptr;
    // The rails' spread at their start divides the scale factor below, so it must not vanish.
    if (Distance(r10, r20) < kRailsMeet)
        return PointAt(r10);
    Pt3D r1, t1, r2;
    if (!At(c->parent[0], t, &r1, &t1) || !At(c->parent[1], t, &r2))
        return nullptr;
    // Rails that meet at t give a point there too, never a copy shrunk to nothing.
    if (Distance(r1, r2) < kRailsMeet)
        return PointAt(r1);
    t10.Normalize();
    t1.Normalize();
    n.Normalize();
    // A plane normal may point either way. Facing it along rail 1's start tangent keeps the later
    // turn from n to t1 from flipping the copy over.
    if (n.Dot(t10) < 0.0)
        n.Negate();
    std::unique_ptr<EntData> copy = CopyOf(profile);
    if (!copy)
        return nullptr;
    // The order matters: rail 1's start goes to the origin, where scaling and turning leave it
    // fixed, and then moves to r1. Rails 4 apart at the start and 6 apart at t give a scale of
    // 1.5.
    SweepXform_Apply(copy.get(), SweepXform_Translation(r10.GetNegated()));
    SweepXform_Apply(copy.get(),
                     SweepXform_ScaleAbout(Pt3D(), Distance(r1, r2) / Distance(r10, r20)));
    SweepXform_Apply(copy.get(), SweepXform_Turn(Pt3D(), n, t1));
    SweepXform_Apply(copy.get(), SweepXform_Translation(r1));
    Pt3D near;
    double u = 0.0;
    // The parameter is sought on the untouched profile, where r20 belongs. Moving, scaling and
    // turning do not change parameters, so the same u finds the matching point on the copy.
    Nearest(profile, r20, &near, &u);
    TurnToRail2(copy.get(), u, r1, r2);
    Pt3D start, end;
    if (!At(copy.get(), 0.0, &start) || !At(copy.get(), 1.0, &end))
        return nullptr;
    // It is enough that one end of the copy reaches rail 2, because the profile may run from rail
    // 1 to rail 2 or the other way.
    if (Distance(end, r2) > kReachAt && Distance(start, r2) > kReachAt)
        return nullptr;
    return copy.release();
}

EntData* TwoRailSection_OrientedAt(double t, SectionContext* c) {
    EntData* profile = c->parent[2];
    if (AsCurve(profile) == nullptr || AsCurve(c->parent[0]) == nullptr ||
        AsCurve(c->parent[1]) == nullptr)
        return nullptr;
    // The flags of the rail check travel as numbers 0 or 1 in the context, so any threshold
    // between them would do.
    const bool from1 = c->value[0] > 0.1;
    const bool from2 = c->value[1] > 0.1;
    if (IsFullCircle(profile))
        return TwoRailCircleSection_OrientedAt(t, c);
    Pt3D n, origin;
    GetCurvePlane(profile, &n, &origin);
    Pt3D r1, t1, r2, t2, b1, tb1, b2, tb2;
    RailByLength(c->parent[0], t, from1, &r1, &t1);
    RailByLength(c->parent[1], t, from2, &r2, &t2);
    // Fraction 0 is each rail's starting end as walked, which for a flagged rail is its far end.
    // The profile points nearest to these two give the anchor s and the opposite point e.
    RailByLength(c->parent[0], 0.0, from1, &b1, &tb1);
    RailByLength(c->parent[1], 0.0, from2, &b2, &tb2);
    Pt3D s, e;
    double us = 0.0, u2 = 0.0;
    Nearest(profile, b1, &s, &us);
    Nearest(profile, b2, &e, &u2);
    if (Distance(r1, r2) < kRailsMeet)
        return PointAt(r1);
    // The distance from s to e divides the scale factor below; without a spread on the profile no
    // copy can be fitted.
    if (Distance(s, e) < kRailsMeet)
        return nullptr;
    n.Normalize();
    t1.Normalize();
    tb1.Normalize();
    if (n.Dot(tb1) < 0.0)
        n.Negate();
    const Pt3D chord = r1 - r2;
    // This is the part of t1 across the chord, on the same side as t1, unlike AcrossNormal's. With
    // chord (2,0,0) and t1 (0.6,0.8,0) it is (0,3.2,0), or (0,1,0) once normalized; a tangent
    // along the chord leaves nothing and the section fails.
    Pt3D w = chord.Cross(t1).Cross(chord);
    if (!w.Normalize())
        return nullptr;
    std::unique_ptr<EntData> copy = CopyOf(profile);
    if (!copy)
        return nullptr;
    // The anchor s goes to the origin, stays there through the scale and the turn, and lands on
    // r1. With s and e 5 apart and the rails 10 apart the scale is 2, so the last turn about r1
    // can bring the point at u2 onto r2.
    SweepXform_Apply(copy.get(), SweepXform_Translation(s.GetNegated()));
    SweepXform_Apply(copy.get(), SweepXform_ScaleAbout(Pt3D(), Distance(r1, r2) / Distance(s, e)));
    SweepXform_Apply(copy.get(), SweepXform_Turn(Pt3D(), n, w));
    SweepXform_Apply(copy.get(), SweepXform_Translation(r1));
    TurnToRail2(copy.get(), u2, r1, r2);
    Pt3D a, b;
    double d = -1.0;
    // The copy is measured against the whole of rail 2, not just r2, and any point of it may be
    // the one that touches.
    if (!GEI_Distance(c->parent[1], copy.get(), &a, &b, &d) || d < 0.0 || d > kReachOriented)
        return nullptr;
    return copy.release();
}

int16_t SurfRegen_TwoRailSections(ASurfClass* surface, SectionSet* set) {
    if (surface == nullptr || set == nullptr)
        return 0;
    EntData* rail1 = nullptr;
    EntData* rail2 = nullptr;
    EntData* profile = nullptr;
    if (!LINK_GetPLink(surface->Links, LINK_SWEEP_SURF, 1, &rail1) || rail1 == nullptr ||
        !LINK_GetPLink(surface->Links, LINK_SWEEP_SURF, 2, &rail2) || rail2 == nullptr ||
        !LINK_GetPLink(surface->Links, LINK_SWEEP_SURF, 3, &profile) || profile == nullptr)
        return 0;
    int16_t flag1 = 0, flag2 = 0;
    if (!TwoRail_CheckRails(rail1, rail2, profile, &flag1, &flag2)) {
        ShowRailCheckFailed();
        return 0;
    }
    // The context lives on this stack frame, so the set may point to it just while sampling; the
    // pointer is cleared before returning.
    SectionContext context;
    context.parent[0] = rail1;
    context.parent[1] = rail2;
    context.parent[2] = profile;
    context.value[0] = flag1;
    context.value[1] = flag2;
    context.tolerance = kSectionTolerance;
    set->context = &context;
    set->DropRails();
    set->maker = surface->OptionValue[0] == 1 ? TwoRailSection_OrientedAt : TwoRailSection_At;
    SectionSet_Sample(set);
    set->DropRails();
    set->context = nullptr;
    // The answer says that sampling ran, not that it gave sections, which is why the loft tests
    // the count as well.
    return 1;
}

int16_t SurfRegen_TwoRailLoft(ASurfClass* surface) {
    if (surface == nullptr)
        return 0;
    EntData* rail1 = nullptr;
    EntData* rail2 = nullptr;
    EntData* profile = nullptr;
    if (!LINK_GetPLink(surface->Links, LINK_SWEEP_SURF, 1, &rail1) || rail1 == nullptr ||
        !LINK_GetPLink(surface->Links, LINK_SWEEP_SURF, 2, &rail2) || rail2 == nullptr ||
        !LINK_GetPLink(surface->Links, LINK_SWEEP_SURF, 3, &profile) || profile == nullptr)
        return 0;
    qenList rails;
    rails.Append(rail1);
    rails.Append(rail2);
    // A straight profile needs no sections: the surface is ruled directly between the rails. If
    // that fails, the work goes on with sampled sections as for other profiles.
    if (profile->IsType(QEN_LINE) && GEI_SkinSurface(&rails, nullptr, surface, 1) == 1)
        return 1;
    const bool open = !SurfRegen_IsShortProfile(profile);
    SectionSet set;
    if (open) {
        set.uniform = 1;
        set.uniformCount = kLoftIntervals;
    }
    int16_t result = 0;
    if (SurfRegen_FromParents(surface, &set) && set.count > 1) {
        qenList sections;
        bool anyPoint = false;
        Pt3D middles[kSectionRoom];
        bool middlesOk = true;
        for (int16_t i = 0; i < set.count; ++i) {
            sections.Append(set.sections[i]);
            anyPoint = anyPoint || set.sections[i]->IsType(QEN_POINT);
            CurveClass* c = AsCurve(set.sections[i]);
            // One section without a midpoint is enough to rule out the middle curve, and with it
            // the net of an open profile.
            middlesOk = middlesOk && c != nullptr && c->Evaluate(1, 0.5, &middles[i], nullptr) == 1;
        }
        if (open) {
            BSplClass* middle = nullptr;
            if (middlesOk && SetBSplineFromPoints(middles, set.count, 1, &middle) == 1) {
                // The middle spline serves the fit alone and is not put in the document; this
                // holder deletes it after both net attempts.
                std::unique_ptr<BSplClass> held(middle);
                surface->Dimension[2] = 1.0;
                // The curves are listed in order across the surface: rail 1, middle, rail 2.
                qenList first;
                first.Append(rail1);
                first.Append(middle);
                first.Append(rail2);
                result = GEI_NetSurfaceFromCurves(&first, &sections, surface, 0) == 1 ? 1 : 0;
                if (!result) {
                    // If the net through all sections fails, a second try keeps just the first and
                    // last, leaving the rails and the middle curve to shape what lies between.
                    qenList ends;
                    ends.Append(set.sections[0]);
                    ends.Append(set.sections[set.count - 1]);
                    result = GEI_NetSurfaceFromCurves(&first, &ends, surface, 1) == 1 ? 1 : 0;
                }
            }
        } else {
            // The rails guide the skin just when no section has shrunk to a point. When that is
            // so, or the guided skin fails, the sections are skinned without rails.
            if (!anyPoint)
                result = GEI_SkinSurface(&sections, &rails, surface, 1) == 1 ? 1 : 0;
            if (!result)
                result = GEI_SkinSurface(&sections, nullptr, surface, 1) == 1 ? 1 : 0;
        }
    }
    // The sections are freed whether or not a surface was built, as they are needed for the fit
    // alone.
    SectionSet_FreeSections(&set);
    return result;
}
