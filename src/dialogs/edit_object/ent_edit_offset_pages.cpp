// The assembly, drawing view and offset constraint pages of the Edit Object palette: each
// collects one number from the listed entities and writes the typed one to all of them.
#include "dialogs/edit_object/ent_edit_offset_pages.h"

#include <cmath>
#include <cstring>

#include "base/document_units.h"
#include "base/istring.h"
#include "constraints/constraint_record.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/ent_data.h"
#include "document/undo/entity_undo.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "solids/assembly_class.h"
#include "solids/features/sketch_profiles.h"
#include "shell/window_table.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"

namespace {

constexpr uint8_t kAssemblyKind = 45;

// The page's label and its number field, created hidden.
void OneField(qenCtlPage* page, int32_t labelId, uint32_t text, Rect16 label, int32_t fieldId,
              Rect16 field) {
    qenDialog* dialog = page->GetDialog();
    if (!dialog)
        return;
    qenControl* l = new qenTextControl(dialog, labelId, 0, IStringRef(text).Text(), label);
    dialog->AddControl(l);
    page->AddControl(l, 0);
    qenControl* f = new qenFloatControl(dialog, fieldId, 0x10000000u, 0.0, field);
    dialog->AddControl(f);
    page->AddControl(f, 0);
}

// Constraint records keep no undo data of their own: the page records their values itself.
int16_t RestoreRecordValues(EntData* entity, void* data, int32_t size) {
    auto* record = dynamic_cast<DCMClass*>(entity);
    if (!record || !data || size != static_cast<int32_t>(sizeof record->values))
        return 0;
    std::memcpy(record->values, data, sizeof record->values);
    LinkMgr::PropagateChange(1, record);
    return 1;
}

qenFloatControl* Field(const qenCtlPage* page, int32_t id) {
    return dynamic_cast<qenFloatControl*>(page->FindControl(id));
}

void ResetField(qenCtlPage* page, int32_t id) {
    if (qenFloatControl* f = Field(page, id))
        f->Reset();
}

void RefreshField(qenCtlPage* page, int32_t id) {
    if (qenFloatControl* f = Field(page, id))
        f->Refresh();
}

void AddToField(qenCtlPage* page, int32_t id, double value) {
    if (qenFloatControl* f = Field(page, id))
        f->AddValue(value);
}

}  // namespace

// ---- assembly connections -----------------------------------------------------------------------

qenAssemblyEditPage::qenAssemblyEditPage(qenEntEditDlgC* palette, const char* title,
                                         int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    OneField(this, kLabel, 222, {8, 9, 92, 22}, kOffset, {98, 6, 194, 29});
}

qenAssemblyEditPage::~qenAssemblyEditPage() = default;

void qenAssemblyEditPage::Reset() {
    qenSolidEditPage::Reset();
    ResetField(this, kOffset);
}

int16_t qenAssemblyEditPage::Accept(EntData* e) {
    auto* solid = dynamic_cast<SolidClass*>(e);
    if (!solid || !e->IsType(QEN_SOLID) || e->IsSubType(255) != kAssemblyKind ||
        AssemblyClass::GetMode(solid) == ASSEMBLY_POINT_TO_POINT)
        return Refuse();
    AddToField(this, kOffset, InchesToUnits(AssemblyClass::GetOffset(solid), -1));
    List(e);
    return 1;
}

int16_t qenAssemblyEditPage::Load() {
    const int16_t base = qenSolidEditPage::Load();
    if (base)
        RefreshField(this, kOffset);
    return base;
}

void qenAssemblyEditPage::Apply() {
    double typed = 0.0;
    qenFloatControl* f = Field(this, kOffset);
    if (!f || !f->GetValueOrDefault(&typed))
        return;
    const double inches = UnitsToInches(typed, -1);
    for (EntData* e : LiveEntities()) {
        auto* solid = dynamic_cast<SolidClass*>(e);
        if (!solid)
            continue;
        e->UndoAction(6, 0);
        AssemblyClass::SetOffset(solid, inches);
        LinkMgr::PropagateChange(1, e);
    }
    RedrawAllWindows(1);
}

