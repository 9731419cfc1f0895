// Inference: alignment lines through the points the cursor met before (inference points and
// the tool's trail) at the preferred angles, vertical lines, the tangent and perpendicular of
// the align line, axis locks while X, Y or Z is held, and the intersections of these lines with
// each other and with the curve under the cursor. The cursor snaps onto them with kind 18.
#include <algorithm>
#include <cmath>

#include "curves/circles/circle_curve_intersect.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "curves/curve_utils.h"
#include "curves/line_class.h"
#include "document/ent_data.h"
#include "drafting/poly_class.h"
#include "input/draft_asst.h"
#include "input/draft_asst_internal.h"
#include "math/matrix3d.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {
// Applied to each coordinate separately, in world units.
constexpr double kSameTol = 1e-6;
// The candidate array has one slot more than this, which takes the overflow.
constexpr int kMaxCandidates = 4;
constexpr int kMaxCollected = 47;

// Dereferences without a test, so the public methods call Create or check gSCData before they
// reach it.
SCData& D() { return *gSCData; }
// The settings block the preferences own.
const DraftAsstSettings& S() { return PREFS_DraftAsstSettings(); }

bool Same(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < kSameTol && std::fabs(a.y - b.y) < kSameTol &&
           std::fabs(a.z - b.z) < kSameTol;
}

// Pixel offsets of a point from the cursor.
void PixelOffset(int16_t x, int16_t y, const Pt3D& p, int32_t* dx, int32_t* dy) {
    int16_t px = 0, py = 0;
    gCurrentView->WorldToScreen(p.x, p.y, p.z, &px, &py);
    *dx = px - x;
    *dy = py - y;
}

// Under the cursor: both offsets at most the aperture.
bool UnderCursor(int16_t x, int16_t y, const Pt3D& p) {
    int32_t dx = 0, dy = 0;
    PixelOffset(x, y, p, &dx, &dy);
    return std::abs(dx) <= S().aperture && std::abs(dy) <= S().aperture;
}

// The ray counts as a full line, so a hit behind the point is accepted too, and n need not have
// unit length. From (0,0,10) along (0,0,-1) to the plane z = 0 the factor is -10 / -1 = 10, giving
// the origin. A ray parallel to the plane returns false and leaves out unwritten.
bool RayPlane(const Pt3D& point, const Pt3D& dir, const Pt3D& planePoint, const Pt3D& n,
              Pt3D* out) {
    const double a = n.Dot(dir);
    if (std::fabs(a) < 1e-12)
        return false;
    *out = point + dir * (n.Dot(planePoint - point) / a);
    return true;
}

struct Frame {
    Pt3D x{1, 0, 0}, y{0, 1, 0}, n{0, 0, 1};
};
// Without a work plane the world axes from the defaults stand in.
Frame WorkFrame() {
    Frame f;
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&f.x);
        gWorkPlane->GetYAxis(&f.y);
        gWorkPlane->GetNormal(&f.n);
    }
    return f;
}

// Foot of the perpendicular from p on the endless line through a. Dividing by the squared length
// lets dir have any length: p (3,4,0), a at the origin and dir (2,0,0) give 6 / 4 = 1.5 and the
// foot (3,0,0). A direction of no length gives a itself.
Pt3D Foot(const Pt3D& p, const Pt3D& a, const Pt3D& dir) {
    const double len = dir.LengthSq();
    if (len < 1e-24)
        return a;
    return a + dir * ((p - a).Dot(dir) / len);
}

// A line from its base point a to the foot b near the cursor; distance is what decides between
// rivals.
struct Candidate {
    int16_t code = 0;
    double angle = 0.0;
    Pt3D a, b;
    double distance = 0.0;
};

// The reference is the cursor's place on the plane in use. It changes from point to point and must
// be set before a candidate is added.
struct CandidateList {
    Candidate line[kMaxCandidates + 1];
    int count = 0;
    Pt3D reference;
    bool verticalAllowed = true;
};

