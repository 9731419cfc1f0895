// The section sampler of the swept surfaces and the section makers by kind, with the rebuild
// that skins through the sections.
#include "surfaces/sweep_sections.h"

#include <cmath>
#include <memory>
#include <string>

#include "base/progress_sink.h"
#include "base/qen_list.h"
#include "base/run_state.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/bspline_makers.h"
#include "curves/circles/circle_class.h"
#include "curves/circles/circle_construct.h"
#include "curves/conic_class.h"
#include "curves/curve_class.h"
#include "curves/curve_utils.h"
#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "entities/group_class.h"
#include "kernel/kernel_errors.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "model/kernel_report.h"
#include "surfaces/asurf_class.h"
#include "surfaces/guide_sweep.h"
#include "surfaces/surf_regen.h"
#include "surfaces/surf_skins.h"
#include "surfaces/surf_sweep.h"
#include "surfaces/two_rail_sections.h"

namespace {

// Samples a swept surface as a row of temporary section curves and skins them into its body.
// SurfRegen_FromSweepParents picks the route by kind; for the sampled kinds SurfRegen_FromParents
// looks up a Builder, fills a SectionContext from the linked parents and runs SectionSet_Sample.
// The sampler first needs sections for 0, 0.5 and 1, then adds uniform steps or refines against
// two rails fitted through the sections' ends. The SectionSet is the shared state and owns
// sections and rails, so the skin must be made before the set is freed.
constexpr uint8_t kLinkHoldLine = 107;
// The searches for a seed section step inward this many times.
constexpr int32_t kSeedSteps = 200;

bool Interrupted() { return gRunState.interruptCode == kInterruptCode; }

// Gives null both for a null entity and for one that is not a curve, so the makers can test a
// parent once.
CurveClass* AsCurve(EntData* e) {
    return e != nullptr && e->GetCategory() == ENT_CATEGORY_CURVE ? static_cast<CurveClass*>(e)
                                                                  : nullptr;
}

// Both ends must evaluate; when the second fails, start is already written, so callers drop both
// points on false.
bool Ends(EntData* section, Pt3D* start, Pt3D* end) {
    CurveClass* c = AsCurve(section);
    return c != nullptr && c->Evaluate(2, 0.0, start, nullptr) == 1 &&
           c->Evaluate(2, 1.0, end, nullptr) == 1;
}

// The distance from p to its nearest point on the rail.
double RailDistance(BSplClass* rail, const Pt3D& p) {
    Pt3D nearest, tangent;
    double t = 0.0;
    rail->ClosestPoint(0, p, &nearest, &tangent, &t);
    return Distance(p, nearest);
}

// Both rails fitted anew through the ends of every section in parameter order.
bool RefitRails(SectionSet* set) {
    // All ends are gathered before either rail is touched, so a section that cannot be evaluated
    // leaves the rails as they were.
    Pt3D starts[kSectionRoom], ends[kSectionRoom];
    for (int16_t i = 0; i < set->count; ++i)
        if (!Ends(set->sections[i], &starts[i], &ends[i]))
            return false;
    return SetBSplineFromPoints(starts, set->count, 1, &set->rail1) == 1 &&
           SetBSplineFromPoints(ends, set->count, 1, &set->rail2) == 1;
}

EntData* Parent(ASurfClass* s, uint8_t link, int32_t role) {
    EntData* e = nullptr;
    return LINK_GetPLink(s->Links, link, role, &e) ? e : nullptr;
}

// The parents of the link in roles 1 .. n into the context; false when one is missing.
bool FetchParents(ASurfClass* s, uint8_t link, int32_t n, SectionContext* context) {
    for (int32_t i = 0; i < n; ++i) {
        // Roles count from 1 and the array from 0, so a maker's parent[4] is the parent in role 5.
        context->parent[i] = Parent(s, link, i + 1);
        if (context->parent[i] == nullptr)
            return false;
    }
    return true;
}

// The point (and unit tangent) of a curve at its normalised parameter.
bool PointOf(EntData* e, double t, Pt3D* p, Pt3D* tangent = nullptr) {
    CurveClass* c = AsCurve(e);
    Pt3D tan;
    if (c == nullptr || c->Evaluate(2, t, p, &tan) != 1)
        return false;
    // A tangent that cannot be normalised makes the call fail although p is already written; a
    // caller that asks for no tangent still gets the point.
    if (tangent != nullptr) {
        *tangent = tan;
        return tangent->Normalize() == 1;
    }
    return true;
}

// The crossing of the curve with the plane nearest to the point near.
bool Crossing(EntData* curve, const Pt3D& origin, const Pt3D& normal, const Pt3D& near,
              Pt3D* out) {
    Pt3D hits[10];
    int16_t count = 0;
    if (!SliceCurveWithPlane(curve, origin, normal, hits, &count) || count <= 0)
        return false;
    // Of several crossings the one nearest to near wins, and at equal distance the earlier one
    // stays because the comparison is strict.
    double best = 1e300;
    for (int16_t i = 0; i < count && i < 10; ++i)
        if (Distance(hits[i], near) < best) {
            best = Distance(hits[i], near);
            *out = hits[i];
        }
    return true;
}

bool Collinear(const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    const Pt3D u = b - a, v = c - a;
    // The test is relative: the cross product is measured against the product of the two lengths,
    // so it limits the sine of the angle at a whatever the model's size. When b or c falls on a
    // the scale is near zero and the points count as collinear.
    const double scale = u.Length() * v.Length();
    return scale < 1e-18 || u.Cross(v).Length() <= 1e-9 * scale;
}

// Where the line through a along da meets the line through b along db (within 0.0001).
bool LinesMeet(const Pt3D& a, const Pt3D& da, const Pt3D& b, const Pt3D& db, Pt3D* out) {
    // Finds the nearest points of two lines in space; d vanishes when they are parallel or a
    // direction is zero. For a = (0,0,0) along x and b = (3,2,0) along y, w is (-3,-2,0), d is 1,
    // s is 3 and t is -2, so p and q are both (3,0,0).
    const Pt3D w = a - b;
    const double aa = da.Dot(da), ab = da.Dot(db), bb = db.Dot(db);
    const double d = aa * bb - ab * ab;
    if (std::fabs(d) < 1e-12)
        return false;
    const double s = (ab * db.Dot(w) - bb * da.Dot(w)) / d;
    const double t = (aa * db.Dot(w) - ab * da.Dot(w)) / d;
    const Pt3D p = a + da * s, q = b + db * t;
    // Skew lines have nearest points that lie apart, and they are refused here.
    if (Distance(p, q) > 0.0001)
        return false;
    *out = p;
    return true;
}

EntData* LineOrConic(const Pt3D& a, const Pt3D& b, const Pt3D& apex, double rho) {
    // Three points in a row span no conic, so the section becomes the straight line from a to b.
    if (Collinear(a, b, apex))
        return new LineClass(a, b);
    const Pt3D points[3] = {a, b, apex};
    return MakeConicFromPoints(points, rho);
}

// The plane across the spine curve at t: its point and unit tangent.
bool SpinePlane(EntData* spine, double t, Pt3D* origin, Pt3D* normal) {
    return PointOf(spine, t, origin, normal);
}

// ---- section makers --------------------------------------------------------------------------

// Kinds 15 and 16.
EntData* ConicSection_At(double t, SectionContext* c) {
    Pt3D o, n, a, b, d, rhoPoint;
    // The plane across the spine cuts the two edge curves at a and b and the apex curve at d.
    // Passing o as the near point picks the cut closest to the spine when a curve crosses the
    // plane more than once.
    if (!SpinePlane(c->parent[4], t, &o, &n) || !Crossing(c->parent[0], o, n, o, &a) ||
        !Crossing(c->parent[1], o, n, o, &b) || !Crossing(c->parent[3], o, n, o, &d))
        return nullptr;
    if (Distance(a, b) <= c->tolerance || !PointOf(c->parent[2], t, &rhoPoint))
        return nullptr;
    // rho is read from the height of a curve, so it can vary along the sweep: a z of 50 on
    // parent[2] at t gives 0.5.
    return LineOrConic(a, b, d, rhoPoint.z / 100.0);
}

// Kind 17.
EntData* Conic4PtSection_At(double t, SectionContext* c) {
    Pt3D o, n, a, b, d, s;
    // Here parent[2] is cut by the plane like the others, and its crossing s goes in as a fourth
    // point in place of a rho value.
    if (!SpinePlane(c->parent[4], t, &o, &n) || !Crossing(c->parent[0], o, n, o, &a) ||
        !Crossing(c->parent[1], o, n, o, &b) || !Crossing(c->parent[3], o, n, o, &d) ||
        !Crossing(c->parent[2], o, n, o, &s))
        return nullptr;
    if (Distance(a, b) <= c->tolerance)
        return nullptr;
    return ConicClass::CreateFromPoints(a, b, d, s);
}

// Kind 26.
EntData* Conic4Section_At(double t, SectionContext* c) {
    Pt3D o, n, a, b, rhoPoint;
    if (!SpinePlane(c->parent[3], t, &o, &n) || !Crossing(c->parent[0], o, n, o, &a) ||
        !Crossing(c->parent[1], o, n, o, &b))
        return nullptr;
    if (Distance(a, b) < c->tolerance || !PointOf(c->parent[2], t, &rhoPoint))
        return nullptr;
    // x and y span the plane that holds a and b, so the line through a along x and the line
    // through b along y cross in that plane, and their meeting point serves as the apex.
    Pt3D x, y;
    if (!MakeFrameFromNormal(n, &x, &y))
        return nullptr;
    Pt3D apex;
    if (!LinesMeet(a, x, b, y, &apex))
        return nullptr;
    return LineOrConic(a, b, apex, rhoPoint.z / 100.0);
}

// The makers of the kinds whose builds need the surfaces' normals at their edges are not in
// the program: their rebuilds say so (no command makes those kinds).
bool KindWithoutMaker(int kind) { return kind == 56 || kind == 59 || kind == 61; }

}  // namespace

