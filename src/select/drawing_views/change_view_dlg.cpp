// The Change View dialog: the standard and saved views in one list, OK, Apply (which changes the
// drawing view being edited while the dialog stays open), Cancel and the custom view.
#include "select/drawing_views/change_view_dlg.h"

#include <cmath>

#include "display/views/view_props_dlg.h"
#include "drafting/aux_view_class.h"
#include "select/drawing_views/drawing_view_edit.h"
#include "select/drawing_views/drawing_view_edit_internal.h"
#include "shell/ui_text.h"
#include "shell/win_cursors.h"
#include "toolkit/button_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/qen_event.h"
#include "views/saved_view_record.h"
#include "views/view_class.h"

namespace {

// One fixed row of the list. A text id of 0 marks the separator, which is shown as "~"; code is
// what SetStandardOrientation takes.
struct Entry {
    uint32_t text;
    int16_t code;
};
// The position in this table is the list index, and the codes do not follow it: index 1 has code
// 4. The rows can only be reordered together with kSeparator.
constexpr Entry kStandard[16] = {{4013, 1},  {4012, 4},  {566, 2},   {4014, 5},
                                 {565, 3},   {2139, 6},  {0, 90},    {4015, 31},
                                 {4016, 30}, {4019, 35}, {4020, 34}, {4017, 33},
                                 {4018, 32}, {4022, 37}, {4021, 36}, {1760, 39}};
// Saved views follow the standard rows, and their codes are index + 84, so they start at 100,
// above every standard code.
constexpr int16_t kSeparator = 6, kFirstSaved = 16, kSavedCodeOffset = 84;
constexpr uint32_t kTitleText = 3398, kCustomText = 1862, kApplyText = 2159, kOkText = 128,
                   kCancelText = 129;

// Not owned: the constructor sets it and the destructor clears it.
qenChangeViewDlgC* gShown = nullptr;

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

// The position in this result plus 16 is the list index, so filling the list and looking an entry
// up must both come through here. The pointers are borrowed from gSavedViews and hold only while
// that list is unchanged.
std::vector<const ViewClass*> ShownSavedViews() {
    std::vector<const ViewClass*> out;
    for (const auto& v : gSavedViews)
        if (v && View_IsLiveSavedView(*v) && v->IsSubType(VIEW_SUBTYPE_NAMED))
            out.push_back(v.get());
    return out;
}

ViewClass* OwnView(AuxViewClass* view) {
    return view ? dynamic_cast<ViewClass*>(view->OwnedView()) : nullptr;
}

}  // namespace

// Index 3 gives code 5 and index 17 gives 101. Whether a saved view really stands at an index from
// 16 on is checked in GetSavedViewByIndex.
int16_t ChangeViewList_CodeOfIndex(int16_t index) {
    if (index < 0)
        return -1;
    if (index < kFirstSaved)
        return kStandard[index].code;
    return static_cast<int16_t>(index + kSavedCodeOffset);
}

// The standard table is searched first, then codes from 100 on are shifted back, so 101 gives 17.
// A code such as 50, in neither range, gives -1.
int16_t ChangeViewList_IndexOfCode(int16_t code) {
    for (int16_t i = 0; i < kFirstSaved; ++i)
        if (kStandard[i].code == code)
            return i;
    if (code >= kFirstSaved + kSavedCodeOffset)
        return static_cast<int16_t>(code - kSavedCodeOffset);
    return -1;
}

// Any of the out pointers may be null, and none is written when the result is false.
bool GetSavedViewByIndex(int16_t index, Pt3D* eye, Pt3D* reference, Pt3D* up, std::string* name) {
    const std::vector<const ViewClass*> saved = ShownSavedViews();
    const int k = index - kFirstSaved;
    if (k < 0 || k >= static_cast<int>(saved.size()))
        return false;
    const ViewClass* v = saved[static_cast<size_t>(k)];
    if (eye)
        *eye = v->eyePt;
    if (reference)
        *reference = v->refPt;
    if (up)
        *up = v->upPt;
    if (name)
        *name = v->name;
    return true;
}

// Both names are written only after the orientation was accepted, so a refusal leaves them as they
// were. Rebuilding and redrawing are left to the caller.
bool ChangeViewList_Apply(AuxViewClass* view, int16_t index) {
    ViewClass* own = OwnView(view);
    if (!own || index < 0 || index == kSeparator)
        return false;
    std::string name;
    if (index < kFirstSaved) {
        const int16_t code = kStandard[index].code;
        if (!own->SetStandardOrientation(code, 0))
            return false;
        own->SetSubType(static_cast<uint8_t>(code));
        int32_t text = 0;
        // The general name of the standard view is preferred; the text of the list row stands in
        // when there is none for the code.
        name = View_GetStandardViewName(&text, code) ? Menu_Text(static_cast<uint32_t>(text))
                                                     : Menu_Text(kStandard[index].text);
    } else {
        Pt3D eye, reference, up;
        if (!GetSavedViewByIndex(index, &eye, &reference, &up, &name) ||
            !own->SetCamera(eye, reference, up))
            return false;
    }
    own->name = name;
    view->SetName(name.c_str());
    return true;
}

// ---- the dialog ---------------------------------------------------------------------------------

