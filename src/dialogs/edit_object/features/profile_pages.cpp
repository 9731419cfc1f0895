// The profile solid pages of the Edit Object palette: what each shows of its solids and what
// one Apply writes into them.
#include "dialogs/edit_object/features/profile_pages.h"

#include <cmath>

#include "base/istring.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/features/feature_page_fields.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "solids/solid_class.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

// Tolerance for comparing a typed value with a stored one, in stored units. The pipe page also
// uses it as the smallest outer radius, wall and gap between radii it will write.
constexpr double kSame = 1e-8;
constexpr uint32_t kBadDraftText = 4125;
constexpr uint32_t kSolidErrorTitle = 1038;
constexpr uint32_t kFieldFlags = 0x10000000u;

// A difference of exactly kSame already counts as a change. A NaN on either side compares false,
// so it counts as no difference and is not written by the callers that ask here first.
bool Differs(double a, double b) { return std::fabs(a - b) >= kSame; }

// True when the field exists and reports a value to write. The callers start their variable at
// 0.0, so a missing control leaves it at zero with a false result, and they test the result before
// using the number.
bool Changed(qenCtlPage* page, int32_t id, double* value) {
    qenFloatControl* f = FeaturePage_FloatOf(page, id);
    return f && f->GetValueOrDefault(value);
}

// Each accepted solid adds its value to the same field, so one field gathers the values of the
// whole selection. A missing field is skipped.
void AddTo(qenCtlPage* page, int32_t id, double value) {
    if (qenFloatControl* f = FeaturePage_FloatOf(page, id))
        f->AddValue(value);
}

// What an extrusion takes from the page, by its kind and mode.
struct Takes {
    // Everything starts as not taken, so an unknown kind or mode gets nothing written. Draft and
    // wall are never both set, which matters because both are kept in the solid's second
    // dimension.
    bool depth = false, draft = false, direction = false, wall = false;
};
// Must match the branches in Accept: a value shown there but not taken here could be typed without
// effect. For example, an ordinary extrusion in mode 4 takes depth and draft but no direction, and
// a thin one with a nonzero S2 takes only its depth.
Takes TakesOf(const SolidClass* s) {
    Takes t;
    if (!s)
        return t;
    const int32_t kind = s->GetKind();
    if (kind == SOLID_KIND_EXTRUDE) {
        t.depth = true;
        t.draft = s->S2 >= 1 && s->S2 <= 4;
        t.direction = s->S2 >= 1 && s->S2 <= 3;
    } else if (kind == 241) {
        t.depth = true;
        t.direction = t.wall = s->S2 == 0;
    }
    return t;
}

// Two kinds share this page, so the kind is tested here and not by the lookup. A null result makes
// Accept refuse the entity and makes Apply pass over it.
SolidClass* ExtrusionOf(EntData* e) {
    SolidClass* s = FeaturePage_SolidOfKind(e, 255);
    return s && (s->GetKind() == SOLID_KIND_EXTRUDE || s->GetKind() == 241) ? s : nullptr;
}

// An angle at 90 degrees, or 90 plus a multiple of 180, within 0.0001: no draft can take it.
bool RightAngle(double a) {
    // The sign is dropped first, so -90 is treated like 90. For 270, n is 1 and 270 - 180 - 90
    // gives 0, a right angle; for 45, n is 0 and the remainder is 45, which is accepted.
    const double m = std::fabs(a);
    const double n = std::floor(m / 180.0);
    return std::fabs(m - 180.0 * n - 90.0) < 0.0001;
}

}  // namespace

// ---- extrusions ---------------------------------------------------------------------------------