EntData* RevolveSection_At(double t, SectionContext* c) {
    Pt3D p;
    if (!PointOf(c->parent[0], t, &p))
        return nullptr;
    CurveClass* axis = AsCurve(c->parent[1]);
    if (axis == nullptr)
        return nullptr;
    Pt3D foot, d;
    double u = 0.0;
    // foot becomes the centre of the arc and d the axis direction there. A profile point within
    // the tolerance of the axis has no usable radius and gives no section.
    axis->ClosestPoint(1, p, &foot, &d, &u);
    if (Distance(foot, p) <= c->tolerance || !d.Normalize())
        return nullptr;
    double angle = c->value[0];
    // A negative angle becomes a positive one about the reversed axis: -90 about +z is drawn as 90
    // about -z, which is the same arc.
    if (angle < 0.0) {
        d.Negate();
        angle = -angle;
    }
    const Pt3D pts[2] = {foot, p};
    return MakeArcCenterStart(pts, d, p - foot, angle, 2);
}

EntData* TubeSection_At(double t, SectionContext* c) {
    Pt3D p, tangent;
    // The radius test is a negated comparison, so a value that is not a number is refused along
    // with zero and negative ones.
    if (!PointOf(c->parent[0], t, &p, &tangent) || !(c->value[0] > 0.0))
        return nullptr;
    Pt3D x, y;
    if (!MakeFrameFromNormal(tangent, &x, &y))
        return nullptr;
    // The circle starts on x at the radius from its centre p. x is derived from the tangent at t
    // alone, not from a neighbouring section.
    const Pt3D pts[2] = {p, p + Pt3DScaleToLength(x, c->value[0])};
    return MakeArcCenterStart(pts, tangent, x, 360.0, 2);
}

