// The translation, rotation, scale and mirror pages of transformed copies: the fields they
// show from the copy's stored transform and how Apply hands the edited transform to the link.
#include "dialogs/edit_object/ent_edit_instance_pages.h"

#include <cmath>

#include "base/document_units.h"
#include "base/istring.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "model/xform_copy_link.h"
#include "shell/window_table.h"
#include "solids/features/pattern_regen.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"

namespace {

// Directions no longer than this have no usable direction, and scale factors smaller than this in
// size count as zero.
constexpr double kZero = 1e-8;

bool IsTransformedCopy(EntData* e) {
    if (!e)
        return false;
    // Called with 255, IsSubType gives back the subtype itself, so one call serves both
    // comparisons.
    const int16_t kind = e->IsSubType(255);
    if (e->IsType(QEN_SOLID))
        return kind == kXformCopySolidKind || kind == SOLID_KIND_ARRAY_COPY;
    return e->IsType(QEN_ASURFACE) && kind == kXformCopySurfaceKind;
}

// The copy's mode word: set when it was made by a scale with unequal factors.
int16_t NonUniformFlag(EntData* e) {
    if (auto* s = dynamic_cast<SolidClass*>(e))
        return s->S1;
    if (auto* a = dynamic_cast<ASurfClass*>(e))
        return a->OptionValue[0];
    // Anything else counts as uniform, so the scale page shows a single factor for it.
    return 0;
}

// Hands the edit to the link: the stored transform S becomes S x old^-1 x new, so the part of
// S the page shows (old) is replaced by the edited one and anything composed before it stays.
// The given matrix carries the new descriptor, which the link keeps.
bool StoreReplacing(EntData* copy, const Matrix3D& oldPart, const Matrix3D& newPart) {
    // With an old scale of 2 and a new one of 3 about the origin, step is 1/2 x 3 = 1.5, and a
    // stored 2 becomes 2 x 1.5 = 3.
    Matrix3D inverse;
    // An old part without an inverse leaves the link untouched; the callers then skip
    // PropagateChange.
    if (!Matrix3DInverse(&oldPart, &inverse))
        return false;
    Matrix3D step = Matrix3DMultiply(&inverse, &newPart);
    // The descriptor has to describe the edited transform (the 3 of the example, not the 1.5),
    // because Accept and Fill read the type, angle, axis and origin back from the stored matrix.
    step.SetType(newPart.GetType());
    step.SetScale(newPart.GetScale());
    step.SetAngle(newPart.GetAngle());
    step.SetXAxis(newPart.GetXAxis());
    step.SetYAxis(newPart.GetYAxis());
    step.SetOrigin(newPart.GetOrigin());
    return XformCopy_Update(copy, &step) != 0;
}

// The copy's undo data. A solid of kind 220 records its links with its data; an array copy
// (kind 248) does not, so the link that holds the transform is recorded here.
void RecordUndo(EntData* copy) {
    // This has to run before the link is updated, so that what is recorded is the state before the
    // edit.
    copy->UndoAction(6, 0);
    if (copy->IsType(QEN_SOLID) && copy->IsSubType(255) == SOLID_KIND_ARRAY_COPY)
        if (UndoList* undo = DocUndo())
            undo->SaveLinks(copy);
}

// Scales p to length 1 and reports through ok whether that was possible: (0, 0, 4) gives (0, 0,
// 1). A zero vector, or one whose length is NaN or infinite, sets ok to false and comes back
// unchanged, so test ok before using the result.
Pt3D Normalised(Pt3D p, bool* ok) {
    const double length = p.Length();
    *ok = length > kZero && std::isfinite(length);
    return *ok ? p * (1.0 / length) : p;
}

}  // namespace

