// Dissolving the drawing views of the open document.
#include "drafting/drawing_views.h"

#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/link_mgr.h"

void DeleteAllDrawingViews() {
    if (!gEntList)
        return;
    for (EntListElement* n = gEntList->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !e->IsType(QEN_DRAWINGVIEW) || e->IsDeleted(255))
            continue;
        if (e->Links)
            LinkMgr::UnlinkEntity(e, 0, 0);
        e->SetDeleted(1);
    }
}
