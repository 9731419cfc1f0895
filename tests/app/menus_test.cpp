// The menu layer and the menu commands: shortcut texts and accelerators of appended items, the
// accelerator table of the installed bar, item positions, the built bars on the frame, keyboard
// access to the bar, the dispatch by menu id with its hook, and the Edit, View, Assistant and
// Window commands with palette visibility.
#include "shell_fixture.h"

#include <algorithm>
#include <map>

#include "app/menu_bars.h"
#include "app/menu_dispatch.h"
#include "app/other_menus.h"
#include "app/palette_visibility.h"
#include "base/file_spec.h"
#include "base/istring.h"
#include "display/render_options.h"
#include "document/selection/select_set.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "menus/menu_bar.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "platform/w32/controls.h"
#include "prefs/file_prefs_group.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/win_menus.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

// Takes the entry by its position counted from 1. The buffer is larger than the 255 characters a
// menu text is cut to, so the length checks below measure the cut and not the end of this buffer.
std::string ItemText(HMENU menu, int16_t position) {
    char buffer[300];
    Win_GetMenuItemText(menu, position, buffer, sizeof buffer);
    return buffer;
}

class MenuLayer : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeFrame();
    }
};

// Each case appends one item and then reads back two results: the native text with the shortcut
// after a tab, and the entry added to the accelerator list. A last part checks positions out of
// range, overlong texts and null menus.
TEST_F(MenuLayer, ShortcutsGiveTheirTextAndAccelerator) {
    struct Case {
        const char* text;
        uint8_t key;
        int16_t modifiers;
        const char* shown;
        BYTE flags;
        WORD accelKey;
        bool accel;
    };
    // For Ctrl with a letter the expected key is the control character, without FVIRTKEY: 'S' is
    // 83, less 64 gives 19, and 'K' is 75, giving 11. F4 is a virtual key (115) and needs
    // FVIRTKEY. With Ctrl and Alt together both the text and the flags keep Ctrl alone, and key 0
    // gives no shortcut whatever the modifiers are.
    const Case cases[] = {
        {"Save", 'S', kMenuModCtrl, "Save\tCtrl+S", FCONTROL, 19, true},
        {"Quit", kMenuKeyF4, kMenuModAlt, "Quit\tAlt+F4", FALT | FVIRTKEY, 115, true},
        {"Close", kMenuKeyF4, 0, "Close\tF4", FVIRTKEY, 115, true},
        {"Wide", '5', kMenuModShift, "Wide\tShift+5", FSHIFT, '5', true},
        {"Ctrl wins", 'K', kMenuModCtrl | kMenuModAlt, "Ctrl wins\tCtrl+K", FCONTROL, 11, true},
        {"Plain", 0, kMenuModCtrl, "Plain", 0, 0, false},
    };
    HMENU menu = Win_CreatePopupMenu("t");
    // Serves two countings: before the increment it is the offset of the command id, from 0; after
    // it, the native position, from 1.
    int16_t position = 0;
    for (const Case& c : cases) {
        // The accelerator list is not held by this menu, so the test compares its growth and not
        // its size.
        const size_t before = Win_AcceleratorEntries().size();
        ASSERT_EQ(Win_AppendMenuItem(menu, 0x8100 + position, c.text, c.key, c.modifiers), 1);
        ++position;
        EXPECT_EQ(ItemText(menu, position), c.shown);
        ASSERT_EQ(Win_AcceleratorEntries().size(), before + (c.accel ? 1 : 0)) << c.text;
        if (c.accel) {
            const ACCEL& a = Win_AcceleratorEntries().back();
            EXPECT_EQ(a.fVirt, c.flags) << c.text;
            EXPECT_EQ(a.key, c.accelKey) << c.text;
            // The position has already moved on, so 1 is taken off: the first item was appended
            // with 0x8100 and is read at position 1.
            EXPECT_EQ(a.cmd, 0x8100 + position - 1) << c.text;
        }
    }
    // Positions outside 1..count change nothing; a long text is cut to 255 characters.
    EXPECT_EQ(Win_EnableMenuItem(menu, 0, 0), 0);
    // One past the end: six items were appended, so this asks for position 7.
    EXPECT_EQ(Win_EnableMenuItem(menu, position + 1, 0), 0);
    // GetMenuState counts positions from 0 and the menu layer from 1, hence p - 1. No item may
    // have been greyed by the two refused calls.
    for (int16_t p = 1; p <= position; ++p)
        EXPECT_FALSE(GetMenuState(menu, p - 1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(Win_EnableMenuItem(menu, 1, 0), 1);
    EXPECT_TRUE(GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED);
    const std::string longText(300, 'x');
    ASSERT_EQ(Win_AppendMenuItem(menu, 0x8200, longText.c_str(), 0, 0), 1);
    // The position was not moved on after this append, so the new item stands one further.
    // Appending and renaming each make the cut, so both ways are checked.
    EXPECT_EQ(ItemText(menu, position + 1).size(), 255u);
    ASSERT_EQ(Win_SetMenuItemText(menu, 1, longText.c_str()), 1);
    EXPECT_EQ(ItemText(menu, 1).size(), 255u);
    EXPECT_EQ(Win_GetMenuItemCount(nullptr), 0);
    EXPECT_EQ(Win_AppendSeparator(nullptr), 0);
    EXPECT_EQ(Win_AppendSubMenu(menu, Win_CreatePopupMenu(nullptr), 1, nullptr), 0);
    Win_DestroyMenu(menu);
}

// The accelerator list goes on growing across bars: installing the second bar builds a table of
// two entries, Save from the first bar and Quit from the second, and destroys the table built
// before.
TEST_F(MenuLayer, ASecondBarReplacesTheTableWithTheEntriesOfBoth) {
    HMENU first = Win_CreateMenu();
    HMENU a = Win_CreatePopupMenu("A");
    Win_AppendSubMenu(first, a, 129, "A");
    Win_AppendMenuItem(a, 129 * 256 + 5, "Save", 'S', kMenuModCtrl);
    Win_SetFrameMenu(first);
    // Kept apart because the second Win_SetFrameMenu puts a new handle in gAccelerators, and the
    // old one is still needed to see that it was destroyed.
    HACCEL firstTable = gAccelerators;
    ASSERT_NE(firstTable, nullptr);
    // Without a buffer CopyAcceleratorTableA returns the number of entries. For a handle that no
    // longer names a table it returns 0, which is how the destroyed table is recognised below.
    EXPECT_EQ(CopyAcceleratorTableA(firstTable, nullptr, 0), 1);

    HMENU second = Win_CreateMenu();
    HMENU b = Win_CreatePopupMenu("B");
    Win_AppendSubMenu(second, b, 129, "B");
    Win_AppendMenuItem(b, 129 * 256 + 22, "Quit", 'Q', kMenuModCtrl);
    Win_SetFrameMenu(second);
    EXPECT_EQ(CopyAcceleratorTableA(firstTable, nullptr, 0), 0) << "the first table is destroyed";
    ASSERT_NE(gAccelerators, nullptr);
    EXPECT_EQ(CopyAcceleratorTableA(gAccelerators, nullptr, 0), 2);
    EXPECT_EQ(GetMenu(Win_FrameWindow()), second);
}

// The built bars on the frame: Ctrl+S typed in a document window runs File item 5; the item
// state kept once is shown by the native items; F10, Alt+letter and the arrows open the menus.
class BuiltBar : public ShellTest {
protected:
    // The order matters: the language and its string table come before the bars, whose texts are
    // checked in the shipped language, and the frame exists before the main bar is attached to it.
    // The document window is opened last and gets the focus, so that the scripted keys go to it.
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        Menu_CreateMenuBars();
        MakeFrame();
        gMainMenuBar->Attach(1);
        gStartupDone = 1;
        MessageLine_CreateWindow();
        docId_ = OpenModelWindow(0);
        gAppContext->activeWindow = docId_;
        docWnd_ = Win_GetAppWindow(docId_);
        ShowWindow(docWnd_, SW_SHOW);
        SetFocus(docWnd_);
        // What opening and focusing the window queued is handled here, before the recording
        // handlers go in, so that the tests see just the commands of their own keys.
        PumpAllPending();
        // SetHandler returns the handler it replaces. From here on File and Edit commands are
        // written to Runs() and not carried out, and TearDown puts the kept handlers back.
        previous_ = MenuDispatch_SetHandler(129, Record);
        previousEdit_ = MenuDispatch_SetHandler(130, Record);
        Runs().clear();
    }
    // The handlers are not part of the fixture and would stay in place for later tests, so they
    // are restored before the base class takes the rest down.
    void TearDown() override {
        MenuDispatch_SetHandler(129, previous_);
        MenuDispatch_SetHandler(130, previousEdit_);
        ShellTest::TearDown();
    }
    using Cmd = std::pair<int16_t, int16_t>;
    // Static because Record is handed over as a plain function pointer and cannot reach a fixture
    // object. The list therefore outlives a test, and SetUp clears it.
    static std::vector<Cmd>& Runs() {
        static std::vector<Cmd> runs;
        return runs;
    }
    static void Record(int16_t menu, int16_t item) { Runs().push_back({menu, item}); }
    // Runs the script with the real event pump until it ran out.
    void RunPump() {
        // Queues the end of the script behind the steps already given, so a test has to queue its
        // keys before it calls RunPump.
        driver().Quit();
        session.Run([] {
            while (true) {
                MSG m;
                // Looks for WM_QUIT without taking it from the queue, before the next event is
                // fetched, because the result of Win_GetNextEvent is not used here.
                if (PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE) && m.message == WM_QUIT)
                    break;
                Win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
                // The other form a quit takes: the pump has turned it into a request to close
                // everything, with the break flag raised, and no WM_QUIT is left to be seen.
                if (gBreakFlag && gAppContext->closeRequest == kCloseAllAndQuit)
                    break;
            }
        });
    }
    int16_t docId_ = -1;
    HWND docWnd_ = nullptr;
    MenuHandler previous_ = nullptr;
    MenuHandler previousEdit_ = nullptr;
};

