// The point, bounds and vector pages: what each reads from its argument when it is shown, the
// input sets that take their fields, and when each writes the argument back.
#include "dialogs/render/sharg_point_pages.h"

#include <cmath>

#include "base/document_units.h"
#include "input/input_set_kinds.h"
#include "math/point_units.h"
#include "raytrace/li_types.h"
#include "renderdata/shader.h"
#include "shell/ui_text.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"

namespace {

// Lets the user edit one point, a pair of corner points or a vector through rows of three number
// fields tied to an input set. Activate checks the argument's type, writes its range to the
// information line, fills the fields and enables the set; when it refuses, the set stays disabled
// and argType_ stays 0. A text change in a field runs HandleItem, then Apply, which reads all the
// page's fields, stores the result in the shader and notifies the dialog. ShArgTriple sits between
// fields and numbers: Shown must run before Read, because Read compares each field with the text
// Shown recorded.
constexpr uint32_t kTabStop = 0x10000000u;
constexpr uint32_t kTextX = 2546, kTextY = 2163, kTextZ = 2547;
constexpr uint32_t kTextVectorX = 2864, kTextVectorY = 2865, kTextVectorZ = 2866;
// The fields show "%g" numbers of seven significant digits.
constexpr int16_t kGeneral7 = 207;
constexpr int kRowStep = 23;
constexpr int kFirstRow = 28;

// The casts are required, since braces reject narrowing from int; coordinates must fit 16 bits.
Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

// Any index other than 0 and 1 means z, so callers keep to 0..2.
double Component(const Pt3D& p, int i) { return i == 0 ? p.x : i == 1 ? p.y : p.z; }
void SetComponent(Pt3D& p, int i, double v) { (i == 0 ? p.x : i == 1 ? p.y : p.z) = v; }

std::string FieldText(qenControl* field) {
    char text[128] = {};
    if (field)
        field->GetText(text, sizeof text);
    return text;
}

// False for a null event, so a handler that gets past this test may write event->handled.
bool IsTextChange(const qenEvent* event) { return event && event->reason == kEvTextChange; }

bool IsWindowEvent(const qenEvent* event) { return event && event->group == kEvGroupDlg; }

}  // namespace

// ---- range texts ---------------------------------------------------------------------------

std::string FormatPointBound(const Pt3D& point, const int16_t* open) {
    std::string text = "[";
    for (int i = 0; i < 3; ++i) {
        if (i)
            text += ", ";
        // A null open array means closed ends. Size 16 leaves 15 characters per component, enough
        // for a number as long as -1.234568e+100 (14), so only an open-end word can be cut.
        text += FormatRealBound(Component(point, i), open ? open[i] : 0, 16);
    }
    return text + "]";
}

std::string FormatPointRange(const Pt3D& lower, const int16_t* lowerOpen, const Pt3D& upper,
                             const int16_t* upperOpen) {
    // A corner takes at most 51 characters (three of 15, two separators, two brackets), so the
    // whole text reaches 106 at most and the cut does not shorten it.
    return CutText(FormatPointBound(lower, lowerOpen) + " to " + FormatPointBound(upper, upperOpen), 256);
}

// ---- the three fields ----------------------------------------------------------------------

void ShArgTriple::Bind(qenDialog* owner, const int32_t* fieldIds) {
    owner_ = owner;
    for (int i = 0; i < 3; ++i)
        ids_[static_cast<size_t>(i)] = fieldIds[i];
}

template <typename Show>
void ShArgTriple::Shown(const Pt3D& value, Show show) {
    // The fields are written first and their texts read back afterwards, so texts_ holds what they
    // really display, rounding included. Recording before the write would make untouched fields
    // look edited in Read.
    show(value);
    for (size_t i = 0; i < 3; ++i)
        texts_[i] = FieldText(owner_ ? owner_->FindControl(ids_[i]) : nullptr);
}

Pt3D ShArgTriple::Read(const Pt3D& held) const {
    // Starting from the held value lets each component fall back to its stored number. If x is
    // 1.23456789 and shows as 1.234568, editing only y leaves x at 1.23456789.
    Pt3D out = held;
    for (size_t i = 0; i < 3; ++i) {
        qenControl* field = owner_ ? owner_->FindControl(ids_[i]) : nullptr;
        if (!field || FieldText(field) == texts_[i])
            continue;  // as shown: the stored number, not its rounded text
        double v = 0.0;
        // Text that gives no number, or gives infinity or NaN, leaves the held component in place,
        // so a half-typed entry cannot put a non-finite value into the shader.
        if (field->GetDouble(&v) && std::isfinite(v))
            SetComponent(out, static_cast<int>(i), v);
    }
    return out;
}


