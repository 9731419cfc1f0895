// The decal page of the Edit Object palette: what it collects from the listed decals, which rows
// the modes show, and what Apply writes, rebuilding factor masks from the logo picture.
#include "dialogs/edit_object/ent_edit_decal_page.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "base/istring.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "renderdata/render_decal.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"

namespace {

using P = qenDecalEditPage;

constexpr uint32_t kTabStop = 0x10000000u;
constexpr uint32_t kThreeStates = 0x10000001u;
constexpr int16_t kTexturesFolder = 12;
// Held by a switch whose decals disagree. It is neither 0 nor 1, so whichever state the user
// chooses counts as a change, and Apply can still recognise a switch left mixed.
constexpr int16_t kSwitchesDiffer = 99;
// Opacities and numbers closer than this are treated as equal and are not written again.
constexpr double kSame = 1e-8;
// Limits the logo picture list to these file types; the stencil list is given no such filter.
constexpr const char* kLogoTypes =
    "bmp;gif;hdr;ico;jpg;jpeg;pbm;pgm;png;ppm;tga;tif;wbmp;xpm;cut;g3;iff;lbm;jng;koa;mng;pcd;"
    "pcx;psd;ras;sgi;lwi;";

// Uses the page's dialog unchecked, so the constructor has to test it first.
void Put(qenCtlPage* page, qenControl* c) {
    page->GetDialog()->AddControl(c);
    page->AddControl(c, 0);
}

// Gives null for null, for other types and for a failed cast, so Accept and Apply need just one
// test.
qenRenderDecal* AsDecal(EntData* e) {
    return e && e->IsType(QEN_DECAL) ? dynamic_cast<qenRenderDecal*>(e) : nullptr;
}

// Folds the letters A to Z only, for example Q (81) to q (113). Other bytes, accented letters
// included, must match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

qenCheckBtnControl* BoxOf(const qenCtlPage* page, int32_t id) {
    return dynamic_cast<qenCheckBtnControl*>(page->FindControl(id));
}
qenDropDownControl* ListOf(const qenCtlPage* page, int32_t id) {
    return dynamic_cast<qenDropDownControl*>(page->FindControl(id));
}

// Gives an empty string when the list is missing or has no selection.
std::string SelectedText(const qenCtlPage* page, int32_t id) {
    std::string text;
    if (qenDropDownControl* list = ListOf(page, id)) {
        int16_t index = -1;
        if (list->GetSelectedIndex(&index, nullptr, 0) && index >= 0)
            list->GetSelectedText(&text);
    }
    return text;
}

// A failed query gives an empty name, and longer names are cut to 255 characters.
std::string SelectedFile(const qenCtlPage* page, int32_t id) {
    std::string name;
    if (auto* list = dynamic_cast<qenFilesDropDownControl*>(page->FindControl(id)))
        if (!list->GetSelectedFileName(&name))
            name.clear();
    return name.size() > 255 ? name.substr(0, 255) : name;
}

// The value stays that of the first decal; the flag only records that a later one differs. Until
// Load the flags mean mixed, after Load they mean changed by the user.
void Later(P::Field* f, int16_t value) {
    if (!f->flag && f->value != value)
        f->flag = 1;
}

// An empty text means that no earlier decal supplied one, since a name is collected only from
// decals in the matching mode. If the first decal has a text mask and the second a stencil a.png,
// a.png becomes the reference and is not flagged; a third with b.png sets the flag.
void LaterName(P::Name* n, const std::string& value) {
    if (n->text.empty())
        n->text = value;
    else if (!n->flag && !SameNoCase(n->text, value))
        n->flag = 1;
}

// A mode drop-down: the table's rows that have a name and a shader.
using EntryFn = bool (*)(int, int16_t*, const char**, const char**);
// Rows without a name or a shader are skipped, so an item's position in the list need not match
// its row in the table. The page therefore translates modes by name and never by index.
void FillModes(qenDropDownControl* list, EntryFn entry) {
    // Drawing is switched off while the items are added and must be switched on again below, or
    // the list would not repaint.
    Win_SetRedraw(list->GetSysObj(), 0);
    int16_t code = 0;
    const char* name = nullptr;
    const char* prototype = nullptr;
    for (int i = 0; entry(i, &code, &name, &prototype); ++i)
        if (name && *name && prototype && *prototype)
            list->Add(name);
    Win_SetRedraw(list->GetSysObj(), 1);
}

// Turns the collected state into the editing state: the flag is cleared at the end, so that
// HandleItem can set it when the user picks a mode.
void ShowMode(qenDropDownControl* list, P::Field* f, const char* name) {
    if (!list)
        return;
    if (f->flag) {
        list->SetSelection(-1);
        // With -1 as the mixed value, any mode picked later differs from it and is noticed as a
        // change.
        f->value = -1;
    } else if (name) {
        list->SelectByText(name);
    }
    f->flag = 0;
}

// Does for a check box what ShowMode does for a list, with kSwitchesDiffer as the mixed value.
void ShowSwitch(qenCheckBtnControl* box, P::Field* f) {
    if (!box)
        return;
    if (f->flag) {
        box->SetIndeterminate();
        f->value = kSwitchesDiffer;
    } else {
        box->SetCheck(f->value ? 1 : 0);
    }
    f->flag = 0;
}

}  // namespace

