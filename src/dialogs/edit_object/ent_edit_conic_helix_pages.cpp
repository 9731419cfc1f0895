// The conic and helix pages of the Edit Object palette: what they collect from the selected
// curves and what their Apply writes.
#include "dialogs/edit_object/ent_edit_conic_helix_pages.h"

#include <cmath>

#include "base/document_units.h"
#include "base/istring.h"
#include "curves/acurve_class.h"
#include "curves/conic_class.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_membership.h"
#include "shell/window_table.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

// Accept compares IsSubType(255) with this value, so a QEN_ACURVE entity of another subtype is
// refused by the helix page.
constexpr int16_t kHelixSubtype = 10;

// A nonzero flag keeps the entity's own coordinate and a zero flag takes the typed one. With own
// (1, 2, 3), typed (9, 0, 0) and flags 0, 1, 1 the result is (9, 2, 3), so one edited coordinate
// can go to many conics without levelling their other two.
Pt3D Merge(Pt3D own, const Pt3D& typed, int16_t xSame, int16_t ySame, int16_t zSame) {
    if (!xSame)
        own.x = typed.x;
    if (!ySame)
        own.y = typed.y;
    if (!zSame)
        own.z = typed.z;
    return own;
}

}  // namespace

// ---- conics -------------------------------------------------------------------------------------

qenConicEditPage::qenConicEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenEntEditCtlPage(palette, kKindId, title, flags) {
    rho_.kind = EntEditValueField::Kind::Plain;
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    // Rectangles run left, top, right, bottom: each label ends at 62 and its field starts at 68. Y
    // and Z use the same two texts for both points, so only the ids tell those fields apart.
    struct Row {
        int32_t id;
        uint32_t text;
        Rect16 label, field;
    };
    const Row rows[] = {
        {kRho, 254, {28, 7, 62, 20}, {68, 2, 194, 25}},
        {kStartX, 2363, {8, 61, 62, 74}, {68, 58, 194, 81}},
        {kStartY, 135, {50, 87, 62, 100}, {68, 84, 194, 106}},
        {kStartZ, 136, {50, 113, 62, 126}, {68, 110, 194, 132}},
        {kEndX, 2364, {8, 144, 62, 157}, {68, 140, 194, 163}},
        {kEndY, 135, {50, 170, 62, 183}, {68, 166, 194, 189}},
        {kEndZ, 136, {50, 196, 62, 209}, {68, 192, 194, 215}},
    };
    for (const Row& r : rows) {
        qenControl* label = new qenTextControl(dialog, -1, 0, IStringRef(r.text).Text(), r.label);
        dialog->AddControl(label);
        AddControl(label, 0);
        qenControl* field = new qenEditControl(dialog, r.id, 0x10000000u, "", r.field);
        dialog->AddControl(field);
        AddControl(field, 0);
    }
    // The lookups have to follow the loop, because the fields don't exist before it. Without a
    // dialog the constructor has already returned and neither point group gets its controls.
    start_.x = FindControl(kStartX), start_.y = FindControl(kStartY), start_.z = FindControl(kStartZ);
    end_.x = FindControl(kEndX), end_.y = FindControl(kEndY), end_.z = FindControl(kEndZ);
}

qenConicEditPage::~qenConicEditPage() = default;

void qenConicEditPage::Reset() {
    qenEntEditCtlPage::Reset();
    rho_.Clear();
    start_.Clear();
    end_.Clear();
}

// The cast also covers a null entity, since it yields null and the test stops before IsType is
// called. A refused entity adds nothing to the collected values.
int16_t qenConicEditPage::Accept(EntData* e) {
    auto* conic = dynamic_cast<ConicClass*>(e);
    if (!conic || !e->IsType(QEN_CONIC) || IsDrawingViewChild(e))
        return Refuse();
    rho_.Add(conic->GetRho());
    Pt3D p0, p1;
    e->GetPts(&p0, 0);
    e->GetPts(&p1, 1);
    start_.Add(p0);
    end_.Add(p1);
    List(e);
    return 1;
}

// A zero from the base page is passed on before any field is touched. Later, either point group
// can still turn the result into 0; otherwise the base's own value is returned, not a plain 1.
int16_t qenConicEditPage::Load() {
    const int16_t base = qenEntEditCtlPage::Load();
    if (!base)
        return base;
    rho_.Show(FindControl(kRho));
    if (!start_.Show())
        return 0;
    return end_.Show() ? base : 0;
}

