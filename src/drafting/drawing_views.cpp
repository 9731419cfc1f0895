// The scale of drawing views, the model edges of their lines and their drawing.
#include "drafting/drawing_views.h"

#include <vector>

#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_content.h"

// Answers scale and source questions about drawing views and redraws them. A curve leads back to
// the model in steps: from the curve to its view, from the view to its sources, then by source
// edge id to the solid, which GetCurveViewEdge uses to ask for the ellipse. GetEntityDrawingScale
// decides whether a scale applies and leaves its value to GetDrawingViewScale, where a null view
// means the document's active one.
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

// Getting the same curve back is the sign that no solid was found, so callers compare the result
// with what they passed in.
EntData* GetViewSourceCurve(EntData* curve) {
    if (!curve || curve->Header.drawingViewId == 0 || curve->GetCategory() != ENT_CATEGORY_CURVE)
        return curve;
    EntData* parent = nullptr;
    if (!LINK_GetPLink(curve->Links, LINK_AUXVIEW_CHILD, 1, &parent) || !parent ||
        !parent->IsType(QEN_DRAWINGVIEW))
        return curve;
    auto* view = dynamic_cast<AuxViewClass*>(parent);
    if (view && view->IsSubType(AUXVIEW_DETAIL)) {
        // A detail view shows the members of the view it derives from.
        std::vector<EntData*> from;
        view->ForEachSource(LINK_AUXVIEW_PARENT, &from);
        view = nullptr;
        // The first source that is a drawing view is taken; a detail view without one gives the
        // curve back.
        for (EntData* f : from)
            if (!view)
                view = dynamic_cast<AuxViewClass*>(f);
    }
    if (!view)
        return curve;
    const DrawingViewContent& content = DrawingView_Content();
    const int32_t id = content.SourceEdgeId(curve);
    std::vector<EntData*> sources;
    view->ForEachSource(LINK_AUXVIEW_PARENT, &sources);
    EntData* provisional = nullptr;
    for (EntData* s : sources) {
        if (!s->IsType(QEN_SOLID))
            continue;
        if (EntData* holder = content.SolidWithEdge(s, id))
            return holder;
        // Kept in case no solid holds the edge: with solids A and B and no match, B is answered.
        provisional = s;
    }
    return provisional ? provisional : curve;
}

int16_t GetCurveViewEdge(EntData* line, Pt3D* centre, double* radius, double* sweep,
                         Pt3D* normal) {
    if (centre)
        *centre = Pt3D(0, 0, 0);
    if (radius)
        *radius = 0.0;
    if (sweep)
        *sweep = 0.0;
    if (normal)
        *normal = Pt3D(0, 0, 0);
    if (!line || !line->IsType(QEN_LINE))
        return 0;
    const DrawingViewContent& content = DrawingView_Content();
    const int32_t id = content.SourceEdgeId(line);
    if (id <= 0)
        return 0;
    EntData* solid = GetViewSourceCurve(line);
    if (!solid || solid == line || !solid->IsType(QEN_SOLID))
        return 0;
    return content.EdgeEllipse(solid, id, centre, radius, sweep, normal) ? 10 : 0;
}

int16_t RedrawDrawingViews(int16_t code) {
    const int16_t mode = code == 30 || code == 31 ? code : 1;
    EntListClass* list = DocEntities();
    if (!list)
        return 0;
    // The views are gathered first and drawn afterwards, so the entity list is not being walked
    // while drawing runs.
    std::vector<AuxViewClass*> views;
    for (EntListElement* n = list->GetFirst(); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && e->IsType(QEN_DRAWINGVIEW) && e->IsDisplayable())
            if (auto* view = dynamic_cast<AuxViewClass*>(e))
                views.push_back(view);
    for (AuxViewClass* view : views) {
        AuxViewSettings& s = view->settings;
        s.displayMode = s.renderMode != 0 ? s.renderMode : s.lineMode;
        view->DrawGeometry(mode);
    }
    return static_cast<int16_t>(views.size());
}
