// Fixture of the toolkit's tests: the shell's headless session with the frame (the owner of
// dialogs), the preferences store and the dialog classes; and the doubles of the list and
// drop-down controls, whose own classes are not built yet.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "app/dialog_class.h"
#include "app/dialog_wnd.h"
#include "app/native_controls.h"
#include "app/shell_fixture.h"
#include "prefs/prefs_store.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace zdtest {

// A list box mapped onto the native list.
class TestListControl : public qenBaseListControl {
public:
    TestListControl(qenDialog* d, int32_t id, uint32_t flags, const Rect16& r)
        : qenBaseListControl(d, kObjList, id, flags) {
        AttachWindow(Win_CreateListBox(d->GetSysObj(), id, r, kCtlTabStop, 0));
    }
    int16_t Add(const char* t) override { return Win_ListInsertString(GetSysObj(), -1, t); }
    int16_t Insert(int16_t i, const char* t) override { return Win_ListInsertString(GetSysObj(), i, t); }
    int16_t SelectByText(const char* t) override { return Win_ListSelectString(GetSysObj(), t); }
    int16_t SetSelection(int16_t i) override {
        int16_t n = 0;
        Win_ListGetCount(GetSysObj(), &n);
        return i < n ? Win_ListSetCurSel(GetSysObj(), i) : 0;
    }
    int16_t GetSelectedText(char* b, int16_t n) override {
        return Win_ListGetCurSel(GetSysObj(), nullptr, b, n, nullptr);
    }
    int16_t GetSelectedIndex(int16_t* i, char* b, int16_t n) override {
        return Win_ListGetCurSel(GetSysObj(), i, b, n, nullptr);
    }
    int16_t Delete(int16_t i) override { return Win_ListDeleteString(GetSysObj(), i); }
    int16_t ResetList() override { return Win_ListResetContent(GetSysObj()); }
};

// A drop-down mapped onto the native combo box.
class TestDropDown : public qenBaseListControl {
public:
    TestDropDown(qenDialog* d, int32_t id, uint32_t flags, const Rect16& r)
        : qenBaseListControl(d, kObjDropList, id, flags) {
        AttachWindow(Win_CreateComboBox(d->GetSysObj(), id, r, kCtlTabStop));
    }
    int16_t Insert(int16_t i, const char* t) override { return Win_ComboInsertString(GetSysObj(), i, t); }
    int16_t Add(const char* t) override { return Insert(-1, t); }
    int16_t SetSelection(int16_t i) override {
        int16_t n = 0;
        Win_ComboGetCount(GetSysObj(), &n);
        return i < n ? Win_ComboSetCurSel(GetSysObj(), i) : 0;
    }
    int16_t GetSelectedIndex(int16_t* i, char* b, int16_t n) override {
        return Win_ComboGetCurSel(GetSysObj(), i, b, n, nullptr);
    }
};

class ToolkitTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        PREFS_CreateStore();
        MakeFrame();
        ASSERT_TRUE(Win_RegisterDialogClasses());
    }
    void TearDown() override {
        ShellTest::TearDown();
    }
};

// The dialog of the headless and the real check: a float field, an edit, a check box, a list,
// OK and Cancel; OK reads the float field and ends with 1.
class CheckDialog : public qenDialog {
public:
    static constexpr int32_t kFloat = 101, kEdit = 102, kCheck = 103, kList = 104;
    explicit CheckDialog(uint32_t style = kDlgModal)
        : qenDialog(kIdDialog, "Check", Rect16{0, 0, 240, 200}, style, 0, "CheckDlg") {
        AddControl(new qenFloatControl(this, kFloat, kCtlTabStop, 1.5, Rect16{10, 10, 110, 31}));
        AddControl(new qenEditControl(this, kEdit, 0, "text", Rect16{10, 40, 110, 61}));
        AddControl(new qenCheckBtnControl(this, kCheck, kCtlTabStop, "Check", Rect16{10, 70, 110, 90},
                                          &checked));
        auto* list = new TestListControl(this, kList, 0, Rect16{120, 10, 230, 100});
        AddControl(list);
        list->Add("one");
        list->Add("two");
        AddControl(new qenPushBtnControl(this, kIdOk, 0x1, "OK", Rect16{60, 160, 135, 185}));
        AddControl(new qenPushBtnControl(this, kIdCancel, 0, "Cancel", Rect16{145, 160, 220, 185}));
        LoadPlacement(268435456u, nullptr);
    }
    ~CheckDialog() override { SavePlacement(); }
    void HandleItem(int32_t id, qenEvent* e) override {
        if (e->group == kEvGroupPushBtn && e->reason == kEvPushed && id == kIdOk) {
            auto* f = static_cast<qenFloatControl*>(FindControl(kFloat));
            value = f->CurrentValue();
            read = GetItemDouble(kFloat, &value);
            End(1);
            e->handled = 1;
        }
    }
    int16_t checked = 0;
    double value = 0.0;
    int16_t read = 0;
};

}  // namespace zdtest