void qenConicEditPage::Apply() {
    const bool rho = rho_.Read(FindControl(kRho));
    Pt3D start, end;
    // Starting at 1 means "keep the entity's own coordinate" in Merge, so a coordinate is replaced
    // only if Read clears its flag.
    int16_t sx = 1, sy = 1, sz = 1, ex = 1, ey = 1, ez = 1;
    const bool startChanged = start_.Read(&start, &sx, &sy, &sz) != 0;
    const bool endChanged = end_.Read(&end, &ex, &ey, &ez) != 0;
    // Leaving here keeps an Apply without edits from making undo entries, propagating changes or
    // redrawing.
    if (!rho && !startChanged && !endChanged)
        return;
    for (EntData* e : LiveEntities()) {
        auto* conic = dynamic_cast<ConicClass*>(e);
        if (!conic)
            continue;
        // Keep this ahead of every write to the entity: an undo record taken after them would hold
        // the new values.
        e->UndoAction(6, 0);
        // The points first: Rho of a four-point conic places its shoulder between them.
        if (startChanged) {
            // RefPts hands out a reference, so assigning to p moves the entity's point itself.
            Pt3D& p = e->RefPts(0);
            p = Merge(p, start, sx, sy, sz);
        }
        if (endChanged) {
            Pt3D& p = e->RefPts(1);
            p = Merge(p, end, ex, ey, ez);
        }
        if (rho)
            conic->SetFromEditValues(rho_.value);
        // Called once per conic after its points and rho are all written, so that links follow the
        // finished curve and not a half-edited one.
        LinkMgr::PropagateChange(1, e);
    }
    // The curves moved: the windows are drawn again, so their old places are cleared.
    RedrawAllWindows(1);
}

// ---- helices ------------------------------------------------------------------------------------

qenHelixEditPage::qenHelixEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenEntEditCtlPage(palette, kKindId, title, flags) {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    auto put = [this, dialog](qenControl* c) {
        dialog->AddControl(c);
        AddControl(c, 0);
    };
    struct Row {
        int32_t id;
        uint32_t text;
        Rect16 label, field;
    };
    const Row rows[] = {
        {kDiameter, 378, {8, 9, 62, 22}, {68, 6, 194, 29}},
        {kPitch, 377, {8, 34, 62, 46}, {68, 30, 194, 53}},
        {kLength, 70, {8, 56, 62, 69}, {68, 53, 194, 76}},
        {kTaper, 1030, {8, 78, 62, 92}, {68, 76, 194, 99}},
    };
    for (const Row& r : rows) {
        put(new qenTextControl(dialog, -1, 0, IStringRef(r.text).Text(), r.label));
        auto* field = new qenFloatControl(dialog, r.id, 0x10000000u, 0.0, r.field);
        // Taper is the one value that Accept and Apply pass without inch conversion, and its field
        // alone gets this format.
        if (r.id == kTaper)
            field->SetFormat(1);
        put(field);
    }
    put(new qenCheckBtnControl(dialog, kRightHanded, 0x10000001u, IStringRef(2386).Text(),
                               {68, 101, 210, 115}));
}

qenHelixEditPage::~qenHelixEditPage() = default;

// Null when the control is absent, as after a constructor call without a dialog, or is of another
// type. Callers test the result for this reason.
qenFloatControl* qenHelixEditPage::Number(int32_t id) const {
    return dynamic_cast<qenFloatControl*>(FindControl(id));
}

qenCheckBtnControl* qenHelixEditPage::HandBox() const {
    return dynamic_cast<qenCheckBtnControl*>(FindControl(kRightHanded));
}

void qenHelixEditPage::Reset() {
    qenEntEditCtlPage::Reset();
    for (int32_t id : {kDiameter, kPitch, kLength, kTaper})
        if (qenFloatControl* f = Number(id))
            f->Reset();
    // hand_ may keep its old value here, because Accept overwrites it while ListedCount() is 0.
    handFlag_ = 0;
}

void qenHelixEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (id != kRightHanded || !event || event->reason != kEvCheckClicked)
        return;
    // A click never leaves the box undecided: from mixed it goes to unchecked.
    if (qenCheckBtnControl* box = HandBox(); box && box->IsIndeterminate())
        box->Uncheck();
    event->handled = 1;
}

