// The angular dimension (kind 83): the apex of its two lines, their ordering by the side point
// and the flags that record it, the measured angle, the dimension arc with its extension arc
// and extension lines, the text layout, drawing, explode and transforms.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "curves/line_class.h"
#include "dimensions/dimen_class.h"
#include "document/draw_target.h"
#include "document/links/link_mgr.h"
#include "entities/text_class.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "dimensions/dim_part_steps.h"

namespace {

using dim_parts::MoveAll;

constexpr uint8_t kLinkDimension = 11;
// Nearer to the apex than this, a line's second point gives no usable direction from the apex.
constexpr double kAtApex = 0.001;
// The four bits OrderLines decides. It clears them together before setting new ones, so a stale
// ordering cannot mix with the new one and the other dimension flags survive.
constexpr int16_t kOrderFlags = kDimFlagAngleClockwise | kDimFlagAngleSwapped |
                                kDimFlagAngleReversedA | kDimFlagAngleReversedB;

Pt3D Along(const Pt3D& v, double length) { return Pt3DScaleToLength(v, length); }
Pt3D Unit(const Pt3D& v) {
    Pt3D u = v;
    u.Normalize();
    return u;
}
Pt3D Mid(const Pt3D& a, const Pt3D& b) { return PositionLerp(0.5, a, b); }


// The two lines' meeting point in the plane of the normal, both taken as infinite lines.
bool LinesMeet(const Pt3D q[4], const Pt3D& normal, Pt3D* apex) {
    // With unit directions, across is the sine of the angle between the lines in the plane; below
    // 1e-4 they count as parallel. For a line from (0,0) to (4,0) and one from (3,-1) to (3,5),
    // across is 1 and s is 3, so the apex is (3,0).
    const Pt3D n = Unit(normal);
    const Pt3D a = Unit(q[1] - q[0]), b = Unit(q[3] - q[2]);
    const double across = a.Cross(b).Dot(n);
    if (a.LengthSq() == 0.0 || b.LengthSq() == 0.0 || std::fabs(across) < 1e-4)
        return false;
    const double s = (q[2] - q[0]).Cross(b).Dot(n) / across;
    *apex = q[0] + a * s;
    return std::isfinite(apex->x) && std::isfinite(apex->y) && std::isfinite(apex->z);
}

// Passing null starts at the first link; passing the record found before continues after it.
EntData* ParentAfter(DimenClass& d, LinkRecord* after, LinkRecord** record) {
    EntData* parent = nullptr;
    *record = LinkMgr::FindNextMatching(&d, after, LINK_DIR_TO_PARENT, kLinkDimension, &parent);
    return *record ? parent : nullptr;
}

// The second search starts after the first record, so two links are needed, not one found twice.
// The outputs may be partly filled when the answer is false.
bool BothParents(DimenClass& d, EntData** first, EntData** second) {
    LinkRecord* r1 = nullptr;
    LinkRecord* r2 = nullptr;
    *first = ParentAfter(d, nullptr, &r1);
    *second = *first ? ParentAfter(d, r1, &r2) : nullptr;
    return *first && *second;
}

bool TwoPointLine(EntData* e) { return e && e->IsType(QEN_LINE) && e->Pts && e->NumDefPts == 2; }

Pt3D Rotated(const Pt3D& p, const Pt3D& apex, const Pt3D& axis, double degrees) {
    Matrix3D m;
    MakeAxisRotation(&apex, axis, degrees, &m);
    return TransformPoint(&p, &m);
}

// n arc points from start about the axis through the apex, step degrees apart.
void AppendArc(std::vector<Pt3D>* out, Pt3D p, const Pt3D& apex, const Pt3D& axis, double step,
               int n) {
    // The start point is included, so n points span n - 1 steps; callers divide the whole angle by
    // count - 1 to end exactly on the far side.
    Matrix3D m;
    MakeAxisRotation(&apex, axis, step, &m);
    for (int i = 0; i < n; ++i) {
        out->push_back(p);
        p = TransformPoint(&p, &m);
    }
}

// Whether the point lies inside the quadrilateral, both seen in the plane of the axes.
bool InsideInPlane(const Pt3D& p, const Pt3D box[4], const Pt3D& origin, const Pt3D& x,
                   const Pt3D& y) {
    // Reads the first four corners only, so the five-point layout arrays can be passed as they
    // are.
    double px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        px[i] = (box[i] - origin).Dot(x);
        py[i] = (box[i] - origin).Dot(y);
    }
    const double u = (p - origin).Dot(x), v = (p - origin).Dot(y);
    // Inside (or on the edge of) a convex outline: the same side of every edge.
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const double c = (px[j] - px[i]) * (v - py[i]) - (py[j] - py[i]) * (u - px[i]);
        // A point on the line through an edge lies on neither side and does not vote. The first
        // clear sign sets the side for the rest, so the outline may run either way round.
        if (std::fabs(c) < 1e-12)
            continue;
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

}  // namespace

