// The Short Cut Manager run modally on the headless host over the program's menu commands:
// the key sets of Shortcuts.ini (the lone "Shortcuts", Delete off for it in any case, switching
// with and without saving the changes, new sets and their refused names, replacing a set named
// in other case, deleting), the command lines with their keys, which typed keys enable Assign,
// a key another command holds (kept on No, moved on Yes), Remove, Clear All, Revert, Cancel
// restoring the keys and OK saving the set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/ini_file.h"
#include "common/scripted_alerts.h"
#include "dialogs/general/shortcut_mgr_dlg.h"
#include "display/view_tools_fixture.h"
#include "menus/shortcut_keys.h"
#include "menus/shortcut_manager.h"
#include "menus/shortcut_sets.h"
#include "menus/shortcut_table.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"
#include "shell/ui_text.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/input_str_dlg.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

using Dlg = qenShortCutMgrDlgC;
using namespace w32;

class ShortCutMgrTest : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        MSGBOX_Reset(true);
    }
    void TearDown() override {
        Shortcut_FreeTable();
        ViewToolsTest::TearDown();
    }
    void WriteIni(const std::vector<std::string>& lines) {
        const std::string path = Shortcut_IniPath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        for (const std::string& l : lines)
            out << l << "\r\n";
        out.close();
        ResetIniFileDocuments();
    }
    static std::string ReadIni() {
        ResetIniFileDocuments();
        std::ifstream in(Shortcut_IniPath(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static Dlg* Open() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<Dlg*>(dialog);
    }
    static qenDialog* Top() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dialog;
    }
    static qenListControl* List(qenDialog* d, int32_t id) {
        return dynamic_cast<qenListControl*>(d->FindControl(id));
    }
    static qenDropDownControl* Sets(Dlg* d) {
        return dynamic_cast<qenDropDownControl*>(d->FindControl(Dlg::kSetList));
    }
    static std::vector<std::string> Lines(qenListControl* list) {
        std::vector<std::string> out;
        int16_t n = 0;
        list->GetItemCount(&n);
        for (int16_t i = 0; i < n; ++i) {
            char text[256] = {};
            list->GetItemText(i, text, sizeof text);
            out.push_back(text);
        }
        return out;
    }
    static std::vector<std::string> SetNames(Dlg* d) {
        std::vector<std::string> out;
        int16_t n = 0;
        Sets(d)->GetItemCount(&n);
        for (int16_t i = 0; i < n; ++i) {
            std::string text;
            Sets(d)->GetItemText(i, &text);
            out.push_back(text);
        }
        return out;
    }
    static void Notify(qenDialog* d, int32_t id, WORD code) {
        w32::SendMessageA(d->GetSysObj(), WM_COMMAND, MAKEWPARAM(static_cast<uint16_t>(id), code),
                          reinterpret_cast<LPARAM>(d->FindControl(id)->GetSysObj()));
    }
    // A click on a line of a list: the list's own notification.
    static void Choose(Dlg* d, int32_t id, const std::string& text) {
        qenListControl* list = List(d, id);
        const std::vector<std::string> lines = Lines(list);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == text || lines[i].rfind(text + Dlg::kKeySeparator, 0) == 0) {
                list->SetSelection(static_cast<int16_t>(i));
                Notify(d, id, LBN_SELCHANGE);
                return;
            }
        }
        ADD_FAILURE() << "no line " << text;
    }
    static void ChooseSet(Dlg* d, const std::string& name) {
        Sets(d)->SelectByText(name.c_str());
        Notify(d, Dlg::kSetList, CBN_SELCHANGE);
    }
    static void Type(qenDialog* d, int32_t id, const std::string& text) {
        HWND field = d->FindControl(id)->GetSysObj();
        SetWindowTextA(field, text.c_str());
        Notify(d, id, EN_CHANGE);
    }
    static std::string Field(qenDialog* d, int32_t id) {
        char text[256] = {};
        d->GetItemText(id, text, sizeof text);
        return text;
    }
    static bool Enabled(qenDialog* d, int32_t id) {
        return IsWindowEnabled(d->FindControl(id)->GetSysObj()) != 0;
    }
    static void Push(qenDialog* d, int32_t id) {
        SendMessageA(d->FindControl(id)->GetSysObj(), BM_CLICK, 0, 0);
        PostMessageA(d->GetSysObj(), WM_NULL, 0, 0);
    }
    // Runs the manager through File > Short Cut Manager's function; each step runs while the
    // dialog (or a prompt over it) waits; Cancel ends it when the steps did not.
    int16_t Run(std::vector<std::function<void()>> steps) {
        for (auto& step : steps)
            driver().OnIdle(step);
        driver().OnIdle([] {
            if (Dlg* d = Open())
                Push(d, kIdCancel);
        });
        int16_t answer = -1;
        EXPECT_TRUE(session.Run([&] { answer = ShortCutMgrDlg_Run(); }));
        return answer;
    }
    // The key of the row of the menu command "title:item", by the dialog's own names.
    static uint8_t KeyOf(const std::string& title, const std::string& item) {
        uint8_t key = 0;
        EXPECT_EQ(Shortcut_FindByName(title.c_str(), item.c_str(), &key, nullptr), 1) << title << ":" << item;
        return key;
    }
    // Two commands of the File menu's category, as the table shows them.
    std::string file_, first_, second_;
    void PickCommands() {
        file_ = Menu_Text(4176);
        int16_t cursor = 0;
        char item[kShortcutNameSize] = {};
        ASSERT_TRUE(Shortcut_FirstCommandOfTitle(&cursor, file_.c_str(), item, sizeof item));
        first_ = item;
        ASSERT_TRUE(Shortcut_NextCommandOfTitle(&cursor, item, sizeof item));
        second_ = item;
    }
};

