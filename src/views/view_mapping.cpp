// The current view's mapping for drawing.
#include "views/view_mapping.h"

#include <algorithm>
#include <cmath>

#include "document/draw_target.h"
#include "drafting/page_setup_record.h"
#include "views/view_class.h"
#include "views/view_env.h"

namespace {

// A NaN is tested first because it would fail both comparisons and reach the cast, where its
// result is undefined. Fractions are cut towards zero, so -3.7 gives -3.
int16_t ClampPixel(double v) {
    if (std::isnan(v))
        return 0;
    if (v > 16000.0)
        return 16000;
    if (v < -16000.0)
        return -16000;
    return static_cast<int16_t>(v);
}

} // namespace

void ViewDraw_ProjectPoints(int32_t n, Pt3D* points) {
    if (gCurrentView)
        gCurrentView->ProjectPoints(n, points, 0);
}

// The view, when there is one, does the mapping and its own clamping. The fallback below gives the
// same 16-bit guarantee, and either output may be null there.
void ViewDraw_ViewToPixel(double x, double y, int16_t* px, int16_t* py) {
    if (gCurrentView) {
        gCurrentView->ViewToPixel(x, y, 0.0, px, py);
        return;
    }
    if (px)
        *px = ClampPixel(x);
    if (py)
        *py = ClampPixel(y);
}

void ViewDrawBox3D(const Pt3D* min, const Pt3D* max, Pt3D* viewMin, Pt3D* viewMax) {
    if (!min || !max || !viewMin || !viewMax)
        return;
    Pt3D corners[8];
    // The bits of i choose the maximum for x, y and z: i = 5 (binary 101) gives max x, min y, max
    // z.
    for (int i = 0; i < 8; ++i)
        corners[i] = Pt3D((i & 1) ? max->x : min->x, (i & 2) ? max->y : min->y,
                          (i & 4) ? max->z : min->z);
    // A turned view can make any corner the extreme one, so all eight are projected before the
    // minimum and maximum are taken.
    ViewDraw_ProjectPoints(8, corners);
    *viewMin = corners[0];
    *viewMax = corners[0];
    for (const Pt3D& c : corners) {
        viewMin->x = std::min(viewMin->x, c.x);
        viewMin->y = std::min(viewMin->y, c.y);
        viewMin->z = std::min(viewMin->z, c.z);
        viewMax->x = std::max(viewMax->x, c.x);
        viewMax->y = std::max(viewMax->y, c.y);
        viewMax->z = std::max(viewMax->z, c.z);
    }
}

int16_t DimTextPixelSize(double size) {
    if (!gCurrentView)
        return 0;
    // The screen's pixels per inch; on paper and in captured pictures times the output scale,
    // and the size is drawn at the page set-up's scale.
    double dpi = DrawOut().ScreenDpi();
    // Written as a negation so that NaN also falls back to 96.
    if (!(dpi > 0.0))
        dpi = 96.0;
    double pixels = 0.0;
    if (DrawOut().Printing()) {
        dpi *= DrawOut().PrintScale();
        const double pageScale = gCurrentPageSetup ? gCurrentPageSetup->GetScale() : 1.0;
        // With size 0.125, 96 dpi, output scale 4 and page scale 0.5 this gives 24 pixels; on
        // screen the same size gives 12.
        pixels = std::floor(std::fabs(size * dpi * pageScale) + 0.5);
    } else {
        pixels = std::floor(std::fabs(size) * dpi + 0.5);
    }
    // NaN also ends here as 1, so it never reaches the cast.
    if (!(pixels >= 1.0))
        return 1;
    return pixels > 400.0 ? 400 : static_cast<int16_t>(pixels);
}

int16_t LengthToPixels(double length) {
    if (!gCurrentView)
        return 12;
    if (View_Env().Printing() && View_Env().PrinterScale() != 0.0)
        length /= View_Env().PrinterScale();
    const double extent = gCurrentView->viewMax.y - gCurrentView->viewMin.y;
    const double ratio = extent > 1e-6 ? length / extent : 0.01;
    // A length of 5 in a window 20 high over a 600-pixel rectangle gives 150.
    const double pixels = (gCurrentView->sMaxY - gCurrentView->sMinY) * ratio;
    // std::clamp would pass a NaN on to the cast, so it is caught before.
    if (!std::isfinite(pixels))
        return 0;
    return static_cast<int16_t>(std::clamp(std::trunc(pixels), -32000.0, 500.0));
}

double PixelsToViewLength(int32_t pixels) {
    if (!gCurrentView)
        return 0.1;
    Pt3D a, b;
    gCurrentView->PixelToView(0, 0, &a.x, &a.y, &a.z);
    gCurrentView->PixelToView(0, static_cast<int16_t>(std::clamp<int32_t>(pixels, PIXEL_MIN, PIXEL_MAX)),
                              &b.x, &b.y, &b.z);
    // A distance, so a negative pixel count gives a positive length too.
    return (b - a).Length();
}
