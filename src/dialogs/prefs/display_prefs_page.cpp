// The Display page: its lists and fields, the kind shown, the show rules of the rows, the edge
// colour swatch and saving the three kinds into the display group.
#include "dialogs/prefs/display_prefs_page.h"

#include "base/ini_file.h"
#include "base/named_color_table.h"
#include "dialogs/prefs/color_prefs_page.h"
#include "platform/w32/user.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_view_link.h"
#include "shell/win2d.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"

#include <cstdio>
#include <string>

namespace {

// Edits the display settings of three kinds of entity through one set of controls. working_ holds
// the values of all the kinds and kind_ says whose are on screen; on a change of kind,
// TakeControls reads the controls back before Refresh fills them for the new one. Edge mode and
// edge colour go into working_ as soon as they change, the other rows when the kind changes or the
// page is saved. Plane transparency and the faces-only flag are shared by the kinds. The swatch is
// painted on the dialog's paint event, and SaveSettings hands everything to the group.
constexpr uint32_t kTabStop = kPrefsTabStop;
constexpr uint32_t kGroupStart = kPrefsGroupStart;
constexpr Rect16 kSwatch{106, 166, 136, 184};

std::string Text(uint32_t id) { return PrefsDlg_Text(id); }

struct Item {
    uint32_t text;
    uint8_t value;
};
// The row order is not the order of the stored values: row 0 stores 4 and row 2 stores 3. A row
// number therefore has to pass through the table in both directions, and FillList must add the
// rows in table order.
constexpr Item kResolutions[] = {{2106, 4}, {2107, 5}, {2108, 3}, {2109, 2}, {2110, 1}};
constexpr Item kSilhouettes[] = {{2413, 0}, {2414, 1}, {2415, 2}};
constexpr Item kEdgeModes[] = {{4067, 0}, {4068, 1}, {4069, 2}, {4070, 3}};
// The position in this table is the kind's index in working_, since the selected row becomes
// kind_.
constexpr uint32_t kKindTexts[] = {4071, 1579, 2176};

// Gives -1 for a value that no row has; each caller picks its own fallback.
template <size_t N> int IndexOf(const Item (&items)[N], uint8_t value) {
    for (size_t i = 0; i < N; ++i)
        if (items[i].value == value)
            return static_cast<int>(i);
    return -1;
}

template <size_t N> void FillList(qenDropDownControl* list, const Item (&items)[N]) {
    for (const Item& item : items)
        list->Add(Text(item.text).c_str());
}

// Gives -1 when nothing is selected, so callers test the result before they use it as an index.
int16_t SelectedIndex(qenDropDownControl* list) {
    int16_t index = -1;
    if (!list->GetSelectedIndex(&index, nullptr, 0))
        return -1;
    return index;
}

std::string NameOf(const RGB8& c) {
    return gNamedColorTable ? gNamedColorTable->GetColorName(c, 0)
                            : std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                                  std::to_string(c.blue);
}

}  // namespace

