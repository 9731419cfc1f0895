// The geometry of the linear dimensions (linear, horizontal, vertical, oblique): directions and
// offsets, extension and dimension lines, the points taken from attached entities, moves and
// transforms, the measured value, extents, drawing, explosion and the order of the rebuild.
#include <cmath>
#include <memory>
#include <vector>

#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/curve_utils.h"
#include "curves/ellipse_class.h"
#include "curves/line_class.h"
#include "dimensions/dim_attach.h"
#include "dimensions/dimen_class.h"
#include "document/active_view.h"
#include "document/draw_target.h"
#include "document/links/link_mgr.h"
#include "entities/text_class.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "solids/solid_class.h"
#include "views/view_geometry.h"

namespace {

// Turns the measured points Pts[0] and Pts[1] and the location Pts[2] of a linear dimension into
// extension lines (WitnessPts) and a dimension line in two halves (DimLinePts). FirstOffset links
// the two sides: UpdateExtensions derives it from the location, and ComputeLines places the line
// by it. Rebuild runs the whole path, from attached entities through the lines to the texts and
// the final fit. Measuring, extents and explosion read the stored lines as they are, so these must
// have been computed before; drawing builds them itself if needed.
constexpr uint8_t kLinkDimText = 78;
// UpdateFromLinks leaves the location point alone unless a measured point has moved farther than
// this, so rounding in the attached points does not make it creep.
constexpr double kParentMoved = 0.001;

Pt3D Along(const Pt3D& v, double length) { return Pt3DScaleToLength(v, length); }

// The foot of q on the line through a along v; t receives its parameter (the signed distance
// along v when v has unit length).
Pt3D Foot(const Pt3D& q, const Pt3D& a, const Pt3D& v, double* t = nullptr) {
    const Pt3D b = a + v;
    Pt3D foot;
    const double s = ProjectPointOnLine(&q, &a, &b, &foot);
    if (t)
        *t = s;
    return foot;
}

bool PointLike(EntData* e) { return e->IsType(QEN_POINT) || e->IsType(QEN_SURFACE); }

// The point a point entity or a plane stands for: its first point.
Pt3D OwnPoint(EntData* e) {
    Pt3D p(0, 0, 0);
    if (e->GetNumPts() > 0)
        e->GetPts(&p, 0);
    return p;
}

CurveClass* AsCurve(EntData* e) {
    return e->GetCategory() == ENT_CATEGORY_CURVE ? dynamic_cast<CurveClass*>(e) : nullptr;
}

// The point of the entity nearest q (a point entity or plane: its own point).
Pt3D NearestOn(EntData* e, const Pt3D& q) {
    if (PointLike(e))
        return OwnPoint(e);
    // An entity that is neither point-like nor a curve answers q itself.
    Pt3D nearest = q;
    if (CurveClass* c = AsCurve(e)) {
        double t = 0.0;
        c->ClosestPoint(0, q, &nearest, nullptr, &t);
    }
    return nearest;
}

Pt3D PointAt(EntData* e, double t) {
    if (PointLike(e))
        return OwnPoint(e);
    Pt3D p(0, 0, 0);
    if (CurveClass* c = AsCurve(e))
        c->Evaluate(0, t, &p, nullptr);
    return p;
}

// The centre of a circle or an ellipse; other kinds leave the point as it was.
void CentreOf(EntData* e, Pt3D* p) {
    if (e->IsType(QEN_CIRCLE)) {
        if (auto* c = dynamic_cast<CircleClass*>(e))
            c->GetCenter(p);
    } else if (e->IsType(QEN_ELLIPSE)) {
        if (auto* c = dynamic_cast<EllipseClass*>(e))
            *p = c->GetCenter();
    }
}

// The edge curve of a solid with the id (the last that carries it); the edges are built first
// when the solid has none yet.
EntData* SolidEdge(SolidClass* solid, int32_t id) {
    if (solid->EdgeCurves.GetCount() == 0)
        solid->Tessellate(1, 0, 0);
    EntData* found = nullptr;
    for (int32_t i = 0; i < solid->EdgeCurves.GetCount(); ++i) {
        auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(solid->EdgeCurves.GetItem(i)));
        if (curve && curve->GetEdgeId() == id)
            found = curve;
    }
    return found;
}

