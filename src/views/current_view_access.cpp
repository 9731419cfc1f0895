// The document's access to the current view, over gCurrentView and the view mapping.
#include "views/current_view_access.h"

#include <vector>

#include "views/view_class.h"
#include "views/view_mapping.h"

bool CurrentViewAccess::Exists() const { return gCurrentView != nullptr; }

// Without a current view the points stay as they are.
void CurrentViewAccess::ProjectPoints(int32_t n, Pt3D* points) const {
    if (gCurrentView)
        gCurrentView->ProjectPoints(n, points, 0);
}

void CurrentViewAccess::ViewWindow(Pt3D* min, Pt3D* max) const {
    // Without a current view the base class supplies the window; with one, either pointer may be
    // null.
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
    // Built on the first call and then shared by every caller.
    static CurrentViewAccess access;
    return access;
}

void CurrentViewAccess::WorldToPixelF(const Pt3D& p, double* px, double* py) const {
    if (!gCurrentView) {
        ActiveView::WorldToPixelF(p, px, py);
        return;
    }
    gCurrentView->WorldToPixelF(&p, px, py);
}

void CurrentViewAccess::ViewToPixelF(double x, double y, double* px, double* py) const {
    if (!gCurrentView) {
        ActiveView::ViewToPixelF(x, y, px, py);
        return;
    }
    gCurrentView->ViewToPixelF(x, y, 0.0, px, py);
}

Pt3D CurrentViewAccess::ViewToWorld(const Pt3D& v) const {
    // Without a view, view and world coordinates are taken as the same.
    if (!gCurrentView)
        return v;
    Pt3D out;
    return *gCurrentView->ViewToWorld(v.x, v.y, v.z, &out);
}

bool CurrentViewAccess::PixelToModelF(double px, double py, Pt3D* out) const {
    // On false the output point is left untouched.
    if (!gCurrentView || !out)
        return false;
    gCurrentView->PixelToModelF(px, py, &out->x, &out->y, &out->z);
    return true;
}

Pt3D CurrentViewAccess::ViewDirection() const {
    return gCurrentView ? gCurrentView->ViewDirection() : Pt3D(0, 0, 1);
}

Pt3D CurrentViewAccess::EyePoint() const {
    if (!gCurrentView)
        return ActiveView::EyePoint();
    if (gCurrentView->IsPerspective())
        return gCurrentView->eyePt;
    // A parallel view: far out along the view direction from the middle of the view window.
    const Pt3D middle((gCurrentView->viewMin.x + gCurrentView->viewMax.x) / 2.0,
                      (gCurrentView->viewMin.y + gCurrentView->viewMax.y) / 2.0, 0.0);
    const Pt3D centre = ViewToWorld(middle);
    const Pt3D dir = gCurrentView->ViewDirection();
    return Pt3D(centre.x + dir.x * 1e6, centre.y + dir.y * 1e6, centre.z + dir.z * 1e6);
}

namespace {
// The matrices of one view before a placement. The view is only pointed to, so it must still exist
// when the entry is popped.
struct SavedPlacement {
    ViewClass* view;
    Matrix3D matrix, inverse;
};
std::vector<SavedPlacement>& PlacementStack() {
    static std::vector<SavedPlacement> stack;
    return stack;
}
}  // namespace

void CurrentViewAccess::PushPlacement(const Matrix3D& placement) {
    ViewClass* v = gCurrentView;
    // An entry is pushed even without a view or with a placement that cannot be inverted, so each
    // push is matched by exactly one pop.
    PlacementStack().push_back(SavedPlacement{v, v ? v->viewMatrix : Matrix3D(),
                                              v ? v->viewInverse : Matrix3D()});
    if (!v)
        return;
    Matrix3D inverse;
    // The inverse is obtained before either matrix changes, so both are updated or neither is.
    if (!Matrix3DInverse(&placement, &inverse))
        return;  // a flat placement: drawn as if not placed rather than not at all
    v->viewMatrix = Matrix3DMultiply(&placement, &v->viewMatrix);
    // The inverse of a product is the product of the inverses in reverse order, so the placement's
    // inverse goes on the other side here. Nested placements build on the matrices left by the
    // outer one.
    v->viewInverse = Matrix3DMultiply(&v->viewInverse, &inverse);
}

void CurrentViewAccess::PopPlacement() {
    auto& stack = PlacementStack();
    // A pop without a matching push does nothing.
    if (stack.empty())
        return;
    // Copied, because pop_back destroys the entry.
    const SavedPlacement saved = stack.back();
    stack.pop_back();
    // The matrices go back to the view they came from, even if another view has become current
    // since the push.
    if (saved.view) {
        saved.view->viewMatrix = saved.matrix;
        saved.view->viewInverse = saved.inverse;
    }
}
