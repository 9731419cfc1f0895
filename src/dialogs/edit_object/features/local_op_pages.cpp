// The face move, thicken, offset face and deform pages of the Edit Object palette. Their numbers
// live in their fields (each field keeps the value of the first listed solid, turns mixed when a
// later one differs and reports what the user typed); the pages look their solids up by id
// whenever they write.
#include "dialogs/edit_object/features/local_op_pages.h"

#include <cmath>

#include "base/document_units.h"
#include "base/istring.h"
#include "base/numeric_helpers.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "math/pt3d.h"
#include "solids/features/feature_classes.h"
#include "solids/features/local_op_regen.h"
#include "solids/features/other_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_param.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"

namespace {

constexpr uint32_t kTabStop = 0x10000000u;
constexpr uint32_t kGroupStart = 0x20000000u;
// A direction shorter than this has no direction.
constexpr double kNoLength = 1e-14;

void Put(qenCtlPage* page, qenControl* control) {
    page->GetDialog()->AddControl(control);
    page->AddControl(control, 0);
}

void Label(qenCtlPage* page, int32_t id, uint32_t text, const Rect16& r) {
    Put(page, new qenTextControl(page->GetDialog(), id, 0, IStringRef(text).Text(), r));
}

void Float(qenCtlPage* page, int32_t id, const Rect16& r) {
    Put(page, new qenFloatControl(page->GetDialog(), id, kTabStop, 0.0, r));
}

qenFloatControl* FloatOf(qenCtlPage* page, int32_t id) {
    return dynamic_cast<qenFloatControl*>(page->FindControl(id));
}

bool IsKind(const EntData* e, uint8_t kind) {
    return e && e->IsType(QEN_SOLID) && e->IsSubType(255) == kind &&
           dynamic_cast<const SolidClass*>(e) != nullptr;
}

double ToUnits(double inches) { return InchesToUnits(inches, -1); }
double ToInches(double units) { return UnitsToInches(units, -1); }

// The field's value and whether the user changed it (an empty or unreadable field is no
// change).
bool Changed(qenCtlPage* page, int32_t id, double* value) {
    qenFloatControl* f = FloatOf(page, id);
    *value = 0.0;
    return f && f->GetValueOrDefault(value) && std::isfinite(*value);
}

// The one page of one number of a solid (dimension 1 in inches), shared by the thicken and
// offset face pages.
void AddDim1(qenCtlPage* page, int32_t id, EntData* e) {
    if (qenFloatControl* f = FloatOf(page, id))
        f->AddValue(ToUnits(dynamic_cast<SolidClass*>(e)->Dim[0]));
}

}  // namespace

// ---- face move ----------------------------------------------------------------------------------

qenSolFaceMoveEditPage::qenSolFaceMoveEditPage(qenEntEditDlgC* palette, const char* title,
                                               int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    if (!GetDialog())
        return;
    Label(this, -1, 236, {2, 4, 62, 17});
    Float(this, kDistance, {67, 1, 195, 24});
    Label(this, -1, 2469, {2, 70, 62, 83});
    Float(this, kDirX, {67, 67, 195, 89});
    Label(this, -1, 151, {2, 94, 62, 107});
    Float(this, kDirY, {67, 91, 195, 114});
    Label(this, -1, 152, {2, 118, 62, 131});
    Float(this, kDirZ, {67, 115, 195, 138});
}

qenSolFaceMoveEditPage::~qenSolFaceMoveEditPage() = default;

bool qenSolFaceMoveEditPage::IsFaceMove(const EntData* e) { return IsKind(e, SOLID_KIND_MOVE_FACE); }

void qenSolFaceMoveEditPage::Reset() { qenSolidEditPage::Reset(); }

int16_t qenSolFaceMoveEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    if (!applicable || ListedCount() > 0 || !IsFaceMove(e) || e->GetNumPts() < 2)
        return Refuse();
    Pt3D p0, p1;
    e->GetPts(&p0, 0);
    e->GetPts(&p1, 1);
    Pt3D v = p1 - p0;
    const double length = v.Length();
    if (qenFloatControl* f = FloatOf(this, kDistance))
        f->AddValue(ToUnits(length));
    v = length < kNoLength ? Pt3D(0, 0, 0) : Pt3D(v.x / length, v.y / length, v.z / length);
    const double axes[3] = {v.x, v.y, v.z};
    const int32_t ids[3] = {kDirX, kDirY, kDirZ};
    for (int k = 0; k < 3; ++k)
        if (qenFloatControl* f = FloatOf(this, ids[k]))
            f->AddValue(ToUnits(axes[k]));
    List(e);
    return 1;
}