EntData* RuledSpineSection_At(double t, SectionContext* c) {
    Pt3D o, n, a, b;
    // The distance test stands last in the chain because a and b are filled by the crossings
    // before it.
    if (!SpinePlane(c->parent[3], t, &o, &n) || !Crossing(c->parent[0], o, n, o, &a) ||
        !Crossing(c->parent[1], o, n, o, &b) || Distance(a, b) < c->tolerance)
        return nullptr;
    return new LineClass(a, b);
}

EntData* PathSection_At(double t, SectionContext* c) {
    CurveClass* profile = AsCurve(c->parent[0]);
    Pt3D at, tangent, start, normal, origin;
    if (profile == nullptr || AsCurve(c->parent[1]) == nullptr ||
        !PointOf(c->parent[1], t, &at, &tangent) || !PointOf(profile, 0.0, &start) ||
        !GetCurvePlane(profile, &normal, &origin) || !normal.Normalize())
        return nullptr;
    // The profile's start goes to the origin first, so the turn leaves it there and the last move
    // puts it on the path point.
    Matrix3D toOrigin;
    toOrigin.Translate(-start.x, -start.y, -start.z);
    const Matrix3D turn(normal, tangent);
    Matrix3D toPath;
    toPath.Translate(at.x, at.y, at.z);
    // The factors stand in the order in which they act: to the origin, turn, to the path. Another
    // order would turn the profile about a point other than its start.
    const Matrix3D first = Matrix3DMultiply(&toOrigin, &turn);
    const Matrix3D whole = Matrix3DMultiply(&first, &toPath);
    // A copy is transformed, so the parent profile stays in place for the next t.
    return profile->CloneTransformed(&whole);
}

