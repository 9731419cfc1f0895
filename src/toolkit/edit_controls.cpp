// The edit field, the numeric field and the one-number prompt.
#include "toolkit/edit_controls.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "prefs/prefs_store.h"
#include "shell/event_pump.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dialog_wnd.h"
#include "toolkit/input_str_dlg.h"
#include "toolkit/native_controls.h"
#include "toolkit/qen_dialog.h"

namespace {

// Wraps the native edit field and keeps a number behind it, tracking what was loaded apart from
// what is current. Loading sets both values, while typing or showing a value moves only the
// current one, and that difference is what the getters report as a change. Several values can be
// added in turn; once two disagree the field is mixed, shows empty text and holds DBL_MAX in both
// places. Reset starts a new round, after which the first added value is loaded afresh. A separate
// prompt asks for a single number through a dialog.
bool DecimalAngles() {
    return gPrefsStore && gPrefsStore->UnitGroup() &&
           gPrefsStore->UnitGroup()->GetDisplayDecimalAngles();
}

constexpr double kLargest = DBL_MAX;

}  // namespace

// Writes into the caller's buffer without knowing its size; the longest result,
// "qenEventEdit:TEXTCHANGE", takes 24 bytes with its closing null.
char* qenEventEdit::Describe(char* buffer, int16_t flag) {
    if (!buffer || !flag)
        return nullptr;
    const char* name = reason == kEvTextChange ? "TEXTCHANGE"
                       : reason == kEvSetFocus ? "SETFOCUS"
                       : reason == kEvKillFocus ? "KILLFOCUS"
                                                : nullptr;
    if (!name)
        return nullptr;
    std::sprintf(buffer, "qenEventEdit:%s", name);
    return buffer;
}

// ---- qenEditControl -----------------------------------------------------------------------------

Rect16 qenEditControl::FieldRect(const Rect16& rect) {
    Rect16 r = rect;
    // The height counts both edge rows. Top 10 and bottom 25 make 16, so bottom becomes 31; top 10
    // and bottom 30 make exactly 21 and stay.
    if (r.bottom - r.top + 1 < 21)
        r.bottom = static_cast<int16_t>(r.top + 21);
    return r;
}

qenEditControl::qenEditControl(qenDialog* dialog, int32_t id, uint32_t flags, const char* text,
                               const Rect16& rect)
    : qenControl(dialog, kObjEdit, id, flags) {
    if (dialog)
        AttachWindow(Win_CreateEdit(dialog->GetSysObj(), id, FieldRect(rect), text, flags));
}

qenEditControl::qenEditControl(qenControl* owner, int32_t id, uint32_t flags, const char* text,
                               const Rect16& rect)
    : qenControl(owner, kObjEdit, id, flags, 1) {
    if (owner && owner->GetSysObj())
        AttachWindow(Win_CreateEdit(owner->GetSysObj(), id, FieldRect(rect), text,
                                    flags | kCtlInOwnerDraw));
}

void qenEditControl::HandleEvent(qenDialog*, qenEvent*) {}

int16_t qenEditControl::LimitText(int32_t n) { return Win_EditLimitText(GetSysObj(), n); }

int32_t qenEditControl::GetLimitText() const {
    int16_t limit = 0;
    if (!Win_EditGetLimitText(GetSysObj(), &limit))
        return -1;
    // The limit arrives in a signed 16-bit variable, so 40000 is held as -25536. Going through
    // uint16_t brings back 40000 and keeps -1 free to mean failure.
    return static_cast<uint16_t>(limit);
}

int16_t qenEditControl::SetSel(int16_t start, int16_t end) {
    return Win_EditSetSel(GetSysObj(), start, end);
}

int16_t qenEditControl::GetSel(int16_t* start, int16_t* end) const {
    int16_t a = 0, b = 0;
    if (!Win_EditGetSel(GetSysObj(), &a, &b))
        return 0;
    if (start)
        *start = a;
    if (end)
        *end = b;
    return 1;
}

// ---- qenFloatControl ----------------------------------------------------------------------------

qenFloatControl::qenFloatControl(qenDialog* dialog, int32_t id, uint32_t flags, double value,
                                 const Rect16& rect)
    : qenEditControl(dialog, id, flags | kEditNumeric, "", rect) {
    // Set before LoadValue, which already shows the value. The angle mode is still 0 at this
    // point, so the first display is a plain number; after SetFormat a Refresh is needed to show
    // it as an angle.
    angleFlags_ = 6;
    LoadValue(value);
}

qenFloatControl::qenFloatControl(qenDialog* dialog, int32_t id, uint32_t flags, float value,
                                 const Rect16& rect)
    : qenEditControl(dialog, id, flags | kEditNumeric, "", rect) {
    angleFlags_ = 5;
    SetFloatValue(value);
}

void qenFloatControl::LoadValue(double value) {
    mixed_ = 0;
    count_ = 1;
    loaded_ = current_ = value;
    ShowDouble(value, 255, 255);
}

void qenFloatControl::SetFloatValue(float value) { LoadValue(static_cast<double>(value)); }

// Both values become DBL_MAX when mixed, so any ordinary number typed later differs from the
// loaded one and counts as a change.
void qenFloatControl::EndAdd() {
    if (mixed_)
        loaded_ = current_ = kLargest;
    ++count_;
    Refresh();
}

// Adding 2.0, 2.0 and 3.0 loads the first, finds the second equal, then turns mixed at the third
// and empties the field, with a count of 3. Once mixed, further values only raise the count.
int16_t qenFloatControl::AddValue(double value) {
    if (count_ == 0) {
        LoadValue(value);
        return mixed_;
    }
    if (!mixed_ && std::fabs(value - current_) >= 1e-8)
        mixed_ = 1;
    EndAdd();
    return mixed_;
}