TEST(ShortCutMgrNames, NewSetNamesThatCannotBeSections) {
    struct Case {
        const char* name;
        bool usable;
    };
    const Case cases[] = {{"Mine", true},  {"My keys 2", true}, {"", false},     {"a]b", false},
                          {"[a", false},   {"a=b", false},      {"a;b", false},  {"x\ny", false},
                          {"x\ry", false}, {"a\tb", false},     {" lead", false}, {"trail ", false},
                          {"caf\xe9", true}};
    for (const Case& c : cases)
        EXPECT_EQ(ShortCutMgr_IsUsableSetName(c.name), c.usable) << "\"" << c.name << "\"";
}

TEST_F(ShortCutMgrTest, WithoutSetsTheListHoldsShortcutsAndTheCommandsShowTheirKeys) {
    Shortcut_LoadSet();
    PickCommands();
    Shortcut_SetKeyByTitleItem(file_.c_str(), second_.c_str(), 251);  // F12
    const int16_t answer = Run({[&] {
        Dlg* d = Open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(SetNames(d), std::vector<std::string>{"Shortcuts"});
        EXPECT_EQ(d->CurrentSetIndex(), 0);
        EXPECT_FALSE(Enabled(d, Dlg::kDeleteSet)) << "the default set cannot be deleted";
        EXPECT_FALSE(Enabled(d, Dlg::kRevert));
        std::vector<std::string> categories = Lines(List(d, Dlg::kCategoryList));
        ASSERT_FALSE(categories.empty());
        EXPECT_NE(std::find(categories.begin(), categories.end(), file_), categories.end());
        Choose(d, Dlg::kCategoryList, file_);
        const std::vector<std::string> commands = Lines(List(d, Dlg::kCommandList));
        ASSERT_GE(commands.size(), 2u);
        EXPECT_EQ(commands[0], first_) << "a command without a key is its bare name";
        EXPECT_EQ(commands[1], second_ + " --> F12");
        Choose(d, Dlg::kCommandList, second_);
        EXPECT_EQ(Field(d, Dlg::kKeyField), "F12");
        EXPECT_TRUE(Enabled(d, Dlg::kRemove));
        Choose(d, Dlg::kCommandList, first_);
        EXPECT_EQ(Field(d, Dlg::kKeyField), "");
        EXPECT_FALSE(Enabled(d, Dlg::kRemove));
        // Which typed keys enable Assign for a command without a key, and for one with F12.
        struct Case {
            const char* typed;
            bool forFirst, forSecond;
        };
        const Case cases[] = {{"F5", true, true},  {"f5", true, true},   {"x", true, true},
                              {"F12", true, false}, {"f12", true, false}, {"F16", false, false},
                              {"ab", false, false}, {"", false, false}};
        for (const Case& c : cases) {
            Choose(d, Dlg::kCommandList, first_);
            Type(d, Dlg::kKeyField, c.typed);
            EXPECT_EQ(Enabled(d, Dlg::kAssign), c.forFirst) << c.typed;
            Choose(d, Dlg::kCommandList, second_);
            Type(d, Dlg::kKeyField, c.typed);
            EXPECT_EQ(Enabled(d, Dlg::kAssign), c.forSecond) << c.typed;
        }
    }});
    EXPECT_EQ(answer, 0);
}