// ---- apex, normal, value ------------------------------------------------------------------------

bool AngularDimen::GetApex(const DimenClass& d, Pt3D* apex) {
    if (!d.Pts || d.NumDefPts < 4 || !apex)
        return false;
    return LinesMeet(d.Pts, d.GetSettings().PlaneNormal, apex);
}

// Reversed for a clockwise ordering, so that turning from the first line to the second about this
// normal is the positive direction for both the measurement and the arc.
Pt3D AngularDimen::GetNormal(const DimenClass& d) {
    const Pt3D n = Unit(d.GetSettings().PlaneNormal);
    return (d.GetDimFlags() & kDimFlagAngleClockwise) ? -n : n;
}

// Answers between 0 and 180 degrees. Without an apex it answers 0 and leaves the optional points
// unwritten.
double AngularDimen::Measure(const DimenClass& d, Pt3D* points) {
    const Pt3D n = GetNormal(d);
    Pt3D apex;
    if (!GetApex(d, &apex))
        return 0.0;
    Pt3D l[4] = {d.Pts[0], d.Pts[1], d.Pts[2], d.Pts[3]};
    // A line ending at the apex would leave a zero vector to measure from, so its end is carried
    // on past the apex by the line's own vector. For a line from (5,0) to an apex at (0,0) the end
    // becomes (-5,0). Only the copy changes, not the dimension's points.
    if (Pt3DDistance(apex, d.Pts[1]) <= kAtApex)
        l[1] = apex + (d.Pts[1] - d.Pts[0]);
    if (Pt3DDistance(apex, d.Pts[3]) <= kAtApex)
        l[3] = apex + (d.Pts[3] - d.Pts[2]);
    double angle = AngleAroundAxis(&l[1], &apex, &l[3], &n);
    // The smaller of the two angles is kept: 270 becomes 90.
    if (angle > 180.0)
        angle = 360.0 - angle;
    if (points)
        for (int i = 0; i < 4; ++i)
            points[i] = l[i];
    return angle;
}

// ---- ordering -------------------------------------------------------------------------------------

bool AngularDimen::GetParentLines(DimenClass& d, Pt3D* q) {
    // An unlinked dimension has no lines to fetch; this is a success that leaves q as the caller
    // filled it.
    if (!d.Links)
        return true;
    EntData* first = nullptr;
    EntData* second = nullptr;
    if (!BothParents(d, &first, &second))
        return false;
    EntData* lines[2] = {nullptr, nullptr};
    // Resolves each parent through its attach slot to the actual line, which for a solid is one of
    // its edges. All four points are written only when both resolve to two-point lines.
    HVPDim::GetAttachedPoint(d, first, 0, &lines[0]);
    HVPDim::GetAttachedPoint(d, second, 1, &lines[1]);
    if (!TwoPointLine(lines[0]) || !TwoPointLine(lines[1]))
        return false;
    q[0] = lines[0]->Pts[0];
    q[1] = lines[0]->Pts[1];
    q[2] = lines[1]->Pts[0];
    q[3] = lines[1]->Pts[1];
    return true;
}

