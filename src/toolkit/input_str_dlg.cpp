// The "Input String" and "Input XYZ" prompts and their run functions.
#include "toolkit/input_str_dlg.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/text_utils.h"
#include "calc/eval_expression.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/ui_text.h"
#include "toolkit/dialog_class.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/native_controls.h"
#include "toolkit/qen_event.h"

namespace {

// Builds two small dialogs and wraps each in functions that run it and return its result.
// HandleItem does the work in both: the shown event fills the fields, OK writes back through the
// caller's pointers and ends with 1, and Cancel ends with 0 without writing. The text, expression
// and number prompts share one dialog over a local buffer and parse it afterwards, so the caller's
// value changes only once everything has succeeded. The point prompt writes straight into the
// caller's coordinates.
constexpr uint32_t kOkText = 128, kCancelText = 129, kCoordinatesText = 2271, kXText = 2521,
                   kYText = 2522, kZText = 2523, kXYZTitle = 2711, kStringTitle = 3536,
                   kValueText = 5070;
constexpr uint32_t kPlaceOnScreen = 0x10000000u, kPlaceOverOwner = 0x40000004u;
constexpr uint32_t kTabGroup = 0x20000000u;

// The casts are needed because braces do not accept a narrowing from int to int16_t, and some
// callers pass computed widths.
Rect16 R(int l, int t, int r, int b) { return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

// How much wider than its box of 152 pixels the prompt, the box's title, needs the dialog to be
// (0 when it fits).
int PromptOverflow(const char* prompt) {
    if (!prompt || !*prompt)
        return 0;
    w32::HDC dc = w32::GetDC(nullptr);
    if (!dc)
        return 0;
    // The text has to be measured in the interface font, and the old font must be selected again
    // before the device context is released.
    w32::HGDIOBJ old = w32::SelectObject(dc, Win_InterfaceFont());
    w32::SIZE size{0, 0};
    w32::GetTextExtentPoint32A(dc, prompt, static_cast<int>(std::strlen(prompt)), &size);
    w32::SelectObject(dc, old);
    w32::ReleaseDC(nullptr, dc);
    // The title stands 8 pixels in from either side of the box.
    return std::max(0, static_cast<int>(size.cx) + 16 - 152);
}

bool Pushed(const qenEvent* e) { return e->group == kEvGroupPushBtn && e->reason == kEvPushed; }
bool Shown(int32_t id, const qenEvent* e) {
    return id == kIdDialog && e->group == kEvGroupDlg && e->reason == kEvDlgShown;
}

}  // namespace

// ---- Input String --------------------------------------------------------------------------

qenInputStrDlgC::qenInputStrDlgC(qenUserObj* owner, const char* prompt, char* buffer,
                                 int16_t bufferLength, uint32_t userData, uint32_t flags)
    : qenDialog(owner, kIdDialog, Menu_Text(kStringTitle).c_str(), R(50, 50, 210, 131), flags,
                userData, "Input String"),
      prompt_(prompt),
      buffer_(buffer),
      bufferLength_(buffer ? bufferLength : 0),
      hasOwner_(owner != nullptr) {
    // A long prompt widens the dialog so that it shows whole.
    const int wider = PromptOverflow(prompt);
    // The rectangle 50 to 210 by 50 to 131 is inclusive, so the normal size is 161 by 82. With 64
    // extra pixels the width becomes 225, and the box, the field and the Cancel button are shifted
    // or stretched by the same amount.
    if (wider > 0)
        SetSize(Size16{static_cast<int16_t>(161 + wider), 82});
    AddControl(new qenGroupControl(this, kGroupId, 0, Menu_Text(kValueText).c_str(), R(4, 4, 156 + wider, 46)));
    auto* field = new qenEditControl(this, kFieldId, kTabGroup, "", R(8, 20, 152 + wider, 41));
    // One place is kept for the terminating zero: a buffer of 32 lets 31 characters be typed.
    if (bufferLength_ > 1)
        field->LimitText(bufferLength_ - 1);
    AddControl(field);
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(kOkText).c_str(), R(4, 54, 76, 77)));
    AddControl(new qenPushBtnControl(this, kIdCancel, kTabGroup, Menu_Text(kCancelText).c_str(),
                                     R(85 + wider, 54, 157 + wider, 77)));
    LoadPlacement(owner ? kPlaceOverOwner : kPlaceOnScreen, owner ? owner->GetSysObj() : nullptr);
}

