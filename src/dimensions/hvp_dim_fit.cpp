// The fitting of a linear dimension's line, arrows and texts to each other once the texts are
// placed: the text outside the extension lines with a leader, the arrows outside, or the line
// broken at the text's outline. The arrow tips stay DimLinePts[0] and [3] in every branch.
#include <algorithm>
#include <cmath>

#include "dimensions/dimen_class.h"
#include "math/point_geometry.h"
#include "views/view_geometry.h"
#include "dimensions/dim_part_steps.h"

namespace {

using dim_parts::MoveAll;

Pt3D Along(const Pt3D& v, double length) { return Pt3DScaleToLength(v, length); }
Pt3D Mid(const Pt3D& a, const Pt3D& b) { return PositionLerp(0.5, a, b); }

Pt3D FootOnLine(const Pt3D& q, const Pt3D& a, const Pt3D& b, double* t = nullptr) {
    Pt3D foot;
    const double s = ProjectPointOnLine(&q, &a, &b, &foot);
    if (t)
        *t = s;
    return foot;
}

bool OverOrUnder(uint8_t placement) {
    return placement == kDimTextOver || placement == kDimTextUnder;
}

bool Aligned(uint8_t kind) { return kind == kDimLinear || kind == kDimOblique; }

// The text's extent along the dimension line: its height for a horizontal text beside a
// vertical line, else its width.
double Extent(const DimenClass& d, const Pt3D box[5]) {
    if (d.Kind() == kDimVertical && d.GetTextPlacement() == kDimTextHorizontal)
        return Pt3DDistance(box[0], box[1]);
    return Pt3DDistance(box[0], box[3]);
}

// What the text-outside routines share: where the text stands and the line on entry.
struct Outside {
    double t = 0;  // the location's parameter on the dimension line
    Pt3D foot;     // the location's foot on it
    Pt3D u;        // the line's unit direction
    Pt3D location;
};

// The anchor of a horizontal text beside an aligned dimension line: where the outline meets a
// line through the location's foot, the crossing nearest the extension line the text is
// beyond, moved a tenth of the text's height away from it.
Pt3D HorizontalTextAnchor(DimenClass& d, const Outside& o, const Pt3D box[5]) {
    const Pt3D span = d.DimLinePts[1] - d.DimLinePts[0];
    Pt3D segment[2] = {o.foot - span, o.foot + span};
    Pt3D crossings[8];
    const int32_t n = HVPDim::TextBoxCrossings(d.GetSettings().PlaneNormal, box, segment, crossings);
    const Pt3D& near = o.t > 1.0 ? d.DimLinePts[1] : d.DimLinePts[0];
    Pt3D anchor = o.foot;
    double best = 10000.0;
    for (int32_t i = 0; i < n; ++i) {
        const double distance = Pt3DDistance(crossings[i], near);
        if (distance < best) {
            best = distance;
            anchor = crossings[i];
        }
    }
    const double gap = 0.1 * Pt3DDistance(box[0], box[1]);
    return anchor + Along(o.u, o.t > 1.0 ? -gap : gap);
}

// The point of the text that is brought onto the target: the corner of the outline nearest or
// farthest along the line by the placement, its foot on the line a tenth of the height off.
Pt3D TextAnchor(DimenClass& d, const Outside& o, const Pt3D box[5]) {
    const uint8_t placement = d.GetTextPlacement();
    if (placement == kDimTextHorizontal && Aligned(d.Kind()))
        return HorizontalTextAnchor(d, o, box);
    const bool downwards = placement == kDimTextHorizontal && d.Kind() != kDimHorizontal;
    const Pt3D e = downwards ? box[0] - box[1] : box[3] - box[0];
    const Pt3D& start = downwards ? box[1] : box[0];
    const Pt3D& end = downwards ? box[0] : box[3];
    Pt3D unitE = e;
    unitE.Normalize();
    const bool reverse = o.u.Dot(unitE) < 0.0;
    const Pt3D& low = reverse ? end : start;
    const Pt3D& high = reverse ? start : end;
    const bool before = o.t < 0.0;
    const bool useLow = OverOrUnder(placement) ? before : !before;
    const Pt3D anchor = FootOnLine(useLow ? low : high, d.DimLinePts[0], d.DimLinePts[1]);
    // The gap between the line's end and the text.
    const double gap = 0.1 * Pt3DDistance(box[0], box[1]);
    return anchor + Along(o.u, o.t <= 1.0 ? gap : -gap);
}


// Arrows inside, the text beyond an extension line at the end of a leader.
void TextOutside(DimenClass& d, const Outside& o, const Pt3D box[5]) {
    const Pt3D anchor = TextAnchor(d, o, box);
    Pt3D* p = d.DimLinePts;
    Pt3D target;
    if (o.t < 0.0) {
        const Pt3D old0 = p[0], old1 = p[1];
        p[2] = old1;
        p[1] = o.foot;
        p[3] = old0;
        p[0] = old1;
        target = o.foot;
    } else if (o.t > 1.0) {
        p[3] = p[1];
        p[1] = o.foot;
        p[2] = p[0];
        target = o.foot;
    } else {
        p[3] = p[1];
        p[2] = p[0];
        p[1] = p[3] + Along(o.u, d.GetArrowLeader(true));
        target = p[1];
    }
    MoveAll(d, target - anchor);
}

// Text and arrows outside: the arrows point inwards from short leaders.
void TextAndArrowsOutside(DimenClass& d, const Outside& o, const Pt3D box[5]) {
    const Pt3D anchor = TextAnchor(d, o, box);
    double leader = d.GetArrowLeader(true);
    if (d.Kind() == kDimHorizontal && leader <= 0.0)
        leader = 3.0 * d.GetArrowLength(true);
    Pt3D* p = d.DimLinePts;
    Pt3D target;
    if (o.t < 0.0) {
        p[2] = p[1] + Along(o.u, leader);
        p[3] = p[1];
        p[1] = o.foot;
        target = o.location;
    } else if (o.t > 1.0) {
        p[3] = p[1];
        p[2] = o.foot;
        p[1] = p[0] - Along(o.u, leader);
        target = o.location;
    } else {
        p[3] = p[1];
        p[2] = p[3] + Along(o.u, leader);
        p[1] = p[0] - Along(o.u, leader);
        target = p[2];
    }
    MoveAll(d, target - anchor);
}

}  // namespace

