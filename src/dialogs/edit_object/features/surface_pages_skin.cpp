// The surface pages of the Edit Object palette, part three: deformed, matched, skinned and
// tangent-cover surfaces.
#include <cmath>

#include "base/istring.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/features/surface_pages.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_regen.h"
#include "surfaces/surf_skins.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"

namespace {

constexpr uint32_t kField = 0x10000000u;
constexpr uint32_t kGroupStart = 0x20000000u;

// The three field and slider pairs of the deform page.
struct DeformPair {
    int32_t field, slider;
};
// Entry k also belongs to the flag fromSlider_[k] and to row k of the constructor's labels, so the
// order alpha, beta, refinement must hold in all of them.
constexpr DeformPair kPairs[3] = {{4054, 4055}, {4057, 4058}, {4060, 4061}};

int16_t Truncated16(double v) {
    if (!std::isfinite(v))
        return 0;
    v = std::trunc(v);
    return static_cast<int16_t>(v < -32768.0 ? -32768.0 : v > 32767.0 ? 32767.0 : v);
}

// Asks for the first guide curve only, as one is enough to count the skin as guided. The link has
// to be found and has to yield an entity.
bool Guided(EntData* skin) {
    EntData* guide = nullptr;
    return LinkMgr::GetParent(skin, LINK_SURFACE_GUIDECURVE, 1, &guide) && guide;
}

}  // namespace

// fmod keeps the sign of its argument and gives a value strictly between -360 and 360, so one turn
// at most brings it into range. 45 is stored as 405, 0 as 360, 270 becomes -90 and is stored as
// 270, and -180 becomes 180 and is stored as 540. Take subtracts 360 to show the angle again.
double SurfSkin_StoredEndAngle(double degrees) {
    double a = std::fmod(degrees, 360.0);
    // The lower end has to be turned round too: if -180 were let through, the result would be
    // exactly 180, which the test for more than 180 in Take does not see as an end angle.
    if (a <= -180.0)
        a += 360.0;
    else if (a > 180.0)
        a -= 360.0;
    return a + 360.0;
}

// ---- deformed surfaces --------------------------------------------------------------------------

qenSurfDeformEditPage::qenSurfDeformEditPage(qenEntEditDlgC* palette, const char* title,
                                             int32_t flags)
    : qenSurfEditPage(palette, kKindId, title, flags, &IsDeform) {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    Label(2477, {2, 4, 77, 17}, 4050);
    Float(kPressure, {82, 1, 162, 24});
    const uint32_t labels[3] = {2478, 2479, 2111};
    const int32_t labelIds[3] = {4053, 4056, 4059};
    for (int k = 0; k < 3; ++k) {
        // The rows are 25 apart with tops at 26, 51 and 76, so the last one ends at 99, above the
        // option box at 104.
        const int16_t top = static_cast<int16_t>(26 + 25 * k);
        Label(labels[k], {2, static_cast<int16_t>(top + 3), 77, static_cast<int16_t>(top + 16)},
              labelIds[k]);
        Float(kPairs[k].field, {82, top, 132, static_cast<int16_t>(top + 23)});
        auto* slider = new qenSliderControl(dialog, kPairs[k].slider, kField,
                                            {134, top, 194, static_cast<int16_t>(top + 23)});
        slider->SetRange(0.0, 100.0, 100);
        slider->SetLineStep(1);
        slider->SetPageStep(10);
        Put(slider);
    }
    Check(kOption, 2480, {2, 104, 197, 117});
}

bool qenSurfDeformEditPage::IsDeform(const EntData* e) { return IsSurfaceKind(e, {58}); }

