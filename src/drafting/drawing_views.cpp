// The scale of drawing views, the model edges of their lines and their drawing.
#include "drafting/drawing_views.h"

#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/link_mgr.h"
#include "drafting/aux_view_class.h"

double GetDrawingViewScale(EntData* view) {
    if (!view && gDocument)
        view = gDocument->activeDrawingView;
    const auto* drawingView =
        view && view->IsType(QEN_DRAWINGVIEW) ? dynamic_cast<AuxViewClass*>(view) : nullptr;
    return drawingView ? drawingView->GetScale() : 1.0;
}

double GetEntityDrawingScale(EntData* entity, EntData* view) {
    if (!entity || entity->Header.drawingViewId == 0 || entity->TestFlags(ENT_FLAG_NO_VIEW_SCALE, true))
        return 1.0;
    return GetDrawingViewScale(view);
}

int16_t GetCurveViewEdge(EntData* /*line*/, Pt3D* centre, double* radius, double* sweep,
                         Pt3D* normal) {
    if (centre)
        *centre = Pt3D(0, 0, 0);
    if (radius)
        *radius = 0.0;
    if (sweep)
        *sweep = 0.0;
    if (normal)
        *normal = Pt3D(0, 0, 0);
    return 0;
}

int16_t RedrawDrawingViews(int16_t /*code*/) { return 0; }

int16_t ChangeDrawingView(int16_t /*x*/, int16_t /*y*/, int16_t /*window*/, int16_t /*button*/) {
    // A new view direction applies only to a drawing view being edited; none can be edited in
    // this product, so nothing changes.
    return 0;
}