int32_t HVPDim::TextBoxCrossings(const Pt3D& normal, const Pt3D box[5], Pt3D segment[2],
                                 Pt3D crossings[8]) {
    Pt3D projected;
    ProjectPointToPlane(&projected, &segment[1], &normal, &segment[0]);
    segment[1] = projected;
    Pt3D b[5];
    for (int j = 0; j < 4; ++j)
        ProjectPointToPlane(&b[j], &box[j], &normal, &segment[0]);
    b[4] = b[0];
    int32_t n = 0;
    for (int j = 0; j < 4 && n < 8; ++j) {
        const Pt3D points[4] = {b[j], b[j + 1], segment[0], segment[1]};
        Pt3D at;
        double params[2] = {0, 0};
        if (Seg3DIntersect(points, &at, params, 0, 0))
            crossings[n++] = at;
    }
    return n;
}

int16_t HVPDim::PlaceTextOutside(DimenClass& d, const Pt3D box[5]) {
    const DimStdDef& s = d.GetSettings();
    double a = 2.0 * s.ArrowLeader;
    if (s.ArrowType != 4)
        a = std::max(2.0 * s.ArrowLeader, 2.0 * s.ArrowLength);
    const double c = Pt3DDistance(d.DimLinePts[1], d.DimLinePts[0]);
    const double g = Extent(d, box);
    if (!d.Pts || d.NumDefPts < 3)
        return 0;
    Outside o;
    o.location = d.Pts[2];
    o.foot = FootOnLine(o.location, d.DimLinePts[0], d.DimLinePts[1], &o.t);
    o.u = d.DimLinePts[1] - d.DimLinePts[0];
    o.u.Normalize();
    if (!(o.t > 1.0 || o.t < 0.0 || g > c))
        return 0;
    const uint8_t kind = d.Kind();
    if (kind != kDimHorizontal && kind != kDimVertical && !Aligned(kind))
        return 0;
    if (a < c)
        TextOutside(d, o, box);
    else
        TextAndArrowsOutside(d, o, box);
    return 1;
}