qenDecalEditPage::qenDecalEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenEntEditCtlPage(palette, kKindId, title, flags) {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    // Returns a string of its own, so the text does not depend on the temporary IStringRef. The
    // c_str pointers below are valid only until the end of their statement, which is long enough
    // for the control's constructor.
    const auto text = [](uint32_t id) { return std::string(IStringRef(id).Text()); };
    Put(this, new qenTextControl(dialog, -1, 0, text(2229).c_str(), {4, 6, 60, 19}));
    auto* rotation = new qenFloatControl(dialog, kRotation, kTabStop, 0.0, {65, 2, 143, 23});
    rotation->SetFormat(1);
    Put(this, rotation);
    Put(this, new qenTextControl(dialog, -1, 0, text(2203).c_str(), {4, 28, 60, 41}));
    Put(this, new qenFloatControl(dialog, kWidth, kTabStop, 0.0, {65, 24, 108, 45}));
    Put(this, new qenTextControl(dialog, -1, 0, text(1139).c_str(), {113, 28, 147, 41}));
    Put(this, new qenFloatControl(dialog, kHeight, kTabStop, 0.0, {152, 24, 195, 45}));
    // Labels that are hidden or disabled later have ids of their own; the fixed ones above use -1.
    Put(this, new qenTextControl(dialog, kWrapLabel, 0, text(2389).c_str(), {4, 58, 60, 71}));
    auto* wrap = new qenDropDownControl(dialog, kWrap, kTabStop, {65, 54, 195, 184}, nullptr, 0, 0);
    Put(this, wrap);
    Put(this, new qenCheckBtnControl(dialog, kAutoWrap, kThreeStates, text(2390).c_str(),
                                     {4, 78, 94, 91}));
    Put(this, new qenCheckBtnControl(dialog, kLockNormal, kThreeStates, text(2391).c_str(),
                                     {4, 93, 94, 106}));
    Put(this, new qenTextControl(dialog, kRadiusLabel, 0, text(67).c_str(), {96, 85, 139, 98}));
    Put(this, new qenFloatControl(dialog, kRadius, kTabStop, 0.0, {144, 81, 195, 102}));
    Put(this, new qenTextControl(dialog, kMaskLabel, 0, text(2392).c_str(), {4, 123, 60, 136}));
    auto* mask = new qenDropDownControl(dialog, kMask, kTabStop, {65, 119, 195, 249}, nullptr, 0, 0);
    Put(this, mask);
    // The stencil, text and factor rows occupy the same place on the page. UpdateMask shows at
    // most one of them, according to the mask mode.
    Put(this, new qenTextControl(dialog, kStencilLabel, 0, text(2393).c_str(), {4, 145, 60, 158}));
    Put(this, new qenFilesDropDownControl(dialog, kStencil, kTabStop, {65, 141, 195, 271}, nullptr,
                                          0, 0, kTexturesFolder, nullptr));
    Put(this, new qenTextControl(dialog, kTextLabel, 0, text(2394).c_str(), {4, 145, 60, 158}));
    Put(this, new qenEditControl(dialog, kText, kTabStop, "", {65, 141, 195, 162}));
    Put(this, new qenTextControl(dialog, kFactorLabel, 0, text(2395).c_str(), {4, 145, 60, 158}));
    // The slider gives the opacity from 0 to 1, with steps of 0.01 and 0.05.
    auto* slider = new qenSliderControl(dialog, kFactor, kTabStop, {65, 141, 195, 159});
    slider->SetRange(0.0, 1.0, 100);
    slider->SetLineStepValue(0.01);
    slider->SetPageStepValue(0.05);
    Put(this, slider);
    Put(this, new qenTextControl(dialog, kLogoLabel, 0, text(2396).c_str(), {4, 175, 60, 188}));
    auto* logo = new qenDropDownControl(dialog, kLogo, kTabStop, {65, 171, 195, 301}, nullptr, 0, 0);
    Put(this, logo);
    Put(this, new qenTextControl(dialog, kLogoImageLabel, 0, text(2397).c_str(),
                                 {4, 197, 60, 210}));
    Put(this, new qenFilesDropDownControl(dialog, kLogoImage, kTabStop, {65, 193, 195, 323},
                                          nullptr, 0, 0, kTexturesFolder, kLogoTypes));
    Put(this, new qenTextControl(dialog, kIndicator, 0, "A", {200, 198, 210, 210}));
    // The letter is always an ordinary label; being enabled or greyed is what carries its message,
    // and it starts greyed.
    dialog->EnableItem(kIndicator, 0);
    FillModes(wrap, DECAL_GetWrapModeEntry);
    FillModes(mask, DECAL_GetMaskModeEntry);
    FillModes(logo, DECAL_GetLogoModeEntry);
}