qenSolExtrudeEditPage::qenSolExtrudeEditPage(qenEntEditDlgC* palette, const char* title,
                                             int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    // Without a dialog no controls are made. AddTo and Changed cope with that, since they look
    // each field up and do nothing when it is not there.
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    FeaturePage_Label(this, kDepthLabel, 236, {2, 6, 72, 19});
    FeaturePage_Float(this, kDepth, {77, 3, 195, 24});
    FeaturePage_Label(this, kDraftLabel, 1030, {2, 32, 72, 45});
    FeaturePage_Float(this, kDraft, {77, 29, 195, 50}, true);
    FeaturePage_Label(this, kXLabel, 2469, {2, 58, 72, 71});
    FeaturePage_Put(this, new qenEditControl(dialog, kX, kFieldFlags, "", {77, 55, 195, 76}));
    FeaturePage_Label(this, kYLabel, 151, {2, 80, 72, 93});
    FeaturePage_Put(this, new qenEditControl(dialog, kY, kFieldFlags, "", {77, 77, 195, 98}));
    FeaturePage_Label(this, kZLabel, 152, {2, 102, 72, 115});
    FeaturePage_Put(this, new qenEditControl(dialog, kZ, kFieldFlags, "", {77, 99, 195, 120}));
    FeaturePage_Label(this, kWallLabel, 1054, {2, 128, 72, 141});
    FeaturePage_Float(this, kWall, {77, 125, 195, 146});
    FeaturePage_Label(this, kSideLabel, 1809, {2, 154, 72, 167});
    auto* side = new qenDropDownControl(dialog, kSide, 0x10000004u, {77, 151, 195, 271}, nullptr,
                                        0, 0);
    // The items carry the numbers 1 to 3, the same values as S1 of a thin extrusion. Load selects
    // by that number and Apply reads it back, so the two must stay equal if items are added or
    // reordered.
    side->SetListOption(kListKeepsData);
    side->SetFontByName(nullptr, 0, 0);
    side->AddItem(IStringRef(5044).Text(), 1);
    side->AddItem(IStringRef(5045).Text(), 2);
    side->AddItem(IStringRef(5046).Text(), 3);
    FeaturePage_Put(this, side);
    // The three controls are looked up once they are on the page; before the Put calls above,
    // FindControl would have nothing to return for them.
    direction_.x = FindControl(kX);
    direction_.y = FindControl(kY);
    direction_.z = FindControl(kZ);
}

qenSolExtrudeEditPage::~qenSolExtrudeEditPage() = default;

// Returns the page to its state before any solid was accepted. side_ must go back to kNoSide here,
// or the next selection would be compared with the side of the previous one.
void qenSolExtrudeEditPage::Reset() {
    qenSolidEditPage::Reset();
    direction_.Clear();
    if (auto* side = dynamic_cast<qenDropDownControl*>(FindControl(kSide)))
        side->SetSelection(-1);
    side_ = kNoSide;
}

// Adds one solid to the page. With a null entity it only reports whether the page still applies
// and changes nothing. One entity that is no extrusion makes the page refuse, and later calls
// refuse as well once applicable is zero.
int16_t qenSolExtrudeEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    SolidClass* s = ExtrusionOf(e);
    if (!applicable || !s)
        return Refuse();
    const Pt3D direction = s->GetProfileDirection();
    AddTo(this, kDepth, FeaturePage_ToUnits(s->GetProfileDepth()));
    // The mode decides which fields receive a value, and Activate later uses the fields' value
    // counts to decide what to show. An extrusion in another mode contributes its depth alone.
    if (s->GetKind() == SOLID_KIND_EXTRUDE && s->S2 >= 1 && s->S2 <= 4) {
        AddTo(this, kDraft, s->GetProfileDim2());
        if (s->S2 <= 3)
            direction_.Add(direction);
    } else if (s->GetKind() == 241 && s->S2 == 0) {
        direction_.Add(direction);
        AddTo(this, kWall, FeaturePage_ToUnits(s->GetProfileDim2()));
        // The first thin extrusion sets the common side and a differing one turns it into
        // kMixedSide. Sides 1, 1, 2 give 1, 1, -1; a following 2 differs from -1, so the result
        // stays mixed.
        if (side_ == kNoSide)
            side_ = s->S1;
        else if (side_ != s->S1)
            side_ = kMixedSide;
    }
    List(e);
    return 1;
}

