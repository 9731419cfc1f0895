// Arrowheads, their names and outlines, and the vector arrow.
#include "display/views/view_draw_arrows.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "dimensions/dim_standards.h"
#include "display/views/view_draw.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "views/arrow_outline.h"
#include "views/view_class.h"

namespace {

// Read once per arrowhead, so a head goes wholly one way: pixel corners and fills through W2D_ on
// the device, model-space outlines during an OpenGL pass. Without an application context the
// device way is taken.
bool GLPass() { return gAppContext && gAppContext->glDrawing != 0; }

using Head = ArrowHead;

Head MakeHead(const Pt3D& tip, const Pt3D& from, const Pt3D& normal, double length, double width) {
    return ArrowHead_Make(tip, from, normal, length, width);
}

// Fills exactly n entries and does no visibility test; a caller that needs a closed ring copies
// entry 0 to the end itself.
void ToPixels(const Pt3D* p, int n, int16_t* xs, int16_t* ys) {
    for (int i = 0; i < n; ++i)
        gCurrentView->WorldToScreen(p[i].x, p[i].y, p[i].z, &xs[i], &ys[i]);
}

// The const parameter selects the copying form of ViewDrawPolyline, so the caller's corners stay
// in model space and can be used again after the call.
void Polyline(int n, const Pt3D* p) { ViewDrawPolyline(n, p, nullptr, 2); }

// Makes both invert modes fill alike: -2 becomes 2.
int16_t AbsMode(int16_t m) { return static_cast<int16_t>(m < 0 ? -m : m); }

int Outline(const Head& h, const Pt3D& from, int16_t style, Pt3D* out) {
    return ArrowHead_Outline(h, from, style, out);
}

} // namespace

