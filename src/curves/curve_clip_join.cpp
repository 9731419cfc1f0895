// Clipping curve lists to a circle or a cutting curve, sorting cut points, and joining two
// curves into one.
#include "curves/curve_clip_join.h"

#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "base/win_folders.h"
#include "curves/circles/circle_class.h"
#include "curves/circles/circle_curve_intersect.h"
#include "curves/curve_class.h"
#include "curves/splines/curve_fit.h"
#include "curves/line_class.h"
#include "math/plane_geometry.h"
#include "math/point_geometry.h"
#include "views/view_class.h"

namespace {

// Brings a point into the flat view coordinates in which the circle test compares distances. The
// parameter is a copy, so projecting it in place leaves the caller's point alone; without a
// current view only Z is dropped.
Pt3D Flat(Pt3D p) {
    if (gCurrentView)
        gCurrentView->ProjectPoints(1, &p, 0);
    p.z = 0.0;
    return p;
}

double Distance2D(const Pt3D& a, const Pt3D& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Such a line holds unconnected point pairs, so both list clippers test for it first and take it
// apart with SegmentsOf.
bool IsSegmentsLine(EntData* e) {
    return e && e->IsType(QEN_LINE) && e->IsSubType(2);
}

// The separate segments of a subtype-2 line as new two-point lines.
std::vector<LineClass*> SegmentsOf(EntData* line) {
    // The vector holds plain owning pointers: whoever walks it must put each segment into a list
    // or delete it.
    std::vector<LineClass*> out;
    const int32_t n = line->GetNumPts();
    // Points are read in pairs and an odd last point is dropped: five points give the segments 0-1
    // and 2-3, because i = 4 fails 4 + 1 < 5.
    for (int32_t i = 0; i + 1 < n; i += 2) {
        Pt3D a, b;
        line->GetPts(&a, i);
        line->GetPts(&b, i + 1);
        auto* segment = new LineClass(a, b);
        EntData::CopyAttributes(line, segment);
        // Subtype 1 keeps the new line from being recognised by IsSegmentsLine and split again.
        segment->SetSubType(1);
        out.push_back(segment);
    }
    return out;
}

bool TwoPointLine(EntData* e, Pt3D* p0, Pt3D* p1) {
    if (!e || !e->IsType(QEN_LINE) || e->GetNumPts() != 2)
        return false;
    e->GetPts(p0, 0);
    e->GetPts(p1, 1);
    return true;
}

std::vector<Pt3D> PointsOf(EntData* e) {
    // A negative count is raised to zero first, since the cast to size_t would turn it into an
    // enormous size.
    std::vector<Pt3D> out(static_cast<size_t>(std::max<int32_t>(e->GetNumPts(), 0)));
    for (size_t i = 0; i < out.size(); ++i)
        e->GetPts(&out[i], static_cast<int32_t>(i));
    return out;
}

// The meeting points of two curves, at most kClipMaxCuts.
int32_t Meetings(EntData* curve, EntData* other, Pt3D* out) {
    int32_t count = 0;
    IntersectCurveCurve(curve, other, 0, out, &count);
    // The cap matches the params array in ClipCurveByCircle, which has kClipMaxCuts slots. The
    // intersection writes before the cap applies, so callers size out by kCurveIntersectCapacity.
    return std::min(std::max(count, 0), kClipMaxCuts);
}

}  // namespace

// ---- the circle ---------------------------------------------------------------------------------

int16_t ClassifyCurveAgainstCircle(EntData* curve, EntData* circle) {
    auto* c = dynamic_cast<CircleClass*>(circle);
    auto* k = dynamic_cast<CurveClass*>(curve);
    // An entity of the wrong class counts as outside, which makes ClipCurvesByCircle drop it
    // rather than keep it.
    if (!c || !k)
        return kClipOutside;
    Pt3D centre;
    c->GetCenter(&centre);
    const Pt3D m = Flat(centre);
    const double r = c->GetRadius();
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    curve->GetExtents(4, &lo, &hi);
    lo.z = hi.z = 0.0;
    // The comparisons are strict, so a box that only touches the circle's bounding square goes on
    // to the finer tests. With centre x 10 and radius 3, a box ending at x 6 misses because 10 - 3
    // > 6.
    if (m.x - r > hi.x || m.x + r < lo.x || m.y - r > hi.y || m.y + r < lo.y)
        return kClipOutside;
    const Pt3D corners[4] = {Pt3D(lo.x, lo.y, 0), Pt3D(lo.x, hi.y, 0), Pt3D(hi.x, hi.y, 0),
                             Pt3D(hi.x, lo.y, 0)};
    // A disc is convex, so four corners within it put the whole box, and the curve in it, inside.
    // The reverse does not hold: a curve can lie inside while a box corner sticks out, and the
    // samples below settle that case.
    bool cornersIn = true;
    for (const Pt3D& p : corners)
        cornersIn = cornersIn && Distance2D(p, m) < r;
    if (cornersIn)
        return kClipInside;
    int inside = 0, outside = 0;
    // The parameters run 0, 1/9, 2/9 up to 1, so both ends are sampled. A failed evaluation raises
    // neither counter; neither can then reach 10, and the curve counts as crossing even if the
    // other nine samples agree.
    for (int i = 0; i < 10; ++i) {
        Pt3D p;
        if (!k->Evaluate(1, i / 9.0, &p, nullptr))
            continue;
        const double d = Distance2D(Flat(p), m);
        if (d == r)
            return kClipCrossing;
        inside += d < r;
        outside += d > r;
    }
    if (inside == 10)
        return kClipInside;
    if (outside != 10)
        return kClipCrossing;
    return kClipOutside;
}

// Past the guard there are two outcomes: the curve itself is in kept and unmarked, or it is marked
// deleted (2) and only new pieces may be in kept. ClipCurvesByCircle relies on that mark to decide
// whether a temporary segment can be freed.
void ClipCurveByCircle(qenList* kept, EntData* curve, EntData* circle) {
    auto* k = dynamic_cast<CurveClass*>(curve);
    auto* c = dynamic_cast<CircleClass*>(circle);
    if (!kept || !k || !c)
        return;
    Pt3D points[kCurveIntersectCapacity];
    const int32_t count = Meetings(curve, circle, points);
    if (count == 0) {
        kept->Append(curve);
        return;
    }
    if (count > 1) {
        double params[kClipMaxCuts];
        for (int32_t i = 0; i < count; ++i) {
            Pt3D nearest;
            // The preset gives the sort a defined value should ClosestPoint leave the parameter
            // unwritten.
            params[i] = 0.0;
            k->ClosestPoint(0, points[i], &nearest, nullptr, &params[i]);
        }
        SortCutsByParam(params, points, count);
    }
    qenList pieces;
    k->SplitAtPoints(points, count, &pieces);
    if (pieces.GetCount() == 0) {
        // A split the kernel cannot make leaves the curve whole rather than losing it.
        kept->Append(curve);
        return;
    }
    // The mark is set only once pieces exist, so the early returns above leave the curve unmarked.
    curve->SetDeleted(2);
    Pt3D centre;
    c->GetCenter(&centre);
    for (int32_t i = 0; i < pieces.GetCount(); ++i) {
        auto* piece = dynamic_cast<CurveClass*>(static_cast<EntData*>(pieces.GetItem(i)));
        if (!piece)
            continue;
        EntData::CopyAttributes(curve, piece);
        piece->SetEdgeId(k->GetEdgeId());
        Pt3D middle;
        // A piece runs between neighbouring cuts at the rim, so its middle stands for the whole
        // piece. A middle exactly at the radius, or one that cannot be evaluated, gets the piece
        // freed.
        if (piece->Evaluate(1, 0.5, &middle, nullptr) &&
            (middle - centre).Length() < c->GetRadius())
            kept->Append(piece);
        else
            delete piece;
    }
}

void ClipCurvesByCircle(qenList* curves, qenList* kept, EntData* circle) {
    if (!curves || !kept)
        return;
    // Nothing is removed from curves here. Entries that go are only marked, so the indexes stay
    // valid, and a curve kept whole is then in both lists.
    for (int32_t i = 0; i < curves->GetCount(); ++i) {
        auto* curve = static_cast<EntData*>(curves->GetItem(i));
        if (!curve)
            continue;
        if (IsSegmentsLine(curve)) {
            for (LineClass* segment : SegmentsOf(curve)) {
                switch (ClassifyCurveAgainstCircle(segment, circle)) {
                case kClipOutside: delete segment; break;
                case kClipInside: kept->Append(segment); break;
                default:
                    ClipCurveByCircle(kept, segment, circle);
                    // Mark 2 means that pieces have replaced the segment, so the temporary is
                    // freed. Without the mark the segment itself went into kept and must stay
                    // alive.
                    if (segment->IsDeleted(2))
                        delete segment;
                }
            }
            curve->SetDeleted(1);
            continue;
        }
        switch (ClassifyCurveAgainstCircle(curve, circle)) {
        case kClipOutside: curve->SetDeleted(1); break;
        case kClipInside: kept->Append(curve); break;
        default: ClipCurveByCircle(kept, curve, circle);
        }
    }
}

// ---- the cutting curve --------------------------------------------------------------------------

namespace {

// 1 kept, 0 freed, 2 handed back in met.
int16_t ClipOneByLine(qenList* kept, qenList* met, EntData* curve, EntData* cutter,
                      const Pt3D& n) {
    auto* k = dynamic_cast<CurveClass*>(curve);
    auto* cut = dynamic_cast<CurveClass*>(cutter);
    if (!k || !cut)
        return 2;
    Pt3D points[kCurveIntersectCapacity];
    // Meeting the cutter is checked before the side, because a curve that meets it can have parts
    // on both sides and its start could not speak for the rest.
    if (Meetings(curve, cutter, points) > 0) {
        if (met)
            met->Append(curve);
        // The curve stays alive and unmarked. When met is null, this return value is the only sign
        // of what happened.
        return 2;
    }
    Pt3D s, start;
    if (!k->Evaluate(1, 0.0, &s, nullptr) || !cut->Evaluate(1, 0.0, &start, nullptr)) {
        if (met)
            met->Append(curve);
        return 2;
    }
    // The sign tells on which side of the plane through the cutter's start, perpendicular to n,
    // the curve starts. With the cutter starting at (0,0) and n = (0,1), a curve starting at
    // (3,-2) gives -2 and is kept; one starting at (3,2) gives 2 and is freed, as is one giving
    // exactly 0.
    if ((s - start).Dot(n) < 0.0) {
        kept->Append(curve);
        return 1;
    }
    delete curve;
    return 0;
}

}  // namespace

// The curve may be deleted in here and the outcome is not returned, so use the pointer again only
// after finding it in kept or met.
void ClipCurveByLine(qenList* kept, qenList* met, EntData* curve, EntData* cutter,
                     const Pt3D& n) {
    if (kept && curve)
        ClipOneByLine(kept, met, curve, cutter, n);
}

void ClipCurvesByLine(qenList* curves, qenList* kept, qenList* met, EntData* cutter,
                      const Pt3D& n) {
    if (!curves || !kept)
        return;
    // The index advances only when the entry stays. After RemoveAt the next curve has moved into
    // slot i, and stepping on would skip it.
    for (int32_t i = 0; i < curves->GetCount();) {
        auto* curve = static_cast<EntData*>(curves->GetItem(i));
        if (curve && IsSegmentsLine(curve)) {
            for (LineClass* segment : SegmentsOf(curve))
                kept->Append(segment);
            curve->SetDeleted(1);
        } else if (curve && ClipOneByLine(kept, met, curve, cutter, n) == 0) {
            // Freed: the caller's list no longer holds it.
            curves->RemoveAt(i);
            continue;
        }
        ++i;
    }
}

// ---- cut points ---------------------------------------------------------------------------------

void SortCutsByParam(double* params, Pt3D* points, int32_t count) {
    if (!params || !points)
        return;
    // The part before i is already sorted; larger entries shift up by one until t fits. Parameters
    // 0.7, 0.2, 0.5 become 0.2, 0.7, 0.5 and then 0.2, 0.5, 0.7. A count of 0 or 1 changes
    // nothing.
    for (int32_t i = 1; i < count; ++i) {
        const double t = params[i];
        const Pt3D p = points[i];
        int32_t j = i - 1;
        while (j >= 0 && params[j] > t) {
            params[j + 1] = params[j];
            points[j + 1] = points[j];
            --j;
        }
        params[j + 1] = t;
        points[j + 1] = p;
    }
}

// ---- joining ------------------------------------------------------------------------------------

int16_t JoinCollinearSegments(EntData* a, EntData* b, EntData** out) {
    if (out)
        *out = nullptr;
    Pt3D a0, a1, b0, b1;
    if (!out || !TwoPointLine(a, &a0, &a1) || !TwoPointLine(b, &b0, &b1))
        return 0;
    // Both ends of b must lie on the line through a; testing one would let through a segment that
    // branches off at an angle.
    if (!ArePointsCollinear(&a0, &b0, &a1) || !ArePointsCollinear(&a0, &b1, &a1))
        return 0;
    auto near = [](const Pt3D& p, const Pt3D& q) { return (p - q).Length() < kJoinEndTol; };
    bool found = false;
    Pt3D from, to;
    // Each rule names two ends that must coincide (x, y) and the far ends that then remain (f, t).
    // For a from (0,0) to (1,0) and b from (1,0) to (3,0), the first rule matches and gives (0,0)
    // to (3,0). The loop does not stop at a match, so the last matching rule decides.
    const struct {
        const Pt3D &x, &y, &f, &t;
    } rules[] = {{a1, b0, a0, b1}, {a1, b1, a0, b0}, {a0, b0, a1, b1}, {a0, b1, a1, b0}};
    for (const auto& r : rules)
        if (near(r.x, r.y)) {
            from = r.f;
            to = r.t;
            found = true;
        }
    if (!found)
        return 0;
    auto* line = new LineClass(from, to);
    EntData::CopyAttributes(a, line);
    *out = line;
    return 1;
}

int16_t JoinPolylines(EntData* a, EntData* b, EntData** out) {
    if (out)
        *out = nullptr;
    if (!out || !a || !b || !a->IsType(QEN_LINE) || !b->IsType(QEN_LINE))
        return 0;
    std::vector<Pt3D> pa = PointsOf(a), pb = PointsOf(b);
    if (pa.empty() || pb.empty() ||
        static_cast<int64_t>(pa.size()) + static_cast<int64_t>(pb.size()) > kJoinPointCapacity)
        return 0;
    // Plain square roots: a gap that is not a number stays one (Length answers 0 for it).
    auto gap = [](const Pt3D& p, const Pt3D& q) { return std::sqrt((p - q).LengthSq()); };
    const double d00 = gap(pa.front(), pb.front()), d01 = gap(pa.front(), pb.back());
    const double d10 = gap(pa.back(), pb.front()), d11 = gap(pa.back(), pb.back());
    // Comparisons with a NaN are false, so a single such gap makes this fail for all four
    // candidates and control reaches the beep.
    auto least = [&](double d) { return d <= d00 && d <= d01 && d <= d10 && d <= d11; };
    std::vector<Pt3D> joined;
    auto append = [&](const std::vector<Pt3D>& v, bool reversed) {
        if (reversed)
            joined.insert(joined.end(), v.rbegin(), v.rend());
        else
            joined.insert(joined.end(), v.begin(), v.end());
    };
    // On a tie the first branch that fits wins, which favours a followed by b with neither
    // reversed. For a = (0,0),(1,0) and b = (5,0),(2,0) the gap d11 = 1 is the least, so b is
    // reversed and the points run x = 0, 1, 2, 5.
    if (least(d10)) {
        append(pa, false);
        append(pb, false);
    } else if (least(d11)) {
        append(pa, false);
        append(pb, true);
    } else if (least(d00)) {
        append(pa, true);
        append(pb, false);
    } else if (least(d01)) {
        // The end of b is nearest the start of a, so placing b first keeps the direction of both.
        // The attributes still come from a.
        append(pb, false);
        append(pa, false);
    } else {
        Win_Beep(7);
        return 0;
    }
    int32_t kept = static_cast<int32_t>(joined.size());
    // A shared end stands twice in joined until this call. It updates kept, and the entries past
    // the new count are ignored from here on.
    Pt3DArray_RemoveDuplicates(joined.data(), kept, &kept);
    if (kept < 2)
        return 0;
    auto* line = new LineClass(joined.data(), kept);
    EntData::CopyAttributes(a, line);
    line->SetSubType(1);
    *out = line;
    return 1;
}

namespace {

// The || runs the polyline join only after the collinear one has failed. Running it after a
// success would reset *out to null and lose the new line.
int16_t JoinTwoLines(EntData* a, EntData* b, EntData** out) {
    return JoinCollinearSegments(a, b, out) || JoinPolylines(a, b, out) ? 1 : 0;
}

}  // namespace

int16_t JoinCurvePair(EntData* a, EntData* b, double tolerance, EntData** out) {
    if (out)
        *out = nullptr;
    if (!out || !a || !b)
        return 0;
    // Two lines that cannot be joined as lines fall through to the fit below.
    if (a->IsType(QEN_LINE) && b->IsType(QEN_LINE) && JoinTwoLines(a, b, out))
        return 1;
    auto* ca = dynamic_cast<CurveClass*>(a);
    auto* cb = dynamic_cast<CurveClass*>(b);
    CurveClass* fitted = nullptr;
    if (!ca || !cb || !JoinCurvesToACurve(ca, cb, tolerance, &fitted, 1) || !fitted)
        return 0;
    *out = fitted;
    return 1;
}

int16_t JoinCurvePairKeepLines(EntData* a, EntData* b, double tolerance, EntData** out) {
    if (out)
        *out = nullptr;
    if (!out || !a || !b)
        return 0;
    // Returning here whatever the result is what keeps two lines away from the fit in
    // JoinCurvePair.
    if (a->IsType(QEN_LINE) && b->IsType(QEN_LINE))
        return JoinTwoLines(a, b, out);
    return JoinCurvePair(a, b, tolerance, out);
}
