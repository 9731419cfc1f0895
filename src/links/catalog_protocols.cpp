// The catalog's parts found by identifier, their protocols and the enumeration of the selected
// catalog parts.
#include "links/catalog_protocols.h"

#include <cstring>
#include <string>

#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "entities/calculation_class.h"
#include "entities/group_class.h"
#include "solids/features/solid_chain.h"
#include "solids/solid_class.h"

namespace {

// The enumeration's place in the selection.
int32_t gPartCursor = 0;

bool Live(const EntData* e, int32_t type) {
    return e && e->IsDeleted(255) == 0 && e->IsType(type);
}

template <class T> T* FindFirst(const char* id, int32_t type) {
    EntListClass* list = DocEntities();
    if (!id || !list)
        return nullptr;
    for (EntListElement* n = list->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!Live(e, type))
            continue;
        auto* t = dynamic_cast<T*>(e);
        const char* carried = t ? Catalog_IdOf(t) : nullptr;
        if (carried && std::strcmp(carried, id) == 0)
            return t;
    }
    return nullptr;
}

size_t Length(const char* text) { return text ? std::strlen(text) : 0; }

// Copies the text (null: empty) with its terminator.
void CopyOut(const char* text, char* buffer) {
    const size_t n = Length(text);
    if (n)
        std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

// The size of a text with its terminator, within the 32-bit range.
int32_t NeededSize(const char* text) {
    const size_t n = Length(text) + 1;
    return n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(n);
}

bool Fits(const char* text, const int32_t* size) {
    return size && *size > 0 && Length(text) < static_cast<size_t>(*size);
}

// The entity that answers for a selected entity: itself when it carries a protocol, the first
// solid of its feature chain for a solid that does not; null for none.
EntData* Answering(EntData* e) {
    if (!e || e->IsDeleted(255) != 0)
        return nullptr;
    if (e->IsType(QEN_SOLID)) {
        if (Catalog_ProtocolOf(e))
            return e;
        EntData* root = FindRootSolid(e);
        return root && root != e && root->IsType(QEN_SOLID) && Catalog_ProtocolOf(root) ? root
                                                                                     : nullptr;
    }
    if (e->IsType(QEN_GROUP) || e->IsType(QEN_CALCULATION))
        return Catalog_ProtocolOf(e) ? e : nullptr;
    return nullptr;
}

}  // namespace

SolidClass* Catalog_FindSolidPart(const char* id) { return FindFirst<SolidClass>(id, QEN_SOLID); }
GroupClass* Catalog_FindGroupPart(const char* id) { return FindFirst<GroupClass>(id, QEN_GROUP); }
CalculationClass* Catalog_FindCalculation(const char* id) {
    return DocEntities() ? Calculation_FindByKey(id) : nullptr;
}

EntData* Catalog_FindPart(const char* id) {
    if (SolidClass* s = Catalog_FindSolidPart(id))
        return s;
    if (GroupClass* g = Catalog_FindGroupPart(id))
        return g;
    return Catalog_FindCalculation(id);
}

const char* Catalog_IdOf(EntData* entity) {
    if (auto* s = dynamic_cast<SolidClass*>(entity))
        return s->Text1;
    if (auto* g = dynamic_cast<GroupClass*>(entity))
        return g->extraText1;
    if (auto* c = dynamic_cast<CalculationClass*>(entity))
        return c->key ? c->key->c_str() : nullptr;
    return nullptr;
}

const char* Catalog_ProtocolOf(EntData* entity) {
    if (auto* s = dynamic_cast<SolidClass*>(entity))
        return s->Text2;
    if (auto* g = dynamic_cast<GroupClass*>(entity))
        return g->extraText2;
    if (auto* c = dynamic_cast<CalculationClass*>(entity))
        return c->data ? c->data->c_str() : nullptr;
    return nullptr;
}

void Catalog_SetProtocolOf(EntData* entity, const char* protocol) {
    const bool none = !protocol || !*protocol;
    if (auto* s = dynamic_cast<SolidClass*>(entity))
        s->SetText2(protocol);
    else if (auto* g = dynamic_cast<GroupClass*>(entity))
        g->SetExtraText(2, none ? nullptr : protocol);
    else if (auto* c = dynamic_cast<CalculationClass*>(entity))
        c->data = none ? std::nullopt : std::optional<std::string>(protocol);
}

int16_t Catalog_ConnectProtocol(const char* id, const char* protocol) {
    if (!id || !protocol)
        return 0;
    EntData* part = Catalog_FindPart(id);
    if (!part)
        return 0;
    Catalog_SetProtocolOf(part, protocol);
    SetDocumentModified(true);
    return 1;
}

int16_t Catalog_GetProtocol(const char* id, char* buffer, int32_t* size) {
    EntData* part = id && buffer && size ? Catalog_FindPart(id) : nullptr;
    if (!part) {
        if (size)
            *size = 0;
        return 0;
    }
    const char* protocol = Catalog_ProtocolOf(part);
    if (Fits(protocol, size)) {
        CopyOut(protocol, buffer);
        return 1;
    }
    *size = NeededSize(protocol);
    return 0;
}

int16_t Catalog_GetPart(char* idBuffer, int32_t* idSize, char* protocolBuffer,
                        int32_t* protocolSize) {
    const int32_t count = gSelect ? gSelect->GetCount() : 0;
    while (gPartCursor >= 0 && gPartCursor < count) {
        EntData* part = Answering(gSelect->ItemEntity(gPartCursor));
        if (!part) {
            ++gPartCursor;
            continue;
        }
        const char* id = Catalog_IdOf(part);
        const char* protocol = Catalog_ProtocolOf(part);
        if (!idBuffer || !protocolBuffer || !Fits(id, idSize) || !Fits(protocol, protocolSize)) {
            if (idSize)
                *idSize = NeededSize(id);
            if (protocolSize)
                *protocolSize = NeededSize(protocol);
            return 0;
        }
        CopyOut(id, idBuffer);
        CopyOut(protocol, protocolBuffer);
        ++gPartCursor;
        return 1;
    }
    if (gSelect)
        gSelect->DeselectAll(1);
    if (protocolSize)
        *protocolSize = 0;
    gPartCursor = 0;
    return 0;
}

int32_t Catalog_GetPartCursor() { return gPartCursor; }
void Catalog_ResetPartCursor() { gPartCursor = 0; }