// Puts the gathered direction and side into the controls. Both kNoSide and kMixedSide fall outside
// 1 to 3 and leave the drop-down without a selection, which Apply then reads as no choice made.
int16_t qenSolExtrudeEditPage::Load() {
    const int16_t base = qenSolidEditPage::Load();
    if (direction_.count > 0)
        direction_.Show();
    if (auto* side = dynamic_cast<qenDropDownControl*>(FindControl(kSide))) {
        int16_t index = -1;
        if (side_ >= 1 && side_ <= 3)
            side->SelectByData(side_, &index);
        else
            side->SetSelection(-1);
    }
    return base;
}

// Runs after the base class has switched the page, so that the choices made here stand. A label is
// shown only if its field received a value from at least one listed solid.
void qenSolExtrudeEditPage::Activate(int16_t show, int16_t focus) {
    qenSolidEditPage::Activate(show, focus);
    qenDialog* dialog = GetDialog();
    if (!show || !dialog)
        return;
    auto received = [this](int32_t id) {
        qenFloatControl* f = FeaturePage_FloatOf(this, id);
        return f && f->GetValueCount() > 0 ? 1 : 0;
    };
    dialog->ShowItem(kDepthLabel, static_cast<int16_t>(received(kDepth)));
    dialog->ShowItem(kDraftLabel, static_cast<int16_t>(received(kDraft)));
    direction_.Enable(1, kXLabel, kYLabel, kZLabel);
    // The side is gathered in the same branch of Accept as the wall, so the wall's value count
    // also decides whether the side drop-down and its label appear.
    const int16_t wall = static_cast<int16_t>(received(kWall));
    dialog->ShowItem(kWallLabel, wall);
    dialog->ShowItem(kSideLabel, wall);
    dialog->ShowItem(kSide, wall);
}

