// The corners of two curves and the trim of three curves to one arc: the corner point, the
// fillet arc with its trims, the sharp corner, the chamfer by distance or angle.
#include "curves/corner_geometry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/alert_sink.h"
#include "base/istring.h"
#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/circles/circle_construct.h"
#include "curves/circles/circle_curve_intersect.h"
#include "curves/curve_class.h"
#include "curves/curve_fillet_kernel.h"
#include "curves/curve_plane.h"
#include "curves/curve_utils.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"

namespace {

constexpr uint32_t kNoFilletText = 608;
constexpr uint32_t kFilletTitle = 609;
constexpr double kOffPlaneTol = 0.001;
constexpr double kOnCurveTol = 0.0001;
constexpr int32_t kAngleCutCapacity = 10;
constexpr int16_t kSliceCapacity = 10;

enum UndoKind : int16_t { kUndoPts = 1, kUndoFlags = 2, kUndoRemove = 3, kUndoFlag = 5 };

// The text is copied before the table's string is released; without a string table the result is
// empty.
std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* t = gIString->GetString(id);
    std::string s = t ? t : "";
    gIString->ReleaseString(id);
    return s;
}

double Dist(const Pt3D& a, const Pt3D& b) { return (a - b).Length(); }

// The fraction of the curve's point nearest p (extended: beyond the ends for lines and arcs).
double ParamOf(CurveClass* c, const Pt3D& p, Pt3D* nearest = nullptr, bool extended = false,
               Pt3D* tangent = nullptr) {
    // If the search writes no fraction, this start value is what the caller gets: -10 lies off the
    // curve for an extended search, 0 is the curve's start for a plain one.
    double t = extended ? -10.0 : 0.0;
    Pt3D n, tan;
    c->ClosestPoint(extended ? 1 : 0, p, &n, &tan, &t);
    if (nearest)
        *nearest = n;
    if (tangent)
        *tangent = tan;
    return t;
}

// Used ahead of Inside: a nearest point at a piece's end may come back as 2e-9, which would
// otherwise count as interior.
double Snapped(double t) {
    if (std::fabs(t) < 1e-8)
        return 0.0;
    if (std::fabs(1.0 - t) < 1e-8)
        return 1.0;
    return t;
}

// The ends are excluded on purpose: a point whose nearest spot is an end does not belong to the
// piece's interior.
bool Inside(double t) { return t > 0.0 && t < 1.0; }

bool Extendable(CurveClass* c) { return c->IsType(QEN_LINE) || c->IsType(QEN_CIRCLE); }

std::vector<Pt3D> Meetings(CurveClass* a, CurveClass* b, int16_t extend) {
    Pt3D buf[kCurveIntersectCapacity];
    int32_t n = 0;
    IntersectCurveCurve(a, b, extend, buf, kCurveIntersectCapacity, &n);
    return std::vector<Pt3D>(buf, buf + n);
}

bool NearestOf(const std::vector<Pt3D>& pts, const Pt3D& to, Pt3D* out) {
    // With no points the output keeps its value. Between equally near points the first in the list
    // wins.
    if (pts.empty())
        return false;
    *out = *std::min_element(pts.begin(), pts.end(), [&](const Pt3D& a, const Pt3D& b) {
        return Dist(a, to) < Dist(b, to);
    });
    return true;
}

// A line or arc that does not reach the corner gets the end nearer it moved onto it.
void ExtendTo(CurveClass* c, const Pt3D& corner) {
    if (!Extendable(c))
        return;
    // The extended search can give a fraction outside 0 to 1; a corner within that range is
    // already reached and the curve is left alone.
    const double t = ParamOf(c, corner, nullptr, true);
    if (t >= 0.0 && t <= 1.0)
        return;
    Pt3D s, e;
    if (!c->Evaluate(1, 0.0, &s, nullptr) || !c->Evaluate(1, 1.0, &e, nullptr))
        return;
    c->Draw(0);
    // End 1 is the start and 2 the finish. The nearer one moves, so the curve grows by the shorter
    // way.
    c->TrimEnd(corner, Dist(s, corner) <= Dist(e, corner) ? 1 : 2);
    c->Draw(1);
}

// The pieces of a curve split at one point, added to the document with the curve's attributes.
std::vector<CurveClass*> SplitIntoDocument(CurveClass* c, const Pt3D& at) {
    // The split is made at the curve's own nearest point, since the corner may lie slightly off
    // the curve. The source curve is not removed here; an empty result tells the caller that it
    // was not split.
    Pt3D on;
    ParamOf(c, at, &on);
    qenList out;
    c->SplitAtPoints(&on, 1, &out);
    std::vector<CurveClass*> pieces;
    for (int32_t i = 0; i < out.GetCount(); ++i) {
        auto* piece = static_cast<CurveClass*>(out.GetItem(i));
        if (!piece)
            continue;
        EntData::CopyAttributes(c, piece);
        DocEntities()->Add(piece);
        pieces.push_back(piece);
    }
    return pieces;
}