int16_t qenHelixEditPage::Accept(EntData* e) {
    auto* helix = dynamic_cast<ACurveClass*>(e);
    if (!helix || !e->IsType(QEN_ACURVE) || e->IsSubType(255) != kHelixSubtype ||
        IsDrawingViewChild(e))
        return Refuse();
    // The order must match ids below, as the loop pairs the two arrays by index.
    const double values[] = {InchesToUnits(helix->R2, -1), InchesToUnits(helix->R1, -1),
                             InchesToUnits(helix->R4, -1), helix->R3};
    const int32_t ids[] = {kDiameter, kPitch, kLength, kTaper};
    for (int i = 0; i < 4; ++i)
        if (qenFloatControl* f = Number(ids[i]))
            f->AddValue(values[i]);
    // Nonzero values are folded to 1, so helices holding 1 and 2 do not count as mixed.
    const int16_t right = helix->S1 != 0 ? 1 : 0;
    // The first helix sets hand_ and a later one that differs raises handFlag_: 1, 1, 0 leaves
    // hand_ at 1 with the flag set. List must come after this test, or the first helix would not
    // be seen as the first.
    if (ListedCount() == 0)
        hand_ = right;
    else if (!handFlag_ && hand_ != right)
        handFlag_ = 1;
    List(e);
    return 1;
}

int16_t qenHelixEditPage::Load() {
    const int16_t base = qenEntEditCtlPage::Load();
    if (!base)
        return base;
    for (int32_t id : {kDiameter, kPitch, kLength, kTaper})
        if (qenFloatControl* f = Number(id))
            f->Refresh();
    if (qenCheckBtnControl* box = HandBox()) {
        if (handFlag_) {
            box->SetIndeterminate();
            // -1 equals neither state of the box, so once the user settles a mixed box, Apply sees
            // a change whether it ends up checked or unchecked.
            hand_ = -1;
        } else {
            box->SetCheck(hand_ ? 1 : 0);
        }
    }
    return base;
}

void qenHelixEditPage::Apply() {
    auto chosen = [this](int32_t id, double* out) {
        qenFloatControl* f = Number(id);
        return f && f->GetValueOrDefault(out) != 0;
    };
    double diameter = 0.0, pitch = 0.0, length = 0.0, taper = 0.0;
    // A diameter or pitch within 1e-8 of zero counts as not entered, and the helices keep their
    // own. The test is made in display units, before conversion to inches.
    const bool setDiameter = chosen(kDiameter, &diameter) && std::fabs(diameter) >= 1e-8;
    const bool setPitch = chosen(kPitch, &pitch) && std::fabs(pitch) >= 1e-8;
    const bool setLength = chosen(kLength, &length);
    // The limit is exclusive on both sides: 89.5 is applied, while 90 and -90 are ignored.
    const bool setTaper = chosen(kTaper, &taper) && std::fabs(taper) < 90.0;
    handFlag_ = 1;
    bool setHand = false;
    // A box still undecided leaves each helix with its own hand.
    if (qenCheckBtnControl* box = HandBox(); box && !box->IsIndeterminate()) {
        const int16_t right = box->IsChecked() ? 1 : 0;
        if (right != hand_) {
            hand_ = right;
            setHand = true;
            handFlag_ = 0;
        }
    }
    if (!setDiameter && !setPitch && !setLength && !setTaper && !setHand)
        return;
    for (EntData* e : LiveEntities()) {
        auto* helix = dynamic_cast<ACurveClass*>(e);
        if (!helix)
            continue;
        e->UndoAction(6, 0);
        if (setDiameter)
            helix->R2 = UnitsToInches(diameter, -1);
        if (setPitch)
            helix->R1 = UnitsToInches(pitch, -1);
        if (setTaper)
            helix->R3 = taper;
        if (setLength) {
            // R4 is tested before it is overwritten below, so the order matters. From (1, 0, 0) to
            // (1, 0, 2) with a new length of 5 inches, the axis is scaled by 5 / 2 and ends at (1,
            // 0, 5); start and direction stay. The length check on the axis prevents a division by
            // zero when both points coincide.
            const double inches = UnitsToInches(length, -1);
            // The axis end follows the new length from the axis start.
            if (helix->R4 != 0.0 && inches > 0.0 && e->GetNumPts() >= 2) {
                const Pt3D p0 = e->RefPts(0);
                const Pt3D axis = e->RefPts(1) - p0;
                if (axis.Length() > 0.0)
                    e->RefPts(1) = p0 + axis * (inches / axis.Length());
            }
            helix->R4 = inches;
        }
        if (setHand)
            helix->S1 = hand_;
        LinkMgr::PropagateChange(1, e);
    }
    // The curves moved: the windows are drawn again, so their old places are cleared.
    RedrawAllWindows(1);
}
