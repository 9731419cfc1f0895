// The value-entry bar of the Select tool: the single selected entity's values, edited by the
// tools that make entities of its type (points, lines, circles and arcs, solids).
#include "curve_tools/crv_tool_circles.h"
#include "curve_tools/crv_tool_lines.h"
#include "curve_tools/crv_tool_points.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "input/entity_ref.h"
#include "input/entry_bar.h"
#include "select/select_tool.h"
#include "solidcmds/solid_tools.h"

namespace {

// The entity last offered to its tool's fields.
EntityRef gOffered;

// The single displayable selected entity, null when none or several are selected.
EntData* SingleSelected() {
    EntData* one = nullptr;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e->Header.deleted != 0 || e->Header.highlight == 0)
            continue;
        if (one)
            return nullptr;
        one = e;
    }
    return one;
}

}  // namespace

EntData* SelectTool_EntryBarEntity() { return gOffered.Get(); }

void SelectTool_LoadEntryBar() {
    EntryBar_SetHandler(nullptr, 1);
    EntryBar_SetEntity(nullptr);
    gOffered.Clear();
    EntData* e = SingleSelected();
    // Any selection but one solid ends the editing of a solid's values.
    if (!e || !e->IsType(QEN_SOLID))
        SolidCmd_EditSelectedSolid(nullptr);
    if (!e)
        return;
    if (e->IsType(QEN_POINT) || e->IsType(QEN_LINE) || e->IsType(QEN_CIRCLE) || e->IsType(QEN_SOLID))
        gOffered.Set(e);
    if (e->IsType(QEN_POINT))
        CrvTool_EditPoint(e);
    else if (e->IsType(QEN_LINE))
        CrvTool_EditLine(e);
    else if (e->IsType(QEN_CIRCLE))
        CrvTool_EditCircleEntity(e);
    else if (e->IsType(QEN_SOLID))
        SolidCmd_EditSelectedSolid(e);
}
