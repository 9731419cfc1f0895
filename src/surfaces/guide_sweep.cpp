// The two-guide sweep: contact of the sections with the guides, the stations along guide 1,
// the scaled and carried copies of the sections at each station, and the skin or the solid
// through them.
#include "surfaces/guide_sweep.h"

#include <cmath>
#include <vector>

#include "base/alert_sink.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/run_state.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/bspline_makers.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "curves/curve_plane.h"
#include "curves/curve_utils.h"
#include "curves/ellipse_class.h"
#include "curves/point_class.h"
#include "document/links/link_mgr.h"
#include "entities/group_class.h"
#include "kernel/ops/body_heal.h"
#include "kernel/kernel_body.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_skins.h"
#include "surfaces/surface_kernel.h"
#include "surfaces/sweep_sections.h"

namespace {

// When the two guides come closer than this at a station, the station becomes a single point
// instead of shrunken copies.
constexpr double kGuidesMeet = 0.001;
// Least distance between the two base contact points; BuildStation divides by that distance.
constexpr double kNoWidth = 1e-7;
constexpr double kInwardStep = 0.01;
// The samples are taken at i / 399, so both ends of the guide, 0 and 1, are among them.
constexpr int32_t kSpeedSamples = 400;
constexpr int32_t kFewStations = 20;
// The points of a circle or ellipse made a B-spline for stretching.
constexpr int32_t kSampledPoints = 49;
// The sewing of the solid's sheets.
constexpr double kSolidStitch = 0.1;

// The static_cast rests on the category test. Null and entities that are no curves both give null,
// so callers need only one check.
CurveClass* AsCurve(EntData* e) {
    return e != nullptr && e->GetCategory() == ENT_CATEGORY_CURVE ? static_cast<CurveClass*>(e)
                                                                  : nullptr;
}

bool Interrupted() { return gRunState.interruptCode == kInterruptCode; }

// A frame as three unit axes.
struct Frame {
    // FrameToFrame uses the transpose as the inverse, so the axes must be unit length and square
    // to each other before they are passed there.
    Pt3D x, y, z;
};

// The rigid transform that carries `from` at o1 onto `to` at o2 (row vectors: p' = p M).
Matrix3D FrameToFrame(const Pt3D& o1, const Frame& from, const Pt3D& o2, const Frame& to) {
    const Pt3D f[3] = {from.x, from.y, from.z};
    const Pt3D t[3] = {to.x, to.y, to.z};
    Matrix3D m;
    const auto get = [](const Pt3D& p, int k) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double sum = 0.0;
            // Entry (r, c) sums, over the three axes, component r of the old axis times component
            // c of the new one. With from.x = (1,0,0) and to.x = (0,1,0) the first axis adds 1 to
            // m[0][1], so a step along X becomes a step along Y.
            for (int k = 0; k < 3; ++k)
                sum += get(f[k], r) * get(t[k], c);
            m.m[r][c] = sum;
        }
    for (int c = 0; c < 3; ++c) {
        double moved = 0.0;
        // The rotation alone would move o1 as well; the last row makes up the difference so that
        // o1 lands exactly on o2. Without a rotation, o1 = (1,0,0) and o2 = (5,0,0) give a shift
        // of 4 in X.
        for (int r = 0; r < 3; ++r)
            moved += get(o1, r) * m.m[r][c];
        m.m[3][c] = get(o2, c) - moved;
    }
    m.SetType(MATRIX_GENERAL);
    return m;
}

const Frame kWorld{Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};

// Tests the type alone, so a circle whose angle is not 360 also answers true. StretchedCircle
// turns that one down and CopySections goes on with a sampled spline.
bool IsFullConic(EntData* e) {
    if (e == nullptr)
        return false;
    if (e->IsType(QEN_CIRCLE))
        return true;
    return e->IsType(QEN_ELLIPSE) != 0;
}

// A B-spline through points along the curve (closed when the curve is).
EntData* SampledSpline(EntData* curve) {
    CurveClass* c = AsCurve(curve);
    if (c == nullptr)
        return nullptr;
    Pt3D points[kSampledPoints];
    for (int32_t i = 0; i < kSampledPoints; ++i)
        if (c->Evaluate(2, static_cast<double>(i) / (kSampledPoints - 1), &points[i], nullptr) != 1)
            return nullptr;
    // The last sample is replaced by the first, so rounding in the evaluation cannot leave a small
    // gap in a closed section.
    if (c->IsClosed())
        points[kSampledPoints - 1] = points[0];
    BSplClass* spline = nullptr;
    return SetBSplineFromPoints(points, kSampledPoints, 1, &spline) == 1 ? spline : nullptr;
}