// ---- shared construction -------------------------------------------------------------------

namespace {

// The label and the field of each row, the fields showing seven significant digits; `put`
// hands each control to the page (hidden).
template <typename Put>
void PutRows(qenDialog* owner, const int32_t* labels, const int32_t* fields, const uint32_t* texts,
             int count, Put put) {
    // Row tops come to 28, 51 and 74 for the first three rows and 125, 148 and 171 for a second
    // corner. Labels repeat every three rows, so texts needs three entries even when count is 6.
    for (int i = 0; i < count; ++i) {
        // The second corner of a bounds begins one row step and five units below the first.
        const int top = kFirstRow + kRowStep * i + (i >= 3 ? 5 + kRowStep : 0);
        put(new qenTextControl(owner, labels[i], 0, Menu_Text(texts[i % 3]).c_str(), R(248, top + 3, 270, top + 16)));
        auto* field = new qenFloatControl(owner, fields[i], kTabStop, 0.0f, R(274, top, 380, top + 21));
        field->SetHideWhenEmpty(0);
        field->ShowDouble(0.0, kGeneral7, 16);
        put(field);
    }
}

// The dialog's current shader when the page has an owner.
qenShader* CurrentShader(const ShArgCtlPage* page) {
    // Asked of the dialog at every Apply and not kept by the page, so a write goes to the shader
    // that is current at that moment.
    return page->GetOwner() ? page->GetOwner()->GetCurrentShader() : nullptr;
}

void ShowXYZ(qenInputSetXYZ* set, const Pt3D& p) {
    if (set)
        set->SetPosition(p, 0);
}

}  // namespace

// ---- point ----------------------------------------------------------------------------------

PointCtlPage::PointCtlPage(ShArgPageHost* owner, int32_t flags) : ShArgCtlPage(owner, 4, "Point", flags) {
    static constexpr int32_t labels[] = {kXLabel, kYLabel, kZLabel};
    static constexpr int32_t fields[] = {kXField, kYField, kZField};
    static constexpr uint32_t texts[] = {kTextX, kTextY, kTextZ};
    PutRows(owner, labels, fields, texts, 3, [this](qenControl* c) { Put(c); });
    fields_.Bind(owner, fields);
    set_ = std::make_unique<qenInputSetXYZ>(owner, static_cast<int16_t>(kXField), 0, kXLabel, kXField, kYLabel,
                                            kYField, kZLabel, kZField);
    // Disabled until Activate accepts an argument. The page owns the set through set_ and passes
    // the dialog a plain pointer.
    set_->enabled = 0;
    if (owner)
        owner->AddInputSet(set_.get(), 0);
}

// Defined here, where qenInputSetXYZ is a complete type, as unique_ptr needs that to delete the
// set.
PointCtlPage::~PointCtlPage() = default;

void PointCtlPage::Activate(int16_t show, int16_t flag) {
    qenShader* shader = BeginActivate(show, flag);
    uint32_t type = 0;
    const char* name = GetArgName();
    // BeginActivate returns null without an owner, so past this test GetOwner() can be used
    // unchecked. A point argument without a range is refused as well.
    if (!shader || !shader->GetArgType(name, &type) || type != rt::kLiPoint || !shader->HasArgRange(name, 0)) {
        set_->enabled = 0;
        return;
    }
    argType_ = type;
    Pt3D lo, hi;
    int16_t loOpen[3] = {1, 1, 1}, hiOpen[3] = {1, 1, 1};
    if (shader->GetArgVectorRange(name, &lo, loOpen, &hi, hiOpen)) {
        Pt3D a, b;
        // The shader holds points and their limits in inches; converting both corners makes the
        // line agree with the fields, which show document units.
        InchesToUnitsPt3D(&a, &lo, kUnitCurrent);
        InchesToUnitsPt3D(&b, &hi, kUnitCurrent);
        GetOwner()->SetInfoText(FormatPointRange(a, loOpen, b, hiOpen).c_str(), "");
    }
    Pt3D inches(0, 0, 0);
    // A failed read may have left part of a value behind, so the point is set to the origin again.
    if (!shader->GetArgPoint(name, &inches))
        inches = Pt3D(0, 0, 0);
    // point_ is kept in document units because Read mixes it with numbers typed in that unit.
    InchesToUnitsPt3D(&point_, &inches, kUnitCurrent);
    fields_.Shown(point_, [this](const Pt3D& p) { ShowXYZ(set_.get(), p); });
    set_->enabled = 1;
    GetOwner()->SetActiveInputSet(set_.get());
}