// ---- the section set -------------------------------------------------------------------------

SectionSet::~SectionSet() {
    SectionSet_FreeSections(this);
    DropRails();
}

void SectionSet::DropRails() {
    delete rail1;
    delete rail2;
    // Cleared so that a second call, or the destructor after an earlier call, does not delete the
    // rails again.
    rail1 = nullptr;
    rail2 = nullptr;
}

int16_t SectionSet_FreeSections(SectionSet* set) {
    if (set == nullptr)
        return 1;
    // All slots are visited, not just the first count of them; deleting an empty one does nothing.
    for (int32_t i = 0; i < kSectionRoom; ++i) {
        delete set->sections[i];
        set->sections[i] = nullptr;
        set->parameters[i] = 0.0;
    }
    set->count = 0;
    return 1;
}

int16_t SectionSet_Insert(SectionSet* set, double t, EntData* section) {
    if (set == nullptr || section == nullptr || set->count >= kMaxSections)
        return 0;
    const double seeds[3] = {0.0, 0.5, 1.0};
    // The first three must arrive as exactly 0, 0.5 and 1 in that order, and the comparison has no
    // tolerance. From then on the set spans 0 to 1, so a later parameter inside that range has a
    // neighbour on both sides. A refused section stays with the caller.
    if (set->count < 3) {
        if (t != seeds[set->count])
            return 0;
        set->parameters[set->count] = t;
        set->sections[set->count] = section;
        ++set->count;
        return 1;
    }
    for (int16_t i = 0; i + 1 < set->count; ++i) {
        // Strict on both sides, so a parameter already in the set fits between no pair and ends in
        // the refusal below.
        if (!(set->parameters[i] < t && t < set->parameters[i + 1]))
            continue;
        // Entries move up from the back so that none is overwritten before it is copied. Inserting
        // 0.25 into 0, 0.5, 1 moves 1 to slot 3 and 0.5 to slot 2, then fills slot 1.
        for (int16_t k = set->count; k > i + 1; --k) {
            set->parameters[k] = set->parameters[k - 1];
            set->sections[k] = set->sections[k - 1];
        }
        set->parameters[i + 1] = t;
        set->sections[i + 1] = section;
        ++set->count;
        return 1;
    }
    return 0;
}