// A full circle in the frame's coordinates whose plane holds the Z axis, stretched by v along
// Z: the exact ellipse. Null when the circle does not qualify.
EntData* StretchedCircle(EntData* e, double v) {
    if (!e->IsType(QEN_CIRCLE))
        return nullptr;
    auto* circle = static_cast<CircleClass*>(e);
    if (circle->Angle != 360.0)
        return nullptr;
    Pt3D n = circle->Normal;
    // The normal must be square to Z, or the stretch would also tilt the circle's plane. The test
    // on v is written as a negation so that NaN is refused too, and it guards the 1 / v below.
    if (!n.Normalize() || std::fabs(n.z) > 1e-6 || !(v > 0.0))
        return nullptr;
    const double r = circle->Radius;
    // The stretch is about the plane z = 0, so the centre's height grows by v along with the
    // radius.
    const Pt3D centre(circle->Center.x, circle->Center.y, circle->Center.z * v);
    // The first axis always runs across the guides (its radius r v, the other r), so the copies
    // of every station start alike.
    EllipseParams params;
    params.Center = centre;
    params.Normal = n;
    // With r = 2 and v = 3 the axis along Z is 6 long and the ratio 1/3 gives back 2 for the
    // other. With v below 1 the ratio exceeds 1, and this axis is then the shorter one.
    params.MajorAxis = Pt3D(0, 0, r * v);
    params.Ratio = 1.0 / v;
    return EllipseClass::EllipseClassFromParams(params);
}

void DeleteTemporary(EntData* e) {
    if (e == nullptr)
        return;
    LinkMgr::UnlinkEntity(e, 0, 0);
    delete e;
}

// The section copies for one station: scaled by v about q1 (option 0), or stretched by v along
// the base frame's Z only.
void CopySections(int16_t option, qenList* sections, qenList* out, double v, const Pt3D& q1,
                  const Frame& base) {
    // Scaling about q1 keeps the contact with guide 1 in place. With q2 10 away and v = 1.5, q2
    // moves to 15 away and the section grows by half in every direction.
    if (option == 0) {
        const Matrix3D scale = SweepXform_ScaleAbout(q1, v);
        for (int32_t i = 0; i < sections->GetCount(); ++i)
            if (EntData* copy = static_cast<EntData*>(sections->GetItem(i))->CloneTransformed(&scale))
                out->Append(copy);
        return;
    }
    // The stretch is simple only along a world axis. The copy is therefore moved so that q1 is the
    // origin and the line from q1 to q2 is Z, stretched there, and moved back.
    const Matrix3D toWorld = FrameToFrame(q1, base, Pt3D(), kWorld);
    const Matrix3D back = FrameToFrame(Pt3D(), kWorld, q1, base);
    Matrix3D stretch;
    stretch.m[2][2] = v;
    stretch.SetType(MATRIX_GENERAL);
    for (int32_t i = 0; i < sections->GetCount(); ++i) {
        auto* section = static_cast<EntData*>(sections->GetItem(i));
        EntData* copy = section->CloneTransformed(&toWorld);
        if (copy == nullptr)
            continue;
        // A circle stretched in one direction is no longer a circle, so the copy is replaced by a
        // curve that can hold the new shape before any stretching is done.
        if (IsFullConic(copy)) {
            EntData* stretched = StretchedCircle(copy, v);
            EntData* replaced = stretched ? stretched : SampledSpline(copy);
            delete copy;
            copy = replaced;
            if (copy == nullptr)
                continue;
            // The ellipse was built with v already in it; only the sampled spline still has the
            // unstretched shape.
            if (stretched == nullptr)
                SweepXform_Apply(copy, stretch);
        } else {
            SweepXform_Apply(copy, stretch);
        }
        SweepXform_Apply(copy, back);
        out->Append(copy);
    }
}

// The tangent may be null, as BuildStation passes it for guide 2 when only the point is needed.
bool Tangent(EntData* guide, double t, Pt3D* point, Pt3D* tangent) {
    CurveClass* c = AsCurve(guide);
    return c != nullptr && c->Evaluate(2, t, point, tangent) == 1;
}

