// The surface pages of the Edit Object palette, part two: drafts, curve-linked surfaces, blend
// sheets, offsets and the spline information page.
#include <cmath>
#include <limits>

#include "base/document_units.h"
#include "base/istring.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/features/surface_pages.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "kernel/spline_surf_data.h"
#include "surfaces/asurf_class.h"
#include "surfaces/spline_surface_entities.h"
#include "surfaces/surf_regen.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

constexpr uint32_t kZeroLengthText = 2505;
constexpr uint32_t kSmallRadiusText = 2507;
constexpr uint32_t kRationalText = 3043;
// Compared with the radius as the field gives it, before the conversion to inches, so the limit
// counts in the document's unit.
constexpr double kMinRadius = 1e-6;

// The first field of a page, shown and merged in the document's length unit.
void AddLength(qenFloatControl* f, double inches) {
    // A page built without a dialog has no field, and the value is then dropped. Because the field
    // merges in the document's unit, each Apply has to convert back with UnitsToInches before it
    // writes.
    if (f)
        f->AddValue(InchesToUnits(inches, -1));
}

}  // namespace

// ---- drafts -------------------------------------------------------------------------------------

qenSurfDraftEditPage::qenSurfDraftEditPage(qenEntEditDlgC* palette, const char* title,
                                           int32_t flags)
    : qenSurfEditPage(palette, kKindId, title, flags, &IsDraft) {
    if (!GetDialog())
        return;
    Label(623, {4, 4, 59, 17});
    if (qenFloatControl* angle = Float(kAngle, {65, 1, 194, 24}))
        angle->SetFormat(1);
    Label(70, {4, 33, 59, 46});
    Float(kLength, {65, 30, 194, 53});
}

bool qenSurfDraftEditPage::IsDraft(const EntData* e) { return IsSurfaceKind(e, {27}); }

// Dimension[2] of a draft holds the angle and Dimension[0] the length. Only the length depends on
// the document's unit, so the angle goes into its field unconverted.
void qenSurfDraftEditPage::Take(EntData* e) {
    auto* s = static_cast<ASurfClass*>(e);
    if (qenFloatControl* f = FloatField(kAngle))
        f->AddValue(s->Dimension[2]);
    AddLength(FloatField(kLength), s->Dimension[0]);
}

void qenSurfDraftEditPage::Reset() { qenSurfEditPage::Reset(); }

void qenSurfDraftEditPage::Apply() {
    float angle = 0.0f;
    double length = 0.0;
    qenFloatControl* angleField = FloatField(kAngle);
    qenFloatControl* lengthField = FloatField(kLength);
    // The angle is read as a float and widened when written, so 0.1 is stored as about
    // 0.1000000015; the length is read as a double.
    const bool angleChanged = angleField && angleField->GetFloat(&angle) != 0;
    const bool lengthChanged = lengthField && lengthField->GetValueOrDefault(&length) != 0;
    // Tested before the loop, so no surface is left half edited. An untouched length is not
    // tested, so the angle alone can be changed whatever the length is.
    if (lengthChanged && std::fabs(length) < 1e-8) {
        // A draft of no length: nothing of the page is written, the angle neither.
        ValueMessage(kZeroLengthText);
        return;
    }
    if (!angleChanged && !lengthChanged)
        return;
    // The result is used only under lengthChanged; otherwise no surface receives it.
    length = UnitsToInches(length, -1);
    for (ASurfClass* s : Surfaces()) {
        // The undo record comes before the writes and the propagation after them: the record has
        // to hold the old dimensions and the rebuild has to see the new ones. The other pages that
        // edit dimensions keep the same order.
        s->UndoAction(6, 0);
        if (angleChanged)
            s->Dimension[2] = static_cast<double>(angle);
        if (lengthChanged)
            s->Dimension[0] = length;
        LinkMgr::PropagateChange(1, s);
    }
    RedrawViews();
}

// ---- surfaces of linked curves ------------------------------------------------------------------

qenSurfPolyCEditPage::qenSurfPolyCEditPage(qenEntEditDlgC* palette, const char* title,
                                           int32_t flags)
    : qenSurfEditPage(palette, kKindId, title, flags, &IsPolySurface) {
    if (!GetDialog())
        return;
    Check(kShown, 2506, {4, 4, 194, 17}, false);
}

bool qenSurfPolyCEditPage::IsPolySurface(const EntData* e) {
    return IsSurfaceKind(e, {15, 26, 56, 59, 65});
}