// The entity an attachment takes its point from: a solid's edge curve, a curve, a point or a
// plane; null for anything else.
EntData* AttachSource(EntData* parent, int32_t edgeId) {
    if (!parent)
        return nullptr;
    if (parent->IsType(QEN_SOLID)) {
        auto* solid = dynamic_cast<SolidClass*>(parent);
        return solid ? SolidEdge(solid, edgeId) : nullptr;
    }
    if (parent->GetCategory() == ENT_CATEGORY_CURVE || PointLike(parent))
        return parent;
    return nullptr;
}

// UpdateFromLinks passes null to get the first parent and that parent's record to get the second.
// The parent is answered only together with a record.
EntData* ParentAfter(DimenClass& d, LinkRecord* after, LinkRecord** record) {
    EntData* parent = nullptr;
    *record = LinkMgr::FindNextMatching(&d, after, LINK_DIR_TO_PARENT, kLinkDimText, &parent);
    return *record ? parent : nullptr;
}

}  // namespace

Pt3D HVPDim::GetFirstPoint(const DimenClass& d) {
    return d.Pts && d.NumDefPts > 0 ? d.Pts[0] : Pt3D(0, 0, 0);
}

Pt3D HVPDim::GetSecondPoint(const DimenClass& d) {
    return d.Pts && d.NumDefPts > 1 ? d.Pts[1] : Pt3D(0, 0, 0);
}

// Stores the signed distance, along the offset direction o, from the nearer measured point to the
// dimension line. With o = (0,1), points (0,0) and (10,2) and location (5,5), the feet are 5 and 3
// away, so the offset is 3, counted from the second point. It must run after a change of Pts[2]
// that is meant to move the line, because ComputeLines goes by the stored offset.
void HVPDim::UpdateExtensions(DimenClass& d) {
    if (!d.Pts || d.NumDefPts != 3)
        return;
    Pt3D m(0, 0, 0), o(0, 0, 0);
    GetDirections(d, &m, &o);
    const Pt3D p0 = d.Pts[0], p1 = d.Pts[1], p2 = d.Pts[2];
    const Pt3D f0 = Foot(p2, p0, o), f1 = Foot(p2, p1, o);
    const double d0 = Pt3DDistance(f0, p0), d1 = Pt3DDistance(f1, p1);
    double offset = 0;
    Pt3D v;
    // On a tie the second point is taken, as in ComputeLines. The two choices must agree, or the
    // offset would be measured from one point and laid off from the other.
    if (d1 <= d0) {
        offset = d1;
        v = f1 - p1;
    } else {
        offset = d0;
        v = f0 - p0;
    }
    v.Normalize();
    // A line on the far side of the points, against o, is stored as a negative offset;
    // ComputeLines relies on the sign.
    if (v.Dot(o) < 0.0)
        offset = -std::fabs(offset);
    d.SettingsRecord().FirstOffset = offset;
}