// Puts the lines in an order and direction such that the angle from the first to the second is the
// sector holding the side point, and records in the flags what was exchanged. On failure q may
// already be changed but the flags are not.
bool AngularDimen::OrderLines(DimenClass& d, EntData* lineA, EntData* lineB, const Pt3D& side,
                              Pt3D* q, bool withFlags) {
    if (!lineA || !lineB || !q)
        return false;
    if (TwoPointLine(lineA) && TwoPointLine(lineB)) {
        q[0] = lineA->Pts[0];
        q[1] = lineA->Pts[1];
        q[2] = lineB->Pts[0];
        q[3] = lineB->Pts[1];
    }
    // The linked lines replace those read above. If neither source supplies points, q keeps what
    // the caller put there, which is how Rebuild passes the current definition points.
    if (!GetParentLines(d, q))
        return false;
    const Pt3D normal = Unit(d.GetSettings().PlaneNormal);
    // Everything is brought into the plane through q[0], which itself stays. The meeting point and
    // the side tests below work in that plane.
    for (int i = 1; i < 4; ++i) {
        Pt3D projected;
        ProjectPointToPlane(&projected, &q[i], &normal, &q[0]);
        q[i] = projected;
    }
    Pt3D apex;
    if (!LinesMeet(q, normal, &apex))
        return false;
    int16_t flags = d.GetDimFlags();
    if (withFlags)
        flags = static_cast<int16_t>(flags & ~kOrderFlags);
    Pt3D dA = Unit(q[1] - q[0]), dB = Unit(q[3] - q[2]);
    // Makes the second direction lie counterclockwise from the first about the normal, so the side
    // tests need to handle one arrangement only.
    if (Unit(dA.Cross(dB)).Dot(normal) < 0.0) {
        std::swap(q[0], q[2]);
        std::swap(q[1], q[3]);
        std::swap(dA, dB);
        flags |= kDimFlagAngleSwapped;
    }
    // Positive to the left of a line, looking along it with the normal up.
    const double sA = (side - q[0]).Dot(Unit(normal.Cross(dA)));
    const double sB = (side - q[2]).Dot(Unit(normal.Cross(dB)));
    // With A along X, B along Y and the normal along Z, a side point at (5,5) gives sA 5 and sB
    // -5: no case applies and the lines stay. At (-5,5) both are positive and A is reversed, at
    // (-5,-5) both lines are, at (5,-5) B is. A side point exactly on a line also leaves them as
    // they are.
    if (sA > 0 && sB > 0) {
        std::swap(q[0], q[1]);
        flags |= kDimFlagAngleReversedA;
    } else if (sA < 0 && sB > 0) {
        std::swap(q[0], q[1]);
        std::swap(q[2], q[3]);
        flags |= kDimFlagAngleReversedA | kDimFlagAngleReversedB;
    } else if (sA < 0 && sB < 0) {
        std::swap(q[2], q[3]);
        flags |= kDimFlagAngleReversedB;
    }
    if (withFlags) {
        // The directions are taken again because the exchanges above changed them. Reversing
        // exactly one line turns the order clockwise; reversing both restores it.
        dA = Unit(q[1] - q[0]);
        dB = Unit(q[3] - q[2]);
        if (Unit(dA.Cross(dB)).Dot(normal) < 0.0)
            flags |= kDimFlagAngleClockwise;
        d.SetDimFlags(flags);
    }
    return true;
}

// ---- rebuild and texts ----------------------------------------------------------------------------

void AngularDimen::InitPoints(DimenClass& d) {
    if (!d.Pts || d.NumDefPts != 4)
        return;
    const double half = Measure(d) / 2.0;
    Pt3D apex;
    if (!GetApex(d, &apex))
        return;
    const DimStdDef& s = d.GetSettings();
    // Measured from the farther line end, so the arc clears both lines. With ends 30 and 40 from
    // the apex, a gap of 1 and a first offset of 10, the radius is 51.
    const double r = std::max(Pt3DDistance(d.Pts[1], apex), Pt3DDistance(d.Pts[3], apex));
    const Pt3D a = d.Pts[1] - apex;
    const Pt3D start = apex + Along(a, r) + Along(a, s.ExtensionGap) + Along(a, s.FirstOffset);
    // Half the angle from the first line puts the text point on the bisector; it serves as the
    // side point too.
    const Pt3D bisector = Rotated(start, apex, s.PlaneNormal, half);
    const Pt3D six[6] = {d.Pts[0], d.Pts[1], d.Pts[2], d.Pts[3], bisector, bisector};
    d.AssignPts(six, 6);
}

