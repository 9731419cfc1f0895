// List boxes of the toolkit, and the list box that switches control pages: the eight list operations mapped onto the native list box, plus
// multiple selection, item rectangles, hit testing, item heights and scrolling.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/ctl_pages.h"
#include "toolkit/qen_control.h"

// Style bits of list boxes (bits 28 and 29 are tab stop and group start as for every control).
constexpr uint32_t kListMultiSel = 0x1;
constexpr uint32_t kListOwnerDrawn = 0x2;

class qenListControl : public qenBaseListControl {
public:
    // The item height is used only by owner-drawn lists.
    qenListControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect,
                   int16_t itemHeight);

    void HandleEvent(qenDialog* dialog, qenEvent* event) override;

    int16_t Add(const char* text) override;
    int16_t Insert(int16_t index, const char* text) override;
    // The four single-selection operations answer false in a multiple-selection list and leave
    // the native list alone.
    int16_t SelectByText(const char* text) override;
    int16_t SetSelection(int16_t index) override;
    int16_t GetSelectedText(char* buffer, int16_t length) override;
    int16_t GetSelectedIndex(int16_t* index, char* buffer, int16_t length) override;
    int16_t Delete(int16_t index) override;
    int16_t ResetList() override;

    int16_t GetItemText(int16_t index, char* buffer, int16_t length);
    int16_t FindExact(const char* text, int16_t* index);
    int16_t GetTextLength(int16_t index, int16_t* length);
    int16_t GetItemCount(int16_t* count);
    // The data value an item keeps beside its text (0 until set).
    int16_t SetItemData(int16_t index, intptr_t value);
    int16_t GetItemData(int16_t index, intptr_t* value);

    // Owner-drawn lists only.
    int16_t GetItemHeight(int16_t* height);
    int16_t SetItemHeight(int16_t height);

    int16_t SetTopIndex(int16_t index);
    int16_t GetTopIndex(int16_t* index);

    // The item whose rectangle holds the point (-1 when none); with a buffer, also its text.
    int16_t ItemFromPoint(Point16 point, int16_t* index, int16_t screen, char* buffer,
                          int16_t length);
    int16_t ItemFromPoint(int16_t* index, Point16 point, char* buffer, int16_t length,
                          int16_t screen) {
        return ItemFromPoint(point, index, screen, buffer, length);
    }
    int16_t GetItemRect(int16_t index, Rect16* rect);

    // Multiple-selection lists only.
    int16_t SetItemSelected(int16_t index, int16_t selected);
    int16_t SetItemSelectedByText(const char* text, int16_t selected);
    int16_t IsItemSelected(int16_t index, int16_t* selected);
    int16_t IsItemSelectedByText(const char* text, int16_t* selected);

    bool IsMultiSel() const { return multiSel_ != 0; }
    bool IsOwnerDrawn() const { return TestStyle(kListOwnerDrawn) != 0; }

private:
    int16_t multiSel_ = 0;
};

// The page-wide walks of the page managers: each visit calls one hook of the page and goes on.
class RestoreIter : public qenIter {
public:
    int16_t Begin(int32_t, void*) override { return 1; }
    int16_t Visit(void* item, void*) override;
    int16_t End(void*) override { return 1; }
};
class SaveIter : public qenIter {
public:
    int16_t Begin(int32_t, void*) override { return 1; }
    int16_t Visit(void* item, void*) override;
    int16_t End(void*) override { return 1; }
};
class RevertIter : public qenIter {
public:
    int16_t Begin(int32_t, void*) override { return 1; }
    int16_t Visit(void* item, void*) override;
    int16_t End(void*) override { return 1; }
};
class FactoryIter : public qenIter {
public:
    int16_t Begin(int32_t, void*) override { return 1; }
    int16_t Visit(void* item, void*) override;
    int16_t End(void*) override { return 1; }
};

// A list box whose entries are the titles of control pages: choosing an entry shows its page.
// The embedded page manager owns the pages; the dialog owns the controls on them.
class qenListPgMgrControl : public qenListControl {
public:
    // The page area is in the dialog's client coordinates.
    qenListPgMgrControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect,
                        int16_t itemHeight, const Rect16& pageArea);
    ~qenListPgMgrControl() override;

    // A selection change of the list shows the page with the selected title (marked handled).
    void HandleEvent(qenDialog* dialog, qenEvent* event) override;
    // Events of the list itself are handled here; all others go to the current page.
    virtual void HandleItem(int32_t id, qenEvent* event);
    virtual int16_t RestoreAll();
    virtual int16_t SaveAll();
    // With false only the current page (nothing when there is none).
    virtual int16_t RevertAll(int16_t all);
    virtual int16_t FactoryAll();

    // Gives the page to the manager and appends its title; false for a null page.
    int16_t AddPage(qenCtlPage* page);
    int16_t AddNewPage(int32_t id, const char* title, int32_t flags);
    // Id = number of entries + 1.
    int16_t AppendNewPage(const char* title, int32_t flags);
    // With absolute false, relative to the area's own corner.
    int16_t GetPageRect(Rect16* rect, int16_t absolute) const;
    int16_t SelectPageById(int32_t id);
    int16_t SelectPageByTitle(const char* title);

    qenCtlPageMgr* PageMgr() const { return pages_.get(); }

private:
    // Reads the whole selected title and shows its page.
    void FollowSelection();

    std::unique_ptr<qenCtlPageMgr> pages_;
};