int16_t qenFloatControl::AddFloat(float value) {
    if (count_ == 0) {
        LoadValue(static_cast<double>(value));
        return mixed_;
    }
    // Compared in float precision with a wider tolerance than AddValue: 0.5 and 0.50005 still
    // agree here, but would be mixed there.
    if (!mixed_ && std::fabs(value - static_cast<float>(current_)) >= 1e-4f)
        mixed_ = 1;
    EndAdd();
    return mixed_;
}

// Answers 1 only for a real change, yet stores a value either way: the current one if changed,
// else the loaded one. For a mixed field left alone that is DBL_MAX, so callers should check the
// answer first.
int16_t qenFloatControl::GetValueOrDefault(double* value) const {
    const bool changed = !mixed_ && std::fabs(current_ - loaded_) >= 1e-8;
    if (value)
        *value = changed ? current_ : loaded_;
    return changed ? 1 : 0;
}

int16_t qenFloatControl::GetFloat(float* value) const {
    double d = 0.0;
    const int16_t changed = GetValueOrDefault(&d);
    if (value)
        *value = static_cast<float>(d);
    return changed;
}

// Answers 1 whether or not the value changed; use GetValueOrDefault to tell the cases apart.
int16_t qenFloatControl::GetDoubleValue(double* value) {
    GetValueOrDefault(value);
    return 1;
}

int16_t qenFloatControl::GetFloatValue(float* value) {
    GetFloat(value);
    return 1;
}

int16_t qenFloatControl::ShowDouble(double value, int16_t decimals, int16_t width) {
    // 255 means "keep the present setting", for the decimals and the width alike.
    if (decimals != 255)
        decimals_ = static_cast<uint8_t>(decimals);
    if (width != 255)
        width_ = static_cast<uint8_t>(width);
    int16_t ok = 0;
    if (angleMode_ && !DecimalAngles())
        ok = SetAngle(value, angleFlags_);
    else
        ok = SetDouble(value, decimals_);
    // The loaded value stays as it was, so showing a different number counts as a change;
    // LoadValue is the call that sets both. If the text could not be set, the state is not
    // touched.
    if (ok) {
        mixed_ = 0;
        current_ = value;
    }
    return ok;
}

int16_t qenFloatControl::ShowFloat(float value, int16_t decimals, int16_t width) {
    if (decimals != 255)
        decimals_ = static_cast<uint8_t>(decimals);
    if (width != 255)
        width_ = static_cast<uint8_t>(width);
    int16_t ok = 0;
    if (angleMode_ && !DecimalAngles())
        ok = SetAngleFloat(value, angleFlags_);
    else
        ok = SetFloat(value, decimals_);
    if (ok) {
        mixed_ = 0;
        current_ = static_cast<double>(value);
    }
    return ok;
}

void qenFloatControl::Refresh() {
    if (mixed_)
        SetTextByProgram("");
    else
        ShowDouble(current_, 255, 255);
}

void qenFloatControl::HandleEvent(qenDialog*, qenEvent* event) {
    if (!event)
        return;
    if (event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        Refresh();
        return;
    }
    if (event->reason != kEvTextChange || IsChanged())
        return;
    double v = 0.0;
    const int16_t ok = angleMode_ ? GetAngle(&v, nullptr, nullptr, nullptr) : GetDouble(&v);
    if (ok) {
        mixed_ = 0;
        current_ = v;
    } else {
        // Text that gives no number, such as an emptied field, is treated as mixed, so the getters
        // report no change and hand back the loaded value.
        mixed_ = 1;
        current_ = kLargest;
    }
}

void qenFloatControl::Activate(int16_t show) {
    if (!show) {
        Show(0);
        return;
    }
    // With the default settings and no values, the field is enabled but hidden; one added value is
    // enough to show it.
    Enable(!disableWhenEmpty_ || count_ > 0 ? 1 : 0);
    Show(!hideWhenEmpty_ || count_ > 0 ? 1 : 0);
}

// Clears only the stored state, not the text on screen. The zero count makes the next AddValue or
// AddFloat load its value instead of comparing it with 0.
void qenFloatControl::Reset() {
    mixed_ = 0;
    count_ = 0;
    loaded_ = current_ = 0.0;
}

void qenFloatControl::SetPrecision(int16_t decimals, int16_t width) {
    if (decimals != 255)
        decimals_ = static_cast<uint8_t>(decimals);
    if (width != 255)
        width_ = static_cast<uint8_t>(width);
}

int16_t qenFloatControl::SetHideWhenEmpty(int16_t flag) {
    const int16_t old = hideWhenEmpty_;
    hideWhenEmpty_ = flag;
    return old;
}

int16_t qenFloatControl::SetDisableWhenEmpty(int16_t flag) {
    const int16_t old = disableWhenEmpty_;
    disableWhenEmpty_ = flag;
    return old;
}

// ---- the one-number prompt ----------------------------------------------------------------------

int16_t UI_RunCommandAndPump(const char* prompt, double* value) {
    int16_t stored = 0;
    if (value) {
        // The dialog works on a copy, so *value keeps its old number unless the input is
        // confirmed. A null value skips the dialog, but the pending messages are still handled.
        double v = *value;
        if (InputStrDlg_RunExpression(prompt, &v)) {
            *value = v;
            stored = 1;
        }
    }
    Win_PumpUntilIdle();
    return stored;
}
