// Fixture of the text commands' tests: a frame with the message line, the value-entry bar and one
// document window in a top view, the selection set and the language texts, menus that record
// what the commands put into them, and small helpers for texts, clicks and undo steps.
#pragma once

#include "app/shell_fixture.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/istring.h"
#include "display/draw_window_ops.h"
#include "document/ent_list.h"
#include "document/menu_host.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/app_fonts.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "kernel/kernel_startup.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace zdtest {

// Menus that hold what is put into them: the entries of each refilled menu (item number and
// text; -1 a separator), the check marks and the greyed items.
class RecordingMenus : public MenuHost {
public:
    struct Entry {
        int32_t item;
        std::string text;
    };
    bool HasMenu(int32_t menu) const override { return menu == 144 || menu == 178 || menu == 156 || menu == 146 || menu == 135; }
    void CheckItem(int32_t menu, int32_t item, int16_t flag) override {
        if (flag)
            checked[menu].insert(item);
        else
            checked[menu].erase(item);
    }
    void EnableItem(int32_t menu, int32_t item, int16_t flag) override {
        if (flag)
            greyed.erase({menu, item});
        else
            greyed.insert({menu, item});
    }
    void SetItemText(int32_t menu, int32_t item, const char* text) override {
        texts[{menu, item}] = text ? text : "";
    }
    std::string ItemText(int32_t menu, int32_t item) const override {
        auto it = texts.find({menu, item});
        return it == texts.end() ? std::string() : it->second;
    }
    bool IsItemChecked(int32_t menu, int32_t item) const override {
        auto it = checked.find(menu);
        return it != checked.end() && it->second.count(item) != 0;
    }
    void UncheckMenu(int32_t menu) override { checked[menu].clear(); }
    void TruncateMenu(int32_t menu, int32_t) override { entries[menu].clear(); }
    void AppendItem(int32_t menu, int32_t item, const char* text, MenuHostCallback) override {
        entries[menu].push_back({item, text ? text : ""});
    }
    void AppendSeparator(int32_t menu) override { entries[menu].push_back({-1, ""}); }

    // The item numbers of a menu between its two palette items (-1 separators).
    std::vector<int32_t> FontItems(int32_t menu) const {
        std::vector<int32_t> out;
        auto it = entries.find(menu);
        if (it == entries.end() || it->second.size() < 4)
            return out;
        for (size_t k = 2; k + 2 < it->second.size(); ++k)
            out.push_back(it->second[k].item);
        return out;
    }
    std::set<int32_t> Checked(int32_t menu) const {
        auto it = checked.find(menu);
        return it == checked.end() ? std::set<int32_t>() : it->second;
    }

    std::map<int32_t, std::vector<Entry>> entries;
    std::map<int32_t, std::set<int32_t>> checked;
    std::set<std::pair<int32_t, int32_t>> greyed;
    std::map<std::pair<int32_t, int32_t>, std::string> texts;
};

class TextCmdTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        gStartupDone = 1;
        MessageLine_CreateWindow();
        MessageBarWindow_Create();
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        EntryBar_SetExists(true);
        Select_Create();
        EVT_ResetPointInput();
        DraftAsst::ResetSettings();
        // The pixels' own points: the assistant neither tracks nor snaps.
        DraftAsst::SetFlag(0, 0);
        DraftAsst::SetFlag(1, 0);
        ASSERT_TRUE(KernelStart());
        PREFS_CreateStore();
        FONT_ResetFaces();
        gAppContext->defaultTextStyle.fontId = FONT_GetIdAt(FONT_GetDefaultIndex());
        gAppContext->defaultTextStyle.height = 0.5f;
        gBreakFlag = 0;
        PumpAllPending();
        SelectDrawWindow(gAppContext->activeWindow, 0);
        window_ = w32::HWND(Win_GetAppWindow(gAppContext->activeWindow));
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(gCurrentView, nullptr);
        gCurrentView->SetStandardOrientation(3, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        menusBefore_ = Menus_Install(&menus);
    }
    void TearDown() override {
        Menus_Install(menusBefore_);
        EntryBar_SetHandler(nullptr, 1);
        Select_Destroy();
        EntryBar_SetExists(false);
        MessageLine_Delete();
        EVT_ResetPointInput();
        FONT_ResetFaces();
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }

    // A text at the point, in the document.
    static TextClass* AddText(const char* characters, const Pt3D& at = Pt3D(0, 0, 0)) {
        auto* t = new TextClass(at, characters);
        DocEntities()->Add(t);
        return t;
    }
    static void Select(std::initializer_list<EntData*> entities) {
        for (EntData* e : entities)
            gSelect->SelectEntity(e, 0, 1, 1);
    }
    static std::vector<TextClass*> Texts() {
        std::vector<TextClass*> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* t = dynamic_cast<TextClass*>(n->GetEnt()); t && t->IsDeleted(255) == 0)
                out.push_back(t);
        return out;
    }
    static int32_t UndoCount() { return DocUndo() ? DocUndo()->CountUndo() : -1; }
    static std::string UndoName() {
        UndoCommand* top = DocUndo() ? DocUndo()->TopUndoCmd() : nullptr;
        return top ? top->name : "";
    }
    static std::string Text(uint32_t id) {
        std::string s = gIString->GetString(id);
        gIString->ReleaseString(id);
        return s;
    }
    static w32::POINT PixelOf(const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return {x, y};
    }
    void ClickAt(const Pt3D& p) {
        const w32::POINT px = PixelOf(p);
        driver().Move(window_, px.x, px.y).Click(window_, px.x, px.y);
    }

    RecordingMenus menus;
    w32::HWND window_ = nullptr;

private:
    MenuHost* menusBefore_ = nullptr;
};

}  // namespace zdtest
