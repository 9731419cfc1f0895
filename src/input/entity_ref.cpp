// A tool's hold on an entity by document and id.
#include "input/entity_ref.h"

#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"

void EntityRef::Set(EntData* entity) {
    if (!entity || !gDocument) {
        Clear();
        return;
    }
    doc_ = gDocument;
    id_ = entity->GetId();
}

EntData* EntityRef::Get() const {
    // The document may have been closed since Set stored the pointer, so it is tested for being
    // open before anything is read through it.
    if (!doc_ || !Document_IsLive(doc_) || !doc_->entities)
        return nullptr;
    for (EntListElement* node = doc_->entities->GetFirst(); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        // Matching the id is not enough: a deleted entity still in the list is passed over.
        if (e && e->GetId() == id_ && e->IsDeleted(255) == 0)
            return e;
    }
    return nullptr;
}