int16_t HVPDim::ComputeLines(DimenClass& d) {
    if (!d.Pts || d.NumDefPts < 2)
        return 1;
    Pt3D m(0, 0, 0), o(0, 0, 0);
    GetDirections(d, &m, &o);
    const DimStdDef& s = d.GetSettings();
    const Pt3D p0 = d.Pts[0], p1 = d.Pts[1];
    const double gap = s.ExtensionGap, over = s.ExtensionOver, offset = s.FirstOffset;
    if (d.NumDefPts >= 3) {
        const Pt3D p2 = d.Pts[2];
        Pt3D f0 = Foot(p2, p0, o), f1 = Foot(p2, p1, o);
        const double d0 = Pt3DDistance(f0, p0), d1 = Pt3DDistance(f1, p1);
        // The location only decides which measured point the offset starts from; the distance
        // itself is FirstOffset. The other end is the foot on its own extension line, so both ends
        // are level across o.
        if (d0 >= d1) {
            f1 = p1 + Along(o, offset);
            f0 = Foot(f1, p0, o);
            // With a negative offset o is turned round, so that the gap and the overshoot below
            // run from the measured points towards the line and past it.
            if ((f1 - p1).Dot(o) < 0.0)
                o = -o;
        } else {
            f0 = p0 + Along(o, offset);
            f1 = Foot(f0, p1, o);
            if ((f0 - p0).Dot(o) < 0.0)
                o = -o;
        }
        d.WitnessPts[0] = p0 + Along(o, gap);
        d.WitnessPts[2] = p1 + Along(o, gap);
        d.WitnessPts[1] = f0 + Along(o, over);
        d.WitnessPts[3] = f1 + Along(o, over);
        d.DimLinePts[0] = f0;
        d.DimLinePts[1] = f1;
    } else {
        // Without a location point the offset is laid off from the measured point lying farther
        // along o, so that a positive offset clears both. With o = (0,1), points (0,0) and (10,2)
        // and offset 5, t0 is positive and the line runs from (0,7) to (10,7).
        double t0 = 0;
        const Pt3D q = Foot(p1, p0, o, &t0);
        const Pt3D r = Foot(p0, p1, o);
        d.WitnessPts[0] = p0 + Along(o, gap);
        d.WitnessPts[2] = p1 + Along(o, gap);
        if (t0 > 0.0) {
            d.DimLinePts[1] = p1 + Along(o, offset);
            d.WitnessPts[3] = d.DimLinePts[1] + Along(o, over);
            d.WitnessPts[1] = q + Along(o, offset) + Along(o, over);
            d.DimLinePts[0] = Foot(d.DimLinePts[1], p0, o);
        } else {
            d.DimLinePts[0] = p0 + Along(o, offset);
            d.WitnessPts[1] = d.DimLinePts[0] + Along(o, over);
            d.WitnessPts[3] = r + Along(o, offset) + Along(o, over);
            d.DimLinePts[1] = Foot(d.DimLinePts[0], p1, o);
        }
        // The middle of the new line becomes the location point, and the offset is derived from it
        // again. In the example above, (5,7) gives back 5.
        const Pt3D three[3] = {p0, p1, PositionLerp(0.5, d.DimLinePts[0], d.DimLinePts[1])};
        d.AssignPts(three, 3);
        UpdateExtensions(d);
    }
    const Pt3D n = s.PlaneNormal;
    Pt3D projected;
    // The second end is dropped into the plane through the first, so the line lies in the
    // dimension's plane even when the measured points do not share one.
    ProjectPointToPlane(&projected, &d.DimLinePts[1], &n, &d.DimLinePts[0]);
    d.DimLinePts[1] = projected;
    // Both halves cover the whole line until FitDimensionLine changes them. The arrow tips are
    // points 0 and 3, the inner ends 1 and 2.
    d.DimLinePts[2] = d.DimLinePts[0];
    d.DimLinePts[3] = d.DimLinePts[1];
    return 1;
}

// Without a usable source the answer is the origin, which is also a legitimate point, so a caller
// has to test the entity put in used and not the point.
Pt3D HVPDim::GetAttachedPoint(DimenClass& d, EntData* parent, int which, EntData** used) {
    const int i = which == 0 ? 0 : 1;
    EntData* source = AttachSource(parent, d.AttachId[i]);
    if (used)
        *used = source;
    Pt3D p(0, 0, 0);
    if (source)
        GetAttachPointByCode(&p, source, d.AttachPoint[i]);
    return p;
}

// Finds the pair of points a linear dimension measures between two parents. One side is fixed by
// its attachment code and the other is the nearest point to it. Centres go before starts, starts
// before ends: with an end on the first side and a start on the second, the start is fixed and the
// first side's point is the nearest one. The caller fills a and b beforehand, because CentreOf
// leaves them untouched for entities other than circles and ellipses.
bool HVPDim::ClosestPointsOfParents(DimenClass& d, EntData* parent1, EntData* parent2, Pt3D* a,
                                    Pt3D* b) {
    EntData* e1 = parent1 && parent1->IsType(QEN_SOLID) ? AttachSource(parent1, d.AttachId[0])
                                                        : parent1;
    EntData* e2 = parent2 && parent2->IsType(QEN_SOLID) ? AttachSource(parent2, d.AttachId[1])
                                                        : parent2;
    if (!e1 || !e2 || !a || !b)
        return false;
    const int32_t c1 = d.AttachPoint[0], c2 = d.AttachPoint[1];
    if (c1 == kAttachCentre) {
        CentreOf(e1, a);
        if (c2 == kAttachCentre)
            CentreOf(e2, b);
        else
            *b = NearestOn(e2, *a);
    } else if (c2 == kAttachCentre) {
        CentreOf(e2, b);
        *a = NearestOn(e1, *b);
    } else if (c1 == kAttachStart) {
        *a = PointAt(e1, 0.0);
        *b = NearestOn(e2, *a);
    } else if (c2 == kAttachStart) {
        *b = PointAt(e2, 0.0);
        *a = NearestOn(e1, *b);
    } else if (c1 == kAttachEnd) {
        *a = PointAt(e1, 1.0);
        *b = NearestOn(e2, *a);
    } else if (c2 == kAttachEnd) {
        *b = PointAt(e2, 1.0);
        *a = NearestOn(e1, *b);
    } else if (PointLike(e1)) {
        // A point or a plane stands for itself; no curve operation is asked of it.
        *a = OwnPoint(e1);
        *b = NearestOn(e2, *a);
    } else if (PointLike(e2)) {
        *b = OwnPoint(e2);
        *a = NearestOn(e1, *b);
    } else {
        // Neither side is fixed by a code or by being a point, so both points are free to slide to
        // the shortest distance.
        double distance = 0;
        CurveCurveMinDistance(e1, e2, a, b, &distance);
    }
    return true;
}