// The key field takes the key pressed, not its name typed: F6 shows "F6" and Assign gives the
// command F6; a character replaces what the field held; Backspace still erases.
TEST_F(ShortCutMgrTest, AKeyPressedInTheKeyFieldBecomesTheKey) {
    Shortcut_LoadSet();
    PickCommands();
    struct Press {
        int vk;
        std::string text;      // the character the key types, none for F6 and Backspace
        const char* expected;  // the field afterwards
        bool assign;           // Assign enabled afterwards
    };
    const Press presses[] = {{VK_F6, "", "F6", true},   {'Q', "q", "q", true},
                             {VK_F12, "", "F12", true}, {VK_BACK, "", "", false},
                             {VK_F6, "", "F6", true}};
    // The presses are queued between the checks, as a user presses them.
    driver().OnIdle([&] {
        Dlg* d = Open();
        ASSERT_NE(d, nullptr);
        Choose(d, Dlg::kCategoryList, file_);
        Choose(d, Dlg::kCommandList, first_);
        SetFocus(d->FindControl(Dlg::kKeyField)->GetSysObj());
    });
    for (const Press& p : presses) {
        driver().Key(p.vk, ui::kNoMods, p.text);
        driver().OnIdle([&] {
            Dlg* d = Open();
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(Field(d, Dlg::kKeyField), p.expected) << "after key " << p.vk;
            EXPECT_EQ(Enabled(d, Dlg::kAssign), p.assign) << "after key " << p.vk;
        });
    }
    EXPECT_EQ(Run({[&] {
                  Dlg* d = Open();
                  ASSERT_NE(d, nullptr);
                  Push(d, Dlg::kAssign);
              },
              [&] { EXPECT_EQ(KeyOf(file_, first_), 245) << "F6"; }}),
              0);
}

// OK over a Shortcuts.ini that cannot be written (a folder stands in its place) tells so with
// the file's path; the dialog still ends.
TEST_F(ShortCutMgrTest, AShortcutsFileThatCannotBeWrittenIsTold) {
    Shortcut_LoadSet();
    const std::string path = Shortcut_IniPath();
    std::filesystem::remove(path);
    std::filesystem::create_directories(path);
    session.dialogs().ScriptMessageBox(plat::kIdOk);
    EXPECT_EQ(Run({[&] {
                  Dlg* d = Open();
                  ASSERT_NE(d, nullptr);
                  Push(d, kIdOk);
              }}),
              1);
    ASSERT_FALSE(session.dialogs().Questions().empty());
    EXPECT_EQ(session.dialogs().Questions().back().text, Menu_Text(5841) + "\n" + path);
    std::filesystem::remove(path);
}

