// CPClass: work-plane frames, the working frame that follows the view, plane coordinates,
// projections onto the plane and along its axes, and the current-work-plane global.
#include "workplane/cp_class.h"

#include "math/point_geometry.h"
#include "model/body_entity.h"
#include "views/view_class.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

// Gives each work plane two frames: the base frame as it was set, and a working frame on which
// coordinates, projections and tests are computed. UpdateWorkingFrame derives the second from the
// first and the current view, so it has to run again after the view changes; SetBaseFrame calls it
// itself. ProjectToPlane goes along the view direction and checks the result in pixels, falling
// back on a stepwise search when the pixel does not match. The shown flag's mirror and the last
// search's step count are shared by all planes.
CPClass* gWorkPlane = nullptr;

namespace {

// The last flag given to SetShown; newly made planes start with it.
uint8_t gShownMirror = 0;
int32_t gLastSearchSteps = 0;

// Compared with the cosine between the view direction and the plane's normal: below it the plane
// is within about 0.006 degrees of being seen edge-on.
constexpr double kEdgeOnCosine = 0.0001;
constexpr double kPixelTolerance = 2.0;


// The view the plane math projects through: the current view, else the window's view.
const ViewClass* ProjectingView() { return gCurrentView ? gCurrentView : gMainView; }

struct Pixel {
    double x = 0.0, y = 0.0;
};

Pixel PixelOf(const ViewClass* view, const Pt3D& p) {
    Pixel px;
    view->WorldToPixelF(&p, &px.x, &px.y);
    return px;
}

// Tests each axis by itself, not the distance: pixels 1.9 apart both ways match, although they are
// about 2.7 apart.
bool Within(const Pixel& a, const Pixel& b) {
    return std::fabs(a.x - b.x) < kPixelTolerance && std::fabs(a.y - b.y) < kPixelTolerance;
}

double PixelDistance(const Pixel& a, const Pixel& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// One search of the pixel matching: steps from A along the working axes towards the target
// pixel, keeping the best point B and its pixel distance.
struct PixelSearch {
    const ViewClass* view;    // the current view (pixels)
    const ViewClass* main;    // the window's main view (view-plane lengths)
    Pixel target;
    Pt3D xAxis, yAxis;
    int32_t steps = 0;

    // Walks from a and answers the best point found, or the given b when no step improves on
    // *best. Because *best is read and written through the pointer, a later search accepts only
    // steps better than all earlier ones unless the caller resets it.
    Pt3D Run(Pt3D a, Pt3D b, double factor, double* best) {
        steps = 0;
        for (;;) {
            // Bounds a walk that keeps improving without reaching the target; the count then stays
            // at the limit.
            if (++steps > CPClass::kMaxSearchSteps) {
                steps = CPClass::kMaxSearchSteps;
                return b;
            }
            const Pixel pa = PixelOf(view, a);
            // The step length is the view-plane distance between the target and the present pixel,
            // so steps shrink as the walk closes in; factor shortens them further.
            Pt3D t, s;
            main->PixelToViewF(target.x, target.y, &t);
            main->PixelToViewF(pa.x, pa.y, &s);
            const double length = factor * Pt3DDistance(&t, &s);
            const Pt3D dx = Pt3DScaleToLength(&xAxis, length);
            const Pt3D dy = Pt3DScaleToLength(&yAxis, length);
            const Pt3D candidates[4] = {(a - dx), (a + dy), (a + dx), (a - dy)};
            double d[4];
            for (int i = 0; i < 4; ++i)
                d[i] = PixelDistance(PixelOf(view, candidates[i]), target);
            // A candidate is taken only when it beats the best distance and is strictly nearer
            // than the other three. A tie ends the walk: distances 5, 5, 9, 9 with a best of 10
            // take none.
            int taken = -1;
            for (int i = 0; i < 4 && taken < 0; ++i) {
                bool smallest = d[i] < *best;
                for (int j = 0; j < 4 && smallest; ++j)
                    if (j != i && !(d[i] < d[j]))
                        smallest = false;
                if (smallest)
                    taken = i;
            }
            if (taken < 0)
                return b;
            b = candidates[taken];
            *best = d[taken];
            if (Within(PixelOf(view, b), target))
                return b;
            a = b;
        }
    }
};

// The glyph outline in plane units, drawn as one open polyline: an arrow along X, one along Y.
const Pt3D kGlyphOutline[CPClass::kGlyphPointCount] = {
    Pt3D(-1, 1, 0),  Pt3D(4, 1, 0),    Pt3D(4, 1.5, 0), Pt3D(8, 0, 0),   Pt3D(4, -1.5, 0),
    Pt3D(4, -1, 0),  Pt3D(-1, -1, 0),  Pt3D(-1, 4, 0),  Pt3D(-1.5, 4, 0), Pt3D(0, 5, 0),
    Pt3D(1.5, 4, 0), Pt3D(1, 4, 0),    Pt3D(1, -1, 0),
};

} // namespace

// Starts on the world XY plane with the working frame equal to the base frame; the view is not
// consulted here, so a plane seen edge-on gets its replacement axes only at the next
// UpdateWorkingFrame.
CPClass::CPClass(uint8_t kind) : baseX(1, 0, 0), baseY(0, 1, 0), baseNormal(0, 0, 1), baseOrigin(0, 0, 0) {
    SetType(QEN_CPLANE);
    SetSubType(kind);
    Header.shown = 0;  // drawn only through its glyph
    baseNormal = Cross(baseX, baseY);
    workX = baseX;
    workY = baseY;
    workNormal = baseNormal;
    workOrigin = baseOrigin;
    shown = gShownMirror;
    AssignPts(kGlyphOutline, kGlyphPointCount);
}

// The Y axis follows from the other two as normal x X: X (1, 0, 0) and normal (0, 0, 1) give (0,
// 1, 0). The vectors are stored as given, without normalising them.
CPClass::CPClass(const Pt3D& origin, const Pt3D& xAxis, const Pt3D& normal) : CPClass(kScratchPlane) {
    SetBaseFrame(origin, xAxis, Cross(normal, xAxis), normal);
}

// Takes over frames and transforms only; the subtype, shown flag and glyph stay this plane's own.
// The working frame is copied too rather than derived again from the view.
void CPClass::CopyFrom(const CPClass* other) {
    if (!other || other == this)
        return;
    baseX = other->baseX;
    baseY = other->baseY;
    baseNormal = other->baseNormal;
    baseOrigin = other->baseOrigin;
    workX = other->workX;
    workY = other->workY;
    workNormal = other->workNormal;
    workOrigin = other->workOrigin;
    transform1 = other->transform1;
    transform2 = other->transform2;
}

// This and the next three getters read the working frame, so for a plane seen edge-on the axes are
// those of the view plane, not the base ones. A null out is allowed and is returned as it came.
Pt3D* CPClass::GetXAxis(Pt3D* out) const {
    if (out)
        *out = workX;
    return out;
}

Pt3D* CPClass::GetYAxis(Pt3D* out) const {
    if (out)
        *out = workY;
    return out;
}

Pt3D* CPClass::GetNormal(Pt3D* out) const {
    if (out)
        *out = workNormal;
    return out;
}

Pt3D* CPClass::GetOrigin(Pt3D* out) const {
    if (out)
        *out = workOrigin;
    return out;
}

void CPClass::SetBaseFrame(const Pt3D& origin, const Pt3D& xAxis, const Pt3D& yAxis,
                           const Pt3D& normal) {
    baseOrigin = origin;
    baseX = xAxis;
    baseY = yAxis;
    baseNormal = normal;
    UpdateWorkingFrame();
}

void CPClass::SetShown(uint8_t flag) {
    shown = flag;
    gShownMirror = flag;
}

uint8_t CPClass::GetShownMirror() { return gShownMirror; }

// Clears only the shared values; existing planes keep their own shown flag.
void CPClass::ResetShared() {
    gShownMirror = 0;
    gLastSearchSteps = 0;
    SetDimOffPlane(false);
}

int32_t CPClass::GetLastSearchSteps() { return gLastSearchSteps; }

void CPClass::UpdateWorkingFrame() {
    const ViewClass* view = gCurrentView;
    // Without a view the cosine counts as 1, which selects the base frame and keeps the edge-on
    // branch from using a null view.
    const double a = view ? Dot(view->ViewDirection(), baseNormal) : 1.0;
    if (std::fabs(a) >= kEdgeOnCosine) {
        workX = baseX;
        workY = baseY;
        workNormal = baseNormal;
    } else {
        // Seen edge-on: work in the view plane instead.
        Pt3D n = view->ViewDirection();
        Pt3D o, x;
        // The view's X direction in world space is the difference of two converted points, which
        // takes out the view's offset.
        view->ViewToWorld(0, 0, 0, &o);
        view->ViewToWorld(1, 0, 0, &x);
        x.Subtract(o);
        x.Normalize();
        // An X axis parallel to the normal would make the cross product below vanish, so world Y
        // replaces it.
        if (1.0 - std::fabs(Dot(x, n)) < kEdgeOnCosine)
            x.Set(0, 1, 0);
        Pt3D y = Cross(n, x);
        // Unless Y already points along world Z, it is reversed and the normal rebuilt to keep the
        // frame right-handed. With x = (1, 0, 0) and n = (0, 1, 0) the first Y is (0, 0, -1); it
        // becomes (0, 0, 1) and n becomes (0, -1, 0).
        if (Dot(y, Pt3D(0, 0, 1)) < 0.9999) {
            y = Cross(x, n);
            n = Cross(x, y);
        }
        workX = x;
        workY = y;
        workNormal = n;
    }
    // Whichever axes were chosen, the working origin is the base origin.
    workOrigin = baseOrigin;
}

// Sets only the working frame, so the next UpdateWorkingFrame replaces it. Without a view the axes
// stay and only the origin is renewed.
void CPClass::AlignToScreen() {
    const ViewClass* view = gCurrentView;
    if (view) {
        Pt3D p0, p1, p2;
        view->PixelToModel(0, 0, &p0.x, &p0.y, &p0.z);
        view->PixelToModel(100, 0, &p1.x, &p1.y, &p1.z);
        view->PixelToModel(0, 100, &p2.x, &p2.y, &p2.z);
        Pt3D x = p1 - p0;
        x.Normalize();
        Pt3D y = p2 - p0;
        y.Normalize();
        // Pixel rows grow downwards, so the direction is reversed to make Y point up on the
        // screen.
        y.Negate();
        workX = x;
        workY = y;
        workNormal = Cross(x, y);
    }
    workOrigin = baseOrigin;
}

Pt3D* CPClass::ProjectToPlane(const Pt3D* point, Pt3D* out) const {
    gLastSearchSteps = 0;
    // Copied so that out may be the same object as point.
    const Pt3D p(*point);
    const ViewClass* view = ProjectingView();
    const Pt3D d = view ? view->ViewDirection() : Pt3D(0, 0, 1);
    // Without usable views there are no pixels to compare, so the line is simply cut with the
    // plane. For a plane through the origin with normal and direction (0, 0, 1), the point (1, 2,
    // 5) gives t = -5 and (1, 2, 0). A direction parallel to the plane gives t = 0 and leaves the
    // point in place, and coordinates within 1e-6 of zero become exactly zero.
    if (!view || !gMainView || !gMainView->IsValid() || !view->IsValid()) {
        const double nd = Dot(workNormal, d);
        const double t = std::fabs(nd) > 1e-6 ? (Dot(workNormal, workOrigin) - Dot(workNormal, p)) / nd : 0.0;
        Pt3D r(p.x + t * d.x, p.y + t * d.y, p.z + t * d.z);
        if (std::fabs(r.x) <= 1e-6)
            r.x = 0.0;
        if (std::fabs(r.y) <= 1e-6)
            r.y = 0.0;
        if (std::fabs(r.z) <= 1e-6)
            r.z = 0.0;
        *out = r;
        return out;
    }
    const Pixel target = PixelOf(view, p);
    Pt3D q;
    LinePlaneIntersection(&q, &p, &d, &workNormal, &workOrigin);
    // The direct intersection is accepted only if it shows at the point's own pixel; where lines
    // of sight are not parallel, as in perspective, it can land elsewhere.
    if (Within(PixelOf(view, q), target)) {
        *out = q;
        return out;
    }
    PixelSearch search{view, gMainView, target, workX, workY};
    // The first search must improve on the first guess.
    double best = PixelDistance(PixelOf(view, q), target);
    // Up to four searches follow, each run only if the previous one missed the pixel: from the
    // intersection, from the plane's origin, then from the best point with half steps and with
    // three-quarter steps.
    Pt3D r = search.Run(q, q, 1.0, &best);
    int32_t longest = search.steps;
    if (!Within(PixelOf(view, r), target)) {
        r = search.Run(workOrigin, r, 1.0, &best);
        longest = std::max(longest, search.steps);
        if (!Within(PixelOf(view, r), target)) {
            r = search.Run(r, r, 0.5, &best);
            longest = std::max(longest, search.steps);
            if (!Within(PixelOf(view, r), target)) {
                // Resetting the best distance lets the last search accept a first step that leads
                // away from the target, which can free it from a spot where no step improved.
                best = 100000.0;
                r = search.Run(r, r, 0.75, &best);
                longest = std::max(longest, search.steps);
            }
        }
    }
    // Records the longest single search, not the sum; it stays 0 when the intersection was
    // accepted directly.
    gLastSearchSteps = longest;
    *out = r;
    return out;
}

// Each coordinate is the signed distance from the origin to the point's foot on that working axis.
// With origin (1, 0, 0) and X axis (1, 0, 0), the point (-2, 5, 0) has its foot at (-2, 0, 0):
// length 3, pointing against the axis, so the coordinate is -3.
Pt3D* CPClass::WorldToPlane(const Pt3D* point, Pt3D* out) const {
    const Pt3D axes[3] = {workX, workY, workNormal};
    double c[3];
    for (int i = 0; i < 3; ++i) {
        const Pt3D end = workOrigin + axes[i];
        Pt3D foot;
        ProjectPointOnLine(point, &workOrigin, &end, &foot);
        Pt3D f = foot - workOrigin;
        double length = f.Length();
        f.Normalize();
        c[i] = Dot(f, axes[i]) < 0.0 ? -length : length;
    }
    out->Set(c[0], c[1], c[2]);
    return out;
}

Pt3D* CPClass::WorldVectorToPlane(const Pt3D* vector, Pt3D* out) const {
    // WorldToPlane measures from the origin, so adding the origin first cancels it and only the
    // vector itself counts.
    const Pt3D p = workOrigin + *vector;
    return WorldToPlane(&p, out);
}

// Converts a vector: the origin is left out. PlaneToWorldOffset adds it and is the one to use for
// points. The local result lets out and uvw be the same object.
Pt3D* CPClass::PlaneToWorld(const Pt3D* uvw, Pt3D* out) const {
    Pt3D r = Pt3DScaleToLength(&workX, uvw->x);
    r.Add(Pt3DScaleToLength(&workY, uvw->y));
    r.Add(Pt3DScaleToLength(&workNormal, uvw->z));
    *out = r;
    return out;
}

Pt3D* CPClass::PlaneToWorldOffset(const Pt3D* uvw, Pt3D* out) const {
    Pt3D r;
    PlaneToWorld(uvw, &r);
    r.Add(workOrigin);
    *out = r;
    return out;
}

// Moves the point onto a line through reference: modes 1 and 2 along the X and Y axes, 3 along
// their diagonal, 4 along the normal. Mode 0 picks the nearest of X, Y and both diagonals; other
// modes leave the point alone.
void CPClass::ProjectAlongAxis(int16_t mode, const Pt3D* reference, Pt3D* point) const {
    const Pt3D diagonal((workX.x + workY.x) / 2, (workX.y + workY.y) / 2, (workX.z + workY.z) / 2);
    auto foot = [&](const Pt3D& direction) {
        const Pt3D end = *reference + direction;
        Pt3D f;
        ProjectPointOnLine(point, reference, &end, &f);
        return f;
    };
    switch (mode) {
    case 1: *point = foot(workX); return;
    case 2: *point = foot(workY); return;
    case 3: *point = foot(diagonal); return;
    case 4: *point = foot(workNormal); return;
    case 0: break;
    default: return;
    }
    const Pt3D other((workY.x - workX.x) / 2, (workY.y - workX.y) / 2, (workY.z - workX.z) / 2);
    const Pt3D fx = foot(workX), fy = foot(workY), f1 = foot(diagonal), f2 = foot(other);
    const double dx = Pt3DDistance(&fx, point), dy = Pt3DDistance(&fy, point);
    const double d1 = Pt3DDistance(&f1, point), d2 = Pt3DDistance(&f2, point);
    // With the reference at the origin and the point (5, 1) in plane axes, the distances are 1, 5,
    // 2.83 and 4.24, so it moves to (5, 0). When the point equals the reference, all four are 0,
    // no strict comparison holds and it stays.
    Pt3D r = *point;
    if (dx <= dy && dx <= d1 && dx < d2)
        r = fx;
    if (dy <= dx && dy <= d1 && dy < d2)
        r = fy;
    if (d1 <= dy && d1 <= dx && d1 < d2)
        r = f1;
    if (d2 <= dx && d2 <= dy && d2 < d1)
        r = f2;
    *point = r;
}

int16_t CPClass::LiesInPlane(EntData* entity) const {
    if (!entity)
        return 0;
    // The current work plane takes precedence; this object is measured against only when there is
    // none.
    const CPClass* plane = gWorkPlane ? gWorkPlane : this;
    auto distance = [plane](const Pt3D& q) {
        return std::fabs(PointPlaneDistance(&q, &plane->workNormal, &plane->workOrigin));
    };
    constexpr double kTolerance = 0.0001;
    const int16_t category = entity->GetCategory();
    // Surfaces and points are judged by their first point alone; one without points falls through
    // and answers 0.
    if ((category == QEN_SURFACE || category == QEN_POINT) && entity->GetNumPts() > 0 && entity->HasPts()) {
        Pt3D first;
        entity->GetPts(&first, 0);
        return distance(first) < kTolerance ? 1 : 0;
    }
    if (category != ENT_CATEGORY_CURVE)
        return 0;
    // A curve: its points at three fractions, as its own class evaluates them.
    auto* curve = dynamic_cast<BodyEntity*>(entity);
    if (!curve)
        return 0;
    // All three samples have to lie within the tolerance; the first one that does not, or that
    // cannot be evaluated, settles the answer as 0.
    for (double t : {0.25, 0.5, 0.75}) {
        Pt3D p, tangent;
        if (!curve->Evaluate(1, t, &p, &tangent))
            return 0;
        if (distance(p) > kTolerance)
            return 0;
    }
    return 1;
}

// The side of the plane the current view looks at: the sign of the working normal's dot
// product with the view direction (0 without a view). The working frame is left as it is:
// it follows the view where the view changes.
int16_t CPClass::IsFacingView() {
    if (!gCurrentView)
        return 0;
    const double d = workNormal.Dot(gCurrentView->ViewDirection());
    // A plane seen exactly edge-on also gives 0, the same answer as without a view.
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

// The plane's display rectangle is fitted to the view only while a drawing view is being
// edited on a sheet; a plane of the model keeps its size.
void CPClass::FitToView() {}