void qenSurfDeformEditPage::Take(EntData* e) {
    auto* s = static_cast<ASurfClass*>(e);
    const int32_t ids[4] = {kPressure, kAlpha, kBeta, kRefinement};
    // The refinement lies in Dimension[5], apart from the other three; Apply has to write to the
    // same places.
    const double values[4] = {s->Dimension[0], s->Dimension[1], s->Dimension[2], s->Dimension[5]};
    for (int k = 0; k < 4; ++k)
        if (qenFloatControl* f = FloatField(ids[k]))
            f->AddValue(values[k]);
    // The surface is not listed yet, so a count of 0 means the first one. Once set, the mixed flag
    // stays until Reset.
    if (ListedCount() == 0)
        option_ = s->OptionValue[1];
    else if (!optionMixed_ && option_ != s->OptionValue[1])
        optionMixed_ = 1;
}

void qenSurfDeformEditPage::Reset() {
    qenSurfEditPage::Reset();
    // A flag left standing would swallow the first text change of the next selection, and the
    // slider would not follow it.
    for (int16_t& f : fromSlider_)
        f = 0;
    optionMixed_ = 0;
}

int16_t qenSurfDeformEditPage::Load() {
    const int16_t base = qenSurfEditPage::Load();
    if (!base)
        return base;
    // The sliders are set after the base's Load, from what the fields then hold. A field that
    // yields no finite number puts its slider at 0.
    for (const DeformPair& p : kPairs) {
        double v = 0.0;
        if (qenControl* field = FindControl(p.field); !field || !field->GetDouble(&v))
            v = 0.0;
        if (auto* slider = dynamic_cast<qenSliderControl*>(FindControl(p.slider)))
            slider->MoveToValue(std::isfinite(v) ? v : 0.0);
    }
    ShowBox(kOption, optionMixed_, &option_);
    return base;
}

void qenSurfDeformEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (SettleClick(id, event, {kOption})) {
        event->handled = 1;
        return;
    }
    // The pressure has no slider to keep in step, so its events are only marked as handled.
    if (id == kPressure) {
        event->handled = 1;
        return;
    }
    for (int k = 0; k < 3; ++k) {
        const DeformPair& p = kPairs[k];
        auto* slider = dynamic_cast<qenSliderControl*>(FindControl(p.slider));
        if (id == p.field && event->reason == kEvTextChange) {
            // Without this test, a text change caused by dragging a slider would move that same
            // slider again.
            if (fromSlider_[k]) {
                fromSlider_[k] = 0;  // the field was written from its slider
            } else if (slider) {
                double v = 0.0;
                qenControl* field = FindControl(p.field);
                if (!field || !field->GetDouble(&v) || !std::isfinite(v))
                    v = 0.0;
                slider->MoveToValue(v);
            }
            event->handled = 1;
            return;
        }
        if (id == p.slider && event->group == kEvGroupSlider && event->reason >= 2304 &&
            event->reason <= 2309) {
            double v = 0.0;
            if (slider) {
                // The position carried by the event is preferred; the slider is asked for its own
                // value only when the event is of another class.
                if (auto* moved = dynamic_cast<qenEventSlider*>(event))
                    v = slider->ValueOfPosition(moved->position32);
                else
                    slider->GetValue(&v);
            }
            // Raised around the write so that a text change sent by ShowDouble is recognised in
            // the branch above. It is cleared again afterwards in case no such event came, or the
            // next typed value would not move the slider.
            fromSlider_[k] = 1;
            // The slider's value becomes the field's current value, as if typed.
            if (qenFloatControl* f = FloatField(p.field))
                f->ShowDouble(v, 255, 255);
            fromSlider_[k] = 0;
            event->handled = 1;
            return;
        }
    }
}