qenDecalEditPage::~qenDecalEditPage() = default;

qenFloatControl* qenDecalEditPage::Number(int32_t id) const {
    return dynamic_cast<qenFloatControl*>(FindControl(id));
}

// The rotation, size and radius are not reset here because the page has no members for them:
// Accept hands them straight to their number controls.
void qenDecalEditPage::Reset() {
    qenEntEditCtlPage::Reset();
    for (Field* f : {&autoWrap_, &lockNormal_, &wrap_, &mask_, &logo_})
        *f = Field{};
    for (Name* n : {&stencil_, &text_, &logoImage_})
        *n = Name{};
    factor_ = 0.0;
    factorFlag_ = 0;
}

int16_t qenDecalEditPage::Accept(EntData* e) {
    // Without the wrap list the constructor stopped early for lack of a dialog, so there is
    // nothing to collect into and the decal is refused.
    qenRenderDecal* decal = AsDecal(e);
    if (!decal || !FindControl(kWrap))
        return Refuse();
    const DecalPlacement& p = decal->Placement();
    const int16_t maskMode = decal->GetMaskMode();
    // The first decal sets the reference values. Of the mask details only the one for its own mask
    // mode is stored, and the other names stay empty for a later decal to fill. The count is 0
    // here because List is called last.
    if (ListedCount() == 0) {
        autoWrap_.value = p.autoWrap;
        lockNormal_.value = p.lockNormal;
        wrap_.value = decal->GetWrapMode();
        mask_.value = maskMode;
        logo_.value = decal->GetLogoMode();
        if (maskMode == DECAL_MASK_TEXT)
            text_.text = decal->GetMaskText();
        else if (maskMode == DECAL_MASK_STENCIL)
            stencil_.text = decal->GetMaskStencilFile();
        else if (maskMode == DECAL_MASK_FACTOR)
            factor_ = decal->GetMaskOpaqueness();
        if (logo_.value == DECAL_LOGO_IMAGE)
            logoImage_.text = decal->GetLogoImageFile();
    } else {
        // Later decals only raise flags for modes and switches, but they may still supply a name
        // that no decal before them had.
        Later(&autoWrap_, p.autoWrap);
        Later(&lockNormal_, p.lockNormal);
        Later(&wrap_, decal->GetWrapMode());
        Later(&mask_, maskMode);
        Later(&logo_, decal->GetLogoMode());
        if (maskMode == DECAL_MASK_TEXT)
            LaterName(&text_, decal->GetMaskText());
        else if (maskMode == DECAL_MASK_STENCIL)
            LaterName(&stencil_, decal->GetMaskStencilFile());
        else if (maskMode == DECAL_MASK_FACTOR && !factorFlag_ &&
                 std::fabs(decal->GetMaskOpaqueness() - factor_) >= kSame)
            factorFlag_ = 1;
        if (decal->GetLogoMode() == DECAL_LOGO_IMAGE)
            LaterName(&logoImage_, decal->GetLogoImageFile());
    }
    // Lengths are collected in display units, the form in which the controls show them; the
    // rotation is passed as it is. Values and ids must stay in the same order.
    const double values[4] = {decal->GetRotation(), InchesToUnits(decal->GetWidth(), -1),
                              InchesToUnits(decal->GetHeight(), -1),
                              InchesToUnits(decal->WrapRadius(), -1)};
    const int32_t ids[4] = {kRotation, kWidth, kHeight, kRadius};
    for (int i = 0; i < 4; ++i)
        if (qenFloatControl* f = Number(ids[i]))
            f->AddValue(values[i]);
    List(e);
    return 1;
}

