// Tab sets.
#include "toolkit/tab_controls.h"

#include <cstring>

#include "toolkit/list_controls.h"
#include "toolkit/native_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

// Couples a native tab control with a page manager, so that choosing a tab brings up its page. The
// title is the link between the two: a tab change reads the selected tab's text, finds the page
// with that title and makes it current. Adding a page goes to the manager first, then to the tab
// control, and ends by placing the pages in the display area. Operations on all pages hand an
// iterator object to the manager's page walk.
qenTabSetControl::qenTabSetControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect)
    : qenControl(dialog, kObjTabSet, id, flags) {
    if (dialog)
        AttachWindow(Win_CreateTabControl(dialog->GetSysObj(), id, rect, flags));
}

qenTabPgMgrControl::qenTabPgMgrControl(qenDialog* dialog, int32_t id, uint32_t flags,
                                       const Rect16& rect)
    : qenTabSetControl(dialog, id, flags, rect),
      pages_(std::make_unique<qenCtlPageMgr>(dialog, rect, 0)) {
    // The base constructor has already created the native tab control, so its display area can be
    // asked for here.
    Rect16 display{};
    if (Win_TabAdjustRect(GetSysObj(), &display))
        pages_->SetRect(display);
}

qenTabPgMgrControl::~qenTabPgMgrControl() { pages_.reset(); }

void qenTabPgMgrControl::HandleEvent(qenDialog*, qenEvent* event) {
    // Events from other controls and other reasons are ignored.
    if (!event || event->control != this || event->reason != kEvTabChanged)
        return;
    // The whole title (the native tab keeps at most 511 bytes of it).
    char title[513] = {};
    if (Win_TabGetCurSel(GetSysObj(), nullptr, title, sizeof title))
        SelectPageByTitle(title);
}

void qenTabPgMgrControl::HandleItem(int32_t id, qenEvent* event) { pages_->HandleItem(id, event); }

int16_t qenTabPgMgrControl::RestoreAll() {
    RestoreIter walk;
    return pages_->ForEachPage(&walk, nullptr);
}

int16_t qenTabPgMgrControl::SaveAll() {
    SaveIter walk;
    return pages_->ForEachPage(&walk, nullptr);
}

int16_t qenTabPgMgrControl::FactoryAll() {
    FactoryIter walk;
    return pages_->ForEachPage(&walk, nullptr);
}

int16_t qenTabPgMgrControl::RevertAll(int16_t all) {
    if (all) {
        RevertIter walk;
        return pages_->ForEachPage(&walk, nullptr);
    }
    // Having no current page counts as success.
    if (qenCtlPage* page = pages_->CurrentPage())
        page->Revert();
    return 1;
}

int16_t qenTabPgMgrControl::AddPage(qenCtlPage* page) {
    // Once the manager has accepted the page, it stays there even when a later step returns 0.
    if (!page || !pages_->AddPage(page))
        return 0;
    if (!Win_TabInsertItem(GetSysObj(), -1, page->GetTitle(nullptr, 0)))
        return 0;
    Rect16 display{};
    // The area is read again after the insertion, because the row of tabs takes its space from it.
    if (!Win_TabAdjustRect(GetSysObj(), &display))
        return 0;
    pages_->SetOrigin(Point16{display.left, display.top});
    return 1;
}

int16_t qenTabPgMgrControl::AddNewPage(int32_t id, const char* title, int32_t flags) {
    return AddPage(new qenCtlPage(GetDialog(), id, title, flags));
}

int16_t qenTabPgMgrControl::AppendNewPage(const char* title, int32_t flags) {
    int16_t count = 0;
    Win_TabGetCount(GetSysObj(), &count);
    // Ids count from 1: with three tabs present the new page gets id 4.
    return AddNewPage(count + 1, title, flags);
}

int16_t qenTabPgMgrControl::SelectPageById(int32_t id) {
    qenCtlPage* page = pages_->FindPageById(id);
    // The tab is selected first, so the shown page stays when no tab carries the title.
    if (!page || !Win_TabSelectByText(GetSysObj(), page->GetTitle(nullptr, 0)))
        return 0;
    return pages_->MakeCurrent(page) ? 1 : 0;
}

int16_t qenTabPgMgrControl::SelectPageByTitle(const char* title) {
    qenCtlPage* page = pages_->FindPageByTitle(title);
    if (!page || !Win_TabSelectByText(GetSysObj(), title))
        return 0;
    return pages_->MakeCurrent(page) ? 1 : 0;
}

void qenTabPgMgrControl::DeleteAllTabs() {
    pages_->DetachAllPages();
    pages_->SetOrigin(Point16{0, 0});
    int16_t count = 0;
    Win_TabGetCount(GetSysObj(), &count);
    // Going backwards keeps the remaining indexes valid: with three tabs, 2, 1 and 0 are deleted.
    for (int16_t i = count; i-- > 0;)
        Win_TabDeleteItem(GetSysObj(), i);
}
