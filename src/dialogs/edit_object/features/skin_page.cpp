// The skinned solid page of the Edit Object palette: the skin's switches as check boxes that
// show a mixed state until clicked, and its end angles and magnitudes. Guided skins keep their
// closed state, and only skins without guide curves take the arc length, no-twist and end
// conditions.
#include <cmath>

#include "base/istring.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/ent_edit_page.h"
#include "dialogs/edit_object/features/rib_sketch_skin_pages.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "solids/features/other_regen.h"
#include "solids/features/solid_stitch_loft.h"
#include "solids/solid_class.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

using P = qenSolSkinEditPage;

constexpr uint32_t kTabStop = 0x10000000u;
// Above this magnitude a stored end angle is present (it is kept plus 360).
constexpr double kPresentAbove = 180.0;
// StoredEndAngle adds this turn and Accept takes it off again, so both must use the same value or
// an angle would shift each time it is applied and shown.
constexpr double kTurn = 360.0;
// The closed value a closing click gives an open skin.
constexpr int16_t kClosedValue = 2;

// A switch box that lets the page hear of its clicks after it took them.
class SkinSwitchBox : public qenBoolChkBtnControl {
public:
    using qenBoolChkBtnControl::qenBoolChkBtnControl;
    // The base class takes the click first, and only then is handled cleared. In the other order
    // the base call could set the flag again, and HandleItem might never refresh the enabled
    // states.
    void HandleEvent(qenDialog* dialog, qenEvent* event) override {
        qenBoolChkBtnControl::HandleEvent(dialog, event);
        if (event && event->reason == kEvCheckClicked)
            event->handled = 0;
    }
};

// The switches: box, label, and which value of the skin it shows (dimension index, or -1 for
// option 2, the closed state). In creation order.
struct SwitchRow {
    int32_t id;
    uint32_t text;
    int8_t dim;
};
// Apply walks this table with a fixed count of six and an array of that size, so a new row needs
// both raised. Rows with dim 0 and 1 are written only to skins whose S1 is 0.
constexpr SwitchRow kSwitches[] = {
    {P::kClosed, 3555, -1}, {P::kSimplify, 3556, 3}, {P::kAlign, 3557, 2},
    {P::kArcLength, 3558, 0}, {P::kNoTwist, 3559, 1}, {P::kNormal, 4701, 6},
};

// The end-condition rows: label, field, label text; in creation order, which is the order of
// ends_ (start angle, start magnitude, end angle, end magnitude → indices 0, 2, 1, 3).
struct EndRow {
    int32_t label;
    int32_t field;
    uint32_t text;
    int8_t slot;
};
// The slot is not the row number: the second row is the start magnitude but lands in ends_[2].
// Slots 0 and 1 go to Dim[4] and Dim[5], slots 2 and 3 to XAxis.x and XAxis.y.
constexpr EndRow kEnds[] = {
    {P::kStartAngleLabel, P::kStartAngle, 2117, 0},
    {P::kStartMagLabel, P::kStartMag, 4703, 2},
    {P::kEndAngleLabel, P::kEndAngle, 2118, 1},
    {P::kEndMagLabel, P::kEndMag, 4704, 3},
};

void Put(qenCtlPage* page, qenControl* control) {
    page->GetDialog()->AddControl(control);
    page->AddControl(control, 0);
}

// A missing or mixed box counts as off, so a selection whose skins disagree locks nothing until
// the user settles the box.
bool On(qenBoolChkBtnControl* box) { return box && !box->IsMixed() && box->IsChecked(); }

}  // namespace

qenSolSkinEditPage::qenSolSkinEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    // The running top edge makes creation order the layout order: seven boxes of 15 take it from 3
    // to 108, and four rows of 21 end at 192.
    int16_t top = 3;
    const auto box = [&](int32_t id, uint32_t text) {
        Put(this, new SkinSwitchBox(dialog, id, kTabStop, IStringRef(text).Text(),
                                    {4, top, 194, static_cast<int16_t>(top + 15)}));
        top = static_cast<int16_t>(top + 15);
    };
    for (const SwitchRow& s : kSwitches)
        box(s.id, s.text);
    box(kEndAngles, 4702);
    for (const EndRow& r : kEnds) {
        Put(this, new qenTextControl(dialog, r.label, 0, IStringRef(r.text).Text(),
                                     {14, top, 94, static_cast<int16_t>(top + 21)}));
        Put(this, new qenEditControl(dialog, r.field, kTabStop, "",
                                     {104, top, 184, static_cast<int16_t>(top + 21)}));
        top = static_cast<int16_t>(top + 21);
    }
}

