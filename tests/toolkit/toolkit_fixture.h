// Fixture of the toolkit's tests: the shell's headless session with the frame (the owner of
// dialogs), the preferences store and the dialog classes; and the dialogs of the headless and
// real checks.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "app/shell_fixture.h"
#include "platform/w32/controls.h"
#include "prefs/prefs_store.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/ctl_pages.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dialog_wnd.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/native_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"
#include "toolkit/tab_controls.h"

namespace zdtest {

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
        auto* list = new qenListControl(this, kList, kCtlTabStop, Rect16{120, 10, 230, 100}, 0);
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

// The dialog of the headless and the real check of the pages: a list of three pages at the left,
// a tab set of three pages at the right (the second with a radio set and a picture drop-down),
// OK and Cancel. Every other page holds an edit field at its own place, so a picture shows
// which page is current.
class PagesCheckDialog : public qenDialog {
public:
    static constexpr int32_t kList = 50, kTabs = 60, kPictures = 320;
    static constexpr Rect16 kListArea{130, 10, 250, 160};
    // A page with its edit field at (0, y).
    static qenCtlPage* EditPage(qenDialog* d, int32_t id, int32_t editId, const char* title, int16_t y) {
        auto* page = new qenCtlPage(d, id, title, 0);
        page->AddControl(new qenEditControl(d, editId, 0, "", Rect16{0, y, 100, static_cast<int16_t>(y + 21)}), 1);
        return page;
    }
    // The page of the radio set: three buttons and a picture drop-down of folder 12.
    class RadioPage : public qenCtlPage {
    public:
        RadioPage(qenDialog* d) : qenCtlPage(d, 2, "Choice", 0) {
            for (int i = 0; i < 3; ++i) {
                const char text[2] = {static_cast<char>('A' + i), 0};
                auto* b = new qenRadioBtnControl(d, 3 + i, i == 0 ? kCtlGroup | kCtlTabStop : 0, text,
                                                 Rect16{0, static_cast<int16_t>(22 * i), 40,
                                                        static_cast<int16_t>(22 * i + 18)});
                AddControl(b, 1);
                set.Add(b);
            }
            AddControl(new qenFilesDropDownControl(d, kPictures, 0, Rect16{110, 0, 230, 120}, nullptr, 0, 0, 12, ""), 1);
        }
        qenRadioBtnSet set;
    };

    PagesCheckDialog()
        : qenDialog(kIdDialog, "Pages", Rect16{0, 0, 520, 300}, kDlgModal, 0, "PagesDlg") {
        list = new qenListPgMgrControl(this, kList, 0, Rect16{10, 10, 120, 160}, 0, kListArea);
        AddControl(list);
        const char* titles[3] = {"Colour", "Size", "Name"};
        for (int i = 0; i < 3; ++i)
            list->AddPage(EditPage(this, i + 1, 201 + i, titles[i], static_cast<int16_t>(30 * i)));
        tabs = new qenTabPgMgrControl(this, kTabs, 0, Rect16{260, 10, 510, 250});
        AddControl(tabs);
        tabs->AddPage(EditPage(this, 1, 301, "One", 0));
        radios = new RadioPage(this);
        tabs->AddPage(radios);
        tabs->AddPage(EditPage(this, 3, 303, "Three", 60));
        AddControl(new qenPushBtnControl(this, kIdOk, 0x1, "OK", Rect16{340, 265, 420, 290}));
        AddControl(new qenPushBtnControl(this, kIdCancel, 0, "Cancel", Rect16{430, 265, 510, 290}));
        list->SelectPageById(1);
        tabs->SelectPageById(1);
        radios->set.AddValue(3);
        for (int i = 0; i < radios->set.GetCount(); ++i)
            radios->set.GetButton(static_cast<int16_t>(i))->Refresh();
    }
    void HandleItem(int32_t id, qenEvent* e) override {
        if (e->group == kEvGroupPushBtn && e->reason == kEvPushed && id == kIdOk) {
            End(1);
            e->handled = 1;
        }
    }
    // A point of a child's client area in the dialog's client coordinates.
    w32::POINT InDialog(w32::HWND child, int x, int y) const {
        w32::POINT p{x, y};
        w32::MapWindowPoints(child, GetSysObj(), &p, 1);
        return p;
    }
    w32::POINT ListEntry(int16_t index) const {
        Rect16 r{};
        Win_ListGetItemRect(list->GetSysObj(), index, &r);
        return InDialog(list->GetSysObj(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    w32::POINT Tab(int16_t index) const {
        w32::RECT r{};
        w32::SendMessageA(tabs->GetSysObj(), w32::TCM_GETITEMRECT, static_cast<w32::WPARAM>(index),
                          reinterpret_cast<w32::LPARAM>(&r));
        return InDialog(tabs->GetSysObj(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    w32::POINT Control(int32_t id, int x, int y) const {
        return InDialog(FindControlConst(id)->GetSysObj(), x, y);
    }
    // The centre of each page's edit field, whether shown or not: list pages 1..3, then tab
    // pages 1 and 3.
    std::vector<w32::POINT> EditCentres() const {
        std::vector<w32::POINT> out;
        for (int32_t id : {201, 202, 203, 301, 303}) {
            Rect16 r{};
            FindControlConst(id)->GetRect(&r, 1);
            out.push_back(w32::POINT{r.left + 50, r.top + 10});
        }
        return out;
    }
    qenControl* FindControlConst(int32_t id) const { return const_cast<PagesCheckDialog*>(this)->FindControl(id); }

    qenListPgMgrControl* list = nullptr;
    qenTabPgMgrControl* tabs = nullptr;
    RadioPage* radios = nullptr;
};

}  // namespace zdtest
