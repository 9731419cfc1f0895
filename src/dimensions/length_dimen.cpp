// The curve-length dimension (kind 105): the length along its curve between two parameters,
// drawn as an offset copy of that stretch with extension lines and arrowheads; the frozen
// polyline once the curve's link is cut, drags of its middle point and its ends, and explode.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "curves/curve_class.h"
#include "curves/line_class.h"
#include "dimensions/dim_part_steps.h"
#include "dimensions/dim_value_text.h"
#include "dimensions/dimen_class.h"
#include "document/draw_target.h"
#include "document/links/link_mgr.h"
#include "entities/text_class.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"

namespace {

constexpr uint8_t kLinkDimText = 78;
constexpr int16_t kFlagOtherSide = 0x1;
constexpr int32_t kBoxMainOnly = 0x1F;
constexpr int32_t kBoxNoAffixes = kDimBoxSkipPrefix | kDimBoxSkipSuffix;

Pt3D Along(const Pt3D& v, double length) { return Pt3DScaleToLength(v, length); }
Pt3D Unit(const Pt3D& v) {
    Pt3D u = v;
    u.Normalize();
    return u;
}
Pt3D Cross(const Pt3D& a, const Pt3D& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
double Dot3(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

CurveClass* AsCurve(EntData* e) { return dynamic_cast<CurveClass*>(e); }

// Point i of what the dimension shows: its display list, or its own points once frozen; false
// for an index outside the list.
bool ShownPoint(const DimenClass& d, int32_t i, Pt3D* p) {
    if (i < 0)
        return false;
    if (d.NumDefPts > 3) {
        if (!d.Pts || i >= d.NumDefPts)
            return false;
        *p = d.Pts[i];
        return true;
    }
    if (!d.DPts || i >= d.NumDPts)
        return false;
    *p = Pt3D(&d.DPts[i]);
    return true;
}
int32_t ShownCount(const DimenClass& d) { return d.NumDefPts > 3 ? d.NumDefPts : d.NumDPts; }

// The points of segment a-b where it crosses the outline's four edges, in edge order; worked in
// the dimension plane's coordinates.
int32_t Crossings(const DimenClass& d, const Pt3D& a, const Pt3D& b, const Pt3D box[5],
                  Pt3D out[4]) {
    const DimStdDef& s = d.GetSettings();
    const Pt3D x = Unit(s.PlaneX), y = Unit(s.PlaneY);
    auto uv = [&](const Pt3D& p, double* u, double* v) {
        *u = Dot3(p, x);
        *v = Dot3(p, y);
    };
    double ax, ay, bx, by;
    uv(a, &ax, &ay);
    uv(b, &bx, &by);
    int32_t n = 0;
    // A length, not a share: t and u are scaled by the segment and edge lengths, so a crossing
    // that misses an end by up to 0.0001 still counts, and one through a corner can be reported
    // for both edges.
    constexpr double tol = 0.0001;
    for (int e = 0; e < 4; ++e) {
        double cx, cy, ex, ey;
        uv(box[e], &cx, &cy);
        // The last edge reads box[4], so the outline must be closed by repeating its first corner.
        uv(box[e + 1], &ex, &ey);
        const double rx = bx - ax, ry = by - ay, sx = ex - cx, sy = ey - cy;
        // Solves a + t * r = c + u * s. For a (0,0), b (10,0) and the edge from (4,-1) to (4,1),
        // den is 20, t is 0.4 and u is 0.5, which gives (4,0). Parallel lines or a zero-length
        // segment make den vanish and are skipped.
        const double den = rx * sy - ry * sx;
        if (std::fabs(den) < 1e-12)
            continue;
        const double t = ((cx - ax) * sy - (cy - ay) * sx) / den;
        const double u = ((cx - ax) * ry - (cy - ay) * rx) / den;
        const double lt = std::hypot(rx, ry), lu = std::hypot(sx, sy);
        if (t * lt < -tol || (t - 1) * lt > tol || u * lu < -tol || (u - 1) * lu > tol)
            continue;
        out[n++] = PositionLerp(t, a, b);
    }
    return n;
}

// Whether p lies strictly within the x and y bounds of the outline's corners.
bool WithinBounds(const Pt3D& p, const Pt3D box[5]) {
    double x0 = box[0].x, x1 = box[0].x, y0 = box[0].y, y1 = box[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, box[i].x);
        x1 = std::max(x1, box[i].x);
        y0 = std::min(y0, box[i].y);
        y1 = std::max(y1, box[i].y);
    }
    return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1;
}

// Hangs the tolerance texts on the main text's laid-out corners, so the main text must be placed
// first. Modes without a branch here leave before the final centring and keep the place Rebuild
// chose.
void PlaceToleranceTexts(DimenClass& d) {
    TextClass* main = d.GetPart(kDimPartMain);
    TextClass* upper = d.GetPart(kDimPartUpper);
    TextClass* lower = d.GetPart(kDimPartLower);
    const int16_t mode = d.GetTolDisplayMode();
    Pt3D c[5];
    if (!main || !upper || !main->HasPts() || main->ComputeLayout(c) == 0)
        return;
    const Pt3D u = c[1] - c[0];
    if (mode == 3 || mode == 4 || mode == 13) {
        if (!lower)
            return;
        const double g = main->GetHeight(nullptr, true);
        // Both start from the lower right corner: with a text height of 5, one goes 3.5 above the
        // base line and the other 3.5 below it.
        const Pt3D a = c[3] + Along(u, 0.7 * g), b = c[3] - Along(u, 0.7 * g);
        upper->AssignPts(&a, 1);
        upper->Changed();
        lower->AssignPts(&b, 1);
        lower->Changed();
    } else if (mode == 5) {
        const Pt3D a = main->Pts[0] - u, b = main->Pts[0] + u;
        upper->AssignPts(&a, 1);
        upper->Changed();
        main->AssignPts(&b, 1);
        main->Changed();
    } else {
        return;
    }
    Pt3D box[5];
    if (d.GetTextBoxExtents(kBoxNoAffixes, box) && d.Pts && d.NumDefPts >= 3) {
        const Pt3D k = PositionLerp(0.5, box[0], box[2]);
        const Pt3D by = d.Pts[2] - k;
        d.SetComponentsMoved(-1, by.x, by.y, by.z);
    }
}

// The measured value in the alternate unit: inches beside a metric unit, else millimetres.
std::string AlternateValue(DimenClass& d) {
    const int16_t unit = IsMetricUnit(d.GetUnits(true)) ? 1 : 4;
    return FormatDimensionNumber(unit, false, d.MeasureValue(), kDimNumberLength, d.GetDecimals(),
                                 d.GetDimLeadingZeros() != 0, d.GetDimTrailingZeros() != 0);
}

// The dual standards' alternate value beside the main text, also for a typed text. A typed
// text (or a value text of a mode that keeps it) is not rebuilt before each layout: one that
// already ends with the value is left as it is.
void AppendDualSideText(DimenClass& d) {
    const DimStdDef& s = d.GetSettings();
    TextClass* main = d.GetPart(kDimPartMain);
    if (!main || !(s.Standard == 6 || s.TolDisplayMode == 12))
        return;
    const std::string text = main->text ? main->text : "";
    const std::string dual = " [" + AlternateValue(d) + "]";
    if (text.size() >= dual.size() &&
        text.compare(text.size() - dual.size(), dual.size(), dual) == 0)
        return;
    dim_parts::SetCut(main, text + dual);
    main->Changed();
}

// The corners of component 0's laid-out text and the text box of the texts without the affixes.
bool AffixFrames(DimenClass& d, TextClass* main, Pt3D c[5], Pt3D b[5]) {
    return main->HasPts() && main->ComputeLayout(c) != 0 &&
           d.GetTextBoxExtents(kBoxNoAffixes, b);
}

Pt3D FootOnLine(const Pt3D& q, const Pt3D& a, const Pt3D& b) {
    Pt3D foot;
    ProjectPointOnLine(&q, &a, &b, &foot);
    return foot;
}

// The suffix after the texts on component 0's base line (beside the stacked limits for mode 5);
// then all texts move back by half its width.
void PlaceSuffix(DimenClass& d) {
    TextClass* main = d.GetPart(kDimPartMain);
    TextClass* suffix = d.GetPart(kDimPartSuffix);
    Pt3D c[5], b[5];
    if (!main || !suffix || !AffixFrames(d, main, c, b))
        return;
    const double w5 = suffix->GetWidth();
    const double h5 = suffix->GetHeight(nullptr, true);
    const Pt3D at = d.GetTolDisplayMode() == 5
                        ? PositionLerp(0.5, b[2], b[3]) + Along(c[0] - c[1], h5 / 2)
                        : FootOnLine(b[3], c[0], c[3]);
    dim_parts::TurnLike(suffix, main);
    dim_parts::PlaceAt(suffix, at);
    dim_parts::MoveAll(d, Along(b[0] - b[3], w5 / 2));
}

// The prefix before the texts, ending a twentieth of its width before them; then all texts
// move on by half its width.
void PlacePrefix(DimenClass& d) {
    TextClass* main = d.GetPart(kDimPartMain);
    TextClass* prefix = d.GetPart(kDimPartPrefix);
    Pt3D c[5], b[5];
    if (!main || !prefix || !AffixFrames(d, main, c, b))
        return;
    const double w6 = prefix->GetWidth();
    const double h6 = prefix->GetHeight(nullptr, true);
    const Pt3D at = (d.GetTolDisplayMode() == 5
                         ? PositionLerp(0.5, b[0], b[1]) + Along(c[0] - c[1], h6 / 2)
                         : FootOnLine(b[0], c[0], c[3])) +
                    Along(c[0] - c[3], 1.05 * w6);
    dim_parts::TurnLike(prefix, main);
    dim_parts::PlaceAt(prefix, at);
    dim_parts::MoveAll(d, Along(b[3] - b[0], w6 / 2));
}

}  // namespace

// Number of sample points along the curve. Regenerate divides by n - 1, so no value may be below
// 2. The codes do not rise with fineness: 4 gives 250 points and 5 gives 125.
int32_t LengthDimen::SampleCount(const DimenClass& d) {
    switch (d.Header.displayQuality) {
    case 1: return 55;
    case 2: return 70;
    case 3: return 95;
    case 4: return 250;
    case 5: return 125;
    default: return 50;
    }
}

void LengthDimen::SetDisplayQuality(int16_t q) {
    EntData::SetDisplayQuality(q);
    Regenerate(0);
}

// Finds the curve through the link to a parent, and is more than a lookup: with no curve at the
// other end it copies the display list into the dimension's own points. A list from Regenerate has
// more than three points, and that count is how ShownPoint, ShownCount and KeepShapeForCut tell a
// frozen dimension from a live one, so the copy is not repeated. Callers must handle null.
EntData* LengthDimen::GetCurve(DimenClass& d) {
    EntData* parent = nullptr;
    if (LinkMgr::FindNextMatching(&d, nullptr, LINK_DIR_TO_PARENT, kLinkDimText, &parent) &&
        parent && AsCurve(parent))
        return parent;
    // The link is cut: the dimension keeps the polyline it last showed.
    if (d.NumDefPts <= 3 && d.DPts && d.NumDPts > 0) {
        std::vector<Pt3D> pts;
        pts.reserve(static_cast<size_t>(d.NumDPts));
        for (int32_t i = 0; i < d.NumDPts; ++i)
            pts.emplace_back(&d.DPts[i]);
        d.AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
    }
    return nullptr;
}

// Brings the display list up to date while the link still stands, since GetCurve later freezes
// that list as it is. The link is tested here directly because GetCurve would itself freeze a
// dimension whose link is missing.
void LengthDimen::KeepShapeForCut(DimenClass& d) {
    if (d.Kind() != kDimLength || d.NumDefPts > 3)
        return;
    EntData* parent = nullptr;
    if (LinkMgr::FindNextMatching(&d, nullptr, LINK_DIR_TO_PARENT, kLinkDimText, &parent) &&
        parent && AsCurve(parent))
        Regenerate(d);
}

// Parameter of end 0 or 1 on the curve. An end tied to a vertex of a category 1 curve takes its
// parameter from the vertex's present position, so it follows when that point moves. Index 0 means
// no vertex: the stored parameter is used, as it is for an index past the last point.
double LengthDimen::Param(DimenClass& d, int which, EntData* curve) {
    const double stored = d.AttachParam[which];
    const int32_t vertex = d.AttachPoint[which];
    CurveClass* c = AsCurve(curve);
    if (vertex == 0 || !c || c->GetCategory() != 1 || vertex >= c->GetNumPts() || !c->Pts)
        return stored;
    double t = 0.0;
    Pt3D near, tan;
    c->ClosestPoint(0, c->Pts[vertex], &near, &tan, &t);
    return t;
}

double LengthDimen::Measure(DimenClass& d) {
    auto* c = AsCurve(GetCurve(d));
    if (!c)
        return 0.0;
    return std::fabs(c->GetLength(Param(d, 0, c), Param(d, 1, c)));
}

// Gives the side of the curve on which the dimension stands, as the plane normal crossed with the
// tangent. Normal (0,0,1) and tangent (1,0,0) give (0,1,0), left of the travel direction, and
// kFlagOtherSide turns that to (0,-1,0). Without a curve the point is not written.
Pt3D LengthDimen::OffsetDirection(DimenClass& d, EntData* curve, double t, Pt3D* point) {
    auto* c = AsCurve(curve);
    if (!c)
        return Pt3D(0, 0, 1);
    Pt3D p, tan;
    c->Evaluate(2, t, &p, &tan);
    if (point)
        *point = p;
    Pt3D dir = Cross(d.GetSettings().PlaneNormal, Unit(tan));
    if (d.GetDimFlags() & kFlagOtherSide)
        dir = dir * -1.0;
    return dir;
}

// Builds the display list in an order that Draw and Explode index from its end: n - 1 segments of
// the offset copy as point pairs, then the two extension lines. With n 50 that is 98 + 4 = 102
// points. Without a curve it returns 0 and leaves the list alone.
int16_t LengthDimen::Regenerate(DimenClass& d) {
    EntData* curve = GetCurve(d);
    if (!curve)
        return 0;
    const DimStdDef& s = d.GetSettings();
    const int32_t n = SampleCount(d);
    const double t0 = Param(d, 0, curve), t1 = Param(d, 1, curve);
    const double step = (t1 - t0) / (n - 1);
    std::vector<Pt3D> out;
    out.reserve(static_cast<size_t>(2 * n + 2));
    auto q = [&](double t) {
        Pt3D p;
        const Pt3D dir = OffsetDirection(d, curve, t, &p);
        return p + Along(dir, s.FirstOffset);
    };
    Pt3D prev = q(t0);
    for (int32_t i = 0; i + 1 < n; ++i) {
        const Pt3D next = q(t0 + (i + 1) * step);
        // Each inner point goes in twice, as the end of one pair and the start of the next, so
        // that a pair can be drawn without its neighbours.
        out.push_back(prev);
        out.push_back(next);
        prev = next;
    }
    for (double t : {t0, t1}) {
        Pt3D p;
        const Pt3D dir = OffsetDirection(d, curve, t, &p);
        // With a gap of 1, an offset of 10 and an overrun of 2, the extension line runs from 1 to
        // 12 off the curve.
        out.push_back(p + Along(dir, s.ExtensionGap));
        out.push_back(p + Along(dir, s.FirstOffset + s.ExtensionOver));
    }
    d.AssignDPts(out.data(), 6, static_cast<int32_t>(out.size()));
    return 1;
}

// Lays the texts out afresh and stores the three points of a live dimension: both ends on the
// curve and the middle point on the offset copy. A frozen one is left as it is, yet 1 is returned.
int16_t LengthDimen::Rebuild(DimenClass& d) {
    auto* c = AsCurve(GetCurve(d));
    if (!c)
        return 1;
    d.RefreshComponents();
    AppendDualSideText(d);
    const DimStdDef& s = d.GetSettings();
    const double t0 = Param(d, 0, c), t1 = Param(d, 1, c);
    Pt3D a, b, m, tan;
    c->Evaluate(2, t0, &a, nullptr);
    c->Evaluate(2, t1, &b, nullptr);
    double t = 0.5 * (t0 + t1);
    // A stored middle point keeps its place along the curve, since its nearest curve point gives
    // the parameter. Otherwise the middle of the parameter range is used, which need not be the
    // middle of the length.
    if (d.Pts && d.NumDefPts == 3) {
        Pt3D near;
        t = 0.0;
        c->ClosestPoint(0, d.Pts[2], &near, &tan, &t);
        m = near;
    } else {
        c->Evaluate(2, t, &m, &tan);
    }
    const Pt3D dir = OffsetDirection(d, c, t, nullptr);
    // The distance comes from FirstOffset and not from the stored point, so the middle point lands
    // on the offset copy even after that setting has changed.
    const Pt3D mid = m + Along(dir, s.FirstOffset);
    double w = 0.0, h = 0.0;
    Pt3D box[5];
    if (d.GetTextBoxExtents(kBoxMainOnly, box)) {
        w = (box[3] - box[0]).Length();
        h = (box[1] - box[0]).Length();
    }
    const Pt3D x = s.PlaneX, y = s.PlaneY, n = s.PlaneNormal;
    const bool stacked = d.IsStackedFraction();
    Pt3D origin;
    double angle = 0.0;
    Pt3D xEnd = x;
    switch (s.TextPlacement) {
    case kDimTextBreakIn:
        // The tangent serves as the reading direction and dir as up: with w 20 and h 4 the text
        // starts 10 back and 2 below mid, which centres it.
        origin = mid - Along(tan, w / 2) - Along(dir, h / 2);
        break;
    case kDimTextOver:
        origin = mid - Along(tan, w / 2) + Along(dir, s.TextOffset);
        if (stacked)
            origin = origin + Along(dir, h * 0.66 * 0.3);
        break;
    case kDimTextUnder:
        origin = mid - Along(tan, w / 2) - Along(dir, h) - Along(dir, s.TextOffset);
        if (stacked)
            origin = origin - Along(dir, h * 0.66 * 0.3);
        break;
    default:
        // Horizontal, and every other placement laid out as Horizontal.
        origin = mid - Along(x, w / 2) - Along(y, h / 2);
        break;
    }
    // Text that follows the curve is turned by the angle from the plane's x axis to the tangent;
    // level text keeps 0.
    if (s.TextPlacement >= kDimTextBreakIn && s.TextPlacement <= kDimTextUnder) {
        const Pt3D zero(0, 0, 0);
        const Pt3D tt = Unit(tan);
        angle = AngleAroundAxis(&xEnd, &zero, &tt, &n);
    }
    d.ApplyTextPlacement(angle);
    if (TextClass* main = d.GetPart(kDimPartMain)) {
        main->AssignPts(&origin, 1);
        main->Changed();
    }
    const Pt3D pts[3] = {a, b, mid};
    // Has to precede the tolerance and stacked dual steps, which centre the texts on Pts[2].
    d.AssignPts(pts, 3);
    // Fractions are stacked only when the settings ask for them (not for tolerance mode 10).
    if (stacked)
        HVPDim::StackFraction(d);
    PlaceToleranceTexts(d);
    PlaceSuffix(d);
    HVPDim::PlaceDualStackedText(d);
    PlacePrefix(d);
    return 1;
}

// Works from the shown points and the text box, so it serves live and frozen dimensions alike. The
// last six points are the final stretch of the offset copy and the two extension lines; indices
// below 0 on a short list are refused by ShownPoint.
void LengthDimen::Draw(DimenClass& d, int16_t mode) {
    const int32_t k = ShownCount(d);
    const DimStdDef& s = d.GetSettings();
    dsLineFont pen = d.Header.lineStyle;
    pen.SetArrowStartFlag(0);
    pen.SetArrowEndFlag(0);
    auto segment = [&](const Pt3D& a, const Pt3D& b) {
        const Pt3D two[2] = {a, b};
        DrawOut().Polyline(2, two, &pen, 2);
    };
    auto pair = [&](int32_t i, int32_t j) {
        Pt3D a, b;
        if (ShownPoint(d, i, &a) && ShownPoint(d, j, &b))
            segment(a, b);
    };
    pair(k - 6, k - 5);
    pair(k - 4, k - 3);
    pair(k - 2, k - 1);
    const int16_t m = static_cast<int16_t>(mode < 0 ? -mode : mode);
    Pt3D tip, from;
    if (ShownPoint(d, 0, &tip) && ShownPoint(d, 1, &from))
        DrawOut().Arrowhead(tip, from, s.PlaneNormal, s.ArrowLength, s.ArrowHeight, s.ArrowType,
                            m);
    // With 102 points the tip is point 97, the far end of the copy, and point 96 gives the
    // direction.
    if (k != 0 && ShownPoint(d, k - 5, &tip) && ShownPoint(d, k - 6, &from))
        DrawOut().Arrowhead(tip, from, s.PlaneNormal, s.ArrowLength, s.ArrowHeight, s.ArrowType,
                            m);
    if (s.TextPlacement == kDimTextOver || s.TextPlacement == kDimTextUnder) {
        for (int32_t i = 0; i + 7 <= k - 1 && i + 1 <= k - 7; i += 2)
            pair(i, i + 1);
        return;
    }
    if (s.TextPlacement != kDimTextHorizontal && s.TextPlacement != kDimTextBreakIn)
        return;
    Pt3D box[5];
    if (!d.GetTextBoxExtents(kDimBoxGrow, box)) {
        for (int32_t i = 0; i + 1 <= k - 7; i += 2)
            pair(i, i + 1);
        return;
    }
    Pt3D start;
    // The break counts crossings from a start outside the box. With a start inside the bounds, a
    // segment that crosses once is drawn whole.
    const bool startOutside = ShownPoint(d, 0, &start) && !WithinBounds(start, box);
    bool inside = false;
    // The step is one, so every other pair is the same sample stored twice. Its zero length gives
    // no crossing and leaves the inside state unchanged.
    for (int32_t i = 0; i <= k - 7; ++i) {
        Pt3D a, b;
        if (!ShownPoint(d, i, &a) || !ShownPoint(d, i + 1, &b))
            continue;
        Pt3D h[4];
        const int32_t n = Crossings(d, a, b, box, h);
        if (n == 0) {
            if (!inside)
                segment(a, b);
        } else if (n == 1) {
            if (!startOutside) {
                segment(a, b);
            } else if (inside) {
                inside = false;
                segment(h[0], b);
            } else {
                // The first single crossing enters the box and the next one leaves it; segments
                // without a crossing in between are not drawn, which makes the gap for the text.
                inside = true;
                segment(a, h[0]);
            }
        } else if (n == 2) {
            segment(a, h[0]);
            segment(h[1], b);
        }
    }
}

// Appends separate lines to the list, which owns them. The pairs become plain lines, then the
// first and last stretch follow once more with an arrowhead: 102 points give 51 + 2 lines. The
// last stretch is passed end first, so that its start arrow sits at the far end.
void LengthDimen::Explode(DimenClass& d, std::vector<std::unique_ptr<EntData>>* list) {
    const int32_t k = ShownCount(d);
    if (!list || k <= 0)
        return;
    const DimStdDef& s = d.GetSettings();
    auto line = [&](int32_t i, int32_t j, bool arrow) {
        Pt3D a, b;
        if (!ShownPoint(d, i, &a) || !ShownPoint(d, j, &b))
            return;
        auto made = std::make_unique<LineClass>(a, b);
        LineClass::CopyAttributes(&d, made.get());
        if (arrow) {
            dsLineFont& pen = made->Header.lineStyle;
            pen.SetArrowStart(static_cast<uint8_t>(s.ArrowType));
            pen.SetArrowStartFlag(1);
            pen.SetArrowLength(static_cast<float>(s.ArrowLength));
            pen.SetArrowWidth(static_cast<float>(s.ArrowHeight));
        }
        list->push_back(std::move(made));
    };
    for (int32_t i = 0; i + 1 < k; i += 2)
        line(i, i + 1, false);
    line(0, 1, true);
    line(k - 5, k - 6, true);
}

// A drag of a single point changes how the dimension sits on its curve, using just the matrix's
// translation row; other calls move the dimension as a whole. Without a curve there is nothing to
// slide along, so a frozen dimension takes the second way.
int16_t LengthDimen::Transform(DimenClass& d, int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    auto* c = AsCurve(GetCurve(d));
    if (!d.Pts || d.NumDefPts <= 0 || d.NumRefs > 1 || !c)
        mode = XFORM_ALL_POINTS;
    const Pt3D v(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
    const Pt3D n = d.GetSettings().PlaneNormal;
    auto offsetFromCurve = [&]() {
        Pt3D near, tan;
        double t = 0.0;
        c->ClosestPoint(0, d.Pts[2], &near, &tan, &t);
        // The offset follows the middle point: dragged to 12 units from the curve, it becomes 12.
        d.SettingsRecord().FirstOffset = (d.Pts[2] - near).Length();
    };
    auto side = [&]() {
        Pt3D near, tan;
        double t = 0.0;
        c->ClosestPoint(0, d.Pts[2], &near, &tan, &t);
        // Uses the same cross product as OffsetDirection, so the flag matches the side it later
        // picks. With normal (0,0,1), tangent (1,0,0) and the point straight below the curve, the
        // product is -1 and the flag is set.
        const bool same = Dot3(Cross(n, Unit(tan)), Unit(d.Pts[2] - near)) >= 0.0;
        int16_t flags = d.GetDimFlags();
        flags = static_cast<int16_t>(same ? (flags & ~kFlagOtherSide) : (flags | kFlagOtherSide));
        d.SetDimFlags(flags);
    };
    if (mode != XFORM_ALL_POINTS && mode != XFORM_NO_PROPAGATE) {
        if ((d.NumRefs <= 0 || !d.Refs) && d.NumDefPts == 3) {
            d.Pts[2].Add(v);
            HVPDim::LocationToPlane(d);
            offsetFromCurve();
            side();
        } else if (d.NumRefs > 0 && d.Refs) {
            bool movedMiddle = false;
            for (int32_t r = 0; r < d.NumRefs; ++r) {
                const int32_t k = d.Refs[r].index;
                if (k == 2 && d.NumDefPts > 2) {
                    d.Pts[2].Add(v);
                    movedMiddle = true;
                } else if ((k == 0 || k == 1) && k < d.NumDefPts) {
                    Pt3D near, tan;
                    double t = 0.0;
                    // A dragged end slides along the curve to the point nearest its new position;
                    // parameter and point are stored together so that they agree.
                    c->ClosestPoint(0, d.Pts[k] + v, &near, &tan, &t);
                    d.AttachParam[k] = t;
                    d.Pts[k] = near;
                }
            }
            // Dragging an end leaves the offset as it was.
            if (movedMiddle)
                offsetFromCurve();
            if (d.NumDefPts > 2)
                side();
        } else {
            mode = XFORM_ALL_POINTS;
        }
    }
    if (mode == XFORM_ALL_POINTS || mode == XFORM_NO_PROPAGATE)
        d.TransformWhole(mode, matrix);
    d.Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, &d);
    return 1;
}