namespace {

// Gives null both when the link is absent and when the link yields no entity, so callers need only
// one test.
EntData* DefiningCurve(EntData* surface) {
    if (!surface)
        return nullptr;
    EntData* curve = nullptr;
    // A kind added to IsPolySurface needs the position of its curve settled here too; without that
    // it is looked up as the third parent.
    const int32_t n = surface->IsSubType(255) == 59 ? 5 : 3;
    if (!LinkMgr::GetParent(surface, LINK_POLY_SURF, n, &curve))
        return nullptr;
    return curve;
}

}  // namespace

int16_t qenSurfPolyCEditPage::GetCurveShown(EntData* surface) {
    EntData* curve = DefiningCurve(surface);
    // A surface without the curve counts as not shown, the same as one whose curve is suppressed,
    // so Take merges both without telling them apart.
    return curve && !curve->Header.consumed ? 1 : 0;
}

int16_t qenSurfPolyCEditPage::SetCurveShown(EntData* surface, int16_t shown) {
    EntData* curve = DefiningCurve(surface);
    if (!curve)
        return 0;
    // Recorded in the palette's undo command: 5 clears the suppressed byte, 2 sets it.
    curve->UndoAction(5, shown ? 5 : 2);
    curve->Draw(shown ? 1 : 4);
    return 1;
}

void qenSurfPolyCEditPage::Take(EntData* e) {
    const int16_t shown = GetCurveShown(e);
    // Take runs before the surface is listed, so a count of 0 marks the first one, whose state
    // sets the value. Later ones can only turn the page mixed: shown, hidden, shown leaves shown_
    // at 1 and mixed_ at 1.
    if (ListedCount() == 0)
        shown_ = shown;
    else if (!mixed_ && shown != shown_)
        mixed_ = 1;
}

void qenSurfPolyCEditPage::Reset() {
    qenSurfEditPage::Reset();
    // shown_ needs no clearing, as the first Take after a reset overwrites it.
    mixed_ = 0;
}

int16_t qenSurfPolyCEditPage::Load() {
    if (!Box(kShown))
        return 0;
    const int16_t base = qenSurfEditPage::Load();
    if (!base)
        return 0;
    // For a mixed selection shown_ becomes -1 here, which no settled box state equals, so either
    // choice by the user counts as a change in Apply.
    ShowBox(kShown, mixed_, &shown_);
    return base;
}

void qenSurfPolyCEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (SettleClick(id, event, {kShown}))
        event->handled = 1;
}

void qenSurfPolyCEditPage::Apply() {
    // A box still mixed gives -1 and every curve keeps its own state.
    const int16_t state = BoxState(kShown);
    if (state < 0 || state == shown_)
        return;
    // Taken over at once, so a second Apply without another click finds nothing to do.
    shown_ = state;
    // Only the curves' display changes: the surfaces are neither recorded nor rebuilt.
    for (ASurfClass* s : Surfaces())
        SetCurveShown(s, shown_);
}

// ---- blend sheets -------------------------------------------------------------------------------

qenSurfBlendEditPage::qenSurfBlendEditPage(qenEntEditDlgC* palette, const char* title,
                                           int32_t flags)
    : qenSurfEditPage(palette, kKindId, title, flags, &IsBlend) {
    if (!GetDialog())
        return;
    Label(67, {4, 21, 52, 34});
    Float(kRadius, {56, 18, 188, 41});
}

bool qenSurfBlendEditPage::IsBlend(const EntData* e) { return IsSurfaceKind(e, {30}); }

void qenSurfBlendEditPage::Take(EntData* e) {
    AddLength(FloatField(kRadius), static_cast<ASurfClass*>(e)->Dimension[0]);
}

void qenSurfBlendEditPage::Reset() { qenSurfEditPage::Reset(); }

int16_t qenSurfBlendEditPage::Load() {
    // Without the field there is nothing to edit, and 0 is returned without loading the base.
    return FloatField(kRadius) ? qenSurfEditPage::Load() : 0;
}

void qenSurfBlendEditPage::Apply() {
    qenFloatControl* f = FloatField(kRadius);
    if (!f)
        return;
    double radius = 0.0;
    const bool changed = f->GetValueOrDefault(&radius) != 0;
    // Also an untouched radius is checked: a sheet of radius 0 is told of at every Apply.
    if (!(radius >= kMinRadius)) {
        // The negated comparison also brings a value that is not a number here, which a plain
        // radius < kMinRadius would let through to the surfaces.
        ValueMessage(kSmallRadiusText);
        return;
    }
    // A valid but unedited radius ends the Apply without an undo record or a rebuild.
    if (!changed)
        return;
    radius = UnitsToInches(radius, -1);
    for (ASurfClass* s : Surfaces()) {
        s->UndoAction(6, 0);
        s->Dimension[0] = radius;
        LinkMgr::PropagateChange(1, s);
    }
    RedrawViews();
}

// ---- offset surfaces ----------------------------------------------------------------------------

