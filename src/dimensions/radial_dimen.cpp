// The radius and diameter dimensions (kinds 92 to 95): their points from the parent circle, arc
// or ellipse, the knee and text anchor of the leader, the text layout, the display polyline,
// drawing, explode, handle drags and transforms.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/ellipse_class.h"
#include "curves/line_class.h"
#include "dimensions/dim_value_text.h"
#include "dimensions/dimen_class.h"
#include "document/active_view.h"
#include "document/draw_target.h"
#include "document/links/link_mgr.h"
#include "drafting/drawing_views.h"
#include "entities/text_class.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "dimensions/dim_part_steps.h"

namespace {

using dim_parts::MoveAll;
using dim_parts::PlaceAt;
using dim_parts::TurnLike;
using dim_parts::SetCut;
using dim_parts::Fractions;

constexpr uint8_t kLinkDimension = 11;
constexpr char kDiameterSign = static_cast<char>(0xD8);
constexpr int32_t kBoxNoAffixes = kDimBoxSkipPrefix | kDimBoxSkipSuffix;
constexpr int32_t kBoxNoFractionOrAffixes = 0xF;

Pt3D Along(const Pt3D& v, double length) { return Pt3DScaleToLength(v, length); }
Pt3D Mid(const Pt3D& a, const Pt3D& b) { return PositionLerp(0.5, a, b); }
Pt3D Unit(const Pt3D& v) {
    Pt3D u = v;
    u.Normalize();
    return u;
}

// The line is treated as endless, so the foot may lie outside the stretch from a to b.
Pt3D FootOnLine(const Pt3D& q, const Pt3D& a, const Pt3D& b) {
    Pt3D foot = a;
    ProjectPointOnLine(&q, &a, &b, &foot);
    return foot;
}

bool HasThree(const DimenClass& d) { return d.Pts && d.NumDefPts >= 3; }
bool IsDiameter(const DimenClass& d) { return d.Kind() == 94 || d.Kind() == 95; }


// The box corners of one component as its layout gives them; false without the component.
bool Layout(DimenClass& d, int32_t index, Pt3D c[5]) {
    TextClass* part = d.GetPart(index);
    return part && part->HasPts() && part->ComputeLayout(c) != 0;
}

// The parent is looked up through the link on each call and may be null, so each caller tests it.
EntData* DimensionParent(DimenClass& d) {
    EntData* parent = nullptr;
    if (!LinkMgr::FindNextMatching(&d, nullptr, LINK_DIR_TO_PARENT, kLinkDimension, &parent))
        return nullptr;
    return parent;
}

// The measured value in the alternate unit (inches beside a metric unit, else millimetres),
// with the radius or diameter sign before it.
std::string AlternateValue(DimenClass& d) {
    const int16_t unit = IsMetricUnit(d.GetUnits(true)) ? 1 : 4;
    return RadialDimen::PrependRadialSign(
        d, FormatDimensionNumber(unit, false, d.MeasureValue(), kDimNumberLength, d.GetDecimals(),
                                 d.GetDimLeadingZeros() != 0, d.GetDimTrailingZeros() != 0));
}

// P2 from P1: the radial leg along u (signed length), then the shoulder along the plane's X.
Pt3D TextPointFrom(const DimenClass& d, const Pt3D& p1, const Pt3D& u, double leg, double side) {
    const DimStdDef& s = d.GetSettings();
    return p1 + Along(u, leg) + Along(s.PlaneX, side * s.NextOffset);
}

}  // namespace

// ---- value and derived points -------------------------------------------------------------------

double RadialDimen::Measure(DimenClass& d) {
    if (!d.Pts || d.NumDefPts < 2)
        return 0.0;
    double r = Pt3DDistance(d.Pts[1], d.Pts[0]);
    if (EntData* parent = DimensionParent(d); parent && parent->IsType(QEN_ELLIPSE)) {
        if (auto* e = dynamic_cast<EllipseClass*>(parent)) {
            const double minor = e->GetMinorRadius(), major = e->GetMajorRadius();
            // On an ellipse the reading snaps to the nearer semi-axis, the minor one on a tie.
            // With semi-axes 3 and 5, a distance of 3.5 reads as 3, and a diameter kind then gives
            // 6.
            r = std::fabs(r - minor) <= std::fabs(r - major) ? minor : major;
        }
    }
    return IsDiameter(d) ? 2.0 * r : r;
}