// The limit is strict: 45 and 49 count as the same angle, 45 and 50 do not.
bool SameAngle(double a, double b) {
    const double d = a - b;
    return std::fabs(d) < 5.0 || std::fabs(d - 180.0) < 5.0;
}

// Candidates with about the same angle or the same base point compete, and the one whose line
// passes nearer to the reference stays. On a tie the earlier one is kept.
void AddCandidateLine(CandidateList& list, const Pt3D& a, const Pt3D& b, double angle,
                      int16_t code) {
    Candidate c;
    c.a = a;
    c.b = b;
    c.angle = angle;
    c.code = code;
    c.distance = (Foot(list.reference, a, b - a) - list.reference).Length();
    for (int i = 0; i < list.count; ++i) {
        if (SameAngle(list.line[i].angle, angle) || Same(list.line[i].a, a)) {
            if (c.distance < list.line[i].distance)
                list.line[i] = c;
            return;
        }
    }
    // With the list full, the candidate lands in the spare slot and the count stays, so it is
    // never read.
    list.line[std::min(list.count, kMaxCandidates)] = c;
    if (list.count < kMaxCandidates)
        ++list.count;
}

// The direction in the work plane of an angle in degrees.
Pt3D AngleDirection(const Frame& f, double angle) {
    // The axis cases avoid a rotation and its rounding; the comparisons are exact.
    if (angle == 0.0 || angle == 180.0)
        return f.x;
    if (angle == 90.0 || angle == -90.0)
        return f.y;
    // The half sum of the axes is shorter than a unit vector, which does no harm because Foot
    // allows for the length.
    if (angle == 45.0 || angle == 225.0)
        return (f.x + f.y) * 0.5;
    if (angle == -45.0 || angle == 135.0)
        return (f.y - f.x) * 0.5;
    Matrix3D rotation;
    const Pt3D origin;
    MakeAxisRotation(&origin, f.n, angle, &rotation);
    Pt3D d = f.x;
    TransformVectors(1, &d, &rotation);
    return d;
}

// The line of the list through P nearest to R; R moves onto its foot. True when the foot lies
// under the cursor.
bool NearestAngleLine(int16_t x, int16_t y, const double* angles, int count, const Pt3D& p,
                      Pt3D* r, double* angle) {
    if (count <= 0)
        return false;
    const Frame f = WorkFrame();
    double best = 1e12;
    bool any = false;
    Pt3D bestFoot;
    for (int i = 0; i < count; ++i) {
        // Nearness is judged in world units from r, and the aperture test in pixels comes only
        // after the best line is chosen. Equal distances keep the earlier angle in the list.
        const Pt3D foot = Foot(*r, p, AngleDirection(f, angles[i]));
        const double d = (foot - *r).Length();
        if (d < best) {
            best = d;
            bestFoot = foot;
            *angle = angles[i];
            any = true;
        }
    }
    if (!any)
        return false;
    *r = bestFoot;
    // By now r has moved onto the foot even if the result is false, so a caller that needs the old
    // r must pass a copy.
    int32_t dx = 0, dy = 0;
    PixelOffset(x, y, bestFoot, &dx, &dy);
    return std::abs(dx) < S().aperture && std::abs(dy) < S().aperture;
}

// The view ray through the cursor point.
Pt3D CursorPoint() { return D().feedback.point; }
Pt3D ViewDir() { return gCurrentView->ViewDirection(); }

