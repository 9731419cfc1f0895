// The control base of the toolkit (first look at its events, tooltip text, the page walks) and
// the list-control base shared by list boxes and drop-downs (item data beside the native
// items, bound index and data variables).
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/qen_user_obj.h"

class qenDialog;
class qenEvent;

// Style bit of a control living inside another control's window.
constexpr uint32_t kCtlChildOfControl = 1u << 24;
// Style bit of list controls that keep item data.
constexpr uint32_t kListKeepsData = 4;

class qenControl : public qenUserObj {
public:
    qenControl(qenDialog* dialog, int16_t kind, int32_t id, uint32_t flags);
    // For controls inside another control's window.
    qenControl(qenUserObj* owner, int16_t kind, int32_t id, uint32_t flags, int16_t childOfControl);
    ~qenControl() override;

    virtual void HandleEvent(qenDialog* dialog, qenEvent* event);
    // Frees the old tip; an empty text leaves none. Null when the copy cannot be made.
    virtual qenControl* SetToolTip(const char* text, int32_t key);
    virtual const char* GetToolTipAt(int16_t x, int16_t y);
    virtual void Refresh();
    virtual void Activate(int16_t show);
    virtual void Reset();
    virtual void Hook2(int32_t, int32_t) {}

    qenControl* SetTipText(const char* text, int32_t key) { return SetToolTip(text, key); }
    const char* GetTipText(int16_t x, int16_t y, char* buffer, int16_t length);
    const char* GetTipText(Point16 point, char* buffer, int16_t length) {
        return GetTipText(point.x, point.y, buffer, length);
    }
    int32_t GetTipKey() const { return tipKey_; }
    int32_t SetTipKey(int32_t key) {
        const int32_t old = tipKey_;
        tipKey_ = key;
        return old;
    }
    const char* GetTipTextRaw() const { return tipText_; }
    qenDialog* GetDialog() const;
    void CallHandleEvent(qenDialog* dialog, qenEvent* event) { HandleEvent(dialog, event); }

protected:
    // The native parent of the control's window.
    w32::HWND ParentWindow() const;
    // Adopts the native window made by the subclass's constructor.
    void AttachWindow(w32::HWND window) { SetSysObj(window); }

private:
    int32_t tipKey_ = 0;
    char* tipText_ = nullptr;
};

class qenBaseListControl : public qenControl {
public:
    qenBaseListControl(qenDialog* dialog, int16_t kind, int32_t id, uint32_t flags);

    void HandleEvent(qenDialog* dialog, qenEvent* event) override;

    virtual int16_t Add(const char* text);
    virtual int16_t Insert(int16_t index, const char* text);
    virtual int16_t SelectByText(const char* text);
    virtual int16_t SetSelection(int16_t index);
    virtual int16_t GetSelectedText(char* buffer, int16_t length);
    virtual int16_t GetSelectedIndex(int16_t* index, char* buffer, int16_t length);
    virtual int16_t Delete(int16_t index);
    virtual int16_t ResetList();

    int16_t InsertItem(int16_t index, const char* text, int32_t data);
    int16_t AddItem(const char* text, int32_t data) { return InsertItem(-1, text, data); }
    int16_t DeleteItem(int16_t index);
    int16_t ResetContent();
    int16_t GetItemData(int16_t index, int32_t* value) const;
    int16_t SetItemData(int16_t index, int32_t value);
    // Searches from start + 1 on; index -1 when none matches. Answers whether one matched.
    int16_t FindByData(int32_t value, int16_t* index, int16_t start) const;
    // Drop-downs: selects the item with the data in the native combo box (-1 clears).
    int16_t SelectByData(int32_t value, int16_t* index);
    int16_t GetSelData(int32_t* value, int16_t* index);
    int32_t* BindIndex(int32_t* variable);
    int32_t* BindData(int32_t* variable);
    // Adds list option bits (kListKeepsData and the like) to the control's style.
    int16_t SetListOption(uint32_t option) {
        AddStyle(option);
        return 1;
    }

    int16_t SetCurSel(int16_t index) { return SetSelection(index); }
    int16_t SelectString(const char* text) { return SelectByText(text); }
    int16_t GetCurSel(int16_t* index, char* buffer, int16_t length) {
        return GetSelectedIndex(index, buffer, length);
    }
    int16_t GetSelText(char* buffer, int16_t length) { return GetSelectedText(buffer, length); }
    const std::vector<int32_t>& ItemData() const { return itemData_; }
    bool KeepsData() const { return TestStyle(kListKeepsData) != 0; }

private:
    std::vector<int32_t> itemData_;
    int32_t* boundIndex_ = nullptr;
    int32_t* boundData_ = nullptr;
};