// Finds the corner between the radial leg and the shoulder by intersecting the radial line with
// the line through P2 along the plane's X. P1 is returned when there is no separate knee, and
// ComputeDisplayPoints tests for exactly that.
Pt3D RadialDimen::GetKneePoint(DimenClass& d) {
    if (!HasThree(d))
        return d.Pts && d.NumDefPts > 1 ? d.Pts[1] : Pt3D(0, 0, 0);
    const DimStdDef& s = d.GetSettings();
    const Pt3D p0 = d.Pts[0], p1 = d.Pts[1], p2 = d.Pts[2];
    const Pt3D u = Unit(p1 - p0);
    const Pt3D x = Unit(s.PlaneX);
    // Within about 8 degrees of X the two lines are nearly parallel and their crossing would run
    // far away.
    if (std::fabs(u.Dot(x)) > 0.99)
        return p1;
    // The radial line meets the shoulder's line where their offsets across X agree.
    const Pt3D y = Unit(s.PlaneY);
    const double across = u.Dot(y);
    // Keeps the division below away from zero when the radial direction has almost no part along
    // Y.
    if (std::fabs(across) < 1e-4)
        return p1;
    // With P0 at the origin, u = (0,1) and P2 = (2,8), across is 1 and t is 8, so the knee is
    // (0,8).
    const double t = (p2 - p0).Dot(y) / across;
    return p0 + u * t;
}

// Gives the point where leader and text meet. Only the Over and Under placements look at the mode:
// 2 asks for the far end of the text, which the display line runs along, and other values give the
// foot of P2 that the layout anchors to.
Pt3D RadialDimen::GetTextAnchor(DimenClass& d, int mode) {
    if (!HasThree(d))
        return d.Pts && d.NumDefPts > 0 ? d.Pts[d.NumDefPts - 1] : Pt3D(0, 0, 0);
    const Pt3D p0 = d.Pts[0], p1 = d.Pts[1], p2 = d.Pts[2];
    switch (d.GetTextPlacement()) {
    case kDimTextBreakIn: return FootOnLine(p2, p0, p1);
    case kDimTextOver:
    case kDimTextUnder: {
        Pt3D e[5];
        if (mode == 2 && d.GetTextBoxExtents(0, e)) {
            const Pt3D u = Unit(p1 - p0);
            // The far end is the right corner when the radius points towards +X, else the left
            // one.
            return FootOnLine(u.Dot(d.GetSettings().PlaneX) >= 0.0 ? e[3] : e[0], p0, p1);
        }
        return FootOnLine(p2, p0, p1);
    }
    default: return p2;
    }
}

// The point is both input and output. A circle or other curve leaves it alone, while an ellipse
// may move it onto its outline and then gives the distance to it as the radius. Callers that must
// not lose their point pass a copy.
bool RadialDimen::GetParentCircle(EntData* parent, Pt3D* centre, Pt3D* point, double* radius) {
    if (!parent || !centre || !point || !radius)
        return false;
    if (parent->IsType(QEN_CIRCLE)) {
        auto* c = dynamic_cast<CircleClass*>(parent);
        if (!c)
            return false;
        c->GetCenter(centre);
        *radius = c->GetRadius();
        return true;
    }
    if (parent->IsType(QEN_ELLIPSE)) {
        auto* e = dynamic_cast<EllipseClass*>(parent);
        if (!e)
            return false;
        *centre = e->GetCenter();
        // The ray from the centre through the point meets the ellipse once; on an elliptical
        // arc the crossing counts only inside its sweep.
        const Pt3D x = Unit(e->GetXAxis()), y = Unit(e->GetYAxis());
        const Pt3D v = *point - *centre;
        const double a = e->GetMajorRadius(), b = e->GetMinorRadius();
        const double dx = v.Dot(x), dy = v.Dot(y);
        if (a > 0.0 && b > 0.0 && (dx != 0.0 || dy != 0.0)) {
            // The factor stretches the ray until it meets the outline. For semi-axes 4 and 2 and
            // an offset of (2,0), k is 2 and the crossing lies at (4,0).
            const double k = 1.0 / std::sqrt((dx / a) * (dx / a) + (dy / b) * (dy / b));
            // This is the ellipse's parameter angle, with each coordinate divided by its
            // semi-axis, and not the plain direction of the ray. The two differ away from the
            // axes.
            double angle = std::atan2(dy * k / b, dx * k / a) * 180.0 / M_PI;
            const double start = e->GetStartAngle(), end = e->GetEndAngle();
            bool inside = end - start > 359.999;
            if (!inside) {
                // The angle is brought into the turn that begins at the start angle. With a sweep
                // from 270 to 450, an angle of 10 becomes 370 and so counts as inside.
                while (angle < start)
                    angle += 360.0;
                while (angle >= start + 360.0)
                    angle -= 360.0;
                inside = angle <= end;
            }
            // Outside the sweep the point stays as given, and the radius below is measured to it.
            if (inside)
                *point = *centre + x * (dx * k) + y * (dy * k);
        }
        *radius = Pt3DDistance(*point, *centre);
        return true;
    }
    return GetCurveViewEdge(parent, centre, radius, nullptr, nullptr) == 10;
}