// Steps 1 and 2 of a point's alignment: R in the plane through P parallel to the work plane,
// and the vertical line through P.
bool ReferenceAndVertical(int16_t x, int16_t y, CandidateList& list, const Pt3D& p, Pt3D* r) {
    const Frame f = WorkFrame();
    // Fails when the view runs parallel to the work plane; the point then gives no candidate at
    // all.
    if (!RayPlane(CursorPoint(), ViewDir(), p, f.n, r))
        return false;
    list.reference = *r;
    if (list.verticalAllowed) {
        Pt3D rv;
        // A plane with normal f.x contains the direction f.n, so the vertical line through p lies
        // in it and can be met by the view ray.
        if (RayPlane(CursorPoint(), ViewDir(), p, f.x, &rv)) {
            list.reference = rv;
            Pt3D on = rv;
            if (gWorkPlane)
                gWorkPlane->ProjectAlongAxis(4, &p, &on);
            else
                on = Foot(rv, p, f.n);
            if (DraftAsst::IsWithinAperture(x, y, on))
                AddCandidateLine(list, p, on, kVerticalAngle, kLineVertical);
        }
    }
    return true;
}

void AlignFromPoints(int16_t x, int16_t y, CandidateList& list) {
    SCData& d = D();
    for (int16_t i = 0; i < d.inferenceCount; ++i) {
        const Pt3D p = d.inferencePoints[i];
        // A base point under the cursor would give a line of next to no length, with no useful
        // direction.
        if (UnderCursor(x, y, p))
            continue;
        Pt3D r;
        if (!ReferenceAndVertical(x, y, list, p, &r))
            continue;
        double angle = 0.0;
        if (NearestAngleLine(x, y, S().alignAngles, S().alignCount, p, &r, &angle))
            AddCandidateLine(list, p, r, angle, kLineAngle);
    }
}

void AlignFromTrail(int16_t x, int16_t y, CandidateList& list) {
    SCData& d = D();
    for (int32_t i = 0; i < d.trailCount; ++i) {
        const Pt3D p = d.trail[i];
        if (UnderCursor(x, y, p)) {
            // Snaps to the trail point. CursorPoint reads this same field, so the trail points
            // that follow are measured from here.
            d.feedback.point = p;
            continue;
        }
        Pt3D r;
        if (!ReferenceAndVertical(x, y, list, p, &r))
            continue;
        double angle = 0.0;
        // Only the newest trail point, the last in the array, is also tried at the creation
        // angles.
        if (i == d.trailCount - 1 && S().creationCount > 0) {
            // Both searches start from the same r, hence the copies. If both succeed, they share
            // the base point p and AddCandidateLine keeps the nearer line.
            Pt3D rc = r;
            if (NearestAngleLine(x, y, S().creationAngles, S().creationCount, p, &rc, &angle))
                AddCandidateLine(list, p, rc, angle, kLineAngle);
        }
        if (S().alignCount > 0) {
            Pt3D ra = r;
            if (NearestAngleLine(x, y, S().alignAngles, S().alignCount, p, &ra, &angle))
                AddCandidateLine(list, p, ra, angle, kLineAngle);
        }
    }
}

// The point of a line under the cursor: the view ray meets the plane holding the line and the
// view's horizontal axis (its vertical one for a horizontal line); its foot on the line.
bool PointOnLineUnderCursor(const Pt3D& p0, const Pt3D& dir, Pt3D* out) {
    // The first two rows of the inverse view matrix are the horizontal and vertical directions of
    // the view in world space.
    Pt3D horizontal(gCurrentView->viewInverse.m[0][0], gCurrentView->viewInverse.m[0][1],
                    gCurrentView->viewInverse.m[0][2]);
    Pt3D vertical(gCurrentView->viewInverse.m[1][0], gCurrentView->viewInverse.m[1][1],
                  gCurrentView->viewInverse.m[1][2]);
    Pt3D n = dir.Cross(horizontal);
    // The cross product vanishes for a line parallel to the view's horizontal, so the vertical
    // takes over.
    if (n.Length() < 0.0001)
        n = dir.Cross(vertical);
    // Fails for a direction of no length, where both cross products are zero.
    if (!n.Normalize())
        return false;
    Pt3D hit;
    if (!RayPlane(CursorPoint(), ViewDir(), p0, n, &hit))
        return false;
    *out = Foot(hit, p0, dir);
    return true;
}