// With links, the steps go from the parents' lines to points in the plane to the missing points,
// and only then are the parts refreshed and the texts laid out on the result.
int16_t AngularDimen::Rebuild(DimenClass& d, bool withLinks) {
    if (withLinks) {
        EntData* first = nullptr;
        EntData* second = nullptr;
        if (BothParents(d, &first, &second) && d.Pts && d.NumDefPts > 4) {
            // Works on a copy, because a failed ordering can leave its array half changed. The
            // definition points are replaced only on success.
            std::vector<Pt3D> q(d.Pts, d.Pts + d.NumDefPts);
            // Point 5 is the side point where there is one, so moving the text at point 4 does not
            // switch the measured sector.
            if (OrderLines(d, first, second, d.Pts[5 < d.NumDefPts ? 5 : 4], q.data(), true))
                std::copy(q.begin(), q.end(), d.Pts);
        }
        // Point 0 fixes the plane; the text and side points are projected as well, since the
        // ordering handles the first four only.
        if (d.Pts && d.NumDefPts > 1) {
            const Pt3D n = d.GetSettings().PlaneNormal;
            const Pt3D origin = d.Pts[0];
            for (int32_t i = 1; i < d.NumDefPts; ++i) {
                Pt3D projected;
                ProjectPointToPlane(&projected, &d.Pts[i], &n, &origin);
                d.Pts[i] = projected;
            }
        }
        const int32_t standard = d.GetSettings().Standard;
        // Standards 6 to 8 are turned into 1 before the offsets are read for the initial points.
        if (standard >= 6 && standard <= 8)
            d.SettingsRecord().SetStandard(1);
        InitPoints(d);
    }
    d.RefreshComponents();
    LayoutTexts(d);
    return 1;
}

// The main text comes first because the suffix and prefix are placed from its laid-out corners.
void AngularDimen::LayoutTexts(DimenClass& d) {
    const DimStdDef& s = d.GetSettings();
    double rotation = 0.0;
    if ((s.TextPlacement == kDimTextOver || s.TextPlacement == kDimTextUnder) && d.Pts &&
        d.NumDefPts > 4) {
        Pt3D apex(0, 0, 0);
        GetApex(d, &apex);
        // Text over or under the line follows the arc: the normal crossed with the direction from
        // apex to point 4 is the tangent there. With point 4 to the right of the apex and the
        // normal towards the viewer, the tangent points up. Other placements keep rotation 0.
        const Pt3D radial = Unit(d.Pts[4] - apex);
        rotation = Pt3DDirectionAngle(Unit(s.PlaneNormal.Cross(radial)));
    }
    d.ApplyTextPlacement(rotation);
    PlaceMainText(d);
    PlaceSuffix(d);
    PlacePrefix(d);
}

void AngularDimen::PlaceMainText(DimenClass& d) {
    Pt3D e[5];
    if (!d.Pts || d.NumDefPts < 5 || !d.GetTextBoxExtents(kDimBoxSkipPrefix, e))
        return;
    const DimStdDef& s = d.GetSettings();
    const Pt3D p4 = d.Pts[4];
    const double w = Pt3DDistance(e[3], e[0]);
    // Brings the middle of the box's starting side to half a width before point 4 along the
    // plane's X, which centres the text on the point.
    Pt3D v = (p4 - Along(s.PlaneX, w / 2)) - Mid(e[0], e[1]);
    Pt3D apex;
    if (s.TextPlacement == kDimTextUnder && GetApex(d, &apex)) {
        // Under: centred on point 4, then towards the apex until the edge nearest the arc lies
        // the text offset inside it.
        v = p4 - Mid(e[0], e[2]);
        const Pt3D radial = Unit(p4 - apex);
        double outer = -1e300;
        for (int i = 0; i < 4; ++i)
            outer = std::max(outer, (e[i] + v - apex).Dot(radial));
        const double radius = Pt3DDistance(p4, apex);
        // With a radius of 50, a text offset of 2 and the outermost corner at 53, the text moves 5
        // towards the apex and its outer edge ends at 48.
        v = v - radial * (outer - (radius - s.TextOffset));
    }
    MoveAll(d, v);
}