// Fills up to centre, curve point and text point from whatever is there, and leaves a complete set
// alone. Two points are taken as centre and curve point. A single point is taken as lying on the
// curve, and the centre then comes from the parent.
void RadialDimen::InitPoints(DimenClass& d) {
    if (d.Pts && d.NumDefPts >= 3)
        return;
    const DimStdDef& s = d.GetSettings();
    // The shoulder continues to the side the radius points to; a radius square to X goes to the
    // positive side.
    auto side = [&](const Pt3D& u) { return u.Dot(s.PlaneX) < 0.0 ? -1.0 : 1.0; };
    if (d.Pts && d.NumDefPts == 2) {
        const Pt3D p0 = d.Pts[0], p1 = d.Pts[1];
        const Pt3D u = Unit(p1 - p0);
        const Pt3D three[3] = {p0, p1, TextPointFrom(d, p1, u, s.FirstOffset, side(u))};
        d.AssignPts(three, 3);
        return;
    }
    EntData* parent = DimensionParent(d);
    if (!parent || !d.Pts || d.NumDefPts < 1)
        return;
    Pt3D centre, point = d.Pts[0];
    double r = 0;
    // On failure the points stay as they were, so callers have to test for three points
    // afterwards.
    if (!GetParentCircle(parent, &centre, &point, &r))
        return;
    const Pt3D u = Unit(point - centre);
    const Pt3D three[3] = {centre, point, TextPointFrom(d, point, u, s.FirstOffset, side(u))};
    d.AssignPts(three, 3);
}

void RadialDimen::KeepOnArc(DimenClass& d, EntData* parent) {
    if ((d.Kind() != 92 && d.Kind() != 94) || !d.Pts || d.NumDefPts <= 1 || !parent ||
        parent->GetCategory() != ENT_CATEGORY_CURVE)
        return;
    auto* curve = dynamic_cast<CurveClass*>(parent);
    // A closed curve has no ends to leave: its seam at parameter 0 is a point of it like any
    // other.
    if (!curve || curve->IsClosed())
        return;
    double t = 0.0;
    Pt3D nearest;
    curve->ClosestPoint(0, d.Pts[1], &nearest, nullptr, &t);
    // Strictly between the ends P1 is kept. A nearest point at either end means that P1 has left
    // the arc or sits on its limit.
    if (t > 0.0 && t < 1.0)
        return;
    Pt3D middle;
    curve->Evaluate(0, 0.5, &middle, nullptr);
    // Cutting the list down to one point is what makes InitPoints build the centre, P1 and P2
    // afresh; with three points present it would return at once.
    d.AssignPts(&middle, 1);
    InitPoints(d);
}

// With links, the points are first brought into the plane and then refitted to the parent, and
// only then are the texts laid out from them. Without links only the texts are redone. A result of
// 0 means the parent gave no usable circle, and the texts are then not refreshed.
int16_t RadialDimen::Rebuild(DimenClass& d, bool withLinks) {
    if (withLinks) {
        if (!d.Pts || d.NumDefPts < 3)
            InitPoints(d);
        const Pt3D n = d.GetSettings().PlaneNormal;
        if (d.Pts && d.NumDefPts > 0) {
            // A copy of P0 fixes the plane for the whole loop, while the points themselves are
            // being overwritten.
            const Pt3D origin = d.Pts[0];
            for (int32_t i = 0; i < d.NumDefPts; ++i) {
                Pt3D projected;
                ProjectPointToPlane(&projected, &d.Pts[i], &n, &origin);
                d.Pts[i] = projected;
            }
        }
        EntData* parent = DimensionParent(d);
        if (parent && HasThree(d)) {
            // A parent that gives no circle fails the rebuild before anything moves, the
            // return to the arc's middle included.
            Pt3D probeCentre, probePoint = d.Pts[1];
            double probeRadius = 0;
            if (!GetParentCircle(parent, &probeCentre, &probePoint, &probeRadius))
                return 0;
            KeepOnArc(d, parent);
            if (!HasThree(d))
                return 0;
            // The old directions are taken before any point is overwritten, because they are what
            // keeps the dimension's look when the parent moves or changes size.
            Pt3D u = d.Pts[1] - d.Pts[0];
            const Pt3D k = GetKneePoint(d);
            Pt3D v = d.Pts[2] - k;
            Pt3D w = k - d.Pts[1];
            Pt3D centre, p1 = d.Pts[1];
            double r = 0;
            // Asked again after KeepOnArc, which may have replaced P1.
            if (!GetParentCircle(parent, &centre, &p1, &r))
                return 0;
            u.Normalize();
            v.Normalize();
            w.Normalize();
            const DimStdDef& s = d.GetSettings();
            // The signs remember the shoulder's side and whether the knee lies outside or inside
            // the curve. With centre (0,0), P1 (0,5) and P2 (-2,3), the knee is (0,3) and both
            // signs are -1. If the radius grows to 6 with both offsets 2, P1 becomes (0,6) and P2
            // (-2,4).
            const double sx = v.Dot(s.PlaneX) < 0.0 ? -1.0 : 1.0;
            const double su = u.Dot(w) < 0.0 ? -1.0 : 1.0;
            d.Pts[0] = centre;
            d.Pts[1] = centre + Along(u, r);
            d.Pts[2] = TextPointFrom(d, d.Pts[1], u, su * s.FirstOffset, sx);
        }
    }
    d.RefreshComponents();
    d.SyncTextComponents();
    BuildTexts(d);
    return 1;
}

