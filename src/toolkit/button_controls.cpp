// Push buttons and radio buttons.
#include "toolkit/button_controls.h"

#include "app/native_controls.h"
#include <algorithm>

#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

qenPushBtnControl::qenPushBtnControl(qenDialog* dialog, int32_t id, uint32_t flags,
                                     const char* text, const Rect16& rect)
    : qenControl(dialog, kObjPushBtn, id, flags) {
    if (dialog)
        AttachWindow(Win_CreateButton(dialog->GetSysObj(), id, rect, text, flags));
}

// ---- radio buttons ----------------------------------------------------------------------------

qenRadioBtnControl::qenRadioBtnControl(qenDialog* dialog, int32_t id, uint32_t flags,
                                       const char* text, const Rect16& rect)
    : qenControl(dialog, kObjRadioBtn, id, flags) {
    if (dialog)
        AttachWindow(Win_CreateRadioButton(dialog->GetSysObj(), id, rect, text, flags));
}

void qenRadioBtnControl::HandleEvent(qenDialog*, qenEvent* event) {
    if (!event || !set_ || event->group != kEvGroupRadioBtn || event->reason != kEvRadioClicked)
        return;
    set_->Choose(GetId());
    event->handled = 1;
}

void qenRadioBtnControl::Refresh() {
    if (set_)
        SetChecked(!set_->IsMixed() && set_->GetCurrentId() == GetId() ? 1 : 0);
}

void qenRadioBtnControl::Reset() {
    if (set_ && set_->GetButton(0) == this)
        set_->Clear();
}

int16_t qenRadioBtnControl::IsChecked() const { return Win_IsChecked(GetSysObj()) ? 1 : 0; }

int16_t qenRadioBtnControl::SetChecked(int16_t flag) { return Win_SetCheck(GetSysObj(), flag ? 1 : 0); }

qenRadioBtnSet::~qenRadioBtnSet() {
    for (qenRadioBtnControl* b : buttons_)
        if (b && b->set_ == this)
            b->set_ = nullptr;
}

int16_t qenRadioBtnSet::Add(qenRadioBtnControl* button) {
    if (!button || std::find(buttons_.begin(), buttons_.end(), button) != buttons_.end())
        return 0;
    buttons_.push_back(button);
    button->set_ = this;
    return 1;
}

int16_t qenRadioBtnSet::AddValue(int32_t id) {
    ++count_;
    if (count_ == 1) {
        mixed_ = 0;
        loadedId_ = currentId_ = id;
    } else if (!mixed_ && id != currentId_) {
        mixed_ = 1;
        loadedId_ = currentId_ = -1;
    }
    return mixed_;
}

int16_t qenRadioBtnSet::GetChangedValue(int32_t* id) const {
    const int16_t changed = (!mixed_ && currentId_ != loadedId_) ? 1 : 0;
    if (id)
        *id = changed ? currentId_ : loadedId_;
    return changed;
}

qenRadioBtnControl* qenRadioBtnSet::GetButton(int16_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= buttons_.size())
        return nullptr;
    return buttons_[static_cast<size_t>(index)];
}

void qenRadioBtnSet::Choose(int32_t id) {
    mixed_ = 0;
    currentId_ = id;
}

void qenRadioBtnSet::Clear() {
    count_ = 0;
    mixed_ = 0;
    loadedId_ = currentId_ = 0;
}
