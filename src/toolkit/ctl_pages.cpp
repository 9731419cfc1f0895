// Control pages and the page manager.
#include "toolkit/ctl_pages.h"

#include <cstdint>
#include <algorithm>
#include <cstring>

#include "platform/w32/user.h"
#include "toolkit/native_controls.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_input_set.h"

namespace {

void* Arg(intptr_t value) { return reinterpret_cast<void*>(value); }
intptr_t ArgValue(void* argument) { return reinterpret_cast<intptr_t>(argument); }

void CopyTitle(char (&title)[64], const char* text) {
    std::strncpy(title, text, sizeof title - 1);
    title[sizeof title - 1] = '\0';
}

bool DialogHolds(const qenDialog* dialog, const qenControl* control) {
    for (int16_t i = 0; i < dialog->ControlCount(); ++i)
        if (dialog->ControlAt(i) == control)
            return true;
    return false;
}

}  // namespace

// ---- walks ----------------------------------------------------------------------------------------

int16_t ActivateIter::Begin(int32_t, void*) { return 1; }

int16_t ActivateIter::Visit(void* item, void* argument) {
    auto* control = static_cast<qenControl*>(item);
    const int16_t show = ArgValue(argument) != 0 ? 1 : 0;
    control->Activate(show);
    if (show && !focusGiven && control->GetKind() == kObjEdit) {
        control->SetFocus(1);
        Win_EditSetSel(control->GetSysObj(), 0, -1);
        focusGiven = 1;
    }
    return 1;
}

int16_t ManageIter::Visit(void* item, void*) {
    static_cast<qenControl*>(item)->Refresh();
    return 1;
}

int16_t ResetIter::Visit(void* item, void*) {
    static_cast<qenControl*>(item)->Reset();
    return 1;
}

int16_t SlideIter::Visit(void* item, void*) {
    static_cast<qenControl*>(item)->MoveBy(offset_);
    return 1;
}

int16_t ISetIter::Visit(void* item, void* argument) {
    if (dialog_)
        if (qenInputSet* set = dialog_->FindInputSet(static_cast<qenControl*>(item)))
            set->enabled = ArgValue(argument) != 0 ? 1 : 0;
    return 1;
}

// ---- pages ----------------------------------------------------------------------------------------

qenCtlPage::qenCtlPage(int32_t id, const char* title, int32_t flags) : qenCtlPage(nullptr, id, title, flags) {}

qenCtlPage::qenCtlPage(qenDialog* dialog, int32_t id, const char* title, int32_t flags)
    : id_(id), flags_(flags), dialog_(dialog) {
    if (title)
        CopyTitle(title_, title);
}

qenCtlPage::~qenCtlPage() { controls_.clear(); }

void qenCtlPage::Activate(int16_t show, int16_t focus) {
    ActivateIter walk;
    walk.focusGiven = focus ? 0 : 1;
    ForEachControl(&walk, Arg(show));
    shown_ = show;
}

int16_t qenCtlPage::Load() {
    ManageIter walk;
    return ForEachControl(&walk, nullptr);
}

void qenCtlPage::Reset() {
    ResetIter walk;
    ForEachControl(&walk, nullptr);
}

int16_t qenCtlPage::AddControl(qenControl* control, int16_t show) {
    if (!control)
        return 0;
    controls_.push_back(control);
    const int16_t wasVisible = control->Show(show);
    // The dialog deletes its controls: a control it already holds (one placed on the page
    // through the manager, say) is never handed to it a second time.
    if (wasVisible && dialog_ && !DialogHolds(dialog_, control))
        dialog_->AddControl(control);
    return 1;
}

qenControl* qenCtlPage::FindControl(int32_t id) const {
    if (id == 0)
        return nullptr;
    for (size_t i = controls_.size(); i-- > 0;)
        if (controls_[i] && controls_[i]->GetId() == id)
            return controls_[i];
    return nullptr;
}

int16_t qenCtlPage::IndexOfControl(const qenControl* control) const {
    if (!control)
        return 0;
    for (size_t i = controls_.size(); i-- > 0;)
        if (controls_[i] == control)
            return static_cast<int16_t>(i + 1);
    return 0;
}

int16_t qenCtlPage::ForEachControl(qenIter* iterator, void* argument) {
    if (!iterator)
        return 0;
    if (iterator->Begin(static_cast<int32_t>(controls_.size()), argument)) {
        for (qenControl* c : controls_)
            if (c && !iterator->Visit(c, argument))
                break;
    }
    return iterator->End(argument);
}

const char* qenCtlPage::GetTitle(char* buffer, int16_t length) const {
    if (!buffer || length <= 0)
        return title_;
    std::strncpy(buffer, title_, static_cast<size_t>(length - 1));
    buffer[length - 1] = '\0';
    return buffer;
}

void qenCtlPage::SetTitle(const char* text) {
    if (text)
        CopyTitle(title_, text);
}

int32_t qenCtlPage::SetFlags(int32_t value) {
    const int32_t old = flags_;
    flags_ = value;
    return old;
}

// ---- the manager ----------------------------------------------------------------------------------

qenCtlPageMgr::qenCtlPageMgr(qenDialog* dialog, const Rect16& area, int32_t focus)
    : dialog_(dialog), area_(area), focus_(focus) {}

qenCtlPageMgr::~qenCtlPageMgr() {
    for (size_t i = pages_.size(); i-- > 0;)
        delete pages_[i];
}

void qenCtlPageMgr::HandleItem(int32_t id, qenEvent* event) {
    if (current_)
        current_->HandleItem(id, event);
}