// The piece is flagged, not freed, so its pointer stays valid for the later IsDeleted tests and
// the undo calls.
void Drop(CurveClass* piece) { piece->SetDeleted(1); }

// Links of the replaced curve now point at the piece that takes its place.
void TransferLinks(CurveClass* curve, CurveClass* piece) {
    if (!curve->Links || !piece)
        return;
    // The links are saved for undo before they are redirected.
    if (DocUndo())
        DocUndo()->SaveReplaceLinks(curve, piece);
    LinkMgr::ReplaceLinkedEntity(curve, piece);
}

CurveClass* Remaining(const std::vector<CurveClass*>& pieces) {
    // The second piece has precedence if both survive. Null means that none is left, and
    // TransferLinks then does nothing.
    if (pieces.size() > 1 && !pieces[1]->IsDeleted(255))
        return pieces[1];
    if (!pieces.empty() && !pieces[0]->IsDeleted(255))
        return pieces[0];
    return nullptr;
}

// The fillet computed on copies in one plane when the curves leave the plane of the first
// one's start; the copies are owned by the caller.
struct PlanarPair {
    // Points either at the original curves or at the copies below and owns neither. The copies are
    // freed with the pair, so it must outlive the making of the arc.
    CurveClass* use[2] = {nullptr, nullptr};
    std::unique_ptr<CurveClass> copies[2];
    bool projected = false;
};

PlanarPair PlanarFilletCopies(CurveClass* a, CurveClass* b) {
    PlanarPair pair;
    pair.use[0] = a;
    pair.use[1] = b;
    qenList list;
    list.Append(a);
    list.Append(b);
    Pt3D normal(0, 0, 1), origin;
    // If the two curves give no common normal, the plane of the first curve is used.
    if (!CurveList_GetPlaneNormal(&list, &normal))
        GetCurvePlane(a, &normal, &origin);
    Pt3D start;
    if (!normal.Normalize() || !a->Evaluate(1, 0.0, &start, nullptr))
        return pair;
    bool off = false;
    for (CurveClass* c : {a, b})
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            Pt3D p;
            if (c->Evaluate(1, t, &p, nullptr) && std::fabs((p - start).Dot(normal)) > kOffPlaneTol)
                off = true;
        }
    if (!off)
        return pair;
    pair.copies[0].reset(a->ProjectToPlane(start, normal, 0));
    pair.copies[1].reset(b->ProjectToPlane(start, normal, 0));
    // Both projections are needed; if one fails, the fillet is tried on the two original curves.
    if (pair.copies[0] && pair.copies[1]) {
        pair.use[0] = pair.copies[0].get();
        pair.use[1] = pair.copies[1].get();
        pair.projected = true;
    }
    return pair;
}

// The arc begins at its tangent point on the first curve.
void StartOnFirst(CircleClass* arc, CurveClass* first) {
    Pt3D s, e, ns, ne;
    if (!arc->Evaluate(1, 0.0, &s, nullptr) || !arc->Evaluate(1, 1.0, &e, nullptr))
        return;
    ParamOf(first, s, &ns, true);
    ParamOf(first, e, &ne, true);
    // Each end is measured against the first curve, and the closer one has to be the start.
    // TrimToFilletArc relies on this: it pairs the arc's start with the first curve and its end
    // with the second. The small margin keeps a tie from reversing the arc.
    if (Dist(e, ne) < Dist(s, ns) - 1e-9)
        arc->Reverse(0);
}

CircleClass* MakeFilletArc(CurveClass* a, CurveClass* b, double radius, const Pt3D& mid,
                           const Pt3D picks[2]) {
    CircleClass* arc = GEI_FilletCurves(a, b, radius, picks);
    if (!arc) {
        // The second attempt uses the mid point to choose among tangent arcs, where the first used
        // the picks.
        CurveClass* const pair[2] = {a, b};
        arc = MakeTangentArc(radius, pair, mid, 1);
    }
    if (arc)
        StartOnFirst(arc, a);
    return arc;
}