TEST_F(BuiltBar, CtrlSInADocumentWindowRunsFileItemFive) {
    EXPECT_EQ(qenMenuBar::ItemText(129, 5), "&Save");
    // The 5 here is a native position, while in the line above it is the item number; in the File
    // menu the two agree for Save. The shortcut is part of the native text only.
    EXPECT_EQ(ItemText(gMainMenuBar->FindMenu(129)->GetNativeMenu(), 5), "&Save\tCtrl+S");
    // Enabled explicitly, since the accelerator of a greyed item sends no command, as the second
    // half of the test shows.
    qenMenuBar::EnableItem(129, 5, 1);
    driver().Key('S', ui::kCtrl);
    RunPump();
    EXPECT_EQ(Runs(), (std::vector<Cmd>{{129, 5}}));
    // A greyed item's accelerator sends nothing.
    Runs().clear();
    qenMenuBar::EnableItem(129, 5, 0);
    HMENU file = gMainMenuBar->FindMenu(129)->GetNativeMenu();
    // Looked up by command id, menu id times 256 plus item: 129 * 256 + 5 = 33029.
    EXPECT_TRUE(GetMenuState(file, 129 * 256 + 5, MF_BYCOMMAND) & MF_GRAYED);
    driver().Key('S', ui::kCtrl);
    RunPump();
    EXPECT_TRUE(Runs().empty());
}

