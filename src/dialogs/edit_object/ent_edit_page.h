// The protocol every page of the Edit Object palette follows (reset, offer each selected entity,
// load, apply only what the user changed), the change tests of its number and angle fields, the
// three-field point editor and the mapping of a selection item to the entity a page edits.
#pragma once

#include <cstdint>
#include <vector>

#include "math/pt3d.h"
#include "toolkit/ctl_pages.h"

class EntData;
class SelectSet;
class qenEntEditDlgC;
class qenUserObj;

// One page of the palette. The page lists the entities it edits by id, not by pointer: the
// model can change between a load and Apply (an undo, the entry bar, a purge), so every listed
// id is looked up again when the page writes and an entity that is gone is dropped.
class qenEntEditCtlPage : public qenCtlPage {
public:
    qenEntEditCtlPage(qenEntEditDlgC* palette, int32_t kindId, const char* title, int32_t flags);
    ~qenEntEditCtlPage() override;

    // Resets every control, makes the page applicable again and empties the entity list.
    void Reset() override;
    // Answers whether the page takes the item: false for a missing item or an entity already
    // listed, else Accept.
    virtual int16_t CanEdit(SelectSet* selection, int32_t index);
    // The base refuses: the page becomes inapplicable until the next Reset.
    virtual int16_t Accept(EntData* entity);
    // After a model change that keeps the selection; nothing here.
    virtual void Refresh() {}
    // Writes the changed fields to every listed entity; nothing here.
    virtual void Apply() {}
    virtual int16_t CanApply() { return 1; }

    // Applicable and at least one entity listed.
    int16_t IsActive() const;
    qenEntEditDlgC* Palette() const { return palette_; }

    int16_t applicable = 1;

protected:
    // The refusal of Accept's contract: inapplicable, list emptied.
    int16_t Refuse();
    void List(EntData* entity);
    bool Lists(const EntData* entity) const;
    int32_t ListedCount() const { return static_cast<int32_t>(ids_.size()); }
    // The listed entities that still exist and are not deleted, in list order; the others are
    // dropped from the list.
    std::vector<EntData*> LiveEntities();

private:
    qenEntEditDlgC* palette_;
    std::vector<int32_t> ids_;
};

// The live, undeleted entity of the active document with the id; null when there is none.
EntData* EntEdit_FindEntity(int32_t id);

// Whether the user changed a number field: the old value passes through the same display
// format as the value the user saw, so an untouched field and a field retyped to the shown
// value are unchanged. An empty or unreadable text, or one whose value is not finite, is
// unchanged. The field then shows the typed value in plain number format; *out receives it.
int16_t EditCtl_ValueChanged(qenUserObj* control, double oldValue, double* out);
// The same for an angle field (degrees; minutes and seconds accepted), within 3.6e-5 degrees.
int16_t EditCtl_AngleChanged(qenUserObj* control, double oldDegrees, double* out);

// The value a field shows for a coordinate the collected points differ in.
constexpr double kXYZMixed = -9999999.99;

// Edits one point through up to three number fields. A length point (plain 0) is collected in
// inches and shown in the document's unit; a plain point is shown as stored.
class XYZFieldSet {
public:
    explicit XYZFieldSet(int16_t plain);
    void Clear();
    void Add(const Pt3D& point);
    // Writes the point into the bound fields (empty text for a mixed axis, which then holds
    // the sentinel); answers whether a field is bound.
    int16_t Show();
    // Shows or hides the bound fields and the labels (nonzero ids) by whether a point was
    // added; with show 0 nothing changes. Answers the visibility.
    int16_t Enable(int16_t show, int32_t labelX, int32_t labelY, int32_t labelZ);
    // The point back in inches (a length point); each out flag says the axis was left
    // unchanged. True when an axis changed.
    int16_t Read(Pt3D* point, int16_t* xSame, int16_t* ySame, int16_t* zSame);

    int16_t plain;
    Pt3D point;
    uint32_t count = 0;
    qenUserObj* x = nullptr;
    int16_t xFlag = 0;
    qenUserObj* y = nullptr;
    int16_t yFlag = 0;
    qenUserObj* z = nullptr;
    int16_t zFlag = 0;
};

// The entity a page edits for a selection item: the feature solid that made a picked face of a
// solid, and the model entity a drawing-view curve was projected from.
EntData* EntEdit_EditableEntity(qenEntEditDlgC* palette, SelectSet* selection, int32_t index);