EntData* SectionSet_FindSection(SectionSet* set, double t) {
    if (set == nullptr || set->maker == nullptr)
        return nullptr;
    // At the tolerance 0.005 a step is 0.0005, so the 200 tries from 0 reach about 0.0995 and
    // those from 1 about 0.9005.
    const double step = 0.1 * (set->context ? set->context->tolerance : kSectionTolerance);
    double b = t;
    for (int32_t i = 0; i < kSeedSteps; ++i) {
        if (EntData* section = set->maker(b, set->context))
            return section;
        b += t == 0.0 ? step : -step;
    }
    return nullptr;
}

int16_t SectionSet_AddAndRefitRails(SectionSet* set, double t, EntData* section) {
    if (set == nullptr || section == nullptr || set->count >= kMaxSections)
        return 0;
    // This spacing also bounds the recursion of SectionSet_Refine, whose halved steps end up
    // within 0.001 of a section already taken.
    for (int16_t i = 0; i < set->count; ++i)
        if (std::fabs(set->parameters[i] - t) < kSectionSpacing)
            return 0;
    if (!SectionSet_Insert(set, t, section))
        return 0;
    // A 0 from here differs from the ones above: the section is already in the set and belongs to
    // it.
    return RefitRails(set) ? 1 : 0;
}

int16_t SectionSet_Refine(SectionSet* set, double a, double h) {
    if (Interrupted())
        return 0;
    Progress().Advance(kProgressSpinner);
    if (a < 0.0 || a > 1.0 || set->maker == nullptr || set->rail1 == nullptr ||
        set->rail2 == nullptr)
        return 0;
    std::unique_ptr<EntData> section(set->maker(a, set->context));
    if (!section || Interrupted())
        return 0;
    Pt3D start, end;
    if (!Ends(section.get(), &start, &end))
        return 0;
    const double tolerance = set->context ? set->context->tolerance : kSectionTolerance;
    // Each end is measured against the rail of its own side. When both lie within the tolerance
    // the rails already describe this place, and the trial section is deleted on return.
    const double d1 = RailDistance(set->rail1, start);
    const double d2 = RailDistance(set->rail2, end);
    if (d1 <= tolerance && d2 <= tolerance)
        return 0;
    // A refused section stays ours and goes; one taken belongs to the set, and when the rails
    // could not be refitted through it the refinement stops there.
    const int16_t before = set->count;
    const int16_t refitted = SectionSet_AddAndRefitRails(set, a, section.get());
    // The answer 0 covers both a refusal and a failed refit, so the count decides who owns the
    // section.
    if (set->count == before)
        return 0;
    section.release();
    if (!refitted)
        return 0;
    // A taken section opens two new places with the step halved: from 0.2 with 0.1 the search goes
    // to 0.1 and 0.3 with 0.05, then from 0.1 to 0.05 and 0.15 with 0.025. A branch ends where its
    // place adds no section. The second call already sees the rails as refitted by the first.
    SectionSet_Refine(set, a - h, h / 2.0);
    SectionSet_Refine(set, a + h, h / 2.0);
    return 1;
}