void HVPDim::UpdateFromLinks(DimenClass& d) {
    if (!d.Links)
        return;
    LinkRecord* first = nullptr;
    LinkRecord* second = nullptr;
    EntData* parent1 = ParentAfter(d, nullptr, &first);
    if (!parent1)
        return;
    EntData* parent2 = ParentAfter(d, first, &second);
    EntData* usedA = nullptr;
    EntData* usedB = nullptr;
    Pt3D a = GetAttachedPoint(d, parent1, 0, &usedA);
    // Both ends are first taken from the one parent, which serves a dimension attached twice to
    // the same entity; a second parent then replaces the second end.
    Pt3D b = GetAttachedPoint(d, parent1, 1, &usedB);
    if (parent2)
        b = GetAttachedPoint(d, parent2, 1, &usedB);
    bool haveA = usedA != nullptr, haveB = usedB != nullptr;
    // This replaces the attached points only when there are two parents with usable entities;
    // otherwise the points found above stand.
    if (d.Kind() == kDimLinear && ClosestPointsOfParents(d, parent1, parent2, &a, &b))
        haveA = haveB = true;
    // The attachments are then stored in the opposite order to Pts. The found marks swap with the
    // points, or a missing attachment would hold the wrong point in place.
    if (d.GetDimFlags() & kDimFlagSwapped) {
        std::swap(a, b);
        std::swap(haveA, haveB);
    }
    if (!d.Pts || d.NumDefPts <= 1)
        return;
    // An attachment that names no point leaves its measured point where it was.
    const Pt3D oldP0 = d.Pts[0], oldP1 = d.Pts[1];
    const Pt3D n = d.GetSettings().PlaneNormal;
    Pt3D p0 = haveA ? a : oldP0;
    Pt3D p1 = haveB ? b : oldP1;
    Pt3D projected;
    // The first point sets where the plane lies, and the second is dropped into the plane through
    // it, so the first has to be settled before the second.
    ProjectPointToPlane(&projected, &p0, &n, &p0);
    p0 = projected;
    ProjectPointToPlane(&projected, &p1, &n, &p0);
    p1 = projected;
    d.Pts[0] = p0;
    d.Pts[1] = p1;
    if (d.NumDefPts > 2 &&
        (Pt3DDistance(oldP0, p0) > kParentMoved || Pt3DDistance(oldP1, p1) > kParentMoved)) {
        const Pt3D oldP2 = d.Pts[2];
        Pt3D f;
        // The location keeps its share along the measured span and its offset vector from it. If
        // the points go from (0,0) and (10,0) to (0,0) and (20,0), a location at (5,3) has t = 0.5
        // and moves to (10,3). The vector is not turned when the span turns.
        const double t = ProjectPointOnLine(&oldP2, &oldP0, &oldP1, &f);
        d.Pts[2] = PositionLerp(t, p0, p1) + (oldP2 - f);
    }
}

// The order matters: the attached points feed the lines, the texts are placed on the lines, and
// the fit needs the placed texts to break the line or move the arrows. ComputeLines rewrites all
// four points of the dimension line, so an earlier fit does not add up with the new one. Without
// links, Pts stays as the caller left it.
int16_t HVPDim::Rebuild(DimenClass& d, bool withLinks) {
    if (withLinks)
        UpdateFromLinks(d);
    ComputeLines(d);
    d.RefreshComponents();
    d.SyncTextComponents();
    BuildTexts(d);
    FitDimensionLine(d);
    d.MirrorTextForView();
    return 1;
}

// ---- moves and transforms -----------------------------------------------------------------------

double HVPDim::LocationParameter(DimenClass& d) {
    // A fitted line may have DimLinePts[1] at a text break or outside the arrows, so the whole
    // line is computed again before the parameter is taken on it.
    ComputeLines(d);
    if (!d.Pts || d.NumDefPts < 3)
        return 0.0;
    Pt3D foot;
    return ProjectPointOnLine(&d.Pts[2], &d.DimLinePts[0], &d.DimLinePts[1], &foot);
}

