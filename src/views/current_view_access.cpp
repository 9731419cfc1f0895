// The document's access to the current view, over gCurrentView and the view mapping.
#include "views/current_view_access.h"

#include "views/view_class.h"
#include "views/view_mapping.h"

bool CurrentViewAccess::Exists() const { return gCurrentView != nullptr; }

void CurrentViewAccess::ProjectPoints(int32_t n, Pt3D* points) const {
    if (gCurrentView)
        gCurrentView->ProjectPoints(n, points, 0);
}

void CurrentViewAccess::ViewWindow(Pt3D* min, Pt3D* max) const {
    if (!gCurrentView) {
        ActiveView::ViewWindow(min, max);
        return;
    }
    if (min)
        *min = gCurrentView->viewMin;
    if (max)
        *max = gCurrentView->viewMax;
}

uint8_t CurrentViewAccess::StandardView() const {
    return gCurrentView ? gCurrentView->IsSubType(255) : 0;
}

void CurrentViewAccess::SetStandardView(uint8_t code) {
    if (gCurrentView)
        gCurrentView->SetSubType(code);
}

void CurrentViewAccess::DrawProjectPoints(int32_t n, Pt3D* points) const {
    ViewDraw_ProjectPoints(n, points);
}

void CurrentViewAccess::DrawBox3D(const Pt3D& min, const Pt3D& max, Pt3D* viewMin,
                                  Pt3D* viewMax) const {
    ViewDrawBox3D(&min, &max, viewMin, viewMax);
}

void CurrentViewAccess::ViewToPixel(double x, double y, int16_t* px, int16_t* py) const {
    ViewDraw_ViewToPixel(x, y, px, py);
}

int16_t CurrentViewAccess::TextPixelSize(double size) const { return DimTextPixelSize(size); }

CurrentViewAccess& Views_CurrentViewAccess() {
    static CurrentViewAccess access;
    return access;
}
