// The rib and sketch pages of the Edit Object palette. Their numbers live in their fields; each
// solid is compared value by value and only the solids something was written to are marked
// changed.
#include <cmath>
#include <string>

#include "base/document_units.h"
#include "base/istring.h"
#include "base/numeric_helpers.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/features/rib_sketch_skin_pages.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "solids/features/rib_lip_regen.h"
#include "solids/solid_class.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

constexpr uint32_t kTabStop = 0x10000000u;
// Two rib directions are one when no component differs by this much.
constexpr double kSameDirection = 1e-6;

// Registers the control with both the dialog and the page. The dialog is not tested here, so the
// constructors return early when there is none.
void Put(qenCtlPage* page, qenControl* control) {
    page->GetDialog()->AddControl(control);
    page->AddControl(control, 0);
}

void Label(qenCtlPage* page, const char* text, const Rect16& r) {
    Put(page, new qenTextControl(page->GetDialog(), -1, 0, text, r));
}

// Returns the new field so that the caller can set it up further, as the angle field of the rib
// page does with its format.
qenFloatControl* Float(qenCtlPage* page, int32_t id, const Rect16& r) {
    auto* f = new qenFloatControl(page->GetDialog(), id, kTabStop, 0.0, r);
    Put(page, f);
    return f;
}

qenFloatControl* FloatOf(qenCtlPage* page, int32_t id) {
    return dynamic_cast<qenFloatControl*>(page->FindControl(id));
}

void Add(qenCtlPage* page, int32_t id, double value) {
    if (qenFloatControl* f = FloatOf(page, id))
        f->AddValue(value);
}

bool Changed(qenCtlPage* page, int32_t id, double* value) {
    // The value is cleared first, so it is 0.0 when the field is missing. A number that is not
    // finite counts as unchanged, which keeps infinities and NaN out of the solids.
    qenFloatControl* f = FloatOf(page, id);
    *value = 0.0;
    return f && f->GetValueOrDefault(value) && std::isfinite(*value);
}

// The final cast is part of the test: the pages cast an accepted entity to SolidClass again and
// use the result without a null check.
bool IsKind(const EntData* e, uint8_t kind) {
    return e && e->IsType(QEN_SOLID) && e->IsSubType(255) == kind &&
           dynamic_cast<const SolidClass*>(e) != nullptr;
}

double ToUnits(double inches) { return InchesToUnits(inches, -1); }
double ToInches(double units) { return UnitsToInches(units, -1); }

// The side mode of a rib whose two thicknesses lie on either side of its profile.
constexpr int16_t kTwoThicknesses = 2;

}  // namespace

// ---- ribs ---------------------------------------------------------------------------------------

qenSolRibEditPage::qenSolRibEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    const std::string thickness = IStringRef(1054).Text();
    Label(this, (thickness + " 1").c_str(), {2, 4, 69, 17});
    Float(this, kThickness1, {73, 1, 195, 24});
    Label(this, (thickness + " 2").c_str(), {2, 33, 69, 46});
    Float(this, kThickness2, {73, 30, 195, 53});
    Label(this, IStringRef(1030).Text(), {2, 62, 69, 75});
    Float(this, kAngle, {73, 59, 195, 82})->SetFormat(1);
    Label(this, IStringRef(5340).Text(), {2, 91, 69, 104});
    auto* side = new qenDropDownControl(dialog, kSide, kTabStop, {73, 88, 195, 157},
                                        nullptr, 0, 0);
    Put(this, side);
    // The texts become items numbered 1 to 3, but this page works with the zero-based position:
    // position plus 1 is the value kept in S1. The order of the texts therefore matters.
    for (uint32_t text : {5333u, 5334u, 5335u})
        side->AddItem(IStringRef(text).Text(), static_cast<int32_t>(text - 5332u));
    Put(this, new qenCheckBtnControl(dialog, kExtend, kTabStop, IStringRef(5339).Text(),
                                     {73, 113, 195, 136}));
    Label(this, IStringRef(2469).Text(), {2, 141, 69, 154});
    Float(this, kDirX, {73, 138, 195, 161});
    Label(this, IStringRef(151).Text(), {2, 166, 69, 179});
    Float(this, kDirY, {73, 163, 195, 186});
    Label(this, IStringRef(152).Text(), {2, 191, 69, 204});
    Float(this, kDirZ, {73, 188, 195, 211});
}

