// DCMClass: a constraint record (type 39) stating one geometric relation between the entities
// it is linked to by links of kind 25 (the constrained entity the parent, the record the
// child). Records come only from documents: no command makes one, and the flattening after a
// read cuts their links. Beside it the constraint-list operations the tools call and the
// constraint display preferences.
#pragma once

#include <cstdint>
#include <memory>

#include "base/ds_line_font.h"
#include "document/ent_data.h"
#include "document/links/feature_refs.h"
#include "math/pt3d.h"

class qenList;

constexpr uint8_t LINK_CONSTRAINTS = 25;
// Kinds of records.
constexpr int16_t DCM_KIND_OFFSET = 23;
constexpr int16_t DCM_KIND_HORIZONTAL = 28;
constexpr int16_t DCM_KIND_ANY = 100;  // the selector of every kind

class DCMClass : public EntData {
public:
    DCMClass() : DCMClass(0) {}
    explicit DCMClass(int16_t kind);
    ~DCMClass() override;

    // The record in a length block (format 1, group "DCM" in ASCII streams): kind, three
    // values, the point "dcm pt", status, four ids, aux, two presence words and the present
    // feature references. Answers 101.
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    // 101; 100 for a raw binary stream and for a record that does not hold together (a
    // presence word with no feature reference left in its block).
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    // Records take no undo actions of their own.
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    int16_t Tessellate(int16_t mode, int32_t a, int32_t b) override;
    // An offset record: the box of its first two points; any other: a circle of radius
    // 0.02 x the view's width around its first point, in the view's plane.
    void GetExtents(int16_t mode, Pt3D* min, Pt3D* max) override;
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    EntData* CloneTransformed(const Matrix3D* transform) override;
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    int16_t Regenerate();
    void DrawGeometry(int16_t mode) override;
    // The language text of its kind (text 3609, a blank and the subtype for kinds without
    // one), with "_<id>" when asked.
    const char* GetDefaultName(char* dst, int32_t len, int16_t withId) override;

    int16_t kind = 0;
    double values[3] = {0.0, 0.0, 0.0};
    Pt3D point;
    int16_t status = 1;
    int32_t aux = 0;
    int32_t refIds[4] = {0, 0, 0, 0};
    std::unique_ptr<FeatureRef> featureRefs[2];
    int16_t viewNumber = 0;
};

// The language text id of a record kind's name (3609 for kinds without their own).
uint32_t DCM_KindTextId(int16_t kind);

// Appends the records linked to entity (kind 25 children of type 39) of the kind (100 any),
// in link order; deleted ones only with includeDeleted, each once with unique.
void Constraints_CollectForEntity(EntData* entity, int16_t kind, qenList* list, int16_t unique,
                                  int16_t includeDeleted);
// Deletes every undeleted record of the entity, erasing it from the view. In undo mode each is
// recorded in the open undo command as deleted (undo brings it back); otherwise its deleted
// byte becomes 1.
void Constraints_DeleteForEntity(EntData* entity, int16_t undoMode);
// The records of one kind (100 any), not erased; deleted byte 2 outside undo mode.
void Constraints_DeleteOfKind(EntData* entity, int16_t kind, int16_t undoMode);
// With a dimension, a curve or a sketch cut: its records (and a curve's dimensions, a sketch's
// members) get the deleted value, or in undo mode are recorded as deleted. Answers 1.
int16_t Constraints_DeleteWithEntity(EntData* entity, uint8_t deletedValue, int16_t undoMode);

// The constraint state colours (1 over-, 2 under-, 3 fully defined, 4 fixed); any other state
// gives black and stores nothing.
RGB8 DCMPrefs_GetPen(int16_t state);
// Stores the colour, answers the one before.
RGB8 DCMPrefs_SetPen(int16_t state, const RGB8& colour);
// The dimension-layer mode; Set answers the mode before. Without a sketch being edited no
// layer changes.
int16_t Sketch_GetDimLayerMode();
int16_t Sketch_SetDimLayerMode(int16_t mode);
// Back to the start values (tests).
void DCMPrefs_Reset();
// The colours and the layer mode as the constraint colour preferences reach them.
class PrefsConstraintColours;
PrefsConstraintColours& Constraints_PrefsColours();