int16_t SectionSet_Sample(SectionSet* set) {
    if (set == nullptr)
        return 0;
    // The set must be empty here, since SectionSet_Insert takes the seeds into the first three
    // slots and nowhere else.
    SectionSet_FreeSections(set);
    Progress().Advance(kProgressSpinner);
    const double seeds[3] = {0.0, 0.5, 1.0};
    std::unique_ptr<EntData> found[3];
    for (int i = 0; i < 3; ++i) {
        found[i].reset(SectionSet_FindSection(set, seeds[i]));
        if (!found[i])
            return 0;
    }
    Pt3D starts[3], ends[3];
    for (int i = 0; i < 3; ++i)
        if (!Ends(found[i].get(), &starts[i], &ends[i]))
            return 0;
    if (Interrupted())
        return 0;
    set->DropRails();
    if (SetBSplineFromPoints(starts, 3, 1, &set->rail1) != 1 ||
        SetBSplineFromPoints(ends, 3, 1, &set->rail2) != 1)
        return 0;
    // A seed found further inward is still stored under 0, 0.5 or 1, the values SectionSet_Insert
    // asks for. Release follows success, so ownership passes exactly when the set has taken the
    // section.
    for (int i = 0; i < 3; ++i)
        if (SectionSet_Insert(set, seeds[i], found[i].get()))
            found[i].release();
    if (set->uniform != 0) {
        // With 50 intervals t runs from 0.02 to 0.98. At i = 25 it equals the seed 0.5, is refused
        // and its section deleted, so at most 48 steps join the 3 seeds. The maker cannot be null
        // here, because the seed searches got their sections from it.
        for (int32_t i = 1; i < set->uniformCount; ++i) {
            if (Interrupted())
                break;
            const double t = static_cast<double>(i) / set->uniformCount;
            std::unique_ptr<EntData> section(set->maker(t, set->context));
            if (section && SectionSet_Insert(set, t, section.get()))
                section.release();
        }
    } else {
        SectionSet_Refine(set, 0.5, 0.25);
        // Refinement stops wherever the rails happen to fit, so a bend between two such places
        // could go unnoticed. Testing 0.2 to 0.8 and then 0.12 to 0.96 as separate starting places
        // narrows those gaps.
        for (int i = 1; i <= 4; ++i)
            SectionSet_Refine(set, 0.2 * i, 0.1);
        for (int j = 1; j <= 8; ++j)
            SectionSet_Refine(set, 0.12 * j, 0.04);
    }
    // A partly filled set is emptied, because SampledBuilder does not pass this answer on and the
    // count is what tells SurfRegen_FromSweepParents to build nothing.
    if (Interrupted()) {
        SectionSet_FreeSections(set);
        return 0;
    }
    return 1;
}

// ---- evaluation and tolerance ----------------------------------------------------------------

int16_t CurveEvalAtFraction(EntData* curve, bool byLength, double t, Pt3D* point, Pt3D* tangent) {
    CurveClass* c = AsCurve(curve);
    if (c == nullptr)
        return 0;
    if (!byLength)
        return c->Evaluate(2, t, point, tangent);
    double u = 0.0;
    // t is a share of the whole length: 0.25 on a curve 40 long asks for the point 10 along it.
    c->PointAtLength(t * c->GetLength(0.0, 1.0), point, tangent, &u);
    return 1;
}

double SurfRegen_SectionTolerance(EntData* surface) {
    if (surface == nullptr || !surface->IsType(QEN_ASURFACE))
        return kSectionTolerance;
    const double own = static_cast<ASurfClass*>(surface)->Dimension[6];
    // A value that is not a number fails this comparison too and gets the default.
    return own >= 0.00001 ? own : kSectionTolerance;
}

// ---- builders --------------------------------------------------------------------------------

