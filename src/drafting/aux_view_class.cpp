// The drawing view entity and view membership.
#include "drafting/aux_view_class.h"

#include "document/link_mgr.h"

EntData* GetOwningDrawingView(EntData* entity) {
    if (!entity)
        return nullptr;
    EntData* view = nullptr;
    if (!LINK_GetPLink(entity->Links, LINK_AUXVIEW_VIEWDEPEND, 1, &view))
        LINK_GetPLink(entity->Links, LINK_AUXVIEW_CHILD, 1, &view);
    return view;
}