// Where the plane through the tangent point across the arc cuts the curve itself, nearest it.
bool CutAcross(CurveClass* c, const Pt3D& t, const Pt3D& normal, Pt3D* out) {
    Pt3D cuts[kSliceCapacity];
    // The count goes in as the negative capacity and comes back as the number of cuts, which is
    // limited again before the buffer is copied.
    int16_t n = -kSliceCapacity;
    if (!SliceCurveWithPlane(c, t, normal, cuts, &n) || n <= 0)
        return false;
    return NearestOf(std::vector<Pt3D>(cuts, cuts + std::min<int16_t>(n, kSliceCapacity)), t, out);
}

void TrimToFilletArc(CurveClass* a, CurveClass* b, CircleClass* arc, const Pt3D& mid,
                     bool projected) {
    Pt3D corner;
    // Called for its side effect: lines and arcs that stop short of each other are extended to
    // their meeting point. The corner itself is not read afterwards.
    Corner_FindCornerPoint(a, b, mid, &corner);
    Pt3D middle, tangents[2], dirs[2];
    arc->Evaluate(1, 0.5, &middle, nullptr);
    arc->Evaluate(1, 0.0, &tangents[0], &dirs[0]);
    arc->Evaluate(1, 1.0, &tangents[1], &dirs[1]);
    // The arc was made on projected copies, so its ends may lie off the real curves. They are
    // replaced by the points where the real curves are cut, the second being tried only after the
    // first succeeded.
    if (projected) {
        Pt3D cut0, cut1;
        if (CutAcross(a, tangents[0], dirs[0], &cut0)) {
            tangents[0] = cut0;
            if (CutAcross(b, tangents[1], dirs[1], &cut1))
                tangents[1] = cut1;
        }
    }
    CurveClass* const curves[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        std::vector<CurveClass*> pieces = SplitIntoDocument(curves[i], tangents[i]);
        if (pieces.empty())
            continue;
        curves[i]->UndoAction(kUndoFlag, 1);
        double gap[2] = {0.0, 0.0};
        // The piece toward the corner has the arc's middle abreast of its interior and goes; the
        // other is nearest at its end and stays. For a radius 1 fillet of the X and Y axes the
        // middle is about (0.29, 0.29), abreast of the stretch from 0 to the tangent point at 1.
        for (size_t k = 0; k < pieces.size() && k < 2; ++k) {
            Pt3D near;
            const double t = Snapped(ParamOf(pieces[k], middle, &near));
            gap[k] = Dist(middle, near);
            if (Inside(t))
                Drop(pieces[k]);
        }
        // If neither piece was dropped by that test, as can happen on bent curves, the one nearer
        // the arc's middle goes.
        if (pieces.size() > 1 && !pieces[0]->IsDeleted(255) && !pieces[1]->IsDeleted(255) &&
            gap[0] > 0.0 && gap[1] > 0.0)
            Drop(gap[0] < gap[1] ? pieces[0] : pieces[1]);
        for (CurveClass* p : pieces)
            if (!p->IsDeleted(255))
                p->Draw(1);
        CurveClass* kept = Remaining(pieces);
        TransferLinks(curves[i], kept);
        if (kept)
            kept->UndoAction(kUndoRemove, 0);
    }
}

void TrimToCorner(CurveClass* a, CurveClass* b, const Pt3D& mid, const Pt3D picks[2]) {
    Pt3D corner;
    if (!Corner_FindCornerPoint(a, b, mid, &corner))
        return;
    CurveClass* const curves[2] = {a, b};
    std::vector<CurveClass*> pieces[2];
    CurveClass* kept[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        curves[i]->Draw(0);
        pieces[i] = SplitIntoDocument(curves[i], corner);
        if (pieces[i].empty()) {
            curves[i]->Draw(1);
            continue;
        }
        curves[i]->UndoAction(kUndoFlag, 1);
        for (CurveClass* p : pieces[i]) {
            // The picked side survives: a piece stays when the pick's nearest point falls in its
            // interior, and the rest beyond the corner is dropped.
            if (Inside(Snapped(ParamOf(p, picks[i])))) {
                p->Draw(1);
                kept[i] = p;
            } else {
                Drop(p);
            }
        }
    }
    // Links move only when both curves have a surviving piece, so the two are handled together.
    if (kept[0] && kept[1]) {
        TransferLinks(a, kept[0]);
        TransferLinks(b, kept[1]);
    }
    for (const auto& list : pieces)
        for (CurveClass* p : list)
            if (!p->IsDeleted(255))
                p->UndoAction(kUndoRemove, 0);
}