TEST_F(BuiltBar, TheKeyboardReachesTheBar) {
    // Alt+F opens the File menu with its first item lit; Right moves on to Edit; Enter runs the
    // lit item.
    HMENU seen = nullptr;
    // The popup can be seen only while the menu is being tracked, so it is read in an idle step
    // between the keys. After RunPump returns the menu is closed and just the kept handle can be
    // compared.
    driver().Key('F', ui::kAlt).OnIdle([&] { seen = TrackedPopupMenu(); });
    driver().Key(VK_ESCAPE);
    // Escape has closed the first popup, so F10 starts afresh at the first menu of the bar, which
    // is File.
    driver().Key(VK_F10).OnIdle([&] {
        EXPECT_EQ(TrackedPopupMenu(), gMainMenuBar->FindMenu(129)->GetNativeMenu());
    });
    driver().Key(VK_RIGHT).OnIdle([&] {
        EXPECT_EQ(TrackedPopupMenu(), gMainMenuBar->FindMenu(130)->GetNativeMenu());
    });
    driver().Key(VK_DOWN).Key(VK_RETURN);
    RunPump();
    EXPECT_EQ(seen, gMainMenuBar->FindMenu(129)->GetNativeMenu());
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].first, 130);
    EXPECT_EQ(Runs()[0].second, 2) << "Down from Undo lights Redo";
}