TEST_F(ShortCutMgrTest, AKeyHeldByAnotherCommandMovesOnlyOnYes) {
    Shortcut_LoadSet();
    PickCommands();
    Shortcut_SetKeyByTitleItem(file_.c_str(), second_.c_str(), 244);  // F5
    const int16_t answer = Run({[&] {
        Dlg* d = Open();
        ASSERT_NE(d, nullptr);
        Choose(d, Dlg::kCategoryList, file_);
        Choose(d, Dlg::kCommandList, first_);
        Type(d, Dlg::kKeyField, "f5");
        ASSERT_TRUE(Enabled(d, Dlg::kAssign));
        // No: both keep their keys and the field shows the old key again (none).
        MSGBOX_ScriptAnswer(0);
        Push(d, Dlg::kAssign);
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_EQ(MSGBOX_Questions()[0].text,
                  "'F5' " + Menu_Text(4167) + " '" + file_ + ":" + second_ + "'\n " + Menu_Text(4168));
        EXPECT_EQ(MSGBOX_Questions()[0].title, Menu_Text(4166));
        EXPECT_EQ(KeyOf(file_, first_), 0);
        EXPECT_EQ(KeyOf(file_, second_), 244);
        EXPECT_EQ(Field(d, Dlg::kKeyField), "");
        EXPECT_FALSE(d->IsModified());
        // Yes: the key moves, the lines say so and the field is emptied.
        Type(d, Dlg::kKeyField, "F5");
        MSGBOX_ScriptAnswer(1);
        Push(d, Dlg::kAssign);
        EXPECT_EQ(KeyOf(file_, first_), 244);
        EXPECT_EQ(KeyOf(file_, second_), 0);
        const std::vector<std::string> lines = Lines(List(d, Dlg::kCommandList));
        EXPECT_EQ(lines[0], first_ + " --> F5");
        EXPECT_EQ(lines[1], second_);
        EXPECT_EQ(Field(d, Dlg::kKeyField), "");
        EXPECT_TRUE(d->IsModified());
        EXPECT_TRUE(Enabled(d, Dlg::kRevert));
        // Revert puts both back.
        Push(d, Dlg::kRevert);
        EXPECT_EQ(KeyOf(file_, first_), 0);
        EXPECT_EQ(KeyOf(file_, second_), 244);
        EXPECT_FALSE(Enabled(d, Dlg::kRevert));
        // Remove and Clear All.
        Choose(d, Dlg::kCommandList, second_);
        Push(d, Dlg::kRemove);
        EXPECT_EQ(KeyOf(file_, second_), 0);
        EXPECT_EQ(Lines(List(d, Dlg::kCommandList))[1], second_);
        Type(d, Dlg::kKeyField, "q");
        Push(d, Dlg::kAssign);
        Choose(d, Dlg::kCommandList, first_);
        Type(d, Dlg::kKeyField, "w");
        Push(d, Dlg::kAssign);
        EXPECT_EQ(KeyOf(file_, first_), 'w');
        Push(d, Dlg::kClearAll);
        EXPECT_EQ(KeyOf(file_, first_), 0);
        EXPECT_EQ(KeyOf(file_, second_), 0);
        EXPECT_TRUE(d->IsModified());
    }});
    EXPECT_EQ(answer, 0);
    // Cancel restores the keys as the set was loaded.
    EXPECT_EQ(KeyOf(file_, first_), 0);
    EXPECT_EQ(KeyOf(file_, second_), 244);
    EXPECT_EQ(Shortcut_Table()->editing, 0);
}

TEST_F(ShortCutMgrTest, SwitchingSetsSavesTheChangesOnlyOnYes) {
    WriteIni({"[Shortcuts]", "CurKeySetName=Shortcuts", "[Two]", "[Three]"});
    Shortcut_LoadSet();
    PickCommands();
    Run({[&] {
        Dlg* d = Open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(SetNames(d), (std::vector<std::string>{"Shortcuts", "Two", "Three"}));
        Choose(d, Dlg::kCategoryList, file_);
        Choose(d, Dlg::kCommandList, first_);
        Type(d, Dlg::kKeyField, "k");
        Push(d, Dlg::kAssign);
        ASSERT_TRUE(d->IsModified());
        // No: the change is dropped and "Two" loaded.
        session.dialogs().ScriptMessageBox(IDNO);
        ChooseSet(d, "Two");
        EXPECT_EQ(d->CurrentSetIndex(), 1);
        EXPECT_FALSE(d->IsModified());
        EXPECT_EQ(KeyOf(file_, first_), 0);
        EXPECT_TRUE(Enabled(d, Dlg::kDeleteSet));
        EXPECT_EQ(ReadIni().find("=k"), std::string::npos);
        // Yes: the change goes into "Two", the set left.
        Choose(d, Dlg::kCommandList, first_);
        Type(d, Dlg::kKeyField, "j");
        Push(d, Dlg::kAssign);
        session.dialogs().ScriptMessageBox(IDYES);
        ChooseSet(d, "Three");
        EXPECT_EQ(d->CurrentSetIndex(), 2);
        EXPECT_EQ(KeyOf(file_, first_), 0);
        ChooseSet(d, "Two");
        EXPECT_EQ(KeyOf(file_, first_), 'j');
        Push(d, kIdOk);
    }});
    IniFile file(Shortcut_IniPath(), false);
    EXPECT_EQ(file.GetString("Shortcuts", "CurKeySetName", ""), "Two");
}