void AngularDimen::PlaceSuffix(DimenClass& d) {
    TextClass* suffix = d.GetPart(kDimPartSuffix);
    TextClass* main = d.GetPart(kDimPartMain);
    Pt3D c[5];
    if (!suffix || !main || !main->HasPts() || !main->ComputeLayout(c))
        return;
    const double w5 = suffix->GetWidth();
    // The suffix starts at corner 3, where the main text ends.
    suffix->AssignPts(&c[3], 1);
    // The subtype is kept aside and set again after the angle, so turning the suffix leaves it as
    // it was.
    const uint8_t subtype = suffix->Header.subtype;
    suffix->SetAngle(main->GetAngle());
    suffix->SetSubType(subtype);
    suffix->Changed();
    // Shifts all parts back by half the suffix width to keep the whole centred: a suffix 6 wide
    // moves them by 3.
    MoveAll(d, Along(c[0] - c[3], w5 / 2));
    if (std::strstr(suffix->text, "\\P")) {
        const Pt3D back = c[0] - c[3];
        d.SetComponentsMoved(kDimPartSuffix, back.x, back.y, back.z);
    }
}

void AngularDimen::PlacePrefix(DimenClass& d) {
    TextClass* prefix = d.GetPart(kDimPartPrefix);
    TextClass* main = d.GetPart(kDimPartMain);
    Pt3D c[5];
    if (!prefix || !main || !main->HasPts() || !main->ComputeLayout(c))
        return;
    const double w6 = prefix->GetWidth();
    // The prefix begins its own width before the main text, so that it ends where the main text
    // starts.
    const Pt3D at = c[0] - Along(c[3] - c[0], w6);
    prefix->AssignPts(&at, 1);
    const uint8_t subtype = prefix->Header.subtype;
    prefix->SetAngle(main->GetAngle());
    prefix->SetSubType(subtype);
    prefix->Changed();
    // Opposite to the suffix: the parts move forward by half the prefix width. A suffix of 6 and a
    // prefix of 4 together shift the main text back by 3 - 2 = 1.
    MoveAll(d, Along(c[3] - c[0], w6 / 2));
    if (std::strstr(prefix->text, "\\P")) {
        const Pt3D back = c[0] - c[3];
        d.SetComponentsMoved(kDimPartPrefix, back.x, back.y, back.z);
    }
}

// ---- display, drawing, explode --------------------------------------------------------------------

void AngularDimen::ComputeDisplayPoints(DimenClass& d) {
    Pt3D apex;
    if (!d.Pts || d.NumDefPts < 5 || !GetApex(d, &apex))
        return;
    Pt3D l[4];
    const double angle = Measure(d, l);
    const Pt3D n = GetNormal(d);
    const DimStdDef& s = d.GetSettings();
    // Keeps the steps short: 90 degrees over 30 points gives about 3.1 degrees a step, 180 over 60
    // about 3.05.
    const int count = angle > 90.0 ? 60 : 30;
    const Pt3D p4 = d.Pts[4];
    const double radius = Pt3DDistance(p4, apex);
    std::vector<Pt3D> points;
    AppendArc(&points, apex + Along(l[1] - l[0], radius), apex, n, angle / (count - 1), count);
    int extension = 0;
    const double b = AngleAroundAxis(&l[1], &apex, &p4, &n);
    // Point 4 lies beyond the second line, so a further arc runs from that line to it. With an
    // angle of 60 and point 4 at 100, the extra arc covers 40 degrees.
    if (b > angle && b < 180.0) {
        extension = 1;
        const double b2 = AngleAroundAxis(&l[3], &apex, &p4, &n);
        AppendArc(&points, apex + Along(l[3] - l[2], radius), apex, n, b2 / (count - 1), count);
    } else if (b > angle && b > 180.0) {
        // Point 4 lies before the first line, so the arc runs backwards, about the reversed
        // normal. With point 4 at 330 it covers 30 degrees.
        extension = 2;
        const double b2 = AngleAroundAxis(&p4, &apex, &l[1], &n);
        AppendArc(&points, apex + Along(l[1] - l[0], radius), apex, -n, b2 / (count - 1), count);
    }
    // Both arcs share one point array; x holds where the main arc ends and y whether an extension
    // follows. Readers need this record to keep the arcs apart.
    d.DimLinePts[0] = Pt3D(count, extension, 0);
    d.AssignDPts(points.data(), 1, static_cast<int32_t>(points.size()));
    const Pt3D gA = l[1] - apex, gB = l[3] - apex;
    // Each witness line starts the gap away from the line's end and runs past the arc. With an end
    // 30 from the apex, a gap of 1, a radius of 50 and an overrun of 2, it goes from 31 to 52.
    d.WitnessPts[0] = d.Pts[1] + Along(gA, s.ExtensionGap);
    d.WitnessPts[1] = apex + Along(gA, radius) + Along(gA, s.ExtensionOver);
    d.WitnessPts[2] = d.Pts[3] + Along(gB, s.ExtensionGap);
    d.WitnessPts[3] = apex + Along(gB, radius) + Along(gB, s.ExtensionOver);
}