// The keys of the built menus, typed into the document window: Ctrl+L runs the layer manager,
// Ctrl+letter keys need Ctrl (Tab is not Ctrl+I), and a plain "~" selects a chain.
TEST_F(BuiltBar, TheMenusKeysRunTheirItems) {
    // TearDown restores the handlers of 129 and 130 only, so those of the three further menus are
    // kept here and put back at the end of the test.
    std::vector<std::pair<int16_t, MenuHandler>> kept;
    for (int16_t id : {131, 132, 138})
        kept.push_back({id, MenuDispatch_SetHandler(id, Record)});
    struct Case {
        int vk;
        unsigned mods;
        const char* text;
        std::vector<Cmd> runs;
    };
    const Case cases[] = {
        {'L', ui::kCtrl, "", {{131, 4}}},
        {'7', ui::kAlt, "", {{131, 1}}},
        {0xDB, ui::kAlt, "[", {{132, 22}}},
        {0xDD, ui::kAlt, "]", {{132, 23}}},
        {'I', ui::kCtrl, "", {{138, 18}}},
        {VK_TAB, 0, "\t", {}},
        {0xC0, ui::kShift, "~", {{130, 10}}},
        {'Z', ui::kCtrl, "", {{130, 1}}},
    };
    // One script: the pump runs once.
    std::vector<Cmd> expected;
    Runs().clear();
    for (const Case& c : cases) {
        driver().Key(c.vk, c.mods, c.text);
        // The expected commands are joined in the order of the keys, so one comparison finds a
        // missing, a wrong and an extra command. The eight keys give seven commands, Tab giving
        // none.
        expected.insert(expected.end(), c.runs.begin(), c.runs.end());
    }
    RunPump();
    EXPECT_EQ(Runs(), expected);
    for (const auto& [id, handler] : kept)
        MenuDispatch_SetHandler(id, handler);
}

// The list is shown from item 24 on, newest first, each text led by its number as the menu letter.
// The test follows it through adding, showing the folder, removing and a capacity of 0.
TEST_F(BuiltBar, TheRecentFilesFollowTheList) {
    const std::string a = dir.file("a.zd"), b = dir.file("b.zd");
    // Keeps the final slash, so that the folder and a bare file name join to the full path.
    const std::string folder = b.substr(0, b.rfind('/') + 1);
    PREFS_FilePrefs().AddRecentFile(FileSpec(a.c_str()));
    PREFS_FilePrefs().AddRecentFile(FileSpec(b.c_str()));
    ASSERT_TRUE((gMainMenuBar->FindItem(129 * 256 + 24) != nullptr));
    EXPECT_EQ(qenMenuBar::ItemText(129, 24), "&1 b.zd");
    EXPECT_EQ(qenMenuBar::ItemText(129, 25), "&2 a.zd");
    // With the folder shown.
    PREFS_FilePrefs().SetShowPath(true);
    PREFS_FilePrefs().Save();
    EXPECT_EQ(qenMenuBar::ItemText(129, 24), "&1 " + folder + "b.zd");
    // The index counts from 0, the newest file, so b.zd goes. The file a.zd moves up from item 25
    // to item 24 and is numbered 1 again.
    PREFS_FilePrefs().RemoveRecentFile(0);
    EXPECT_EQ(qenMenuBar::ItemText(129, 24), "&1 " + a);
    EXPECT_FALSE((gMainMenuBar->FindItem(129 * 256 + 25) != nullptr));
    // The short bar has a File menu of its own, and the list has to be kept in both.
    EXPECT_TRUE((gAltMenuBar->FindItem(129 * 256 + 24) != nullptr));
    // Capacity 0: the menu ends with its last fixed item, without a separator.
    qenMenu* file = gMainMenuBar->FindMenu(129);
    ASSERT_NE(file, nullptr);
    // Taken with one file left in the list, so the count includes that file's item and the
    // separator before it; both must go, which makes the difference 2.
    const int32_t withList = file->GetCount();
    PREFS_FilePrefs().SetMenuMaxFiles(0);
    EXPECT_FALSE((gMainMenuBar->FindItem(129 * 256 + 24) != nullptr));
    EXPECT_EQ(file->GetCount(), withList - 2) << "the item and its separator are gone";
    PREFS_DestroyStore();
}