// Reads all the fields once, then writes to each live solid only what its kind and mode take.
// Unreadable text in a number field stops everything before any solid is touched.
void qenSolExtrudeEditPage::Apply() {
    if (FeaturePage_RefuseBadText(this, {kDepth, kDraft, kWall}))
        return;
    double depth = 0.0, draft = 0.0, wall = 0.0;
    const bool newDepth = Changed(this, kDepth, &depth);
    bool newDraft = Changed(this, kDraft, &draft);
    // Only the draft is dropped when it is a right angle; the other typed values are still applied
    // after the message.
    if (newDraft && RightAngle(draft)) {
        if (qenEntEditDlgC* palette = Palette())
            palette->MessageBox(1, IStringRef(kBadDraftText).Text(),
                                IStringRef(kSolidErrorTitle).Text());
        newDraft = false;
    }
    Pt3D typed;
    int16_t xSame = 1, ySame = 1, zSame = 1;
    // The Same flags come back one per axis and are nonzero for an axis that is to be left alone.
    // They start at 1, so nothing is written to an axis unless Read clears its flag.
    const bool newDirection =
        direction_.count > 0 && direction_.Read(&typed, &xSame, &ySame, &zSame) != 0;
    const bool newWall = Changed(this, kWall, &wall);
    int32_t side = side_;
    bool newSide = false;
    if (auto* drop = dynamic_cast<qenDropDownControl*>(FindControl(kSide))) {
        int16_t index = -1;
        int32_t data = 0;
        // With a mixed selection side_ is -1, so any item picked counts as new. Picking the side
        // that all the thin extrusions already share does not.
        if (drop->GetSelData(&data, &index) && index >= 0 && data != side_) {
            side = data;
            newSide = true;
        }
    }
    if (!newDepth && !newDraft && !newDirection && !newWall && !newSide)
        return;
    // Depth and wall are lengths and go back to inches, the unit they are compared and stored in.
    // The draft is an angle and stays as typed.
    depth = FeaturePage_ToInches(depth);
    wall = FeaturePage_ToInches(wall);
    for (EntData* e : LiveEntities()) {
        SolidClass* s = ExtrusionOf(e);
        if (!s)
            continue;
        // Records the solid for undo before the first write, so that the recorded state is the old
        // one. This happens for each extrusion reached, even if every value then proves equal.
        s->UndoAction(6, 0);
        const Takes takes = TakesOf(s);
        bool written = false;
        if (takes.depth && newDepth && Differs(depth, s->GetProfileDepth())) {
            // A depth of 0 is not stored, though the solid counts as changed.
            s->SetProfileDepth(depth);
            written = true;
        }
        // Draft and wall both live in Dim[1] and are written through SetProfileDim2. TakesOf
        // grants only one of them to a solid, so the wall step below cannot overwrite a draft.
        if (takes.draft && newDraft && Differs(draft, s->Dim[1])) {
            s->SetProfileDim2(draft);
            written = true;
        }
        if (takes.direction && newDirection) {
            // Starts from the solid's own direction, so untouched axes keep their differing
            // values. If only z is typed as 2, a solid at (1, 0, 0) is given (1, 0, 2) and one at
            // (0, 1, 0) is given (0, 1, 2).
            Pt3D d = s->GetProfileDirection();
            bool replaced = false;
            auto axis = [&](int16_t same, double value, double* stored) {
                if (!same && Differs(value, *stored)) {
                    *stored = value;
                    replaced = true;
                }
            };
            axis(xSame, typed.x, &d.x);
            axis(ySame, typed.y, &d.y);
            axis(zSame, typed.z, &d.z);
            if (replaced) {
                s->SetProfileDirection(d);
                written = true;
            }
        }
        if (takes.wall && newWall && Differs(wall, s->Dim[1])) {
            s->SetProfileDim2(wall);
            written = true;
        }
        // The side applies only to thin extrusions that also take a wall. The range test keeps S1
        // within the three listed sides.
        if (takes.wall && newSide && side != s->S1 && side >= 1 && side <= 3) {
            s->S1 = static_cast<int16_t>(side);
            written = true;
        }
        // The change is passed on once per solid, after all its values are in place, so nothing
        // that depends on it sees a half-written state.
        if (written)
            LinkMgr::PropagateChange(1, s);
    }
}

// ---- lathes, sweeps and lofts -------------------------------------------------------------------

qenSolTwoValueEditPage::qenSolTwoValueEditPage(qenEntEditDlgC* palette, int32_t kindId,
                                               const char* title, int32_t flags,
                                               const Spec& spec)
    : qenSolidEditPage(palette, kindId, title, flags), spec_(spec) {
    // spec_ is already set here, and it is the page's own copy: the derived constructors pass a
    // temporary that is gone once construction ends, while Accept and Apply need the ids later.
    if (!GetDialog())
        return;
    for (int i = 0; i < 2; ++i) {
        FeaturePage_Label(this, -1, spec_.labels[i], spec_.labelRects[i]);
        FeaturePage_Float(this, spec_.ids[i], spec_.fieldRects[i], spec_.angles);
    }
}

qenSolTwoValueEditPage::~qenSolTwoValueEditPage() = default;

// The array index ties everything together: ids[0] shows Dim[0] and ids[1] shows Dim[1]. The
// values are angles or factors, not lengths, so no unit conversion takes place here or in Apply.
int16_t qenSolTwoValueEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    SolidClass* s = FeaturePage_SolidOfKind(e, spec_.solidKind);
    if (!applicable || !s)
        return Refuse();
    AddTo(this, spec_.ids[0], s->Dim[0]);
    AddTo(this, spec_.ids[1], s->Dim[1]);
    List(e);
    return 1;
}