namespace {

std::vector<Pt3D> DisplayPoints(const DimenClass& d) {
    std::vector<Pt3D> points;
    for (int32_t i = 0; d.DPts && i < d.NumDPts; ++i)
        points.emplace_back(d.DPts[i].x, d.DPts[i].y, d.DPts[i].z);
    return points;
}

// The main arc's point count as recorded, held to what the display points have (a damaged
// record never reads beyond them).
size_t MainArcCount(const DimenClass& d, size_t available) {
    const double stored = d.DimLinePts[0].x;
    // A count that is not a finite, non-negative number answers 0, and the callers then leave out
    // the arc and its arrowheads.
    if (!std::isfinite(stored) || stored < 0.0)
        return 0;
    return std::min(available, static_cast<size_t>(stored));
}

}  // namespace

void AngularDimen::Draw(DimenClass& d, int16_t mode) {
    const DimStdDef& s = d.GetSettings();
    const int16_t m = static_cast<int16_t>(mode < 0 ? -mode : mode);
    // A copy of the line style with its arrow flags off, because the arrowheads are drawn
    // separately and must not appear on every short segment.
    dsLineFont pen = d.Header.lineStyle;
    pen.SetArrowStartFlag(0);
    pen.SetArrowEndFlag(0);
    const std::vector<Pt3D> dp = DisplayPoints(d);
    const size_t n = MainArcCount(d, dp.size());
    const bool extension = d.DimLinePts[0].y != 0.0 && dp.size() > n;
    if (n >= 2) {
        // Each arrowhead takes its tip from an end of the main arc and its direction from the
        // neighbouring point, so it follows the curve.
        DrawOut().Arrowhead(dp[0], dp[1], s.PlaneNormal, s.ArrowLength, s.ArrowHeight,
                            s.ArrowType, m);
        DrawOut().Arrowhead(dp[n - 1], dp[n - 2], s.PlaneNormal, s.ArrowLength, s.ArrowHeight,
                            s.ArrowType, m);
        TextClass* main = d.GetPart(kDimPartMain);
        Pt3D c[5];
        if (main && main->HasPts() && main->ComputeLayout(c)) {
            const Pt3D origin = d.Pts && d.NumDefPts > 0 ? d.Pts[0] : Pt3D(0, 0, 0);
            const Pt3D x = Unit(s.PlaneX), y = Unit(s.PlaneY);
            auto segment = [&](size_t i) {
                // A segment with either end in the main text's box is left out, which opens a gap
                // in the arc for the text.
                if (InsideInPlane(dp[i], c, origin, x, y) ||
                    InsideInPlane(dp[i + 1], c, origin, x, y))
                    return;
                DrawOut().Polyline(2, &dp[i], &pen, 2);
            };
            // The two arcs are walked separately; one loop over all points would join the end of
            // the main arc to the start of the extension.
            for (size_t i = 0; i + 1 < n; ++i)
                segment(i);
            if (extension)
                for (size_t i = n; i + 1 < dp.size(); ++i)
                    segment(i);
        } else {
            DrawOut().Polyline(static_cast<int32_t>(n), dp.data(), &pen, 2);
            if (extension && dp.size() - n >= 2)
                DrawOut().Polyline(static_cast<int32_t>(dp.size() - n), &dp[n], &pen, 2);
        }
    }
    if (s.WitnessStart)
        DrawOut().Polyline(2, &d.WitnessPts[0], &pen, 2);
    if (s.WitnessEnd)
        DrawOut().Polyline(2, &d.WitnessPts[2], &pen, 2);
}