qenDisplayPrefsPage::qenDisplayPrefsPage(qenDialog* dialog, qenDisplayPrefsGroup* group)
    : qenPrefsCtlPage(dialog, group, 0), display_(group) {
    AddControl(new qenTextControl(dialog, kKindLabel, 0, Text(2605).c_str(), Rect16{8, 4, 100, 20}),
               1);
    kindList_ = new qenDropDownControl(dialog, kKindList, kTabStop | kGroupStart,
                                       Rect16{106, 0, 250, 200}, nullptr, 0, 0);
    AddControl(kindList_, 1);
    AddControl(new qenGroupControl(dialog, 0, 0, Text(2606).c_str(), Rect16{0, 28, 306, 220}), 1);
    AddControl(new qenTextControl(dialog, 0, 0, Text(2111).c_str(), Rect16{8, 46, 100, 62}), 1);
    resolutionList_ = new qenDropDownControl(dialog, kResolution, kTabStop | kGroupStart,
                                             Rect16{106, 42, 250, 200}, nullptr, 0, 0);
    AddControl(resolutionList_, 1);
    AddControl(new qenTextControl(dialog, kIsoULabel, 0, Text(2410).c_str(), Rect16{8, 70, 100, 86}),
               1);
    AddControl(new qenEditControl(dialog, kIsoU, kTabStop | kGroupStart, "",
                                  Rect16{106, 66, 160, 87}),
               1);
    AddControl(new qenTextControl(dialog, kIsoVLabel, 0, Text(2411).c_str(),
                                  Rect16{8, 94, 100, 110}),
               1);
    AddControl(new qenEditControl(dialog, kIsoV, kTabStop | kGroupStart, "",
                                  Rect16{106, 90, 160, 111}),
               1);
    AddControl(new qenTextControl(dialog, kSilhouetteLabel, 0, Text(2412).c_str(),
                                  Rect16{8, 118, 100, 134}),
               1);
    silhouetteList_ = new qenDropDownControl(dialog, kSilhouette, kTabStop | kGroupStart,
                                             Rect16{106, 114, 250, 250}, nullptr, 0, 0);
    AddControl(silhouetteList_, 1);
    AddControl(new qenTextControl(dialog, kEdgeModeLabel, 0, Text(2607).c_str(),
                                  Rect16{8, 142, 100, 158}),
               1);
    edgeModeList_ = new qenDropDownControl(dialog, kEdgeMode, kTabStop | kGroupStart,
                                           Rect16{106, 138, 250, 250}, nullptr, 0, 0);
    AddControl(edgeModeList_, 1);
    AddControl(new qenPushBtnControl(dialog, kEdgeColourButton, kTabStop | kGroupStart,
                                     Text(2597).c_str(), Rect16{8, 164, 100, 186}),
               1);
    AddControl(new qenTextControl(dialog, kEdgeColourName, 0, Text(2608).c_str(),
                                  Rect16{142, 168, 300, 184}),
               1);
    transparentBox_ = new qenCheckBtnControl(dialog, kTransparent, kTabStop | kGroupStart,
                                             Text(5311).c_str(), Rect16{8, 194, 300, 212});
    AddControl(transparentBox_, 1);
    AddControl(new qenTextControl(dialog, kTransparencyText, 0, "", Rect16{8, 226, 60, 242}), 1);
    slider_ = new qenSliderControl(dialog, kTransparency, kTabStop | kGroupStart,
                                   Rect16{64, 222, 300, 246});
    AddControl(slider_, 1);
    // For every kind at once, below the kind's group (where the hidden slider lies).
    facesOnlyBox_ = new qenCheckBtnControl(dialog, kFacesOnlyWhileMoving, kTabStop | kGroupStart,
                                           Text(5842).c_str(), Rect16{8, 228, 300, 246});
    AddControl(facesOnlyBox_, 1);
    for (uint32_t text : kKindTexts)
        kindList_->Add(Text(text).c_str());
    FillList(resolutionList_, kResolutions);
    FillList(silhouetteList_, kSilhouettes);
    FillList(edgeModeList_, kEdgeModes);
    // The kind shown last, by its text in the dialog's settings.
    kind_ = 0;
    std::string last;
    if (dialog && dialog->GetIniFileName(nullptr, 0)) {
        IniFile ini(std::string(dialog->GetIniFileName(nullptr, 0)), false);
        // Cut to 63 characters, as SaveSettings does when it writes the text.
        last = PREFS_CutText(
            ini.GetString(qenPrefsDlgC::kIniSection, kLastKindKey, std::string()), 63);
    }
    // The first row stands in when no text was stored or when no row matches it.
    if (last.empty() || !kindList_->SelectByText(last.c_str()))
        kindList_->SetSelection(0);
    const int16_t index = SelectedIndex(kindList_);
    // kind_ indexes working_ from here on, so a row outside the kinds becomes 0.
    kind_ = index >= 0 && index < qenDisplayPrefsGroup::kKinds ? index : 0;
    slider_->SetRange(0.0, 100.0, 100);
    slider_->SetLineStepValue(1.0);
    slider_->SetPageStepValue(20.0);
    slider_->MoveToValue(display_->GetPlaneTransparency());
    // Needs the filled lists and a valid kind_, because Refresh selects rows by position and reads
    // working_[kind_].
    Revert();
    Refresh();
}

