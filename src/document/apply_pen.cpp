// Gives the selected entities one attribute of the default pen or fill.
#include "document/apply_pen.h"

#include <string>

#include "base/istring.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/undo_list.h"

namespace {

// Walks the document's entity list and gives the highlighted, displayable entities one attribute
// from gEntityDefaults, with kind choosing which. Selected and Carries filter the entities, and
// the changes go into an undo list whose name is also picked by kind. The result is the number of
// entities changed, 0 without a list or a selection.
constexpr uint32_t kUndoNameBase = 893;

bool Selected(EntData* e) {
    return e && !e->IsDeleted(255) && e->IsHighlighted(255) && e->IsDisplayable();
}

bool Carries(EntData* e, int16_t kind) {
    if (kind == kApplyPenColor)
        return true;
    // The fill kinds reach polygons only; for other entities the answer is false, so they are
    // neither redrawn nor recorded for undo.
    return (kind == kApplyFillPattern || kind == kApplyFillColor) && e->IsType(QEN_POLYGON);
}

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* text = gIString->GetString(id);
    std::string copy = text ? text : "";
    gIString->ReleaseString(id);
    return copy;
}

}  // namespace

int32_t ApplyPenToSelection(int16_t kind, const void* /*record*/) {
    EntListClass* list = DocEntities();
    if (!list)
        return 0;
    bool any = false;
    for (EntListElement* n = list->GetFirst(); n && !any; n = n->GetNext())
        any = n->GetEnt() && !n->GetEnt()->IsDeleted(255) && n->GetEnt()->IsHighlighted(255);
    if (!any)
        return 0;
    UndoList* undo = DocUndo();
    // Remembers whether this call opened the undo list, since only then may it close it at the
    // end.
    const bool opened =
        undo && undo->InitList(Text(kUndoNameBase + static_cast<uint32_t>(kind)).c_str(), 1);
    const EntityDefaults& d = gEntityDefaults;
    int32_t changed = 0;
    for (EntListElement* n = list->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!Selected(e) || !Carries(e, kind))
            continue;
        // The highlight is put aside so that both Draw calls see the entity unhighlighted, then
        // restored so the selection survives.
        const uint8_t highlight = e->Header.highlight;
        e->Header.highlight = 0;
        e->Draw(0);
        e->UndoAction(UNDO_FLAGS, 0);
        if (kind == kApplyPenColor) {
            const RGB8 colour = d.pen.GetColor();
            e->SetPenRecord(&colour);
            ++changed;
        } else if (e->SetFillAttribute(kind, d.fillColor, d.fillPattern)) {
            ++changed;
        }
        e->Draw(1);
        e->Header.highlight = highlight;
    }
    if (opened)
        undo->CloseList();
    return changed;
}