// Appends separate line entities to the list, which owns them; the dimension itself is not
// changed.
void AngularDimen::Explode(DimenClass& d, std::vector<std::unique_ptr<EntData>>* list) {
    if (!list)
        return;
    const DimStdDef& s = d.GetSettings();
    auto plain = [&](std::unique_ptr<LineClass> made) -> LineClass* {
        LineClass::CopyAttributes(&d, made.get());
        // The copied attributes include the line style, so the arrow flags are cleared after
        // copying, not before.
        made->Header.lineStyle.SetArrowStartFlag(0);
        made->Header.lineStyle.SetArrowEndFlag(0);
        // The raw pointer stays usable after the move, since the list holds the object by pointer
        // and growing the list does not relocate it.
        LineClass* raw = made.get();
        list->push_back(std::move(made));
        return raw;
    };
    const std::vector<Pt3D> dp = DisplayPoints(d);
    const size_t n = MainArcCount(d, dp.size());
    if (n >= 2) {
        plain(std::make_unique<LineClass>(dp.data(), static_cast<int32_t>(n)));
        // Each arrowhead becomes a two-point line from the arc's end to its neighbour with an
        // arrow at its start; the arc line itself stays plain.
        const std::pair<size_t, size_t> arrows[2] = {{0, 1}, {n - 1, n - 2}};
        for (const auto& [tip, tail] : arrows) {
            LineClass* l = plain(std::make_unique<LineClass>(dp[tip], dp[tail]));
            dsLineFont& pen = l->Header.lineStyle;
            pen.SetArrowStart(static_cast<uint8_t>(s.ArrowType));
            pen.SetArrowStartFlag(1);
            pen.SetArrowLength(static_cast<float>(s.ArrowLength));
            pen.SetArrowWidth(static_cast<float>(s.ArrowHeight));
        }
    }
    if (s.WitnessStart)
        plain(std::make_unique<LineClass>(d.WitnessPts[0], d.WitnessPts[1]));
    if (s.WitnessEnd)
        plain(std::make_unique<LineClass>(d.WitnessPts[2], d.WitnessPts[3]));
}

// ---- transforms -----------------------------------------------------------------------------------

int16_t AngularDimen::Transform(DimenClass& d, int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    // The translation is in the matrix's fourth row. The reference-only branch uses nothing else
    // of the matrix, so a rotation has no effect there.
    const Pt3D move(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
    const bool refs = d.Refs && d.NumRefs > 0;
    // When every definition point is referenced, or the dimension is marked as selected, it is
    // transformed as a whole, whatever mode was asked for.
    if ((refs && d.NumRefs == d.NumDefPts) || d.TestFlags(ENT_FLAG_SELECT_MARK, true))
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        if (!refs) {
            // Without references the text point alone moves, so dragging the text leaves the
            // measured lines in place.
            if (d.Pts && d.NumDefPts > 4)
                d.Pts[4] = d.Pts[4] + move;
        } else {
            for (int32_t i = 0; i < d.NumRefs; ++i) {
                const int32_t k = d.Refs[i].index;
                // Reference indices outside the definition points are skipped.
                if (d.Pts && k >= 0 && k < d.NumDefPts)
                    d.Pts[k] = d.Pts[k] + move;
            }
        }
    } else {
        d.TransformWhole(mode, matrix);
    }
    d.Changed();
    // Dependents are told after the rebuild, so they read the new geometry. XFORM_NO_PROPAGATE
    // keeps the change to this dimension.
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, &d);
    return 1;
}

// The arc has at least 30 points, so its seventh lies on the main arc, between the two lines. As
// side point it lets the next ordering find the same sector even after the text at point 4 has
// been moved outside it. With too few points nothing changes.
void AngularDimen::SetSidePointFromArc(DimenClass& d) {
    if (!d.DPts || d.NumDPts <= 6 || !d.Pts || d.NumDefPts < 6)
        return;
    d.Pts[5] = Pt3D(&d.DPts[6]);
}