// Shows what Accept collected and then clears every mixed flag. From here to Apply a set flag
// means that the user changed the item, so a flag left over would make Apply write a value nobody
// chose.
int16_t qenDecalEditPage::Load() {
    const int16_t base = qenEntEditCtlPage::Load();
    if (!base)
        return base;
    ShowSwitch(BoxOf(this, kAutoWrap), &autoWrap_);
    ShowSwitch(BoxOf(this, kLockNormal), &lockNormal_);
    ShowMode(ListOf(this, kWrap), &wrap_, DECAL_WrapModeName(wrap_.value));
    ShowMode(ListOf(this, kMask), &mask_, DECAL_MaskModeName(mask_.value));
    ShowMode(ListOf(this, kLogo), &logo_, DECAL_LogoModeName(logo_.value));
    if (auto* slider = dynamic_cast<qenSliderControl*>(FindControl(kFactor))) {
        if (factorFlag_) {
            // Mixed opacities put the slider at 1, while factor_ becomes -1 to mark that no common
            // value is known. UpdateMask and the mask rebuild in Apply read a negative factor as
            // 1.
            slider->MoveToValue(1.0);
            factor_ = -1.0;
        } else {
            slider->MoveToValue(factor_);
        }
    }
    factorFlag_ = 0;
    if (qenDropDownControl* list = ListOf(this, kStencil)) {
        // Clearing the name of a mixed stencil makes any file picked later differ from it.
        if (stencil_.flag) {
            list->SetSelection(-1);
            stencil_.text.clear();
        } else if (!stencil_.text.empty()) {
            list->SelectByText(stencil_.text.c_str());
        }
    }
    stencil_.flag = 0;
    if (text_.flag)
        text_.text.clear();
    text_.flag = 0;
    // The control and text_ now hold the same string, empty when mixed, and Apply finds an edit by
    // comparing the two.
    GetDialog()->SetItemText(kText, text_.text.c_str());
    if (qenDropDownControl* list = ListOf(this, kLogoImage)) {
        if (logoImage_.flag) {
            list->SetSelection(-1);  // the page keeps the first decal's name
        } else {
            UpdateIndicator();
            if (!logoImage_.text.empty())
                list->SelectByText(logoImage_.text.c_str());
        }
    }
    logoImage_.flag = 0;
    // The controls gathered one value per decal in Accept; only now, with all decals added, are
    // they told to display the result.
    for (int32_t id : {kRotation, kWidth, kHeight, kRadius})
        if (qenFloatControl* f = Number(id))
            f->Refresh();
    return base;
}

// The base runs first, so the three updates have the last word on which rows are visible and
// enabled. Calling them earlier would let the base undo their choice.
void qenDecalEditPage::Activate(int16_t show, int16_t focus) {
    qenEntEditCtlPage::Activate(show, focus);
    if (!show)
        return;
    UpdateWrap();
    UpdateMask();
    UpdateLogo();
}