Matrix3D InstEdit_ScaleAbout(const Pt3D& c, double sx, double sy, double sz) {
    Matrix3D m;
    m.m[0][0] = sx;
    m.m[1][1] = sy;
    m.m[2][2] = sz;
    // Points are row vectors, so the last row is the translation, chosen to keep the centre in
    // place. With c.x = 10 and sx = 2 it is 10 x (1 - 2) = -10, and x = 10 maps to 20 - 10 = 10.
    m.m[3][0] = c.x * (1.0 - sx);
    m.m[3][1] = c.y * (1.0 - sy);
    m.m[3][2] = c.z * (1.0 - sz);
    m.SetType(MATRIX_SCALE);
    // The descriptor gets the x factor alone; the scale page reads all three factors from the
    // matrix diagonal.
    m.SetScale(sx);
    m.SetOrigin(c);
    return m;
}

// The normal must have length 1, or the matrix is no reflection: n = (0, 0, 2) would give a z term
// of 1 - 2 x 4 = -7 in place of -1. The mirror page normalises before it calls this.
Matrix3D InstEdit_MirrorIn(const Pt3D& p, Pt3D n) {
    Matrix3D m;
    const double v[3] = {n.x, n.y, n.z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = (i == j ? 1.0 : 0.0) - 2.0 * v[i] * v[j];
    // Shifts the reflection from the plane through the origin to the one through p. For p = (0, 0,
    // 5) and n = (0, 0, 1), k is 10 and z = 1 maps to -1 + 10 = 9, as far above z = 5 as it was
    // below.
    const double k = 2.0 * (p.x * n.x + p.y * n.y + p.z * n.z);
    for (int j = 0; j < 3; ++j)
        m.m[3][j] = k * v[j];
    m.SetType(MATRIX_MIRROR);
    m.SetOrigin(p);
    m.SetXAxis(n);
    return m;
}

// ---- the shared part ----------------------------------------------------------------------------

qenInstEditPage::qenInstEditPage(qenEntEditDlgC* palette, int32_t kindId, const char* title,
                                 int32_t flags, int16_t matrixKind)
    : qenEntEditCtlPage(palette, kindId, title, flags), matrixKind_(matrixKind) {}

qenInstEditPage::~qenInstEditPage() = default;

// An entity already listed gives 0 without going through Refuse, so two picked faces of one copy
// do not count as a second entity.
int16_t qenInstEditPage::CanEdit(SelectSet* selection, int32_t index) {
    EntData* entity = EntEdit_EditableEntity(Palette(), selection, index);
    if (!entity || Lists(entity))
        return 0;
    return Accept(entity);
}

// The accepted copy supplies the whole page: its transform goes to matrix_, Fill shows matrix_ in
// the fields, and Apply later measures the edits against matrix_.
int16_t qenInstEditPage::Accept(EntData* e) {
    if (!applicable || ListedCount() > 0 || !IsTransformedCopy(e))
        return Refuse();
    Matrix3D stored;
    // The type code of the stored transform selects the page: a rotated copy is refused by the
    // translation, scale and mirror pages.
    if (!XformCopy_GetMatrix(e, &stored) || stored.GetType() != matrixKind_)
        return Refuse();
    // Set before Fill, which reads the values to show from here.
    matrix_ = stored;
    Fill(e);
    List(e);
    return 1;
}

// Refreshes the numeric fields so that the values added by Fill appear, then gives 0 unless one
// copy is listed, even if the base load succeeded.
int16_t qenInstEditPage::Load() {
    const int16_t base = qenEntEditCtlPage::Load();
    for (qenControl* c : Controls())
        if (auto* f = dynamic_cast<qenFloatControl*>(c))
            f->Refresh();
    return base && ListedCount() == 1 ? base : 0;
}

// Fill adds values to the fields, so those left by an earlier selection have to go before the next
// Accept.
void qenInstEditPage::Reset() {
    qenEntEditCtlPage::Reset();
    for (qenControl* c : Controls())
        if (auto* f = dynamic_cast<qenFloatControl*>(c))
            f->Reset();
    matrix_.Init();
}

// Asks for the live entities on each call. With none or several the result is null, and each Apply
// returns before it records undo.
EntData* qenInstEditPage::Copy() {
    std::vector<EntData*> live = LiveEntities();
    return live.size() == 1 ? live[0] : nullptr;
}

// Null when the id has no control or its control is not a numeric field; callers test for it.
qenFloatControl* qenInstEditPage::Number(int32_t id) const {
    return dynamic_cast<qenFloatControl*>(FindControl(id));
}

// Each control is given to the dialog and then to the page. The rows are read during the call
// alone, so the constructors can pass local arrays. Without a dialog no controls are made.
void qenInstEditPage::AddRows(const Row* rows, int32_t count, int32_t angleField) {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    for (int32_t i = 0; i < count; ++i) {
        const Row& r = rows[i];
        qenControl* label =
            new qenTextControl(dialog, r.labelId, 0, IStringRef(r.text).Text(), r.label);
        dialog->AddControl(label);
        AddControl(label, 0);
        auto* field = new qenFloatControl(dialog, r.fieldId, 0x10000000u, 0.0, r.field);
        // An angleField of 0 matches no row, which is how the pages without an angle call this.
        if (r.fieldId == angleField)
            field->SetFormat(1);
        dialog->AddControl(field);
        AddControl(field, 0);
    }
}

// One inch shows as 25.4 in a millimetre document. ReadPoint converts the other way, so the
// transform itself stays in inches.
void qenInstEditPage::ShowLength(int32_t id, double inches) {
    ShowPlain(id, InchesToUnits(inches, -1));
}

void qenInstEditPage::ShowPlain(int32_t id, double value) {
    if (qenFloatControl* f = Number(id))
        f->AddValue(value);
}

// A component whose field was not edited keeps what the caller put there, so the point must come
// in holding the stored values: (1, 2, 3) with y alone edited to 5 inches becomes (1, 5, 3).
bool qenInstEditPage::ReadPoint(const int32_t ids[3], Pt3D* point) const {
    double* axes[3] = {&point->x, &point->y, &point->z};
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        double typed = 0.0;
        qenFloatControl* f = Number(ids[i]);
        if (f && f->GetValueOrDefault(&typed)) {
            *axes[i] = UnitsToInches(typed, -1);
            changed = true;
        }
    }
    return changed;
}

