// Zoom, fit, scroll and the view-window history of a view.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "document/doc_extents.h"
#include "drafting/page_setup_record.h"
#include "prefs/prefs_store.h"
#include "views/view_class.h"
#include "views/view_env.h"

namespace {

// Turns zoom, fit, scroll, page-scale and history requests into a new view window and hands it to
// SetViewWindow, directly or through a helper that fits a box. Most paths follow one order: read
// viewMin, viewMax and the pixel rectangle, compute the new corners, set the window, then mark the
// extents stale and ask the environment to redraw. ZoomAtPoint builds on SetZoom, ZoomExtents on
// FitBoxBesidePalettes, and the zoom to a dragged rectangle on a second call of ZoomRect. The
// remembered zoom factor is shared by all views, while the history ring and its index belong to
// each view.
constexpr int32_t kTypedFactorPrompt = 569;
constexpr int32_t kTypedFactorQuestion = 570;
constexpr int32_t kTypedScalePrompt = 571;
constexpr int32_t kTypedScaleQuestion = 572;
constexpr int32_t kZoomRectPrompt = 573;
constexpr int16_t kPromptKind = 4;
constexpr int16_t kClearKind = 5;
constexpr int16_t kRedrawCommand = 1;

// Offered as the default answer when SetZoom asks for a factor. The modes that set a scale store
// its reciprocal here, so a typed scale of 0.5 leaves 2.0.
double gRememberedZoom = 2.0;

// Gives 0 without a preference store, which SetPageScale turns into one view unit per pixel.
double PageScalePreference() { return gPrefsStore ? gPrefsStore->pageScale : 0.0; }

void Redraw(ViewClass* view) { View_Env().ViewCommand(view, 0); }

}  // namespace

double View_RememberedZoomFactor() { return gRememberedZoom; }
void View_SetRememberedZoomFactor(double f) { gRememberedZoom = f; }

// Acts on gMainView, not on the object it is called on, and answers 0 whether or not there is one.
// The parameters come as left, right, top, bottom but SetPixelRect takes left, top, right, bottom.
int16_t ViewClass::SetViewportRect(int16_t left, int16_t right, int16_t top, int16_t bottom) {
    ViewClass* v = gMainView;
    if (!v)
        return 0;
    v->SetPixelRect(left, top, right, bottom);
    // The window keeps its corners but is set again after the pixel rectangle, so that
    // SetViewWindow runs with the new pixel size in place.
    v->SetViewWindow(v->viewMin.x, v->viewMin.y, v->viewMin.z, v->viewMax.x, v->viewMax.y,
                     v->viewMax.z);
    return 0;
}

// Compares the window's width on the screen with its width in the model, taking one unit as one
// inch. With 720 pixels at 72 dpi and a window 20 units wide, 72 * 20 / 720 is 2, so the answer is
// 50 percent.
double ViewClass::GetScreenScalePercent() const {
    const double pixels = sMaxX - sMinX;
    if (pixels < 1e-6)
        return 0.0;
    const double dpi = View_Env().ScreenDpi();
    return 100.0 / (dpi * (viewMax.x - viewMin.x) / pixels);
}