void qenSolFaceMoveEditPage::Apply() {
    const std::vector<EntData*> live = LiveEntities();
    if (live.size() != 1 || !IsFaceMove(live[0]) || live[0]->GetNumPts() < 2)
        return;
    EntData* solid = live[0];
    // Recorded before anything is known to change, so the palette's step always holds it.
    solid->UndoAction(6, 0);
    Pt3D p0, p1;
    solid->GetPts(&p0, 0);
    solid->GetPts(&p1, 1);
    double d = (p1 - p0).Length();
    double typed = 0.0;
    bool any = false;
    if (Changed(this, kDistance, &typed)) {
        d = ToInches(typed);
        any = true;
    }
    double w[3] = {0.0, 0.0, 0.0};
    const int32_t ids[3] = {kDirX, kDirY, kDirZ};
    for (int k = 0; k < 3; ++k) {
        double v = 0.0;
        any = Changed(this, ids[k], &v) || any;
        w[k] = std::isfinite(v) ? ToInches(v) : 0.0;
    }
    if (!any)
        return;
    const Pt3D dir(w[0], w[1], w[2]);
    const Pt3D move = dir.Length() < kNoLength ? Pt3D(0, 0, 0) : Pt3DScaleToLength(dir, d);
    solid->RefPts(1) = p0 + move;
    LinkMgr::PropagateChange(1, solid);
}

// ---- thicken ------------------------------------------------------------------------------------

qenSolThickenEditPage::qenSolThickenEditPage(qenEntEditDlgC* palette, const char* title,
                                             int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    if (!GetDialog())
        return;
    Label(this, -1, 1054, {2, 4, 62, 17});
    Float(this, kThickness, {67, 1, 195, 24});
}

qenSolThickenEditPage::~qenSolThickenEditPage() = default;

bool qenSolThickenEditPage::IsThicken(const EntData* e) { return IsKind(e, SOLID_KIND_THICKEN); }

void qenSolThickenEditPage::Reset() { qenSolidEditPage::Reset(); }

int16_t qenSolThickenEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    if (!applicable || !IsThicken(e))
        return Refuse();
    AddDim1(this, kThickness, e);
    List(e);
    return 1;
}

void qenSolThickenEditPage::Apply() {
    double typed = 0.0;
    if (!Changed(this, kThickness, &typed))
        return;
    const double value = ToInches(typed);
    for (EntData* e : LiveEntities()) {
        if (!IsThicken(e))
            continue;
        e->UndoAction(6, 0);
        dynamic_cast<SolidClass*>(e)->Dim[0] = value;
        LinkMgr::PropagateChange(1, e);
    }
}

// ---- offset face --------------------------------------------------------------------------------

qenSolOffsetFacePage::qenSolOffsetFacePage(qenEntEditDlgC* palette, const char* title,
                                           int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    if (!GetDialog())
        return;
    Label(this, -1, 2453, {2, 4, 62, 17});
    Float(this, kDistance, {67, 1, 195, 24});
}

qenSolOffsetFacePage::~qenSolOffsetFacePage() = default;

bool qenSolOffsetFacePage::IsOffsetFace(const EntData* e) {
    return IsKind(e, SOLID_KIND_OFFSET_FACE);
}

void qenSolOffsetFacePage::Reset() { qenSolidEditPage::Reset(); }

int16_t qenSolOffsetFacePage::Accept(EntData* e) {
    if (!e)
        return applicable;
    if (!applicable || !IsOffsetFace(e))
        return Refuse();
    AddDim1(this, kDistance, e);
    List(e);
    return 1;
}

void qenSolOffsetFacePage::Apply() {
    double typed = 0.0;
    if (!Changed(this, kDistance, &typed))
        return;
    const double value = ToInches(typed);
    for (EntData* e : LiveEntities()) {
        if (!IsOffsetFace(e))
            continue;
        auto* solid = dynamic_cast<SolidClass*>(e);
        solid->UndoAction(6, 0);
        solid->Dim[0] = value;
        // Every face of the feature takes the new offset; the records' reference ids stay.
        std::vector<int32_t> faces;
        for (int32_t i = 0; i < solid->GetParamCount(); ++i)
            if (const SolidParam* p = solid->GetParamAt(i))
                faces.push_back(p->paramId);
        for (int32_t face : faces)
            TaperSolidClass::SetFaceParam(solid, face, -1, value);
        LinkMgr::PropagateChange(1, solid);
    }
}