Rect16 qenDisplayPrefsPage::SwatchRect() const {
    return PrefsDlg_PageToDialog(GetDialog(), kSwatch);
}

// Modes 0 and 1 follow the foreground and background of the colour preferences, or black and white
// when there is no store. Mode 3 uses the kind's own colour. Grey is left for the rest, including
// mode 2, for which DrawSwatches paints no colour.
RGB8 qenDisplayPrefsPage::SwatchColour() const {
    const qenColorPrefsGroup* colours = gPrefsStore ? gPrefsStore->ColorGroup() : nullptr;
    switch (working_[kind_].edgeMode) {
    case 0: return colours ? *colours->GetForeground() : RGB8(0, 0, 0);
    case 1: return colours ? *colours->GetBackground() : RGB8(255, 255, 255);
    case 3: return working_[kind_].edgeColor;
    default: return RGB8(192, 192, 192);
    }
}

void qenDisplayPrefsPage::SwatchRefresh() {
    GetDialog()->SetItemText(kEdgeColourName, NameOf(SwatchColour()).c_str());
    if (GetDialog()->GetSysObj()) {
        const Rect16 r = SwatchRect();
        // A RECT leaves out its right and bottom edges, so one is added to include the frame's
        // last pixels.
        const w32::RECT wr{r.left, r.top, r.right + 1, r.bottom + 1};
        w32::InvalidateRect(GetDialog()->GetSysObj(), &wr, 0);
    }
}

// Curves show none of the four edge items. For the other kinds the mode decides: mode 3 shows the
// colour button and the name, modes 0 and 1 the name without the button, mode 2 neither.
void qenDisplayPrefsPage::EdgeRules() {
    const bool notCurve = kind_ != qenDisplayPrefsGroup::kCurve;
    GetDialog()->ShowItem(kEdgeModeLabel, notCurve ? 1 : 0);
    GetDialog()->ShowItem(kEdgeMode, notCurve ? 1 : 0);
    GetDialog()->ShowItem(kEdgeColourButton, notCurve && working_[kind_].edgeMode == 3 ? 1 : 0);
    GetDialog()->ShowItem(kEdgeColourName, notCurve && working_[kind_].edgeMode != 2 ? 1 : 0);
}

void qenDisplayPrefsPage::ShowRules() {
    // The resolution row is not in this list, as it stays for every kind. The edge rows have their
    // own method because a new edge mode changes them without a change of kind.
    const int16_t notCurve = kind_ != qenDisplayPrefsGroup::kCurve ? 1 : 0;
    for (int32_t id : {kIsoULabel, kIsoU, kIsoVLabel, kIsoV, kSilhouetteLabel, kSilhouette,
                       kTransparent})
        GetDialog()->ShowItem(id, notCurve);
    EdgeRules();
}

// Overwrites the controls with working_[kind_], so edits still on screen must have gone through
// TakeControls first.
void qenDisplayPrefsPage::Refresh() {
    slider_->MoveToValue(transparency_);
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(transparency_));
    GetDialog()->SetItemText(kTransparencyText, text);
    // The view link gets the value at every refresh, not just on saving; Revert therefore also
    // sends it the group's value again.
    if (PrefsViewLink* link = PREFS_ViewLink())
        link->SetPlaneAlpha(static_cast<float>(transparency_));
    const DisplayKindPrefs& w = working_[kind_];
    // A value missing from the table shows as row 0, and the next TakeControls stores that row's
    // value: 9 would become 4.
    const int r = IndexOf(kResolutions, w.resolution);
    resolutionList_->SetSelection(static_cast<int16_t>(r < 0 ? 0 : r));
    GetDialog()->SetItemInt16(kIsoU, w.isoU);
    GetDialog()->SetItemInt16(kIsoV, w.isoV);
    const int s = IndexOf(kSilhouettes, w.silhouette);
    silhouetteList_->SetSelection(static_cast<int16_t>(s < 0 ? 0 : s));
    transparentBox_->SetCheck(w.transparent ? 1 : 0);
    facesOnlyBox_->SetCheck(facesOnlyWhileMoving_ ? 1 : 0);
    const int e = IndexOf(kEdgeModes, w.edgeMode);
    // An unknown edge mode leaves the selection alone here; ListStep selects row 0 for it at the
    // next paint.
    if (e >= 0)
        edgeModeList_->SetSelection(static_cast<int16_t>(e));
    SwatchRefresh();
}

