// The menu letters of the program's menus in the shipped language: within one menu no two
// entries share the letter after '&', so the keyboard reaches each of them.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "app/menu_bars.h"
#include "base/istring.h"
#include "menus/menu_bar.h"
#include "shell/qen_menu.h"
#include "shell_fixture.h"

namespace zdtest {
namespace {

// The letter after the first single '&' ("&&" stands for itself), or 0.
char MenuLetter(const char* text) {
    for (const char* p = text; p && *p; ++p) {
        if (*p != '&')
            continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(p[1])));
    }
    return 0;
}

// Each menu of the tree with the entries that share a letter.
void Collect(const qenMenu* menu, std::vector<std::string>* clashes) {
    std::map<char, std::string> seen;
    for (const MenuList::Entry& e : menu->Entries()) {
        const char* text = e.menu ? e.menu->GetTitle() : e.item ? e.item->GetText() : nullptr;
        if (e.menu)
            Collect(e.menu, clashes);
        const char letter = text ? MenuLetter(text) : 0;
        if (!letter)
            continue;
        auto [it, inserted] = seen.emplace(letter, text);
        if (!inserted)
            clashes->push_back(std::string(menu->GetTitle()) + ": \"" + it->second + "\" and \"" +
                               text + "\"");
    }
}

class MenuLetters : public ShellTest {};

TEST_F(MenuLetters, NoTwoEntriesOfAMenuShareTheirLetter) {
    InstallLanguage();
    ASSERT_TRUE(IString_LoadTable());
    Menu_CreateMenuBars();
    ASSERT_NE(gMainMenuBar, nullptr);
    std::vector<std::string> clashes;
    Collect(gMainMenuBar->GetMenuList(), &clashes);
    Menu_DeleteMenuBars();
    EXPECT_TRUE(clashes.empty()) << [&] {
        std::string all;
        for (const std::string& c : clashes)
            all += "\n  " + c;
        return all;
    }();
}

}  // namespace
}  // namespace zdtest