// Every mode keeps the window's centre and z limits and only works out a new width and height.
// Modes 1, 3 and 13 are relative to the present size (factor 2 makes a width of 10 into 5); modes
// 2, 4 and 5 set an absolute scale from the pixel size. Mode 1 works only with factor 0, which
// asks the user; with another factor it changes nothing.
void ViewClass::SetZoom(int16_t mode, double factor) {
    ViewEnvironment& env = View_Env();
    const double mx = (viewMin.x + viewMax.x) / 2;
    const double my = (viewMin.y + viewMax.y) / 2;
    const double w = viewMax.x - viewMin.x;
    const double h = viewMax.y - viewMin.y;
    const double pw = sMaxX - sMinX;
    const double ph = sMaxY - sMinY;
    double nw = 0, nh = 0;
    if (mode == 1 && factor == 0.0) {
        env.MessageLine(kTypedFactorPrompt, kPromptKind);
        double f = gRememberedZoom;
        // A cancelled prompt or a raised break leaves both the window and the remembered factor as
        // they were.
        if (!env.PromptNumber(kTypedFactorQuestion, &f) || env.BreakRaised())
            return;
        // Written as a negated comparison so that NaN is caught along with zero and negative
        // numbers; the factor 1 then keeps the size.
        if (!(f > 0.0))
            f = 1.0;
        gRememberedZoom = f;
        nw = w / f;
        nh = h / f;
    } else if (mode == 2) {
        env.MessageLine(kTypedScalePrompt, kPromptKind);
        double value = 1.0;
        if (!env.PromptNumber(kTypedScaleQuestion, &value) || env.BreakRaised())
            return;
        if (!(value > 0.0))
            value = 1.0;
        gRememberedZoom = 1.0 / value;
        const double dpi = env.ScreenDpi();
        // The present width plays no part here: 720 pixels at 72 dpi with a typed scale of 0.5
        // give 720 * 2 / 72 = 20 units.
        nw = pw * (1.0 / value) / dpi;
        nh = ph * (1.0 / value) / dpi;
    } else if (mode == 3 || mode == 13) {
        if (factor == 0.0)
            factor = 1.0;
        nw = w / factor;
        nh = h / factor;
    } else if (mode == 4 || mode == 5) {
        if (factor == 0.0)
            factor = 1.0;
        gRememberedZoom = 1.0 / factor;
        // While printing, the resolution comes from the printer scale at 72 dots per unit, so the
        // same factor holds on paper as on the screen.
        const double dpi = env.Printing() ? env.PrinterScale() * 72.0 : env.ScreenDpi();
        nw = pw * (1.0 / factor) / dpi;
        nh = ph * (1.0 / factor) / dpi;
    } else {
        return;
    }
    SetViewWindow(mx - nw / 2, my - nh / 2, viewMin.z, mx + nw / 2, my + nh / 2, viewMax.z);
    // Modes 13 and 5 compute the same window as 3 and 4 but do not redraw, which lets ZoomAtPoint
    // move the window once more before anything is drawn.
    if (mode == 3 || mode == 4)
        env.ViewCommand(this, kRedrawCommand);
    SetExtentsStale(1);
    if (mode == 1 || mode == 2)
        env.MessageLine(0, kClearKind);
}

// Keeps the model point under the pixel in place: it notes the point there before and after the
// zoom and shifts the window by the difference. For a window from 0 to 10, a pixel at 2 and factor
// 2, the zoom gives 2.5 to 7.5 and the pixel shows 3.5; the shift of -1.5 gives 1 to 6, where the
// pixel shows 2 again.
void ViewClass::ZoomAtPoint(int16_t x, int16_t y, double factor) {
    // An x of -1 asks for the last cursor pixel; when the environment has none, the coordinates
    // are used as given.
    if (x == -1) {
        int16_t cx = 0, cy = 0;
        if (View_Env().LastCursorPixel(&cx, &cy)) {
            x = cx;
            y = cy;
        }
    }
    Pt3D p1, p2;
    PixelToModel(x, y, &p1.x, &p1.y, &p1.z);
    SetZoom(13, factor);
    PixelToModel(x, y, &p2.x, &p2.y, &p2.z);
    Pt3D pts[2] = {p1, p2};
    // Both points are projected so that their difference is in the same coordinates as viewMin and
    // viewMax, to which it is added.
    ProjectPoints(2, pts, 0);
    const double dx = pts[0].x - pts[1].x;
    const double dy = pts[0].y - pts[1].y;
    FitWindowToBox(viewMin.x + dx, viewMin.y + dy, windowMinZ, viewMax.x + dx, viewMax.y + dy,
                   windowMaxZ, 0);
    View_Env().ViewCommand(this, kRedrawCommand);
}