// The point at the distance from the corner along the curve, on the side of the mid point.
bool ChamferEnd(CurveClass* c, const Pt3D& corner, const Pt3D& mid, double d, Pt3D* at,
                double* t) {
    // Works in lengths measured from the curve's start. On a line of length 10 with the corner at
    // 0.8 and the mid point at 0.5, a distance of 2 gives 8 - 2 = 6; a mid point beyond the corner
    // gives 10.
    const double tc = ParamOf(c, corner);
    const double length = c->GetLength(0.0, tc);
    const double tm = ParamOf(c, mid);
    return c->PointAtLength(tm < tc ? length - d : length + d, at, nullptr, t) != 0;
}

void ChamferAngleEnd(const Pt3D& a, const Pt3D& corner, CurveClass* second, double angle,
                     Pt3D* b) {
    // The axis is normal to the plane of the corner and both chamfer ends, so the turn goes from
    // the corner toward the second curve. An angle of 30 turns the line by 60 degrees. If the
    // three points are in line, b keeps the position found by distance.
    const Pt3D axis = (corner - a).Cross(*b - a);
    if (axis.Length() == 0.0)
        return;
    Matrix3D turn;
    MakeAxisRotation(&a, axis, 90.0 - angle, &turn);
    const Pt3D towards = TransformPoint(&corner, &turn);
    LineClass probe(a, towards);
    Pt3D cuts[kAngleCutCapacity];
    int32_t n = 0;
    IntersectCurveCurve(&probe, second, 1, cuts, kAngleCutCapacity, &n);
    if (n > 0)
        *b = cuts[0];
}

// The piece nearer the corner goes; on equal distances the first stays.
void KeepAwayFromCorner(CurveClass* piece1, CurveClass* piece2, const Pt3D& corner) {
    CurveClass* pieces[2] = {piece1, piece2};
    double gap[2] = {1e300, 1e300};
    for (int k = 0; k < 2; ++k) {
        Pt3D near;
        if (pieces[k]) {
            ParamOf(pieces[k], corner, &near);
            gap[k] = Dist(near, corner);
        }
    }
    // A piece is dropped only when there are two; a single piece is kept whatever its distance
    // from the corner.
    const int drop = pieces[0] && pieces[1] ? (gap[0] < gap[1] ? 0 : 1) : -1;
    for (int k = 0; k < 2; ++k) {
        if (!pieces[k])
            continue;
        if (k == drop) {
            Drop(pieces[k]);
        } else {
            pieces[k]->Draw(1);
            pieces[k]->UndoAction(kUndoRemove, 0);
        }
    }
}

}  // namespace

bool Corner_FindCornerPoint(CurveClass* first, CurveClass* second, const Pt3D& mid,
                            Pt3D* corner) {
    if (!first || !second || !corner)
        return false;
    // Real meetings are preferred. Only if there is none are the extensions searched, and then
    // this call changes lines and arcs by pulling their ends to the corner.
    if (NearestOf(Meetings(first, second, 0), mid, corner))
        return true;
    if (!NearestOf(Meetings(first, second, 1), mid, corner))
        return false;
    ExtendTo(first, *corner);
    ExtendTo(second, *corner);
    return true;
}

CircleClass* Corner_FilletCurves(CurveClass* first, CurveClass* second, double radius,
                                 const Pt3D& mid, const Pt3D picks[2], uint8_t trimMode) {
    if (!first || !second || !picks)
        return nullptr;
    // A sharp corner also returns null, so a null result does not by itself mean failure.
    if (radius == 0.0 || trimMode == kCornerModeSharp) {
        TrimToCorner(first, second, mid, picks);
        return nullptr;
    }
    PlanarPair pair = PlanarFilletCopies(first, second);
    CircleClass* arc = MakeFilletArc(pair.use[0], pair.use[1], radius, mid, picks);
    if (!arc) {
        AlertBox(kMessageBoxOk, Text(kNoFilletText).c_str(), Text(kFilletTitle).c_str());
        return nullptr;
    }
    if (trimMode == kCornerModeTrim) {
        first->Draw(0);
        second->Draw(0);
        // The trim works on the original curves even when the arc was made from projected copies.
        TrimToFilletArc(first, second, arc, mid, pair.projected);
        for (CurveClass* c : {first, second})
            if (!c->IsDeleted(255))
                c->Draw(1);
    }
    arc->Draw(1);
    return arc;
}