void qenSurfDeformEditPage::Apply() {
    const int32_t ids[4] = {kPressure, kAlpha, kBeta, kRefinement};
    double v[4] = {0.0, 0.0, 0.0, 0.0};
    bool changed[4] = {false, false, false, false};
    for (int k = 0; k < 4; ++k)
        if (qenFloatControl* f = FloatField(ids[k]))
            changed[k] = f->GetValueOrDefault(&v[k]) != 0;
    const int16_t state = BoxState(kOption);
    // After Load a mixed option_ is -1, so either choice by the user counts as a change, while a
    // box still mixed gives a state of -1 and counts as none.
    const bool optionChanged = state >= 0 && state != option_;
    if (!changed[0] && !changed[1] && !changed[2] && !changed[3] && !optionChanged)
        return;
    for (ASurfClass* s : Surfaces()) {
        s->UndoAction(6, 0);
        for (int k = 0; k < 3; ++k)
            if (changed[k])
                s->Dimension[k] = v[k];
        // The loop above stops at 3 because the refinement's index does not match its dimension.
        // It is written as a whole number: a typed 12.7 is stored as 12.
        if (changed[3])
            s->Dimension[5] = static_cast<double>(Truncated16(v[3]));
        if (optionChanged)
            s->OptionValue[1] = state;
        LinkMgr::PropagateChange(1, s);
    }
    // Keeps the page in step with the surfaces, so the next Apply does not count the same choice
    // as a change again.
    if (optionChanged)
        option_ = state;
    RedrawViews();
}

// ---- matched surfaces ---------------------------------------------------------------------------

qenSurfMatchEditPage::qenSurfMatchEditPage(qenEntEditDlgC* palette, const char* title,
                                           int32_t flags)
    : qenSurfEditPage(palette, kKindId, title, flags, &IsMatch) {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    const Rect16 group{5, 5, 190, 70};
    Group(5047, group);
    // The first button 20 below the group's top, 15 high and 5 narrower each side; the second
    // 20 below the first.
    const Rect16 first{static_cast<int16_t>(group.left + 5), static_cast<int16_t>(group.top + 20),
                       static_cast<int16_t>(group.right - 5),
                       static_cast<int16_t>(group.top + 35)};
    // This gives 10, 25, 185, 40 for the first button and 10, 45, 185, 60 for the second, both
    // above the group's bottom at 70.
    const Rect16 second{first.left, static_cast<int16_t>(first.top + 20), first.right,
                        static_cast<int16_t>(first.bottom + 20)};
    Put(new qenRadioBtnControl(dialog, kG1, kField | kGroupStart, IStringRef(5048).Text(),
                               first));
    Put(new qenRadioBtnControl(dialog, kG2, kField, IStringRef(5049).Text(), second));
}

bool qenSurfMatchEditPage::IsMatch(const EntData* e) { return IsSurfaceKind(e, {62}); }

void qenSurfMatchEditPage::Take(EntData* e) {
    const int16_t mode = static_cast<ASurfClass*>(e)->OptionValue[0];
    // The first surface sets the mode and later ones are only compared with it; mode_ therefore
    // needs no clearing in Reset.
    if (ListedCount() == 0)
        mode_ = mode;
    else if (!mixed_ && mode != mode_)
        mixed_ = 1;
}

void qenSurfMatchEditPage::Reset() {
    qenSurfEditPage::Reset();
    mixed_ = 0;
}

int16_t qenSurfMatchEditPage::Load() {
    const int16_t base = qenSurfEditPage::Load();
    if (!base)
        return base;
    // -1 matches neither button, so a mixed selection shows both off, and either choice then
    // differs from mode_ in Apply.
    if (mixed_)
        mode_ = -1;
    if (auto* b = dynamic_cast<qenRadioBtnControl*>(FindControl(kG1)))
        b->SetChecked(mode_ == 0 ? 1 : 0);
    if (auto* b = dynamic_cast<qenRadioBtnControl*>(FindControl(kG2)))
        b->SetChecked(mode_ == 1 ? 1 : 0);
    return base;
}