void qenSolTwoValueEditPage::Apply() {
    if (FeaturePage_RefuseBadText(this, {spec_.ids[0], spec_.ids[1]}))
        return;
    double v[2] = {0.0, 0.0};
    const bool changed[2] = {Changed(this, spec_.ids[0], &v[0]), Changed(this, spec_.ids[1], &v[1])};
    if (!changed[0] && !changed[1])
        return;
    for (EntData* e : LiveEntities()) {
        SolidClass* s = FeaturePage_SolidOfKind(e, spec_.solidKind);
        if (!s)
            continue;
        s->UndoAction(6, 0);
        bool written = false;
        // With compare off, a value reported as changed is written even if it equals the stored
        // one, and the solid then counts as changed. With compare on, a difference below kSame
        // leaves the solid alone.
        for (int i = 0; i < 2; ++i)
            if (changed[i] && (!spec_.compare || Differs(v[i], s->Dim[i]))) {
                s->Dim[i] = v[i];
                written = true;
            }
        if (written)
            LinkMgr::PropagateChange(1, s);
    }
}

qenSolLatheEditPage::qenSolLatheEditPage(qenEntEditDlgC* palette, const char* title,
                                         int32_t flags)
    : qenSolTwoValueEditPage(palette, kKindId, title, flags,
                             {SOLID_KIND_LATHE, {2471, 1555}, {kAngle, kDraft},
                              {{2, 4, 62, 17}, {2, 29, 62, 42}},
                              {{67, 1, 195, 24}, {67, 25, 195, 48}}, true, true}) {}

qenSolSweepEditPage::qenSolSweepEditPage(qenEntEditDlgC* palette, const char* title,
                                         int32_t flags)
    : qenSolTwoValueEditPage(palette, kKindId, title, flags,
                             {SOLID_KIND_SWEEP, {1023, 1030}, {kTwist, kDraft},
                              {{2, 4, 62, 17}, {2, 29, 62, 42}},
                              {{67, 1, 195, 24}, {67, 26, 195, 49}}, true, true}) {}

qenSolLoftEditPage::qenSolLoftEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenSolTwoValueEditPage(palette, kKindId, title, flags,
                             {226, {2467, 2468}, {kFirst, kSecond},
                              {{2, 4, 62, 17}, {2, 29, 62, 42}},
                              {{67, 1, 195, 24}, {67, 25, 195, 48}}, false, false}) {}

// ---- pipes --------------------------------------------------------------------------------------

qenSolPipeEditPage::qenSolPipeEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenSolidEditPage(palette, kKindId, title, flags) {
    if (!GetDialog())
        return;
    FeaturePage_Label(this, -1, 2473, {2, 4, 62, 17});
    FeaturePage_Float(this, kOuter, {67, 1, 195, 24});
    FeaturePage_Label(this, -1, 2474, {2, 37, 62, 50});
    FeaturePage_Float(this, kInner, {67, 34, 195, 57});
    FeaturePage_Label(this, -1, 2475, {2, 62, 62, 75});
    FeaturePage_Float(this, kWall, {67, 59, 195, 81});
}

qenSolPipeEditPage::~qenSolPipeEditPage() = default;

int16_t qenSolPipeEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    SolidClass* s = FeaturePage_SolidOfKind(e, kSolidKind);
    if (!applicable || !s)
        return Refuse();
    // The solid stores radii while the fields show diameters. Radii of 2 and 1.5 inches appear as
    // diameters 4 and 3, converted to the document's unit, with a wall of 0.5 derived from them.
    AddTo(this, kOuter, FeaturePage_ToUnits(2.0 * s->Dim[0]));
    AddTo(this, kInner, FeaturePage_ToUnits(2.0 * s->Dim[1]));
    AddTo(this, kWall, FeaturePage_ToUnits(s->Dim[0] - s->Dim[1]));
    List(e);
    return 1;
}

void qenSolPipeEditPage::HandleItem(int32_t, qenEvent*) {}

