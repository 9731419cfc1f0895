// The arrowhead geometry: the head's vectors, the outlines of the styles, and the outline of a
// pen's arrowhead at a polyline's end for the exporters.
#include "views/arrow_outline.h"

#include "views/view_class.h"

ArrowHead ArrowHead_Make(const Pt3D& tip, const Pt3D& from, const Pt3D& normal, double length, double width) {
    ArrowHead h;
    h.tip = tip;
    h.length = length;
    h.d = tip - from;
    h.d.Normalize();  // a zero vector stays zero: the head collapses onto the tip
    // The side vector lies across the line in the view plane. With tip (10,0,0), from (0,0,0),
    // normal (0,0,1), length 5 and width 2, d is (1,0,0), side (0,1,0), base (5,0,0), notch
    // (6,0,0) and half (0,1,0). A line along the normal has no side, so the head shrinks to a
    // stroke.
    h.side = normal.Cross(h.d);
    h.side.Normalize();
    h.base = tip - h.d * length;
    h.notch = tip - h.d * (0.8 * length);
    h.half = h.side * (width / 2);
    return h;
}

int ArrowHead_Outline(const ArrowHead& h, const Pt3D& from, int16_t style, Pt3D* out) {
    switch (style) {
    case 1:
    case 3:
        out[0] = h.tip;
        out[1] = h.base - h.half;
        out[2] = h.notch;
        out[3] = h.base + h.half;
        out[4] = h.tip;
        return 5;
    case 2:
        out[0] = from;
        out[1] = h.tip;
        out[2] = h.base + h.half;
        out[3] = h.base - h.half;
        out[4] = h.tip;
        return 5;
    case 5:
    case 6: {
        const double l2 = h.length / 2;
        // The slash is centred on the tip at 45 degrees to the line and ignores the width. The
        // second point mirrors P through the tip, and the repeated tip fills the count to four.
        const Pt3D P = style == 5 ? h.tip + h.side * l2 - h.d * l2 : h.tip + h.side * l2 + h.d * l2;
        out[0] = P;
        out[1] = h.tip - (P - h.tip);
        out[2] = h.tip;
        out[3] = h.tip;
        return 4;
    }
    case 11: {
        // Two crossing diagonals drawn in one stroke, which returns to the tip between them.
        const Pt3D h1 = h.side * (h.length / 2), h2 = h.d * (h.length / 2);
        out[0] = h.tip;
        out[1] = h.tip + h1 + h2;
        out[2] = h.tip - h1 - h2;
        out[3] = h.tip;
        out[4] = h.tip + h1 - h2;
        out[5] = h.tip - h1 + h2;
        return 6;
    }
    default: return -1;
    }
}

void ViewGetArrowheadOutline(int32_t* count, Pt3D* points, const dsLineFont* pen,
                             int16_t* fillFlag) {
    if (!count || !points)
        return;
    if (!pen || (!pen->GetArrowStartFlag() && !pen->GetArrowEndFlag()) || *count < 1) {
        *count = 0;
        return;
    }
    const int32_t n = *count;
    // The ends are copied first because the outline is written over the same array. A single point
    // serves as both tip and neighbour, which gives a zero direction.
    const Pt3D e0 = points[0], e1 = points[n > 1 ? 1 : 0];
    const Pt3D e2 = points[n > 1 ? n - 2 : 0], e3 = points[n - 1];
    const Pt3D normal = gCurrentView ? gCurrentView->viewNorm : Pt3D(0, 0, 1);
    *count = 0;
    auto one = [&](const Pt3D& tip, const Pt3D& from, int16_t style) {
        const ArrowHead h = ArrowHead_Make(tip, from, normal, pen->arrowLength, pen->arrowWidth);
        Pt3D out[6];
        const int k = ArrowHead_Outline(h, from, style, out);
        if (k < 0)
            return;
        for (int i = 0; i < k; ++i)
            points[i] = out[i];
        *count = k;
        if ((style == 5 || style == 6) && fillFlag)
            *fillFlag = 0;
    };
    if (pen->GetArrowStartFlag())
        one(e0, e1, pen->GetArrowStart());
    // The end runs second and replaces the start's outline, but if its style has none, the start's
    // points and count stay.
    if (pen->GetArrowEndFlag())
        one(e3, e2, pen->GetArrowEnd());
}