namespace {

// How one kind is sampled: the link its parents hang on, how many roles from 1 up must be present,
// and the maker to call. The number of parents must cover the highest parent index the maker
// reads, so a maker using parent[4] needs 5.
struct Builder {
    uint8_t link;
    int32_t parents;
    bool ownTolerance;  // else kSectionTolerance
    int16_t uniform;    // -1: as the caller left it
    SectionMaker maker;
};

// The builder of the kinds sampled here; null for the others.
const Builder* BuilderOf(int kind) {
    // Static, so the pointers handed out stay valid after the call.
    static const Builder conic{LINK_POLY_SURF, 5, true, 1, ConicSection_At};
    static const Builder conic4pt{LINK_POLY_SURF, 5, true, 0, Conic4PtSection_At};
    static const Builder revolve{LINK_SOR_SURF, 2, false, 0, RevolveSection_At};
    static const Builder conic4{LINK_POLY_SURF, 4, true, 1, Conic4Section_At};
    static const Builder path{LINK_SWEEP_SURF, 2, false, 0, PathSection_At};
    static const Builder tube{LINK_TUBE_SURF, 1, false, 0, TubeSection_At};
    static const Builder ruled{LINK_POLY_SURF, 4, true, 1, RuledSpineSection_At};
    switch (kind) {
    case 15: case 16: return &conic;
    case 17: return &conic4pt;
    case 24: return &revolve;
    case 26: return &conic4;
    case 31: return &path;
    case 32: return &tube;
    case 65: return &ruled;
    default: return nullptr;
    }
}

// Sections of a kind whose maker is not in the program: the rebuild says so and fails.
int16_t ReportNoMaker(ASurfClass* s) {
    char name[128];
    s->GetDefaultName(name, sizeof name, 0);
    GEI_ReportError(KernelResult::Failure(KERR_NOT_DONE,
                                          std::string("the sections of this kind of surface "
                                                      "cannot be built yet (") + name + ")"),
                    s, nullptr);
    return 0;
}

int16_t SampledBuilder(ASurfClass* s, SectionSet* set, const Builder& b, int kind) {
    // The context lives in this stack frame, so set->context is cleared on both ways out;
    // otherwise it would dangle after the return.
    SectionContext context;
    set->context = &context;
    set->DropRails();
    if (!FetchParents(s, b.link, b.parents, &context)) {
        set->context = nullptr;
        return 0;
    }
    // The first dimension is the sweep angle in degrees for kind 24 and the radius for kind 32.
    // The other makers in the table do not read value.
    if (kind == 24 || kind == 32)
        context.value[0] = s->Dimension[0];
    context.tolerance = b.ownTolerance ? SurfRegen_SectionTolerance(s) : kSectionTolerance;
    set->maker = b.maker;
    set->uniform = b.uniform;
    set->uniformCount = b.uniform ? kUniformIntervals : 0;
    // The sampler's answer is not passed on; a failure shows as an empty set.
    SectionSet_Sample(set);
    set->DropRails();
    set->context = nullptr;
    return 1;
}

}  // namespace

int16_t SurfRegen_FromParents(ASurfClass* surface, SectionSet* set) {
    if (surface == nullptr || set == nullptr)
        return 0;
    SectionSet_FreeSections(set);
    const int kind = surface->IsSubType(255);
    int16_t result = 1;
    if (kind == 23)
        result = SurfRegen_TwoRailSections(surface, set);
    else if (const Builder* b = BuilderOf(kind))
        result = SampledBuilder(surface, set, *b, kind);
    else if (KindWithoutMaker(kind) && Parent(surface, kind == 61 ? kLinkHoldLine : LINK_POLY_SURF, 1))
        result = ReportNoMaker(surface);
    else if (KindWithoutMaker(kind))
        result = 0;
    for (int16_t i = 0; i < set->count; ++i)
        if (set->sections[i] != nullptr)
            set->sections[i]->Header.consumed = 1;
    return result;
}

int16_t GEI_SweepSurfaceFeature(ASurfClass* surface) { return GEI_SurfacePipe(surface); }

namespace {

void GroupMembersInto(EntData* parent, qenList* out) {
    // A group stands for its members, so each of them joins the list of sections by itself.
    if (parent->IsType(0) == QEN_GROUP)
        GroupClass::CollectMembers(parent, out, 0, nullptr);
    else
        out->Append(parent);
}

}  // namespace