void AlignFromAlignLine(int16_t x, int16_t y, CandidateList& list) {
    SCData& d = D();
    const Pt3D p0 = d.alignLine[0];
    int32_t dx = 0, dy = 0;
    PixelOffset(x, y, p0, &dx, &dy);
    // Too close to the contact point to tell a direction: offsets of 3 and 2 pixels stop here, 3
    // and 3 go on.
    if (std::abs(dx) + std::abs(dy) <= 5)
        return;
    const Frame f = WorkFrame();
    // Entry 1 and entry 2 hold points, so the base is subtracted to get the directions back. One
    // that equals the base is skipped.
    for (int k = 1; k <= 2; ++k) {
        Pt3D dir = d.alignLine[k] - p0;
        if (dir.LengthSq() < 1e-24)
            continue;
        Pt3D b;
        if (!PointOnLineUnderCursor(p0, dir, &b) || !DraftAsst::IsWithinAperture(x, y, b))
            continue;
        Pt3D unit = dir;
        unit.Normalize();
        list.reference = CursorPoint();
        // The angle field receives the dot product with the x axis here, not degrees, and the code
        // tells which of the two directions it was. Both lines start at p0, so at most the nearer
        // one stays in the list.
        AddCandidateLine(list, p0, b, unit.Dot(f.x), static_cast<int16_t>(kLineVertical + k));
    }
}

// X, Y or Z held: the cursor locks to the axis line through the nearest inference or trail
// point, at any distance.
bool AxisLock() {
    int axis = 0;
    // Virtual key codes of X, Y and Z. With several held, X goes before Y and Y before Z.
    if (DraftAsst_KeyDown(88))
        axis = 1;
    else if (DraftAsst_KeyDown(89))
        axis = 2;
    else if (DraftAsst_KeyDown(90))
        axis = 3;
    SCData& d = D();
    if (!axis || (d.inferenceCount == 0 && d.trailCount == 0))
        return false;
    const Frame f = WorkFrame();
    double best = 1e9;
    Pt3D bestPoint, bestBase;
    bool any = false;
    auto consider = [&](const Pt3D& p) {
        Pt3D r;
        // The vertical axis does not lie in the plane parallel to the work plane, so Z uses the
        // plane with normal f.x, which contains it.
        if (!RayPlane(CursorPoint(), ViewDir(), p, axis == 3 ? f.x : f.n, &r))
            return;
        const Pt3D along = axis == 1 ? f.x : axis == 2 ? f.y : f.n;
        const Pt3D on = Foot(r, p, along);
        const double dist = (on - r).Length();
        // Strictly nearer wins, so on a tie the earlier point stays, and inference points come
        // before the trail.
        if (dist < best) {
            best = dist;
            bestPoint = on;
            bestBase = p;
            any = true;
        }
    };
    for (int16_t i = 0; i < d.inferenceCount; ++i)
        consider(d.inferencePoints[i]);
    for (int32_t i = 0; i < d.trailCount; ++i)
        consider(d.trail[i]);
    if (!any)
        return false;
    // Written only after the search, because consider takes the view ray from this same field.
    d.feedback.point = bestPoint;
    d.feedback.kind = SNAP_INFERENCE;
    if (axis == 3)
        DraftAsst::AddInferenceLine(bestBase, bestPoint, kLineVertical, 0.0);
    else
        DraftAsst::AddInferenceLine(bestBase, bestPoint, kLineAngle, axis == 1 ? 0.0 : 90.0);
    return true;
}