void qenSolPipeEditPage::Apply() {
    if (FeaturePage_RefuseBadText(this, {kOuter, kInner, kWall}))
        return;
    double outer = 0.0, inner = 0.0, wall = 0.0;
    const bool newOuter = Changed(this, kOuter, &outer);
    const bool newInner = Changed(this, kInner, &inner);
    const bool newWall = Changed(this, kWall, &wall);
    if (!newOuter && !newInner && !newWall)
        return;
    // The typed diameters are halved to match the stored radii; the wall is already a distance
    // between radii and is only converted. The check below compares the two radii only if both
    // were typed, so an inner one alone is tested against each solid in the loop.
    outer = FeaturePage_ToInches(outer / 2.0);
    inner = FeaturePage_ToInches(inner / 2.0);
    wall = FeaturePage_ToInches(wall);
    // Values no pipe can have refuse the whole Apply.
    if ((newOuter && outer < kSame) || (newInner && inner < 0.0) ||
        (newOuter && newInner && inner > outer) || (newWall && wall < kSame))
        return;
    for (EntData* e : LiveEntities()) {
        SolidClass* s = FeaturePage_SolidOfKind(e, kSolidKind);
        if (!s)
            continue;
        s->UndoAction(6, 0);
        bool written = false;
        // The outer radius goes first because the inner and wall steps read Dim[0] and must see
        // the new one. With an outer diameter of 5 and a wall of 0.25 inches, Dim[0] becomes 2.5
        // and Dim[1] then 2.25.
        if (newOuter && Differs(outer, s->Dim[0])) {
            s->Dim[0] = outer;
            written = true;
        }
        if (newInner && Differs(inner, s->Dim[1])) {
            // The inner radius stays below the outer one; the wall is then not looked at.
            if (s->Dim[0] - inner >= kSame) {
                s->Dim[1] = inner;
                written = true;
            }
        } else if (newWall && Differs(wall, s->Dim[0] - s->Dim[1])) {
            // The wall is not stored; it is turned into an inner radius. With an outer radius of
            // 2, a wall of 0.25 gives 1.75, and a wall of 3 is cut off at an inner radius of 0.
            s->Dim[1] = wall > s->Dim[0] ? 0.0 : s->Dim[0] - wall;
            written = true;
        }
        if (written)
            LinkMgr::PropagateChange(1, s);
    }
}

// ---- cutouts and add-ons ------------------------------------------------------------------------

qenSolCutAddEditPage::qenSolCutAddEditPage(qenEntEditDlgC* palette, int32_t kindId,
                                           const char* title, int32_t flags, int32_t solidKind,
                                           int32_t firstId, bool normalised)
    : qenSolidEditPage(palette, kindId, title, flags),
      solidKind_(solidKind),
      first_(firstId),
      normalised_(normalised) {
    // The five fields take consecutive ids from first_ on, so the id enums of the derived pages
    // must keep the order depth, draft, x, y, z without gaps.
    if (!GetDialog())
        return;
    FeaturePage_Label(this, -1, 236, {2, 4, 62, 17});
    FeaturePage_Float(this, first_, {67, 1, 195, 24});
    FeaturePage_Label(this, -1, 1030, {2, 37, 62, 50});
    FeaturePage_Float(this, first_ + 1, {67, 34, 195, 57}, true);
    FeaturePage_Label(this, -1, 2469, {2, 70, 62, 83});
    FeaturePage_Float(this, first_ + 2, {67, 67, 195, 89});
    FeaturePage_Label(this, -1, 151, {2, 94, 62, 107});
    FeaturePage_Float(this, first_ + 3, {67, 91, 195, 114});
    FeaturePage_Label(this, -1, 152, {2, 118, 62, 131});
    FeaturePage_Float(this, first_ + 4, {67, 115, 195, 138});
}

qenSolCutAddEditPage::~qenSolCutAddEditPage() = default;

