// History flattening of the document between commands.
#include "document/links/history_flatten.h"

#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/document.h"

bool SolidClass_IsPrimitiveKind(int32_t kind) {
    switch (kind) {
    case 100: case 101: case 102: case 110: case 120: case 121: case 122: case 130: case 131:
    case 132: case 135: case 136: case 137: case 140: case 141: case 142: case 150: case 151:
    case 152: case 160: case 161: case 162: case 163: case 164: case 165:
        return true;
    default:
        return false;
    }
}

// A bill-of-materials attribute belongs to its entity, and a placed table to the entities it
// lists, beyond the command that made them: without these the next command finds no row.
constexpr uint8_t kLinkBomAttribute = 117;
constexpr uint8_t kLinkBomTable = 118;

bool IsKeptLinkKind(uint8_t kind) {
    return kind == LINK_TEXT_CURVE || kind == LINK_SYMBOL || kind == LINK_INSTANCE ||
           kind == LINK_GROUP || kind == LINK_RENDER_PROPS || kind == LINK_RENDER_DECAL ||
           kind == LINK_HATCH || kind == kLinkBomAttribute || kind == kLinkBomTable;
}

void DemoteToPlainKind(EntData* entity) {
    if (!entity)
        return;
    if (entity->IsType(QEN_SOLID)) {
        if (!SolidClass_IsPrimitiveKind(entity->IsSubType(255)))
            entity->SetSubType(16);
        // The solid's regeneration state lives in its own class; plain entities have none.
    } else if (entity->IsType(QEN_ASURFACE)) {
        entity->SetSubType(225);
    }
}

int16_t CutOneFeatureLink(EntData* entity) {
    if (!entity)
        return 0;
    int16_t result = 0;
    for (LinkRecord* r = entity->Links; r; r = r->next) {
        if (!r->other || IsKeptLinkKind(r->kind))
            continue;
        // Exactly this link goes, so a kept link between the same two entities stays.
        LinkMgr::CutLinkPair(entity, r);
        result = 1;
        break;
    }
    DemoteToPlainKind(entity);
    return result;
}

void CopyHistoryMaterial(EntData* /*solid*/) {
    // Every solid is its own history result here and render materials are kept by the solid,
    // so there is nothing to copy.
}

void CopyHistoryMaterials() {
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (e && e->IsType(QEN_SOLID) && e->IsSubType(255) != 53 && e->Header.consumed == 0)
            CopyHistoryMaterial(e);
    }
}

void FlattenDocumentHistory() {
    if (!DocEntities())
        return;
    CopyHistoryMaterials();
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext())
        if (EntData* e = node->GetEnt())
            while (CutOneFeatureLink(e)) {
            }
}