// Slides the location along the view direction into the plane through the first measured point, so
// that in a parallel view it stays at the same place on the screen.
void HVPDim::LocationToPlane(DimenClass& d) {
    const ActiveView& view = Doc_ActiveView();
    if (!view.Exists() || !d.Pts || d.NumDefPts != 3)
        return;
    const Pt3D direction = view.ViewDirection();
    const Pt3D n = d.GetSettings().PlaneNormal;
    // A view direction lying in the dimension plane has no single crossing: the point stays.
    if (std::fabs(direction.Dot(n)) < 1e-12)
        return;
    Pt3D at;
    LinePlaneIntersection(&at, &d.Pts[2], &direction, &n, &d.Pts[0]);
    if (std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z))
        d.Pts[2] = at;
}

int16_t HVPDim::Transform(DimenClass& d, int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    // The translation is in the matrix's last row. The refs-only branch uses nothing else of the
    // matrix; a rotation or scale takes effect only through TransformWhole.
    const Pt3D move(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
    const bool refs = d.Refs && d.NumRefs > 0;
    // Moving single points makes no sense when the references cover every definition point or the
    // dimension itself is marked selected; it is then transformed as a whole.
    if (mode == XFORM_REFS_ONLY &&
        ((refs && d.NumRefs == d.NumDefPts) || d.TestFlags(ENT_FLAG_SELECT_MARK, true)))
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY && (!d.Pts || d.NumDefPts <= 0))
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY && !refs && d.NumDefPts != 3)
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        if (!refs) {
            // A move of the whole dimension moves only its dimension line.
            d.Pts[2] = d.Pts[2] + move;
            // The location has to be back in the plane before the offset is measured from it.
            LocationToPlane(d);
            UpdateExtensions(d);
        } else {
            // Taken before any point moves, since it describes where the location stood on the old
            // line.
            const double t = LocationParameter(d);
            bool third = false;
            for (int32_t i = 0; i < d.NumRefs; ++i) {
                const int32_t k = d.Refs[i].index;
                if (k < 0 || k >= d.NumDefPts)
                    continue;
                d.Pts[k] = d.Pts[k] + move;
                third = third || k == 2;
            }
            // A location moved by its own reference sets a new offset; otherwise the offset stays
            // and the location is adapted to the line.
            if (third) {
                UpdateExtensions(d);
            } else if (d.NumDefPts >= 3) {
                // The dimension line's location follows the measured points.
                if (d.NumRefs == 1) {
                    // One measured point moved, so the line is recomputed and the location put
                    // back at its old share of it. On a line from (0,5) to (10,5) with the
                    // location at (5,5), moving the second point by (10,0) gives a line to (20,5)
                    // and the location (10,5).
                    ComputeLines(d);
                    d.Pts[2] = PositionLerp(t, d.DimLinePts[0], d.DimLinePts[1]);
                } else {
                    d.Pts[2] = d.Pts[2] + move;
                }
            }
        }
    } else {
        d.TransformWhole(mode, matrix);
    }
    d.Changed();
    return 1;
}

// ---- value, extents, drawing, explosion -----------------------------------------------------------

double HVPDim::Measure(DimenClass& d) {
    // Measures from arrow tip to arrow tip, so a break for the text does not shorten the value.
    // The result is the length along the dimension line: with o = (0,1), points (0,0) and (10,2)
    // give 10, not the 10.2 between the points themselves.
    const Pt3D n = d.GetSettings().PlaneNormal;
    Pt3D tip;
    ProjectPointToPlane(&tip, &d.DimLinePts[3], &n, &d.DimLinePts[0]);
    return Pt3DDistance(d.DimLinePts[0], tip);
}

void HVPDim::ExtendExtents(DimenClass& d, Pt3D* min, Pt3D* max) {
    if (!min || !max)
        return;
    Pt3DArrayBounds(d.WitnessPts, 4, 0, 0, min, max);
    Pt3DArrayBounds(d.DimLinePts, 4, 0, 0, min, max);
    // The 0.1 is a length along the box's diagonal, not a share of it, so each corner moves out by
    // the same amount for a large or a small dimension.
    if (d.GetArrowType() == 6) {
        const Pt3D diagonal = *max - *min;
        *min = *min - Along(diagonal, 0.1);
        *max = *max + Along(diagonal, 0.1);
    }
}