qenSolSkinEditPage::~qenSolSkinEditPage() = default;

// The class is tested along with the type, so Accept and Apply can use the result of their own
// cast without a null check.
bool qenSolSkinEditPage::IsSkin(const EntData* e) {
    return e && e->IsType(QEN_SOLID) && e->IsSubType(255) == SOLID_KIND_SECTION_LOFT &&
           dynamic_cast<const SolidClass*>(e) != nullptr;
}

// Both the result and the pointer must be good; a call that succeeds without giving an entity
// leaves the skin unguided.
bool qenSolSkinEditPage::IsGuided(EntData* skin) {
    EntData* guide = nullptr;
    return skin && LinkMgr::GetParent(skin, LINK_SOLID_GUIDECURVE, 1, &guide) && guide;
}

// Folds a finite angle into the range above -180 up to 180, then adds a turn. The result lies
// above 180 and up to 540, apart from the 0 that means no end angle: 30 is stored as 390, 270
// folds to -90 and is stored as 270, and -180 becomes 540.
double qenSolSkinEditPage::StoredEndAngle(double degrees) {
    double a = std::fmod(degrees, kTurn);
    if (a <= -180.0)
        a += kTurn;
    else if (a > 180.0)
        a -= kTurn;
    return a + kTurn;
}

qenBoolChkBtnControl* qenSolSkinEditPage::Box(int32_t id) {
    return dynamic_cast<qenBoolChkBtnControl*>(FindControl(id));
}

void qenSolSkinEditPage::Reset() {
    qenSolidEditPage::Reset();
    guided_ = unguided_ = 0;
    endsOn_ = false;
    ends_[0] = ends_[1] = 0.0;
    ends_[2] = ends_[3] = 1.0;
}

int16_t qenSolSkinEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    if (!applicable || !IsSkin(e))
        return Refuse();
    auto* s = dynamic_cast<SolidClass*>(e);
    for (const SwitchRow& row : kSwitches) {
        // The number is truncated before the test, so 0.4 counts as off while 1 and 2 count as on.
        const bool on = row.dim < 0 ? s->S2 != 0 : std::trunc(s->Dim[row.dim]) != 0.0;
        if (qenBoolChkBtnControl* b = Box(row.id))
            b->AddValue(on ? 1 : 0);
    }
    // This holds for the first accepted skin only because List(e) comes at the end; listing
    // earlier would skip this block and leave the defaults in place.
    if (ListedCount() == 0) {
        // The end conditions are the first skin's.
        ends_[0] = ends_[1] = 0.0;
        ends_[2] = ends_[3] = 1.0;
        endsOn_ = std::fabs(s->Dim[4]) > kPresentAbove || std::fabs(s->Dim[5]) > kPresentAbove;
        if (endsOn_) {
            ends_[0] = s->Dim[4] - kTurn;
            ends_[1] = s->Dim[5] - kTurn;
            ends_[2] = s->XAxis.x;
            ends_[3] = s->XAxis.y;
        }
        if (qenBoolChkBtnControl* b = Box(kEndAngles))
            b->AddValue(endsOn_ ? 1 : 0);
    }
    if (IsGuided(e))
        ++guided_;
    else
        ++unguided_;
    List(e);
    return 1;
}

void qenSolSkinEditPage::UpdateStates() {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    // Apply skips the closed switch on the same test, so the hidden box cannot write anything.
    if (AllGuided())
        dialog->HideItem(kClosed);
    // Normal outranks the end conditions: it disables their box and all four rows, even while that
    // box stays checked.
    const bool normal = On(Box(kNormal));
    const bool fields = !normal && On(Box(kEndAngles));
    dialog->EnableItem(kEndAngles, normal ? 0 : 1);
    for (const EndRow& r : kEnds) {
        dialog->EnableItem(r.field, fields ? 1 : 0);
        dialog->EnableItem(r.label, fields ? 1 : 0);
    }
    // One guided skin in the selection keeps arc length and no-twist enabled, whatever the closed
    // box shows.
    const bool closedFixes = !AllGuided() && On(Box(kClosed)) && guided_ == 0;
    dialog->EnableItem(kArcLength, closedFixes ? 0 : 1);
    dialog->EnableItem(kNoTwist, closedFixes ? 0 : 1);
}