qenSolRibEditPage::~qenSolRibEditPage() = default;

bool qenSolRibEditPage::IsRib(const EntData* e) { return IsKind(e, SOLID_KIND_RIB); }

// The two loaded values are what Apply compares the controls with. -1 stands for no side selected.
void qenSolRibEditPage::Reset() {
    qenSolidEditPage::Reset();
    loadedSide_ = -1;
    loadedExtend_ = 0;
}

// Returns the zero-based position, or -1 if there is no control or no selection. The const_cast is
// there because FindControl is called on a non-const page; nothing is modified.
int16_t qenSolRibEditPage::SelectedSide() const {
    auto* side = dynamic_cast<qenDropDownControl*>(const_cast<qenSolRibEditPage*>(this)->FindControl(kSide));
    int16_t index = -1;
    if (!side || !side->GetCurSel(&index, nullptr, 0))
        return -1;
    return index;
}

// Position 1 is side mode 2, the only one that uses a second thickness. Any other position,
// including -1, disables the field.
void qenSolRibEditPage::EnableSecond(int16_t index) {
    if (qenDialog* dialog = GetDialog())
        dialog->EnableItem(kThickness2, index == kTwoThicknesses - 1 ? 1 : 0);
}

int16_t qenSolRibEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    if (!applicable || !IsRib(e))
        return Refuse();
    auto* s = dynamic_cast<SolidClass*>(e);
    Add(this, kThickness1, ToUnits(s->Dim[0]));
    // The mode decides the meaning of the slots: with two thicknesses the angle sits in Dim[2]
    // behind the second thickness, otherwise it sits in Dim[1]. Apply must use the same layout.
    if (s->S1 == kTwoThicknesses) {
        Add(this, kThickness2, ToUnits(s->Dim[1]));
        Add(this, kAngle, s->Dim[2]);
    } else {
        Add(this, kAngle, s->Dim[1]);
        Add(this, kThickness2, s->Dim[2]);
    }
    // The drop-down and the check box show the last accepted rib.
    if (auto* side = dynamic_cast<qenDropDownControl*>(FindControl(kSide))) {
        // A side outside 1 to 3 clears the selection. The loaded value is then read back from the
        // control, so Apply compares against what is really shown there.
        side->SetCurSel(s->S1 >= 1 && s->S1 <= 3 ? static_cast<int16_t>(s->S1 - 1) : -1);
        loadedSide_ = SelectedSide();
    }
    if (auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(kExtend))) {
        box->SetCheck(s->S3 == 1 ? 1 : 0);
        loadedExtend_ = box->IsChecked() ? 1 : 0;
    }
    Add(this, kDirX, s->XAxis.x);
    Add(this, kDirY, s->XAxis.y);
    Add(this, kDirZ, s->XAxis.z);
    List(e);
    return 1;
}

// The second thickness is enabled from the loaded side here, while Activate and HandleItem use the
// current selection, which the user may have changed since.
int16_t qenSolRibEditPage::Load() {
    const int16_t base = qenSolidEditPage::Load();
    EnableSecond(static_cast<int16_t>(loadedSide_));
    return base;
}

void qenSolRibEditPage::Activate(int16_t show, int16_t focus) {
    qenSolidEditPage::Activate(show, focus);
    if (show)
        EnableSecond(SelectedSide());
}

// A new side only switches the second thickness field on or off; the ribs stay as they are until
// Apply. Other items and events are left unhandled.
void qenSolRibEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event || id != kSide || event->reason != kEvSelChange)
        return;
    EnableSecond(SelectedSide());
    event->handled = 1;
}