// Fills one station; 0 when the base contact points coincide (the station stays empty).
int16_t BuildStation(GuideStations* s, int16_t option, qenList* sections, double t,
                     const Frame& base, const Pt3D& q1, const Pt3D& q2, qenList* out) {
    Pt3D p1, t1, p2;
    if (!Tangent(s->guide1, t, &p1, &t1))
        return 0;
    // In mode 5 equal parameters on the two guides need not lie opposite each other, so the
    // partner is the point of guide 2 nearest to p1. In the other modes both guides are read at
    // the same t.
    if (s->mode == 5) {
        Pt3D tangent;
        double u = 0.0;
        AsCurve(s->guide2)->ClosestPoint(0, p1, &p2, &tangent, &u);
    } else if (!Tangent(s->guide2, t, &p2, nullptr)) {
        return 0;
    }
    if (Distance(p1, p2) < kGuidesMeet) {
        if (EntData* point = PointClass::PointClassAt(&p1))
            out->Append(point);
        return 1;
    }
    Frame station;
    // Z runs from guide 1 to guide 2, and X is the tangent of guide 1 with its part along Z
    // removed by the two cross products. A tangent (1,0,1) with Z = (0,0,2) gives Y = (0,2,0) and
    // X = (4,0,0), made unit length at the end.
    station.x = t1;
    station.z = p2 - p1;
    station.y = station.z.Cross(station.x);
    // The tangent points along the line between the guides and gives no usable Y. A tangent taken
    // 0.01 further inward stands in, at 0.99 for t = 1 and at 0.01 for t = 0, so the parameter
    // stays on the guide. The station's origin stays at p1.
    if (station.y.Length() < 1e-6) {
        Pt3D at;
        Tangent(s->guide1, t > 0.5 ? t - kInwardStep : t + kInwardStep, &at, &station.x);
        station.y = station.z.Cross(station.x);
    }
    station.x = station.y.Cross(station.z);
    station.y = station.z.Cross(station.x);
    station.x.Normalize();
    station.y.Normalize();
    station.z.Normalize();
    const double width = Distance(q1, q2);
    if (width < kNoWidth)
        return 0;
    // Guides 15 apart over a base width of 10 give a factor of 1.5. Since q2 lies on the base
    // frame's Z axis, this factor brings it onto p2 once the copies are carried, while q1 goes to
    // p1.
    CopySections(option, sections, out, Distance(p1, p2) / width, q1, base);
    const Matrix3D carry = FrameToFrame(q1, base, p1, station);
    // Everything in the list is moved, so out must be empty when the station is begun;
    // BuildStations gives each station a list of its own.
    for (int32_t i = 0; i < out->GetCount(); ++i)
        SweepXform_Apply(static_cast<EntData*>(out->GetItem(i)), carry);
    return 1;
}

// The station list of a group as wires for a cap: the copies themselves.
bool IsPointStation(const qenList& copies) {
    return copies.GetCount() == 1 && static_cast<EntData*>(copies.GetItem(0))->IsType(QEN_POINT);
}

void ShowSolidFailed() {
    IStringRef text(kTwoRailSolidFailedText);
    IStringRef title(kTwoRailSolidFailedTitle);
    AlertBox(kMessageBoxOk, text.Text(), title.Text());
}

}  // namespace

// Frees the groups before the copies they were made from. guide1 and guide2 are left alone, since
// they can be the caller's entities; a reversed copy is held by reversedGuide2.
GuideStations::~GuideStations() {
    for (int32_t i = 0; i < groups.GetCount(); ++i)
        DeleteTemporary(static_cast<EntData*>(groups.GetItem(i)));
    groups.RemoveAll(0, 0);
    for (qenList& list : copies) {
        for (int32_t i = 0; i < list.GetCount(); ++i)
            DeleteTemporary(static_cast<EntData*>(list.GetItem(i)));
        list.RemoveAll(0, 0);
    }
}