int16_t HVPDim::PlaceArrowsOutside(DimenClass& d, const Pt3D box[5]) {
    const DimStdDef& s = d.GetSettings();
    const double w = Extent(d, box);
    const double c = Pt3DDistance(d.DimLinePts[1], d.DimLinePts[0]);
    double a = 2.0 * s.ArrowLeader;
    if (!(a > 0.0) && s.ArrowType != 4)
        a = 2.0 * s.ArrowLength;
    double leader = s.ArrowLeader;
    if (!(leader > 0.0))
        leader = 3.0 * s.ArrowLength;
    if (!(w < c && c < w + a))
        return 0;
    Pt3D u = d.DimLinePts[1] - d.DimLinePts[0];
    u.Normalize();
    Pt3D* p = d.DimLinePts;
    p[3] = p[1];
    p[2] = p[3] + Along(u, leader);
    p[1] = p[0] - Along(u, leader);
    return 1;
}

void HVPDim::BreakDimensionLine(DimenClass& d, const Pt3D box[5], int32_t n,
                                const Pt3D crossings[8]) {
    Pt3D* p = d.DimLinePts;
    if (n >= 2) {
        double t1 = 0, t2 = 0;
        Pt3D f1 = FootOnLine(crossings[0], p[0], p[1], &t1);
        Pt3D f2 = FootOnLine(crossings[1], p[0], p[1], &t2);
        if (t2 < t1)
            std::swap(f1, f2);
        p[3] = p[1];
        p[1] = f1;
        p[2] = f2;
        return;
    }
    const Pt3D m = Mid(box[0], box[3]);
    double tM = 0;
    FootOnLine(m, p[0], p[1], &tM);
    p[2] = Mid(p[0], p[1]);
    p[3] = p[1];
    p[1] = p[2];
    const double dA = Pt3DDistance(m, p[0]), dB = Pt3DDistance(m, p[3]);
    switch (d.GetTextPlacement()) {
    case kDimTextHorizontal: {
        Pt3D segment[2];
        if (dA <= dB) {
            segment[0] = p[3];
            segment[1] = p[0] + Along(p[0] - p[3], 2.0 * dA);
        } else {
            segment[0] = p[0];
            segment[1] = p[3] + Along(p[3] - p[0], 2.0 * dB);
        }
        Pt3D found[8];
        const int32_t k = TextBoxCrossings(d.GetSettings().PlaneNormal, box, segment, found);
        double best = 1000000.0;
        int32_t nearest = -1;
        for (int32_t i = 0; i < k; ++i) {
            const double distance = Pt3DDistance(found[i], p[0]);
            if (distance < best) {
                best = distance;
                nearest = i;
            }
        }
        if (nearest >= 0)
            (dA < dB ? p[2] : p[1]) = found[nearest];
        break;
    }
    case kDimTextBreakIn:
        if (dB <= dA)
            p[1] = FootOnLine(p[1], box[0], box[1]);
        else
            p[2] = FootOnLine(p[2], box[2], box[3]);
        break;
    case kDimTextOver:
    case kDimTextUnder:
        if (tM > 0.0 && tM < 1.0)
            break;
        if (dB <= dA)
            p[1] = FootOnLine(box[3], p[0], p[3]);
        else
            p[2] = FootOnLine(box[0], p[0], p[3]);
        break;
    default: break;
    }
}

void HVPDim::FitDimensionLine(DimenClass& d) {
    const uint8_t placement = d.GetTextPlacement();
    Pt3D box[5];
    if (!d.GetTextBoxExtents(OverOrUnder(placement) ? 0 : kDimBoxGrow, box))
        return;
    Pt3D segment[2] = {d.DimLinePts[0], d.DimLinePts[1]};
    Pt3D crossings[8];
    int32_t n = TextBoxCrossings(d.GetSettings().PlaneNormal, box, segment, crossings);
    d.DimLinePts[1] = segment[1];
    if (placement == kDimTextComputed)
        n = 0;
    if (PlaceTextOutside(d, box))
        return;
    if (PlaceArrowsOutside(d, box))
        return;
    BreakDimensionLine(d, box, n, crossings);
}
