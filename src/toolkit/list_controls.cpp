// List boxes.
#include "toolkit/list_controls.h"

#include "app/native_controls.h"
#include "toolkit/qen_dialog.h"

qenListControl::qenListControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect,
                               int16_t itemHeight)
    : qenBaseListControl(dialog, kObjList, id, flags),
      multiSel_(static_cast<int16_t>(flags & kListMultiSel)) {
    if (dialog)
        AttachWindow(Win_CreateListBox(dialog->GetSysObj(), id, rect, flags,
                                       (flags & kListOwnerDrawn) ? itemHeight : 0));
}

void qenListControl::HandleEvent(qenDialog*, qenEvent*) {}

int16_t qenListControl::Add(const char* text) { return Win_ListInsertString(GetSysObj(), -1, text); }

int16_t qenListControl::Insert(int16_t index, const char* text) {
    return Win_ListInsertString(GetSysObj(), index, text);
}

int16_t qenListControl::SelectByText(const char* text) {
    if (multiSel_ || !text)
        return 0;
    return Win_ListSelectString(GetSysObj(), text);
}

int16_t qenListControl::SetSelection(int16_t index) {
    if (multiSel_)
        return 0;
    int16_t count = 0;
    if (!Win_ListGetCount(GetSysObj(), &count) || index >= count)
        return 0;
    return Win_ListSetCurSel(GetSysObj(), index);
}

int16_t qenListControl::GetSelectedText(char* buffer, int16_t length) {
    if (multiSel_)
        return 0;
    return Win_ListGetCurSel(GetSysObj(), nullptr, buffer, length, nullptr);
}

int16_t qenListControl::GetSelectedIndex(int16_t* index, char* buffer, int16_t length) {
    if (multiSel_)
        return 0;
    return Win_ListGetCurSel(GetSysObj(), index, buffer, length, nullptr);
}

int16_t qenListControl::Delete(int16_t index) { return Win_ListDeleteString(GetSysObj(), index); }

int16_t qenListControl::ResetList() { return Win_ListResetContent(GetSysObj()); }

int16_t qenListControl::GetItemText(int16_t index, char* buffer, int16_t length) {
    return Win_ListGetText(GetSysObj(), index, buffer, length, nullptr);
}

int16_t qenListControl::FindExact(const char* text, int16_t* index) {
    return Win_ListFindStringExact(GetSysObj(), text, index);
}

int16_t qenListControl::GetTextLength(int16_t index, int16_t* length) {
    return Win_ListGetTextLen(GetSysObj(), index, length);
}

int16_t qenListControl::GetItemCount(int16_t* count) { return Win_ListGetCount(GetSysObj(), count); }

int16_t qenListControl::GetItemHeight(int16_t* height) {
    if (!IsOwnerDrawn())
        return 0;
    return Win_ListGetItemHeight(GetSysObj(), 0, height);
}

int16_t qenListControl::SetItemHeight(int16_t height) {
    if (!IsOwnerDrawn())
        return 0;
    return Win_ListSetItemHeight(GetSysObj(), height, 0);
}

int16_t qenListControl::SetTopIndex(int16_t index) { return Win_ListSetTopIndex(GetSysObj(), index); }

int16_t qenListControl::GetTopIndex(int16_t* index) { return Win_ListGetTopIndex(GetSysObj(), index); }

int16_t qenListControl::ItemFromPoint(Point16 point, int16_t* index, int16_t screen, char* buffer,
                                      int16_t length) {
    return Win_ListItemFromPoint(GetSysObj(), point.x, point.y, index, screen, buffer, length);
}

int16_t qenListControl::GetItemRect(int16_t index, Rect16* rect) {
    return Win_ListGetItemRect(GetSysObj(), index, rect);
}

int16_t qenListControl::SetItemSelected(int16_t index, int16_t selected) {
    if (!multiSel_)
        return 0;
    return Win_ListSetSel(GetSysObj(), index, selected);
}

int16_t qenListControl::SetItemSelectedByText(const char* text, int16_t selected) {
    if (!multiSel_ || !text)
        return 0;
    return Win_ListSetSelByString(GetSysObj(), text, selected);
}

int16_t qenListControl::IsItemSelected(int16_t index, int16_t* selected) {
    if (!multiSel_)
        return 0;
    return Win_ListGetSel(GetSysObj(), index, selected);
}

int16_t qenListControl::IsItemSelectedByText(const char* text, int16_t* selected) {
    if (!multiSel_ || !text)
        return 0;
    return Win_ListGetSelByString(GetSysObj(), text, selected);
}
