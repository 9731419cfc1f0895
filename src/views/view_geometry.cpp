// Geometry seen in the current view: view bounds, segment meetings, point-in-outline tests, view
// rectangles and the chaining of segments.
#include "views/view_geometry.h"

#include <cmath>
#include <utility>
#include <vector>

#include "document/draw_target.h"
#include "math/matrix3d.h"
#include "math/plane_geometry.h"
#include "math/point_geometry.h"
#include "views/view_class.h"

namespace {

// Start of a box before any point has widened it, and a distance beyond any met.
constexpr double kBoundsStart = 1e12;
constexpr double kFarAway = 1e12;

// Into the current view's coordinates; without a current view the point stays as it is.
void ProjectIntoCurrentView(int32_t n, Pt3D* points) {
    // Changes the points in place, so callers pass copies or their own output array.
    if (gCurrentView)
        gCurrentView->ProjectPoints(n, points, 0);
}

// The point comes by value, so projecting it leaves the caller's array alone. Minimum and maximum
// are tested independently, because the first point after a reset must set both.
void WidenBounds(Pt3D point, int16_t flags, Pt3D* min, Pt3D* max) {
    if (flags & BOUNDS_IN_VIEW)
        ProjectIntoCurrentView(1, &point);
    if (point.x < min->x) min->x = point.x;
    if (point.y < min->y) min->y = point.y;
    if (point.z < min->z) min->z = point.z;
    if (point.x > max->x) max->x = point.x;
    if (point.y > max->y) max->y = point.y;
    if (point.z > max->z) max->z = point.z;
}

bool StartBounds(bool hasPoints, int32_t n, int16_t reset, Pt3D* min, Pt3D* max) {
    // Refused input returns before the reset, so with no points the box keeps its earlier contents
    // even when a reset was asked for.
    if (!hasPoints || n < 1 || !min || !max)
        return false;
    // The box starts inside out, so the first point replaces all six values. Without a reset the
    // old box is widened, which lets several arrays share one box.
    if (reset) {
        min->Set(kBoundsStart, kBoundsStart, kBoundsStart);
        max->Set(-kBoundsStart, -kBoundsStart, -kBoundsStart);
    }
    return true;
}

} // namespace

// ---- bounds ---------------------------------------------------------------------------------

void Pt3DArrayBounds(const Pt3D* points, int32_t n, int16_t reset, int16_t flags, Pt3D* min,
                     Pt3D* max) {
    if (!StartBounds(points != nullptr, n, reset, min, max))
        return;
    for (int32_t i = 0; i < n; ++i)
        WidenBounds(points[i], flags, min, max);
}

void DPt3DArrayBounds(const DPt3D* points, int32_t n, int16_t reset, int16_t flags, Pt3D* min,
                      Pt3D* max) {
    if (!StartBounds(points != nullptr, n, reset, min, max))
        return;
    for (int32_t i = 0; i < n; ++i)
        WidenBounds(Pt3D(&points[i]), flags, min, max);
}

// ---- segments -------------------------------------------------------------------------------

int16_t Seg3DIntersect(const Pt3D* points, Pt3D* out, double* params, int16_t mode,
                       int16_t unbounded) {
    // points holds two segments, 0-1 and 2-3. Modes other than SEGMENTS_IN_VIEW are passed on as
    // they are, and the current view is not used.
    if (mode != SEGMENTS_IN_VIEW)
        return Seg3DIntersectInPlane(points, out, params, mode, unbounded != 0) ? 1 : 0;
    if (!points)
        return 0;
    // On a miss in view mode, out holds the start of the first segment, so the return value alone
    // tells whether the segments met.
    if (out)
        *out = points[0];
    // The meeting is found on x and y of the points in view coordinates; the point is taken
    // at the same parameter on the first segment in model space.
    Pt3D q[4] = {points[0], points[1], points[2], points[3]};
    ProjectIntoCurrentView(4, q);
    double st[2] = {0.0, 0.0};
    if (!Seg3DIntersectInPlane(q, nullptr, st, 3, unbounded != 0))
        return 0;
    if (out)
        Pt3DLerp(st[0], &points[0], &points[1], out);
    if (params) {
        params[0] = st[0];
        params[1] = st[1];
    }
    return 1;
}