// The meeting point of the first two lines, taken when it lies under the cursor.
bool IntersectInferenceLines(int16_t x, int16_t y, const Pt3D* points) {
    // Closest points of two endless lines in space, with s and t as the factors along them. Only
    // the first two pairs are read, so points must hold at least four entries. For (0,0)-(1,0) and
    // (2,-1)-(2,1) in one plane, den is 4, s is 2 and t is 0.5, and both give (2,0).
    const Pt3D d1 = points[1] - points[0];
    const Pt3D d2 = points[3] - points[2];
    const Pt3D w = points[0] - points[2];
    const double a = d1.Dot(d1), b = d1.Dot(d2), c = d2.Dot(d2);
    const double dd = d1.Dot(w), e = d2.Dot(w);
    const double den = a * c - b * b;
    // Parallel lines make the denominator vanish; the limit grows with the lengths so that long
    // directions are judged alike.
    if (std::fabs(den) < 1e-18 * std::max(1.0, a * c))
        return false;
    const double s = (b * e - c * dd) / den;
    const double t = (a * e - b * dd) / den;
    const Pt3D p1 = points[0] + d1 * s;
    const Pt3D p2 = points[2] + d2 * t;
    // Squared, so the lines must pass within 0.01 of each other. Both factors at zero means that
    // they only share their base point, which is no new intersection.
    if ((p1 - p2).LengthSq() >= 0.0001 || (s == 0.0 && t == 0.0))
        return false;
    if (DraftAsst::IsWithinAperture(x, y, p1))
        D().feedback.point = p1;
    return true;
}

void KeepNearestLine(int16_t x, int16_t y) {
    SCData& d = D();
    int nearest = 0;
    // Squared pixels: offsets 3 and 4 give 25. If no line is below this start value, the first one
    // is kept.
    int32_t best = 100000;
    for (int16_t i = 0; i < d.lines.count; ++i) {
        int32_t dx = 0, dy = 0;
        PixelOffset(x, y, d.lines.second[i], &dx, &dy);
        const int32_t dist = dx * dx + dy * dy;
        if (dist < best) {
            best = dist;
            nearest = i;
        }
    }
    // The kept line moves to slot 0 before the count drops to 1; the entries behind it are then
    // ignored.
    d.lines.first[0] = d.lines.first[nearest];
    d.lines.second[0] = d.lines.second[nearest];
    d.lines.angle[0] = d.lines.angle[nearest];
    d.lines.code[0] = d.lines.code[nearest];
    d.lines.count = 1;
}

bool IntersectLineWithCurve(int16_t x, int16_t y, const Pt3D* points, int count) {
    SCData& d = D();
    EntData* target = d.hitTarget[0];
    if (!target)
        return false;
    const double width = std::fabs(gCurrentView->viewMax.x - gCurrentView->viewMin.x);
    for (int i = 0; i + 1 < count; i += 2) {
        Pt3D u = points[i + 1] - points[i];
        if (!u.Normalize())
            continue;
        // Created on first need and kept in the shared record, so later calls only assign new
        // points to it.
        if (!d.scratchLine) {
            d.scratchLine = new (std::nothrow) LineClass();
            if (!d.scratchLine)
                return false;
        }
        // A segment of one view width to each side of the base point stands in for the endless
        // line.
        const Pt3D ends[2] = {points[i] - u * width, points[i] + u * width};
        d.scratchLine->AssignPts(ends, 2);
        if (!target->IsType(QEN_LINE) && !target->IsType(QEN_CIRCLE))
            GEI_RebuildCurveEntity(d.scratchLine);
        Pt3D hits[kCurveIntersectCapacity];
        int32_t n = 0;
        IntersectCurveCurve(d.scratchLine, target, 0, hits, &n);
        // The reported count is capped at the capacity of the array before it is used as a limit.
        for (int32_t k = 0; k < std::min<int32_t>(n, kCurveIntersectCapacity); ++k)
            if (DraftAsst::IsWithinAperture(x, y, hits[k])) {
                // The first hit inside the aperture is taken, not the nearest one.
                d.feedback.point = hits[k];
                return true;
            }
    }
    return false;
}
}  // namespace