// Reads the screen into one kind, which must be the kind the controls were filled for. A list
// without a selection or a field that does not read keeps the former value.
void qenDisplayPrefsPage::TakeControls(int kind) {
    if (kind < 0 || kind >= qenDisplayPrefsGroup::kKinds)
        return;
    DisplayKindPrefs& w = working_[kind];
    int16_t i = SelectedIndex(resolutionList_);
    // The limit also keeps the index inside the table: a row past 4 gives 2.
    if (i >= 0)
        w.resolution = i > 4 ? 2 : kResolutions[i].value;
    int16_t n = 0;
    if (GetDialog()->GetItemInt16(kIsoU, &n))
        w.isoU = n;
    if (GetDialog()->GetItemInt16(kIsoV, &n))
        w.isoV = n;
    i = SelectedIndex(silhouetteList_);
    if (i >= 0)
        w.silhouette = i > 2 ? 2 : kSilhouettes[i].value;
    i = SelectedIndex(edgeModeList_);
    if (i >= 0)
        w.edgeMode = i > 3 ? 3 : kEdgeModes[i].value;
    w.transparent = transparentBox_->IsChecked() ? 1 : 0;
    // Shared by the kinds, yet taken here as well: the Refresh after a change of kind sets the box
    // from this member and would otherwise undo a click.
    facesOnlyWhileMoving_ = facesOnlyBox_->IsChecked() != 0;
}

void qenDisplayPrefsPage::Revert() {
    for (int k = 0; k < qenDisplayPrefsGroup::kKinds; ++k)
        working_[k] = display_->GetKind(k);
    // The cast drops a fraction, so 37.5 in the group shows as 37.
    transparency_ = static_cast<int32_t>(display_->GetPlaneTransparency());
    facesOnlyWhileMoving_ = display_->GetFacesOnlyWhileMoving();
    Refresh();
}

// The group is untouched until SaveSettings, but Refresh already passes the 50 to the view link.
void qenDisplayPrefsPage::SetDefaults() {
    for (DisplayKindPrefs& w : working_)
        w = DisplayKindPrefs{};
    transparency_ = 50;
    facesOnlyWhileMoving_ = false;
    Refresh();
}

void qenDisplayPrefsPage::Activate(int16_t show, int16_t focus) {
    qenPrefsCtlPage::Activate(show, focus);
    // Skipped while the page is being hidden, since ShowItem would bring rows back. It follows the
    // base class's step so that the rules for the kind have the last word.
    if (show)
        ShowRules();
    // The slider shares its place with the faces-only box, so both transparency items are hidden
    // at each activation, after the rules. SaveSettings still reads the slider's value.
    GetDialog()->HideItem(kTransparencyText);
    GetDialog()->HideItem(kTransparency);
    SwatchRefresh();
}

// Puts the list back on the working edge mode. An unknown mode selects row 0 and leaves the
// visibility of the edge rows as it is.
void qenDisplayPrefsPage::ListStep(bool applyRules) {
    const int e = IndexOf(kEdgeModes, working_[kind_].edgeMode);
    edgeModeList_->SetSelection(static_cast<int16_t>(e < 0 ? 0 : e));
    if (e >= 0 && applyRules)
        EdgeRules();
}