// The wrap mode can be edited unless auto wrap is on for all decals; a mixed switch (99) leaves it
// enabled. The radius row is visible for cylindrical, spherical and mixed modes. With a
// cylindrical mode and auto wrap on, round is 1 and free is 0, so the radius is visible but
// greyed.
void qenDecalEditPage::UpdateWrap() {
    qenDialog* dialog = GetDialog();
    const int16_t free = autoWrap_.value != 1 ? 1 : 0;
    dialog->EnableItem(kWrapLabel, free);
    dialog->EnableItem(kWrap, free);
    const int16_t round = wrap_.value == DECAL_WRAP_CYLINDRICAL ||
                                  wrap_.value == DECAL_WRAP_SPHERICAL || wrap_.value < 0
                              ? 1
                              : 0;
    for (int32_t id : {kRadiusLabel, kRadius}) {
        dialog->ShowItem(id, round);
        dialog->EnableItem(id, round && free ? 1 : 0);
    }
}

// A mixed mode (-1) matches none of the tests, so all three rows are hidden until the user picks a
// mode.
void qenDecalEditPage::UpdateMask() {
    qenDialog* dialog = GetDialog();
    const int16_t m = mask_.value;
    for (int32_t id : {kStencilLabel, kStencil})
        dialog->ShowItem(id, m == DECAL_MASK_STENCIL);
    for (int32_t id : {kTextLabel, kText})
        dialog->ShowItem(id, m == DECAL_MASK_TEXT);
    for (int32_t id : {kFactorLabel, kFactor})
        dialog->ShowItem(id, m == DECAL_MASK_FACTOR);
    // The slider is placed again each time its row appears, because the mode may have changed
    // since Load.
    if (m == DECAL_MASK_FACTOR)
        if (auto* slider = dynamic_cast<qenSliderControl*>(FindControl(kFactor)))
            slider->MoveToValue(factor_ < 0.0 ? 1.0 : factor_);
}

void qenDecalEditPage::UpdateLogo() {
    // Mixed logo modes also show the picture row, since some of the decals may use a picture.
    const int16_t image = logo_.value == DECAL_LOGO_IMAGE || logo_.value < 0 ? 1 : 0;
    for (int32_t id : {kLogoImageLabel, kLogoImage, kIndicator})
        GetDialog()->ShowItem(id, image);
}

// The "A" marks logo pictures whose kind carries transparency (the extension as written).
void qenDecalEditPage::UpdateIndicator() {
    // Looks for the extension anywhere in the name, in lower case: sign.png enables the letter,
    // sign.jpg does not.
    bool alpha = false;
    for (const char* kind : {".bmp", ".gif", ".png", ".psd", ".sgi", ".tif", ".tga"})
        alpha = alpha || logoImage_.text.find(kind) != std::string::npos;
    GetDialog()->EnableItem(kIndicator, alpha ? 1 : 0);
}

// Records the user's choices in the members and sets their flags; no decal is touched before
// Apply.
void qenDecalEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (event->reason == kEvSelChange) {
        const std::string chosen = SelectedText(this, id).substr(0, 32);
        if (id == kWrap) {
            const int16_t code = DECAL_WrapModeFromName(chosen.c_str());
            // Only a known mode that differs from the present one is a change. The new value has
            // to be stored before UpdateWrap, which decides from it what to show.
            if (code > 0 && code != wrap_.value) {
                wrap_.value = code;
                wrap_.flag = 1;
                UpdateWrap();
            }
        } else if (id == kMask) {
            const int16_t code = DECAL_MaskModeFromName(chosen.c_str());
            if (code > 0 && code != mask_.value) {
                mask_.value = code;
                mask_.flag = 1;
                // Choosing the stencil mode also takes over the file selected in its list and
                // flags it, so Apply has a name to write even if the user never touches that list.
                if (code == DECAL_MASK_STENCIL) {
                    stencil_.text = SelectedFile(this, kStencil);
                    stencil_.flag = 1;
                } else if (code == DECAL_MASK_FACTOR) {
                    // The flag makes Apply read the slider, so the opacity on display is used even
                    // if the slider was not moved.
                    factorFlag_ = 1;
                }
                UpdateMask();
            }
        } else if (id == kLogo) {
            const int16_t code = DECAL_LogoModeFromName(chosen.c_str());
            if (code > 0 && code != logo_.value) {
                logo_.value = code;
                logo_.flag = 1;
                UpdateLogo();
            }
        } else if (id == kStencil || id == kLogoImage) {
            // Both file lists behave alike, but only the logo picture affects the letter beside
            // it. Picking the same file again is no change.
            Name& n = id == kStencil ? stencil_ : logoImage_;
            const std::string name = SelectedFile(this, id);
            if (!SameNoCase(name, n.text)) {
                n.text = name;
                n.flag = 1;
                if (id == kLogoImage)
                    UpdateIndicator();
            }
        }
        return;
    }
    if (event->reason == kEvCheckClicked && (id == kAutoWrap || id == kLockNormal)) {
        qenCheckBtnControl* box = BoxOf(this, id);
        if (!box)
            return;
        // A click must not bring the box back to its mixed state, so that state is turned into
        // unchecked.
        if (box->IsIndeterminate())
            box->Uncheck();
        // Auto wrap is followed at once because the wrap and radius rows depend on it. The other
        // switch affects no row, and Apply reads its box directly.
        if (id == kAutoWrap) {
            const int16_t on = box->IsChecked() ? 1 : 0;
            if (on != autoWrap_.value) {
                autoWrap_.value = on;
                autoWrap_.flag = 1;
            }
            UpdateWrap();
        }
        event->handled = 1;
        return;
    }
    // Accepts reasons 2304 to 2309, both ends included. Only the flag is set here; Apply fetches
    // the slider's final value once.
    if (id == kFactor && event->group == kEvGroupSlider && event->reason >= 2304 &&
        event->reason <= 2309) {
        factorFlag_ = 1;
        event->handled = 1;
    }
}

