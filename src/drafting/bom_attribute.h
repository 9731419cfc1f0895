// The bill-of-materials attribute (type 40): a named set of typed fields carried by a model
// entity, its record, the templates it is made from and the values measured from its entity.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/ent_data.h"

// The link kinds of the bill of materials: an attribute under its entity, and the entities and
// the texts and lines of a placed table under the table's attribute. Neither survives the end
// of the command that made it.
constexpr uint8_t LINK_ATT_BOM = 117;
constexpr uint8_t LINK_ATT_BOM_TABLE = 118;

// Field kinds; the comment is the keyword a template writes.
enum BomKind : int16_t {
    kBomUnknown = 0,
    kBomPerimeter = 1,  // "perimeter"
    kBomArea = 2,       // "area"
    kBomCgX = 3,        // "cgx"
    kBomVolume = 4,     // "volume"
    kBomFloat = 5,      // "float"
    kBomInteger = 6,    // "integer"
    kBomString = 7,     // "string"
    kBomWeight = 8,     // "weight"
    kBomDensity = 9,    // "density"
    kBomSum = 10,       // "sum"
    kBomQty = 11,       // "qty"
    kBomIndex = 12,     // "index"
    kBomLayer = 13,     // "layer"
    kBomCgY = 14,       // "cgy"
    kBomCgZ = 15,       // "cgz"
    kBomName = 16,      // "name"
    kBomMaterial = 17,  // "material"
};

// Subtypes: an attribute (or a template), and the attribute of a placed table.
constexpr uint8_t kBomAttributeSubtype = 0;
constexpr uint8_t kBomTableSubtype = 2;
// The most characters of a name, and of a field name or text.
constexpr size_t kBomNameChars = 59;
constexpr size_t kBomTextChars = 255;
// Fields held by every attribute, and the capacity of a new one (a template keeps at most
// capacity - 1 fields).
constexpr int32_t kBomFieldStorage = 20;
constexpr int32_t kBomDefaultCapacity = 10;

struct BomField {
    std::string name;
    int16_t kind = kBomString;
    double value = 0.0;  // in inch-based units
    std::string text;
};

class AttributeClass : public EntData {
public:
    // Type 40, subtype 0, the member byte set, capacity 10, no fields in use.
    AttributeClass();

    // Appends a field while count + 1 stays below the capacity; false when it is full.
    bool AddField(const char* name, int16_t kind);
    // Appends a field into the storage past the capacity (the table's settings); false when
    // the storage is full.
    bool AppendStoredField(const char* name, int16_t kind, double value);
    // Name, capacity, count and the fields in use from the source.
    void CopyFrom(const AttributeClass& source);
    // Same count, name and capacity, and field by field the same name, kind and text (names
    // and texts ignoring case) and the same number except for sums, quantities and indexes.
    bool Equals(const AttributeClass& other) const;
    // 0 outside the fields in use; the stored number, or with forDisplay converted by kind
    // into the document's unit (texts and indexes 0).
    double GetNumber(int32_t index, bool forDisplay) const;
    // The field's cell as the table shows it; row stands in for an index field. False without
    // a buffer or for a kind outside 1..17.
    bool FormatValue(int32_t row, int32_t index, char* buffer, size_t size) const;
    // The first quantity field's number as an integer; 0 without one.
    int16_t GetQuantity() const;
    // Whether the field at index exists and is of the kind.
    bool IsKind(int32_t index, int16_t kind) const {
        return index >= 0 && index < Count && Fields[static_cast<size_t>(index)].kind == kind;
    }

    // Format 1, the name, capacity, count and the fields, in both document forms. Reading
    // refuses (100) a raw stream, another format and a record that does not fit the fields.
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    // A copy with a new id (the transform is not used).
    EntData* CloneTransformed(const Matrix3D* transform) override;
    // Never picked and never drawn.
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    void DrawGeometry(int16_t /*mode*/) override {}
    // A table's attribute rebuilds its table; the change is passed on, the mark cleared.
    int16_t Changed() override;
    const char* GetDefaultName(char* dst, int32_t len, int16_t withId) override;
    int16_t DetachLinks(int16_t saveUndo, int16_t demote) override;

    std::string Name;
    int32_t Capacity = kBomDefaultCapacity;
    int32_t Count = 0;
    std::array<BomField, kBomFieldStorage> Fields;
    // 1 while the attribute repeats an earlier equal row of a bill of materials; not stored.
    int16_t DuplicateMark = 0;
};

// The kind a template keyword names, ignoring case; 0 for none.
int16_t BOM_KindFromName(const char* keyword);
// A template from a file: its first line the name, every further line of two comma-separated
// parts a field. Null (with a log line) for a file that cannot be read, whose name or parts do
// not fit, or that gives no field.
AttributeClass* BOM_ReadTemplateFile(const char* path);
// Every template of the bill-of-materials folder that reads, in name order, into list (owned
// by the caller; emptied first).
void BOM_LoadTemplates(std::vector<AttributeClass*>* list);
// The same from one folder.
void BOM_LoadTemplatesFrom(const std::string& folder, std::vector<AttributeClass*>* list);
// Frees the templates of a list and empties it.
void BOM_FreeTemplates(std::vector<AttributeClass*>* list);

// The entity's first live attribute of the name (ignoring case), else null.
AttributeClass* BOM_FindAttribute(EntData* entity, const char* name);
// Gives the entity the template's fields: into its attribute of that name when it has one,
// else into a new attribute added to the document and linked under it. Answers the attribute.
AttributeClass* BOM_AttachTemplate(EntData* entity, const AttributeClass& source);
// Measures every attribute the entity carries (see BomModel for what is measured).
void BOM_RefreshValues(EntData* entity);

// Gives the copy the bill-of-materials attributes of its source: none, a copy carries no
// attribute.
void BOM_LinkAttribute(EntData* source, EntData* copy);
