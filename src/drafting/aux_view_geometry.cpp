// The geometry of a drawing view between its frame on the sheet, the frame's pixels in the
// window's main view and the window of the model its own view shows.
#include <algorithm>
#include <cmath>

#include "document/document.h"
#include "document/entity_names.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_views.h"

namespace {

// Extents this large are the empty box's sentinels.
constexpr double kHuge = 1e12;
// Least width or height of members worth fitting to.
constexpr double kLeastSpan = 0.001;
// Least facing of a sheet that is fitted.
constexpr double kFacing = 0.99999;

// Rejects the untouched sentinel box, whose corners sit exactly at kHuge. z is not tested, since
// the callers fit x and y.
bool Finite(const Pt3D& min, const Pt3D& max) {
    return std::fabs(min.x) < kHuge && std::fabs(min.y) < kHuge && std::fabs(max.x) < kHuge &&
           std::fabs(max.y) < kHuge;
}

bool Spans(const Pt3D& min, const Pt3D& max) {
    return max.x - min.x > kLeastSpan || max.y - min.y > kLeastSpan;
}

}  // namespace

// The stored window has sheet size, so its width and height are divided by the scale about its
// centre. A window from 0 to 100 at scale 2 has k 0.5 and shows x from 25 to 75. A scale too near
// zero counts as 1, and either output may be null.
void AuxViewClass::GetVisibleWindow(Pt3D* upperLeft, Pt3D* lowerRight) const {
    const AuxViewSettings& r = settings;
    const double w = r.windowMaxX - r.windowMinX;
    const double h = r.windowMaxY - r.windowMinY;
    const double cx = (r.windowMinX + r.windowMaxX) / 2;
    const double cy = (r.windowMinY + r.windowMaxY) / 2;
    const double k = std::fabs(r.scale) > 1e-6 ? 1.0 / r.scale : 1.0;
    if (upperLeft)
        *upperLeft = Pt3D(cx - k * w / 2, cy + k * h / 2, 0);
    if (lowerRight)
        *lowerRight = Pt3D(cx + k * w / 2, cy - k * h / 2, 0);
}

// Maps linearly from the visible window to the frame, from Pts[0] at the upper left to Pts[1] at
// the lower right. With 25 to 75 visible in a frame from 0 to 100, x 60 lands at (60 - 25) / 50 *
// 100 = 70. Points outside the window land outside the frame, which FitFrameToMembers needs to
// enlarge it.
bool AuxViewClass::WindowToSheet(double x, double y, Pt3D* out) const {
    if (!out || NumDefPts < 2 || !Pts)
        return false;
    Pt3D a, b;
    GetVisibleWindow(&a, &b);
    const double W = std::fabs(b.x - a.x);
    const double H = std::fabs(b.y - a.y);
    // A window without width or height shows nothing to place.
    if (!(W > 0) || !(H > 0))
        return false;
    const double fw = std::fabs(Pts[1].x - Pts[0].x);
    const double fh = std::fabs(Pts[1].y - Pts[0].y);
    *out = Pt3D(Pts[0].x + (x - a.x) / W * fw, Pts[0].y - (a.y - y) / H * fh, 0);
    return true;
}

// Brings the own view in line with the frame points and the window settings, so it has to follow a
// change of either.
void AuxViewClass::UpdateViewport() {
    const DrawingViewViews& views = DrawingView_Views();
    EntData* main = views.MainView();
    if (!view || !main || NumDefPts < 2 || !Pts)
        return;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!views.WorldToPixel(main, Pts[0], &x0, &y0) || !views.WorldToPixel(main, Pts[1], &x1, &y1))
        return;
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    views.SetPixelRect(view.get(), static_cast<int16_t>(x0), static_cast<int16_t>(y0),
                       static_cast<int16_t>(x1), static_cast<int16_t>(y1));
    Pt3D a, b;
    GetVisibleWindow(&a, &b);
    views.FitWindow(view.get(), a, b);
}