void ViewClass::FitBoxBesidePalettes(double x0, double y0, double z0, double x1, double y1,
                                     double z1) {
    // The box goes into the part of the window that the palettes leave free, where they lie
    // over this view's window; the window keeps its shape around it.
    int16_t fl = 0, ft = 0, fr = 0, fb = 0;
    int16_t ww = 0, wh = 0;
    ViewEnvironment& env = View_Env();
    env.CurrentWindowSize(&ww, &wh);
    const double pw = sMaxX - sMinX, ph = sMaxY - sMinY;
    // The free rectangle is given in pixels of the whole window, so it is used only when this view
    // fills that window exactly; otherwise the box is set as the view window directly.
    const bool ownWindow = sMinX == 0 && sMinY == 0 && sMaxX == ww && sMaxY == wh;
    if (!ownWindow || pw < 2 || ph < 2 || !env.FreePixelRect(&fl, &ft, &fr, &fb) ||
        fr - fl < 2 || fb - ft < 2) {
        SetViewWindow(x0, y0, z0, x1, y1, z1);
        return;
    }
    // The absolute values allow corners in either order. A side of zero length puts no limit on
    // the scale, hence the 1e300 below. A 10 by 5 box in a free part of 400 by 300 pixels gives
    // min(40, 60) = 40 pixels per unit.
    const double bw = std::fabs(x1 - x0), bh = std::fabs(y1 - y0);
    // Pixels per model unit: the box fills the free part's width or its height.
    const double s = std::min(bw > 0 ? (fr - fl) / bw : 1e300, bh > 0 ? (fb - ft) / bh : 1e300);
    // A box of infinite size gives s = 0, and the steps below divide by s.
    if (!(s > 0) || !std::isfinite(s)) {
        SetViewWindow(x0, y0, z0, x1, y1, z1);
        return;
    }
    // The box's centre on the free part's centre (pixel rows grow downwards).
    const double left = (x0 + x1) / 2 - ((fl + fr) / 2.0 - sMinX) / s;
    // With s = 40, a box from (0, 0) to (10, 5), a 500 by 300 window and free columns 100 to 500,
    // left is 5 - 300 / 40 = -2.5 and top is 2.5 + 150 / 40 = 6.25. The window then spans -2.5 to
    // 10 and -1.25 to 6.25, and the box fills the free columns.
    const double top = (y0 + y1) / 2 + ((ft + fb) / 2.0 - sMinY) / s;
    SetViewWindow(left, top - ph / s, z0, left + pw / s, top, z1);
}

// A perspective view is fitted twice, first with perspective off and then with it on, so the
// second extents are computed from a window that already frames the model.
void ViewClass::ZoomExtents(int16_t selectedOnly, int16_t redraw) {
    const int passes = IsPerspective() ? 2 : 1;
    bool fitted = false;
    for (int pass = 0; pass < passes; ++pass) {
        if (passes == 2) {
            // The last pass turns perspective on again. Leaving the loop early would lose that,
            // which is why a pass without usable extents continues instead of breaking out.
            SetPerspective(pass == 1 ? 1 : 0);
            SetExtentsStale(1);
        }
        double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
        ComputeDocumentExtents(selectedOnly ? 4 : 2, &x0, &y0, &z0, &x1, &y1, &z1, 0);
        // When pages are shown, the sheet is joined to the extents so that the fit shows all of
        // it, even beyond the drawing.
        if (View_Env().HasContext() && gCurrentPageSetup && gCurrentPageSetup->ShowPages()) {
            double pw = 0, ph = 0;
            gCurrentPageSetup->GetPageSize(&pw, &ph, gCurrentPageSetup->scale);
            const Pt3D& o = gCurrentPageSetup->origin;
            x0 = std::min(x0, o.x);
            y0 = std::min(y0, o.y);
            x1 = std::max(x1, o.x + pw);
            y1 = std::max(y1, o.y + ph);
        }
        const double big = 1e12;
        // A corner at 1e12 or beyond means there was nothing to measure.
        if (std::fabs(x0) >= big || std::fabs(y0) >= big || std::fabs(x1) >= big ||
            std::fabs(y1) >= big)
            continue;
        const double w = x1 - x0, h = y1 - y0, d = z1 - z0;
        // Skipped only when both sides are tiny, so a horizontal line, with width but no height,
        // is still fitted. The margin below is 5 percent on each side: a width of 100 becomes 110.
        if (w <= 0.001 && h <= 0.001)
            continue;
        FitBoxBesidePalettes(x0 - 0.05 * w, y0 - 0.05 * h, z0 - 0.05 * d, x1 + 0.05 * w,
                             y1 + 0.05 * h, z1 + 0.05 * d);
        fitted = true;
    }
    // Without redraw the method ends here, so a document with nothing to fit keeps its window; the
    // page-scale fallback belongs to the redrawing call alone.
    if (!redraw)
        return;
    if (!fitted)
        SetPageScale(PageScalePreference());
    SetExtentsStale(1);
    ViewEnvironment& env = View_Env();
    env.RepaintStatus();
    env.SelectDrawingWindow();
    Redraw(this);
}