// Points are taken in pairs, each pair a segment. Every pass looks for the free end nearest to the
// end of segment b, moves that segment to follow it, turned round if needed, and draws it. The
// caller's array is reordered in place.
int16_t ChainSegments(Pt3D* points, int32_t n) {
    if (!points)
        return 0;
    for (int32_t b = 0; b + 4 < n; b += 2) {
        const Pt3D e = points[b + 1];
        double best = kFarAway;
        int32_t bestIndex = -1;
        for (int32_t s = b + 2; s < n - 1; s += 2) {
            for (int32_t k = s; k <= s + 1; ++k) {
                const double d = Pt3DGetDistance(&points[k], &e, nullptr);
                // The strict comparison lets the first of equally near ends win, so the result
                // depends on the order of the input.
                if (d < best) {
                    best = d;
                    bestIndex = k;
                }
            }
        }
        if (bestIndex < 0)
            continue;
        // Starts lie at an even offset from b and ends at an odd one: with b = 2, index 6 is a
        // start and index 7 the end of the segment at 6.
        const bool isStart = ((bestIndex - b) % 2) == 0;
        const int32_t s = isStart ? bestIndex : bestIndex - 1;
        if (isStart) {
            // When the nearest segment already follows, s equals b + 2 and both swaps change
            // nothing.
            std::swap(points[b + 2], points[s]);
            std::swap(points[b + 3], points[s + 1]);
        } else {
            // Swap the end first: when s is b + 2 the pair is simply reversed in place.
            Pt3D p2 = points[b + 2], p3 = points[b + 3];
            Pt3D fs = points[s], fe = points[s + 1];
            points[s + 1] = p2;
            points[s] = p3;
            points[b + 2] = fe;
            points[b + 3] = fs;
        }
        Pt3D seg[2];
        seg[0] = points[b + 2];
        seg[1] = points[b + 3];
        DrawOut().Polyline(2, seg, nullptr, 2);
    }
    return 1;
}

// ---- outlines and rectangles ----------------------------------------------------------------

int16_t PointInPolygon3D(Pt3D p, const Pt3D* normal, const Pt3D* points, int32_t n) {
    if (!points || n < 1)
        return 0;
    Matrix3D m;
    if (normal) {
        // With a normal, point and outline are turned together until the normal lies along z, so
        // the test can work on x and y alone.
        m = RotationToZ(*normal);
        p = TransformPoint(&p, &m);
    } else if (gCurrentView) {
        // Only the outline is transformed in this case; p is compared as given and so has to be in
        // view coordinates already.
        m = gCurrentView->viewMatrix;
    }
    std::vector<Pt3D> outline(points, points + n);
    TransformPoints(n, outline.data(), &m);
    double minX = kBoundsStart, minY = kBoundsStart, maxX = -kBoundsStart, maxY = -kBoundsStart;
    for (const Pt3D& q : outline) {
        if (q.x < minX) minX = q.x;
        if (q.y < minY) minY = q.y;
        if (q.x > maxX) maxX = q.x;
        if (q.y > maxY) maxY = q.y;
    }
    // Points outside the bounding box are settled here. A point exactly on the border of the box
    // goes on to the crossing count.
    if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY)
        return 0;
    const double w = std::fabs(maxX - minX);
    Pt3D seg[4];
    seg[0] = p;
    // The ray runs towards positive x. As p lies within the box, three widths carry its end beyond
    // the right side.
    seg[1] = Pt3D(p.x + 3.0 * w, p.y, p.z);
    constexpr int kStored = 10;
    Pt3D stored[kStored];
    int storedCount = 0;
    int32_t crossings = 0;
    for (int32_t i = 0; i < n; ++i) {
        seg[2] = outline[static_cast<size_t>(i)];
        // The modulo joins the last point to the first, so the outline need not repeat its start.
        seg[3] = outline[static_cast<size_t>((i + 1) % n)];
        Pt3D hit;
        if (!Seg3DIntersectInPlane(seg, &hit, nullptr, 3, false))
            continue;
        bool seen = false;
        // A ray through a corner meets both edges there at the same point, which is counted once.
        for (int k = 0; k < storedCount && !seen; ++k)
            seen = Pt3DIsEqual(&hit, &stored[k]) != 0;
        if (seen)
            continue;
        if (storedCount < kStored)
            stored[storedCount++] = hit;
        ++crossings;
    }
    if (crossings == 0)
        return 0;
    // An odd number of crossings means inside: for a square from 0 to 10 and p = (5, 5), the ray
    // ends at x = 35 and crosses only the side x = 10.
    return (crossings % 2) ? 1 : 0;
}

// out needs room for five points: the four corners and the first one again, which closes the
// outline. They are in view coordinates, or as given without a current view.
int16_t ViewRectangleFromCorners(const Pt3D* c1, const Pt3D* c2, Pt3D* out) {
    if (!c1 || !c2 || !out)
        return 0;
    out[0] = *c1;
    // A placeholder, so that the three points projected together are all defined; the corner found
    // below replaces it.
    out[1] = Pt3D(0, 0, 0);
    out[2] = *c2;
    if (gCurrentView)
        gCurrentView->ProjectPoints(3, out, 0);
    Pt3D up(out[2].x, out[2].y + 1.0, out[2].z);
    // Dropping the first corner onto the vertical line through the opposite one gives the second
    // corner, and onto the horizontal line the fourth. Corners (0, 0) and (4, 3) give (4, 0) and
    // (0, 3).
    ProjectPointOnLine(&out[0], &out[2], &up, &out[1]);
    Pt3D across(out[2].x + 1.0, out[2].y, out[2].z);
    ProjectPointOnLine(&out[0], &out[2], &across, &out[3]);
    out[4] = out[0];
    return 1;
}