LineClass* Corner_ChamferCurves(CurveClass* first, CurveClass* second, double distance,
                                double angle, const Pt3D& mid, const Pt3D picks[2],
                                uint8_t trimMode) {
    (void)picks;
    if (!first || !second)
        return nullptr;
    Pt3D found;
    // This makes the curves reach each other where it can. The corner is then looked up again,
    // because their ends may have moved.
    if (!Corner_FindCornerPoint(first, second, mid, &found))
        return nullptr;
    Pt3D corner;
    if (!NearestOf(Meetings(first, second, 1), mid, &corner))
        return nullptr;
    Pt3D a, b;
    double ta = 0.0, tb = 0.0;
    if (!ChamferEnd(first, corner, mid, distance, &a, &ta) ||
        !ChamferEnd(second, corner, mid, distance, &b, &tb))
        return nullptr;
    // A nonzero angle replaces the second end found by distance, so its fraction has to be found
    // again for the split below.
    if (angle != 0.0) {
        ChamferAngleEnd(a, corner, second, angle, &b);
        tb = ParamOf(second, b);
    }
    auto* line = new LineClass(a, b);
    line->Draw(1);
    if (trimMode == kCornerModeTrim) {
        CurveClass* const curves[2] = {first, second};
        const double at[2] = {ta, tb};
        const Pt3D where[2] = {a, b};
        for (int i = 0; i < 2; ++i) {
            // SplitAt reports through two globals, so they are reset before each curve and copied
            // out at once; the second curve's split overwrites them.
            ResetSplitPieces();
            curves[i]->SplitAt(0, at[i], where[i]);
            CurveClass* p1 = gSplitPiece1;
            CurveClass* p2 = gSplitPiece2;
            if (!p1 && !p2)
                continue;
            // The state is recorded for undo before the curve is marked deleted. A curve that gave
            // no pieces never gets here and stays whole.
            curves[i]->UndoAction(kUndoFlags, 0);
            curves[i]->Draw(0);
            curves[i]->SetDeleted(2);
            KeepAwayFromCorner(p1, p2, corner);
        }
    }
    return line;
}

void Corner_TrimToThreeCurveArc(const Pt3D tangents[3], CurveClass* const curves[3]) {
    if (!tangents || !curves)
        return;
    int middle = -1;
    for (int i = 0; i < 3; ++i) {
        if (!curves[i])
            return;
        Pt3D near;
        ParamOf(curves[i], tangents[1], &near);
        // The curve through the second tangent point is the one the arc merely touches between its
        // ends; it is not split. With no match the index stays -1 and all three curves are split.
        if (Dist(near, tangents[1]) < kOnCurveTol)
            middle = i;
    }
    for (int i = 0; i < 3; ++i)
        curves[i]->Draw(0);
    if (middle >= 0)
        curves[middle]->UndoAction(kUndoFlag, 1);
    for (int i = 0; i < 3; ++i) {
        if (i == middle)
            continue;
        CurveClass* c = curves[i];
        Pt3D on;
        // Tangent points and curves are paired by index, so the caller must pass both in the same
        // order.
        ParamOf(c, tangents[i], &on);
        qenList out;
        c->SplitAtPoints(&on, 1, &out);
        std::vector<CurveClass*> pieces;
        for (int32_t k = 0; k < out.GetCount(); ++k)
            if (auto* p = static_cast<CurveClass*>(out.GetItem(k)))
                pieces.push_back(p);
        if (pieces.empty()) {
            c->Draw(1);
            continue;
        }
        c->UndoAction(kUndoFlag, 1);
        CurveClass* kept = pieces[0];
        if (pieces.size() >= 2) {
            // The probe point lies on the piece that runs from the tangent point toward the
            // arc's middle; that piece goes.
            Pt3D tangent;
            ParamOf(pieces[0], on, nullptr, false, &tangent);
            Pt3D toMiddle = tangents[1] - on;
            // A tenth of the shorter piece keeps the probe close to the split: lengths 4 and 10
            // give a step of 0.4.
            const double shorter = std::min(pieces[0]->GetLength(0.0, 1.0),
                                            pieces[1]->GetLength(0.0, 1.0));
            Pt3D step = tangent;
            if (step.Normalize())
                step = step * (shorter / 10.0);
            toMiddle.Normalize();
            // The tangent may point either way along the curve, so the sign of the dot product
            // chooses the side facing the arc's middle.
            const Pt3D probe = step.Dot(toMiddle) > 0.0 ? on + step : on - step;
            Pt3D n0, n1;
            ParamOf(pieces[0], probe, &n0);
            ParamOf(pieces[1], probe, &n1);
            kept = Dist(n1, probe) > Dist(n0, probe) ? pieces[1] : pieces[0];
            for (size_t k = 0; k < pieces.size(); ++k)
                if (pieces[k] != kept)
                    delete pieces[k];
        }
        EntData::CopyAttributes(c, kept);
        DocEntities()->Add(kept);
        kept->Draw(1);
        kept->UndoAction(kUndoRemove, 0);
    }
}
