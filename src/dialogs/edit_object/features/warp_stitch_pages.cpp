// The bend, twist, stretch and stitch pages of the Edit Object palette: one table of numbers per
// page drives the shared construction, Accept, Load and Apply. The rebuild of each feature reads
// the new numbers when the palette regenerates.
#include "dialogs/edit_object/features/warp_stitch_pages.h"

#include "base/istring.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/ent_edit_page.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "solids/features/other_regen.h"
#include "solids/solid_class.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"

namespace {

constexpr uint32_t kTabStop = 0x10000000u;

//   id    label  fixed   label rectangle     field rectangle     dim  length
constexpr SolValueRow kBendRows[] = {
    {qenSolBendEditPage::kRadius, 67, nullptr, {8, 9, 62, 22}, {68, 6, 194, 29}, 0, true},
    {qenSolBendEditPage::kAngle, 623, nullptr, {8, 34, 62, 46}, {68, 30, 194, 53}, 1, false},
};
constexpr SolValueRow kTwistRows[] = {
    {qenSolTwistEditPage::kStartAngle, 2117, nullptr, {8, 9, 62, 22}, {68, 6, 194, 29}, 0, false},
    {qenSolTwistEditPage::kEndAngle, 2118, nullptr, {8, 34, 62, 47}, {68, 30, 194, 53}, 1, false},
};
constexpr SolValueRow kStretchRows[] = {
    {qenSolStretchEditPage::kDistance, 4322, nullptr, {8, 9, 62, 22}, {68, 6, 194, 29}, 1, true},
};
constexpr SolValueRow kStitchRows[] = {
    {qenSolStitchEditPage::kStitchTol, 0, "Stitch Tol", {8, 9, 62, 22}, {68, 6, 194, 29}, 0, true},
    {qenSolStitchEditPage::kHealTol, 0, "Heal Tol", {8, 34, 62, 46}, {68, 30, 194, 53}, 2, false},
};

template <size_t N>
constexpr int32_t Count(const SolValueRow (&)[N]) {
    return static_cast<int32_t>(N);
}

void Put(qenCtlPage* page, qenControl* control) {
    page->GetDialog()->AddControl(control);
    page->AddControl(control, 0);
}

bool IsKind(const EntData* e, uint8_t kind) {
    return e && e->IsType(QEN_SOLID) && e->IsSubType(255) == kind &&
           dynamic_cast<const SolidClass*>(e) != nullptr;
}

}  // namespace

// ---- the shared page ----------------------------------------------------------------------------

qenSolValuesEditPage::qenSolValuesEditPage(qenEntEditDlgC* palette, int32_t kindId,
                                           const char* title, int32_t flags,
                                           const SolValueRow* rows, int32_t rowCount,
                                           KindTest isKind)
    : qenSolidEditPage(palette, kindId, title, flags), isKind_(isKind), rows_(rows, rows + rowCount) {
    values_.resize(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        EntEditValueField& f = values_[i];
        f.kind = rows_[i].length ? EntEditValueField::Kind::Length : EntEditValueField::Kind::Plain;
        // A field the solids differ in holds no number a user could type, so any typed number
        // (0 too) is a change.
        f.placeholder = kXYZMixed;
    }
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    for (const SolValueRow& row : rows_) {
        const char* label = row.label ? IStringRef(row.label).Text() : row.fixedLabel;
        Put(this, new qenTextControl(dialog, -1, 0, label ? label : "", row.labelRect));
        Put(this, new qenEditControl(dialog, row.id, kTabStop, "", row.fieldRect));
    }
}

qenSolValuesEditPage::~qenSolValuesEditPage() = default;

void qenSolValuesEditPage::Reset() {
    qenSolidEditPage::Reset();
    for (EntEditValueField& f : values_)
        f.Clear();
}

int16_t qenSolValuesEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    if (!applicable || !isKind_ || !isKind_(e))
        return Refuse();
    const auto* solid = dynamic_cast<const SolidClass*>(e);
    for (size_t i = 0; i < rows_.size(); ++i)
        values_[i].Add(solid->Dim[rows_[i].dim]);
    List(e);
    return 1;
}

int16_t qenSolValuesEditPage::Load() {
    const int16_t base = qenSolidEditPage::Load();
    if (!base)
        return base;
    for (size_t i = 0; i < rows_.size(); ++i)
        values_[i].Show(FindControl(rows_[i].id));
    return base;
}

void qenSolValuesEditPage::Apply() {
    bool any = false;
    for (size_t i = 0; i < rows_.size(); ++i)
        any = values_[i].Read(FindControl(rows_[i].id)) || any;
    if (!any)
        return;
    for (EntData* e : LiveEntities()) {
        if (!isKind_(e))
            continue;
        auto* solid = dynamic_cast<SolidClass*>(e);
        solid->UndoAction(6, 0);
        for (size_t i = 0; i < rows_.size(); ++i)
            if (!values_[i].flag)
                solid->Dim[rows_[i].dim] = values_[i].value;
        LinkMgr::PropagateChange(1, solid);
    }
}

// ---- the pages ----------------------------------------------------------------------------------

qenSolBendEditPage::qenSolBendEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenSolValuesEditPage(palette, kKindId, title, flags, kBendRows, Count(kBendRows), &IsBend) {}

bool qenSolBendEditPage::IsBend(const EntData* e) { return IsKind(e, SOLID_KIND_BEND); }

qenSolTwistEditPage::qenSolTwistEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenSolValuesEditPage(palette, kKindId, title, flags, kTwistRows, Count(kTwistRows),
                           &IsTwist) {}

bool qenSolTwistEditPage::IsTwist(const EntData* e) { return IsKind(e, SOLID_KIND_TWIST); }

qenSolStretchEditPage::qenSolStretchEditPage(qenEntEditDlgC* palette, const char* title,
                                             int32_t flags)
    : qenSolValuesEditPage(palette, kKindId, title, flags, kStretchRows, Count(kStretchRows),
                           &IsStretch) {}

bool qenSolStretchEditPage::IsStretch(const EntData* e) { return IsKind(e, SOLID_KIND_STRETCH); }

qenSolStitchEditPage::qenSolStitchEditPage(qenEntEditDlgC* palette, const char* title,
                                           int32_t flags)
    : qenSolValuesEditPage(palette, kKindId, title, flags, kStitchRows, Count(kStitchRows),
                           &IsStitch) {}

bool qenSolStitchEditPage::IsStitch(const EntData* e) { return IsKind(e, SOLID_KIND_STITCHED); }