int16_t qenSolCutAddEditPage::Accept(EntData* e) {
    if (!e)
        return applicable;
    SolidClass* s = FeaturePage_SolidOfKind(e, solidKind_);
    // A second solid is refused because one is already listed, so the page serves a single solid.
    // Apply relies on the same rule and does nothing unless exactly one entity is live.
    if (!applicable || ListedCount() > 0 || !s)
        return Refuse();
    AddTo(this, first_, FeaturePage_ToUnits(s->Dim[0]));
    AddTo(this, first_ + 1, s->Dim[1]);
    Pt3D d(s->Dim[4], s->Dim[5], s->Dim[6]);
    // One kind shows a pure direction, where (0, 0, 5) appears as (0, 0, 1). The other shows the
    // stored components converted as lengths.
    if (normalised_) {
        d.Normalize();
    } else {
        d = Pt3D(FeaturePage_ToUnits(d.x), FeaturePage_ToUnits(d.y), FeaturePage_ToUnits(d.z));
    }
    AddTo(this, first_ + 2, d.x);
    AddTo(this, first_ + 3, d.y);
    AddTo(this, first_ + 4, d.z);
    List(e);
    return 1;
}

void qenSolCutAddEditPage::Apply() {
    const int32_t ids[5] = {first_, first_ + 1, first_ + 2, first_ + 3, first_ + 4};
    if (FeaturePage_RefuseBadText(this, {ids[0], ids[1], ids[2], ids[3], ids[4]}))
        return;
    const std::vector<EntData*> live = LiveEntities();
    SolidClass* s = live.size() == 1 ? FeaturePage_SolidOfKind(live[0], solidKind_) : nullptr;
    if (!s)
        return;
    double v[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    bool changed[5] = {};
    bool any = false;
    for (int i = 0; i < 5; ++i) {
        changed[i] = Changed(this, ids[i], &v[i]);
        any = any || changed[i];
    }
    // Nothing typed: the solid is not recorded, so no empty undo step is left.
    if (!any)
        return;
    s->UndoAction(6, 0);
    // Starts from the stored direction so that components not typed are kept. Where the page shows
    // it normalised, it is normalised here too, so that a typed component joins others of the
    // scale the user saw.
    Pt3D d(s->Dim[4], s->Dim[5], s->Dim[6]);
    if (normalised_)
        d.Normalize();
    if (changed[0])
        s->Dim[0] = FeaturePage_ToInches(v[0]);
    if (changed[1])
        s->Dim[1] = v[1];
    if (changed[2] || changed[3] || changed[4]) {
        auto stored = [this](double typed) {
            return normalised_ ? typed : FeaturePage_ToInches(typed);
        };
        if (changed[2])
            d.x = stored(v[2]);
        if (changed[3])
            d.y = stored(v[3]);
        if (changed[4])
            d.z = stored(v[4]);
        // Only the proportions of the components survive, so typing one can alter the other two.
        // On a cutout at (0, 0, 1), typing 1 for x gives (1, 0, 1) and stores about (0.707, 0,
        // 0.707).
        d.Normalize();
        s->Dim[4] = d.x;
        s->Dim[5] = d.y;
        s->Dim[6] = d.z;
    }
    // Reached only if something was typed. Values are not compared with the stored ones here, so
    // retyping the same number still passes a change on.
    LinkMgr::PropagateChange(1, s);
}

qenSolCutoutEditPage::qenSolCutoutEditPage(qenEntEditDlgC* palette, const char* title,
                                           int32_t flags)
    : qenSolCutAddEditPage(palette, kKindId, title, flags, 218, kDepth, true) {}

qenSolAddonEditPage::qenSolAddonEditPage(qenEntEditDlgC* palette, const char* title,
                                         int32_t flags)
    : qenSolCutAddEditPage(palette, kKindId, title, flags, 219, kDepth, false) {}