void qenSurfMatchEditPage::Apply() {
    auto on = [this](int32_t id) {
        auto* b = dynamic_cast<qenRadioBtnControl*>(FindControl(id));
        return b && b->IsChecked();
    };
    // With both buttons off nothing was chosen, and the surfaces keep their own modes.
    const int16_t mode = on(kG1) ? 0 : on(kG2) ? 1 : -1;
    if (mode < 0 || mode == mode_)
        return;
    for (ASurfClass* s : Surfaces()) {
        if (s->OptionValue[0] == mode)
            continue;  // already of that continuity: not recorded, not rebuilt
        s->UndoAction(6, 0);
        s->OptionValue[0] = mode;
        LinkMgr::PropagateChange(1, s);
    }
    mode_ = mode;
    RedrawViews();
}

// ---- skinned surfaces ---------------------------------------------------------------------------

namespace {

// The boxes of the six switches, in the order of the page's switches.
constexpr int32_t kSwitchBoxes[6] = {3900, 3904, 3905, 3903, 3901, 3902};
// In the order of ends_, since Apply compares entry k with ends_[k]. The rows on the page are in
// another order, with each magnitude below its angle.
constexpr int32_t kEndFields[4] = {3908, 3910, 3912, 3914};

}  // namespace

qenSurfSkinEditPage::qenSurfSkinEditPage(qenEntEditDlgC* palette, const char* title,
                                         int32_t flags)
    : qenSurfEditPage(palette, kKindId, title, flags, &IsSkin) {
    if (!GetDialog())
        return;
    const struct {
        int32_t id;
        uint32_t text;
    } boxes[] = {{kClosed, 3555},    {kSimplify, 3556}, {kAlign, 3557},    {kArcLength, 3558},
                 {kNoTwist, 3559},   {kNormals, 4701},  {kEndAngles, 4702}};
    int16_t top = 3;
    for (const auto& b : boxes) {
        Check(b.id, b.text, {4, top, 194, static_cast<int16_t>(top + 15)});
        top = static_cast<int16_t>(top + 15);
    }
    const struct {
        int32_t label, field;
        uint32_t text;
    } rows[] = {{3907, kStartAngle, 2117},
                {3911, kStartMagnitude, 4703},
                {3909, kEndAngle, 2118},
                {3913, kEndMagnitude, 4704}};
    // Seven boxes 15 high starting at 3 end exactly at 108. A further box above means moving this
    // start as well.
    top = 108;
    for (const auto& r : rows) {
        const int16_t bottom = static_cast<int16_t>(top + 21);
        Label(r.text, {14, top, 94, bottom}, r.label);
        Edit(r.field, {104, top, 184, bottom});
        top = bottom;
    }
}

bool qenSurfSkinEditPage::IsSkin(const EntData* e) { return IsSurfaceKind(e, {13}); }

// The switches of a skin lie in unlike places: an option, four dimensions and the face id. Take
// lists the same places for its comparison and Apply writes to them, so a change here has to be
// made in all three.
int16_t qenSurfSkinEditPage::SkinValue(const ASurfClass* s, int sw) {
    switch (sw) {
    case kSwClosed: return s->OptionValue[1];
    case kSwArcLength: return Truncated16(s->Dimension[0]);
    case kSwNoTwist: return Truncated16(s->Dimension[1]);
    case kSwAlign: return Truncated16(s->Dimension[2]);
    case kSwSimplify: return Truncated16(s->Dimension[3]);
    default: return static_cast<int16_t>(s->FaceId & 0xffff);
    }
}