// Measures each section against the guide and keeps the nearest, the first one winning a tie. The
// foot and the unit tangent are then taken on the guide at the point nearest to that contact.
int16_t GuideSweep_FindContact(EntData* guide, qenList* sections, Pt3D* foot, Pt3D* tangent,
                               Pt3D* contact, double* distance) {
    double best = 100000.0;
    Pt3D q;
    for (int32_t i = 0; sections != nullptr && i < sections->GetCount(); ++i) {
        Pt3D onGuide, onSection;
        double d = -1.0;
        CurveCurveMinDistance(guide, static_cast<EntData*>(sections->GetItem(i)), &onGuide,
                              &onSection, &d);
        // d starts at -1, so a measurement that leaves it untouched is passed over rather than
        // taken as a contact.
        if (d >= 0.0 && d < best) {
            best = d;
            q = onSection;
        }
    }
    *contact = q;
    *distance = best;
    double t = 0.0;
    if (CurveClass* c = AsCurve(guide))
        c->ClosestPoint(0, q, foot, tangent, &t);
    tangent->Normalize();
    return 1;
}

// Finds where each contact lies on its guide by parameter: both at the start 1, both at the end 2,
// only guide 2 at its end 3, only guide 1 at its end 4, else 0. BuildStation acts on 5 alone.
int16_t GuideSweep_BaseMode(EntData* guide1, EntData* guide2, const Pt3D& foot1,
                            const Pt3D& foot2) {
    CurveClass* g1 = AsCurve(guide1);
    CurveClass* g2 = AsCurve(guide2);
    if (g1 == nullptr || g2 == nullptr)
        return 0;
    Pt3D near, tangent;
    double x = 0.0, y = 0.0;
    g1->ClosestPoint(0, foot1, &near, &tangent, &x);
    g2->ClosestPoint(0, foot2, &near, &tangent, &y);
    int16_t mode = 0;
    if (x < 0.0001 && y < 0.0001)
        mode = 1;
    else if (x > 0.999 && y > 0.999)
        mode = 2;
    else if (y > 0.999)
        mode = 3;
    else if (x > 0.999)
        mode = 4;
    // Reached only when no end matched: contacts at 0 and 0.5 give 0 on open guides and 5 if
    // either is closed, while closed guides touched at both starts keep mode 1.
    if (mode == 0 && (g1->IsClosed() || g2->IsClosed()))
        mode = 5;
    return mode;
}

// Keeps the stations ascending and apart. The array must already hold a sorted first and last
// value, because a t outside them finds no gap and is dropped.
void GuideSweep_InsertStation(double t, double* stations, int32_t* count, int32_t capacity) {
    // One slot stays free: at most capacity - 1 stations are held, and further ones are dropped
    // silently.
    if (*count + 1 >= capacity)
        return;
    for (int32_t i = 0; i < *count; ++i)
        if (std::fabs(stations[i] - t) < kStationSpacing)
            return;
    for (int32_t k = 0; k + 1 < *count; ++k) {
        if (!(stations[k] < t && t < stations[k + 1]))
            continue;
        // The tail moves up from its end so that nothing is overwritten. Adding 0.25 to 0, 0.5, 1
        // shifts 1 and then 0.5, giving 0, 0.25, 0.5, 1.
        for (int32_t j = *count; j > k + 1; --j)
            stations[j] = stations[j - 1];
        stations[k + 1] = t;
        ++*count;
        return;
    }
}

// Puts stations where the length of guide 1's derivative turns from rising to falling or back,
// since evenly spread ones could miss such places. Samples that cannot be evaluated are skipped,
// and the next is compared with the last good one.
void GuideSweep_StationsFromGuide(EntData* guide1, double* stations, int32_t* count,
                                  int32_t capacity) {
    double last = 0.0;
    int trend = 0;
    bool havePrevious = false;
    double previous = 0.0;
    int32_t taken = 0;
    for (int32_t i = 0; i < kSpeedSamples; ++i) {
        const double t = static_cast<double>(i) / (kSpeedSamples - 1);
        Pt3D point, derivative;
        if (!GEI_CurvePointAt(guide1, t, &point, &derivative))
            continue;
        const double speed = derivative.Length();
        if (havePrevious) {
            ++taken;
            double d = speed - previous;
            // Tiny differences count as level, so rounding noise on an even guide does not produce
            // turns.
            if (std::fabs(d) < 1e-6)
                d = 0.0;
            // The first difference only sets the trend; otherwise the start of the guide would
            // count as a turn.
            if (taken == 1)
                trend = d > 0.0 ? 1 : (d < 0.0 ? -1 : 0);
            if ((d > 0.0 && trend <= 0) || (d < 0.0 && trend >= 0)) {
                // Each turn adds itself and the middle of the stretch since the last one. A single
                // turn found at 0.4 adds 0.2 and 0.4, and the closing step after the loop adds
                // 0.7.
                GuideSweep_InsertStation((last + t) / 2.0, stations, count, capacity);
                GuideSweep_InsertStation(t, stations, count, capacity);
                trend = d > 0.0 ? 1 : -1;
                last = t;
            } else if (d == 0.0) {
                // After a level stretch the next rise or fall counts as a turn, even in the
                // direction it had before.
                trend = 0;
            }
        }
        previous = speed;
        havePrevious = true;
    }
    if (last != 0.0)
        GuideSweep_InsertStation((last + 1.0) / 2.0, stations, count, capacity);
    if (*count < kFewStations)
        for (int k = 1; k <= 19; ++k)
            if (k != 10)
                GuideSweep_InsertStation(0.05 * k, stations, count, capacity);
}

