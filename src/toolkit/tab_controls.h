// Tab sets of the toolkit, and the tab set that switches control pages: every tab is the title
// of a page, the pages lie in the tab control's display area and choosing a tab shows its page.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/ctl_pages.h"
#include "toolkit/qen_control.h"

class qenTabSetControl : public qenControl {
public:
    qenTabSetControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect);
};

class qenTabPgMgrControl : public qenTabSetControl {
public:
    // The page manager starts with the control's rectangle and is moved to its display area.
    qenTabPgMgrControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect);
    ~qenTabPgMgrControl() override;

    // A tab change shows the page with the selected tab's title; the dialog still sees it.
    void HandleEvent(qenDialog* dialog, qenEvent* event) override;
    // Every item event goes to the current page.
    virtual void HandleItem(int32_t id, qenEvent* event);
    virtual int16_t RestoreAll();
    virtual int16_t SaveAll();
    // With false only the current page (nothing when there is none).
    virtual int16_t RevertAll(int16_t all);
    virtual int16_t FactoryAll();

    // The manager takes the page; a tab with its title is appended and the pages are placed in
    // the display area. False for a null page or a tab that could not be inserted.
    int16_t AddPage(qenCtlPage* page);
    int16_t AddNewPage(int32_t id, const char* title, int32_t flags);
    // Id = number of tabs + 1.
    int16_t AppendNewPage(const char* title, int32_t flags);
    int16_t SelectPageById(int32_t id);
    // Selects the tab of the page with the id (0: the first page) and makes that page the
    // shown one, hiding the one shown before.
    int16_t SelectPage(int32_t id) { return SelectPageById(id); }
    int16_t SelectPageByTitle(const char* title);
    // Forgets every page without deleting it (their owner does), moves the area back to 0, 0
    // and deletes every tab, last first.
    void DeleteAllTabs();

    qenCtlPageMgr* PageMgr() const { return pages_.get(); }

private:
    std::unique_ptr<qenCtlPageMgr> pages_;
};