void qenSurfSkinEditPage::Take(EntData* e) {
    auto* s = static_cast<ASurfClass*>(e);
    if (ListedCount() == 0) {
        for (int sw = 0; sw < 6; ++sw)
            value_[sw] = SkinValue(s, sw);
        // What the fields show for a skin without end angles: both angles 0 and both magnitudes 1.
        ends_[0] = ends_[1] = 0.0;
        ends_[2] = ends_[3] = 1.0;
        endAngles_ = 0;
        // An end angle in use is stored above 180, while 0 means none. So 405 is shown as 45 and
        // 360 as 0, both with the switch on. One such angle is enough to turn the switch on for
        // the pair. Later skins are not compared, so the fields hold the first skin's values.
        if (std::fabs(s->Dimension[4]) > 180.0 || std::fabs(s->Dimension[5]) > 180.0) {
            endAngles_ = 1;
            ends_[0] = s->Dimension[4] - 360.0;
            ends_[1] = s->Dimension[5] - 360.0;
            ends_[2] = s->XAxis.x;
            ends_[3] = s->XAxis.y;
        }
    } else {
        // The later skins are compared by their untruncated values: if the first gives 1, a stored
        // 1.5 makes the switch mixed.
        const double stored[6] = {static_cast<double>(s->OptionValue[1]), s->Dimension[0],
                                  s->Dimension[1], s->Dimension[2], s->Dimension[3],
                                  static_cast<double>(s->FaceId)};
        for (int sw = 0; sw < 6; ++sw)
            if (!mixed_[sw] && static_cast<double>(value_[sw]) != stored[sw])
                mixed_[sw] = 1;
    }
    // Counted for every skin, the first included: AllGuided needs both counts, and EnableArcTwist
    // looks at guided_ alone.
    if (Guided(e))
        ++guided_;
    else
        ++unguided_;
}

void qenSurfSkinEditPage::Activate(int16_t show, int16_t focus) {
    qenSurfEditPage::Activate(show, focus);
    // Hidden after the base's call, so that showing the page there does not bring the box back.
    // With at least one unguided skin listed the box stays, and Apply then leaves the guided ones
    // out.
    if (show && AllGuided())
        GetDialog()->ShowItem(kClosed, 0);
}

void qenSurfSkinEditPage::Reset() {
    qenSurfEditPage::Reset();
    // Take only adds to these counts, so they have to start at 0 for each selection.
    guided_ = unguided_ = 0;
    for (int sw = 0; sw < 6; ++sw)
        mixed_[sw] = 0;
    endAngles_ = 0;
    endChanged_ = 0;
    value_[kSwNormals] = 0;
}

void qenSurfSkinEditPage::EnableEndFields(bool enable) {
    for (int32_t id : kEndFields)
        GetDialog()->EnableItem(id, enable ? 1 : 0);
}

void qenSurfSkinEditPage::EnableArcTwist() {
    // A closed skin without guide curves has neither arc length nor twist to choose.
    const bool off = BoxState(kClosed) == 1 && guided_ == 0;
    // A box still mixed does not count as closed, so both choices stay open then. One guided skin
    // in the selection keeps them open as well.
    GetDialog()->EnableItem(kArcLength, off ? 0 : 1);
    GetDialog()->EnableItem(kNoTwist, off ? 0 : 1);
}

int16_t qenSurfSkinEditPage::Load() {
    const int16_t base = qenSurfEditPage::Load();
    if (!base)
        return base;
    const int order[6] = {kSwClosed, kSwArcLength, kSwNoTwist, kSwAlign, kSwSimplify, kSwNormals};
    // ShowBox also turns the value of a mixed switch into -1, so that any settled choice differs
    // from it in Apply.
    for (int sw : order)
        ShowBox(kSwitchBoxes[sw], mixed_[sw], &value_[sw]);
    // Passed as not mixed, since the end conditions come from the first skin alone.
    ShowBox(kEndAngles, 0, &endAngles_);
    qenDialog* dialog = GetDialog();
    dialog->SetItemNumber(kStartAngle, ends_[0], 0);
    dialog->SetItemNumber(kEndAngle, ends_[1], 0);
    dialog->SetItemNumber(kStartMagnitude, ends_[2], 0);
    dialog->SetItemNumber(kEndMagnitude, ends_[3], 0);
    // Read back from the boxes, so this has to follow the ShowBox calls; the same holds for
    // EnableArcTwist, which reads the closed box.
    const bool normals = BoxState(kNormals) == 1;
    const bool ends = BoxState(kEndAngles) == 1;
    // The fields open only when end angles are in use and the normals box is not checked.
    EnableEndFields(!(normals && ends) && endAngles_ != 0);
    EnableArcTwist();
    return base;
}

void qenSurfSkinEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event || event->reason != kEvCheckClicked)
        return;
    qenCheckBtnControl* box = Box(id);
    if (!box)
        return;
    // Has to be read before SettleClick, which unchecks a box left mixed; afterwards this could
    // not be told from an ordinary unchecking.
    const bool leftMixed = box->IsIndeterminate() != 0;
    if (!SettleClick(id, event, {kClosed, kSimplify, kNormals, kAlign, kArcLength, kNoTwist,
                                 kEndAngles}))
        return;
    qenDialog* dialog = GetDialog();
    if (id == kClosed) {
        EnableArcTwist();
    } else if (id == kNormals) {
        // Checked normals shut out the end angles, box and fields alike. Otherwise the box is
        // given back, and the fields open only if it is checked.
        if (BoxState(kNormals) == 1) {
            dialog->EnableItem(kEndAngles, 0);
            EnableEndFields(false);
        } else {
            dialog->EnableItem(kEndAngles, 1);
            EnableEndFields(BoxState(kEndAngles) == 1);
        }
    } else if (id == kEndAngles) {
        // The stored switch is left opposite to the box, so Apply counts the box as changed.
        if (leftMixed) {
            endAngles_ = 1;
            EnableEndFields(false);
        } else if (BoxState(kEndAngles) == 1 && BoxState(kNormals) != 1) {
            endAngles_ = 0;
            EnableEndFields(true);
        }
        event->handled = 1;
    }
}

void qenSurfSkinEditPage::Apply() {
    bool changed[6] = {};
    if (!AllGuided()) {
        const int16_t state = BoxState(kClosed);
        int16_t& v = value_[kSwClosed];
        // Any value other than 0 is shown as checked, so a checked box is a change only from 0 or
        // from mixed (-1). Another nonzero value is left as it is.
        if (state == 1 && (v == 0 || v == -1)) {
            v = kSkinClosed;
            changed[kSwClosed] = true;
        } else if (state == 0 && v != 0) {
            v = 0;
            changed[kSwClosed] = true;
        }
    }
    // Brings the value in line with its box and tells whether it had to change. A box still mixed
    // gives -1, meets neither test and so leaves each skin's own setting alone.
    auto settle = [this](int32_t boxId, int16_t* v) {
        const int16_t state = BoxState(boxId);
        if (state == 1 && *v != 1) {
            *v = 1;
            return true;
        }
        if (state == 0 && *v != 0) {
            *v = 0;
            return true;
        }
        return false;
    };
    // Starts after kSwClosed, which was settled above by its own rule; this relies on kSwClosed
    // being the first of the enum.
    for (int sw = kSwArcLength; sw <= kSwNormals; ++sw)
        changed[sw] = settle(kSwitchBoxes[sw], &value_[sw]);
    endChanged_ = settle(kEndAngles, &endAngles_) ? 1 : 0;
    bool fieldChanged = false;
    for (int k = 0; k < 4; ++k) {
        double typed = 0.0;
        if (EditCtl_ValueChanged(FindControl(kEndFields[k]), ends_[k], &typed)) {
            // Taken into ends_ at once, so the next Apply compares with the value typed last.
            ends_[k] = typed;
            fieldChanged = true;
        }
    }
    bool any = endChanged_ || fieldChanged;
    for (bool c : changed)
        any = any || c;
    if (!any)
        return;
    for (ASurfClass* s : Surfaces()) {
        bool recorded = false;
        // Called before each write but records only once per skin, ahead of its first change. A
        // skin with nothing to write is neither recorded nor propagated.
        auto record = [&]() {
            if (!recorded)
                s->UndoAction(6, 0);
            recorded = true;
        };
        // In a selection of guided and unguided skins, the guided ones keep their closed value.
        if (changed[kSwClosed] && !Guided(s) && s->OptionValue[1] != value_[kSwClosed]) {
            record();
            s->OptionValue[1] = value_[kSwClosed];
        }
        if (changed[kSwAlign] && s->Dimension[2] != value_[kSwAlign]) {
            record();
            s->Dimension[2] = value_[kSwAlign];
        }
        if (changed[kSwSimplify] && s->Dimension[3] != value_[kSwSimplify]) {
            record();
            s->Dimension[3] = value_[kSwSimplify];
        }
        if (changed[kSwNormals] && s->FaceId != value_[kSwNormals]) {
            record();
            s->FaceId = value_[kSwNormals];
        }
        if (s->OptionValue[0] == 0) {
            // Made without guide curves: the arc length, twist and end conditions apply.
            if (changed[kSwArcLength] && s->Dimension[0] != value_[kSwArcLength]) {
                record();
                s->Dimension[0] = value_[kSwArcLength];
            }
            if (changed[kSwNoTwist] && s->Dimension[1] != value_[kSwNoTwist]) {
                record();
                s->Dimension[1] = value_[kSwNoTwist];
            }
            // The stored values are not compared here: every skin in this branch gets all the end
            // values, including those the user did not touch, which came from the first skin.
            // Switching off writes 0 to both angles, which Take reads as none; the magnitudes in
            // XAxis stay.
            if (endChanged_ || fieldChanged) {
                record();
                if (endAngles_) {
                    s->Dimension[4] = SurfSkin_StoredEndAngle(ends_[0]);
                    s->Dimension[5] = SurfSkin_StoredEndAngle(ends_[1]);
                    s->XAxis.x = ends_[2];
                    s->XAxis.y = ends_[3];
                } else {
                    s->Dimension[4] = 0.0;
                    s->Dimension[5] = 0.0;
                }
            }
        }
        if (recorded)
            LinkMgr::PropagateChange(1, s);
    }
    RedrawViews();
}