qenChangeViewDlgC::qenChangeViewDlgC(const char* title, int16_t code)
    : qenDialog(kIdDialog, title ? title : "<null>", R(300, 131, 550, 237), kDlgModal, 0,
                "Change View"),
      code_(code) {
    // The list starts empty; OnInit fills it once the dialog reports that it is shown.
    AddControl(new qenDropDownControl(this, kList, 0, R(13, 12, 167, 235), nullptr, 0, 0));
    AddControl(new qenPushBtnControl(this, kCustom, 0, Menu_Text(kCustomText).c_str(),
                                     R(32, 43, 148, 63)));
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(kOkText).c_str(),
                                     R(185, 11, 240, 34)));
    AddControl(new qenPushBtnControl(this, kApply, 0, Menu_Text(kApplyText).c_str(),
                                     R(185, 42, 240, 64)));
    AddControl(new qenPushBtnControl(this, kIdCancel, 0, Menu_Text(kCancelText).c_str(),
                                     R(185, 73, 240, 94)));
    LoadPlacement(0x10000000u, nullptr);
    gShown = this;
}

qenChangeViewDlgC::~qenChangeViewDlgC() {
    SavePlacement();
    // Clears the pointer only if it is still this dialog's, so that a dialog opened later stays
    // registered.
    if (gShown == this)
        gShown = nullptr;
}

qenChangeViewDlgC* ChangeViewDlg_Current() { return gShown; }

int16_t qenChangeViewDlgC::Selected() {
    auto* list = dynamic_cast<qenDropDownControl*>(FindControl(kList));
    int16_t index = -1;
    if (!list || !list->GetSelectedIndex(&index, nullptr, 0))
        return -1;
    return index;
}

void qenChangeViewDlgC::OnInit() {
    auto* list = dynamic_cast<qenDropDownControl*>(FindControl(kList));
    if (!list) {
        End(0);
        return;
    }
    // Filled anew at every opening: the saved views are those shown now.
    list->ResetList();
    // Rows are added in table order and then in the order of ShownSavedViews, because the selected
    // row number is used directly as the list index.
    for (const Entry& e : kStandard)
        list->Add(e.text ? Menu_Text(e.text).c_str() : "~");
    for (const ViewClass* v : ShownSavedViews())
        list->Add(v->name.c_str());
    list->SetSelection(code_ < 0 ? -1 : ChangeViewList_IndexOfCode(code_));
}

// Works on the drawing view being edited at this moment, not on one handed to the dialog. Without
// a selection or an edited view, or on the separator, nothing is changed or redrawn.
void qenChangeViewDlgC::OnApply() {
    const int16_t index = Selected();
    AuxViewClass* edited = EditedDrawingView();
    if (index < 0 || !edited || !ChangeViewList_Apply(edited, index))
        return;
    edited->Changed();
    if (edited->settings.displayMode != 18)
        edited->CenterWindowOnMembers(0);
    DrawingView_RedrawWindow();
    Win_SetCursor(0);
}

// OK and Custom both close with 1 and are told apart by choice; Cancel closes with 0. A push of an
// unknown control returns before the event is marked as handled.
void qenChangeViewDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kIdDialog && event->reason == kEvDlgShown) {
        OnInit();
    } else if (id == kList && event->reason == kEvSelChange) {
        choice = Selected();
        event->handled = 1;
    } else if (event->reason == kEvPushed) {
        if (id == kCustom) {
            choice = -2;
            End(1);
        } else if (id == kIdOk) {
            choice = Selected();
            End(1);
        } else if (id == kIdCancel) {
            choice = -1;
            End(0);
        } else if (id == kApply) {
            OnApply();
        } else {
            return;
        }
        event->handled = 1;
    }
}

// On entry *choice is the view code to preselect. It stays untouched when the dialog is cancelled;
// OK without a selection writes -1 and still returns 0.
int16_t RunChangeViewDialog(const char* title, int16_t* choice) {
    if (!choice)
        return 0;
    qenChangeViewDlgC dialog(title, *choice);
    if (dialog.DoModal() != 1)
        return 0;
    int16_t out = dialog.choice;
    // Only real list indices are converted to codes; -1 and -2 pass through unchanged.
    if (out >= 0)
        out = ChangeViewList_CodeOfIndex(out);
    *choice = out;
    return out == -1 ? 0 : 1;
}

void ChangeDrawingView(AuxViewClass* view) {
    ViewClass* own = OwnView(view);
    if (!own || view->IsSubType(AUXVIEW_AUXILIARY))
        return;
    int16_t choice = static_cast<int16_t>(own->Header.subtype);
    if (!RunChangeViewDialog(Menu_Text(kTitleText).c_str(), &choice))
        return;
    if (choice == -2) {
        if (!ViewPropsDlg_Run(1, own))
            return;
        const Pt3D direction = own->ViewDirection();
        // The up vector must not be parallel to the line of sight. Looking along z, as with
        // direction (0, 0, 1), takes y as up; any other direction takes z.
        const Pt3D up = std::fabs(direction.z) > 0.99999 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1);
        // The dialog returned a code, so it is turned back into a list index here: 101 becomes 17
        // again.
        own->SetCamera(own->eyePt, own->refPt, up);
    } else if (!ChangeViewList_Apply(view, ChangeViewList_IndexOfCode(choice))) {
        return;
    }
    // The flag is off for both the rebuild and the centring and gets its former value back
    // afterwards. Every early return lies above this point, so none can leave it cleared.
    const uint8_t kept = view->settings.keepMemberAttributes;
    view->settings.keepMemberAttributes = 0;
    view->Changed();
    if (view->settings.displayMode != 18)
        view->CenterWindowOnMembers(0);
    view->settings.keepMemberAttributes = kept;
    DrawingView_RedrawWindow();
}
