// The calculation entity and the parts catalog's callbacks that make and change it.
#include "entities/calculation_class.h"

#include <cstring>
#include <vector>

#include "base/istring.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/draw_target.h"
#include "document/stream/ent_data_stream.h"
#include "document/ent_list.h"
#include "document/undo/entity_undo.h"
#include "document/undo/undo_list.h"

namespace {

constexpr uint32_t kTextInsertCalculation = 3658;
constexpr uint32_t kTextChangeCalculation = 3659;

void WriteText(DocumentStream* s, uint8_t type, const std::optional<std::string>& text) {
    if (!text) {
        STRM_WriteLong(s, type, 0);
        return;
    }
    STRM_WriteLong(s, type, static_cast<int32_t>(text->size() + 1));
    STRM_WriteChars(s, type, text->c_str(), static_cast<int32_t>(text->size() + 1));
}

// A text of the record: its length must fit the block, and the characters end with the
// terminator (the text is what stands before the first one).
bool ReadText(DocumentStream* s, uint8_t type, int64_t end, std::optional<std::string>* out) {
    const int32_t n = STRM_ReadLong(s, type);
    if (s->LastReadFailed() || n < 0)
        return false;
    out->reset();
    if (n == 0)
        return true;
    if (n > StreamBytesLeftBefore(s, end))
        return false;
    std::vector<char> area(static_cast<size_t>(n) + 1, '\0');
    const int32_t got = STRM_ReadChars(s, type, area.data(), n);
    if (got < 0 || s->LastReadFailed())
        return false;
    *out = std::string(area.data());
    return true;
}

// The undo block: for key, data and name a presence byte, a 32-bit length and the characters.
void PutText(std::vector<uint8_t>* out, const std::optional<std::string>& text) {
    out->push_back(text ? 1 : 0);
    const uint32_t n = text ? static_cast<uint32_t>(text->size()) : 0;
    const auto* b = reinterpret_cast<const uint8_t*>(&n);
    out->insert(out->end(), b, b + 4);
    if (text)
        out->insert(out->end(), text->begin(), text->end());
}

bool TakeText(const uint8_t** at, const uint8_t* end, std::optional<std::string>* out) {
    if (end - *at < 5)
        return false;
    const bool present = **at != 0;
    uint32_t n = 0;
    std::memcpy(&n, *at + 1, 4);
    *at += 5;
    if (static_cast<uint64_t>(end - *at) < n)
        return false;
    if (present)
        *out = std::string(reinterpret_cast<const char*>(*at), n);
    else
        out->reset();
    *at += n;
    return true;
}

std::optional<std::string> NameOf(EntData* e) {
    return e->Name && e->Name[0] ? std::optional<std::string>(e->Name) : std::nullopt;
}

}  // namespace

CalculationClass::CalculationClass() {
    SetType(QEN_CALCULATION);
    SetSubType(0);
}

CalculationClass::CalculationClass(const char* k, const char* d, const char* name) : CalculationClass() {
    if (k)
        key = k;
    if (d)
        data = d;
    if (name)
        SetName(name);
    const Pt3D origin(0.0, 0.0, 0.0);
    AssignPts(&origin, 1);
}

CalculationClass::~CalculationClass() = default;

int16_t CalculationClass::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, 1);
    WriteText(s, type, key);
    WriteText(s, type, data);
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

int16_t CalculationClass::ReadData(DocumentStream* s, uint8_t type) {
    if (type == STRM_RAW_BINARY || !s || !s->GetFile())
        return ENT_RECORD_DROP;
    const int64_t start = ftello(s->GetFile());
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (s->LastReadFailed())
        return ENT_RECORD_DROP;
    const int64_t end = length > 0 ? start + length : -1;
    const int16_t format = STRM_ReadShort(s, type);
    if (s->LastReadFailed() || format <= 0)
        return ENT_RECORD_DROP;
    std::optional<std::string> k, d;
    if (!ReadText(s, type, end, &k) || !ReadText(s, type, end, &d))
        return ENT_RECORD_DROP;
    key = std::move(k);
    data = std::move(d);
    // A later format may add fields: the block's rest is passed over.
    if (end > 0 && end > ftello(s->GetFile()) && end - ftello(s->GetFile()) <= StreamBytesLeft(s))
        STRM_Seek(s, type, end);
    return ENT_RECORD_DONE;
}

int16_t CalculationClass::UndoAction(int16_t kind, int32_t argument) {
    std::vector<uint8_t> snapshot;
    if (kind == UNDO_MISC_DATA) {
        PutText(&snapshot, key);
        PutText(&snapshot, data);
        PutText(&snapshot, NameOf(this));
    }
    return RecordEntityUndo(this, kind, argument, snapshot.empty() ? nullptr : snapshot.data(),
                            static_cast<int32_t>(snapshot.size()), &CalculationClass::RestoreUndoSnapshot);
}

int16_t CalculationClass::RestoreUndoSnapshot(EntData* entity, void* bytes, int32_t size) {
    auto* c = dynamic_cast<CalculationClass*>(entity);
    if (!c || !entity->IsType(QEN_CALCULATION) || !bytes || size <= 0)
        return 0;
    const auto* at = static_cast<const uint8_t*>(bytes);
    const uint8_t* end = at + size;
    std::optional<std::string> k, d, name;
    if (!TakeText(&at, end, &k) || !TakeText(&at, end, &d) || !TakeText(&at, end, &name))
        return 0;
    c->key = std::move(k);
    c->data = std::move(d);
    c->SetName(name ? name->c_str() : nullptr);
    return 1;
}

void CalculationClass::DrawGeometry(int16_t /*mode*/) {
    if (HasPts())
        DrawOut().PointMark(Pts[0]);
}

int16_t Catalog_InsertCalculation(const char* key, const char* data, const char* name) {
    EntListClass* list = DocEntities();
    if (!key || !data || !name || !list)
        return 0;
    auto* c = new CalculationClass(key, data, name);
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(IStringRef(kTextInsertCalculation).Text(), 1);
    c->UndoAction(UNDO_REMOVE, 0);
    if (undo)
        undo->CloseList();
    list->Add(c);
    return 1;
}

CalculationClass* Calculation_FindByKey(const char* key) {
    EntListClass* list = DocEntities();
    if (!key || !list)
        return nullptr;
    for (EntListElement* n = list->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e->IsDeleted(255) != 0 || !e->IsType(QEN_CALCULATION))
            continue;
        auto* c = dynamic_cast<CalculationClass*>(e);
        if (c && c->key && *c->key == key)
            return c;
    }
    return nullptr;
}

int16_t Catalog_ChangeCalculation(const char* key, const char* data, const char* name) {
    if (!key || !data || !name || !DocEntities())
        return 0;
    CalculationClass* found = Calculation_FindByKey(key);
    if (!found)
        return 0;
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(IStringRef(kTextChangeCalculation).Text(), 1);
    found->UndoAction(UNDO_MISC_DATA, 0);
    if (undo)
        undo->CloseList();
    found->data = std::string(data);
    found->SetName(name);
    return 1;
}