bool DraftAsst_ClosestPointOnPolygon(EntData* polygon, const Pt3D& to, Pt3D* out,
                                     Pt3D* direction) {
    if (!polygon || !polygon->DPts || polygon->NumDPts < 1)
        return false;
    double best = 1e300;
    for (int32_t i = 0; i < polygon->NumDPts; ++i) {
        const Pt3D a(&polygon->DPts[i]);
        // The last point is paired with itself, which keeps the index inside the array and lets a
        // single point work. Such a segment has no length and gets t = 0.
        const Pt3D b(&polygon->DPts[std::min(i + 1, polygon->NumDPts - 1)]);
        const Pt3D ab = b - a;
        double t = ab.LengthSq() > 0.0 ? (to - a).Dot(ab) / ab.LengthSq() : 0.0;
        // Keeps the result on the segment: from (0,0) to (10,0), the point (12,5) gives t = 1.2,
        // cut to 1, and so the end (10,0).
        t = std::clamp(t, 0.0, 1.0);
        const Pt3D p = a + ab * t;
        const double dist = (p - to).LengthSq();
        // At a shared corner both segments are equally near; the earlier one stays and supplies
        // the direction.
        if (dist < best) {
            best = dist;
            *out = p;
            if (direction) {
                *direction = ab;
                direction->Normalize();
            }
        }
    }
    return true;
}

// Does nothing while inference is off, and a point already listed is neither added again nor moved
// to the end.
void DraftAsst::AddInferencePoint(const Pt3D& point) {
    if (!Create() || gSCData->inferenceOn == 0)
        return;
    SCData& d = D();
    for (int16_t i = 0; i < d.inferenceCount; ++i)
        if (Same(d.inferencePoints[i], point))
            return;
    // The oldest point sits first and makes room when the array is full, so the order stays oldest
    // to newest.
    if (d.inferenceCount == kMaxInferencePoints) {
        std::copy(d.inferencePoints + 1, d.inferencePoints + kMaxInferencePoints, d.inferencePoints);
        --d.inferenceCount;
    }
    d.inferencePoints[d.inferenceCount++] = point;
}

void DraftAsst::AddCentre(const Pt3D& point) {
    if (!Create())
        return;
    SCData& d = D();
    // A repeated centre must stop here: its mark is on the screen already, and drawing it again
    // would invert it away.
    for (int16_t i = 0; i < d.centreCount; ++i)
        if (Same(d.centres[i], point))
            return;
    if (d.centreCount == kMaxCentres) {
        // The second drawing removes the oldest mark. It has to come before the shift, which
        // overwrites the point.
        DrawMark(d.centres[0], SNAP_CENTRE_MARK);
        std::copy(d.centres + 1, d.centres + kMaxCentres, d.centres);
        --d.centreCount;
    }
    d.centres[d.centreCount++] = point;
    DrawMark(point, SNAP_CENTRE_MARK);
}

// Returns 1 only when the line was added to the count. A line with exactly the angle of a listed
// one is refused, whatever its base point.
int16_t DraftAsst::AddInferenceLine(const Pt3D& a, const Pt3D& b, int16_t code, double angle) {
    if (!Create())
        return 0;
    InferenceLines& lines = D().lines;
    for (int16_t i = 0; i < lines.count; ++i)
        if (lines.angle[i] == angle)
            return 0;
    // When full, the line goes to the slot behind the last counted one, so the arrays need
    // kMaxInferenceLines + 1 entries.
    const int16_t slot = std::min<int16_t>(lines.count, kMaxInferenceLines);
    lines.first[slot] = a;
    lines.second[slot] = b;
    lines.code[slot] = code;
    lines.angle[slot] = angle;
    if (lines.count >= kMaxInferenceLines)
        return 0;
    ++lines.count;
    return 1;
}

void DraftAsst::SetAlignLine(const Pt3D& point, const Pt3D& d1, const Pt3D& d2) {
    if (!Create())
        return;
    // Stored as three points, the base and one further point along each direction.
    D().alignLine[0] = point;
    D().alignLine[1] = point + d1;
    D().alignLine[2] = point + d2;
    D().alignLineSet = 1;
}