void PointCtlPage::HandleItem(int32_t id, qenEvent* event) {
    if (IsWindowEvent(event))
        return;
    if ((id == kXField || id == kYField || id == kZField) && IsTextChange(event)) {
        // Every change, also a point clicked in a view, writes the whole point.
        Apply();
        event->handled = 1;
    }
}

void PointCtlPage::Apply() {
    qenShader* shader = CurrentShader(this);
    if (!shader)
        return;
    // Read must come before the conversion, and its result replaces point_ so that the next Apply
    // starts from the edited point.
    point_ = fields_.Read(point_);
    Pt3D inches;
    UnitsToInchesPt3D(&inches, &point_, kUnitCurrent);
    shader->SetArgPoint(GetArgName(), inches);
    NotifyChanged();
}

// ---- bounds ---------------------------------------------------------------------------------

BoundsCtlPage::BoundsCtlPage(ShArgPageHost* owner, int32_t flags) : ShArgCtlPage(owner, 4, "Point", flags) {
    static constexpr int32_t labels[] = {kX1Label, kY1Label, kZ1Label, kX2Label, kY2Label, kZ2Label};
    static constexpr int32_t fields[] = {kX1Field, kY1Field, kZ1Field, kX2Field, kY2Field, kZ2Field};
    static constexpr uint32_t texts[] = {kTextX, kTextY, kTextZ};
    PutRows(owner, labels, fields, texts, 6, [this](qenControl* c) { Put(c); });
    lowFields_.Bind(owner, fields);
    // Relies on the order of the fields array: entries 0 to 2 are the first corner, 3 to 5 the
    // second.
    highFields_.Bind(owner, fields + 3);
    low_set_ = std::make_unique<qenInputSetXYZ>(owner, static_cast<int16_t>(kX1Field), 0, kX1Label, kX1Field,
                                                kY1Label, kY1Field, kZ1Label, kZ1Field);
    high_set_ = std::make_unique<qenInputSetXYZ>(owner, static_cast<int16_t>(kX2Field), 0, kX2Label, kX2Field,
                                                 kY2Label, kY2Field, kZ2Label, kZ2Field);
    low_set_->enabled = high_set_->enabled = 0;
    if (owner) {
        owner->AddInputSet(low_set_.get(), 0);
        owner->AddInputSet(high_set_.get(), 0);
    }
}

BoundsCtlPage::~BoundsCtlPage() = default;

void BoundsCtlPage::Activate(int16_t show, int16_t flag) {
    qenShader* shader = BeginActivate(show, flag);
    uint32_t type = 0;
    const char* name = GetArgName();
    // Unlike the point page, a missing range is no reason to refuse; it only leaves the
    // information line alone.
    if (!shader || !shader->GetArgType(name, &type) || type != kShaderTypeBounds) {
        low_set_->enabled = high_set_->enabled = 0;
        return;
    }
    argType_ = type;
    if (shader->HasArgRange(name, 0)) {
        Pt3D lo, hi;
        int16_t loOpen[3] = {1, 1, 1}, hiOpen[3] = {1, 1, 1};
        if (shader->GetArgVectorRange(name, &lo, loOpen, &hi, hiOpen))
            GetOwner()->SetInfoText(FormatPointRange(lo, loOpen, hi, hiOpen).c_str(), "");
    }
    // Without a range the line keeps what the dialog wrote there.
    if (!shader->GetArgVectorPair(name, &low_, &high_))
        low_ = high_ = Pt3D(0, 0, 0);
    lowFields_.Shown(low_, [this](const Pt3D& p) { ShowXYZ(low_set_.get(), p); });
    highFields_.Shown(high_, [this](const Pt3D& p) { ShowXYZ(high_set_.get(), p); });
    // Both sets are enabled together, but only the first corner's becomes the active one.
    low_set_->enabled = high_set_->enabled = 1;
    GetOwner()->SetActiveInputSet(low_set_.get());
}