TEST_F(ShortCutMgrTest, NewSetsTheirRefusedNamesAndDelete) {
    WriteIni({"[Shortcuts]", "CurKeySetName=Shortcuts", "[Mine]"});
    Shortcut_LoadSet();
    PickCommands();
    // Answers the name prompt over the manager with the text.
    const auto name = [](const std::string& text) {
        return [text] {
            auto* prompt = dynamic_cast<qenInputStrDlgC*>(Top());
            ASSERT_NE(prompt, nullptr) << text;
            char title[64] = {};
            GetWindowTextA(prompt->GetSysObj(), title, sizeof title);
            EXPECT_STREQ(title, Menu_Text(4164).c_str());
            SetWindowTextA(prompt->FindControl(qenInputStrDlgC::kFieldId)->GetSysObj(), text.c_str());
            Push(prompt, kIdOk);
        };
    };
    const auto pushNew = [] {
        Dlg* d = Open();
        ASSERT_NE(d, nullptr);
        PostMessageA(d->FindControl(Dlg::kNewSet)->GetSysObj(), BM_CLICK, 0, 0);
    };
    std::vector<std::function<void()>> steps;
    for (const char* refused : {"a]b", "x\ny", ""}) {
        steps.push_back([] { plat::ScriptedDialogs::Instance().ScriptMessageBox(IDOK); });
        steps.push_back(pushNew);
        steps.push_back(name(refused));
    }
    steps.push_back([&] {
        Dlg* d = Open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(SetNames(d), (std::vector<std::string>{"Shortcuts", "Mine"}));
        Choose(d, Dlg::kCategoryList, file_);
        Choose(d, Dlg::kCommandList, first_);
        Type(d, Dlg::kKeyField, "m");
        Push(d, Dlg::kAssign);
    });
    // A new set starts as a copy of the keys shown and becomes current.
    steps.push_back(pushNew);
    steps.push_back(name("Fresh"));
    steps.push_back([&] {
        Dlg* d = Open();
        EXPECT_EQ(SetNames(d), (std::vector<std::string>{"Shortcuts", "Mine", "Fresh"}));
        EXPECT_EQ(d->CurrentSetIndex(), 2);
        EXPECT_FALSE(d->IsModified());
        const std::string ini = ReadIni();
        ASSERT_NE(ini.find("[Fresh]"), std::string::npos) << ini;
        EXPECT_NE(ini.find("=m\r\n", ini.find("[Fresh]")), std::string::npos) << ini;
        EXPECT_EQ(KeyOf(file_, first_), 'm');
        // "MINE" names "Mine" in other case: replaced on Yes.
        plat::ScriptedDialogs::Instance().ScriptMessageBox(IDYES);
    });
    steps.push_back(pushNew);
    steps.push_back(name("MINE"));
    steps.push_back([&] {
        Dlg* d = Open();
        // Saved over, the set's section is written anew at the end of the file.
        EXPECT_EQ(SetNames(d), (std::vector<std::string>{"Shortcuts", "Fresh", "Mine"}));
        EXPECT_EQ(d->CurrentSetIndex(), 2);
        EXPECT_TRUE(Enabled(d, Dlg::kDeleteSet));
        // Delete "Mine": the first set remaining becomes current, and Delete goes off.
        plat::ScriptedDialogs::Instance().ScriptMessageBox(IDYES);
        Push(d, Dlg::kDeleteSet);
        EXPECT_EQ(SetNames(d), (std::vector<std::string>{"Shortcuts", "Fresh"}));
        EXPECT_EQ(d->CurrentSetIndex(), 0);
        EXPECT_FALSE(Enabled(d, Dlg::kDeleteSet));
    });
    Run(steps);
    // Three notices for the three refused names, one replace question, one delete question.
    const std::vector<plat::DialogQuestion>& asked = session.dialogs().Questions();
    ASSERT_EQ(asked.size(), 5u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(asked[i].text, Menu_Text(5829)) << i;
    EXPECT_EQ(asked[3].text, Menu_Text(4165));
    EXPECT_EQ(asked[4].text, "Delete the key set 'Mine'?");
    const std::string ini = ReadIni();
    EXPECT_EQ(ini.find("[Mine]"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("a]b"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[Fresh]"), std::string::npos) << ini;
}

}  // namespace
}  // namespace zdtest