void qenInstEditPage::RefuseInput() {
    Palette()->MessageBox(1, IStringRef(2387).Text(), IStringRef(2388).Text());
}

// ---- translation --------------------------------------------------------------------------------

qenInstTransEditPage::qenInstTransEditPage(qenEntEditDlgC* palette, const char* title,
                                           int32_t flags)
    : qenInstEditPage(palette, kKindId, title, flags, MATRIX_TRANSLATION) {
    const Row rows[] = {
        {2150, 2233, {8, 14, 62, 27}, kX, {68, 11, 194, 34}},
        {2152, 151, {8, 37, 62, 50}, kY, {68, 34, 194, 57}},
        {2154, 152, {8, 60, 62, 73}, kZ, {68, 57, 194, 79}},
    };
    // The count must match the table, since AddRows receives a bare pointer and cannot tell the
    // length.
    AddRows(rows, 3, 0);
}

qenInstTransEditPage::~qenInstTransEditPage() = default;

void qenInstTransEditPage::Fill(EntData*) {
    // For a translation the descriptor's origin holds the vector itself; Apply writes it there
    // too.
    const Pt3D t = matrix_.GetOrigin();
    ShowLength(kX, t.x);
    ShowLength(kY, t.y);
    ShowLength(kZ, t.z);
}

void qenInstTransEditPage::Apply() {
    EntData* copy = Copy();
    if (!copy)
        return;
    RecordUndo(copy);
    const Pt3D stored = matrix_.GetOrigin();
    // Starts as the stored vector, so an axis that was not edited gives a difference of 0.
    Pt3D typed = stored;
    const int32_t ids[3] = {kX, kY, kZ};
    if (!ReadPoint(ids, &typed))
        return;
    // The link adds a translation to the one it stores: it is given the difference.
    const Pt3D d = typed - stored;
    // Stored (1, 0, 0) with x edited to 3 gives a step of (2, 0, 0). No inverse is needed, so this
    // page does without StoreReplacing.
    Matrix3D step;
    step.Translate(d.x, d.y, d.z);
    step.SetOrigin(d);
    step.SetType(MATRIX_TRANSLATION);
    if (XformCopy_Update(copy, &step))
        LinkMgr::PropagateChange(1, copy);
    RedrawAllWindows(1);
}