void BoundsCtlPage::HandleItem(int32_t id, qenEvent* event) {
    // This also turns away a null event, so event->handled can be written below.
    if (IsWindowEvent(event) || !IsTextChange(event))
        return;
    if (id != kX1Field && id != kY1Field && id != kZ1Field && id != kX2Field && id != kY2Field && id != kZ2Field)
        return;
    qenControl* field = Control(id);
    if (!field || field->IsChanged())
        return;  // the page's own writing of the corners
    Apply();
    event->handled = 1;
}

void BoundsCtlPage::Apply() {
    qenShader* shader = CurrentShader(this);
    if (!shader)
        return;
    // The shader takes the corners as a pair, so both are read and written even when one field
    // changed; untouched components keep their held numbers.
    low_ = lowFields_.Read(low_);
    high_ = highFields_.Read(high_);
    shader->SetArgVectorPair(GetArgName(), low_, high_);
    NotifyChanged();
}

// ---- vector ---------------------------------------------------------------------------------

VectorCtlPage::VectorCtlPage(ShArgPageHost* owner, int32_t flags) : ShArgCtlPage(owner, 5, "Vector", flags) {
    static constexpr int32_t labels[] = {kXLabel, kYLabel, kZLabel};
    static constexpr int32_t fields[] = {kXField, kYField, kZField};
    static constexpr uint32_t texts[] = {kTextVectorX, kTextVectorY, kTextVectorZ};
    PutRows(owner, labels, fields, texts, 3, [this](qenControl* c) { Put(c); });
    fields_.Bind(owner, fields);
    set_ = std::make_unique<qenInputSetVector>(owner, static_cast<int16_t>(kXField), 0, kXLabel, kXField, kYLabel,
                                               kYField, kZLabel, kZField);
    set_->enabled = 0;
    if (owner)
        owner->AddInputSet(set_.get(), 0);
}

VectorCtlPage::~VectorCtlPage() = default;

void VectorCtlPage::Activate(int16_t show, int16_t flag) {
    qenShader* shader = BeginActivate(show, flag);
    uint32_t type = 0;
    const char* name = GetArgName();
    // As for points, both the type and a range are required; hiding the page takes this branch
    // too, since the shader is then null.
    if (!shader || !shader->GetArgType(name, &type) || type != rt::kLiVector || !shader->HasArgRange(name, 0)) {
        set_->enabled = 0;
        return;
    }
    argType_ = type;
    // Every vector shows -1 to 1 per component, whatever its own limits are.
    Pt3D lo, hi;
    int16_t loOpen[3] = {0, 0, 0}, hiOpen[3] = {0, 0, 0};
    // Limits that the shader supplies are shown as they are; -1 to 1 is only the fallback and
    // gives "[-1, -1, -1] to [1, 1, 1]". The flags are cleared again in case the failed call
    // changed them.
    if (!shader->GetArgVectorRange(name, &lo, loOpen, &hi, hiOpen)) {
        lo = Pt3D(-1, -1, -1), hi = Pt3D(1, 1, 1);
        for (int i = 0; i < 3; ++i)
            loOpen[i] = hiOpen[i] = 0;
    }
    GetOwner()->SetInfoText(FormatPointRange(lo, loOpen, hi, hiOpen).c_str(), "");
    // An argument with no readable value starts as the unit vector along z, not as a zero vector,
    // which would have no direction.
    if (!shader->GetArgVector(name, &vector_))
        vector_ = Pt3D(0, 0, 1);
    fields_.Shown(vector_, [this](const Pt3D& v) { set_->SetVector(v, 0); });
    set_->enabled = 1;
    GetOwner()->SetActiveInputSet(set_.get());
}

void VectorCtlPage::HandleItem(int32_t id, qenEvent* event) {
    if (IsWindowEvent(event))
        return;
    if ((id == kXField || id == kYField || id == kZField) && IsTextChange(event)) {
        Apply();
        event->handled = 1;
    }
}

void VectorCtlPage::Apply() {
    qenShader* shader = CurrentShader(this);
    if (!shader)
        return;
    // The components are stored as typed, with neither unit conversion nor scaling to unit length
    // here: entering 0, 0, 2 passes (0, 0, 2) to SetArgVector.
    vector_ = fields_.Read(vector_);
    shader->SetArgVector(GetArgName(), vector_);
    NotifyChanged();
}
