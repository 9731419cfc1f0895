// The menu objects, the two bars and pop-up menus, and the menus built on them: every builder
// checked entry by entry against its table with a language where text n reads "T<n>".
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/help_menu.h"
#include "app/menu_bars.h"
#include "app/menu_dispatch.h"
#include "app/menu_view.h"
#include "app/menu_window.h"
#include "app/menus_file_edit.h"
#include "links/link_texts.h"
#include "base/app_folders.h"
#include "base/app_tree_fixture.h"
#include "base/istring.h"
#include "base/log.h"
#include "common/layer_state.h"
#include "common/ui/session.h"
#include "dialogs/render/render_library_dlg.h"
#include "display/frame_window.h"
#include "document/document.h"
#include "document/selection/select_set.h"
#include "menus/menu_bar.h"
#include "menus/menu_states.h"
#include "platform/w32/clipboard.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "render/light_tools.h"
#include "renderdata/light_class.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/journal.h"
#include "shell/win_menus.h"
#include "shell/window_table.h"
#include "toolkit/popup_menu.h"

namespace zdtest {
namespace {

using namespace w32;

std::string T(uint32_t id) { return "T" + std::to_string(id); }

// Positions are one-based here, as in the menu objects. The buffer is larger than the 255
// characters a menu text may reach, so the helper itself never shortens what a test compares.
std::string NativeText(HMENU menu, int position) {
    char buffer[300];
    Win_GetMenuItemText(menu, static_cast<int16_t>(position), buffer, sizeof buffer);
    return buffer;
}
// GetMenuState counts from zero, hence the subtraction: position 1 asks for native entry 0. Pass
// only positions that exist, because for a missing entry the call returns all ones and both Greyed
// and Checked would answer true.
UINT NativeState(HMENU menu, int position) {
    return GetMenuState(menu, static_cast<UINT>(position - 1), MF_BYPOSITION);
}
bool Greyed(HMENU menu, int position) { return NativeState(menu, position) & MF_GRAYED; }
bool Checked(HMENU menu, int position) { return NativeState(menu, position) & MF_CHECKED; }

// The native states of every entry of a menu (to see that a request changed nothing).
std::vector<UINT> States(const qenMenu* menu) {
    // The mask keeps two flags, since the state of a submenu entry also carries its number of
    // entries in the high byte. Two snapshots can then be compared with == to show that a request
    // touched no entry.
    std::vector<UINT> out;
    for (int p = 1; p <= menu->GetNativeCount(); ++p)
        out.push_back(NativeState(menu->GetNativeMenu(), p) & (MF_GRAYED | MF_CHECKED));
    return out;
}

// The list is static because Record is a free function and has no fixture to write to. It
// therefore survives from one test to the next and SetUp has to clear it.
std::vector<std::pair<int16_t, int16_t>>& Handled() {
    static std::vector<std::pair<int16_t, int16_t>> handled;
    return handled;
}
void Record(int16_t menu, int16_t item) { Handled().push_back({menu, item}); }

// Keeps the lines the log receives.
class LogLines : public Log::IAppender {
public:
    // The vector is borrowed, not owned, so it must live until the log has let go of this
    // appender.
    explicit LogLines(std::vector<std::string>* lines) : lines_(lines) {}
    // The level is ignored, so every record handed to Append is kept.
    void SetLevel(int32_t) override {}
    void Append(Log::IFormatter& formatter, const LogRecord& record) override {
        std::ostringstream out;
        formatter.Format(out, record);
        lines_->push_back(out.str());
    }

private:
    std::vector<std::string>* lines_;
};

class MenuTest : public AppTreeTest {
protected:
    void SetUp() override {
        // Globals are reset before the base fixture builds its folders and again in TearDown, so a
        // test starts without bars, frame or tables of the one before.
        ResetProgramState();
        AppTreeTest::SetUp();
        ASSERT_TRUE(RegisterWindowClasses());
        // The language: text n reads "T<n>".
        IString_UnloadTable();
        // Entries are numbered by the order of appending, starting with 1, so the loop must begin
        // at 1 and leave no gap. 6000 entries cover the highest number the tables below use, 5820.
        gIString = new IString();
        for (int n = 1; n <= 6000; ++n)
            gIString->AppendEntry(T(static_cast<uint32_t>(n)).c_str());
        Handled().clear();
    }
    // The real handlers go back first, while the saved pairs are still at hand. Deleting a null
    // context or document does nothing, which suits the tests that create neither, and clearing
    // each pointer keeps the following reset from meeting freed memory.
    void TearDown() override {
        for (const auto& [id, handler] : kept_)
            MenuDispatch_SetHandler(id, handler);
        delete gAppContext;
        gAppContext = nullptr;
        delete gDocument;
        gDocument = nullptr;
        ResetProgramState();
        // The sinks are dropped here, before the fixture's members are destroyed, because a
        // LogLines appender still points at logLines_.
        LogManager::Reset();
        AppTreeTest::TearDown();
    }
    // Commands of these menus are recorded instead of run.
    void RecordMenus(std::initializer_list<int16_t> ids) {
        // MenuDispatch_SetHandler returns the handler it replaces, and that is what TearDown puts
        // back. Name each menu once per test: a second call for the same id would save Record
        // itself as the handler to restore.
        for (int16_t id : ids)
            kept_.push_back({id, MenuDispatch_SetHandler(id, Record)});
    }
    // Creates context, document and frame in that order and shows the window. A failed ASSERT
    // leaves only this helper, not the calling test.
    void MakeFrame() {
        gAppContext = new AppContext();
        Document_CreateActive();
        ASSERT_TRUE(CreateFrameWindow());
        ShowWindow(Win_FrameWindow(), SW_SHOW);
    }
    void WriteHelpIni(const std::string& text) {
        const std::string path = HelpMenu_IniPath();
        ASSERT_FALSE(path.empty());
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream replaces any earlier text and closes at the end of the statement,
        // so the file is complete before a builder reads it.
        std::ofstream(path) << text;
    }