// Leaves the inverted sentinel box when nothing is measured. The answer only says that there were
// members, even if all were skipped as dimensions, so callers test the box with Finite instead.
bool AuxViewClass::MemberExtents(bool noDimensions, Pt3D* min, Pt3D* max) {
    *min = Pt3D(kHuge, kHuge, kHuge);
    *max = Pt3D(-kHuge, -kHuge, -kHuge);
    if (Header.subtype == AUXVIEW_DETAIL)
        return GetDetailBounds(min, max);
    // Members are measured while this drawing view is the one edited; an edited view before it
    // is edited again afterwards.
    EntData* editedBefore = gDocument ? gDocument->activeDrawingView : nullptr;
    if (!isCurrent())
        SetCurrent(1);
    std::vector<EntData*> members;
    CollectMembers(&members);
    {
        DrawingViewCurrentScope own(view.get());
        for (EntData* e : members) {
            if (noDimensions && (e->IsType(QEN_DIMENSION) || e->IsType(6)))
                continue;
            // Fresh sentinels for each member: one that sets no extents then leaves the running
            // minimum and maximum as they are.
            Pt3D lo(kHuge, kHuge, kHuge), hi(-kHuge, -kHuge, -kHuge);
            e->GetExtents(view ? 4 : 2, &lo, &hi);
            min->x = std::min(min->x, lo.x);
            min->y = std::min(min->y, lo.y);
            min->z = std::min(min->z, lo.z);
            max->x = std::max(max->x, hi.x);
            max->y = std::max(max->y, hi.y);
            max->z = std::max(max->z, hi.z);
        }
    }
    if (editedBefore && editedBefore != this && gDocument)
        gDocument->activeDrawingView = editedBefore;
    return !members.empty();
}

// Moves the window without resizing it: one from 0 to 100 with members from 200 to 260 goes to 180
// to 280. An empty or point-like box leaves it where it is.
void AuxViewClass::CenterWindowOnMembers(int16_t noDimensions) {
    Pt3D min, max;
    MemberExtents(noDimensions != 0, &min, &max);
    if (!Finite(min, max) || !Spans(min, max))
        return;
    AuxViewSettings& r = settings;
    const double hw = (r.windowMaxX - r.windowMinX) / 2;
    const double hh = (r.windowMaxY - r.windowMinY) / 2;
    const double cx = (min.x + max.x) / 2;
    const double cy = (min.y + max.y) / 2;
    r.windowMinX = cx - hw;
    r.windowMaxX = cx + hw;
    r.windowMinY = cy - hh;
    r.windowMaxY = cy + hh;
}

bool AuxViewClass::GetDetailBounds(Pt3D* min, Pt3D* max) const {
    if (!min || !max || NumDefPts < 4 || !Pts)
        return false;
    // Pts[2] is the centre and Pts[3] a point on the circle. The radius is measured after
    // projection: (10, 10) and (13, 14) give 5, hence a box from 5 to 15 both ways.
    Pt3D p[2] = {Pts[2], Pts[3]};
    DrawingView_Views().Project(view.get(), 2, p);
    const double r = std::hypot(p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z);
    *min = Pt3D(p[0].x - r, p[0].y - r, p[0].z);
    *max = Pt3D(p[0].x + r, p[0].y + r, p[0].z);
    return true;
}

void AuxViewClass::FitScale(double factor) {
    if (MainViewFacing() < kFacing)
        return;
    const DrawingViewViews& views = DrawingView_Views();
    Pt3D min, max;
    MemberExtents(false, &min, &max);
    if (!Finite(min, max))
        return;
    const double ew = max.x - min.x, eh = max.y - min.y;
    int16_t l = 0, t = 0, rgt = 0, b = 0;
    Pt3D a, c;
    EntData* main = views.MainView();
    if (!views.PixelRect(view.get(), &l, &t, &rgt, &b) || !views.PixelToView(main, l, t, &a) ||
        !views.PixelToView(main, rgt, b, &c))
        return;
    const double fw = std::fabs(c.x - a.x), fh = std::fabs(c.y - a.y);
    // The smaller ratio wins, so the members fit both ways: a frame of 200 by 100 and members of
    // 50 by 40 give 4 and 2.5, hence 2.5. A direction without extent is passed over; with neither,
    // s stays 0 and nothing changes.
    double s = 0;
    if (ew > 0)
        s = fw / ew;
    if (eh > 0 && (!(ew > 0) || fh / eh < s))
        s = fh / eh;
    if (!(s > 1e-6) || s == settings.scale)
        return;
    const double next = s * factor;
    // Takes the old scale as well as the new, so it must run before settings.scale is overwritten.
    RescaleDrawingView(GetId(), settings.scale, next);
    settings.scale = next;
    CenterWindowOnMembers(0);
    if (settings.displayMode >= 17 && settings.displayMode <= 19)
        Changed();
}