void DraftAsst::SetAlignLineFromHit() {
    if (!Create())
        return;
    SCData& d = D();
    // Cleared first, so that every early return below leaves no align line from a previous hit.
    d.alignLineSet = 0;
    if (d.inferenceOn != 1 || d.feedback.kind == SNAP_CENTRE || !d.effectiveSnap[SNAP_TANGENT])
        return;
    EntData* target = d.hitTarget[0];
    const Pt3D p0 = d.feedback.point;
    if (auto* curve = dynamic_cast<CurveClass*>(target)) {
        Pt3D nearest, tangent, normal, origin;
        double t = 0.0;
        curve->ClosestPoint(0, p0, &nearest, &tangent, &t);
        GetCurvePlane(target, &normal, &origin);
        // The tangent crossed with the plane normal is the perpendicular within the plane of the
        // curve.
        SetAlignLine(p0, tangent, tangent.Cross(normal));
        return;
    }
    if (target && target->IsType(QEN_POLYGON)) {
        Pt3D nearest, tangent, normal;
        if (!DraftAsst_ClosestPointOnPolygon(target, p0, &nearest, &tangent))
            return;
        static_cast<PolyClass*>(target)->GetNormal(&normal);
        SetAlignLine(p0, tangent, tangent.Cross(normal));
        return;
    }
    EntData* hit = d.hitEntity[0];
    // On a face there is no tangent. The zero first direction is skipped in AlignFromAlignLine, so
    // only feedback.second can give a line.
    if (hit && (hit->IsType(QEN_SOLID) || hit->IsType(QEN_ASURFACE)) &&
        d.feedback.kind == SNAP_FACE)
        SetAlignLine(p0, Pt3D(), d.feedback.second);
}

int16_t DraftAsst::Infer(int16_t x, int16_t y, int32_t* /*best*/) {
    if (!gSCData || !gCurrentView)
        return 0;
    SCData& d = D();
    // A held axis key overrides all other inference; without a usable base point the search goes
    // on as usual.
    if (AxisLock())
        return 1;
    CandidateList list;
    list.reference = d.feedback.point;
    const Frame f = WorkFrame();
    // Looking almost straight along the normal, within about 0.8 degrees for unit vectors, a
    // vertical line shrinks to a point on the screen.
    list.verticalAllowed = !(d.inPlaneOnly || std::fabs(ViewDir().Dot(f.n)) > 0.9999);
    if (d.effectiveSnap[SNAP_TANGENT] && d.alignLineSet)
        AlignFromAlignLine(x, y, list);
    if (d.effectiveSnap[SNAP_INFERENCE]) {
        if (d.inferenceCount > 0)
            AlignFromPoints(x, y, list);
        if (d.trailCount > 0)
            AlignFromTrail(x, y, list);
    }
    if (list.count == 0)
        return 0;
    Pt3D collected[kMaxCollected + 1];
    int count = 0;
    bool accepted = false;
    for (int i = 0; i < list.count; ++i) {
        const Candidate& c = list.line[i];
        // AddInferenceLine may refuse a candidate, and then neither the cursor nor the collected
        // points change. The lines are not emptied here, so those left from before still block
        // equal angles.
        if (AddInferenceLine(c.a, c.b, c.code, c.angle) && count < kMaxCollected - 1) {
            // Each accepted line overwrites the point, so the last one decides unless an
            // intersection below replaces it.
            d.feedback.point = c.b;
            d.feedback.kind = SNAP_INFERENCE;
            collected[count++] = c.a;
            collected[count++] = c.b;
            accepted = true;
        }
    }
    // Each line adds two points, so more than 2 means at least two lines.
    if (count > 2) {
        if (IntersectInferenceLines(x, y, collected))
            d.lines.intersectionShown = 1;
        else
            KeepNearestLine(x, y);
    }
    // One line is enough here, but an intersection already found between the lines takes
    // precedence over the curve.
    if (!d.lines.intersectionShown && count > 1 && IntersectLineWithCurve(x, y, collected, count))
        d.lines.intersectionShown = 1;
    return accepted ? SNAP_INFERENCE : 0;
}