// ---- rotation -----------------------------------------------------------------------------------

qenInstRotateEditPage::qenInstRotateEditPage(qenEntEditDlgC* palette, const char* title,
                                             int32_t flags)
    : qenInstEditPage(palette, kKindId, title, flags, MATRIX_ROTATION) {
    const Row rows[] = {
        {2300, 623, {5, 16, 62, 29}, kAngle, {68, 11, 194, 34}},
        {2302, 2230, {8, 55, 62, 68}, kPointX, {68, 51, 194, 74}},
        {2304, 135, {8, 77, 62, 90}, kPointY, {68, 74, 194, 97}},
        {2306, 136, {8, 100, 62, 113}, kPointZ, {68, 97, 194, 119}},
        {2308, 2232, {8, 140, 62, 153}, kAxisX, {68, 137, 194, 160}},
        {2310, 151, {8, 163, 62, 176}, kAxisY, {68, 160, 194, 183}},
        {2312, 152, {8, 186, 62, 199}, kAxisZ, {68, 183, 194, 205}},
    };
    AddRows(rows, 7, kAngle);
}

qenInstRotateEditPage::~qenInstRotateEditPage() = default;

void qenInstRotateEditPage::Fill(EntData*) {
    // The angle is no length and is shown without unit conversion. The axis components below are
    // converted like lengths, and ReadPoint reverses that in Apply.
    ShowPlain(kAngle, matrix_.GetAngle());
    const Pt3D o = matrix_.GetOrigin();
    const Pt3D a = matrix_.GetXAxis();
    ShowLength(kPointX, o.x);
    ShowLength(kPointY, o.y);
    ShowLength(kPointZ, o.z);
    ShowLength(kAxisX, a.x);
    ShowLength(kAxisY, a.y);
    ShowLength(kAxisZ, a.z);
}

// Builds two complete rotations, one from the stored descriptor and one from the edited values,
// and lets StoreReplacing exchange them. Nothing is stored if no field was edited or the axis has
// no direction.
void qenInstRotateEditPage::Apply() {
    EntData* copy = Copy();
    if (!copy)
        return;
    RecordUndo(copy);
    double angle = matrix_.GetAngle();
    bool changed = false;
    if (qenFloatControl* f = Number(kAngle); f && f->GetValueOrDefault(&angle))
        changed = true;
    Pt3D origin = matrix_.GetOrigin();
    const int32_t pointIds[3] = {kPointX, kPointY, kPointZ};
    // ReadPoint stands before || changed so that it runs even after an angle edit; the other way
    // round it would be skipped and the typed point lost.
    changed = ReadPoint(pointIds, &origin) || changed;
    Pt3D axis = matrix_.GetXAxis();
    const int32_t axisIds[3] = {kAxisX, kAxisY, kAxisZ};
    changed = ReadPoint(axisIds, &axis) || changed;
    if (!changed)
        return;
    bool axisOk = false;
    // The check alone is wanted here; the unit vector is dropped because the axis is kept as
    // typed.
    Normalised(axis, &axisOk);
    if (!axisOk) {
        RefuseInput();
        return;
    }
    Matrix3D oldPart, newPart;
    // The old part comes from matrix_ and not from the edited values, since its inverse has to
    // cancel what the link stores now.
    const Pt3D oldOrigin = matrix_.GetOrigin();
    MakeAxisRotation(&oldOrigin, matrix_.GetXAxis(), matrix_.GetAngle(), &oldPart);
    MakeAxisRotation(&origin, axis, angle, &newPart);
    // The descriptor keeps the axis as typed.
    newPart.SetXAxis(axis);
    if (StoreReplacing(copy, oldPart, newPart))
        LinkMgr::PropagateChange(1, copy);
    RedrawAllWindows(1);
}

// ---- scale --------------------------------------------------------------------------------------