// The list the user file holds is in the File menu as soon as the store is made at start-up.
TEST_F(BuiltBar, TheStoredRecentFilesAreListedWhenTheStoreIsMade) {
    const std::string a = dir.file("a.zd"), b = dir.file("b.zd");
    PREFS_FilePrefs().AddRecentFile(FileSpec(a.c_str()));
    PREFS_FilePrefs().AddRecentFile(FileSpec(b.c_str()));
    PREFS_DestroyStore();  // writes the list
    // Without a store the update empties the list in the menu. What is seen after
    // PREFS_CreateStore can then only come from the stored file, and no further update is called
    // for it.
    Menu_UpdateRecentFiles();
    EXPECT_FALSE((gMainMenuBar->FindItem(129 * 256 + 24) != nullptr)) << "no store, no list";
    PREFS_CreateStore();
    EXPECT_EQ(qenMenuBar::ItemText(129, 24), "&1 b.zd");
    EXPECT_EQ(qenMenuBar::ItemText(129, 25), "&2 a.zd");
    PREFS_DestroyStore();
}

// ---- dispatch -----------------------------------------------------------------------------------

std::vector<std::pair<int16_t, int16_t>> gHandled;
// File-level lists, because the handler and the hook are plain function pointers. The test empties
// both before each command.
std::vector<std::tuple<int32_t, int32_t, int32_t>> gHooked;

// Marks the extents stale on purpose, as a command that changes the drawing would, so the test can
// see that DoMenuCommand brings them up to date after the handler.
void RecordHandler(int16_t menu, int16_t item) {
    gHandled.push_back({menu, item});
    if (gDocument)
        gDocument->extentsDirty = 1;
}
// Returning 0 lets the command go on to its handler.
int16_t RecordHook(int32_t menu, int32_t item, int32_t flag) {
    gHooked.emplace_back(menu, item, flag);
    return 0;
}

TEST_F(MenuLayer, EveryMenuIdReachesItsHandlerBetweenTheHookCalls) {
    // Kept in ascending order, since the ids are sorted before the comparison. A menu id added to
    // or taken from the dispatch has to be changed here too.
    const std::vector<int16_t> expected = {
        115, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 144, 146,
        147, 148, 156, 163, 166, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185,
        186, 187, 188, 189, 190, 191, 192, 195, 196, 202, 204, 207, 208};
    std::vector<int16_t> ids = MenuDispatch_MenuIds();
    std::sort(ids.begin(), ids.end());
    ASSERT_EQ(ids, expected);
    std::map<int16_t, MenuHandler> kept;
    for (int16_t id : ids)
        kept[id] = MenuDispatch_SetHandler(id, RecordHandler);
    gAppContext->SetCallback4(RecordHook);
    for (int16_t id : ids) {
        gHandled.clear();
        gHooked.clear();
        gDocument->extentsDirty = 0;
        EXPECT_EQ(DoMenuCommand(id, 7), 1) << id;
        EXPECT_EQ(gHandled, (std::vector<std::pair<int16_t, int16_t>>{{id, 7}})) << id;
        // The hook is called twice with the same menu and item, first with flag 1 and then with
        // flag 0.
        EXPECT_EQ(gHooked, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{id, 7, 1}, {id, 7, 0}}));
        EXPECT_EQ(gDocument->extentsDirty, 0) << "stale extents are recomputed after " << id;
    }
    gHandled.clear();
    // 143 is not among the dispatched ids: the command returns 0 and no handler runs.
    EXPECT_EQ(DoMenuCommand(143, 1), 0);
    EXPECT_TRUE(gHandled.empty());
    for (auto& [id, handler] : kept)
        MenuDispatch_SetHandler(id, handler);
    gAppContext->SetCallback4(nullptr);
}

// ---- Edit, View, Assistant and Window commands ------------------------------------------------

class OtherMenus : public ShellTest {
protected:
    // The string table is not loaded here: these tests go by menu and item numbers and by states,
    // not by texts. The selection and the render options are made by hand because the commands
    // work on those globals. The break flag is cleared last, so nothing raised while the window
    // opened reaches a test.
    void SetUp() override {
        ShellTest::SetUp();
        Menu_CreateMenuBars();
        MakeFrame();
        gMainMenuBar->Attach(1);
        gStartupDone = 1;
        gSelect = new SelectSet();
        gRenderOptions = new RenderOptions();
        MessageLine_CreateWindow();  // native slot 0, as at start-up: window ids start at 1
        gAppContext->activeWindow = OpenModelWindow(0);
        PumpAllPending();
        gBreakFlag = 0;
    }
    void TearDown() override {
        delete gSelect;
        gSelect = nullptr;
        ShellTest::TearDown();
    }
};

