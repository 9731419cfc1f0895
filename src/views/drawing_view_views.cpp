// A drawing view's own view and the window's main view, through ViewClass.
#include "views/drawing_view_views.h"

#include <new>

#include "views/view_class.h"

namespace {

ViewClass* AsView(EntData* e) { return e && e->IsType(QEN_VIEW) ? dynamic_cast<ViewClass*>(e) : nullptr; }
const ViewClass* AsView(const EntData* e) {
    return e && e->IsType(QEN_VIEW) ? dynamic_cast<const ViewClass*>(e) : nullptr;
}

}  // namespace

EntData* ViewsForDrawingViews::NewOwnedView() const {
    auto* view = new (std::nothrow) ViewClass();
    MarkOwned(view);
    return view;
}

void ViewsForDrawingViews::MarkOwned(EntData* e) const {
    if (ViewClass* v = AsView(e)) {
        v->drawingViewFlag = 1;
        v->viewKind = 1;
    }
}

void ViewsForDrawingViews::SetPreciseHiddenLine(EntData* e, bool on) const {
    if (ViewClass* v = AsView(e))
        v->preciseHiddenLine = on ? 1 : 0;
}

bool ViewsForDrawingViews::Matrix(const EntData* e, Matrix3D* out) const {
    const ViewClass* v = AsView(e);
    if (!v)
        return false;
    if (out)
        *out = v->viewMatrix;
    return true;
}

bool ViewsForDrawingViews::SetMatrix(EntData* e, const Matrix3D& matrix) const {
    ViewClass* v = AsView(e);
    return v && v->SetViewMatrix(matrix) != 0;
}

void ViewsForDrawingViews::Project(const EntData* e, int32_t n, Pt3D* points) const {
    const ViewClass* v = AsView(e);
    if (v && points && n > 0)
        TransformPoints(n, points, &v->viewMatrix);
}

Pt3D ViewsForDrawingViews::Direction(const EntData* e) const {
    const ViewClass* v = AsView(e);
    return v ? v->ViewDirection() : Pt3D(0, 0, 1);
}

void ViewsForDrawingViews::SetWindow(EntData* e, double left, double right, double bottom,
                                     double top) const {
    if (ViewClass* v = AsView(e)) {
        v->viewMin.x = left;
        v->viewMax.x = right;
        v->viewMin.y = bottom;
        v->viewMax.y = top;
    }
}

void ViewsForDrawingViews::ShiftWindow(EntData* e, double dx, double dy) const {
    if (ViewClass* v = AsView(e)) {
        v->viewMin.x += dx;
        v->viewMax.x += dx;
        v->viewMin.y += dy;
        v->viewMax.y += dy;
    }
}

void ViewsForDrawingViews::FitWindow(EntData* e, const Pt3D& a, const Pt3D& b) const {
    if (ViewClass* v = AsView(e))
        v->SetViewWindow(a.x, a.y, v->viewMin.z, b.x, b.y, v->viewMax.z);
}

void ViewsForDrawingViews::SetPixelRect(EntData* e, int16_t left, int16_t top, int16_t right,
                                        int16_t bottom) const {
    if (ViewClass* v = AsView(e))
        v->SetPixelRect(left, top, right, bottom);
}

bool ViewsForDrawingViews::PixelRect(const EntData* e, int16_t* left, int16_t* top,
                                     int16_t* right, int16_t* bottom) const {
    const ViewClass* v = AsView(e);
    if (!v)
        return false;
    *left = v->sMinX;
    *top = v->sMinY;
    *right = v->sMaxX;
    *bottom = v->sMaxY;
    return true;
}

bool ViewsForDrawingViews::WorldToPixel(const EntData* e, const Pt3D& p, double* px,
                                        double* py) const {
    const ViewClass* v = AsView(e);
    if (!v || !v->IsValid())
        return false;
    v->WorldToPixelF(p.x, p.y, p.z, px, py);
    return true;
}

bool ViewsForDrawingViews::PixelToModel(const EntData* e, double px, double py, Pt3D* out) const {
    const ViewClass* v = AsView(e);
    if (!v || !v->IsValid() || !out)
        return false;
    v->PixelToModelF(px, py, &out->x, &out->y, &out->z);
    return true;
}

bool ViewsForDrawingViews::PixelToView(const EntData* e, double px, double py, Pt3D* out) const {
    const ViewClass* v = AsView(e);
    if (!v || !v->IsValid() || !out)
        return false;
    v->PixelToViewF(px, py, &out->x, &out->y, &out->z);
    return true;
}

std::string ViewsForDrawingViews::Name(const EntData* e) const {
    const ViewClass* v = AsView(e);
    return v ? v->name : std::string();
}

EntData* ViewsForDrawingViews::MainView() const { return gMainView; }

EntData* ViewsForDrawingViews::CurrentView() const { return gCurrentView; }

EntData* ViewsForDrawingViews::MakeCurrent(EntData* e) const {
    ViewClass* previous = gCurrentView;
    gCurrentView = e ? AsView(e) : nullptr;
    return previous;
}

ViewsForDrawingViews& Views_ForDrawingViews() {
    static ViewsForDrawingViews views;
    return views;
}