// First gathers every change from controls and flags, then goes through the decals and writes to
// each one only what differs from its own data.
void qenDecalEditPage::Apply() {
    qenDialog* dialog = GetDialog();
    bool lockChanged = false;
    // A box still indeterminate was not decided by the user, so each decal keeps its own setting.
    // After a mixed Load the value is 99, and either definite state therefore counts as a change.
    if (qenCheckBtnControl* box = BoxOf(this, kLockNormal); box && !box->IsIndeterminate()) {
        const int16_t on = box->IsChecked() ? 1 : 0;
        if (on != lockNormal_.value) {
            lockNormal_.value = on;
            lockChanged = true;
        }
    }
    bool textChanged = false;
    char typed[256] = {};
    dialog->GetItemText(kText, typed, sizeof typed);
    if (!SameNoCase(typed, text_.text)) {
        text_.text = typed;
        textChanged = true;
    }
    // Without the flag factor_ keeps its loaded value, which is -1 for mixed opacities.
    if (factorFlag_)
        if (auto* slider = dynamic_cast<qenSliderControl*>(FindControl(kFactor)))
            slider->GetValue(&factor_);
    struct Number4 {
        int32_t id;
        bool changed;
        double value;
    };
    Number4 numbers[4] = {{kRotation, false, 0}, {kWidth, false, 0}, {kHeight, false, 0},
                          {kRadius, false, 0}};
    for (Number4& n : numbers)
        if (qenFloatControl* f = Number(n.id))
            n.changed = f->GetValueOrDefault(&n.value) != 0;
    // A radius hidden by the wrap mode does not apply, whatever its control still holds.
    if (qenControl* radius = FindControl(kRadius); !radius || !radius->IsVisible())
        numbers[3].changed = false;
    // Starts at 1 because entry 0 is the rotation, which is not a length. This mirrors the
    // conversion in Accept.
    for (int i = 1; i < 4; ++i)
        numbers[i].value = UnitsToInches(numbers[i].value, -1);
    const bool anything = lockChanged || textChanged || factorFlag_ || autoWrap_.flag ||
                          wrap_.flag || mask_.flag || stencil_.flag || logo_.flag ||
                          logoImage_.flag || numbers[0].changed || numbers[1].changed ||
                          numbers[2].changed || numbers[3].changed;
    if (!anything)
        return;
    // The factor mask is made from the logo picture and the opacity, so a new picture, opacity or
    // mask mode calls for a rebuild.
    const bool rebuildMask = logoImage_.flag || factorFlag_ || mask_.flag;
    for (EntData* e : LiveEntities()) {
        qenRenderDecal* decal = AsDecal(e);
        if (!decal)
            continue;
        decal->UndoAction(UNDO_MISC_DATA, 0);
        DecalPlacement& p = decal->Placement();
        // Saved before the switch may be overwritten below, because the wrap test needs the
        // decal's original setting.
        const int16_t ownAutoWrap = p.autoWrap;
        bool wrote = false;
        if (autoWrap_.flag && p.autoWrap != autoWrap_.value) {
            p.autoWrap = autoWrap_.value;
            wrote = true;
        }
        if (lockChanged && p.lockNormal != lockNormal_.value) {
            p.lockNormal = lockNormal_.value;
            wrote = true;
        }
        // A wrap mode is written only where auto wrap is off. If the switch is still mixed (99),
        // the decal's own setting decides: a decal with 0 gets the new mode, a decal with 1 keeps
        // its old one.
        if (wrap_.flag && wrap_.value > 0 && decal->GetWrapMode() != wrap_.value &&
            (autoWrap_.value == 0 || (autoWrap_.value == kSwitchesDiffer && ownAutoWrap == 0))) {
            decal->SetWrapMode(wrap_.value);
            wrote = true;
        }
        // The mask mode is written before its details, since the tests below ask the decal for its
        // mode and must see the new one. Decals in another mode skip details that do not concern
        // them.
        if (mask_.flag && mask_.value > 0 && decal->GetMaskMode() != mask_.value) {
            decal->SetMaskMode(mask_.value);
            wrote = true;
        }
        if ((stencil_.flag || mask_.flag) && decal->GetMaskMode() == DECAL_MASK_STENCIL &&
            !stencil_.text.empty()) {
            decal->SetMaskStencilFile(stencil_.text.c_str());
            wrote = true;
        }
        if (textChanged && decal->GetMaskMode() == DECAL_MASK_TEXT &&
            !SameNoCase(decal->GetMaskText(), text_.text)) {
            decal->SetMaskText(text_.text.c_str());
            wrote = true;
        }
        if (factorFlag_ && decal->GetMaskMode() == DECAL_MASK_FACTOR &&
            std::fabs(decal->GetMaskOpaqueness() - factor_) >= kSame) {
            decal->SetMaskOpaqueness(factor_);
            wrote = true;
        }
        if (logo_.flag && logo_.value > 0 && decal->GetLogoMode() != logo_.value) {
            // The colour mode goes through SetLogoColor with the decal's own effective pen, so
            // each decal gets its own colour.
            if (logo_.value == DECAL_LOGO_COLOR) {
                RGB8 pen;
                decal->GetEffectivePen(&pen);
                decal->SetLogoColor(pen);
            } else {
                decal->SetLogoMode(logo_.value);
            }
            wrote = true;
        }
        if (logoImage_.flag && decal->GetLogoMode() == DECAL_LOGO_IMAGE &&
            !logoImage_.text.empty() &&
            !SameNoCase(decal->GetLogoImageFile(), logoImage_.text)) {
            decal->SetLogoImageFile(logoImage_.text.c_str());
            wrote = true;
        }
        if (rebuildMask) {
            // A mask is built only for factor decals and only when a picture name is known; the
            // source image name follows only if the build succeeded. An unknown factor of -1
            // counts as 1, fully opaque.
            if (decal->GetMaskMode() == DECAL_MASK_FACTOR && !logoImage_.text.empty() &&
                decal->BuildFactorMask(logoImage_.text.c_str(), factor_ < 0.0 ? 1.0 : factor_))
                decal->SetSourceImageName(
                    qenRenderDecal::_FixTextureFileName(logoImage_.text.c_str()));
            wrote = true;
        }
        const double held[4] = {decal->GetRotation(), decal->GetWidth(), decal->GetHeight(),
                                decal->WrapRadius()};
        // Both sides are in inches here, apart from the rotation. If 50.8 millimetres was typed, a
        // decal 2 inches wide is skipped and one 3 inches wide is set to 2. The index order
        // matches numbers and held.
        for (int i = 0; i < 4; ++i) {
            if (!numbers[i].changed || std::fabs(held[i] - numbers[i].value) < kSame)
                continue;
            if (i == 0)
                decal->SetRotation(numbers[i].value);
            else if (i == 1)
                decal->SetWidth(numbers[i].value);
            else if (i == 2)
                decal->SetHeight(numbers[i].value);
            else
                decal->SetWrapRadius(numbers[i].value);
            wrote = true;
        }
        // Links are updated once per decal after all its writes, and not at all for a decal that
        // was left as it was.
        if (wrote)
            LinkMgr::PropagateChange(1, e);
    }
}