void ViewDrawArrowhead(const Pt3D& tip, const Pt3D& from, const Pt3D& viewNormal, double length,
                       double width, int16_t style, int16_t drawMode) {
    if (!gCurrentView)
        return;
    const Head h = MakeHead(tip, from, viewNormal, length, width);
    const bool device = !GLPass();
    switch (style) {
    case 1:
    case 3: {
        Pt3D p[5];
        Outline(h, from, style, p);
        if (style == 3 || !device) {
            Polyline(5, p);
            break;
        }
        // Four corners are projected and the fifth is copied from the first, so the pixel ring
        // closes exactly.
        int16_t xs[5], ys[5];
        ToPixels(p, 4, xs, ys);
        xs[4] = xs[0];
        ys[4] = ys[0];
        // Cleared so that the test after the outline tells whether this chevron was drawn: the
        // fill follows only when the outline call has set the flag again.
        if (gAppContext)
            gAppContext->drawnFlag = 0;
        Polyline(5, p);
        if (gAppContext && gAppContext->drawnFlag)
            W2D_FillPolygon(1, 5, xs, ys, AbsMode(drawMode));
        break;
    }
    case 2: {
        const Pt3D p[4] = {h.tip, h.base + h.half, h.base - h.half, h.tip};
        // The device triangle is a fill without an outline, so no polyline call marks the window
        // drawn and the flag is set here.
        if (device) {
            int16_t xs[4], ys[4];
            ToPixels(p, 3, xs, ys);
            xs[3] = xs[0];
            ys[3] = ys[0];
            W2D_FillPolygon(1, 4, xs, ys, AbsMode(drawMode));
            if (gAppContext)
                gAppContext->drawnFlag = 1;
        } else {
            Polyline(4, p);
        }
        break;
    }
    case 5:
    case 6: {
        Pt3D p[4];
        Outline(h, from, style, p);
        // The four points are two separate strokes, 0-1 and 2-3; one polyline through all of them
        // would add a line joining the strokes.
        Polyline(2, p);
        Polyline(2, p + 2);
        break;
    }
    case 7:
    case 8: {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(tip.x, tip.y, tip.z, &x, &y);
        // The centre decides: a circle whose centre is on the border of the view's pixel rectangle
        // or outside it is skipped.
        if (!(x > gCurrentView->sMinX && x < gCurrentView->sMaxX && y > gCurrentView->sMinY &&
              y < gCurrentView->sMaxY))
            break;
        int16_t ox = 0, oy = 0, lx = 0, ly = 0;
        gCurrentView->WorldToScreen(0, 0, 0, &ox, &oy);
        gCurrentView->WorldToScreen(length, length, length, &lx, &ly);
        // The radius is half the horizontal pixel shift from the model origin to (length, length,
        // length), so it follows zoom and view direction. Pixels 100 and 124 give r = 12.
        const int r = std::abs(lx - ox) / 2;
        int16_t mode = style == 8 ? 5 : 2;
        if (style == 7 && drawMode == 2)
            mode = 3;  // an inverting pen does not fill circles
        W2D_FillEllipse(mode, static_cast<int16_t>(x - r), static_cast<int16_t>(y - r),
                        static_cast<int16_t>(x + r), static_cast<int16_t>(y + r), 0);
        if (gAppContext && mode != 3)
            gAppContext->drawnFlag = 1;
        break;
    }
    case 9:
    case 10: {
        // Reversed against style 2: the wide side lies at the tip and the point at the base.
        const Pt3D p[4] = {h.tip - h.half, h.base, h.tip + h.half, h.tip - h.half};
        if (style == 9 && device) {
            int16_t xs[4], ys[4];
            ToPixels(p, 4, xs, ys);
            W2D_MoveTo(xs[0], ys[0]);
            for (int i = 1; i < 4; ++i)
                W2D_LineToPoint(xs[i], ys[i]);
            W2D_FillPolygon(1, 4, xs, ys, AbsMode(drawMode));
        }
        Polyline(4, p);
        break;
    }
    case 11: {
        Pt3D p[6];
        Outline(h, from, style, p);
        if (device) {
            int16_t xs[6], ys[6];
            ToPixels(p, 6, xs, ys);
            W2D_MoveTo(xs[1], ys[1]);
            W2D_LineToPoint(xs[2], ys[2]);
            W2D_MoveTo(xs[4], ys[4]);
            W2D_LineToPoint(xs[5], ys[5]);
            // Each MoveTo starts a new stroke, so points 2 and 4 are not joined in pixels.
            W2D_MoveTo(xs[0], ys[0]);
            W2D_LineToPoint(xs[4], ys[4]);
            W2D_LineToPoint(xs[5], ys[5]);
        }
        Polyline(6, p);
        break;
    }
    default: break;
    }
}

const char* ArrowStyleName(int16_t style, char* buffer, size_t size) {
    if (style < 1 || style > 8)
        return nullptr;
    const char* name = DimArrowStyleName(style);
    if (!buffer)
        return name;
    // Returns before size - 1 can wrap round to a huge count.
    if (size == 0)
        return buffer;
    std::strncpy(buffer, name, size - 1);
    // strncpy leaves no terminator when the name fills the space: "{none}" with size 5 becomes
    // "{non".
    buffer[size - 1] = '\0';
    return buffer;
}

int16_t ArrowStyleFromName(const char* name) { return DimArrowStyleFromName(name); }

void ViewDrawVectorArrow(const Pt3D* point, const Pt3D* direction, double length, int16_t) {
    // Written as a negated comparison so that a NaN length is refused too. A negative length
    // passes and puts the tip behind the point.
    if (!point || !direction || !(std::fabs(length) > 0.0) || !gCurrentView)
        return;
    Pt3D d = *direction;
    // Works on the copy; the length then counts in model units whatever the vector's size: (0, 0,
    // 5) with length 10 ends 10 above the point.
    if (!d.Normalize())
        return;
    const Pt3D tip = *point + d * length;
    const Pt3D shaft[2] = {*point, tip};
    Polyline(2, shaft);
    // The triangle of the filled-triangle style, drawn as an outline on every output.
    const Head h = MakeHead(tip, *point, gCurrentView->viewNorm, 0.2 * length, 0.1 * length);
    const Pt3D head[4] = {h.tip, h.base + h.half, h.base - h.half, h.tip};
    Polyline(4, head);
}