// ---- drawing views ------------------------------------------------------------------------------

qenAuxViewEditPage::qenAuxViewEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenEntEditCtlPage(palette, kKindId, title, flags) {
    OneField(this, kLabel, 873, {5, 15, 62, 28}, kScale, {68, 11, 194, 34});
}

qenAuxViewEditPage::~qenAuxViewEditPage() = default;

void qenAuxViewEditPage::Reset() {
    qenEntEditCtlPage::Reset();
    ResetField(this, kScale);
}

int16_t qenAuxViewEditPage::Accept(EntData* e) {
    auto* view = dynamic_cast<AuxViewClass*>(e);
    if (!view || !e->IsType(QEN_DRAWINGVIEW))
        return Refuse();
    AddToField(this, kScale, view->GetScale());
    List(e);
    return 1;
}

int16_t qenAuxViewEditPage::Load() {
    const int16_t base = qenEntEditCtlPage::Load();
    if (base)
        RefreshField(this, kScale);
    return base;
}

void qenAuxViewEditPage::Apply() {
    qenFloatControl* f = Field(this, kScale);
    if (!f)
        return;
    double scale = 0.0;
    const bool changed = f->GetValueOrDefault(&scale) != 0;
    // A scale of 0 has no drawing, and a negative one would mirror the view's contents.
    if (scale < 1e-8) {
        Palette()->MessageBox(1, IStringRef(2387).Text(), IStringRef(2388).Text());
        return;
    }
    if (!changed)
        return;
    for (EntData* e : LiveEntities()) {
        auto* view = dynamic_cast<AuxViewClass*>(e);
        if (!view || std::fabs(view->GetScale() - scale) < 1e-8)
            continue;
        e->UndoAction(6, 0);
        view->SetScale(scale);
        LinkMgr::PropagateChange(1, e);
    }
    RedrawAllWindows(1);
}

// ---- offset constraints -------------------------------------------------------------------------

qenDcmOffsetEditPage::qenDcmOffsetEditPage(qenEntEditDlgC* palette, const char* title,
                                           int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    OneField(this, -1, 2453, {2, 9, 62, 22}, kOffset, {68, 6, 194, 29});
}

qenDcmOffsetEditPage::~qenDcmOffsetEditPage() = default;

void qenDcmOffsetEditPage::Reset() {
    qenSolidEditPage::Reset();
    ResetField(this, kOffset);
}

int16_t qenDcmOffsetEditPage::Accept(EntData* e) {
    auto* record = dynamic_cast<DCMClass*>(e);
    if (!record || !e->IsType(QEN_CONSTRAINT) || record->kind != DCM_KIND_OFFSET)
        return Refuse();
    AddToField(this, kOffset, InchesToUnits(record->values[0], -1));
    List(e);
    return 1;
}

int16_t qenDcmOffsetEditPage::Load() {
    const int16_t base = qenSolidEditPage::Load();
    if (base)
        RefreshField(this, kOffset);
    return base;
}

void qenDcmOffsetEditPage::Apply() {
    double typed = 0.0;
    qenFloatControl* f = Field(this, kOffset);
    if (!f || !f->GetValueOrDefault(&typed))
        return;
    const double inches = UnitsToInches(typed, -1);
    for (EntData* e : LiveEntities()) {
        auto* record = dynamic_cast<DCMClass*>(e);
        if (!record)
            continue;
        e->UndoAction(6, 0);
        if (std::fabs(record->values[0] - inches) < 1e-8)
            continue;
        RecordEntityUndo(e, UNDO_MISC_DATA, 0, record->values,
                         static_cast<int32_t>(sizeof record->values), &RestoreRecordValues);
        record->values[0] = inches;
        LinkMgr::PropagateChange(1, e);
        // The sketch that owns the constrained curve is solved again.
        if (EntData* sketch = Sketch_FindOwner(e))
            LinkMgr::PropagateChange(1, sketch);
    }
    RedrawAllWindows(1);
}
