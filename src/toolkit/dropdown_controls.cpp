// Drop-down lists.
#include "toolkit/dropdown_controls.h"

#include "app/native_controls.h"
#include "toolkit/qen_dialog.h"

qenDropDownControl::qenDropDownControl(qenDialog* dialog, int32_t id, uint32_t flags,
                                       const Rect16& rect, const char* face, int16_t size,
                                       uint16_t style)
    : qenBaseListControl(dialog, kObjDropList, id, flags) {
    if (!dialog)
        return;
    AttachWindow(Win_CreateComboBox(dialog->GetSysObj(), id, rect, flags));
    if (GetSysObj() && face && *face)
        SetFontByName(face, size, style);
}

qenDropDownControl::~qenDropDownControl() = default;

int16_t qenDropDownControl::Add(const char* text) { return Insert(-1, text); }

int16_t qenDropDownControl::Insert(int16_t index, const char* text) {
    return Win_ComboInsertString(GetSysObj(), index, text);
}

int16_t qenDropDownControl::SelectByText(const char* text) {
    return Win_ComboSelectString(GetSysObj(), text);
}

int16_t qenDropDownControl::SetSelection(int16_t index) {
    if (index < -1)
        return 0;
    int16_t count = 0;
    if (!Win_ComboGetCount(GetSysObj(), &count) || index >= count)
        return 0;
    return Win_ComboSetCurSel(GetSysObj(), index);
}

int16_t qenDropDownControl::GetSelectedText(char* buffer, int16_t length) {
    return Win_ComboGetSelText(GetSysObj(), buffer, length, nullptr);
}

int16_t qenDropDownControl::GetSelectedIndex(int16_t* index, char* buffer, int16_t length) {
    return Win_ComboGetCurSel(GetSysObj(), index, buffer, length, nullptr);
}

int16_t qenDropDownControl::Delete(int16_t index) {
    return Win_ComboDeleteString(GetSysObj(), index);
}

int16_t qenDropDownControl::ResetList() { return Win_ComboResetContent(GetSysObj()); }

int16_t qenDropDownControl::GetItemText(int16_t index, char* buffer, int16_t length) {
    return Win_ComboGetItemText(GetSysObj(), index, buffer, length, nullptr);
}

int16_t qenDropDownControl::GetItemCount(int16_t* count) {
    return Win_ComboGetCount(GetSysObj(), count);
}