TEST_F(OtherMenus, EditTogglesAndBreaks) {
    // The starting value is kept so that two toggles can be seen to return to it. After each one
    // the check mark must agree with the flag, whichever way it started.
    const uint8_t flag = gSelect->GetSourceFlag();
    EXPECT_TRUE(qenMenuBar::IsItemChecked(130, 11)) << "marked when built";
    DoMenuCommand(130, 11);
    EXPECT_NE(gSelect->GetSourceFlag(), flag);
    EXPECT_EQ(qenMenuBar::IsItemChecked(130, 11), gSelect->GetSourceFlag() ? 1 : 0);
    DoMenuCommand(130, 11);
    EXPECT_EQ(gSelect->GetSourceFlag(), flag);
    EXPECT_EQ(qenMenuBar::IsItemChecked(130, 11), gSelect->GetSourceFlag() ? 1 : 0);
    // Items that end the running tool raise the break flag; Copy, Select Chain, and Cut and
    // Paste with nothing to act on, do not.
    for (auto [item, breaks] : {std::pair{1, true}, std::pair{2, true}, std::pair{4, false},
                                std::pair{5, false}, std::pair{7, false}, std::pair{10, false},
                                std::pair{11, false}}) {
        // The flag stays up once raised, so it is cleared before each item; otherwise the items
        // after the first would all seem to break.
        gBreakFlag = 0;
        DoMenuCommand(130, static_cast<int16_t>(item));
        EXPECT_EQ(gBreakFlag != 0, breaks) << item;
    }
    // Select All ends a running pick with everything picked; with no selection being made it
    // only says so.
    const int16_t active = gSelect->selectionActive;
    for (int16_t on : {1, 0}) {
        gSelect->selectionActive = on;
        gBreakFlag = 0;
        DoMenuCommand(130, 9);
        // The exact value is checked and not just that the flag is raised: 101 while a selection
        // is being made, 0 when none is.
        EXPECT_EQ(gBreakFlag, on ? 101 : 0) << on;
    }
    gSelect->selectionActive = active;
    gBreakFlag = 0;
}

TEST_F(OtherMenus, CursorZoomsDoNotCancel) {
    ASSERT_NE(gMainView, nullptr);
    const double before = gMainView->viewMax.x - gMainView->viewMin.x;
    DoMenuCommand(132, 65);
    DoMenuCommand(132, 66);
    const double after = gMainView->viewMax.x - gMainView->viewMin.x;
    // Zooming by 0.75 then by 1.25 shows 1 / 0.9375 of the width: the scale is 0.9375 of it.
    EXPECT_NEAR(before / after, 0.9375, 1e-9);
}

TEST_F(OtherMenus, AssistantDisplayModesAndMode) {
    // Item 13 goes to mode 4 and, chosen again, back to the mode in force before it. Starting from
    // 1 it gives 4 and then 1.
    gRenderOptions->StaticMode = 1;
    DoMenuCommand(166, 13);
    EXPECT_EQ(gRenderOptions->StaticMode, 4);
    EXPECT_EQ(gRenderOptions->DrawingMode, 4);
    DoMenuCommand(166, 13);
    EXPECT_EQ(gRenderOptions->StaticMode, 1);
    gRenderOptions->StaticMode = 9;
    DoMenuCommand(166, 13);
    // Item 25 also leads back from mode 4 to the remembered mode, here 9, which shows that the
    // return is not to a fixed mode.
    DoMenuCommand(166, 25);
    EXPECT_EQ(gRenderOptions->StaticMode, 9);
    DraftAsst::SetMode(5);
    DoMenuCommand(166, 19);
    // Passing -1 serves to read the mode. Item 19 takes the nonzero mode 5 to 0, and the next
    // choice takes 0 to 1.
    EXPECT_EQ(DraftAsst::SetMode(-1), 0);
    DoMenuCommand(166, 19);
    EXPECT_EQ(DraftAsst::SetMode(-1), 1);
    const bool on = DraftAsst::IsSnapKindOn(20);
    DoMenuCommand(166, 4);
    EXPECT_NE(DraftAsst::IsSnapKindOn(20), on);
}