// ---- texts --------------------------------------------------------------------------------------

std::string RadialDimen::PrependRadialSign(const DimenClass& d, const std::string& text) {
    return (IsDiameter(d) ? std::string(1, kDiameterSign) : std::string("R")) + text;
}

// Order matters: the side text lengthens the main text before anything is measured, the tolerances
// and the fraction come before the affixes that must clear them, and the stacked text goes last,
// under the finished group.
void RadialDimen::BuildTexts(DimenClass& d) {
    if (!HasThree(d))
        return;
    AppendDualSideText(d);
    PlaceMainText(d);
    PlaceToleranceTexts(d);
    StackFraction(d);
    PlaceSuffix(d);
    PlacePrefix(d);
    PlaceDualStackedText(d);
}

void RadialDimen::AppendDualSideText(DimenClass& d) {
    const DimStdDef& s = d.GetSettings();
    TextClass* main = d.GetPart(kDimPartMain);
    // A typed text is not rebuilt before each layout: appending to it again would repeat the
    // alternate value.
    if (!main || !s.AutoValue || !(s.Standard == 6 || s.TolDisplayMode == 12))
        return;
    // The alternate value goes into the main text itself, so the later steps measure it as part of
    // the main box.
    SetCut(main, std::string(main->text) + " [" + AlternateValue(d) + "]");
    main->Changed();
}

void RadialDimen::PlaceMainText(DimenClass& d) {
    switch (d.GetTextPlacement()) {
    case kDimTextHorizontal: PlaceTextHorizontal(d); break;
    case kDimTextBreakIn: PlaceTextAligned(d); break;
    // Over and Under start from the aligned layout, which centres the group on the radial line,
    // and then step off it.
    case kDimTextOver:
        PlaceTextAligned(d);
        ShiftTextsOver(d);
        break;
    case kDimTextUnder:
        PlaceTextAligned(d);
        ShiftTextsUnder(d);
        break;
    default: break;
    }
}

void RadialDimen::PlaceTextHorizontal(DimenClass& d) {
    d.ApplyTextPlacement(0.0);
    TextClass* main = d.GetPart(kDimPartMain);
    Pt3D c[5];
    if (!main || !HasThree(d) || !Layout(d, kDimPartMain, c))
        return;
    const DimStdDef& s = d.GetSettings();
    const Pt3D p2 = d.Pts[2];
    const Pt3D dir = Unit(p2 - GetKneePoint(d));
    const double width = Pt3DDistance(c[3], c[0]);
    const double g = main->GetHeight(nullptr, true) / 2.0;
    // The gap is half the text height. With P2 at X 10, a width of 6 and a height of 2, the text
    // starts at 11 on the right side, or at 3 on the left side so that it ends at 9.
    const Pt3D pos = dir.Dot(s.PlaneX) >= 0.0 ? p2 + Along(s.PlaneX, g)
                                              : p2 - Along(s.PlaneX, width + g);
    MoveAll(d, pos - Mid(c[0], c[1]));
}