void qenDisplayPrefsPage::DrawSwatches() {
    // Each paint sets the list from the working mode. This drops no choice of the user's, because
    // HandleItem stores a new edge mode at once.
    ListStep(true);
    const Rect16 r = SwatchRect();
    if (kind_ != qenDisplayPrefsGroup::kCurve && working_[kind_].edgeMode != 2) {
        const RGB8 c = SwatchColour();
        GetDialog()->SetItemText(kEdgeColourName, NameOf(c).c_str());
        W2D_SetColor(&c);
        W2D_FillRect(2, r.left, r.top, r.right, r.bottom, 0);
        const RGB8 black(0, 0, 0);
        W2D_SetColor(&black);
        W2D_FillRect(5, r.left, r.top, r.right, r.bottom, 0);
    } else {
        // Curves and mode 2 have no colour to show, so the same rectangle gets a different fill
        // and no frame.
        W2D_FillRect(-1, r.left, r.top, r.right, r.bottom, 0);
    }
}

void qenDisplayPrefsPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (event->group == kEvGroupDlg) {
        if (event->reason == kEvDlgPaint && Shown()) {
            DrawSwatches();
            event->handled = 1;
        }
        return;
    }
    if (id == kKindList && event->reason == kEvSelChange) {
        const int16_t index = SelectedIndex(kindList_);
        if (index >= 0 && index < qenDisplayPrefsGroup::kKinds && index != kind_) {
            // The order matters. Going from kind 0 to 2, the controls are stored in working_[0],
            // then kind_ becomes 2 and Refresh loads working_[2]. With kind_ set first, the values
            // of kind 0 would land in kind 2.
            TakeControls(kind_);
            kind_ = index;
            ShowRules();
            Refresh();
        }
    } else if (id == kEdgeMode && event->reason == kEvSelChange) {
        const int16_t index = SelectedIndex(edgeModeList_);
        // A row equal to the working mode needs no work, so an event raised by ListStep's own
        // SetSelection would end here too.
        if (index >= 0 && index <= 3 && kEdgeModes[index].value != working_[kind_].edgeMode) {
            working_[kind_].edgeMode = kEdgeModes[index].value;
            EdgeRules();
            SwatchRefresh();
        }
    } else if (id == kEdgeColourButton && event->reason == kEvPushed) {
        // The chooser writes straight into the working colour; the group receives it on saving.
        if (W2D_ChooseColor(-1, &working_[kind_].edgeColor,
                            reinterpret_cast<intptr_t>(GetDialog()->GetSysObj())))
            SwatchRefresh();
        event->handled = 1;
    } else if (id == kTransparency && event->reason >= 2304 && event->reason <= 2312) {
        // Just the text follows the slider: 37.6 reads "37" and 0 reads "Off". The value itself
        // stays in the slider until SaveSettings asks for it.
        double v = 0.0;
        slider_->GetValue(&v);
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
        GetDialog()->SetItemText(kTransparencyText, v > 0 ? text : "Off");
        event->handled = 1;
    }
}

void qenDisplayPrefsPage::SaveSettings() {
    // The shown kind is the one that can have edits left on screen; the others were taken when the
    // user switched away from them.
    TakeControls(kind_);
    double v = 0.0;
    slider_->GetValue(&v);
    display_->SetPlaneTransparency(v);
    display_->SetFacesOnlyWhileMoving(facesOnlyWhileMoving_);
    for (int k = 0; k < qenDisplayPrefsGroup::kKinds; ++k)
        display_->SetKind(k, working_[k]);
    std::string selected;
    // The kind is remembered by its list text, not its index, and not at all when the dialog has
    // no settings file name.
    if (kindList_->GetSelectedText(&selected) && GetDialog()->GetIniFileName(nullptr, 0)) {
        IniFile ini(std::string(GetDialog()->GetIniFileName(nullptr, 0)), true);
        ini.SetString(qenPrefsDlgC::kIniSection, kLastKindKey, PREFS_CutText(selected, 63));
    }
    qenPrefsCtlPage::SaveSettings();
}