qenSurfOffsetEditPage::qenSurfOffsetEditPage(qenEntEditDlgC* palette, const char* title,
                                             int32_t flags)
    : qenSurfEditPage(palette, kKindId, title, flags, &IsOffset) {
    if (!GetDialog())
        return;
    Label(222, {4, 21, 52, 34});
    Float(kDistance, {56, 18, 188, 41});
}

bool qenSurfOffsetEditPage::IsOffset(const EntData* e) { return IsSurfaceKind(e, {223}); }

void qenSurfOffsetEditPage::Take(EntData* e) {
    AddLength(FloatField(kDistance), static_cast<ASurfClass*>(e)->Dimension[0]);
}

void qenSurfOffsetEditPage::Reset() { qenSurfEditPage::Reset(); }

int16_t qenSurfOffsetEditPage::Load() {
    return FloatField(kDistance) ? qenSurfEditPage::Load() : 0;
}

void qenSurfOffsetEditPage::Apply() {
    qenFloatControl* f = FloatField(kDistance);
    double distance = 0.0;
    // Only an edited distance passes. Zero and negative values are accepted here, unlike on the
    // blend page.
    if (!f || !f->GetValueOrDefault(&distance))
        return;
    // Dimension[0] is in inches: in a millimetre document a typed 25.4 is stored as 1.
    distance = UnitsToInches(distance, -1);
    for (ASurfClass* s : Surfaces()) {
        s->UndoAction(6, 0);
        s->Dimension[0] = distance;
        LinkMgr::PropagateChange(1, s);
    }
    RedrawViews();
}

// ---- spline information -------------------------------------------------------------------------

qenSurfFaceEditPage::qenSurfFaceEditPage(qenEntEditDlgC* palette, const char* title,
                                         int32_t flags)
    : qenSurfEditPage(palette, kKindId, title, flags, &IsSplineSurface) {
    if (!GetDialog())
        return;
    // Two groups of rows 20 apart, the second 65 below the first.
    Group(3044, {0, 4, 194, 64}, 3850);
    Group(3045, {0, 69, 194, 129}, 3857);
    struct Row {
        int32_t letter, value, rational;
        const char* name;
        int16_t top;
    };
    // Letter, value and remark have separate ids, so Accept can write the values without touching
    // the letters. A rational id of 0 means that the row gets no remark.
    const Row rows[] = {
        {3851, kDegreeU, kRationalU, "U", 24},
        {3854, kDegreeV, kRationalV, "V", 44},
        {3858, kCountU, 0, "U", 89},
        {3860, kCountV, 0, "V", 109},
    };
    qenDialog* dialog = GetDialog();
    for (const Row& r : rows) {
        const int16_t bottom = static_cast<int16_t>(r.top + 13);
        Put(new qenTextControl(dialog, r.letter, 4, r.name, {3, r.top, 23, bottom}));
        Put(new qenTextControl(dialog, r.value, 4, "", {28, r.top, 43, bottom}));
        if (r.rational)
            Put(new qenTextControl(dialog, r.rational, 0, "", {48, r.top, 191, bottom}));
    }
}

bool qenSurfFaceEditPage::IsSplineSurface(const EntData* e) {
    return IsSurfaceKind(e, {ASURF_KIND_SPLINE_DATA});
}

// Replaces the base's version because the page describes a single surface: with one already
// listed, a second is refused. The texts are filled right here, which is why Take is empty.
int16_t qenSurfFaceEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    if (!applicable || ListedCount() != 0 || !IsSplineSurface(e))
        return Refuse();
    // Listed before the spline is read, so the surface stays accepted even when the reading fails.
    List(e);
    // The record lives only for this reading; a surface whose spline cannot be read leaves
    // the texts as they were.
    SplineSurfData record;
    // Clear comes first and Free runs on both paths, so the record is released whether or not the
    // reading succeeds.
    record.Clear();
    if (GEI_DumpSplineSurface(e, &record, nullptr) == 1) {
        qenDialog* dialog = GetDialog();
        dialog->SetItemInt16(kDegreeU, record.degreeU);
        dialog->SetItemInt16(kDegreeV, record.degreeV);
        const std::string rational = IStringRef(kRationalText).Text();
        // A direction that is not rational gets an empty text, so the remark of an earlier surface
        // does not stay on the page.
        dialog->SetItemTextGetOld(kRationalU, record.rationalU ? rational.c_str() : "", nullptr, 0);
        dialog->SetItemTextGetOld(kRationalV, record.rationalV ? rational.c_str() : "", nullptr, 0);
        dialog->SetItemUInt(kCountU, static_cast<uint32_t>(record.nu));
        dialog->SetItemUInt(kCountV, static_cast<uint32_t>(record.nv));
    }
    record.Free();
    return 1;
}
