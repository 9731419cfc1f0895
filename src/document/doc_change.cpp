// The id mapper and the document-change notification.
#include "document/doc_change.h"

#include <cstring>

#include "document/document_events.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/document.h"

// Maps stored layer numbers to open ones through a list of pairs searched from the front, and
// turns a layer change into its follow-up work: refreshed entities, the modified flag, a stale
// document box and a call to the interface.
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
    // Kinds are matched as whole values, not as bits: 1 | 8 gives 9, which lands in default and
    // leaves the modified flag alone.
    switch (kind) {
    case kDocChangeLayerCreated:
    case kDocChangeLayerRemoved:
        RefreshShownEntities();
        SetDocumentModified(true);
        break;
    case kDocChangeLayerVisibility:
        if (DocLayers())
            DocLayers()->DeselectHidden();
        RefreshShownEntities();
        SetDocumentModified(true);
        break;
    case kDocChangeLayerRenamed:
    case kDocChangeLayerLocked:
    case kDocChangeLayerUnlocked:
    case kDocChangeLayerColour:
        SetDocumentModified(true);
        break;
    default:
        break;
    }
    // Cleared before the interface is told, so a listener that checks the flag finds the box
    // stale.
    if (gDocument)
        gDocument->docBoxValid = 0;
    DocEvents().LayersChanged(kind);
}

void RefreshShownEntities() {
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e || !e->IsDisplayable())
            continue;
        // Curves without display points are tessellated before their extents are updated; existing
        // points are kept.
        if (e->GetCategory() == ENT_CATEGORY_CURVE && (!e->DPts || e->NumDPts == 0))
            e->Tessellate(1, 0, 0);
        e->UpdateExtents(17);
    }
}

void DocumentIdleHook() {}
