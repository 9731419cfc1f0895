// The scale of drawing views and dissolving them.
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

void DeleteAllDrawingViews() {
    if (!DocEntities())
        return;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !e->IsType(QEN_DRAWINGVIEW) || e->IsDeleted(255))
            continue;
        if (e->Links)
            LinkMgr::UnlinkEntity(e, 0, 0);
        e->SetDeleted(1);
    }
}

int16_t RedrawDrawingViews(int16_t /*code*/) { return 0; }