int16_t GuideSweep_BuildStations(EntData* guide1, EntData* guide2, qenList* sections,
                                 int16_t option, GuideStations* out) {
    if (out == nullptr || AsCurve(guide1) == nullptr || AsCurve(guide2) == nullptr ||
        sections == nullptr || sections->GetCount() == 0)
        return 0;
    out->guide1 = guide1;
    out->guide2 = guide2;
    Pt3D c1, t1, q1, c2, t2, q2;
    double d1 = 0.0, d2 = 0.0;
    GuideSweep_FindContact(guide1, sections, &c1, &t1, &q1, &d1);
    GuideSweep_FindContact(guide2, sections, &c2, &t2, &q2, &d2);
    Pt3D n;
    // Sections without a common plane, or with a normal of no length, use the tangent of guide 1
    // as their direction.
    if (!CurveList_GetPlaneNormal(sections, &n) || !n.Normalize())
        n = t1;
    if (n.Dot(t1) < 0.0)
        n.Negate();
    const double a = n.Dot(t1), b = n.Dot(t2);
    // The guides run against each other, so equal parameters would pair opposite ends. A reversed
    // clone takes the place of guide 2, and the caller's guide keeps its direction.
    if ((a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0)) {
        Matrix3D identity;
        out->reversedGuide2.reset(guide2->CloneTransformed(&identity));
        CurveClass* reversed = AsCurve(out->reversedGuide2.get());
        if (reversed == nullptr)
            return 0;
        reversed->Reverse(0);
        out->guide2 = reversed;
    }
    // The mode must be found after the reversal, because a contact at the start of guide 2 lies at
    // the end of the reversed copy.
    out->mode = GuideSweep_BaseMode(out->guide1, out->guide2, c1, c2);
    Frame base;
    // Built in the same order as the station frames, with n in the place of the tangent. Both then
    // have the same handedness, and carrying the copies cannot mirror them.
    base.z = q2 - q1;
    base.y = base.z.Cross(n);
    base.x = base.y.Cross(base.z);
    base.y = base.z.Cross(base.x);
    base.x.Normalize();
    base.y.Normalize();
    base.z.Normalize();
    out->params[0] = 0.0;
    out->params[1] = 0.5;
    out->params[2] = 1.0;
    out->count = 3;
    // Two straight guides have no turns of speed to look for and keep the three stations 0, 0.5
    // and 1.
    if (!(guide1->IsType(QEN_LINE) && out->guide2->IsType(QEN_LINE)))
        GuideSweep_StationsFromGuide(guide1, out->params, &out->count, kStationRoom);
    for (int32_t i = 0; i < out->count; ++i) {
        if (Interrupted())
            return 0;
        // The answer is not needed: a station that could not be built leaves its list empty and
        // gets no group below.
        BuildStation(out, option, sections, out->params[i], base, q1, q2, &out->copies[i]);
    }
    int32_t used = out->count;
    // On closed guides the station at 1 repeats the one at 0, so it gets no group. Its copies stay
    // in the list and are freed with the rest.
    if (AsCurve(out->guide1)->IsClosed() && AsCurve(out->guide2)->IsClosed()) {
        out->closed = true;
        --used;
    }
    for (int32_t i = 0; i < used; ++i) {
        if (out->copies[i].GetCount() == 0)
            continue;
        if (GroupClass* group = Group_FromEntities(&out->copies[i]))
            out->groups.Append(group);
    }
    return 1;
}