void RadialDimen::PlaceTextAligned(DimenClass& d) {
    if (!HasThree(d))
        return;
    const DimStdDef& s = d.GetSettings();
    const Pt3D a = GetTextAnchor(d, 1);
    Pt3D u = Unit(d.Pts[1] - d.Pts[0]);
    // Keeps the direction from before the flip. The flip makes the text readable, while c still
    // tells which way the leader runs.
    const double c = u.Dot(s.PlaneX);
    if (c < 0.0 || (std::fabs(c) < 0.0001 && u.Dot(s.PlaneY) < 0.0))
        u = -u;
    const Pt3D origin(0, 0, 0);
    const Pt3D x = s.PlaneX, n = s.PlaneNormal;
    d.ApplyTextPlacement(AngleAroundAxis(&x, &origin, &u, &n));
    Pt3D e[5];
    if (!d.GetTextBoxExtents(0, e))
        return;
    // The edge nearer the curve goes on the anchor. For a radius along -X, c is -1 and the right
    // edge is used, so the text extends away from P1.
    MoveAll(d, a - (c >= 0.0 ? Mid(e[0], e[1]) : Mid(e[2], e[3])));
}

// Moves by the full box height. Text 4 high and centred on the line, from -2 to 2, ends up from 2
// to 6, half its height clear of the line.
void RadialDimen::ShiftTextsOver(DimenClass& d) {
    Pt3D e[5];
    if (d.GetTextBoxExtents(0, e))
        MoveAll(d, e[1] - e[0]);
}

// The mirror of the shift above: the same text would end up from -6 to -2.
void RadialDimen::ShiftTextsUnder(DimenClass& d) {
    Pt3D e[5];
    if (d.GetTextBoxExtents(0, e))
        MoveAll(d, e[0] - e[1]);
}

void RadialDimen::PlaceToleranceTexts(DimenClass& d) {
    if (!HasThree(d))
        return;
    const DimStdDef& s = d.GetSettings();
    const Pt3D a = GetTextAnchor(d, 1);
    // Tells which side of P1 the text lies on, and so which edge has to be anchored again below.
    const bool left = Unit(a - d.Pts[1]).Dot(s.PlaneX) < 0.0;
    TextClass* main = d.GetPart(kDimPartMain);
    TextClass* upper = d.GetPart(kDimPartUpper);
    TextClass* lower = d.GetPart(kDimPartLower);
    Pt3D c[5];
    const int16_t mode = s.TolDisplayMode;
    if (mode == 3 || mode == 4 || mode == 13) {
        if (!main || !upper || !lower || !Layout(d, kDimPartMain, c))
            return;
        double ascent = 0, descent = 0;
        const double h = upper->GetHeight(nullptr, true);
        upper->GetAscentDescent(&ascent, &descent, true);
        const Pt3D m = Mid(c[2], c[3]);
        const Pt3D up = c[1] - c[0];
        // Both texts hang on the middle of the main text's right edge. With a height of 2 and a
        // descent of 0.5, the upper one goes 0.2 up and the lower one 1.65 down.
        PlaceAt(upper, m + Along(up, 0.1 * h));
        PlaceAt(lower, m - Along(up, 1.1 * (h - descent)));
    } else if (mode == 5) {
        if (!main || !upper || !Layout(d, kDimPartMain, c))
            return;
        const Pt3D up = c[1] - c[0];
        // A copy of the main text's position, so both moves below start from the same place: the
        // upper text one box height down, the main text one up.
        const Pt3D first = main->RefPts(0);
        PlaceAt(upper, first - up);
        PlaceAt(main, first + up);
    } else {
        return;
    }
    Pt3D e[5];
    // The new texts change the outline, so the group is centred on the anchor again, with the
    // affixes left out of the measure.
    if (d.GetTextBoxExtents(kBoxNoAffixes, e))
        MoveAll(d, a - (left ? Mid(e[2], e[3]) : Mid(e[0], e[1])));
    // Anchoring has just put the group back on the radial line and undone the shift from
    // PlaceMainText, so the shift is applied again.
    if (s.TextPlacement == kDimTextUnder)
        ShiftTextsUnder(d);
    if (s.TextPlacement == kDimTextOver)
        ShiftTextsOver(d);
}

void RadialDimen::StackFraction(DimenClass& d) {
    if (!Fractions(d))
        return;
    TextClass* numerator = d.GetPart(kDimPartNumerator);
    TextClass* denominator = d.GetPart(kDimPartDenominator);
    if (!numerator || !denominator)
        return;
    // The height is set before the box and the offsets are worked out, as the offsets come from
    // the numerator's new height.
    const double h = 0.6666 * d.GetFontHeight(true);
    numerator->SetHeight(h, true);
    denominator->SetHeight(h, true);
    Pt3D e[5];
    if (!d.GetTextBoxExtents(kBoxNoFractionOrAffixes, e))
        return;
    const Pt3D m = Mid(e[3], e[2]);
    const Pt3D up = e[2] - e[3];
    const double hn = numerator->GetHeight(nullptr, true);
    // With a numerator height of 3 the numerator goes 0.3 above the middle of the right edge and
    // the denominator 3.3 below it. The rest of the group stays where it is.
    PlaceAt(numerator, m + Along(up, 0.1 * hn));
    PlaceAt(denominator, m - Along(up, 1.1 * hn));
}

