// Control pages and the page manager: a page is a named, numbered group of a dialog's controls
// shown, hidden, refreshed and reset together; a manager holds the pages of one area of the
// dialog, places their controls relative to the area's top-left corner and keeps one page
// current. Neither owns controls (the dialog does); the manager owns its pages.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/qen_dialog.h"

class qenControl;
class qenEvent;

class qenCtlPage {
public:
    qenCtlPage(int32_t id, const char* title, int32_t flags);
    qenCtlPage(qenDialog* dialog, int32_t id, const char* title, int32_t flags);
    virtual ~qenCtlPage();
    qenCtlPage(const qenCtlPage&) = delete;
    qenCtlPage& operator=(const qenCtlPage&) = delete;

    // Shows (1) or hides (0) every control; with show and focus the first edit field takes the
    // focus with its whole text selected.
    virtual void Activate(int16_t show, int16_t focus);
    virtual void Deactivate() { Activate(0, 1); }
    // Refreshes every control; answers the walk's end result.
    virtual int16_t Load();
    virtual void Reset();
    // The events of the page's controls; empty here.
    virtual void HandleItem(int32_t, qenEvent*) {}
    virtual void Restore() {}
    virtual void Save() {}
    virtual void Revert() {}
    virtual void Factory() {}

    // Appends the control, shows or hides it and, when the control was visible before and the
    // page has a dialog that does not hold it yet, hands it to the dialog too.
    int16_t AddControl(qenControl* control, int16_t show);
    // The control with that id, last added first; null for id 0.
    qenControl* FindControl(int32_t id) const;
    // Position counted from 1; 0 when absent.
    int16_t IndexOfControl(const qenControl* control) const;
    int16_t ForEachControl(qenIter* iterator, void* argument);

    int32_t GetId() const { return id_; }
    const char* GetTitle(char* buffer, int16_t length) const;
    void SetTitle(const char* text);
    int32_t GetFlags() const { return flags_; }
    int32_t SetFlags(int32_t value);
    int16_t Shown() const { return shown_; }
    qenDialog* GetDialog() const { return dialog_; }
    const std::vector<qenControl*>& Controls() const { return controls_; }

private:
    int32_t id_ = 0;
    char title_[64] = {};
    std::vector<qenControl*> controls_;
    int32_t flags_ = 0;
    int16_t shown_ = 0;
    qenDialog* dialog_ = nullptr;
};

class qenCtlPageMgr {
public:
    qenCtlPageMgr(qenDialog* dialog, const Rect16& area, int32_t focus);
    // Deletes the pages, last first.
    virtual ~qenCtlPageMgr();
    qenCtlPageMgr(const qenCtlPageMgr&) = delete;
    qenCtlPageMgr& operator=(const qenCtlPageMgr&) = delete;

    // Forwards to the current page.
    virtual void HandleItem(int32_t id, qenEvent* event);

    // Takes the page (built in page coordinates), moves its controls into the area and hides it.
    int16_t AddPage(qenCtlPage* page);
    // Makes the page with the id current; null (and no change) when no page has the id.
    qenCtlPage* ShowPage(int32_t id);
    // The same for a page of this manager (null and no change for any other).
    qenCtlPage* MakeCurrent(qenCtlPage* page);
    // The first page with the id; id 0: the first page.
    qenCtlPage* FindPageById(int32_t id) const;
    // Exact title, last page first.
    qenCtlPage* FindPageByTitle(const char* title) const;
    qenCtlPage* FindPageOfControl(const qenControl* control, int16_t* index) const;
    int16_t ShowControlOnPage(int32_t pageId, qenControl* control);
    int16_t ShowControlById(int32_t pageId, int32_t controlId);
    int16_t SetRect(const Rect16& area);
    void SetOrigin(Point16 point);
    void GetRect(Rect16* area) const;
    void OffsetRect(Rect16* rect, int16_t add) const;
    // Hands every page back (deactivated, controls in page coordinates); the caller owns them.
    void DetachAllPages();
    int16_t ForEachPage(qenIter* iterator, void* argument);

    qenCtlPage* CurrentPage() const { return current_; }
    int16_t PageCount() const { return static_cast<int16_t>(pages_.size()); }
    qenCtlPage* PageAt(int16_t index) const { return pages_[static_cast<size_t>(index)]; }
    qenDialog* GetDialog() const { return dialog_; }

private:
    void SlidePage(qenCtlPage* page, Point16 offset);
    void SetInputSets(qenCtlPage* page, int16_t enabled);

    qenDialog* dialog_ = nullptr;
    Rect16 area_{};
    std::vector<qenCtlPage*> pages_;
    qenCtlPage* current_ = nullptr;
    int32_t focus_ = 0;
};

// The walks over a page's controls. Each visit answers 1, so a walk covers every control.
class ActivateIter : public qenIter {
public:
    int16_t Begin(int32_t count, void* argument) override;
    int16_t Visit(void* item, void* argument) override;
    int16_t End(void*) override { return 1; }
    int16_t focusGiven = 0;  // set up by the page: 1 when no control may take the focus
};
class ManageIter : public qenIter {
public:
    int16_t Begin(int32_t, void*) override { return 1; }
    int16_t Visit(void* item, void* argument) override;
    int16_t End(void*) override { return 1; }
};
class ResetIter : public qenIter {
public:
    int16_t Begin(int32_t, void*) override { return 1; }
    int16_t Visit(void* item, void* argument) override;
    int16_t End(void*) override { return 1; }
};
class SlideIter : public qenIter {
public:
    explicit SlideIter(Point16 offset) : offset_(offset) {}
    int16_t Begin(int32_t, void*) override { return 1; }
    int16_t Visit(void* item, void* argument) override;
    int16_t End(void*) override { return 1; }

private:
    Point16 offset_;
};
// Sets the enabled flag of the dialog's input set holding each control to (argument != 0).
class ISetIter : public qenIter {
public:
    explicit ISetIter(qenDialog* dialog) : dialog_(dialog) {}
    int16_t Begin(int32_t, void*) override { return 1; }
    int16_t Visit(void* item, void* argument) override;
    int16_t End(void*) override { return 1; }

private:
    qenDialog* dialog_;
};
