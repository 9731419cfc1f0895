// List boxes.
#include "toolkit/list_controls.h"

#include <string>

#include "toolkit/native_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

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

int16_t qenListControl::SetItemData(int16_t index, intptr_t value) {
    return Win_ListSetItemData(GetSysObj(), index, value);
}

int16_t qenListControl::GetItemData(int16_t index, intptr_t* value) {
    return Win_ListGetItemData(GetSysObj(), index, value);
}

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

// ---- page-wide walks ------------------------------------------------------------------------------

int16_t RestoreIter::Visit(void* item, void*) {
    if (item)
        static_cast<qenCtlPage*>(item)->Restore();
    return 1;
}

int16_t SaveIter::Visit(void* item, void*) {
    if (item)
        static_cast<qenCtlPage*>(item)->Save();
    return 1;
}

int16_t RevertIter::Visit(void* item, void*) {
    if (item)
        static_cast<qenCtlPage*>(item)->Revert();
    return 1;
}

int16_t FactoryIter::Visit(void* item, void*) {
    if (item)
        static_cast<qenCtlPage*>(item)->Factory();
    return 1;
}

// ---- the list page manager ------------------------------------------------------------------------

qenListPgMgrControl::qenListPgMgrControl(qenDialog* dialog, int32_t id, uint32_t flags,
                                         const Rect16& rect, int16_t itemHeight,
                                         const Rect16& pageArea)
    : qenListControl(dialog, id, flags, rect, itemHeight),
      pages_(std::make_unique<qenCtlPageMgr>(dialog, pageArea, 1)) {}

// The pages go before the list.
qenListPgMgrControl::~qenListPgMgrControl() { pages_.reset(); }

void qenListPgMgrControl::FollowSelection() {
    int16_t index = -1, length = 0;
    if (!GetSelectedIndex(&index, nullptr, 0) || index < 0 || !GetTextLength(index, &length) ||
        length < 0)
        return;
    // The whole title, however long: a cut title could name another page.
    std::string title(static_cast<size_t>(length) + 1, '\0');
    if (!GetItemText(index, title.data(), static_cast<int16_t>(title.size())))
        return;
    title.resize(std::char_traits<char>::length(title.c_str()));
    SelectPageByTitle(title.c_str());
}

void qenListPgMgrControl::HandleEvent(qenDialog*, qenEvent* event) {
    if (!event || event->control != this || event->reason != kEvSelChange)
        return;
    FollowSelection();
    event->handled = 1;
}

void qenListPgMgrControl::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == GetId()) {
        if (event->reason == kEvSelChange && !event->handled) {
            FollowSelection();
            event->handled = 1;
        }
        return;
    }
    pages_->HandleItem(id, event);
}

int16_t qenListPgMgrControl::RestoreAll() {
    RestoreIter walk;
    return pages_->ForEachPage(&walk, nullptr);
}

int16_t qenListPgMgrControl::SaveAll() {
    SaveIter walk;
    return pages_->ForEachPage(&walk, nullptr);
}

int16_t qenListPgMgrControl::RevertAll(int16_t all) {
    if (all) {
        RevertIter walk;
        return pages_->ForEachPage(&walk, nullptr);
    }
    if (qenCtlPage* page = pages_->CurrentPage())
        page->Revert();
    return 1;
}

int16_t qenListPgMgrControl::FactoryAll() {
    FactoryIter walk;
    return pages_->ForEachPage(&walk, nullptr);
}

int16_t qenListPgMgrControl::AddPage(qenCtlPage* page) {
    if (!page || !pages_->AddPage(page))
        return 0;
    return AddItem(page->GetTitle(nullptr, 0), 0);
}

int16_t qenListPgMgrControl::AddNewPage(int32_t id, const char* title, int32_t flags) {
    return AddPage(new qenCtlPage(GetDialog(), id, title, flags));
}

int16_t qenListPgMgrControl::AppendNewPage(const char* title, int32_t flags) {
    int16_t count = 0;
    GetItemCount(&count);
    return AddNewPage(count + 1, title, flags);
}

int16_t qenListPgMgrControl::GetPageRect(Rect16* rect, int16_t absolute) const {
    if (!rect)
        return 0;
    pages_->GetRect(rect);
    if (!absolute)
        pages_->OffsetRect(rect, 0);
    return 1;
}

int16_t qenListPgMgrControl::SelectPageById(int32_t id) {
    qenCtlPage* page = pages_->FindPageById(id);
    if (!page || !SelectByText(page->GetTitle(nullptr, 0)))
        return 0;
    return pages_->MakeCurrent(page) ? 1 : 0;
}

int16_t qenListPgMgrControl::SelectPageByTitle(const char* title) {
    qenCtlPage* page = pages_->FindPageByTitle(title);
    if (!page || !SelectByText(title))
        return 0;
    return pages_->MakeCurrent(page) ? 1 : 0;
}