namespace {

// The direction the affixes read against: the shoulder for horizontal texts, else the radius.
double AffixSide(DimenClass& d) {
    // The callers use only the sign: negative when the text runs to the left of the curve.
    const DimStdDef& s = d.GetSettings();
    const Pt3D dir = s.TextPlacement == kDimTextHorizontal ? d.Pts[2] - RadialDimen::GetKneePoint(d)
                                                           : d.Pts[1] - d.Pts[0];
    return Unit(dir).Dot(s.PlaneX);
}

}  // namespace

// Attaches the suffix at the right end of the group. On a leader to the left, the whole group then
// makes room, since the suffix would otherwise grow back over the leader.
void RadialDimen::PlaceSuffix(DimenClass& d) {
    TextClass* suffix = d.GetPart(kDimPartSuffix);
    TextClass* main = d.GetPart(kDimPartMain);
    Pt3D c[5], e[5];
    if (!suffix || !main || !HasThree(d) || !Layout(d, kDimPartMain, c) ||
        !d.GetTextBoxExtents(kBoxNoAffixes, e))
        return;
    const double w5 = suffix->GetWidth();
    const double h5 = suffix->GetHeight(nullptr, true);
    const double side = AffixSide(d);
    // In mode 5 the suffix is centred against the two lines, half its height below their middle.
    // Otherwise it stands on the main text's baseline, beyond any tolerance texts.
    const Pt3D anchor = d.GetTolDisplayMode() == 5 ? Mid(e[2], e[3]) + Along(c[0] - c[1], h5 / 2)
                                                   : FootOnLine(e[3], c[0], c[3]);
    suffix->AssignPts(&anchor, 1);
    TurnLike(suffix, main);
    suffix->Changed();
    // A suffix containing \P gets a shift of one main text width to the left, and the group isn't
    // moved for it.
    if (std::strstr(suffix->text, "\\P")) {
        d.SetComponentsMoved(kDimPartSuffix, (c[0] - c[3]).x, (c[0] - c[3]).y, (c[0] - c[3]).z);
    } else if (side < 0.0) {
        MoveAll(d, Along(e[0] - e[3], w5));
    }
}

void RadialDimen::PlacePrefix(DimenClass& d) {
    TextClass* prefix = d.GetPart(kDimPartPrefix);
    TextClass* main = d.GetPart(kDimPartMain);
    Pt3D c[5], e[5];
    if (!prefix || !main || !HasThree(d) || !Layout(d, kDimPartMain, c) ||
        !d.GetTextBoxExtents(kBoxNoAffixes, e))
        return;
    const double w6 = prefix->GetWidth();
    const double side = AffixSide(d);
    const double h = Pt3DDistance(c[1], c[0]);
    Pt3D anchor;
    if (d.GetTolDisplayMode() == 5) {
        anchor = Mid(e[0], e[1]) + Along(c[0] - c[1], h / 2);
    } else {
        // With an empty main text the fraction alone stands there, so the edge is pushed out by a
        // tenth of the box height to keep the prefix off it.
        if (Fractions(d) && main->text[0] == '\0')
            e[0] = e[0] - Along(c[3] - c[0], 0.1 * h);
        anchor = FootOnLine(e[0], c[0], c[3]);
    }
    // The extra 0.05 is the gap: a prefix 2 wide starts 2.1 before the anchor.
    const Pt3D off = Along(c[3] - c[0], 1.05 * w6);
    const Pt3D at = anchor - off;
    prefix->AssignPts(&at, 1);
    TurnLike(prefix, main);
    prefix->Changed();
    // To the right of the curve, everything moves by the same offset, so that the prefix begins
    // where the text did. To the left, the prefix already grows away from the leader and nothing
    // has to move.
    MoveAll(d, side >= 0.0 ? off : Pt3D(0, 0, 0));
}