int16_t SurfRegen_FromSweepParents(ASurfClass* surface) {
    if (surface == nullptr)
        return 0;
    const int kind = surface->IsSubType(255);
    if (kind == 23 && surface->OptionValue[0] == 1)
        return SurfRegen_TwoRailLoft(surface);
    if (kind == 23 && surface->OptionValue[0] == 3) {
        EntData* guide1 = Parent(surface, LINK_SWEEP_SURF, 1);
        EntData* guide2 = Parent(surface, LINK_SWEEP_SURF, 2);
        qenList sections;
        // Roles 1 and 2 are the guides. The sections start at role 3 and end at the first empty
        // role, so a gap would cut off whatever follows it.
        for (int32_t n = 3;; ++n) {
            EntData* p = Parent(surface, LINK_SWEEP_SURF, n);
            if (p == nullptr)
                break;
            GroupMembersInto(p, &sections);
        }
        return SurfRegen_FromGuideCurves(surface, guide1, guide2, &sections,
                                         surface->OptionValue[1]);
    }
    // Tubes leave here for the pipe sweep, so their entry in BuilderOf serves direct callers of
    // SurfRegen_FromParents.
    if (kind == 32)
        return GEI_SweepSurfaceFeature(surface) != 0 ? 1 : 0;
    SectionSet set;
    int16_t result = 0;
    // A skin needs at least two sections. A kind without a builder leaves the set empty and so
    // ends with 0.
    if (SurfRegen_FromParents(surface, &set) && set.count > 1) {
        qenList sections;
        for (int16_t i = 0; i < set.count; ++i)
            sections.Append(set.sections[i]);
        // The sections still belong to the set while the skin is made and are freed below, after
        // it is done.
        result = GEI_SkinSurface(&sections, nullptr, surface, 1) == 1 ? 1 : 0;
    }
    SectionSet_FreeSections(&set);
    return result;
}

// ---- transforms of section copies --------------------------------------------------------------

Matrix3D SweepXform_Translation(const Pt3D& v) {
    Matrix3D m;
    m.Translate(v.x, v.y, v.z);
    m.SetType(MATRIX_TRANSLATION);
    m.SetOrigin(v);
    return m;
}

Matrix3D SweepXform_ScaleAbout(const Pt3D& c, double s) {
    Matrix3D m;
    for (int i = 0; i < 3; ++i)
        m.m[i][i] = s;
    // The offset row keeps c fixed, since x becomes x * s + c * (1 - s). With c.x = 10 and s = 2
    // the offset is -10: 10 stays at 10 and 12 goes to 14.
    m.m[3][0] = c.x * (1.0 - s);
    m.m[3][1] = c.y * (1.0 - s);
    m.m[3][2] = c.z * (1.0 - s);
    m.SetType(MATRIX_SCALE);
    m.SetScale(s);
    m.SetOrigin(c);
    return m;
}

Matrix3D SweepXform_Turn(const Pt3D& c, const Pt3D& a, const Pt3D& b) {
    Pt3D u = a.GetNormalized(), v = b.GetNormalized();
    Pt3D axis = u.Cross(v);
    // Rounding can push the dot product of two unit vectors just past 1 or -1, where acos has no
    // result.
    const double cosine = std::fmax(-1.0, std::fmin(1.0, u.Dot(v)));
    Matrix3D m;
    // The cross product vanishes for equal and for opposite directions. Equal ones need no turn;
    // opposite ones define no axis, so one across u is picked and the angle comes out as 180
    // degrees.
    if (axis.Length() < 1e-12) {
        if (cosine > 0.0)
            return m;
        Pt3D x, y;
        MakeFrameFromNormal(u, &x, &y);
        axis = x;
    }
    axis.Normalize();
    const double degrees = std::acos(cosine) * 180.0 / M_PI;
    MakeAxisRotation(&c, axis, degrees, &m);
    // A trial vector shows whether the turn went the right way. If it misses v, the matrix is made
    // again with the opposite angle, so the result does not depend on which sense MakeAxisRotation
    // counts as positive.
    Pt3D turned = u;
    TransformVectors(1, &turned, &m);
    if (Distance(turned, v) > 1e-6)
        MakeAxisRotation(&c, axis, -degrees, &m);
    return m;
}

void SweepXform_Apply(EntData* entity, const Matrix3D& m) {
    if (entity != nullptr)
        entity->Transform(XFORM_NO_PROPAGATE, &m);
}