void AuxViewClass::FitFrameToMembers() {
    if (MainViewFacing() < kFacing)
        return;
    Pt3D min, max;
    MemberExtents(false, &min, &max);
    if (!Finite(min, max) || !Spans(min, max))
        return;
    const double w = max.x - min.x, h = max.y - min.y;
    // The margin comes from the sizes saved above, so both sides grow alike and a width of 100
    // becomes 130.
    min.x -= 0.15 * w;
    max.x += 0.15 * w;
    min.y -= 0.15 * h;
    max.y += 0.15 * h;
    if (settings.showLabel) {
        // Room for the label: 15 pixels of the own view under the members.
        const DrawingViewViews& views = DrawingView_Views();
        Pt3D p0, p1;
        if (views.PixelToView(view.get(), 0, 0, &p0) && views.PixelToView(view.get(), 0, 15, &p1))
            min.y -= std::fabs(p1.y - p0.y);
    }
    // Both corners are worked out before Pts or the window settings change, because WindowToSheet
    // reads them; a failure leaves the frame as it was.
    Pt3D upperLeft, lowerRight;
    if (!WindowToSheet(min.x, max.y, &upperLeft) || !WindowToSheet(max.x, min.y, &lowerRight))
        return;
    Pts[0] = upperLeft;
    Pts[1] = lowerRight;
    // The settings hold the window at sheet size, the reverse of GetVisibleWindow: 50 units of the
    // model at scale 2 are stored as 100 about the same centre.
    if (settings.scale != 1.0) {
        const double cx = (min.x + max.x) / 2, cy = (min.y + max.y) / 2;
        const double hw = (max.x - min.x) / 2 * settings.scale;
        const double hh = (max.y - min.y) / 2 * settings.scale;
        min = Pt3D(cx - hw, cy - hh, min.z);
        max = Pt3D(cx + hw, cy + hh, max.z);
    }
    settings.windowMinX = min.x;
    settings.windowMaxX = max.x;
    settings.windowMinY = min.y;
    settings.windowMaxY = max.y;
    UpdateViewport();
}

// Shifts what this view shows and leaves both frames in place. Sheet distances are divided by the
// scale: an origin 10 too far right at scale 2 moves the window 5 to the right, which takes the
// picture 10 to the left.
void AuxViewClass::AlignWith(const AuxViewClass& other) {
    Pt3D a, b;
    if (!other.GetSheetOrigin(&a) || !GetSheetOrigin(&b) || !(std::fabs(settings.scale) > 1e-6))
        return;
    const double dx = b.x - a.x, dy = b.y - a.y;
    // Views one above the other share their origin's x, views side by side its y.
    if (std::fabs(dx) < std::fabs(dy)) {
        settings.windowMinX += dx / settings.scale;
        settings.windowMaxX += dx / settings.scale;
        DrawingView_Views().ShiftWindow(view.get(), dx / settings.scale, 0);
    } else {
        settings.windowMinY += dy / settings.scale;
        settings.windowMaxY += dy / settings.scale;
        DrawingView_Views().ShiftWindow(view.get(), 0, dy / settings.scale);
    }
}

// Converts pixels to sheet units by the frame's upper edge, then to the image size by the
// resolution. If 200 pixels span 50 units, p is 4, and a width of 400 at resolution 10 gives 1000.
bool AuxViewClass::GetImageSize(double width, double height, double resolution,
                                double* imageWidth, double* imageHeight) const {
    const DrawingViewViews& views = DrawingView_Views();
    int16_t l = 0, t = 0, r = 0, b = 0;
    Pt3D p0, p1;
    EntData* main = views.MainView();
    if (!views.PixelRect(view.get(), &l, &t, &r, &b) || !views.PixelToModel(main, l, t, &p0) ||
        !views.PixelToModel(main, r, t, &p1))
        return false;
    const double distance = std::hypot(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z);
    if (r - l == 0 || !(distance > 0))
        return false;
    const double p = (r - l) / distance;  // pixels per sheet unit
    if (imageWidth)
        *imageWidth = width / p * resolution;
    if (imageHeight)
        *imageHeight = height / p * resolution;
    return true;
}

// A finer image also serves a coarser request. RebuildPass clears imageValid, so a rebuild makes
// this false until an image is valid again.
bool AuxViewClass::HasImageAtResolution(double resolution) const {
    return imageReady != 0 && settings.imageResolution >= resolution && settings.imageValid != 0;
}