TEST_F(OtherMenus, PaletteTogglesAndTheHiddenInterface) {
    // A palette of the palette table with its window in slot 3 (the table owns it).
    auto* palette = new PopUpClass(WINDOW_KIND_PALETTE_STRIP_HIGH, POPUP_ICONS, 0, 1, 300, 200);
    palette->SetCellSize(1, 20, 20);
    palette->AddItem({1, "", "", ""});
    palette->SetMenuId(90);
    ASSERT_TRUE(palette->Create(0));
    gAppContext->SetWindowInSlot(3, palette->WindowId);
    HWND wnd = Win_GetAppWindow(palette->WindowId);
    // The palette has to be open, and its slot flag and menu mark set, before the first command,
    // so that this command hides it and the second shows it again.
    PopUp_Command(90, -1, -1, kPopUpOpen);
    // The flags count from 0 and the slots from 1, so slot 3 has index 2. Item 3 of menu 138 is
    // the one that toggles it.
    gAppContext->slotChecked[2] = 1;
    qenMenuBar::CheckItem(138, 3, 1);
    DoMenuCommand(138, 3);
    EXPECT_FALSE(IsWindowVisible(wnd));
    EXPECT_EQ(qenMenuBar::IsItemChecked(138, 3), 0);
    DoMenuCommand(138, 3);
    EXPECT_TRUE(IsWindowVisible(wnd));
    EXPECT_EQ(qenMenuBar::IsItemChecked(138, 3), 1);

    // The items that must be greyed while the interface is hidden. Item 24 is not among them: it
    // has to stay enabled, being the way back.
    const int16_t greyed[] = {1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 18, 123};
    DoMenuCommand(138, 24);
    EXPECT_TRUE(App_IsUiHidden());
    EXPECT_EQ(qenMenuBar::IsItemChecked(138, 24), 1);
    for (int16_t item : greyed)
        EXPECT_FALSE(qenMenuBar::IsItemEnabled(138, item)) << item;
    EXPECT_TRUE(qenMenuBar::IsItemEnabled(138, 24));
    HMENU window = gMainMenuBar->FindMenu(138)->GetNativeMenu();
    // The state kept by the menu bar class and the native one are separate, so one item is also
    // checked in the native menu.
    EXPECT_TRUE(GetMenuState(window, 138 * 256 + 1, MF_BYCOMMAND) & MF_GRAYED);
    DoMenuCommand(138, 24);
    EXPECT_FALSE(App_IsUiHidden());
    for (int16_t item : greyed)
        EXPECT_TRUE(qenMenuBar::IsItemEnabled(138, item)) << item;
}

TEST_F(OtherMenus, FewerMonitorsThanLastTimeResetThePalettesOnce) {
    const std::string prefs = dir.file("prefs.ini");
    struct Case {
        const char* stored;  // nullptr: nothing stored
        int32_t resets;
    };
    // The headless host has one monitor.
    for (const Case& c : {Case{"2", 1}, Case{"1", 0}, Case{"0", 0}, Case{nullptr, 0}}) {
        std::filesystem::remove(prefs);
        // Drops the ini documents held in memory, so that the file written for this case is read
        // and not what an earlier case left.
        ResetIniFileDocuments();
        if (c.stored)
            Put(prefs, std::string("[Monitor]\nCountMonitors=") + c.stored + "\n");
        PaletteVisibility_Reset();
        EnsureFrameOnMonitor(prefs);
        EXPECT_EQ(ResetPaletteLayout_Count(), c.resets) << (c.stored ? c.stored : "none");
        // Dropped once more so that the count is read back from the file itself. The default of -1
        // tells a missing entry from the 1 that must be written in every case.
        ResetIniFileDocuments();
        IniFile again(prefs);
        EXPECT_EQ(again.GetINT16("Monitor", "CountMonitors", -1), 1);
    }
    // The start after the reset sees one monitor stored and leaves the palettes alone.
    PaletteVisibility_Reset();
    // Uses the file as the last case left it, with the count of 1 written by that run.
    EnsureFrameOnMonitor(prefs);
    EXPECT_EQ(ResetPaletteLayout_Count(), 0);
}

}  // namespace
}  // namespace zdtest