void qenSolSkinEditPage::Activate(int16_t show, int16_t focus) {
    qenSolidEditPage::Activate(show, focus);
    if (show)
        UpdateStates();
}

// The fields are filled from ends_, the same values Apply compares against, so a field left alone
// reads as unchanged.
int16_t qenSolSkinEditPage::Load() {
    const int16_t base = qenSolidEditPage::Load();
    if (!base)
        return base;
    if (qenDialog* dialog = GetDialog())
        for (const EndRow& r : kEnds)
            dialog->SetItemNumber(r.field, ends_[r.slot], 0);
    UpdateStates();
    return base;
}

void qenSolSkinEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event || event->reason != kEvCheckClicked)
        return;
    bool ours = id == kEndAngles;
    for (const SwitchRow& row : kSwitches)
        ours = ours || row.id == id;
    if (!ours)
        return;
    UpdateStates();
    event->handled = 1;
}

void qenSolSkinEditPage::Apply() {
    // Each switch: whether the user changed it and to what.
    struct Change {
        bool changed = false;
        int16_t on = 0;
    };
    // A missing or untouched box gives changed as false, and the skins then keep their own values
    // for that switch.
    const auto read = [&](int32_t id) {
        Change c;
        if (qenBoolChkBtnControl* b = Box(id)) {
            int16_t state = 0;
            c.changed = b->GetChangedValue(&state) != 0;
            c.on = state == 1 ? 1 : 0;
        }
        return c;
    };
    Change switches[6];
    for (size_t i = 0; i < 6; ++i)
        switches[i] = kSwitches[i].dim < 0 && AllGuided() ? Change{} : read(kSwitches[i].id);
    const Change endSwitch = read(kEndAngles);
    bool endsChanged = endSwitch.changed;
    double ends[4] = {ends_[0], ends_[1], ends_[2], ends_[3]};
    for (const EndRow& r : kEnds) {
        double typed = 0.0;
        if (EditCtl_ValueChanged(FindControl(r.field), ends_[r.slot], &typed)) {
            ends[r.slot] = typed;
            endsChanged = true;
        }
    }
    bool any = endsChanged;
    for (const Change& c : switches)
        any = any || c.changed;
    if (!any)
        return;
    // With the box untouched, the first skin's state decides. If it has end conditions, typing
    // only a start angle writes all four values, the other three as loaded, to each listed skin
    // whose S1 is 0.
    const bool endsOn = endSwitch.changed ? endSwitch.on != 0 : endsOn_;
    for (EntData* e : LiveEntities()) {
        if (!IsSkin(e))
            continue;
        auto* s = dynamic_cast<SolidClass*>(e);
        bool recorded = false;
        // The undo record is made once per skin, just before its first write, so a skin that
        // nothing alters gets neither an undo record nor a change notice.
        const auto record = [&] {
            if (!recorded)
                s->UndoAction(6, 0);
            recorded = true;
        };
        const bool noGuides = s->S1 == 0;
        for (size_t i = 0; i < 6; ++i) {
            const Change& c = switches[i];
            if (!c.changed)
                continue;
            const int8_t dim = kSwitches[i].dim;
            if (dim < 0) {
                // A closing click keeps a skin that is closed already as it is.
                if (IsGuided(e) || (c.on != 0) == (s->S2 != 0))
                    continue;
                record();
                s->S2 = c.on ? kClosedValue : 0;
                continue;
            }
            if ((dim == 0 || dim == 1) && !noGuides)
                continue;
            if (s->Dim[dim] == double(c.on))
                continue;
            record();
            s->Dim[dim] = c.on;
        }
        if (noGuides && endsChanged) {
            record();
            if (endsOn) {
                s->Dim[4] = StoredEndAngle(ends[0]);
                s->Dim[5] = StoredEndAngle(ends[1]);
                s->XAxis.x = ends[2];
                s->XAxis.y = ends[3];
            } else {
                // Zero is below kPresentAbove, so the next Accept reads the skin as having no end
                // conditions. The magnitudes in XAxis are left as they are.
                s->Dim[4] = 0.0;
                s->Dim[5] = 0.0;
            }
        }
        if (recorded)
            LinkMgr::PropagateChange(1, s);
    }
}