void qenSolRibEditPage::Apply() {
    double t1 = 0.0, t2 = 0.0, angle = 0.0;
    const bool newT1 = Changed(this, kThickness1, &t1);
    const bool newT2 = Changed(this, kThickness2, &t2);
    t1 = ToInches(t1);
    t2 = ToInches(t2);
    const int16_t index = SelectedSide();
    // With several ribs the drop-down shows the last one's side. Unless the user picks another,
    // this stays false and ribs with differing sides keep their own; once picked, the new side
    // goes to all of them. The check box works the same way.
    const bool newSide = index >= 0 && index != loadedSide_;
    auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(kExtend));
    const int16_t extend = box && box->IsChecked() ? 1 : 0;
    const bool newExtend = box && extend != loadedExtend_;
    const bool newAngle = Changed(this, kAngle, &angle);
    double dir[3] = {0.0, 0.0, 0.0};
    bool newDir[3] = {false, false, false};
    const int32_t dirIds[3] = {kDirX, kDirY, kDirZ};
    for (int k = 0; k < 3; ++k)
        newDir[k] = Changed(this, dirIds[k], &dir[k]);
    const bool anyDir = newDir[0] || newDir[1] || newDir[2];
    if (!newT1 && !newT2 && !newSide && !newExtend && !newAngle && !anyDir)
        return;
    for (EntData* e : LiveEntities()) {
        if (!IsRib(e))
            continue;
        auto* s = dynamic_cast<SolidClass*>(e);
        s->UndoAction(6, 0);
        bool written = false;
        // Writes one number if its field changed and it differs from the stored one, and notes
        // that the rib was written to.
        const auto put = [&](bool changed, double value, double* into) {
            if (changed && DblNotEqual(value, *into)) {
                *into = value;
                written = true;
            }
        };
        // The side is written before the numbers because the test of S1 further down chooses their
        // slots. An angle typed together with a switch to mode 2 thus goes into Dim[2], not
        // Dim[1].
        if (newSide && s->S1 != index + 1) {
            s->S1 = static_cast<int16_t>(index + 1);
            written = true;
        }
        if (newExtend && s->S3 != extend) {
            s->S3 = extend;
            written = true;
        }
        put(newT1, t1, &s->Dim[0]);
        if (s->S1 == kTwoThicknesses) {
            put(newT2, t2, &s->Dim[1]);
            put(newAngle, angle, &s->Dim[2]);
        } else {
            // The second thickness has no slot in this mode, so a value typed for it is dropped.
            put(newAngle, angle, &s->Dim[1]);
        }
        if (anyDir) {
            // Typed components replace those of the rib's own axis and the others stay. The result
            // is stored as it is, without normalising: typing 2 for x on (0, 0, 1) gives (2, 0,
            // 1).
            Pt3D d = s->XAxis;
            if (newDir[0])
                d.x = dir[0];
            if (newDir[1])
                d.y = dir[1];
            if (newDir[2])
                d.z = dir[2];
            if (std::fabs(d.x - s->XAxis.x) >= kSameDirection ||
                std::fabs(d.y - s->XAxis.y) >= kSameDirection ||
                std::fabs(d.z - s->XAxis.z) >= kSameDirection) {
                s->XAxis = d;
                written = true;
            }
        }
        if (written)
            LinkMgr::PropagateChange(1, s);
    }
}

// ---- sketches -----------------------------------------------------------------------------------

qenSolSketchEditPage::qenSolSketchEditPage(qenEntEditDlgC* palette, const char* title,
                                           int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    if (!GetDialog())
        return;
    Label(this, IStringRef(2453).Text(), {2, 9, 62, 22});
    Float(this, kOffset, {68, 6, 194, 29});
}

qenSolSketchEditPage::~qenSolSketchEditPage() = default;

bool qenSolSketchEditPage::IsSketch(const EntData* e) { return IsKind(e, SOLID_KIND_SKETCH); }

int16_t qenSolSketchEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    if (!applicable || !IsSketch(e))
        return Refuse();
    // The cast needs no check because IsSketch has just made the same one. The offset is kept in
    // inches in Dim[2] and shown in document units.
    Add(this, kOffset, ToUnits(dynamic_cast<SolidClass*>(e)->Dim[2]));
    List(e);
    return 1;
}

void qenSolSketchEditPage::Apply() {
    double typed = 0.0;
    // An untouched field ends here, before any sketch is recorded for undo. A selection with
    // differing offsets therefore keeps them until a number is typed, which then goes to every
    // live sketch.
    if (!Changed(this, kOffset, &typed))
        return;
    const double value = ToInches(typed);
    for (EntData* e : LiveEntities()) {
        if (!IsSketch(e))
            continue;
        auto* s = dynamic_cast<SolidClass*>(e);
        s->UndoAction(6, 0);
        // A sketch already at this offset is recorded for undo but neither rewritten nor reported
        // as changed, so nothing is passed on for it.
        if (DblNotEqual(value, s->Dim[2])) {
            s->Dim[2] = value;
            LinkMgr::PropagateChange(1, s);
        }
    }
}
