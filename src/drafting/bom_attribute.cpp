// The bill-of-materials attribute: its fields, equality and display values, its record in the
// document, the templates of the BOM folder and the values measured from its entity.
#include "drafting/bom_attribute.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

#include "base/app_folders.h"
#include "base/c_format.h"
#include "base/ini_document.h"
#include "base/document_units.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/text_utils.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/stream/ent_data_stream.h"
#include "document/ent_list.h"
#include "document/undo/entity_undo.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "drafting/bom_model.h"
#include "drafting/bom_table.h"
#include "drafting/drawing_views.h"

namespace {

// Carries named, typed fields on an entity for a bill of materials. BOM_ReadTemplateFile parses a
// template file into an AttributeClass; BOM_AttachTemplate copies its fields to an attribute
// linked to the entity under LINK_ATT_BOM, and BOM_RefreshValues, called separately, fills them
// from the entity and the model that BOM_Model answers. Numbers are held in inch units and
// converted only when GetNumber is asked for display, as FormatValue does. WriteData and ReadData
// share one record layout and must change together.
constexpr int32_t kTextObject = 3609;
constexpr int32_t kTextBomAttribute = 4696;
constexpr int32_t kTextBomTable = 5222;
// The BOM folder of the application.
constexpr int16_t kBomFolderId = 26;
// The longest template line read, and the longest part of one.
constexpr size_t kTemplateLineChars = 255;
constexpr size_t kTemplatePartChars = 79;

BomModel gDefaultModel;
BomModel* gModel = nullptr;

bool SameNoCase(const std::string& a, const std::string& b) { return Ini::EqualNoCase(a, b); }

// The first 255 characters of both, ignoring case.
bool SameNameNoCase(const std::string& a, const std::string& b) {
    return SameNoCase(a.substr(0, kBomTextChars), b.substr(0, kBomTextChars));
}

std::string Trimmed(const std::string& text) {
    // Templates are opened in binary mode, so a carriage return may still end a line; it is
    // trimmed here with the blanks.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A 16-bit number of a double, clamped so that large numbers never overflow the cast.
int16_t ClampShort(double value) {
    // Only NaN differs from itself. It would pass through the clamp, and casting it to an integer
    // is undefined.
    if (!(value == value))
        return 0;
    // 40000 becomes 32767, and 2.9 becomes 2 since the cast drops the fraction.
    return static_cast<int16_t>(std::clamp(value, static_cast<double>(INT16_MIN),
                                           static_cast<double>(INT16_MAX)));
}

// Writes a text as its length + 1 and its characters with the terminator.
void WriteCountedText(DocumentStream* s, uint8_t type, const std::string& text) {
    // "Bolt" is stored with width 5. The callers cut the text to its limit first, which keeps the
    // width within 16 bits and within what ReadCountedText accepts.
    const auto width = static_cast<int16_t>(text.size() + 1);
    STRM_WriteShort(s, type, width);
    STRM_WriteChars(s, type, text.c_str(), width);
}

// Reads a text written by WriteCountedText into a field of at most limit characters; false
// when the stored text does not fit or cannot be read.
bool ReadCountedText(DocumentStream* s, uint8_t type, size_t limit, std::string* out) {
    const int16_t width = STRM_ReadShort(s, type);
    // The width counts the terminator, so a limit of 255 characters allows a width of 256.
    if (s->LastReadFailed() || width < 0 || static_cast<size_t>(width) > limit + 1)
        return false;
    out->clear();
    if (width == 0)
        return true;
    char area[kBomTextChars + 2] = {};
    const int32_t got = STRM_ReadChars(s, type, area, width);
    if (got < 0 || s->LastReadFailed())
        return false;
    // The binary forms hold the whole width; fewer bytes mean the record ends early.
    const bool binary = type == STRM_BINARY_DOCUMENT || type == STRM_PLAIN_BINARY;
    if (binary && got != width)
        return false;
    // Ends the text even when the stored bytes carry no terminator. A width of 256 without one
    // then gives 256 characters, which the size test below refuses for a limit of 255.
    area[std::min<size_t>(static_cast<size_t>(width), kBomTextChars + 1)] = 0;
    out->assign(area);
    return out->size() <= limit;
}

// The entity whose body and curves are measured: the model solid a drawing view's member was
// made from.
EntData* MeasuringEntity(EntData* entity) {
    if (entity->Header.drawingViewId == 0)
        return entity;
    EntData* source = GetViewSourceCurve(entity);
    return source ? source : entity;
}

}  // namespace

// Falls back to a built-in model, so callers never need a null check.
BomModel& BOM_Model() { return gModel ? *gModel : gDefaultModel; }

BomModel* BOM_InstallModel(BomModel* model) {
    BomModel* before = gModel;
    gModel = model;
    return before;
}

// ---- the attribute -----------------------------------------------------------------------

AttributeClass::AttributeClass() {
    SetType(QEN_ATTRIBUTE);
    SetSubType(kBomAttributeSubtype);
    // Like a group's member it is neither drawn nor counted in the extents.
    Header.consumed = 1;
}

bool AttributeClass::AddField(const char* name, int16_t kind) {
    // The last slot of Capacity is left free: with a Capacity of 10 the ninth field goes in and
    // the tenth is refused. The storage limit holds whatever Capacity says.
    if (Count + 1 >= Capacity || Count >= kBomFieldStorage)
        return false;
    BomField& f = Fields[static_cast<size_t>(Count)];
    f.name = std::string(name ? name : "").substr(0, kBomTextChars);
    f.kind = kind;
    f.value = 0.0;
    f.text.clear();
    ++Count;
    return true;
}

bool AttributeClass::AppendStoredField(const char* name, int16_t kind, double value) {
    // Capacity is not consulted here, so more fields can fit than AddField would take, up to the
    // storage limit.
    if (Count >= kBomFieldStorage)
        return false;
    BomField& f = Fields[static_cast<size_t>(Count)];
    f.name = std::string(name ? name : "").substr(0, kBomTextChars);
    f.kind = kind;
    f.value = value;
    f.text.clear();
    ++Count;
    return true;
}

// Only name, capacity and fields are copied; header and links stay, which lets BOM_AttachTemplate
// use this on an attribute already attached. The clamp on Count keeps the loop inside the field
// array.
void AttributeClass::CopyFrom(const AttributeClass& source) {
    Name = source.Name;
    Capacity = source.Capacity;
    Count = std::clamp(source.Count, 0, kBomFieldStorage);
    for (int32_t i = 0; i < Count; ++i)
        Fields[static_cast<size_t>(i)] = source.Fields[static_cast<size_t>(i)];
}

// Fields are compared by position, so the same fields in another order are not equal.
bool AttributeClass::Equals(const AttributeClass& other) const {
    if (Count != other.Count || Capacity != other.Capacity || !SameNameNoCase(Name, other.Name))
        return false;
    for (int32_t i = 0; i < Count; ++i) {
        const BomField& a = Fields[static_cast<size_t>(i)];
        const BomField& b = other.Fields[static_cast<size_t>(i)];
        if (!SameNoCase(a.name, b.name) || a.kind != b.kind || !SameNoCase(a.text, b.text))
            return false;
        // Sum, quantity and index may differ, so two entries with quantities 2 and 5 can still
        // compare equal. Other values must match exactly, with no tolerance.
        if (a.kind != kBomSum && a.kind != kBomQty && a.kind != kBomIndex && a.value != b.value)
            return false;
    }
    return true;
}

double AttributeClass::GetNumber(int32_t index, bool forDisplay) const {
    if (index < 0 || index >= Count)
        return 0.0;
    const BomField& f = Fields[static_cast<size_t>(index)];
    // The raw value stays in inch units for calculation; only display depends on the current unit.
    if (!forDisplay)
        return f.value;
    const int16_t unit = GetCurrentUnit();
    switch (f.kind) {
    case kBomPerimeter:
    case kBomCgX:
    case kBomCgY:
    case kBomCgZ: return InchesToUnits(f.value, unit);
    case kBomArea: return InchesToAreaUnits(f.value, unit);
    case kBomVolume: return CubicInchesToUnits(f.value, unit);
    case kBomDensity: return PerCubicInchToUnits(f.value, unit);
    case kBomWeight:
        // Weight is volume times density, so its factor is the product of their two factors.
        return f.value * CubicInchesToUnits(1.0, unit) * PerCubicInchToUnits(1.0, unit);
    // These kinds show a text or the row number, which FormatValue writes without coming here.
    case kBomString:
    case kBomIndex:
    case kBomLayer:
    case kBomName:
    case kBomMaterial: return 0.0;
    default: return f.value;
    }
}

bool AttributeClass::FormatValue(int32_t row, int32_t index, char* buffer, size_t size) const {
    if (!buffer || size == 0 || index < 0 || index >= Count)
        return false;
    const BomField& f = Fields[static_cast<size_t>(index)];
    // The test takes kBomPerimeter as the lowest kind and kBomMaterial as the highest; a new kind
    // outside that range would be refused here.
    if (f.kind < kBomPerimeter || f.kind > kBomMaterial)
        return false;
    switch (f.kind) {
    case kBomInteger:
    case kBomQty: std::snprintf(buffer, size, "%hd", ClampShort(f.value)); break;
    case kBomString:
    case kBomLayer:
    case kBomName:
    case kBomMaterial: std::snprintf(buffer, size, "%s", f.text.c_str()); break;
    // The number shown is the caller's row, not the stored value.
    case kBomIndex: std::snprintf(buffer, size, "%ld", static_cast<long>(row)); break;
    default: {
        // Numbers are written the same whatever the process locale.
        const std::string text = CFormat("%lf", GetNumber(index, true));
        // 2.5 comes out as 2.500000. A text longer than the buffer is cut and terminated, and the
        // answer is still true.
        std::snprintf(buffer, size, "%s", text.c_str());
        break;
    }
    }
    return true;
}

int16_t AttributeClass::GetQuantity() const {
    for (int32_t i = 0; i < Count; ++i)
        if (Fields[static_cast<size_t>(i)].kind == kBomQty)
            return ClampShort(Fields[static_cast<size_t>(i)].value);
    return 0;
}

int16_t AttributeClass::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    if (!s)
        return 0;
    // The block's length lets ReadData find the end of the record without knowing all that is in
    // it.
    const int64_t start = STRM_BeginBlock(s, type);
    // The record's format number; ReadData drops a record with another one.
    STRM_WriteShort(s, type, 1);
    WriteCountedText(s, type, Name.substr(0, kBomNameChars));
    STRM_WriteLong(s, type, Capacity);
    STRM_WriteLong(s, type, Count);
    for (int32_t i = 0; i < Count && i < kBomFieldStorage; ++i) {
        const BomField& f = Fields[static_cast<size_t>(i)];
        WriteCountedText(s, type, f.name.substr(0, kBomTextChars));
        STRM_WriteShort(s, type, f.kind);
        STRM_WriteDouble(s, type, f.value);
        WriteCountedText(s, type, f.text.substr(0, kBomTextChars));
    }
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

int16_t AttributeClass::ReadData(DocumentStream* s, uint8_t type) {
    // Positions in the block come from ftello, so a stream without a file cannot be read.
    if (!s || type == STRM_RAW_BINARY || !s->GetFile())
        return ENT_RECORD_DROP;
    const int64_t start = ftello(s->GetFile());
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (s->LastReadFailed() || length <= 0)
        return ENT_RECORD_DROP;
    // The length counts from the length field itself, since start is taken before it is read: a
    // start of 1000 and a length of 240 end the block at 1240.
    const int64_t end = start + length;
    const int16_t format = STRM_ReadShort(s, type);
    if (s->LastReadFailed() || format != 1)
        return ENT_RECORD_DROP;
    // Everything is read aside first: a record that does not fit leaves the attribute as it
    // was and is dropped whole.
    std::string name;
    if (!ReadCountedText(s, type, kBomNameChars, &name))
        return ENT_RECORD_DROP;
    const int32_t capacity = STRM_ReadLong(s, type);
    const int32_t count = STRM_ReadLong(s, type);
    // Checked before the loop, because count indexes an array of fixed size.
    if (s->LastReadFailed() || capacity < 0 || capacity > kBomFieldStorage || count < 0 ||
        count > kBomFieldStorage) {
        LOGGER_Error("BOM attribute record: its field count does not fit", __FILE__, __LINE__);
        return ENT_RECORD_DROP;
    }
    std::array<BomField, kBomFieldStorage> fields;
    for (int32_t i = 0; i < count; ++i) {
        BomField& f = fields[static_cast<size_t>(i)];
        if (!ReadCountedText(s, type, kBomTextChars, &f.name))
            return ENT_RECORD_DROP;
        f.kind = STRM_ReadShort(s, type);
        f.value = STRM_ReadDouble(s, type);
        if (s->LastReadFailed() || !ReadCountedText(s, type, kBomTextChars, &f.text))
            return ENT_RECORD_DROP;
    }
    // A record that runs past its block is damaged; one that ends early leaves the rest of its
    // block unread, and reading goes on at the block's end.
    const int64_t at = ftello(s->GetFile());
    if (at > end)
        return ENT_RECORD_DROP;
    if (at < end && end - at <= StreamBytesLeft(s))
        STRM_Seek(s, type, end);
    Name = name;
    Capacity = capacity;
    Count = count;
    Fields = fields;
    return ENT_RECORD_DONE;
}

// Answers 0 for a kind outside the known range, 1 without recording for a known kind not listed
// below, and otherwise what RecordEntityUndo answers.
int16_t AttributeClass::UndoAction(int16_t kind, int32_t argument) {
    if (kind <= UNDO_MIN_ACTION_TYPE || kind >= UNDO_MAX_ACTION_TYPE) {
        LOGGER_Assert("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", __FILE__,
                      __LINE__);
        return 0;
    }
    if (kind != UNDO_PTS && kind != UNDO_FLAGS && kind != UNDO_REMOVE && kind != UNDO_FLAG)
        return 1;
    return RecordEntityUndo(this, kind, argument, nullptr, 0, nullptr);
}

// The transform is not applied: measured values, kBomCgX among them, are copied as they stand and
// can follow the new place only through BOM_RefreshValues.
EntData* AttributeClass::CloneTransformed(const Matrix3D* /*transform*/) {
    auto* copy = new (std::nothrow) AttributeClass();
    if (!copy)
        return nullptr;
    FlagData::Copy(&copy->Header, &Header);
    // Comes after the header copy, which could bring the source's highlight along.
    copy->SetHighlighted(0);
    copy->CopyFrom(*this);
    return copy;
}

int16_t AttributeClass::HitTest(SelFilter* /*filter*/, const double* /*pickBox*/,
                                SelHit* /*hit*/) {
    return 0;
}

int16_t AttributeClass::Changed() {
    // A table is rebuilt before the change is passed on, so linked entities meet the new content;
    // the dirty mark is cleared last.
    if (Header.subtype == kBomTableSubtype)
        BOM_RebuildTable(this);
    LinkMgr::PropagateChange(0, this);
    SetDirty(0);
    return 1;
}

const char* AttributeClass::GetDefaultName(char* dst, int32_t len, int16_t withId) {
    // Used when the caller gives no buffer; the next such call overwrites it, so the result must
    // be copied to be kept.
    static char shared[320];
    std::string text;
    if (Name.empty()) {
        IStringRef object(kTextObject);
        text = CFormat("%s %hd", object.Text(), static_cast<short>(Header.subtype));
    } else {
        text = Name;
        if (Header.subtype == kBomAttributeSubtype) {
            IStringRef label(kTextBomAttribute);
            text += std::string(" ") + label.Text();
        } else if (Header.subtype == kBomTableSubtype) {
            IStringRef label(kTextBomTable);
            text += std::string(" ") + label.Text();
        }
    }
    if (withId)
        text = CFormat("%s_%ld", text.c_str(), static_cast<long>(Header.id));
    if (!dst || len <= 0) {
        dst = shared;
        len = static_cast<int32_t>(sizeof shared);
    }
    StrCopyN(dst, text.c_str(), static_cast<uint32_t>(len));
    return dst;
}

int16_t AttributeClass::DetachLinks(int16_t saveUndo, int16_t demote) {
    EntData::DetachLinks(saveUndo, demote);
    return 1;
}

// ---- kinds and templates -----------------------------------------------------------------

int16_t BOM_KindFromName(const char* keyword) {
    struct Row {
        const char* keyword;
        int16_t kind;
    };
    static constexpr Row kRows[] = {
        {"density", kBomDensity}, {"volume", kBomVolume}, {"perimeter", kBomPerimeter},
        {"weight", kBomWeight},   {"layer", kBomLayer},   {"string", kBomString},
        {"area", kBomArea},       {"float", kBomFloat},   {"integer", kBomInteger},
        {"sum", kBomSum},         {"qty", kBomQty},       {"index", kBomIndex},
        {"cgx", kBomCgX},         {"cgy", kBomCgY},       {"cgz", kBomCgZ},
        {"name", kBomName},       {"material", kBomMaterial},
    };
    // Case is ignored below. A null or unlisted word gives kBomUnknown, and the template reader
    // still adds a field of that kind.
    if (!keyword)
        return kBomUnknown;
    for (const Row& r : kRows)
        if (SameNoCase(keyword, r.keyword))
            return r.kind;
    return kBomUnknown;
}

// The first line is the attribute's name; a later line of two parts, such as "Length, float", adds
// a field. The caller owns the result, and null means the file gave no attribute.
AttributeClass* BOM_ReadTemplateFile(const char* path) {
    if (!path)
        return nullptr;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return nullptr;
    // Closes the file, so it must not be called after the fclose below; an attribute already made
    // has to be deleted before it.
    auto refuse = [&](const char* why) -> AttributeClass* {
        std::fclose(file);
        LOGGER_Error(CFormat("BOM template %s skipped: %s", path, why).c_str(), __FILE__,
                     __LINE__);
        return nullptr;
    };
    // One character more than a line may hold tells a longer line from one that fits.
    char line[kTemplateLineChars + 2];
    if (!ReadLine(file, line, static_cast<int32_t>(sizeof line)))
        return refuse("it is empty");
    if (std::strlen(line) > kTemplateLineChars)
        return refuse("a line is longer than 255 characters");
    const std::string name = Trimmed(line);
    if (name.empty())
        return refuse("it has no name");
    if (name.size() > kBomNameChars)
        return refuse("its name is longer than 59 characters");
    auto* attribute = new (std::nothrow) AttributeClass();
    if (!attribute)
        return refuse("out of memory");
    attribute->Name = name;
    while (ReadLine(file, line, static_cast<int32_t>(sizeof line))) {
        if (std::strlen(line) > kTemplateLineChars) {
            delete attribute;
            return refuse("a line is longer than 255 characters");
        }
        std::vector<std::string> parts;
        std::string rest = line;
        size_t at = 0;
        // Running up to at == size lets a trailing comma yield one last empty part, which is
        // dropped. Thus "Length,,float" and "Length, float," both count as two parts.
        while (at <= rest.size()) {
            const size_t comma = rest.find(',', at);
            const std::string part =
                Trimmed(rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            if (!part.empty())
                parts.push_back(part);
            if (comma == std::string::npos)
                break;
            at = comma + 1;
        }
        // The length test comes before the shape test, so an overlong part in a comment line also
        // refuses the template.
        for (const std::string& part : parts)
            if (part.size() > kTemplatePartChars) {
                delete attribute;
                return refuse("a part of a line is longer than 79 characters");
            }
        // Lines of another shape are comments or blanks.
        if (parts.size() == 2)
            attribute->AddField(parts[0].c_str(), BOM_KindFromName(parts[1].c_str()));
    }
    std::fclose(file);
    if (attribute->Count == 0) {
        delete attribute;
        LOGGER_Message(CFormat("BOM template %s skipped: it names no field", path).c_str(),
                       __FILE__, __LINE__);
        return nullptr;
    }
    return attribute;
}

// The list owns its templates, so a pointer taken from it is dead after this call.
void BOM_FreeTemplates(std::vector<AttributeClass*>* list) {
    if (!list)
        return;
    for (AttributeClass* a : *list)
        delete a;
    list->clear();
}

void BOM_LoadTemplatesFrom(const std::string& folder, std::vector<AttributeClass*>* list) {
    if (!list)
        return;
    // The old templates go first, so a folder that cannot be opened leaves an empty list.
    BOM_FreeTemplates(list);
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // With the error code a missing folder gives no entries instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error))
            files.push_back(entry.path());
    // Directory order is unspecified; sorting by path gives the same order on each load.
    std::sort(files.begin(), files.end());
    for (const auto& path : files)
        if (AttributeClass* a = BOM_ReadTemplateFile(path.string().c_str()))
            list->push_back(a);
}

void BOM_LoadTemplates(std::vector<AttributeClass*>* list) {
    BOM_LoadTemplatesFrom(_QueryAppFolderPath(kBomFolderId), list);
}

// ---- attached attributes -----------------------------------------------------------------

AttributeClass* BOM_FindAttribute(EntData* entity, const char* name) {
    if (!entity || !name)
        return nullptr;
    EntData* child = nullptr;
    // Children are numbered from 1, and GetChild answers false past the last one.
    for (int32_t n = 1; LinkMgr::GetChild(entity->Links, LINK_ATT_BOM, n, &child); ++n) {
        auto* a = dynamic_cast<AttributeClass*>(child);
        // A deleted attribute is passed over, so the name can be attached afresh.
        if (a && a->IsDeleted(255) == 0 && SameNameNoCase(a->Name, name))
            return a;
    }
    return nullptr;
}

AttributeClass* BOM_AttachTemplate(EntData* entity, const AttributeClass& source) {
    // An attribute cannot carry attributes of its own.
    if (!entity || dynamic_cast<AttributeClass*>(entity))
        return nullptr;
    if (AttributeClass* existing = BOM_FindAttribute(entity, source.Name.c_str())) {
        // Recorded before the copy, so that undo has the old fields. The copy also replaces
        // measured values, which BOM_RefreshValues has to fill again.
        existing->UndoAction(UNDO_PTS, 0);
        existing->CopyFrom(source);
        return existing;
    }
    auto* a = new (std::nothrow) AttributeClass();
    if (!a)
        return nullptr;
    a->CopyFrom(source);
    if (DocEntities())
        DocEntities()->Add(a);
    LinkMgr::AddLink(entity, a, LINK_ATT_BOM, 0, 1);
    a->UndoAction(UNDO_REMOVE, 0);
    return a;
}

void BOM_RefreshValues(EntData* entity) {
    if (!entity)
        return;
    // In a drawing view the numbers and the material come from the source solid, while layer and
    // name below come from the entity itself.
    EntData* measured = MeasuringEntity(entity);
    BomModel& model = BOM_Model();
    EntData* child = nullptr;
    for (int32_t n = 1; LinkMgr::GetChild(entity->Links, LINK_ATT_BOM, n, &child); ++n) {
        auto* a = dynamic_cast<AttributeClass*>(child);
        if (!a)
            continue;
        for (int32_t i = 0; i < a->Count; ++i) {
            BomField& f = a->Fields[static_cast<size_t>(i)];
            switch (f.kind) {
            case kBomPerimeter:
            case kBomArea:
            case kBomCgX:
            case kBomCgY:
            case kBomCgZ:
            case kBomVolume:
            case kBomWeight:
            case kBomDensity: {
                double value = 0.0;
                // A failed measurement leaves the earlier value in place.
                if (model.MeasureNumber(measured, f.kind, &value))
                    f.value = value;
                break;
            }
            case kBomLayer: {
                char layer[256] = {};
                if (DocLayers())
                    DocLayers()->GetLayerName(static_cast<uint16_t>(entity->GetLayer()), layer,
                                              static_cast<int32_t>(sizeof layer));
                // Without document layers the text becomes empty.
                f.text = std::string(layer).substr(0, kBomTextChars);
                break;
            }
            case kBomName: {
                char name[256] = {};
                const char* got = entity->GetName(name, static_cast<int32_t>(sizeof name));
                f.text = std::string(got ? got : "").substr(0, kBomTextChars);
                break;
            }
            case kBomMaterial: {
                const std::string material = model.MaterialName(measured);
                // An empty material name keeps the text held before.
                if (!material.empty())
                    f.text = material.substr(0, kBomTextChars);
                break;
            }
            // Quantities, strings and the other kinds are not measured and keep their contents.
            default: break;
            }
        }
    }
}

void BOM_LinkAttribute(EntData* /*source*/, EntData* /*copy*/) {}