qenInputStrDlgC::~qenInputStrDlgC() {
    // Only a prompt without an owner stores its position; one placed over a window would otherwise
    // replace the remembered screen position.
    if (!hasOwner_)
        SavePlacement();
}

void qenInputStrDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (Shown(id, event)) {
        // The box was created with a general caption, and the caller's prompt replaces it here; a
        // null prompt leaves it blank.
        SetItemText(kGroupId, prompt_ ? prompt_ : "");
        if (auto* field = dynamic_cast<qenEditControl*>(FindControl(kFieldId))) {
            // The buffer's text up to its terminating zero or its end, whichever comes first.
            std::string text;
            if (buffer_ && bufferLength_ > 0)
                text.assign(buffer_, strnlen(buffer_, static_cast<size_t>(bufferLength_)));
            field->SetText(text.c_str());
            field->SetFocus(1);
            // With the whole proposal selected, the first key typed replaces it.
            field->SelectAll();
            if (auto* shown = dynamic_cast<qenEventDlg*>(event))
                shown->focusSet = 1;
        }
        return;
    }
    if (!Pushed(event))
        return;
    if (id == kIdOk) {
        if (buffer_ && bufferLength_ > 0) {
            // Zeroing the first byte before the read and the last one after it leaves a terminated
            // string whatever the read delivers, even nothing.
            buffer_[0] = '\0';
            GetItemText(kFieldId, buffer_, bufferLength_);
            buffer_[bufferLength_ - 1] = '\0';
        }
        End(1);
        event->handled = 1;
    } else if (id == kIdCancel) {
        End(0);
        event->handled = 1;
    }
}

// ---- Input XYZ -----------------------------------------------------------------------------

qenInputXYZDlgC::qenInputXYZDlgC(const char* prompt, double* x, double* y, double* z,
                                 uint32_t userData, uint32_t flags)
    : qenDialog(kIdDialog, Menu_Text(kXYZTitle).c_str(), R(302, 97, 475, 223), flags, userData,
                "Input XYZ"),
      x_(x),
      y_(y),
      z_(z) {
    AddControl(new qenGroupControl(this, 101, 0, Menu_Text(kCoordinatesText).c_str(), R(4, 4, 107, 93)));
    AddControl(new qenTextControl(this, -1, 0, Menu_Text(kXText).c_str(), R(13, 24, 31, 37)));
    AddControl(new qenEditControl(this, kXField, 0, "", R(40, 21, 98, 40)));
    AddControl(new qenTextControl(this, -1, 0, Menu_Text(kYText).c_str(), R(13, 46, 31, 59)));
    AddControl(new qenEditControl(this, kYField, 0, "", R(40, 43, 98, 63)));
    AddControl(new qenTextControl(this, -1, 0, Menu_Text(kZText).c_str(), R(13, 69, 31, 82)));
    AddControl(new qenEditControl(this, kZField, 0, "", R(40, 66, 98, 85)));
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(kOkText).c_str(), R(115, 11, 169, 34)));
    AddControl(new qenPushBtnControl(this, kIdCancel, kTabGroup, Menu_Text(kCancelText).c_str(),
                                     R(115, 38, 169, 61)));
    // The frame goes first: a frame made after the prompt would paint over its text.
    AddControl(new qenBoxControl(this, -1, 4, R(4, 97, 169, 121)));
    AddControl(new qenTextControl(this, kPromptId, 2, prompt ? prompt : "", R(10, 103, 163, 116)));
    LoadPlacement(kPlaceOnScreen, nullptr);
}

// Runs however the dialog ended, so the position is stored after Cancel as well.
qenInputXYZDlgC::~qenInputXYZDlgC() { SavePlacement(); }