void RadialDimen::PlaceDualStackedText(DimenClass& d) {
    const DimStdDef& s = d.GetSettings();
    TextClass* main = d.GetPart(kDimPartMain);
    if (!main || !HasThree(d) || !(s.Standard == 7 || s.TolDisplayMode == 11))
        return;
    const Pt3D a = GetTextAnchor(d, 1);
    const bool left = Unit(a - d.Pts[1]).Dot(s.PlaneX) < 0.0;
    // The part is set to a single blank before the value is appended, so a repeated layout doesn't
    // pile up values.
    TextClass* added = d.SetTextPart(kDimPartAdded, " ");
    if (!added)
        return;
    TurnLike(added, main);
    SetCut(added, std::string(added->text) + "[" + AlternateValue(d) + "]");
    added->Changed();
    Pt3D e[5];
    if (!d.GetTextBoxExtents(kDimBoxSkipAdded, e))
        return;
    const double h7 = added->GetHeight(nullptr, true);
    const double w7 = added->GetWidth();
    // Centres the added text under the group. With a height of 2 and a width of 6 it starts 2.4
    // below the middle of the bottom edge and 3 to its left.
    PlaceAt(added, Mid(e[0], e[3]) + Along(e[0] - e[1], 1.2 * h7) + Along(e[0] - e[3], w7 / 2));
    if (!d.GetTextBoxExtents(0, e))
        return;
    // The second line has changed the outline, so the whole group is hung on P2 again by the edge
    // nearer the curve.
    MoveAll(d, d.Pts[2] - (left ? Mid(e[2], e[3]) : Mid(e[0], e[1])));
}

// ---- display, drawing, explode ------------------------------------------------------------------

void RadialDimen::ComputeDisplayPoints(DimenClass& d) {
    if (!HasThree(d))
        return;
    const Pt3D a = GetTextAnchor(d, 2);
    Pt3D k = GetKneePoint(d);
    const Pt3D p0 = d.Pts[0], p1 = d.Pts[1];
    // Without a real knee the middle of the leader stands in for it. That keeps the number of
    // points fixed for each kind, as the fixed indices in ArrowPieces and Explode need.
    if (std::fabs(k.x - p1.x) <= 1e-6 && std::fabs(k.y - p1.y) <= 1e-6 &&
        std::fabs(k.z - p1.z) <= 1e-6)
        k = Mid(p1, a);
    std::vector<Pt3D> points;
    switch (d.Kind()) {
    case 93: points = {p0, p1, k, a}; break;
    // The first point mirrors P1 through the centre: for a centre (0,0) and P1 (5,0) it is (-5,0),
    // the other end of the diameter.
    case 95: points = {p0 - (p1 - p0), p0, p1, k, a}; break;
    default: points = {p1, k, a}; break;
    }
    d.AssignDPts(points.data(), 1, static_cast<int32_t>(points.size()));
}

namespace {

std::vector<Pt3D> DisplayPoints(const DimenClass& d) {
    std::vector<Pt3D> points;
    if (!d.DPts || d.NumDPts <= 0)
        return points;
    for (int32_t i = 0; i < d.NumDPts; ++i)
        points.emplace_back(d.DPts[i].x, d.DPts[i].y, d.DPts[i].z);
    return points;
}

// The arrowed pieces of the leader: (tip, tail) index pairs into the display points.
std::vector<std::pair<int, int>> ArrowPieces(uint8_t kind, size_t count) {
    std::vector<std::pair<int, int>> pieces;
    // In kinds 93 and 95 the tails lie at the centre, so the arrows point outwards. The other
    // kinds have the tail at the knee, so the arrow points at the curve along the leader.
    if (kind == 93 && count >= 2)
        pieces = {{1, 0}};
    else if (kind == 95 && count >= 3)
        pieces = {{0, 1}, {2, 1}};
    else if (count >= 2)
        pieces = {{0, 1}};
    return pieces;
}

}  // namespace

void RadialDimen::Draw(DimenClass& d, int16_t mode) {
    const std::vector<Pt3D> dp = DisplayPoints(d);
    if (dp.empty())
        return;
    const DimStdDef& s = d.GetSettings();
    // Only the size of the mode reaches the arrowheads; its sign is dropped.
    const int16_t m = static_cast<int16_t>(mode < 0 ? -mode : mode);
    for (const auto& [tip, tail] : ArrowPieces(d.Kind(), dp.size()))
        DrawOut().Arrowhead(dp[tip], dp[tail], s.PlaneNormal, s.ArrowLength, s.ArrowHeight,
                            s.ArrowType, m);
    // The arrowheads have been drawn separately, so the flags are cleared on this copy to keep the
    // polyline from adding its own.
    dsLineFont pen = d.Header.lineStyle;
    pen.SetArrowStartFlag(0);
    pen.SetArrowEndFlag(0);
    DrawOut().Polyline(static_cast<int32_t>(dp.size()), dp.data(), &pen, 2);
    if (s.TolDisplayMode == 7 || s.TolDisplayMode == 8) {
        Pt3D box[5];
        if (d.GetTextBoxExtents(kDimBoxGrowToo, box)) {
            if (s.TolDisplayMode == 7)
                DrawOut().Polyline(5, box, &pen, 2);
            else
                DrawOut().Polyline(2, &box[3], &pen, 2);
        }
    }
}