// ---- deform -------------------------------------------------------------------------------------

namespace {

using D = qenSolDeformEditPage;

// The six boundary buttons with the options they stand for, in page order.
struct BoundaryRow {
    int32_t id;
    uint32_t text;
    int16_t option2;
    int16_t option4;
};
constexpr BoundaryRow kBoundaryRows[] = {
    {D::kFree, 5238, 0, 0},        {D::kHeld, 5239, 1, 0},        {D::kNeighbours1, 5240, 0, 1},
    {D::kNeighbours2, 5241, 0, 2}, {D::kNeighbours3, 5242, 0, 3}, {D::kNeighbours4, 5243, 0, 4},
};

// The largest refinement the option holds.
constexpr double kMaxRefinement = 32767.0;

qenSliderControl* SliderOf(qenCtlPage* page, int32_t id) {
    return dynamic_cast<qenSliderControl*>(page->FindControl(id));
}

}  // namespace

int32_t DeformPage_RadioForOptions(int16_t option2, int16_t option4) {
    if (option2 != 0)
        return D::kHeld;
    for (const BoundaryRow& r : kBoundaryRows)
        if (r.option2 == 0 && r.option4 == option4)
            return r.id;
    return D::kFree;
}

bool DeformPage_OptionsForRadio(int32_t radioId, int16_t* option2, int16_t* option4) {
    for (const BoundaryRow& r : kBoundaryRows)
        if (r.id == radioId) {
            *option2 = r.option2;
            *option4 = r.option4;
            return true;
        }
    *option2 = 0;
    *option4 = 0;
    return false;
}

qenSolDeformEditPage::qenSolDeformEditPage(qenEntEditDlgC* palette, const char* title,
                                           int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    const auto slider = [&](int32_t id, const Rect16& r) {
        auto* s = new qenSliderControl(dialog, id, kTabStop, r);
        s->SetRange(0.0, 100.0, 100);
        s->SetLineStep(1);
        s->SetPageStep(10);
        Put(this, s);
    };
    Label(this, kPressureLabel, 2477, {2, 4, 77, 17});
    Float(this, kPressure, {82, 1, 162, 24});
    Label(this, kAlphaLabel, 2478, {2, 29, 77, 42});
    Float(this, kAlpha, {82, 26, 132, 49});
    slider(kAlphaSlider, {134, 26, 194, 49});
    Label(this, kBetaLabel, 2479, {2, 54, 77, 67});
    Float(this, kBeta, {82, 51, 132, 74});
    slider(kBetaSlider, {134, 51, 194, 74});
    Label(this, kRefineLabel, 2111, {2, 79, 77, 92});
    Float(this, kRefine, {82, 76, 132, 99});
    slider(kRefineSlider, {134, 76, 194, 99});
    // The six buttons are one group of their own: the first starts it and takes the tab stop.
    int16_t top = 109;
    for (const BoundaryRow& r : kBoundaryRows) {
        const uint32_t style = r.id == kFree ? kTabStop | kGroupStart : 0u;
        auto* b = new qenRadioBtnControl(dialog, r.id, style, IStringRef(r.text).Text(),
                                         {2, top, 197, static_cast<int16_t>(top + 13)});
        Put(this, b);
        boundary_.Add(b);
        top = static_cast<int16_t>(top + 16);
    }
}

qenSolDeformEditPage::~qenSolDeformEditPage() = default;

bool qenSolDeformEditPage::IsDeform(const EntData* e) { return IsKind(e, SOLID_KIND_DEFORM); }

void qenSolDeformEditPage::Reset() {
    qenSolidEditPage::Reset();
    boundary_.Clear();
    for (Pair& p : pairs_)
        p.sliderWrote = false;
}