qenInstScaleEditPage::qenInstScaleEditPage(qenEntEditDlgC* palette, const char* title,
                                           int32_t flags)
    : qenInstEditPage(palette, kKindId, title, flags, MATRIX_SCALE) {
    const Row rows[] = {
        {kFactorLabel, 1243, {5, 15, 62, 28}, kX, {68, 11, 194, 34}},
        {kYLabel, 135, {8, 38, 62, 51}, kY, {68, 34, 194, 57}},
        {kZLabel, 136, {8, 61, 62, 74}, kZ, {68, 57, 194, 80}},
        {2206, 2230, {8, 101, 62, 114}, kOriginX, {68, 97, 194, 120}},
        {2208, 135, {8, 123, 62, 136}, kOriginY, {68, 120, 194, 143}},
        {2210, 136, {8, 146, 62, 159}, kOriginZ, {68, 143, 194, 165}},
    };
    AddRows(rows, 6, 0);
}

qenInstScaleEditPage::~qenInstScaleEditPage() = default;

// Both members describe the copy shown last; these defaults stand until Fill reads the next one.
void qenInstScaleEditPage::Reset() {
    qenInstEditPage::Reset();
    uniform_ = 1;
    degenerate_ = false;
}

void qenInstScaleEditPage::Fill(EntData* copy) {
    // The copy's flag decides, not the factors: a copy made by an unequal scale keeps its three
    // fields even when they read 2, 2, 2.
    uniform_ = NonUniformFlag(copy) == 0 ? 1 : 0;
    const double f[3] = {matrix_.m[0][0], matrix_.m[1][1], matrix_.m[2][2]};
    degenerate_ = false;
    // One bad factor is enough to block editing, because the old scale is inverted as a whole.
    for (double v : f)
        if (!std::isfinite(v) || std::fabs(v) < kZero)
            degenerate_ = true;
    ShowPlain(kX, f[0]);
    ShowPlain(kY, f[1]);
    ShowPlain(kZ, f[2]);
    const Pt3D o = matrix_.GetOrigin();
    ShowLength(kOriginX, o.x);
    ShowLength(kOriginY, o.y);
    ShowLength(kOriginZ, o.z);
}

// The base call comes first so that the hiding and disabling below are applied last. A uniform
// copy shows one factor row under its own label text, and a degenerate one has its factor fields
// disabled.
void qenInstScaleEditPage::Activate(int16_t show, int16_t focus) {
    qenInstEditPage::Activate(show, focus);
    qenDialog* dialog = GetDialog();
    if (!show || !dialog)
        return;
    dialog->SetItemText(kFactorLabel, IStringRef(uniform_ ? 873 : 1243).Text());
    for (int32_t id : {static_cast<int32_t>(kYLabel), static_cast<int32_t>(kY),
                       static_cast<int32_t>(kZLabel), static_cast<int32_t>(kZ)})
        dialog->ShowItem(id, uniform_ ? 0 : 1);
    for (int32_t id : {static_cast<int32_t>(kX), static_cast<int32_t>(kY),
                       static_cast<int32_t>(kZ)})
        dialog->EnableItem(id, degenerate_ ? 0 : 1);
}

void qenInstScaleEditPage::Apply() {
    EntData* copy = Copy();
    if (!copy)
        return;
    RecordUndo(copy);
    if (degenerate_) {
        RefuseInput();
        return;
    }
    double factors[3] = {matrix_.m[0][0], matrix_.m[1][1], matrix_.m[2][2]};
    const double stored[3] = {factors[0], factors[1], factors[2]};
    bool valid = true;
    bool changed = false;
    // An absent or unedited field leaves the factor alone. A typed 0 clears valid and is not
    // taken, while a negative factor such as -1 passes.
    auto read = [&](int32_t id, int i) {
        double typed = 0.0;
        qenFloatControl* f = Number(id);
        if (!f || !f->GetValueOrDefault(&typed))
            return;
        if (std::fabs(typed) < kZero)
            valid = false;
        else
            factors[i] = typed, changed = true;
    };
    read(kX, 0);
    // A uniform copy uses the x factor on each axis, so typing 3 gives 3, 3, 3.
    if (uniform_) {
        factors[1] = factors[2] = factors[0];
    } else if (valid) {
        read(kY, 1);
        if (valid)
            read(kZ, 2);
    }
    if (!valid) {
        RefuseInput();
        return;
    }
    Pt3D origin = matrix_.GetOrigin();
    const int32_t originIds[3] = {kOriginX, kOriginY, kOriginZ};
    // Moving the centre alone is an edit as well: the same factors about another centre put the
    // copy in another place.
    changed = ReadPoint(originIds, &origin) || changed;
    if (!changed)
        return;
    const Matrix3D oldPart =
        InstEdit_ScaleAbout(matrix_.GetOrigin(), stored[0], stored[1], stored[2]);
    const Matrix3D newPart = InstEdit_ScaleAbout(origin, factors[0], factors[1], factors[2]);
    if (StoreReplacing(copy, oldPart, newPart))
        LinkMgr::PropagateChange(1, copy);
    RedrawAllWindows(1);
}