void RadialDimen::Explode(DimenClass& d, std::vector<std::unique_ptr<EntData>>* list) {
    const std::vector<Pt3D> dp = DisplayPoints(d);
    if (!list || dp.empty())
        return;
    const DimStdDef& s = d.GetSettings();
    auto line = [&](int a, int b, bool arrow) {
        // A piece whose points are missing is skipped, so a short list of display points gives
        // fewer lines.
        if (a < 0 || b < 0 || static_cast<size_t>(a) >= dp.size() ||
            static_cast<size_t>(b) >= dp.size())
            return;
        auto made = std::make_unique<LineClass>(dp[a], dp[b]);
        LineClass::CopyAttributes(&d, made.get());
        dsLineFont& pen = made->Header.lineStyle;
        pen.SetArrowStartFlag(0);
        pen.SetArrowEndFlag(0);
        if (arrow) {
            // The arrow belongs to the start of the line, so a call with an arrow has to name the
            // tip first.
            pen.SetArrowStart(static_cast<uint8_t>(s.ArrowType));
            pen.SetArrowStartFlag(1);
            pen.SetArrowLength(static_cast<float>(s.ArrowLength));
            pen.SetArrowWidth(static_cast<float>(s.ArrowHeight));
        }
        list->push_back(std::move(made));
    };
    switch (d.Kind()) {
    // The tips agree with ArrowPieces, so the exploded lines carry their arrows where Draw puts
    // them.
    case 93:
        line(1, 0, true);
        line(1, 2, false);
        line(2, 3, false);
        break;
    case 95:
        line(0, 1, true);
        line(2, 1, true);
        line(2, 3, false);
        line(3, 4, false);
        break;
    default:
        line(0, 1, true);
        line(1, 2, false);
        break;
    }
}

// ---- drags and transforms -----------------------------------------------------------------------

void RadialDimen::MoveHandle(DimenClass& d, int32_t index, const Pt3D& vector) {
    if (!d.Pts || d.NumDefPts <= 0 || index < 0 || index >= d.NumDefPts)
        return;
    d.Pts[index] = d.Pts[index] + vector;
    if (!HasThree(d))
        return;
    DimStdDef& s = d.SettingsRecord();
    if (index == 2) {
        const ActiveView& view = Doc_ActiveView();
        if (view.Exists()) {
            const Pt3D direction = view.ViewDirection();
            const Pt3D n = s.PlaneNormal;
            // A view along the dimension's plane gives no crossing, and P2 then stays where it was
            // dropped.
            if (std::fabs(direction.Dot(n)) > 1e-12) {
                Pt3D at;
                // Slides the dropped point along the view direction into the plane through P0, so
                // it stays under the same spot on the screen.
                LinePlaneIntersection(&at, &d.Pts[2], &direction, &n, &d.Pts[0]);
                if (std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z))
                    d.Pts[2] = at;
            }
        }
        const Pt3D k = GetKneePoint(d);
        // For P1 (0,5) and P2 (2,8) the offsets become 3 and 2. They are plain lengths without a
        // side, and Rebuild works out the signs from the points.
        s.FirstOffset = Pt3DDistance(k, d.Pts[1]);
        s.NextOffset = Pt3DDistance(k, d.Pts[2]);
    } else if (index == 1) {
        const Pt3D u = Unit(d.Pts[1] - d.Pts[0]);
        const double side = u.Dot(s.PlaneX) > 0.0 ? 1.0 : -1.0;
        // The text follows the curve point at the stored offsets, and its shoulder may change
        // sides with the radius.
        d.Pts[2] = TextPointFrom(d, d.Pts[1], u, s.FirstOffset, side);
    }
}

int16_t RadialDimen::Transform(DimenClass& d, int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    const Pt3D move(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
    const bool refs = d.Refs && d.NumRefs > 0;
    // As many references as points, or a selected dimension, means that the whole dimension moves.
    if ((refs && d.NumRefs == d.NumDefPts) || d.TestFlags(ENT_FLAG_SELECT_MARK, true))
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        if (!refs) {
            // Without references the move is taken as a drag of the text point.
            MoveHandle(d, 2, move);
        } else {
            bool first = false;
            // Moving P1 already rebuilds P2, so a reference to P2 is left out when P1 is among
            // them. Otherwise the text would be moved a second time.
            for (int32_t i = 0; i < d.NumRefs; ++i)
                first = first || d.Refs[i].index == 1;
            for (int32_t i = 0; i < d.NumRefs; ++i) {
                const int32_t k = d.Refs[i].index;
                if (k == 2 && first)
                    continue;
                MoveHandle(d, k, move);
            }
        }
    } else {
        d.TransformWhole(mode, matrix);
    }
    d.Changed();
    return 1;
}
