// Check boxes and the static controls.
#include "toolkit/check_controls.h"

#include "toolkit/native_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {
w32::HWND DialogWindow(qenDialog* dialog) { return dialog ? dialog->GetSysObj() : nullptr; }
}  // namespace

// ---- qenCheckBtnControl ---------------------------------------------------------------------------

qenCheckBtnControl::qenCheckBtnControl(qenDialog* dialog, int32_t id, uint32_t flags,
                                       const char* text, const Rect16& rect, int16_t* bound)
    : qenControl(dialog, kObjCheckBtn, id, flags) {
    // Without a dialog no window is made, and the object exists only as a control record.
    if (dialog)
        AttachWindow(Win_CreateCheckBox(DialogWindow(dialog), id, rect, text, flags));
    // Comes after the window is attached, because binding shows the variable's value in the box at
    // once.
    Bind(bound);
}

int16_t qenCheckBtnControl::IsChecked() const { return Win_GetCheckState(GetSysObj()) == 1; }
// Checks for a window first, so a control without one does not count as unchecked.
int16_t qenCheckBtnControl::IsUnchecked() const { return GetSysObj() && Win_GetCheckState(GetSysObj()) == 0; }
int16_t qenCheckBtnControl::IsIndeterminate() const { return Win_GetCheckState(GetSysObj()) == 2; }

void qenCheckBtnControl::SetCheck(int16_t value) {
    // -1 shows the indeterminate state and any other non-zero value a check mark. The bound
    // variable receives the value as passed: SetCheck(5) shows checked and stores 5.
    Win_SetCheckState(GetSysObj(), value == -1 ? 2 : value ? 1 : 0);
    if (bound_)
        *bound_ = value;
}

void qenCheckBtnControl::Bind(int16_t* variable) {
    // Only the pointer is kept, so the variable must outlive the binding. Passing null ends it and
    // leaves the box as it is.
    bound_ = variable;
    if (bound_)
        SetCheck(*bound_);
}

void qenCheckBtnControl::Load() {
    if (bound_)
        SetCheck(*bound_);
}

void qenCheckBtnControl::HandleEvent(qenDialog*, qenEvent* event) {
    // An unbound box leaves the event unhandled, so the click remains for others to process.
    if (!bound_ || !event)
        return;
    // When the dialog is shown the variable flows into the box; on a click the box flows back into
    // the variable. Only the click is marked handled.
    if (event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        Load();
    } else if (event->reason == kEvCheckClicked) {
        *bound_ = IsChecked() ? 1 : 0;
        event->handled = 1;
    }
}

// ---- qenBoolChkBtnControl -----------------------------------------------------------------------

qenBoolChkBtnControl::qenBoolChkBtnControl(qenDialog* dialog, int32_t id, uint32_t flags,
                                           const char* text, const Rect16& rect)
    : qenCheckBtnControl(dialog, id, flags | 0x1, text, rect, nullptr) {
    // Set here and not through the base constructor, which runs before current_ is initialised.
    // From now on the inherited SetCheck writes into current_.
    bound_ = &current_;
}

void qenBoolChkBtnControl::ShowState() {
    // Mixed takes precedence, whatever current_ holds.
    Win_SetCheckState(GetSysObj(), mixed_ ? 2 : current_ ? 1 : 0);
}

int16_t qenBoolChkBtnControl::AddValue(int16_t state) {
    ++count_;
    // The first value is taken as it is and later ones are compared with it. Adding 1, 1, 0 gives
    // 1, still 1, then mixed with both fields at -1. Further values leave it mixed.
    if (count_ == 1) {
        loaded_ = current_ = state;
        mixed_ = 0;
    } else if (!mixed_ && state != current_) {
        mixed_ = 1;
        loaded_ = current_ = -1;
    }
    ShowState();
    return mixed_;
}

int16_t qenBoolChkBtnControl::GetChangedValue(int16_t* state) const {
    // Loaded 0 and clicked to 1 answers 1 with state 1. A box still mixed answers 0 with state -1.
    const bool changed = !mixed_ && current_ != loaded_;
    if (state)
        *state = changed ? current_ : loaded_;
    return changed ? 1 : 0;
}

void qenBoolChkBtnControl::Refresh() { ShowState(); }

void qenBoolChkBtnControl::HandleEvent(qenDialog*, qenEvent* event) {
    if (!event)
        return;
    if (event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        ShowState();
    } else if (event->reason == kEvCheckClicked) {
        // The user cannot choose the indeterminate state: a click that lands on it is turned into
        // unchecked, so the box shows the value stored next.
        if (IsIndeterminate())
            Win_SetCheckState(GetSysObj(), 0);
        current_ = IsChecked() ? 1 : 0;
        // A click settles a mixed box. loaded_ stays at -1, so either choice, 0 or 1, then counts
        // as changed.
        mixed_ = 0;
        event->handled = 1;
    }
}

// Stays hidden while no value has been collected, even when asked to show.
void qenBoolChkBtnControl::Activate(int16_t show) { Show(show && count_ > 0 ? 1 : 0); }

void qenBoolChkBtnControl::Reset() {
    // Clears only the fields; the box keeps its look until ShowState runs again. The next AddValue
    // counts as the first.
    count_ = 0;
    mixed_ = 0;
    loaded_ = current_ = 0;
}

// ---- statics ------------------------------------------------------------------------------------

qenTextControl::qenTextControl(qenDialog* dialog, int32_t id, uint32_t flags, const char* text,
                               const Rect16& rect)
    : qenControl(dialog, kObjText, id, flags) {
    if (dialog)
        AttachWindow(Win_CreateStatic(DialogWindow(dialog), id, rect, text, flags));
}

qenBoxControl::qenBoxControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect)
    : qenControl(dialog, kObjBox, id, flags) {
    if (dialog)
        AttachWindow(Win_CreateBox(DialogWindow(dialog), id, rect, flags));
}

qenGroupControl::qenGroupControl(qenDialog* dialog, int32_t id, uint32_t flags, const char* text,
                                 const Rect16& rect)
    : qenControl(dialog, kObjGroupBox, id, flags) {
    if (dialog)
        AttachWindow(Win_CreateGroupBox(DialogWindow(dialog), id, rect, text, flags));
}

qenBitmapControl::qenBitmapControl(qenDialog* dialog, int32_t id, uint32_t flags,
                                   int32_t bitmapId, const Rect16& rect)
    : qenControl(dialog, kObjBitmap, id, flags), bitmapId_(bitmapId) {
    if (dialog)
        AttachWindow(Win_CreateStaticBitmap(DialogWindow(dialog), id, rect, flags, bitmapId));
}

qenBitmapControl::~qenBitmapControl() {
    // Done here because the window handle belongs to the base class, whose destructor runs after
    // this one.
    Win_StaticDeleteImage(GetSysObj());
    bitmapId_ = 0;
}