// ---- mirror -------------------------------------------------------------------------------------

qenInstMirrorEditPage::qenInstMirrorEditPage(qenEntEditDlgC* palette, const char* title,
                                             int32_t flags)
    : qenInstEditPage(palette, kKindId, title, flags, MATRIX_MIRROR) {
    const Row rows[] = {
        {2250, 2230, {8, 15, 62, 28}, kPointX, {68, 11, 194, 34}},
        {2252, 135, {8, 37, 62, 50}, kPointY, {68, 34, 194, 57}},
        {2254, 136, {8, 60, 62, 73}, kPointZ, {68, 57, 194, 79}},
        {2256, 2231, {8, 100, 62, 113}, kNormalX, {68, 97, 194, 120}},
        {2258, 151, {8, 123, 62, 136}, kNormalY, {68, 120, 194, 143}},
        {2260, 152, {8, 146, 62, 159}, kNormalZ, {68, 143, 194, 165}},
    };
    AddRows(rows, 6, 0);
}

qenInstMirrorEditPage::~qenInstMirrorEditPage() = default;

void qenInstMirrorEditPage::Fill(EntData*) {
    const Pt3D o = matrix_.GetOrigin();
    // For a mirror the descriptor's x axis holds the plane's normal, where InstEdit_MirrorIn puts
    // it.
    const Pt3D n = matrix_.GetXAxis();
    ShowLength(kPointX, o.x);
    ShowLength(kPointY, o.y);
    ShowLength(kPointZ, o.z);
    ShowLength(kNormalX, n.x);
    ShowLength(kNormalY, n.y);
    ShowLength(kNormalZ, n.z);
}

void qenInstMirrorEditPage::Apply() {
    EntData* copy = Copy();
    if (!copy)
        return;
    RecordUndo(copy);
    Pt3D origin = matrix_.GetOrigin();
    const int32_t pointIds[3] = {kPointX, kPointY, kPointZ};
    bool changed = ReadPoint(pointIds, &origin);
    Pt3D normal = matrix_.GetXAxis();
    const int32_t normalIds[3] = {kNormalX, kNormalY, kNormalZ};
    changed = ReadPoint(normalIds, &normal) || changed;
    if (!changed)
        return;
    bool newOk = false, oldOk = false;
    const Pt3D unit = Normalised(normal, &newOk);
    // The stored normal can have a length other than 1, since the descriptor keeps it as typed, so
    // it is normalised again to rebuild the old mirror.
    const Pt3D oldUnit = Normalised(matrix_.GetXAxis(), &oldOk);
    if (!newOk || !oldOk) {
        RefuseInput();
        return;
    }
    Matrix3D newPart = InstEdit_MirrorIn(origin, unit);
    // Replaces the unit normal set by InstEdit_MirrorIn: a typed (0, 0, 2) is shown as typed next
    // time, while the matrix is built with (0, 0, 1).
    newPart.SetXAxis(normal);
    if (StoreReplacing(copy, InstEdit_MirrorIn(matrix_.GetOrigin(), oldUnit), newPart))
        LinkMgr::PropagateChange(1, copy);
    RedrawAllWindows(1);
}
