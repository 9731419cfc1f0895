// The control base and the list-control base.
#include "toolkit/qen_control.h"

#include <cstdlib>
#include <cstring>

#include "toolkit/native_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

// ---- qenControl ---------------------------------------------------------------------------------

qenControl::qenControl(qenDialog* dialog, int16_t kind, int32_t id, uint32_t flags)
    : qenUserObj(dialog, kind, id, flags, nullptr) {}

qenControl::qenControl(qenUserObj* owner, int16_t kind, int32_t id, uint32_t flags, int16_t)
    : qenUserObj(owner, kind, id, flags | kCtlChildOfControl, nullptr) {}

qenControl::~qenControl() { std::free(tipText_); }

void qenControl::HandleEvent(qenDialog*, qenEvent*) {}

qenControl* qenControl::SetToolTip(const char* text, int32_t key) {
    std::free(tipText_);
    tipText_ = nullptr;
    tipKey_ = 0;
    if (!text || !*text)
        return this;
    tipText_ = strdup(text);
    if (!tipText_)
        return nullptr;
    tipKey_ = key;
    return this;
}

const char* qenControl::GetToolTipAt(int16_t, int16_t) { return nullptr; }
void qenControl::Refresh() {}
void qenControl::Activate(int16_t show) { Show(show); }
void qenControl::Reset() {}

const char* qenControl::GetTipText(int16_t x, int16_t y, char* buffer, int16_t length) {
    const char* text = GetToolTipAt(x, y);
    if (!text)
        text = tipText_;
    if (!buffer)
        return text;
    if (length > 0) {
        std::strncpy(buffer, text ? text : "", static_cast<size_t>(length - 1));
        buffer[length - 1] = '\0';
    }
    return buffer;
}

qenDialog* qenControl::GetDialog() const {
    for (qenUserObj* o = GetOwner(); o; o = o->GetOwner())
        if (auto* d = dynamic_cast<qenDialog*>(o))
            return d;
    return nullptr;
}

w32::HWND qenControl::ParentWindow() const { return GetOwner() ? GetOwner()->GetSysObj() : nullptr; }

// ---- qenBaseListControl -----------------------------------------------------------------------

qenBaseListControl::qenBaseListControl(qenDialog* dialog, int16_t kind, int32_t id, uint32_t flags)
    : qenControl(dialog, kind, id, flags) {}

int16_t qenBaseListControl::Add(const char*) { return 0; }
int16_t qenBaseListControl::Insert(int16_t, const char*) { return 0; }
int16_t qenBaseListControl::SelectByText(const char*) { return 0; }
int16_t qenBaseListControl::SetSelection(int16_t) { return 0; }
int16_t qenBaseListControl::GetSelectedText(char*, int16_t) { return 0; }
int16_t qenBaseListControl::GetSelectedIndex(int16_t*, char*, int16_t) { return 0; }
int16_t qenBaseListControl::Delete(int16_t) { return 0; }
int16_t qenBaseListControl::ResetList() { return 0; }

int16_t qenBaseListControl::InsertItem(int16_t index, const char* text, int32_t data) {
    const int16_t ok = Insert(index, text);
    if (ok && KeepsData()) {
        const size_t oldCount = itemData_.size();
        if (index >= 0 && static_cast<size_t>(index) < oldCount)
            itemData_.insert(itemData_.begin() + index, data);
        else
            itemData_.push_back(data);
    }
    return ok;
}

int16_t qenBaseListControl::DeleteItem(int16_t index) {
    const int16_t ok = Delete(index);
    if (ok && KeepsData() && index >= 0 && static_cast<size_t>(index) < itemData_.size())
        itemData_.erase(itemData_.begin() + index);
    return ok;
}

int16_t qenBaseListControl::ResetContent() {
    const int16_t ok = ResetList();
    if (ok && KeepsData())
        itemData_.clear();
    return ok;
}

int16_t qenBaseListControl::GetItemData(int16_t index, int32_t* value) const {
    if (!KeepsData() || index < 0 || static_cast<size_t>(index) >= itemData_.size())
        return 0;
    if (value)
        *value = itemData_[static_cast<size_t>(index)];
    return 1;
}

int16_t qenBaseListControl::SetItemData(int16_t index, int32_t value) {
    if (!KeepsData() || index < 0 || static_cast<size_t>(index) >= itemData_.size())
        return 0;
    itemData_[static_cast<size_t>(index)] = value;
    return 1;
}

int16_t qenBaseListControl::FindByData(int32_t value, int16_t* index, int16_t start) const {
    int16_t found = -1;
    for (size_t i = static_cast<size_t>(start + 1); i < itemData_.size(); ++i) {
        if (itemData_[i] == value) {
            found = static_cast<int16_t>(i);
            break;
        }
    }
    if (index)
        *index = found;
    return found >= 0 ? 1 : 0;
}

int16_t qenBaseListControl::SelectByData(int32_t value, int16_t* index) {
    int16_t found = -1;
    FindByData(value, &found, -1);
    if (index)
        *index = found;
    Win_ComboSetCurSel(GetSysObj(), found);
    return found >= 0 ? 1 : 0;
}

int16_t qenBaseListControl::GetSelData(int32_t* value, int16_t* index) {
    int16_t sel = -1;
    if (!Win_ComboGetCurSel(GetSysObj(), &sel, nullptr, 0, nullptr))
        return 0;
    if (index)
        *index = sel;
    return GetItemData(sel, value);
}

int32_t* qenBaseListControl::BindIndex(int32_t* variable) {
    int32_t* old = boundIndex_;
    boundIndex_ = variable;
    return old;
}

int32_t* qenBaseListControl::BindData(int32_t* variable) {
    int32_t* old = boundData_;
    boundData_ = variable;
    return old;
}

void qenBaseListControl::HandleEvent(qenDialog*, qenEvent* event) {
    if (!event)
        return;
    if (event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        int16_t found = -1;
        bool selected = false;
        if (KeepsData() && boundData_) {
            selected = SelectByData(*boundData_, &found) != 0;
            if (selected && boundIndex_)
                *boundIndex_ = found;
        }
        if (!selected && boundIndex_) {
            if (!SetSelection(static_cast<int16_t>(*boundIndex_)))
                SetSelection(0);
        }
        return;
    }
    if (event->reason == kEvSelChange) {
        auto* list = dynamic_cast<qenEventBaseList*>(event);
        if (!list)
            return;
        if (list->hasSelection && boundIndex_)
            *boundIndex_ = list->index;
        if (list->dataValid && boundData_)
            *boundData_ = list->data;
    }
}
