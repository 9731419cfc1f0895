// The id mapper and the document-change notification.
#include "document/doc_change.h"

#include <cstring>

#include "dialogs/ent_edit_dlg.h"
#include "display/doc_window.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/document.h"

bool IdMapper::AddPair(uint16_t stored, uint16_t open) {
    const uint16_t pair[2] = {stored, open};
    return Append(pair) != 0;
}

bool IdMapper::Lookup(uint16_t stored, uint16_t* open) const {
    for (int32_t i = 0; i < GetCount(); ++i) {
        const auto* pair = static_cast<const uint16_t*>(GetItem(i));
        if (pair && pair[0] == stored) {
            if (open)
                *open = pair[1];
            return true;
        }
    }
    return false;
}

void NotifyDocumentChange(int16_t kind, int16_t /*full*/) {
    // The selection-mask palette and the status bar are not built yet; their refreshes have
    // nothing to do.
    switch (kind) {
    case 1:
        RefreshShownEntities();
        EntEditDlg_Update(1);
        SetDocumentModified(1);
        break;
    case 2:
        RefreshShownEntities();
        EntEditDlg_Update(0);
        SetDocumentModified(1);
        break;
    case 4:
        EntEditDlg_Update(1);
        SetDocumentModified(1);
        break;
    case 8:
        if (gLayers)
            gLayers->DeselectHidden();
        RefreshShownEntities();
        EntEditDlg_Update(0);
        SetDocumentModified(1);
        break;
    case 16:
    case 32:
    case 64:
        SetDocumentModified(1);
        break;
    default:
        break;
    }
    if (gDocument)
        gDocument->docBoxValid = 0;
}

void RefreshShownEntities() {
    for (EntListElement* node = EntListClass::GetFirst(gEntList); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e || !e->IsDisplayable())
            continue;
        if (e->GetCategory() == ENT_CATEGORY_CURVE && (!e->DPts || e->NumDPts == 0))
            e->Tessellate(1, 0, 0);
        e->UpdateExtents(17);
    }
}

void DocumentIdleHook() {}