void HVPDim::EnsureBuilt(DimenClass& d) {
    auto atOrigin = [](const Pt3D& p) {
        return std::fabs(p.x) <= 1e-6 && std::fabs(p.y) <= 1e-6 && std::fabs(p.z) <= 1e-6;
    };
    // Both ends at the origin stand for a line not computed yet. One end there is not enough,
    // since a dimension may start at the origin.
    if (atOrigin(d.DimLinePts[0]) && atOrigin(d.DimLinePts[1]))
        Rebuild(d, true);
}

void HVPDim::Draw(DimenClass& d, int16_t mode) {
    EnsureBuilt(d);
    const int16_t m = static_cast<int16_t>(mode < 0 ? -mode : mode);
    const DimStdDef& s = d.GetSettings();
    // The halves take the dimension's pen without its own arrowheads: the arrows are drawn here.
    dsLineFont pen = d.Header.lineStyle;
    pen.SetArrowStartFlag(0);
    pen.SetArrowEndFlag(0);
    // The arrowheads are drawn one pixel wide (the dimension's drawing set the width).
    for (int half = 0; half < 2; ++half) {
        const Pt3D& tip = d.DimLinePts[half == 0 ? 0 : 3];
        // The head points from the inner end to the tip. When the fit has put the inner end
        // outside the extension lines, the arrow therefore turns inwards without a case of its
        // own.
        const Pt3D& from = d.DimLinePts[half == 0 ? 1 : 2];
        DrawOut().Arrowhead(tip, from, s.PlaneNormal, s.ArrowLength, s.ArrowHeight, s.ArrowType, m);
        const Pt3D segment[2] = {d.DimLinePts[half == 0 ? 0 : 2], d.DimLinePts[half == 0 ? 1 : 3]};
        DrawOut().Polyline(2, segment, &pen, 2);
    }
    if (s.WitnessStart)
        DrawOut().Polyline(2, &d.WitnessPts[0], &pen, 2);
    if (s.WitnessEnd)
        DrawOut().Polyline(2, &d.WitnessPts[2], &pen, 2);
    // Mode 7 draws the whole outline round the text, mode 8 only its side from box[3] to box[4].
    if (s.TolDisplayMode == 7 || s.TolDisplayMode == 8) {
        Pt3D box[5];
        if (d.GetTextBoxExtents(kDimBoxGrow, box)) {
            if (s.TolDisplayMode == 7)
                DrawOut().Polyline(5, box, &pen, 2);
            else
                DrawOut().Polyline(2, &box[3], &pen, 2);
        }
    }
}

// Adds separate lines for the two halves and the enabled extension lines; the texts are not added
// here. The stored points are used without a rebuild, so the lines must already be computed.
void HVPDim::Explode(DimenClass& d, std::vector<std::unique_ptr<EntData>>* list) {
    if (!list)
        return;
    const DimStdDef& s = d.GetSettings();
    auto line = [&](const Pt3D& a, const Pt3D& b) -> LineClass* {
        auto made = std::make_unique<LineClass>(a, b);
        LineClass::CopyAttributes(&d, made.get());
        LineClass* raw = made.get();
        // The copied attributes can bring arrow flags with them; they are cleared so that the
        // extension lines stay plain and each half gets just the one arrow set below.
        raw->Header.lineStyle.SetArrowStartFlag(0);
        raw->Header.lineStyle.SetArrowEndFlag(0);
        list->push_back(std::move(made));
        // The list now owns the line. The raw pointer stays good while the list grows, because
        // growth moves the owning pointers and not the lines.
        return raw;
    };
    const auto arrowStyle = static_cast<uint8_t>(s.ArrowType);
    for (int half = 0; half < 2; ++half) {
        LineClass* l = line(d.DimLinePts[half * 2], d.DimLinePts[half * 2 + 1]);
        dsLineFont& pen = l->Header.lineStyle;
        // The first half carries its arrow at its start and the second at its end, which are the
        // tips, points 0 and 3.
        if (half == 0) {
            pen.SetArrowStart(arrowStyle);
            pen.SetArrowStartFlag(1);
        } else {
            pen.SetArrowEnd(arrowStyle);
            pen.SetArrowEndFlag(1);
        }
        pen.SetArrowLength(static_cast<float>(s.ArrowLength));
        pen.SetArrowWidth(static_cast<float>(s.ArrowHeight));
    }
    if (s.WitnessStart)
        line(d.WitnessPts[0], d.WitnessPts[1]);
    if (s.WitnessEnd)
        line(d.WitnessPts[2], d.WitnessPts[3]);
}