// Tries the skin without a guide, then along guide 1, then along guide 2, and stops at the first
// success. Only the last try gets the caller's report flag, so an early failure that a later try
// makes good is not announced.
int16_t GuideSweep_SkinStations(ASurfClass* surface, GuideStations* stations, int16_t report) {
    if (surface == nullptr || stations == nullptr || stations->groups.GetCount() < 2)
        return 0;
    if (stations->closed)
        surface->OptionValue[1] = 2;
    if (GEI_SkinSurface(&stations->groups, nullptr, surface, 0) == 1)
        return 1;
    qenList guide;
    guide.Append(stations->guide1);
    if (GEI_SkinSurface(&stations->groups, &guide, surface, 0) == 1)
        return 1;
    qenList other;
    other.Append(stations->guide2);
    return GEI_SkinSurface(&stations->groups, &other, surface, report) == 1 ? 1 : 0;
}

// Skins the stations, covers the open ends and sews the sheets into one body. The solid is given a
// body only after the sewing has succeeded.
int16_t GuideSweep_MakeSolid(EntData* solid, GuideStations* stations) {
    if (solid == nullptr || stations == nullptr)
        return 0;
    // The skin and the caps are surfaces of this rebuild alone.
    std::unique_ptr<ASurfClass> skin(new ASurfClass());
    skin->Dimension[0] = 0.0;
    skin->Dimension[1] = 0.0;
    skin->Dimension[2] = 1.0;
    skin->Dimension[3] = 0.0;
    std::vector<std::unique_ptr<ASurfClass>> caps;
    // The kernel's own reports stay quiet: the one message says that no solid was made.
    const int16_t reporting = GEI_GetErrorReporting();
    // Every path from here must reach the call that restores the setting, so failures set made to
    // false instead of returning.
    GEI_SetErrorReporting(0);
    bool made = GuideSweep_SkinStations(skin.get(), stations, 0) == 1;
    // A closed skin has no open ends to cover.
    if (made && !stations->closed) {
        // The first and the last station that hold copies; a station that shrank to a point
        // needs no cap.
        int32_t first = -1, last = -1;
        for (int32_t i = 0; i < stations->count; ++i)
            if (stations->copies[i].GetCount() > 0) {
                if (first < 0)
                    first = i;
                last = i;
            }
        for (int32_t end : {first, last}) {
            if (end < 0 || IsPointStation(stations->copies[end]))
                continue;
            caps.emplace_back(new ASurfClass());
            if (GEI_CoverCurvesToSurface(&stations->copies[end], caps.back().get()) != 1) {
                made = false;
                break;
            }
        }
    }
    if (made) {
        std::vector<BodyData*> sheets;
        sheets.push_back(GEI_GetEntity(skin.get()));
        for (const auto& cap : caps)
            sheets.push_back(GEI_GetEntity(cap.get()));
        HealOptions options;
        options.stitchTolerance = kSolidStitch;
        options.geometryBuildTolerance = 0.0;
        options.checkResult = 1;
        std::vector<BodyData*> healed;
        const int16_t result = GEI_HealBodies(sheets, &healed, options);
        made = result == 1 && !healed.empty();
        // The solid takes the first healed body. Any others, and all of them after a failed
        // sewing, are deleted here.
        for (size_t i = 0; i < healed.size(); ++i) {
            if (made && i == 0)
                GEI_SetEntity(solid, healed[0], 0);
            else
                GEI_DeleteAcisEntity(healed[i]);
        }
        if (!made)
            Log::Info(result == -1 ? "The two-rail sweep's sheets do not close into a solid."
                                   : "The two-rail sweep's sheets could not be sewn into a "
                                     "valid solid.");
    }
    GEI_SetErrorReporting(reporting);
    if (!made)
        ShowSolidFailed();
    return made ? 1 : 0;
}

// The stations live only for this call, and their destructor frees the copies and groups on every
// way out. An owner that is neither a surface nor a solid gives 0, as do stations that cannot be
// built.
int16_t SurfRegen_FromGuideCurves(EntData* owner, EntData* guide1, EntData* guide2,
                                  qenList* sections, int16_t option) {
    if (owner == nullptr)
        return 0;
    GuideStations stations;
    if (!GuideSweep_BuildStations(guide1, guide2, sections, option, &stations))
        return 0;
    if (owner->IsType(QEN_ASURFACE))
        return GuideSweep_SkinStations(static_cast<ASurfClass*>(owner), &stations, 1);
    if (owner->IsType(QEN_SOLID))
        return GuideSweep_MakeSolid(owner, &stations);
    return 0;
}