void qenCtlPageMgr::SlidePage(qenCtlPage* page, Point16 offset) {
    SlideIter walk(offset);
    page->ForEachControl(&walk, nullptr);
}

void qenCtlPageMgr::SetInputSets(qenCtlPage* page, int16_t enabled) {
    ISetIter walk(dialog_);
    page->ForEachControl(&walk, Arg(enabled));
}

int16_t qenCtlPageMgr::AddPage(qenCtlPage* page) {
    if (!page)
        return 0;
    SetInputSets(page, 0);
    SlidePage(page, Point16{area_.left, area_.top});
    page->Deactivate();
    pages_.push_back(page);
    return 1;
}

qenCtlPage* qenCtlPageMgr::ShowPage(int32_t id) { return MakeCurrent(FindPageById(id)); }

qenCtlPage* qenCtlPageMgr::MakeCurrent(qenCtlPage* page) {
    if (!page || std::find(pages_.begin(), pages_.end(), page) == pages_.end())
        return nullptr;
    if (page == current_)
        return page;
    const bool swapped = current_ != nullptr;
    if (current_) {
        SetInputSets(current_, 0);
        current_->Deactivate();
    }
    current_ = page;
    page->Activate(1, static_cast<int16_t>(focus_ != 0));
    SetInputSets(page, 1);
    // What the page before drew on the dialog itself (swatches, previews, diagrams) goes with
    // it: the area is painted again, with the new page's drawing.
    if (swapped && dialog_ && dialog_->GetSysObj()) {
        const w32::RECT r{area_.left, area_.top, area_.right + 1, area_.bottom + 1};
        w32::InvalidateRect(dialog_->GetSysObj(), &r, w32::TRUE);
    }
    return page;
}

qenCtlPage* qenCtlPageMgr::FindPageById(int32_t id) const {
    if (pages_.empty())
        return nullptr;
    if (id == 0)
        return pages_.front();
    for (qenCtlPage* p : pages_)
        if (p && p->GetId() == id)
            return p;
    return nullptr;
}

qenCtlPage* qenCtlPageMgr::FindPageByTitle(const char* title) const {
    if (!title)
        return nullptr;
    for (size_t i = pages_.size(); i-- > 0;)
        if (pages_[i] && std::strcmp(pages_[i]->GetTitle(nullptr, 0), title) == 0)
            return pages_[i];
    return nullptr;
}

qenCtlPage* qenCtlPageMgr::FindPageOfControl(const qenControl* control, int16_t* index) const {
    for (size_t i = pages_.size(); i-- > 0;) {
        const int16_t at = pages_[i] ? pages_[i]->IndexOfControl(control) : 0;
        if (at) {
            if (index)
                *index = at;
            return pages_[i];
        }
    }
    if (index)
        *index = 0;
    return nullptr;
}

int16_t qenCtlPageMgr::ShowControlOnPage(int32_t pageId, qenControl* control) {
    qenCtlPage* page = FindPageById(pageId);
    if (!page || !control)
        return 0;
    control->MoveBy(Point16{area_.left, area_.top});
    return page->AddControl(control, 0);
}

int16_t qenCtlPageMgr::ShowControlById(int32_t pageId, int32_t controlId) {
    return dialog_ ? ShowControlOnPage(pageId, dialog_->FindControl(controlId)) : 0;
}

int16_t qenCtlPageMgr::SetRect(const Rect16& area) {
    if (area.right < area.left || area.bottom < area.top)
        return 0;
    SetOrigin(Point16{area.left, area.top});
    area_ = area;
    return 1;
}

void qenCtlPageMgr::SetOrigin(Point16 point) {
    const Point16 delta{static_cast<int16_t>(point.x - area_.left),
                        static_cast<int16_t>(point.y - area_.top)};
    if (delta.x == 0 && delta.y == 0)
        return;
    for (qenCtlPage* p : pages_)
        if (p)
            SlidePage(p, delta);
    area_.left = static_cast<int16_t>(area_.left + delta.x);
    area_.right = static_cast<int16_t>(area_.right + delta.x);
    area_.top = static_cast<int16_t>(area_.top + delta.y);
    area_.bottom = static_cast<int16_t>(area_.bottom + delta.y);
}

void qenCtlPageMgr::GetRect(Rect16* area) const {
    if (area)
        *area = area_;
}

void qenCtlPageMgr::OffsetRect(Rect16* rect, int16_t add) const {
    if (!rect)
        return;
    const int16_t dx = add ? area_.left : static_cast<int16_t>(-area_.left);
    const int16_t dy = add ? area_.top : static_cast<int16_t>(-area_.top);
    rect->left = static_cast<int16_t>(rect->left + dx);
    rect->right = static_cast<int16_t>(rect->right + dx);
    rect->top = static_cast<int16_t>(rect->top + dy);
    rect->bottom = static_cast<int16_t>(rect->bottom + dy);
}

void qenCtlPageMgr::DetachAllPages() {
    const Point16 back{static_cast<int16_t>(-area_.left), static_cast<int16_t>(-area_.top)};
    for (qenCtlPage* p : pages_) {
        if (!p)
            continue;
        p->Deactivate();
        SlidePage(p, back);
    }
    pages_.clear();
    current_ = nullptr;
}

int16_t qenCtlPageMgr::ForEachPage(qenIter* iterator, void* argument) {
    if (!iterator)
        return 0;
    if (iterator->Begin(static_cast<int32_t>(pages_.size()), argument)) {
        for (qenCtlPage* p : pages_)
            if (p && !iterator->Visit(p, argument))
                break;
    }
    return iterator->End(argument);
}