// Mode 2 lets the user drag a rectangle and calls this method again with mode 3. Mode 3 zooms into
// the rectangle, 5 zooms out by it, and 1 ignores it and returns to the preferred page scale.
void ViewClass::ZoomRect(int16_t mode, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    ViewEnvironment& env = View_Env();
    if (mode == 2) {
        env.MessageLine(kZoomRectPrompt, kPromptKind);
        int16_t a = 0, b = 0, c = 0, d = 0;
        if (env.DragRectangle(&a, &b, &c, &d) && !env.BreakRaised()) {
            ZoomRect(3, a, b, c, d);
            env.MessageLine(0, kClearKind);
            return;
        }
        env.MessageLine(0, kClearKind);
        SetExtentsStale(1);
        return;
    }
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    double ax = 0, ay = 0, bx = 0, by = 0, z = 0, unused = 0;
    // After the swaps y2 is the lower row on the screen, since pixel rows grow downwards, so (x1,
    // y2) gives the window's minimum corner and (x2, y1) its maximum.
    PixelToView(x1, y2, &ax, &ay, &z);
    PixelToView(x2, y1, &bx, &by, &unused);
    if (mode == 3) {
        SetViewWindow(ax, ay, 0, bx, by, 0);
        Redraw(this);
    } else if (mode == 5) {
        // Each edge moves outwards by as much as mode 3 would move it inwards: a window from 0 to
        // 10 with a rectangle from 2 to 7 becomes -2 to 13.
        SetViewWindow(2 * viewMin.x - ax, 2 * viewMin.y - ay, 0, 2 * viewMax.x - bx,
                      2 * viewMax.y - by, 0);
        Redraw(this);
    } else if (mode == 1) {
        SetPageScale(PageScalePreference());
        Redraw(this);
    }
    SetExtentsStale(1);
}

void ViewClass::SetPageScale(double scale) {
    // View units per pixel, at 72 pixels per unit for scale 1: 720 pixels then show 10 units. A
    // scale near zero gives one unit per pixel instead of a division by zero.
    const double e = std::fabs(scale) > 1e-6 ? 1.0 / scale / 72.0 : 1.0;
    // The model origin is projected so that it ends up in the middle of the window.
    Pt3D m(0, 0, 0);
    ProjectPoints(1, &m, 0);
    const double pw = sMaxX - sMinX;
    const double ph = sMaxY - sMinY;
    SetViewWindow(m.x - pw * e / 2, m.y - ph * e / 2, 0, m.x + pw * e / 2, m.y + ph * e / 2, 0);
    SetExtentsStale(1);
}

// Makes a square window around the present centre, with half its side equal to the eye distance
// times the tangent of half the angle (in radians). At distance 10 and a right angle, the side is
// 20.
void ViewClass::SetFieldAngle(double angle) {
    const double d = (refPt - eyePt).Length();
    const double half = angle / 2;
    const double t = std::fabs(half) < 1e-14 ? 0.0 : std::tan(half);
    const double r = t * d;
    const double mx = (viewMin.x + viewMax.x) / 2;
    const double my = (viewMin.y + viewMax.y) / 2;
    SetViewWindow(mx - r, my - r, 0, mx + r, my + r, 0);
}

double ViewClass::Scroll(int16_t vertical, double step) {
    // Clamped before the cast because converting a double outside the int16_t range is undefined;
    // NaN and infinity become code 0.
    const double truncated = std::isfinite(step) ? std::trunc(step) : 0.0;
    const auto code = static_cast<int16_t>(std::clamp(truncated, -32768.0, 32767.0));
    // Codes from 1000 up do not scroll; they are only turned into a fraction, 1050 into 0.5.
    if (code >= 1000)
        return (step - 1000) / 100;
    bool relative = true;
    double p = 0;
    switch (code) {
    case 200: p = 0.1; break;
    case -200: p = -0.1; break;
    case 202: p = 0.02; break;
    case -202: p = -0.02; break;
    default:
        relative = false;
        // Any other value is a position along the document's extents, from 0 to 1, rather than a
        // step.
        p = std::clamp(step, 0.0, 1.0);
        break;
    }
    double wx0 = viewMin.x, wy0 = viewMin.y, wx1 = viewMax.x, wy1 = viewMax.y;
    const double ww = wx1 - wx0, wh = wy1 - wy0;
    if (relative) {
        if (vertical) {
            // The same positive code moves the window up but, in the other branch, to the left,
            // hence the opposite signs.
            wy0 += p * wh;
            wy1 += p * wh;
        } else {
            wx0 -= p * ww;
            wx1 -= p * ww;
        }
    } else {
        double ex0 = 0, ey0 = 0, ez0 = 0, ex1 = 0, ey1 = 0, ez1 = 0;
        ComputeDocumentExtents(2, &ex0, &ey0, &ez0, &ex1, &ey1, &ez1, 0);
        if (ex0 > ex1 || ey0 > ey1)  // an empty document: both corners 0
            ex0 = ey0 = ex1 = ey1 = 0;
        const double ew = ex1 - ex0, eh = ey1 - ey0;
        if (vertical) {
            // Position 0 is the top of the document while y grows upwards, so the fraction is
            // reversed. For extents 0 to 100, a window 20 high and p = 0.25, p becomes 0.75 and
            // the window runs from 60 to 80.
            if (wh < eh)
                p = 1 - p;
            wy0 = ey0 - (wh - eh) * p;
            wy1 = wy0 + wh;
        } else {
            // Horizontally the fraction is reversed only when the window is wider than the
            // document. For extents 0 to 100, a window 20 wide and p = 0.25, it starts at 20.
            if (ww > ew)
                p = 1 - p;
            wx0 = ex0 - (ww - ew) * p;
            wx1 = wx0 + ww;
        }
    }
    SetViewWindow(wx0, wy0, 0, wx1, wy1, 0);
    ViewEnvironment& env = View_Env();
    env.SelectDrawingWindow();
    Redraw(this);
    env.UpdateScrollBars(this);
    SetExtentsStale(1);
    return step;
}