void qenInputXYZDlgC::HandleItem(int32_t id, qenEvent* event) {
    double* const coords[3] = {x_, y_, z_};
    const int32_t fields[3] = {kXField, kYField, kZField};
    if (Shown(id, event)) {
        for (int i = 0; i < 3; ++i)
            if (coords[i])
                SetItemNumber(fields[i], *coords[i], 0);
        // Runs after the numbers are filled in, so the key replaces the proposed X while Y and Z
        // keep theirs.
        if (firstKey_) {
            const char typed[2] = {firstKey_, '\0'};
            SetItemText(kXField, typed);
            if (qenControl* field = FindControl(kXField)) {
                field->SetFocus(1);
                // An empty selection after the first character: when the field opens with "5",
                // typing 2 next gives "52" instead of replacing the 5.
                Win_EditSetSel(field->GetSysObj(), 1, 1);
            }
            if (auto* shown = dynamic_cast<qenEventDlg*>(event))
                shown->focusSet = 1;
        }
        return;
    }
    if (!Pushed(event))
        return;
    if (id == kIdOk) {
        // The whole text of each field is evaluated; an empty or failing field keeps its value.
        for (int i = 0; i < 3; ++i)
            if (coords[i])
                GetItemDouble(fields[i], coords[i]);
        End(1);
        event->handled = 1;
    } else if (id == kIdCancel) {
        End(0);
        event->handled = 1;
    }
}

// ---- run functions ---------------------------------------------------------------------------

bool InputStrDlg_RunText(const char* prompt, std::string* text, int16_t maxLength) {
    if (!text || maxLength < 1)
        return false;
    // The extra byte stays zero and ends the string even when the proposal fills the rest:
    // maxLength 10 makes 11 bytes. A longer proposal is cut to maxLength.
    std::vector<char> buffer(static_cast<size_t>(maxLength) + 1, '\0');
    std::memcpy(buffer.data(), text->data(), std::min(text->size(), static_cast<size_t>(maxLength)));
    qenInputStrDlgC dlg(nullptr, prompt, buffer.data(), static_cast<int16_t>(buffer.size()), 0,
                        kDlgModal);
    // Without a window there is nothing to run, and the result is the same as for Cancel.
    if (!dlg.GetSysObj() || dlg.DoModal() != 1)
        return false;
    *text = buffer.data();
    return true;
}

int16_t InputStrDlg_RunExpression(const char* prompt, double* value) {
    if (!value)
        return 0;
    char buffer[32] = {};
    // A value that cannot be formatted into the buffer ends the call before any prompt appears.
    if (!FormatNumber(*value, buffer, sizeof buffer, 1, 0))
        return 0;
    qenInputStrDlgC dlg(nullptr, prompt, buffer, sizeof buffer, 0, kDlgModal);
    if (!dlg.GetSysObj() || dlg.DoModal() != 1)
        return 0;
    const char* end = nullptr;
    // The result goes into a local first, so that a failed evaluation cannot disturb the caller's
    // number.
    double result = 0.0;
    if (!buffer[0] || !EvalExpression(buffer, &end, &result))
        return 0;
    *value = result;
    return 1;
}

int16_t InputStrDlg_RunNumber(const char* prompt, int16_t* value) {
    if (!value)
        return 0;
    char buffer[32] = {};
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(*value));
    qenInputStrDlgC dlg(nullptr, prompt, buffer, sizeof buffer, 0, kDlgModal);
    if (!dlg.GetSysObj() || dlg.DoModal() != 1)
        return 0;
    // The leading number, after blanks and an optional plus sign, read in full and refused when
    // it does not fit 16 bits.
    const char* p = buffer;
    // std::from_chars skips neither blanks nor a plus sign, so both are passed over by hand. The
    // plus is dropped only before a digit: " +12" gives 12, while "+-5" is refused.
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '+' && p[1] >= '0' && p[1] <= '9')
        ++p;
    int16_t read = 0;
    const auto [rest, error] = std::from_chars(p, buffer + std::strlen(buffer), read);
    // Text such as "abc" and a number such as 40000 both set the error, the second because it does
    // not fit int16_t. Characters after the number are ignored.
    if (error != std::errc() || rest == p)
        return 0;
    *value = read;
    return 1;
}

int16_t InputXYZDlg_Run(const char* prompt, double* x, double* y, double* z, char firstKey) {
    qenInputXYZDlgC dlg(prompt, x, y, z, 0, kDlgModal);
    // Has to come before DoModal, because the key is read when the dialog is shown. The default of
    // 0 leaves the proposed X in place.
    dlg.BeginWithKey(firstKey);
    if (!dlg.GetSysObj())
        return 0;
    return dlg.DoModal() == 1 ? 1 : 0;
}
