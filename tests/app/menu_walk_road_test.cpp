// Every item of the menu bars, chosen in the running program on the headless host as a user
// chooses it, and what it opens: the program's own dialog (by its name), its message box (by
// its title), a system dialog (by its kind), a window that comes up (a palette, by its title)
// or the message line's "... is not available yet." The table of what each item opens is kept
// in tests/fixtures/menus/menu_walk.txt: an item that opens something else fails until the
// table is changed on purpose (ZD_MENU_WALK_WRITE=file writes what this run saw). Whatever the
// table says, no two items open the same dialog unless the table's shared list allows it. The
// font menus' items are the machine's fonts: they are checked without the table.
//
// Close and Exit end the session and are not chosen here (their own tests choose them); the
// short bar is the File and Help menus of the main bar, so walking the main bar walks it too.
// Every kind of document window shows the main bar.
#include <filesystem>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/ui/cut_off_texts.h"
#include "app/menu_dispatch.h"
#include "common/test_support.h"
#include "common/ui/program_road.h"
#include "entities/font_menus.h"
#include "input/message_line.h"
#include "menus/menu_bar.h"
#include "platform/plat/system_dialogs.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"
#include "shell/qen_menu.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_dialog.h"

namespace zdtest {
namespace {

using namespace w32;

struct Choice {
    int menu = 0, item = 0;
    std::string text;
};

// Items chosen elsewhere because they end the session.
bool EndsSession(int menu, int item) { return menu == 129 && (item == 4 || item == 22); }

// The font menus list the fonts of the machine the test runs on, one item each: their own items
// say which there are, not the table, and each of them opens nothing.
bool IsFontItem(int menu, int item) {
    return (menu == kTextFontMenuId || menu == kDimFontMenuId) && item != 255;
}

void Collect(const qenMenu* menu, std::vector<Choice>& out, std::set<int>& seen) {
    if (!menu)
        return;
    for (const MenuList::Entry& e : menu->Entries()) {
        if (e.kind == kMenuEntrySubmenu) {
            Collect(e.menu, out, seen);
        } else if ((e.kind == kMenuEntryItem || e.kind == kMenuEntryBitmap) && e.item) {
            const int id = e.item->GetCommandId();
            if (id <= 0 || !seen.insert(id).second)
                continue;
            out.push_back({id / 256, id % 256, e.item->GetText() ? e.item->GetText() : ""});
        }
    }
}

std::string TitleOf(HWND h) {
    char text[512] = {};
    GetWindowTextA(h, text, sizeof text);
    return text;
}

std::set<HWND> VisibleTops() {
    std::set<HWND> tops;
    EnumWindows(
        [](HWND h, LPARAM p) -> BOOL {
            if (IsWindowVisible(h))
                reinterpret_cast<std::set<HWND>*>(p)->insert(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tops));
    return tops;
}

class MenuWalkRoad : public ProgramRoadTest {
protected:
    MenuWalkRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}

    // What one item opened, in the order it came.
    std::vector<std::string> seen_;
    size_t questions_ = 0;
    size_t notInYet_ = 0;
    std::set<HWND> tops_;  // every window seen up so far
    std::string lastShown_;
    int closing_ = 0;
    // The texts the windows that came up cut off, by window.
    std::vector<std::string> cutOff_;

    void NoteCutOffTexts(HWND window) {
        for (const std::string& text : ui::CutOffTexts(window))
            cutOff_.push_back(TitleOf(window) + ": " + text);
    }

    // The open modal window: noted and closed with its cancel (else its close).
    bool CloseModal() {
        const HWND top = Dlg_ModalTop();
        if (!top)
            return false;
        if (++closing_ > 20) {
            ADD_FAILURE() << "a modal window does not close: " << TitleOf(top);
            return false;
        }
        qenDialog* dialog = nullptr;
        NoteCutOffTexts(top);
        if (Win_GetWindowObject(top, &dialog) && dialog) {
            const std::string name = dialog->GetIniName() ? dialog->GetIniName() : "?";
            seen_.push_back(name == "MessageBox" ? "box " + TitleOf(top)
                                                 : "dialog " + name + " (" + TitleOf(top) + ")");
            if (name == "MessageBox") {
                qenControl* cancel = dialog->FindControl(2);
                if (!cancel)
                    cancel = dialog->FindControl(1);
                if (cancel && cancel->GetSysObj())
                    SendMessageA(cancel->GetSysObj(), BM_CLICK, 0, 0);
            }
            // Left as the user leaves it with Escape: nothing it holds is applied.
            dialog->End(0);
        } else {
            seen_.push_back("window " + TitleOf(top));
            PostMessageA(top, WM_CLOSE, 0, 0);
        }
        PostMessageA(top, WM_NULL, 0, 0);
        return true;
    }

    // After the command: every modal window closed, then new windows and messages noted.
    std::string Observe() {
        const auto& questions = session.dialogs().Questions();
        for (; questions_ < questions.size(); ++questions_)
            seen_.push_back(std::string("system ") + plat::DialogKindName(questions[questions_].kind));
        for (const auto& [menu, item] : std::vector(Menu_NotInYetShown().begin() + notInYet_,
                                                    Menu_NotInYetShown().end())) {
            (void)menu;
            (void)item;
            seen_.push_back("not in yet");
        }
        notInYet_ = Menu_NotInYetShown().size();
        const char* shown = MsgLine_GetShown();
        const std::string message = shown ? shown : "";
        if (message != lastShown_ && message.find("is not available yet") != std::string::npos &&
            std::find(seen_.begin(), seen_.end(), "not in yet") == seen_.end())
            seen_.push_back("says " + message);
        lastShown_ = message;
        // A window counts the first time it comes up: one that an item hid and another brought
        // back (a render hides the palettes while it draws) was opened before.
        for (HWND h : VisibleTops())
            if (tops_.insert(h).second && h != Win_FrameWindow()) {
                seen_.push_back("shows " + TitleOf(h));
                NoteCutOffTexts(h);
            }
        std::string what;
        for (const std::string& s : seen_)
            what += (what.empty() ? "" : "; ") + s;
        seen_.clear();
        closing_ = 0;
        return what.empty() ? "-" : what;
    }
};

// The table: "menu item what" lines; '#' comments; "shared NAME" lines name a dialog that more
// than one item opens by design.
struct Table {
    std::map<std::pair<int, int>, std::string> rows;
    std::map<int, std::string> anyItem;  // by menu: what every item without a row of its own opens
    std::set<std::string> shared;
};

Table ReadTable(const std::string& path) {
    Table t;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s(line);
        std::string first;
        s >> first;
        if (first == "shared") {
            std::string name;
            std::getline(s >> std::ws, name);
            t.shared.insert(name);
            continue;
        }
        std::string item;
        s >> item;
        std::string what;
        std::getline(s >> std::ws, what);
        if (item == "*")
            t.anyItem[std::atoi(first.c_str())] = what;
        else
            t.rows[{std::atoi(first.c_str()), std::atoi(item.c_str())}] = what;
    }
    return t;
}

TEST_F(MenuWalkRoad, EveryItemOpensWhatTheTableSaysAndNoOtherItemsDialog) {
    InstallLanguage();
    // The shipped hatch library, which the Cross Hatch palette lists.
    std::filesystem::create_directories(Tree("Environ"));
    std::filesystem::copy_file(SourceDir() + "/data/Environ/XHatch.ini", Tree("Environ/XHatch.ini"),
                               std::filesystem::copy_options::overwrite_existing);
    // The shipped render libraries, which the Render Library palette shows.
    std::filesystem::create_directories(Tree("ZidudErarez"));
    for (const char* library : {"Backgrounds", "Decals", "Foregrounds", "Materials", "EnvMaps"})
        std::filesystem::copy(SourceDir() + "/data/ZidudErarez/" + library, Tree(std::string("ZidudErarez/") + library),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::vector<Choice> choices;
    std::map<std::pair<int, int>, std::string> saw;
    session.dialogs().SetFailureHandler([](const std::string&) {});
    std::function<void(size_t)> next;
    next = [&](size_t i) {
        if (i >= choices.size()) {
            QuitWithoutSaving();
            return;
        }
        const Choice c = choices[i];
        if (EndsSession(c.menu, c.item)) {
            saw[{c.menu, c.item}] = "ends the session (not chosen here)";
            next(i + 1);
            return;
        }
        if (std::getenv("ZD_MENU_WALK_TRACE"))
            std::fprintf(stderr, "menu walk: (%d, %d) %s\n", c.menu, c.item, c.text.c_str());
        auto accepted = std::make_shared<bool>(true);
        // The menu bar is the frame's: a palette or dialog that took the activation gives it
        // back, as a click on the frame's title does.
        driver().OnIdle([] { SetActiveWindow(Win_FrameWindow()); });
        driver().Menu(static_cast<UINT>(c.menu * 256 + c.item), accepted.get());
        // Modal windows are closed one step at a time (a modal loop ends on its next
        // message); what the item left is looked at once none is open.
        auto settle = std::make_shared<std::function<void()>>();
        *settle = [&, c, i, accepted, settle] {
            if (CloseModal()) {
                driver().OnIdle(*settle);
                return;
            }
            saw[{c.menu, c.item}] = *accepted ? Observe() : "greyed";
            driver().OnIdle([&next, i] { next(i + 1); });
        };
        driver().OnIdle([settle] { (*settle)(); });
    };
    WhenStarted([&] {
        std::set<int> ids;
        Collect(gMainMenuBar ? gMainMenuBar->GetMenuList() : nullptr, choices, ids);
        ASSERT_GT(choices.size(), 100u);
        // Hide All Windows hides the palettes for whatever follows: it is chosen last.
        std::stable_partition(choices.begin(), choices.end(),
                              [](const Choice& c) { return !(c.menu == 138 && c.item == 24); });
        tops_ = VisibleTops();
        notInYet_ = Menu_NotInYetShown().size();
        questions_ = session.dialogs().Questions().size();
        next(0);
    });
    EXPECT_EQ(Run(), 0);

    std::ostringstream written;
    written << "# menu item what (the menu walk of tests/app/menu_walk_road_test.cpp)\n";
    for (const auto& [key, what] : saw)
        if (!IsFontItem(key.first, key.second))
            written << key.first << " " << key.second << " " << what << "\n";
    if (const char* out = std::getenv("ZD_MENU_WALK_WRITE"))
        std::ofstream(out) << written.str();

    const Table table = ReadTable(FixturePath("menus/menu_walk.txt"));
    std::map<int, int> fontItems;
    for (const auto& [key, what] : saw) {
        if (IsFontItem(key.first, key.second)) {
            ++fontItems[key.first];
            EXPECT_EQ(what, "-") << "the font item (" << key.first << ", " << key.second << ")";
            EXPECT_FALSE(table.rows.count(key))
                << "the table names the font item (" << key.first << ", " << key.second
                << "): the font menus follow the machine's fonts";
            continue;
        }
        auto it = table.rows.find(key);
        const auto any = table.anyItem.find(key.first);
        if (it == table.rows.end() && any != table.anyItem.end())
            EXPECT_EQ(what, any->second) << "item (" << key.first << ", " << key.second << ")";
        else if (it == table.rows.end())
            ADD_FAILURE() << "item (" << key.first << ", " << key.second << ") opens \"" << what
                          << "\" and is not in the table";
        else
            EXPECT_EQ(what, it->second) << "item (" << key.first << ", " << key.second << ")";
    }
    for (const auto& [key, what] : table.rows)
        EXPECT_TRUE(saw.count(key)) << "the table's item (" << key.first << ", " << key.second
                                    << ") is not in the menus";
    // Both font menus list the same fonts, at least one.
    EXPECT_GT(fontItems[kTextFontMenuId], 0);
    EXPECT_EQ(fontItems[kTextFontMenuId], fontItems[kDimFontMenuId]);
    // No item opens another item's dialog.
    std::map<std::string, std::pair<int, int>> owner;
    for (const auto& [key, what] : saw) {
        std::istringstream parts(what);
        std::string part;
        while (std::getline(parts, part, ';')) {
            part.erase(0, part.find_first_not_of(' '));
            if (part.rfind("dialog ", 0) != 0 && part.rfind("shows ", 0) != 0)
                continue;
            if (table.shared.count(part))
                continue;
            auto [at, fresh] = owner.emplace(part, key);
            EXPECT_TRUE(fresh) << "items (" << at->second.first << ", " << at->second.second
                               << ") and (" << key.first << ", " << key.second << ") both open "
                               << part;
        }
    }
    // No dialog or palette an item opens cuts a text of its controls off.
    for (const std::string& cut : cutOff_)
        ADD_FAILURE() << "cut off: " << cut;
    EXPECT_EQ(saw.at({129, 17}), "dialog Print Layout (Print Layout)")
        << "File > Print Layout opens its own dialog, not the Convert Files one";
}

}  // namespace
}  // namespace zdtest