void ViewClass::PushHistory() {
    // historyIndex is the next slot to write; the ring overwrites its oldest entry once all slots
    // are used. The remainder keeps the subscript in range whatever the index holds.
    const int i = historyIndex % VIEW_HISTORY_SLOTS;
    oldViewMin[0][i] = viewMin.x;
    oldViewMin[1][i] = viewMin.y;
    oldViewMax[0][i] = viewMax.x;
    oldViewMax[1][i] = viewMax.y;
    historyIndex = static_cast<uint8_t>((i + 1) % VIEW_HISTORY_SLOTS);
}

void ViewClass::RestorePreviousView(int16_t redraw) {
    // Adding the slot count before subtracting keeps the value from going negative: index 0 steps
    // back to the last slot.
    auto back = [this] {
        historyIndex = static_cast<uint8_t>((historyIndex % VIEW_HISTORY_SLOTS + VIEW_HISTORY_SLOTS - 1) %
                                            VIEW_HISTORY_SLOTS);
    };
    back();
    // Copied before SetViewWindow replaces them, because the window being left is written into the
    // history afterwards.
    const Pt3D keptMin = viewMin, keptMax = viewMax;
    const int i = historyIndex;
    SetViewWindow(oldViewMin[0][i], oldViewMin[1][i], oldViewMin[2][i], oldViewMax[0][i],
                  oldViewMax[1][i], oldViewMax[2][i]);
    back();
    if (redraw)
        Redraw(this);
    // Read again after the second step back, so the window being left goes to the slot the index
    // now names, not to the subscript i used for reading.
    const int j = historyIndex;
    oldViewMin[0][j] = keptMin.x;
    oldViewMin[1][j] = keptMin.y;
    oldViewMin[2][j] = keptMin.z;
    oldViewMax[0][j] = keptMax.x;
    oldViewMax[1][j] = keptMax.y;
    oldViewMax[2][j] = keptMax.z;
    SetExtentsStale(1);
}

// Answers 0 without a current view, else 1. The projection is chosen before the extents and the
// model box are updated, and the fit comes last because it relies on them. ZoomExtents is called
// without redraw, so drawing is left to the caller.
int16_t View_ZoomAll(int16_t perspective) {
    ViewClass* v = gCurrentView;
    if (!v)
        return 0;
    v->SetPerspective(perspective ? 1 : 0);
    UpdateAllExtents(1);
    if (!View_IsModelBoxFixed())
        View_ComputeModelBox();
    v->ZoomExtents(0, 0);
    return 1;
}

// Answers 1 even without a current view. Unlike View_ZoomAll it does not fit: the window's corners
// are set again unchanged under the new projection.
int16_t View_SwitchPerspective(int16_t on) {
    ViewClass* v = gCurrentView;
    if (!v)
        return 1;
    v->SetPerspective(on);
    UpdateAllExtents(1);
    if (!View_IsModelBoxFixed())
        View_ComputeModelBox();
    double a, b, c, d, e, f;
    ComputeDocumentExtents(2, &a, &b, &c, &d, &e, &f, 0);
    v->SetViewWindow(v->viewMin.x, v->viewMin.y, v->viewMin.z, v->viewMax.x, v->viewMax.y,
                     v->viewMax.z);
    return 1;
}