// ---- tangent covers -----------------------------------------------------------------------------

qenSurfTanCoverEditPage::qenSurfTanCoverEditPage(qenEntEditDlgC* palette, const char* title,
                                                 int32_t flags)
    : qenSurfEditPage(palette, kKindId, title, flags, &IsTanCover) {
    if (!GetDialog())
        return;
    Label(2111, {2, 4, 77, 17}, 4150);
    Float(kCount, {82, 1, 162, 24}, 10.0);
}

bool qenSurfTanCoverEditPage::IsTanCover(const EntData* e) { return IsSurfaceKind(e, {63}); }

void qenSurfTanCoverEditPage::Take(EntData* e) {
    // The count lies in Dimension[5], and Apply writes it back there.
    if (qenFloatControl* f = FloatField(kCount))
        f->AddValue(static_cast<ASurfClass*>(e)->Dimension[5]);
}

void qenSurfTanCoverEditPage::Reset() { qenSurfEditPage::Reset(); }

void qenSurfTanCoverEditPage::HandleItem(int32_t id, qenEvent* event) {
    // Nothing on the page follows the count while it is typed; the event is only marked as
    // handled, and the value is read at Apply.
    if (id == kCount && event)
        event->handled = 1;
}

void qenSurfTanCoverEditPage::Apply() {
    qenFloatControl* f = FloatField(kCount);
    double v = 0.0;
    // An untouched count ends here, before any surface is recorded.
    if (!f || !f->GetValueOrDefault(&v))
        return;
    for (ASurfClass* s : Surfaces()) {
        s->UndoAction(6, 0);
        // Outside the open range 1 to 100 the count is not taken; the surface is still
        // recorded and rebuilt.
        if (v > 1.0 && v < 100.0)
            s->Dimension[5] = v;
        LinkMgr::PropagateChange(1, s);
    }
    RedrawViews();
}