int16_t qenSolDeformEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    if (!applicable || !IsDeform(e))
        return Refuse();
    auto* s = dynamic_cast<SolidClass*>(e);
    const std::pair<int32_t, double> values[] = {
        {kPressure, s->Dim[0]}, {kAlpha, s->Dim[1]}, {kBeta, s->Dim[2]}, {kRefine, double(s->S3)}};
    for (const auto& [id, v] : values)
        if (qenFloatControl* f = FloatOf(this, id))
            f->AddValue(v);
    boundary_.AddValue(DeformPage_RadioForOptions(s->S2, s->S4));
    List(e);
    return 1;
}

void qenSolDeformEditPage::MoveSlider(const Pair& pair, double value) {
    if (qenSliderControl* s = SliderOf(this, pair.slider))
        s->MoveToValue(std::isfinite(value) ? value : 0.0);
}

int16_t qenSolDeformEditPage::Load() {
    const int16_t base = qenSolidEditPage::Load();
    for (Pair& p : pairs_) {
        p.sliderWrote = false;
        double v = 0.0;
        qenFloatControl* f = FloatOf(this, p.field);
        if (!f || !f->GetDouble(&v))
            v = 0.0;
        MoveSlider(p, v);
    }
    return base;
}

void qenSolDeformEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kPressure) {
        event->handled = 1;
        return;
    }
    for (Pair& p : pairs_) {
        if (id == p.field && event->reason == kEvTextChange) {
            event->handled = 1;
            // The text the slider wrote is not fed back into it.
            if (p.sliderWrote) {
                p.sliderWrote = false;
                return;
            }
            qenFloatControl* f = FloatOf(this, id);
            if (!f || f->IsChanged())
                return;
            double v = 0.0;
            if (!f->GetDouble(&v) || !std::isfinite(v))
                v = f->IsMixed() || f->GetValueCount() > 1 ? 0.0 : f->LoadedValue();
            MoveSlider(p, v);
            return;
        }
        if (id == p.slider && event->group == kEvGroupSlider && event->reason >= 2304 &&
            event->reason <= 2309) {
            event->handled = 1;
            qenSliderControl* s = SliderOf(this, id);
            qenFloatControl* f = FloatOf(this, p.field);
            if (!s || !f)
                return;
            double v = 0.0;
            if (auto* moved = dynamic_cast<qenEventSlider*>(event))
                v = s->ValueOfPosition(moved->position32);
            else
                s->GetValue(&v);
            p.sliderWrote = true;
            f->ShowDouble(v, 255, 255);
            return;
        }
    }
}

void qenSolDeformEditPage::Apply() {
    double pressure = 0.0, alpha = 0.0, beta = 0.0, refine = 0.0;
    const bool newPressure = Changed(this, kPressure, &pressure);
    const bool newAlpha = Changed(this, kAlpha, &alpha) && alpha >= 0.0;
    const bool newBeta = Changed(this, kBeta, &beta) && beta >= 0.0;
    // The refinement is a whole number the option can hold: a typed value is truncated, and one
    // that does not fit is not written.
    bool newRefine = Changed(this, kRefine, &refine);
    int16_t r = 0;
    if (newRefine) {
        const double t = std::trunc(refine);
        newRefine = t >= 0.0 && t <= kMaxRefinement;
        if (newRefine)
            r = static_cast<int16_t>(t);
    }
    int32_t radio = 0;
    int16_t option2 = 0, option4 = 0;
    const bool newBoundary = boundary_.GetChangedValue(&radio) &&
                             DeformPage_OptionsForRadio(radio, &option2, &option4);
    if (!newPressure && !newAlpha && !newBeta && !newRefine && !newBoundary)
        return;
    for (EntData* e : LiveEntities()) {
        if (!IsDeform(e))
            continue;
        auto* s = dynamic_cast<SolidClass*>(e);
        s->UndoAction(6, 0);
        bool written = false;
        const auto put = [&](bool changed, double value, double* into) {
            if (changed && DblNotEqual(value, *into)) {
                *into = value;
                written = true;
            }
        };
        put(newPressure, pressure, &s->Dim[0]);
        put(newAlpha, alpha, &s->Dim[1]);
        put(newBeta, beta, &s->Dim[2]);
        if (newRefine && r != s->S3) {
            s->S3 = r;
            written = true;
        }
        if (newBoundary && (s->S2 != option2 || s->S4 != option4)) {
            s->S2 = option2;
            s->S4 = option4;
            written = true;
        }
        if (written)
            LinkMgr::PropagateChange(1, s);
    }
}
