// SymbolClass: the symbol entity (type 21). A definition (subtype 1) owns member entities linked
// to it by LINK_SYMBOL and a base point; an instance (subtype 2) refers to one definition by
// LINK_INSTANCE and draws, measures and picks its members through a placement transform.
#pragma once

#include <cstdint>
#include <vector>

#include "document/ent_data.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"

class EntListClass;

constexpr uint8_t SYMBOL_DEFINITION = 1;
constexpr uint8_t SYMBOL_INSTANCE = 2;
// The layer that definitions and their members rest on while not edited.
constexpr int16_t SYMBOL_HIDDEN_LAYER = 30000;
// How deep instances inside definitions are followed when drawing, measuring and picking.
constexpr int32_t SYMBOL_MAX_DEPTH = 16;

class SymbolClass : public EntData {
public:
    static constexpr int32_t kNameChars = 80;

    // A symbol with the first values: scale 1, no rotation, the model's x and y axes, identity
    // placement, no name, no mirror, no subtype yet.
    SymbolClass();
    ~SymbolClass() override = default;

    // ---- record ---------------------------------------------------------------------------------
    // One block after the header: format 1, scale, rotation, axes, both matrices, the name in
    // 80 characters (zero-filled) and the mirror kind. Answers 101.
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    // 101 read; 100 for a raw stream or a record of another format (its block stepped over);
    // 102 when the record ends early. A definition read takes the identity placement and is
    // hidden; nothing of the symbol changes unless the whole record came.
    int16_t ReadData(DocumentStream* s, uint8_t type) override;

    // ---- entity operations ------------------------------------------------------------------------
    // 6 records the symbol's own fields and then its points; the others as every entity.
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    // The members' boxes, through the placement for an instance; the insertion point when no
    // member gives one.
    void GetExtents(int16_t mode, Pt3D* min, Pt3D* max) override;
    // Mode 1 moves the picked points (the insertion point of a two-point instance takes the
    // direction point along); mode 2 every point, and a one-point instance in the model's x-y
    // plane also turns, mirrors and scales with the matrix; then the placement is rebuilt (not
    // in mode 3, which leaves the symbol as it is).
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    // A copy of an instance placed through the matrix (its fields following it as in Transform),
    // linked to the same definition; none for
    // a definition, an instance without one, or while the clipboard list is being filled.
    EntData* CloneTransformed(const Matrix3D* transform) override;
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    // An instance rebuilds its placement, extents and snap points and tells its dependants.
    int16_t Changed() override;
    void DrawGeometry(int16_t mode) override;
    // An instance is named after its definition ("name_id" with the id).
    const char* GetDefaultName(char* dst, int32_t len, int16_t withId) override;

    // ---- queries ----------------------------------------------------------------------------------
    bool IsDefinition() const { return Header.subtype == SYMBOL_DEFINITION; }
    bool IsInstance() const { return Header.subtype == SYMBOL_INSTANCE; }
    // The definition of an instance: true and it in out (when given); false for anything else.
    static bool GetInstanceOf(EntData* instance, SymbolClass** out);
    // The definition's members in link order, deleted ones included.
    std::vector<EntData*> Members() const;
    // The definition's instances in link order, deleted ones included.
    std::vector<EntData*> Instances() const;
    double GetScale() const { return scale.x; }
    void SetUniformScale(double s) { scale = Pt3D(s, s, s); }
    double GetAngle() const { return rotation.z; }
    void SetAngle(double degrees) { rotation.z = degrees; }
    // Copies text (cut to 79 characters) into the name field.
    void SetSymbolName(const char* text);
    const char* SymbolName() const { return name; }
    // Rebuilds transform and inverseTransform from the points, the definition's base point and
    // the placement values.
    void UpdateTransform();
    // Draws the members through this symbol's transform in the mode (the definition's preview
    // uses it with its own identity transform).
    void DrawMembers(int16_t mode);

    // ---- stored fields ------------------------------------------------------------------------------
    Pt3D scale = Pt3D(1, 1, 1);
    Pt3D rotation = Pt3D(0, 0, 0);
    Pt3D xAxis = Pt3D(1, 0, 0);
    Pt3D yAxis = Pt3D(0, 1, 0);
    Matrix3D transform;
    Matrix3D inverseTransform;
    char name[kNameChars] = {};
    uint8_t mirrorKind = 0;

    // The own fields as undo keeps them.
    struct Fields {
        Pt3D scale, rotation, xAxis, yAxis;
        Matrix3D transform, inverseTransform;
        char name[kNameChars];
        uint8_t mirrorKind;
    };
    void RestoreFields(const Fields& fields);
};

// A new definition with the base point as its one point, named `name` or, without one, by the
// default name of a new symbol definition; appended to the document's list. 1 and the
// definition in out, 0 (out null) when no memory.
int16_t SymbolClass_CreateDefinition(SymbolClass** out, const Pt3D& basePoint, const char* name);
// A new instance of the definition (linked when given) with 1 or 2 points, the mirror kind,
// scale and rotation; axes the given ones (the model's x and y when null). Not in any list.
SymbolClass* SymbolClass_NewInstance(SymbolClass* definition, int32_t numPoints,
                                     const Pt3D* points, uint8_t mirrorKind, const double* scale,
                                     const double* rotation, const Pt3D* xAxis = nullptr,
                                     const Pt3D* yAxis = nullptr);
int32_t CountSymbolInstances(SymbolClass* definition);
// Undeleted definitions of the document, in list order.
int32_t CountSymbolDefinitions();
std::vector<SymbolClass*> SymbolDefinitions();
// The current symbol's index among those definitions, shared by the manager and the tools.
int16_t GetCurrentSymbolIndex();
void SetCurrentSymbolIndex(int16_t index);
// The definition at the current index: 1 and it in out, 0 and null when there is none.
int16_t GetCurrentSymbolDefinition(SymbolClass** out);
// Name and instance count ("%ld  ") of the definition at the index; 1 when found.
int16_t GetSymbolDefinitionInfo(int16_t index, char* nameBuffer, int32_t nameSize, char* countBuffer,
                                int32_t countSize);
// The first definition (deleted ones included) of the list whose name equals the text.
SymbolClass* FindSymbolDefinition(EntListClass* list, const char* name);
SymbolClass* FindSymbolDefinitionInDocument(const char* name);
// Whether placing an instance of `placed` inside `target` would make a symbol contain itself
// (directly or through the members' instances).
bool Symbol_WouldNest(SymbolClass* placed, SymbolClass* target);
// Off while the Symbol Manager's preview draws a definition with its members; on otherwise
// (a definition then draws only its base-point mark).
void Symbol_SetNormalDrawing(bool on);
// The preview box (view coordinates) the preview's base-point mark is kept inside.
void Symbol_SetPreviewBox(const Pt3D& viewMin, const Pt3D& viewMax);
// Back to the start state (tests): current index 0, no cycle noted yet.
void Symbol_ResetState();