    ui::Session session;
    // Pairs of menu number and the handler that stood there before RecordMenus.
    std::vector<std::pair<int16_t, MenuHandler>> kept_;
    std::vector<std::string> logLines_;  // outlives the log's sinks
};

// ---- menu objects -------------------------------------------------------------------------------

TEST_F(MenuTest, ItemsShowTheirShortcutAndRegisterItsKey) {
    // One shortcut: the key and modifier given to the item, the text the menu must show, and the
    // flags and key code its accelerator entry must hold.
    struct Case {
        uint8_t key, modifiers;
        const char* shown;
        BYTE flags;
        WORD accelKey;
    };
    // Modifier 1 is Ctrl and 2 is Alt. Ctrl with a letter is stored as the control character, so
    // 'N' (78) becomes 78 - 64 = 14 without FVIRTKEY. A function key is stored as a virtual key:
    // 0xF3 is 243, and 243 - 128 = 115, the code of F4. Other keys keep their character.
    const Case cases[] = {
        {'N', 1, "Cut\tCtrl+N", FCONTROL, 14},
        {'7', 2, "Cut\tAlt+7", FALT, '7'},
        {'~', 0, "Cut\t~", 0, '~'},
        {0xF3, 1, "Cut\tCtrl+F4", FCONTROL | FVIRTKEY, 115},
    };
    // A menu's base id is its number times 256 and an item adds its own number: item 1 of menu 200
    // has command id 51201.
    qenMenu menu("m", 200 * 256);
    int position = 0;
    for (const Case& c : cases) {
        // The table is shared by the whole program, so the test compares its size before and
        // after: each item must add exactly one entry, at the end.
        const size_t before = Win_AcceleratorEntries().size();
        menu.AppendItem(new qenMenuItem("Cut", 200 * 256 + 1, c.key, c.modifiers, nullptr, 200, 1));
        ++position;
        EXPECT_EQ(NativeText(menu.GetNativeMenu(), position), c.shown);
        ASSERT_EQ(Win_AcceleratorEntries().size(), before + 1);
        EXPECT_EQ(Win_AcceleratorEntries().back().fVirt, c.flags) << c.shown;
        EXPECT_EQ(Win_AcceleratorEntries().back().key, c.accelKey) << c.shown;
    }
    // A text too long for the shortcut gives way to it; the whole fits in 255 characters.
    const std::string longText(300, 'x');
    // The shortcut "\tCtrl+S" takes 7 characters, so 248 of the 300 x's remain and 248 + 7 = 255.
    menu.AppendItem(new qenMenuItem(longText.c_str(), 200 * 256 + 9, 'S', 1, nullptr, 200, 9));
    const std::string shown = NativeText(menu.GetNativeMenu(), position + 1);
    EXPECT_EQ(shown.size(), 255u);
    EXPECT_EQ(shown.substr(shown.size() - 7), "\tCtrl+S");
}

TEST_F(MenuTest, StatesTitlesAndSeparators) {
    qenMenu menu("m", 200 * 256);
    auto* item = new qenMenuItem("a", 200 * 256 + 1, 0, 0, nullptr, 200, 1);
    item->SetEnabled(0);  // not in a menu yet: only the flag
    EXPECT_EQ(item->IsEnabled(), 0);
    menu.AppendItem(item);
    EXPECT_FALSE(Greyed(menu.GetNativeMenu(), 1)) << "the native item starts enabled";
    // Once the item is in a menu, setting a state reaches the native entry as well as the object's
    // flag.
    item->SetChecked(1);
    EXPECT_TRUE(Checked(menu.GetNativeMenu(), 1));
    item->SetText("renamed");
    EXPECT_EQ(NativeText(menu.GetNativeMenu(), 1), "renamed");
    EXPECT_STREQ(item->GetText(), "renamed");

    menu.AppendSeparator();
    qenMenuItem* separator = menu.GetItemAt(2);
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(separator->IsEnabled(), 0);
    // A separator keeps its disabled state whatever is asked, so code that enables a run of
    // entries cannot turn one into a choice.
    separator->SetEnabled(1);
    EXPECT_EQ(separator->IsEnabled(), 0);
    EXPECT_EQ(separator->GetCommandId(), 0);
    EXPECT_STREQ(separator->GetText(), "-");

    // A menu without parent keeps its title; in a parent its entry is retitled.
    auto* sub = new qenMenu("sub", 201 * 256);
    // The title is shown by the entry in the parent, so without a parent the call changes nothing.
    sub->SetTitle("other");
    EXPECT_STREQ(sub->GetTitle(), "sub");
    menu.AppendSubmenu(sub);
    sub->SetTitle("other");
    EXPECT_STREQ(sub->GetTitle(), "other");
    EXPECT_EQ(NativeText(menu.GetNativeMenu(), 3), "other");
    // GetSubMenu counts from zero, so index 2 is the third entry. Changing its text must not drop
    // the native submenu hanging from it.
    EXPECT_EQ(GetSubMenu(menu.GetNativeMenu(), 2), sub->GetNativeMenu()) << "keeps its submenu";
    EXPECT_EQ(menu.GetCount(), menu.GetNativeCount());
}

TEST_F(MenuTest, SearchesRemovalAndDeletingATree) {
    using w32::MenuHandleCount;
    // Other menus may exist already, so the handle counts below are taken relative to this one.
    const size_t menusBefore = MenuHandleCount();
    {
        // The inner block makes root go out of scope before the last count. Appended menus belong
        // to their parent, so destroying root must free the whole tree.
        qenMenu root(1);
        auto* a = new qenMenu("a", 10 * 256);
        auto* b = new qenMenu("b", 11 * 256);
        auto* c = new qenMenu("c", 12 * 256);
        root.AppendSubmenu(a);
        a->AppendSubmenu(b);
        b->AppendSubmenu(c);
        auto* deep = new qenMenuItem("deep", 777, 0, 0, nullptr, 0, 0);
        c->AppendItem(deep);
        // Both items carry id 777. This one goes into d, the second entry of root, so a search
        // that finishes a's branch first meets deep before it.
        auto* late = new qenMenuItem("late", 777, 0, 0, nullptr, 0, 0);
        root.AppendSubmenu(new qenMenu("d", 13 * 256));
        root.GetSubMenuAt(2)->AppendItem(late);
        EXPECT_EQ(root.FindItemById(777), deep) << "the earlier of two equal ids, at depth 3";
        // FindSubMenu takes the menu number, not the base id: 12 finds the menu built with 12 *
        // 256.
        EXPECT_EQ(root.FindSubMenu(12), c);
        EXPECT_EQ(root.FindSubMenu(1), nullptr) << "the root is not found by its kind";
        EXPECT_EQ(a->GetItemAt(1), nullptr) << "a submenu position holds no item";
        EXPECT_EQ(a->GetSubMenuAt(1), b);
        EXPECT_EQ(c->IndexOfItem(deep), 1);
        EXPECT_EQ(c->IndexOfItem(late), -1);
        // Positions are one-based, so b as the first entry of a answers 1; a missing item answers
        // -1, as with late in c.
        EXPECT_EQ(a->FindSubmenu(b), 1);
        // Root holds two entries, so 0 and 3 lie just outside the valid range on either side. Both
        // return 0 and remove nothing.
        EXPECT_EQ(root.RemoveAt(0), 0);
        EXPECT_EQ(root.RemoveAt(3), 0);
        // The five menus are root, a, b, c and d; removing d leaves four.
        EXPECT_EQ(MenuHandleCount(), menusBefore + 5);
        // Removing a submenu entry destroys its tree's native menus once.
        EXPECT_EQ(root.RemoveAt(2), 1);
        EXPECT_EQ(MenuHandleCount(), menusBefore + 4);
        EXPECT_EQ(root.GetCount(), 1);
        EXPECT_EQ(root.GetNativeCount(), 1);
        EXPECT_EQ(root.FindItemById(777), deep);
    }
    EXPECT_EQ(MenuHandleCount(), menusBefore);
}

TEST_F(MenuTest, APictureItemWithoutItsPictureStillTakesItsPlace) {
    qenMenu menu("m", 200 * 256);
    // No picture has the number 32000, so the item holds a null bitmap but is still created and
    // must still be appended.
    auto* picture = new qenBitmapItem(32000, 200 * 256 + 1, nullptr, 200, 1);
    EXPECT_EQ(picture->GetBitmap(), nullptr) << "no picture of that number";
    EXPECT_STREQ(picture->GetText(), "bitmap");
    menu.AppendBitmapItem(picture);
    menu.AppendItem(new qenMenuItem("after", 200 * 256 + 2, 0, 0, nullptr, 200, 2));
    // If the native side skipped the entry, every later position would be off by one. The two
    // greyed checks below prove that position 1 is still the picture and position 2 the text item.
    EXPECT_EQ(menu.GetNativeCount(), menu.GetCount());
    picture->SetEnabled(0);
    EXPECT_TRUE(Greyed(menu.GetNativeMenu(), 1));
    EXPECT_FALSE(Greyed(menu.GetNativeMenu(), 2));
}

// ---- the bars -----------------------------------------------------------------------------------

TEST_F(MenuTest, TheBarsHoldTheirMenusInOrder) {
    Menu_CreateMenuBars();
    ASSERT_NE(gMainMenuBar, nullptr);
    ASSERT_NE(gAltMenuBar, nullptr);
    // Pairs of menu number and title text, in the order on the bar. That order is not numeric: 202
    // stands between 139 and 142.
    const std::vector<std::pair<int, uint32_t>> main = {
        {129, 1701}, {130, 1718}, {131, 1735}, {132, 1754}, {133, 1771}, {134, 1784}, {135, 1789},
        {136, 1794}, {137, 1800}, {138, 1813}, {139, 1829}, {202, 2099}, {142, 1834}};
    const qenMenu* root = gMainMenuBar->GetMenuList();
    ASSERT_EQ(root->GetCount(), 13);
    EXPECT_EQ(root->GetNativeCount(), 13);
    EXPECT_EQ(root->GetBaseId(), 1);
    for (size_t i = 0; i < main.size(); ++i) {
        const qenMenu* m = root->GetSubMenuAt(static_cast<int>(i + 1));
        ASSERT_NE(m, nullptr);
        // The base id identifies the menu and the native text its title, so a menu placed under
        // the wrong title shows up as well as a wrong order.
        EXPECT_EQ(m->GetBaseId(), main[i].first * 256);
        EXPECT_EQ(NativeText(root->GetNativeMenu(), static_cast<int>(i + 1)), T(main[i].second));
    }
    const qenMenu* alt = gAltMenuBar->GetMenuList();
    ASSERT_EQ(alt->GetCount(), 2);
    EXPECT_EQ(alt->GetBaseId(), 2);
    EXPECT_EQ(alt->GetSubMenuAt(1)->GetBaseId(), 129 * 256);
    EXPECT_EQ(alt->GetSubMenuAt(2)->GetBaseId(), 142 * 256);
    EXPECT_NE(alt->GetSubMenuAt(2), gMainMenuBar->FindMenu(142)) << "a Help menu of its own";
    // A second call creates nothing.
    qenMenuBar* first = gMainMenuBar;
    // The handle count catches a second set of menus built and dropped, which comparing the bar's
    // pointer alone would miss.
    const size_t menus = w32::MenuHandleCount();
    Menu_CreateMenuBars();
    EXPECT_EQ(gMainMenuBar, first);
    EXPECT_EQ(w32::MenuHandleCount(), menus);
}

TEST_F(MenuTest, RequestsByMenuAndItem) {
    Menu_CreateMenuBars();
    qenMenu* layer = gMainMenuBar->FindMenu(131);
    ASSERT_NE(layer, nullptr);
    // The arrange submenu is the seventh entry; the eighth is a separator.
    qenMenuBar::EnableItem(131, 7, 0);
    // Menu 131 has no item numbered 7, but its seventh entry is the submenu 183. A number that
    // names no item can so reach a submenu entry by position.
    EXPECT_TRUE(Greyed(layer->GetNativeMenu(), 7));
    std::vector<UINT> before = States(layer);
    // Position 8 is a separator and no item has the number 8, so nothing may change.
    qenMenuBar::EnableItem(131, 8, 0);
    EXPECT_EQ(States(layer), before);
    // Menu 138 has no item 9 and its ninth entry is an item.
    qenMenu* windows = gMainMenuBar->FindMenu(138);
    before = States(windows);
    qenMenuBar::CheckItem(138, 9, 1);
    EXPECT_EQ(States(windows), before);
    // The saved-view submenu entry of the View menu takes a check mark by its position.
    qenMenu* view = gMainMenuBar->FindMenu(132);
    // Menu 132 has no item 18 either; its eighteenth entry is the submenu 140, and the request
    // lands there.
    qenMenuBar::CheckItem(132, 18, 1);
    EXPECT_TRUE(Checked(view->GetNativeMenu(), 18));
    // Requests change both bars' copies of a shared menu.
    qenMenuBar::EnableItem(129, 1, 0);
    EXPECT_TRUE(Greyed(gMainMenuBar->FindMenu(129)->GetNativeMenu(), 1));
    EXPECT_TRUE(Greyed(gAltMenuBar->FindMenu(129)->GetNativeMenu(), 1));
    qenMenuBar::SetItemText(142, 128, "About it");
    EXPECT_EQ(qenMenuBar::ItemText(142, 128), "About it");
    EXPECT_EQ(gAltMenuBar->FindItem(142 * 256 + 128)->GetText(), std::string("About it"));
    // Text out of the bars: bounded, emptied, never written without room.
    char buffer[8] = "xxxxxxx";
    // The size counts the terminating zero. With 1 there is room for the terminator only; with 0,
    // or a null buffer, nothing is written; with 6, "About it" is cut to the five letters of
    // "About".
    qenMenuBar::GetItemText(142, 128, buffer, 1);
    EXPECT_STREQ(buffer, "");
    std::strcpy(buffer, "kept");
    qenMenuBar::GetItemText(142, 128, buffer, 0);
    EXPECT_STREQ(buffer, "kept");
    qenMenuBar::GetItemText(142, 128, nullptr, 8);
    qenMenuBar::GetItemText(142, 128, buffer, 6);
    EXPECT_STREQ(buffer, "About");
    // Menu 142 has no item 99, and the buffer is emptied so that the caller does not read the text
    // left from the call before.
    qenMenuBar::GetItemText(142, 99, buffer, 8);
    EXPECT_STREQ(buffer, "");
    // Running by command id.
    EXPECT_EQ(gMainMenuBar->RunItemCommand(250 * 256 + 1), 0);
    EXPECT_EQ(gMainMenuBar->RunItemCommand(0), 0);
    auto* bare = new qenMenuItem("bare", 129 * 256 + 200, 0, 0, nullptr, 129, 200);
    // The menu owns the item from here on, so the test does not delete it.
    gMainMenuBar->FindMenu(129)->AppendItem(bare);
    EXPECT_EQ(gMainMenuBar->RunItemCommand(129 * 256 + 200), 0);
    // Unchecking a menu: every item, the submenu entries skipped.
    qenMenuBar::CheckItem(138, 3, 1);
    qenMenuBar::CheckItem(138, 4, 1);
    qenMenuBar::UncheckMenu(138);
    EXPECT_FALSE(qenMenuBar::IsItemChecked(138, 3));
    EXPECT_FALSE(Checked(windows->GetNativeMenu(), 4));
}

TEST_F(MenuTest, TruncatingAMenu) {
    // first is the one-based position of the first entry to go, left the number that must remain.
    struct Case {
        int32_t first;
        int32_t left;
    };
    // The short File menu holds 4 entries.
    for (const Case& c : {Case{9, 4}, Case{5, 4}, Case{4, 3}, Case{2, 1}, Case{0, 0}}) {
        // Truncating destroys entries, so each case needs new bars. Menu_CreateMenuBars builds
        // nothing while bars exist, which is why every round ends by deleting them.
        Menu_CreateMenuBars();
        // What remains is first - 1, but not more than the menu holds and not less than none: 4
        // leaves 3, 9 leaves all 4, and 0 leaves 0.
        EXPECT_EQ(gAltMenuBar->TruncateBarMenu(129, c.first), c.left) << c.first;
        EXPECT_EQ(gAltMenuBar->FindMenu(129)->GetCount(), c.left);
        EXPECT_EQ(gAltMenuBar->FindMenu(129)->GetNativeCount(), c.left);
        Menu_DeleteMenuBars();
    }
    Menu_CreateMenuBars();
    EXPECT_EQ(qenMenuBar::TruncateMenu(250, 1), 0) << "no such menu";
    // The View menu has 37 entries, so cutting from 37 removes just the last one and leaves 36;
    // cutting from 30 then leaves 29.
    EXPECT_EQ(qenMenuBar::TruncateMenu(132, 37), 36);
    EXPECT_EQ(qenMenuBar::TruncateMenu(132, 30), 29);
}

TEST_F(MenuTest, AKeyAppendedAfterAttachingWaitsForTheNextAttach) {
    Menu_CreateMenuBars();
    MakeFrame();
    gMainMenuBar->Attach(1);
    EXPECT_EQ(GetMenu(Win_FrameWindow()), gMainMenuBar->GetMenuList()->GetNativeMenu());
    // With a null buffer CopyAcceleratorTable copies nothing and returns the number of entries in
    // the table.
    const int before = CopyAcceleratorTableA(gAccelerators, nullptr, 0);
    gMainMenuBar->FindMenu(129)->AppendItem(Menu_NewItem(129, 90, "late", 'J', 1));
    EXPECT_EQ(CopyAcceleratorTableA(gAccelerators, nullptr, 0), before);
    // Attaching a bar that is already attached still rebuilds the accelerator table, and this is
    // how a key added later takes effect. The global is read again afterwards, since the table
    // behind it may be another one.
    gMainMenuBar->Attach(1);
    EXPECT_EQ(CopyAcceleratorTableA(gAccelerators, nullptr, 0), before + 1);
    // Attaching the other bar detaches this one; detaching leaves the frame's menu alone.
    gAltMenuBar->Attach(1);
    EXPECT_EQ(gMainMenuBar->IsAttached(), 0);
    EXPECT_EQ(qenMenuBar::Attached(), gAltMenuBar);
    gAltMenuBar->Attach(0);
    EXPECT_EQ(GetMenu(Win_FrameWindow()), gAltMenuBar->GetMenuList()->GetNativeMenu());
}

TEST_F(MenuTest, OnlyTheAttachedBarRunsTheFramesCommands) {
    Menu_CreateMenuBars();
    MakeFrame();
    RecordMenus({129, 130});
    gAltMenuBar->Attach(1);
    // A high word of 1 marks a command from an accelerator and 0 one from the menu. An accelerator
    // can send an id the visible bar does not hold, so the command must be looked up in the
    // attached bar.
    SendMessageA(Win_FrameWindow(), WM_COMMAND, MAKEWPARAM(130 * 256 + 1, 1), 0);
    EXPECT_TRUE(Handled().empty()) << "the short bar has no Edit menu";
    gMainMenuBar->Attach(1);
    // 33025 is 129 * 256 + 1. It lies above 32767, so the id has to be taken as unsigned for the
    // menu number to come out as 129.
    SendMessageA(Win_FrameWindow(), WM_COMMAND, MAKEWPARAM(33025, 0), 0);
    EXPECT_EQ(Handled(), (std::vector<std::pair<int16_t, int16_t>>{{129, 1}}));
}

// ---- pop-up menus -------------------------------------------------------------------------------

TEST_F(MenuTest, PopupMenusAnswerItemAndMenuId) {
    MakeFrame();
    // Pop-up commands use the same numbering as the bars: entry 2 of menu 32 is 32 * 256 + 2 =
    // 8194, and Track splits it into the item it returns and the menu id it stores.
    PopupMenu menu(32);
    menu.AddItem(1, "one");
    menu.AddItem(2, "two");
    menu.AppendSeparator(3);
    menu.AddItem(4, "four");
    EXPECT_EQ(menu.GetItemCount(), 4);
    menu.EnableItem(3, 0);  // a separator: nothing
    EXPECT_FALSE(Greyed(menu.GetMenu()->GetNativeMenu(), 3));
    menu.CheckItem(4, 1);
    EXPECT_TRUE(Checked(menu.GetMenu()->GetNativeMenu(), 4));
    char text[8];
    menu.GetItemText(2, text, sizeof text);
    EXPECT_STREQ(text, "two");

    // -5 is neither a choice nor a cancel, so the checks prove that Track set both values.
    int16_t item = -5, id = -5;
    // The choice is queued before Run, because Track does not return until the menu has been
    // answered or closed.
    session.driver().Menu(32 * 256 + 2);
    session.Run([&] { item = menu.Track(nullptr, 50, 50, 0, &id); });
    EXPECT_EQ(item, 2);
    EXPECT_EQ(id, 32);
    // Escape closes the menu without a choice, which gives 0 for both values.
    session.driver().Key(VK_ESCAPE);
    session.Run([&] { item = menu.Track(nullptr, 50, 50, 0, &id); });
    EXPECT_EQ(item, 0);
    EXPECT_EQ(id, 0);
    id = 77;
    // Without a valid window the call returns -1 and leaves the caller's id as it was, unlike a
    // cancelled menu, which sets it to 0.
    EXPECT_EQ(menu.TrackAtWindow(-1, 0, 0, 0, &id), -1);
    EXPECT_EQ(id, 77);

    // Played back: the record's choice, and all ones when no record is left.
    ASSERT_TRUE(Journal_PlayText("0 22226 8195 0 0  0 0  \n"));
    item = menu.Track(nullptr, 0, 0, 0, &id);
    EXPECT_EQ(item, 3);
    EXPECT_EQ(id, 32);
    item = menu.Track(nullptr, 0, 0, 0, &id);
    EXPECT_EQ(item, 255);
    EXPECT_EQ(id, 255);
    Journal_Stop();
}

// ---- the Help menu ------------------------------------------------------------------------------

TEST_F(MenuTest, TheHelpMenuListsHelpIni) {
    // One Help.ini and the entries the menu must then have, items written as number, colon and
    // text.
    struct Case {
        const char* ini;
        std::vector<std::string> texts;  // "-" a separator, "#n" item n with that text follows
    };
    // A key beginning with SEPARATOR in capitals makes a separator; the lower-case key is an
    // ordinary item. Separators use up no number, so Tutorial is item 2 although it is the third
    // key. With UseThese=FALSE the items stay but their texts are empty. Item 128 always closes
    // the menu, after a separator if anything precedes it.
    const Case cases[] = {
        {"[MenuText]\nManual=Manual text\nSEPARATOR1=\nTutorial=Tutorial text\n",
         {"1:Manual text", "-", "2:Tutorial text", "-", "128:T1837"}},
        {"[MenuText]\nUseThese=FALSE\nManual=Manual text\nSEPARATOR1=\nTutorial=Tutorial text\n",
         {"1:", "-", "2:", "-", "128:T1837"}},
        // A separator stands between items only: never first, never two in a row.
        {"[MenuText]\nseparator=lower case\nSEPARATORB=\n", {"1:lower case", "-", "128:T1837"}},
        {"[MenuText]\nSEPARATOR0=\nManual=Manual text\nSEPARATOR1=\nSEPARATOR2=\nTutorial=Tutorial text\n",
         {"1:Manual text", "-", "2:Tutorial text", "-", "128:T1837"}},
        {"", {"128:T1837"}},
    };
    for (const Case& c : cases) {
        // The file of the round before is removed, so the case with empty text runs with no file
        // at all rather than an empty one.
        std::filesystem::remove(HelpMenu_IniPath());
        if (*c.ini)
            WriteHelpIni(c.ini);
        qenMenu* help = Menu_Build142();
        std::vector<std::string> got;
        for (const MenuList::Entry& e : help->Entries()) {
            if (e.kind == kMenuEntrySeparator)
                got.push_back("-");
            else
                got.push_back(std::to_string(e.item->GetCommandId() - 142 * 256) + ":" +
                              e.item->GetText());
        }
        EXPECT_EQ(got, c.texts) << c.ini;
        EXPECT_EQ(help->GetCount(), help->GetNativeCount());
        delete help;
    }
    // Item 2 runs DoMenuCommand (142, 2), which the command hook sees.
    WriteHelpIni(cases[0].ini);
    // The file is read while the menu is built, so it has to be written before the bars are
    // created.
    Menu_CreateMenuBars();
    gAppContext = new AppContext();
    // Static, so the lambda below can reach it without a capture; cleared by hand because it
    // outlives a single run of the test.
    static std::vector<std::pair<int32_t, int32_t>> hooked;
    hooked.clear();
    // Only calls with a non-zero flag are recorded, so the expected list holds one entry for the
    // command.
    gAppContext->SetCallback4([](int32_t menu, int32_t item, int32_t flag) -> int16_t {
        if (flag)
            hooked.push_back({menu, item});
        return 0;
    });
    RecordMenus({142});
    EXPECT_EQ(gMainMenuBar->RunItemCommand(142 * 256 + 2), 1);
    EXPECT_EQ(hooked, (std::vector<std::pair<int32_t, int32_t>>{{142, 2}}));
}

TEST_F(MenuTest, AtMost127HelpItemsWithOneLogLine) {
    std::string ini = "[MenuText]\n";
    // 130 keys are three more than the menu takes. Those three must vanish and together cause one
    // log line, not three.
    for (int i = 1; i <= 130; ++i)
        ini += "Key" + std::to_string(i) + "=Item " + std::to_string(i) + "\n";
    WriteHelpIni(ini);
    // The sink must be in place before the build, since the line is written while the menu is
    // being filled.
    LogManager::Instance().AddSink(new Log::Sink(new LogLines(&logLines_), new Log::LineFormatter));
    qenMenu* help = Menu_Build142();
    // 127 items, then the separator at position 128 and item 128 at position 129, so position and
    // number part at the end. Stopping at 127 keeps number 128 free for that last item.
    ASSERT_EQ(help->GetCount(), 127 + 2);
    EXPECT_EQ(help->GetItemAt(127)->GetCommandId(), 142 * 256 + 127);
    EXPECT_EQ(help->GetItemAt(129)->GetCommandId(), 142 * 256 + 128);
    EXPECT_EQ(help->FindItemById(143 * 256 + 1), nullptr) << "nothing spills into menu 143";
    delete help;
    size_t count = 0;
    for (const std::string& line : logLines_)
        if (line.find("more than 127") != std::string::npos)
            ++count;
    EXPECT_EQ(count, 1u);
}

// ---- the menus, entry by entry ------------------------------------------------------------------

struct Row {
    char kind;  // 'i' item, 's' separator, 'm' submenu
    int item;
    std::string text;
    std::string key;
};
Row I(int item, uint32_t text, const std::string& key = "") { return {'i', item, T(text), key}; }
// For entries whose text is fixed in the code and does not come from the language table.
Row L(int item, const std::string& literal) { return {'i', item, literal, ""}; }
Row M(int menu, uint32_t text) { return {'m', menu, T(text), ""}; }
const Row S{'s', 0, "", ""};

// Compares a built menu with its table, both the list of entries and the native menu. A failed
// ASSERT ends only this function, so the caller still goes on to delete the menu.
void CheckMenu(const qenMenu* menu, int menuId, const std::vector<Row>& rows) {
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetBaseId(), menuId * 256);
    // The sizes must match before the loop, which uses the row index to read the menu's entries.
    ASSERT_EQ(menu->GetCount(), static_cast<int16_t>(rows.size())) << "menu " << menuId;
    EXPECT_EQ(menu->GetNativeCount(), menu->GetCount()) << "menu " << menuId;
    for (size_t k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        const MenuList::Entry& e = menu->Entries()[k];
        const int position = static_cast<int>(k + 1);
        const std::string where = "menu " + std::to_string(menuId) + " position " +
                                  std::to_string(position);
        if (r.kind == 's') {
            EXPECT_EQ(e.kind, kMenuEntrySeparator) << where;
        } else if (r.kind == 'm') {
            // An ASSERT and not an EXPECT, because the next line follows e.menu, which is
            // meaningful only for a submenu entry.
            ASSERT_EQ(e.kind, kMenuEntrySubmenu) << where;
            EXPECT_EQ(e.menu->GetBaseId(), r.item * 256) << where;
            EXPECT_EQ(NativeText(menu->GetNativeMenu(), position), r.text) << where;
        } else {
            ASSERT_EQ(e.kind, kMenuEntryItem) << where;
            EXPECT_EQ(e.item->GetCommandId(), menuId * 256 + r.item) << where;
            // A native text joins name and shortcut with a tab, as in "T1702\tCtrl+N"; without a
            // shortcut there must be no tab either.
            EXPECT_EQ(NativeText(menu->GetNativeMenu(), position),
                      r.key.empty() ? r.text : r.text + "\t" + r.key)
                << where;
        }
    }
}

TEST_F(MenuTest, TheFileMenusFollowTheirTables) {
    // The number of an item is not its position: 101 stands eleventh, between 10 and 12.
    const std::vector<Row> head = {I(1, 1702, "Ctrl+N"), I(2, 1703, "Ctrl+O"), S,
                                   I(4, 1704, "Ctrl+F4"), I(5, 1705, "Ctrl+S"), I(6, 1706),
                                   I(7, 1707), S, I(9, 1708), I(10, 1709), I(101, 5348),
                                   I(12, kTextInsertCatalogPart)};
    const std::vector<Row> tail = {S, I(14, 1710), I(15, 1711), S, I(17, 1748), I(18, 1712),
                                   I(19, 1713, "Ctrl+P"), I(20, 1714), S, I(22, 1716, "Ctrl+Q")};
    // The pass without the setting must come first, because the preferences file written in the
    // second one stays in place. Item 11 exists only when ExecuteCommand is set, and it then
    // follows item 12.
    for (bool cam : {false, true}) {
        if (cam) {
            std::string prefs;
            FILE_GetIniFilePath(prefs, 2, 0);
            std::filesystem::create_directories(std::filesystem::path(prefs).parent_path());
            std::ofstream(prefs) << "[CAM]\nExecuteCommand=cam --read %s\n";
        }
        std::vector<Row> rows = head;
        if (cam)
            rows.push_back(I(11, 5317));
        rows.insert(rows.end(), tail.begin(), tail.end());
        qenMenu* file = Menu_Build129();
        CheckMenu(file, 129, rows);
        // These numbers belong to the places of the separators and must not name an item.
        for (int absent : {3, 8, 13, 16, 21})
            EXPECT_EQ(file->FindItemById(129 * 256 + absent), nullptr) << absent;
        EXPECT_EQ(file->FindItemById(129 * 256 + 11) != nullptr, cam);
        EXPECT_EQ(file->GetItemAt(7)->IsEnabled(), 0) << "Revert is greyed when built";
        delete file;
    }
    qenMenu* shortFile = Menu_BuildShort129();
    CheckMenu(shortFile, 129, {I(1, 1702, "Ctrl+N"), I(2, 1703, "Ctrl+O"), S,
                               I(22, 1716, "Ctrl+Q")});
    delete shortFile;
}

TEST_F(MenuTest, TheEditAndLayerMenusFollowTheirTables) {
    qenMenu* edit = Menu_Build130();
    CheckMenu(edit, 130,
              {I(1, 1618, "Ctrl+Z"), I(2, 3984, "Ctrl+Y"), S, I(4, 1719, "Ctrl+X"),
               I(5, 1720, "Ctrl+C"), I(6, 1721), I(7, 1722, "Ctrl+V"), S, I(9, 1723, "Ctrl+A"),
               I(10, 1725, "~"), I(11, 1726), S, I(13, 1727), I(14, 1728), I(15, 1729),
               I(16, 1730), I(17, 5199), S, I(19, 1745, "Ctrl+D")});
    // Item 11 starts checked, and both sides must agree: the native entry and the flag of the
    // object.
    EXPECT_TRUE(Checked(edit->GetNativeMenu(), 11));
    EXPECT_EQ(edit->FindItemById(130 * 256 + 11)->IsChecked(), 1);
    delete edit;

    qenMenu* layer = Menu_Build131();
    CheckMenu(layer, 131,
              {I(1, 1739, "Alt+7"), I(2, 1740, "Alt+0"), I(3, 1741, "Alt+9"),
               I(4, 1742, "Ctrl+L"), S, M(141, 1855), M(183, 1849), S, I(10, 1746, "Ctrl+K"),
               I(11, 1747), S, I(13, 1822)});
    // The submenus are fetched by position, 6 and 7 after four items and a separator, and then
    // checked against tables of their own.
    CheckMenu(layer->GetSubMenuAt(6), 141, {I(1, 1856), I(2, 1857), I(3, 1858), I(4, 1859)});
    CheckMenu(layer->GetSubMenuAt(7), 183, {I(1, 1850), I(2, 1851), I(3, 1852), I(4, 1853)});
    delete layer;
}

TEST_F(MenuTest, ThePrecisionSubmenusAreFilledInATestBar) {
    // A bar of the test's own, holding the two menus one level down, so SetBarItemText and
    // TruncateBarMenu must find them below the top level.
    qenMenuBar bar(1);
    auto* dimension = new qenMenu("Dimension", 136 * 256);
    bar.GetMenuList()->AppendSubmenu(dimension);
    auto* linear = new qenMenu(T(2023).c_str(), 176 * 256);
    auto* tolerance = new qenMenu(T(3161).c_str(), 177 * 256);
    dimension->AppendSubmenu(linear);
    dimension->AppendSubmenu(tolerance);
    // These builders fill a menu that already exists instead of returning a new one, so the entry
    // in the parent stays where it is.
    Menu_Build176(linear, 0);
    Menu_Build177(tolerance);
    CheckMenu(linear, 176,
              {I(1, 2024), I(2, 2025), I(3, 2026), I(4, 2027), I(5, 2028), I(6, 2029),
               L(7, ".xxxxxx"), S, I(9, 2030), I(10, 2031), I(11, 2032), I(12, 5260),
               I(13, 2033), I(14, 2034), I(15, 2035), I(16, 2036)});
    CheckMenu(tolerance, 177,
              {I(1, 2024), I(2, 2025), I(3, 2026), I(4, 2027), I(5, 2028), I(6, 2029)});
    // Item 0 names no item: the menu itself is retitled in its parent.
    bar.SetBarItemText(176, 0, "x");
    EXPECT_EQ(NativeText(dimension->GetNativeMenu(), 1), "x");
    EXPECT_STREQ(linear->GetTitle(), "x");
    // Emptied and refilled in place.
    EXPECT_EQ(bar.TruncateBarMenu(176, 1), 0);
    Menu_Build176(linear, 0);
    EXPECT_EQ(linear->GetCount(), 16);
}

TEST_F(MenuTest, TheViewMenuFollowsItsTable) {
    qenMenu* view = Menu_Build132();
    CheckMenu(view, 132,
              {I(1, 1755, "Ctrl+R"), S, I(3, 4013, "Alt+1"), I(4, 1757, "Alt+2"),
               I(5, 1758, "Alt+3"), I(6, 4012), I(7, 4014), I(8, 2139), I(9, 1759), I(10, 1760), S,
               I(12, 1769), I(13, 5312), I(14, 4397), I(15, 4398), S, I(17, 1761), M(140, 1863),
               M(148, 1861), I(20, 4457), S, I(22, 1762, "Alt+["), I(23, 1763, "Alt+]"),
               I(24, 1764), I(25, 1765, "Ctrl+F"), I(26, 1766, "Alt+4"), I(27, 1767, "Alt+6"),
               I(28, 1768), I(29, 4403), I(30, 4452), S, I(32, 1743), S, I(34, 4404, "Ctrl+T"),
               I(35, 4405), I(36, 5820), I(60, 3163)});
    // The two submenus are built empty, and their entries are greyed so that no empty menu opens.
    // Position 20, the item after them, shows that the greying stops there.
    EXPECT_EQ(view->GetSubMenuAt(18)->GetCount(), 0);
    EXPECT_EQ(view->GetSubMenuAt(19)->GetCount(), 0);
    EXPECT_TRUE(Greyed(view->GetNativeMenu(), 18));
    EXPECT_TRUE(Greyed(view->GetNativeMenu(), 19));
    EXPECT_FALSE(Greyed(view->GetNativeMenu(), 20));
    delete view;
}

TEST_F(MenuTest, TheWindowMenuFollowsItsTable) {
    // The numbers run out of order here: 8 comes before 5, 18 before 17, and 123 follows 24. Code
    // must address these items by number, never by counting entries.
    qenMenu* windows = Menu_Build138();
    CheckMenu(windows, 138,
              {I(1, 1814), I(2, 1577), I(3, 1815), I(4, 1816), I(8, 5771), I(5, 1610), I(6, 3162),
               I(7, 1821),
               S, I(12, 1818), I(13, 1819), I(14, 4212), I(15, 3164), I(16, 1817),
               I(18, 1731, "Ctrl+I"), I(17, 1724), I(21, 5064), I(22, 5207), S, I(24, 4407), I(123, 5543), S, I(25, 1824),
               I(26, 1825), S, I(28, 1826)});
    delete windows;
}

TEST_F(MenuTest, BuiltBarsKeepListAndNativePositionsInStep) {
    Menu_CreateMenuBars();
    for (qenMenuBar* bar : {gMainMenuBar, gAltMenuBar}) {
        // A list of menus still to visit replaces recursion; the order of the visits does not
        // matter. The pointers are borrowed from the bar.
        std::vector<const qenMenu*> todo = {bar->GetMenuList()};
        while (!todo.empty()) {
            const qenMenu* m = todo.back();
            todo.pop_back();
            // Requests find an entry in the list and change the native entry at the same position,
            // so a difference in count would make them hit a neighbour.
            EXPECT_EQ(m->GetCount(), m->GetNativeCount()) << m->GetBaseId();
            for (const MenuList::Entry& e : m->Entries())
                if (e.kind == kMenuEntrySubmenu)
                    todo.push_back(e.menu);
        }
    }
}

// ---- what the items do --------------------------------------------------------------------------

TEST_F(MenuTest, ItemsWithCallbacksOfTheirOwn) {
    Menu_CreateMenuBars();
    RecordMenus({132, 138, 141, 183});
    // Empties the list that Menu_CommandsRun returns, so the checks below see only what this test
    // runs.
    Menu_ResetCommandsRun();
    // The ambient light: its own callback, not DoMenuCommand; its settings dialog is not
    // confirmed here, so no light is made (the command's own test confirms it).
    gDocument = new Document();
    // The light command works on the active document, so the test gives it one with an entity list
    // and an undo list. TearDown deletes the document.
    gDocument->entities = new EntListClass();
    gDocument->undo = new UndoList();
    EXPECT_EQ(gMainMenuBar->RunItemCommand(132 * 256 + 60), 1);
    EXPECT_EQ(FindAmbientLight(), nullptr);
    EXPECT_TRUE(Menu_CommandsRun().empty());
    // The render library: its own callback too.
    EXPECT_EQ(gMainMenuBar->RunItemCommand(138 * 256 + 15), 1);
    ASSERT_NE(RenderLibraryDlg_Palette(), nullptr);
    // The palette stays open after the command returns, so it is closed here.
    RenderLibraryDlg_Destroy(0);
    EXPECT_TRUE(Menu_CommandsRun().empty());
    // The rest reach DoMenuCommand with (menu, item).
    for (int32_t id : {183 * 256 + 4, 141 * 256 + 3, 138 * 256 + 25, 138 * 256 + 26,
                       138 * 256 + 28, 132 * 256 + 22})
        EXPECT_EQ(gMainMenuBar->RunItemCommand(id), 1) << id;
    EXPECT_EQ(Handled(), (std::vector<std::pair<int16_t, int16_t>>{
                             {183, 4}, {141, 3}, {138, 25}, {138, 26}, {138, 28}, {132, 22}}));
}

TEST_F(MenuTest, TheWindowMenuIgnoresItemsItDoesNotHold) {
    Menu_CreateMenuBars();
    const qenMenu* windows = gMainMenuBar->FindMenu(138);
    const std::vector<UINT> before = States(windows);
    // No item has one of these numbers, yet all four are valid positions: 9 and 19 are separators,
    // 10 holds item 12 and 20 holds item 24. Position is accepted for submenu entries only, so
    // items 12 and 24 must stay as they were.
    for (int item : {9, 10, 19, 20}) {
        qenMenuBar::CheckItem(138, item, 1);
        qenMenuBar::EnableItem(138, item, 0);
    }
    EXPECT_EQ(States(windows), before);
}

TEST_F(MenuTest, TheEditStatesFollowTheSelectionByItemNumber) {
    Menu_CreateMenuBars();
    MakeFrame();
    // An empty selection, the case in which Cut and Copy have nothing to act on.
    gSelect = new SelectSet();
    // Item 4 of menu 138 is switched off beforehand, so finding it enabled at the end proves that
    // the update did it.
    qenMenuBar::EnableItem(138, 4, 0);
    UpdateEditMenus(0);
    const HMENU edit = gMainMenuBar->FindMenu(130)->GetNativeMenu();
    EXPECT_TRUE(Greyed(edit, 4)) << "Cut";
    EXPECT_TRUE(Greyed(edit, 5)) << "Copy";
    EXPECT_FALSE(Greyed(edit, 3)) << "a separator is left alone";
    EXPECT_FALSE(Greyed(edit, 8)) << "a separator is left alone";
    EXPECT_FALSE(Greyed(edit, 10)) << "Select Chain is only enabled with the selection";
    EXPECT_TRUE(qenMenuBar::IsItemEnabled(138, 4));
    // Deleted and cleared here, so that the reset in TearDown does not find a pointer to a freed
    // set.
    delete gSelect;
    gSelect = nullptr;
}

TEST_F(MenuTest, PasteIsOfferedWhenTheClipboardHoldsAPicture) {
    MakeFrame();
    for (bool picture : {false, true}) {
        // EmptyClipboard makes the window that opened the clipboard its owner, which is needed
        // before data can be placed. It also clears what an earlier round or another program left
        // there.
        ASSERT_TRUE(OpenClipboard(Win_FrameWindow()));
        EmptyClipboard();
        // After a successful call the bitmap belongs to the system, so the test must not delete
        // it.
        if (picture)
            SetClipboardData(CF_BITMAP, CreateBitmap(4, 4, 1, 32, nullptr));
        // The clipboard must be closed before the menu is built, since the builder looks at its
        // contents.
        CloseClipboard();
        // The state of Paste is decided during the build, so each round builds a menu of its own.
        // The native entry and the object's flag must both follow the clipboard.
        qenMenu* edit = Menu_Build130();
        EXPECT_EQ(Greyed(edit->GetNativeMenu(), 7), !picture);
        EXPECT_EQ(edit->GetItemAt(7)->IsEnabled(), picture ? 1 : 0);
        delete edit;
    }
}

}  // namespace
}  // namespace zdtest
