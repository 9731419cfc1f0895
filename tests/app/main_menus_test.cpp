// The menus of the main bar built here (work plane, Text, Dimension with its format submenus,
// Verify, Render, animation) entry by entry in a language where text n reads "T<n>", what their
// owners do to them (named planes, font lists, unit labels, render switches), and the value
// lists of the message line's choice fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "app/menu_animation.h"
#include "app/menu_bars.h"
#include "app/menu_dim_formats.h"
#include "app/menu_dimension.h"
#include "app/menu_dispatch.h"
#include "app/menu_render.h"
#include "app/menu_table_check.h"
#include "app/menu_text.h"
#include "app/menu_verify.h"
#include "app/menu_workplane.h"
#include "base/app_folders.h"
#include "base/app_tree_fixture.h"
#include "base/document_units.h"
#include "base/istring.h"
#include "common/layer_state.h"
#include "common/test_support.h"
#include "common/ui/session.h"
#include "dimensions/dim_units.h"
#include "display/frame_window.h"
#include "renderdata/sun_settings.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/ent_list.h"
#include "document/menu_host.h"
#include "entities/font_menus.h"
#include "entities/font_table.h"
#include "textcmds/font_commands.h"
#include "files/movie_writer.h"
#include "input/message_line.h"
#include "input/popbox_lists.h"
#include "menus/menu_bar.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "prefs/grid_prefs_group.h"
#include "prefs/prefs_store.h"
#include "render/render_menu_commands.h"
#include "renderdata/env_map_settings.h"
#include "renderdata/wireframe_settings.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/win_menus.h"
#include "shell/window_table.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"
#include "workplane/cp_menu.h"
#include "workplane/cp_plane_commands.h"

namespace zdtest {
namespace {

using namespace w32;
using namespace menu_table;

// Naming each text after its own id means a wrong id shows up by number in the failure message,
// for instance T1772 where T1773 was expected.
std::string T(uint32_t id) { return "T" + std::to_string(id); }

// Record has no access to the fixture, so the calls it sees go into this one list for the whole
// process. SetUp empties it, or a test would also find the calls of the test before it.
std::vector<std::pair<int16_t, int16_t>>& Handled() {
    static std::vector<std::pair<int16_t, int16_t>> handled;
    return handled;
}
void Record(int16_t menu, int16_t item) { Handled().push_back({menu, item}); }

// Fixture for a program state that is rebuilt for each test. SetUp leaves the globals without
// document, context or bars. Tests that only check a table build one menu and delete it
// themselves, the others call MakeBars and leave the cleaning up to TearDown.
class MainMenus : public AppTreeTest {
protected:
    // Program state is reset before the base class sets up its folders, and the old text table is
    // unloaded before the new one is filled.
    void SetUp() override {
        ResetProgramState();
        AppTreeTest::SetUp();
        ASSERT_TRUE(RegisterWindowClasses());
        IString_UnloadTable();
        gIString = new IString();
        // Entries are appended in order starting with 1, so the nth append becomes text n. The
        // highest text id checked here is 5730, so 6000 entries cover them; a test that uses a
        // higher id needs a larger table.
        for (int n = 1; n <= 6000; ++n)
            gIString->AppendEntry(T(static_cast<uint32_t>(n)).c_str());
        Handled().clear();
        // The pictures come from the program's own bitmaps.
        SetBitmapFolder(zdtest::SourceDir() + "/data/bitmaps");
    }
    // Undoes what a test may have changed outside the fixture: menu handlers, the forced movie
    // state, the render records and the unit labels. The objects go in reverse order of their
    // making, the work plane first, then the context, then the document, and each pointer is
    // cleared so that the next test starts from null.
    void TearDown() override {
        for (const auto& [id, handler] : kept_)
            MenuDispatch_SetHandler(id, handler);
        // Takes back the forced value that the animation test sets; that test itself begins by
        // expecting a writer to be found.
        QtMovie_ForceAvailable(-1);
        SetBitmapFolder("");
        CPClass::SetDimOffPlane(false);
        RENU_ResetModelRenderSettings();
        RENU_ResetModelSunSettings();
        TextSizeMenu_ResetUnitLabels();
        DIM_ResetUnitLabels();
        delete gWorkPlane;
        gWorkPlane = nullptr;
        delete gAppContext;
        gAppContext = nullptr;
        delete gDocument;
        gDocument = nullptr;
        ResetProgramState();
        AppTreeTest::TearDown();
    }
    // Puts Record in place of the handlers of these menus and keeps the former ones for TearDown.
    // Name a menu once per test: handlers are restored front to back, so a second entry for the
    // same menu would hold Record itself and be put back last.
    void RecordMenus(std::initializer_list<int16_t> ids) {
        for (int16_t id : ids)
            kept_.push_back({id, MenuDispatch_SetHandler(id, Record)});
    }
    // The program's bars (the model layers reach them through their menu interface).
    void MakeBars() {
        // The context and the active document are made before the bars, in the order the program
        // globals depend on each other.
        gAppContext = new AppContext();
        Document_CreateActive();
        Menu_CreateMenuBars();
    }
    // Finds submenus at any depth used here as well as the top menus: 204 hangs under 137, and 195
    // under 136.
    qenMenu* Bar(int menuId) { return gMainMenuBar->FindMenu(menuId); }

    ui::Session session;
    std::vector<std::pair<int16_t, MenuHandler>> kept_;
};

// ---- the tables ---------------------------------------------------------------------------------

TEST_F(MainMenus, TheWorkPlaneMenuFollowsItsTable) {
    // The built menu belongs to the test, which deletes it at the end. Positions count from 1 and
    // include separators, so in this menu each item number equals its position: the separator
    // after item 9 takes position 10, and the next item is 11.
    qenMenu* menu = Menu_Build133();
    CheckMenu(menu, 133,
              {I(1, 4547), I(2, 1772), I(3, 1773), I(4, 1774), I(5, 1775), I(6, 1776), I(7, 1777),
               I(8, 1778), I(9, 1779), S, I(11, 4548), M(12, 4549), M(13, 4550), M(14, 4665), S,
               I(16, 1744), I(17, 1736, "Ctrl+G"), I(18, 1781), I(19, 4705)});
    for (int position : {12, 13, 14})
        EXPECT_EQ(menu->GetSubMenuAt(position)->GetCount(), 0);
    // Ctrl+G is registered for (133, 17).
    bool found = false;
    // A command id is the menu number times 256 plus the item number, here 133 * 256 + 17 = 34065.
    // The accelerator must carry this same value to reach the menu item.
    for (const ACCEL& a : Win_AcceleratorEntries())
        found = found || (a.cmd == 133 * 256 + 17 && (a.fVirt & FCONTROL));
    EXPECT_TRUE(found);
    delete menu;
}

TEST_F(MainMenus, TheTextMenuFollowsItsTable) {
    qenMenu* menu = Menu_Build135();
    // Submenus are listed by their own menu number but fetched by position: 144 is entry 1, 156
    // entry 2 and 146 entry 3.
    CheckMenu(menu, 135,
              {M(144, 1945), M(156, 1928), M(146, 1922), S, I(5, 1790), I(6, 1791), I(7, 1792),
               S, I(9, 2136), I(10, 288), I(11, 2137)});
    CheckMenu(menu->GetSubMenuAt(2), 156,
              {I(1, 1929), I(2, 1930), I(3, 1931), I(4, 1932), I(5, 1933), I(6, 1934),
               I(7, 1935), I(8, 1936), I(9, 1937), S, I(11, 1938), I(12, 1939), I(13, 1940),
               I(14, 1941), I(15, 1942), S, I(17, 1943)});
    CheckMenu(menu->GetSubMenuAt(3), 146, {I(1, 1923), I(2, 1924), I(3, 1925), I(4, 1926)});
    EXPECT_EQ(menu->GetSubMenuAt(1)->GetCount(), 0) << "the font list is filled later";
    delete menu;
}

TEST_F(MainMenus, TheDimensionMenuFollowsItsTable) {
    qenMenu* menu = Menu_Build136();
    // Item numbers and positions part ways here. The arrowhead submenu 163 takes position 17 and
    // pushes item 17 to position 18, so code that treats a number as a position would hit the
    // wrong entry.
    CheckMenu(menu, 136,
              {I(1, 1796), S, M(176, 2023), M(177, 3161), M(195, 2008), S, M(174, 2002),
               M(178, 1945), M(179, 1985), M(180, 1979), M(184, 2063), S, M(175, 1968),
               M(185, 1953), M(186, 5693), S, M(163, 1951), I(17, 1798), M(181, 1947)});
    CheckMenu(menu->GetSubMenuAt(13), 175,
              {I(1, 1969), I(2, 1970), I(3, 1971), I(4, 1972), I(5, 1973), I(6, 1974),
               I(7, 1975), I(8, 1976), S, I(10, 1977)});
    CheckMenu(menu->GetSubMenuAt(14), 185,
              {I(1, 1954), I(2, 1955), I(3, 1956), I(4, 1957), I(5, 1958), I(6, 1959),
               I(7, 1960), I(8, 1961), S, I(10, 1962), I(11, 1963), I(12, 1964), I(13, 1965), S,
               I(15, 1966)});
    CheckMenu(menu->GetSubMenuAt(17), 163,
              {B(1, 10060), B(2, 10061), B(3, 10062), B(4, 10063), B(5, 10064), B(6, 10065),
               B(7, 10066), B(8, 10067), B(9, 10083), B(10, 10084), B(11, 10085)});
    CheckMenu(menu->GetSubMenuAt(19), 181, {I(1, 1948), I(2, 1949)});
    EXPECT_EQ(menu->GetSubMenuAt(8)->GetCount(), 0) << "the dimension font list is filled later";
    // Arrow Size is found by its command at position 18, not at position 17.
    EXPECT_EQ(menu->IndexOfItem(menu->FindItemById(136 * 256 + 17)), 18);
    delete menu;
}

TEST_F(MainMenus, TheFormatSubmenusFollowTheirTables) {
    qenMenu* menu = Menu_Build136();
    // The degree sign is a single byte, 0xB0, in the menu's own text. The hex escape ends there
    // because the x that follows is not a hex digit.
    CheckMenu(menu->GetSubMenuAt(5), 195,
              {I(1, 2009), L(2, "xx\xB0xx'"), L(3, "xx\xB0xx'xx\""), I(4, 2012), I(5, 2013),
               I(6, 2014)});
    // Two x, the degree sign, two x, the minute mark, two x and the second mark make 9 bytes; a
    // degree sign in UTF-8 would make it 10.
    EXPECT_EQ(std::strlen(menu->GetSubMenuAt(5)->GetItemAt(3)->GetText()), 9u);
    // The native menu shows the degree glyph.
    EXPECT_EQ(NativeText(menu->GetSubMenuAt(5)->GetNativeMenu(), 2), "xx\xC2\xB0xx'");
    // Read back from the native menu, the same sign is the two bytes C2 B0, which is its UTF-8
    // form. This shows that the byte was converted and not passed on as it was.
    EXPECT_EQ(NativeText(menu->GetSubMenuAt(5)->GetNativeMenu(), 3), "xx\xC2\xB0xx'xx\"");
    CheckMenu(menu->GetSubMenuAt(7), 174, {I(1, 2003), I(2, 2004), I(3, 2005), I(4, 2006)});
    CheckMenu(menu->GetSubMenuAt(9), 179,
              {I(1, 1986), I(2, 1987), I(3, 1988), I(4, 1989), I(5, 1990), I(6, 1991),
               I(7, 1992), I(8, 1993), I(9, 1994), S, I(11, 1995), I(12, 1996), I(13, 1997),
               I(14, 1998), I(15, 1999), S, I(17, 2000)});
    CheckMenu(menu->GetSubMenuAt(10), 180, {I(1, 1980), I(2, 1981), I(3, 1982), I(4, 1983)});
    CheckMenu(menu->GetSubMenuAt(11), 184,
              {I(1, 2064), I(2, 2065), I(3, 2067), I(4, 2068), I(5, 2069), I(6, 2071),
               I(7, 2072), I(8, 2073), I(9, 5101)});
    CheckMenu(menu->GetSubMenuAt(15), 186, {I(1, 4787), S, I(3, 5694)});
    EXPECT_TRUE(Checked(menu->GetSubMenuAt(15), 1)) << "186/1 is checked when built";
    CheckMenu(menu->GetSubMenuAt(3), 176,
              {I(1, 2024), I(2, 2025), I(3, 2026), I(4, 2027), I(5, 2028), I(6, 2029),
               L(7, ".xxxxxx"), S, I(9, 2030), I(10, 2031), I(11, 2032), I(12, 5260),
               I(13, 2033), I(14, 2034), I(15, 2035), I(16, 2036)});
    CheckMenu(menu->GetSubMenuAt(4), 177,
              {I(1, 2024), I(2, 2025), I(3, 2026), I(4, 2027), I(5, 2028), I(6, 2029)});
    // A separator uses up the item number of its position in these menus, so the numbers 186/2,
    // 179/10 and 179/16 must not lead to an item.
    for (int absent : {186 * 256 + 2, 179 * 256 + 10, 179 * 256 + 16})
        EXPECT_EQ(menu->FindItemById(absent), nullptr) << absent;
    delete menu;
}

TEST_F(MainMenus, TheVerifyMenuFollowsItsTable) {
    qenMenu* menu = Menu_Build137();
    // The separators at 5, 11, 15 and 18 leave gaps in the item numbers, which keeps number and
    // position equal up to the submenu at 19.
    CheckMenu(menu, 137,
              {I(1, 1801), I(2, 1802), I(3, 1803), I(4, 1804), S, I(6, 1805), I(7, 1806),
               I(8, 1807), I(9, 1808), I(10, 3155), S, I(12, 3475), I(13, 3474), I(14, 4406), S,
               I(16, 1811), I(17, 1812), S, M(204, 3150)});
    // The numbers in this submenu do not follow the order shown: position 4 holds item 5 and
    // position 5 holds item 1. Other tests use this to tell a look-up by number from one by
    // position.
    CheckMenu(menu->GetSubMenuAt(19), 204,
              {I(8, 5519), I(6, 4646), I(7, 5720), I(5, 3153), I(1, 3154)});
    for (int absent : {5, 11, 15, 18})
        EXPECT_EQ(menu->FindItemById(137 * 256 + absent), nullptr) << absent;
    delete menu;
}

TEST_F(MainMenus, TheRenderMenuFollowsItsTable) {
    qenMenu* menu = Menu_Build139();
    // Numbers start at 4 and item 25 sits in seventh place, so positions differ from numbers:
    // items 13, 14 and 15 are entries 11, 12 and 13. The render switch tests below rely on those
    // three positions.
    CheckMenu(menu, 139,
              {I(4, 3166), I(5, 3167), I(6, 3168), I(7, 4419), I(8, 4420), I(9, 3169),
               I(25, 5349), I(10, 3170), I(11, 3171), S, I(13, 5428), I(14, 5455), I(15, 5456), S,
               I(16, 3172), I(17, 3173), I(18, 5429), I(19, 5433), I(20, 5457), I(21, 3165)});
    for (int absent : {1, 2, 3, 12})
        EXPECT_EQ(menu->FindItemById(139 * 256 + absent), nullptr) << absent;
    // No item goes through the menu command: each has its own callback.
    for (const MenuList::Entry& e : menu->Entries())
        if (e.kind == kMenuEntryItem) {
            EXPECT_NE(e.item->GetCallback(), Menu_ItemCallback) << e.item->GetCommandId();
        }
    // The render items hand their render mode to the render.
    EXPECT_EQ(menu->FindItemById(139 * 256 + 25)->GetMenuId(), -1);
    EXPECT_EQ(menu->FindItemById(139 * 256 + 4)->GetMenuId(), 1);
    delete menu;
}

TEST_F(MainMenus, TheAnimationMenuShrinksWithoutAMovieWriterAndKeepsTheJournal) {
    EXPECT_EQ(QtMovie_IsAvailable(), 1) << "the program writes movies through FFmpeg";
    qenMenu* full = Menu_Build202();
    // Item 14 stands in fourth place and shifts what follows by one: item 8 is entry 9 and item 12
    // is entry 13. The greyed checks below take positions, not item numbers.
    CheckMenu(full, 202,
              {I(1, 2100), I(2, 2101), I(3, 2102), I(14, 5430), I(4, 2103), I(5, 2104), S,
               I(7, 4423), I(8, 4424), I(9, 4425), S, I(11, 4427), I(12, 4428), I(13, 4429)});
    EXPECT_TRUE(Greyed(full, 9)) << "Stop (item 8) waits for a recording";
    EXPECT_FALSE(Greyed(full, 8));
    EXPECT_TRUE(Greyed(full, 13)) << "Stop Journal waits for a journal";
    EXPECT_FALSE(Greyed(full, 12));
    EXPECT_EQ(full->FindItemById(202 * 256 + 6), nullptr);
    delete full;

    // Must come before the build, since the menu's entries are chosen while it is built. The short
    // form keeps one movie item and the journal items, with item 12 now at entry 4.
    QtMovie_ForceAvailable(0);
    qenMenu* one = Menu_Build202();
    CheckMenu(one, 202, {I(1, 4426), S, I(11, 4427), I(12, 4428), I(13, 4429)});
    EXPECT_TRUE(Greyed(one, 4));
    EXPECT_EQ(one->FindItemById(202 * 256 + 6), nullptr);
    delete one;
}

// ---- the built bar ------------------------------------------------------------------------------

TEST_F(MainMenus, RequestsByItemNumberReachTheRightEntries) {
    // The cases below together fix how a number is resolved: an item bearing the number wins, and
    // failing that a submenu entry at that position is taken. An ordinary item that merely stands
    // at that position is left alone.
    MakeBars();
    // (133, 12) names no item: the named-plane submenu entry is marked.
    qenMenuBar::CheckItem(133, 12, 1);
    EXPECT_TRUE(Checked(Bar(133), 12));
    // (136, 17) is Arrow Size at position 18, not the arrowhead submenu at 17.
    qenMenuBar::CheckItem(136, 17, 1);
    EXPECT_TRUE(Checked(Bar(136), 18));
    EXPECT_FALSE(Checked(Bar(136), 17));
    // (137, 19) greys the surface-analysis entry.
    qenMenuBar::EnableItem(137, 19, 0);
    EXPECT_TRUE(Greyed(Bar(137), 19));
    // Menu 204 by position greys Normals (item 5); by item number entry 4 is nobody.
    Bar(204)->EnableNativeItem(4, 0);
    EXPECT_TRUE(Greyed(Bar(204), 4));
    EXPECT_EQ(Bar(204)->GetItemAt(4)->GetItemNumber(), 5) << "Normals";
    // Entry 4 is enabled again first, so the states saved next would show a change if the request
    // by number greyed it.
    Bar(204)->EnableNativeItem(4, 1);
    const std::vector<UINT> analysis = States(Bar(204));
    // The items of 204 are numbered 8, 6, 7, 5 and 1, so number 4 matches none, and position 4
    // holds an ordinary item rather than a submenu.
    qenMenuBar::EnableItem(204, 4, 0);
    EXPECT_EQ(States(Bar(204)), analysis);

    // Requests for items the menus do not hold change nothing.
    const std::vector<UINT> angle = States(Bar(195));
    const std::vector<UINT> standard = States(Bar(184));
    // Menu 195 ends at item 6, so these numbers lie beyond both its items and its positions.
    for (int item = 8; item <= 14; ++item)
        qenMenuBar::CheckItem(195, item, 1);
    for (int item = 1; item <= 20; ++item)
        qenMenuBar::CheckItem(196, item, 1);
    qenMenuBar::CheckItem(184, 9999, 1);
    EXPECT_EQ(States(Bar(195)), angle);
    EXPECT_EQ(States(Bar(184)), standard);

    // The movie items are found by their numbers behind Static (14) and the separator (6).
    std::vector<UINT> animation = States(Bar(202));
    for (int item : {7, 8, 9})
        qenMenuBar::EnableItem(202, item, 0);
    // States are indexed from 0. Item 7 is entry 8 and so index 7, and likewise for 8 and 9, which
    // is why the item numbers and the indices look alike. The value 1 is MF_GRAYED; item 8 was
    // greyed already.
    for (size_t position : {7, 8, 9})
        animation[position] = 1;
    EXPECT_EQ(States(Bar(202)), animation);
}

TEST_F(MainMenus, TheLinearPrecisionMenuIsRebuiltInBothForms) {
    MakeBars();
    // The argument chooses the form: 1 gives fractions, 0 gives decimals. Both have 16 entries, so
    // the count alone cannot tell them apart and the texts are compared as well.
    DimMenu_Rebuild176(1);
    qenMenu* linear = Bar(176);
    ASSERT_EQ(linear->GetCount(), 16);
    EXPECT_EQ(NativeText(linear->GetNativeMenu(), 1), T(3270));
    const char* const fractions[] = {"1/2", "1/4", "1/8", "1/16", "1/32", "1/64"};
    // The first entry is a text of its own, so fraction k stands at position k + 2: "1/2" at 2 and
    // "1/64" at 7.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(NativeText(linear->GetNativeMenu(), k + 2), fractions[k]);
    DimMenu_Rebuild176(0);
    // The menu is looked up again instead of using the earlier pointer, so the test does not
    // depend on the rebuild keeping the same menu object.
    ASSERT_EQ(Bar(176)->GetCount(), 16);
    EXPECT_EQ(NativeText(Bar(176)->GetNativeMenu(), 7), ".xxxxxx");
    EXPECT_EQ(NativeText(Bar(176)->GetNativeMenu(), 1), T(2024));
}

TEST_F(MainMenus, ChosenItemsReachTheirCommands) {
    MakeBars();
    // The submenus 163, 204 and 156 need their own entries besides their parents, because a choice
    // is dispatched under the number of the menu that holds the item.
    RecordMenus({136, 163, 137, 204, 202, 135, 156});
    for (int command : {163 * 256 + 3, 136 * 256 + 17, 204 * 256 + 8, 137 * 256 + 14,
                        156 * 256 + 17, 202 * 256 + 1})
        gMainMenuBar->RunItemCommand(command);
    // Each command must split back into its menu and item, for example 163 * 256 + 3 = 41731 into
    // (163, 3). Comparing the whole list also checks the order and that no command is handled
    // twice.
    EXPECT_EQ(Handled(), (std::vector<std::pair<int16_t, int16_t>>{
                             {163, 3}, {136, 17}, {204, 8}, {137, 14}, {156, 17}, {202, 1}}));
}

TEST_F(MainMenus, RenderSwitchesFlipTheirRecordsAndMarks) {
    MakeBars();
    // Taken before any command runs, as the reference for showing that numbers 1 to 30 leave every
    // mark and grey state alone.
    const std::vector<UINT> before = States(Bar(139));
    for (int item = 1; item <= 30; ++item)
        DoMenuCommand(139, static_cast<int16_t>(item));
    EXPECT_EQ(States(Bar(139)), before) << "the menu command of 139 does nothing";
    // The loop must not even have made a record, since the sun settings come into being only when
    // they are first needed.
    EXPECT_EQ(RENU_GetModelSunSettings(0), nullptr);

    // Cleared first so that the modified flag checked further down can only come from the
    // switching.
    SetDocumentModified(false);
    gMainMenuBar->RunItemCommand(139 * 256 + 13);
    ASSERT_NE(RENU_GetModelSunSettings(0), nullptr) << "made on demand";
    EXPECT_EQ(RENU_GetModelSunSettings(0)->is_on, 1);
    // Item 13 is entry 11 of this menu, because numbering starts at 4, item 25 is inserted and a
    // separator precedes it.
    EXPECT_TRUE(Checked(Bar(139), 11));
    gMainMenuBar->RunItemCommand(139 * 256 + 13);
    EXPECT_EQ(RENU_GetModelSunSettings(0)->is_on, 0);
    EXPECT_FALSE(Checked(Bar(139), 11));
    EXPECT_TRUE(gDocument->modified);

    // The environment map and the wireframe geometry, each on its own record.
    gMainMenuBar->RunItemCommand(139 * 256 + 14);
    gMainMenuBar->RunItemCommand(139 * 256 + 15);
    // The second run of the same item turns the wireframe off again, while the environment map was
    // run once and stays on. Different end states show that the two switches do not share a record
    // or a mark.
    gMainMenuBar->RunItemCommand(139 * 256 + 15);
    EXPECT_EQ(RENU_GetModelEnvMapSettings(0)->enabled, 1);
    EXPECT_EQ(RENU_GetModelWireframeSettings(0)->_is_on, 0);
    EXPECT_TRUE(Checked(Bar(139), 12));
    EXPECT_FALSE(Checked(Bar(139), 13));
}

TEST_F(MainMenus, RecordsReadFromADocumentMarkTheirRenderItems) {
    MakeBars();
    const std::string path = (std::filesystem::temp_directory_path() / "zd_render_records.bin").string();
    EnvMapSettings env;
    env.enabled = 1;
    WireframeSettings wire;
    wire._is_on = 1;
    SunSettings sun;  // off
    // The stream lives only inside this block, so it is gone before the file is opened again for
    // reading. The records carry no look-up here: they must be read back in the order they are
    // written.
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        DocumentStream s(f, STRM_BINARY_DOCUMENT);
        env.WriteRecord(&s, STRM_BINARY_DOCUMENT);
        wire.Write(&s, STRM_BINARY_DOCUMENT);
        sun.Write(&s, STRM_BINARY_DOCUMENT);
    }
    // The sun item is marked by hand beforehand, so that reading a record that is off has to clear
    // the mark and not just leave it unset.
    qenMenuBar::CheckItem(139, 13, 1);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    {
        DocumentStream s(f, STRM_BINARY_DOCUMENT);
        // The records are read into temporaries that vanish at once. The marks on the bar must
        // therefore be set by the reading itself, not by a later look at the model's settings.
        EXPECT_EQ(EnvMapSettings().ReadRecord(&s, STRM_BINARY_DOCUMENT), 101);
        EXPECT_EQ(WireframeSettings().Read(&s, STRM_BINARY_DOCUMENT), 0);
        EXPECT_EQ(SunSettings().Read(&s, STRM_BINARY_DOCUMENT), 0);
    }
    std::filesystem::remove(path);
    EXPECT_FALSE(Checked(Bar(139), 11)) << "the sun read off";
    EXPECT_TRUE(Checked(Bar(139), 12));
    EXPECT_TRUE(Checked(Bar(139), 13));
}

// ---- owners of the menus' states ----------------------------------------------------------------

class NamedPlanes : public MainMenus {
protected:
    // Adds the bars and a global work plane to the base fixture. The work plane is made last and
    // is deleted by the base TearDown, so derived tests may switch it but must not delete it.
    void SetUp() override {
        MainMenus::SetUp();
        MakeBars();
        gWorkPlane = new CPClass(CPClass::kGlobalPlane);
    }
    // Adds a named plane through the origin to the document. The middle argument is picked at
    // right angles to the normal: x for a normal along z, y otherwise. This holds for normals
    // along z or x, the ones used here; a normal along y would need another choice.
    CPClass* AddPlane(const std::string& name, const Pt3D& normal) {
        auto* plane = new CPClass(Pt3D(0, 0, 0), Pt3D(normal.z != 0 ? 1 : 0, normal.z != 0 ? 0 : 1, 0),
                                  normal);
        plane->SetKind(CPClass::kNamedPlane);
        plane->SetName(name.c_str());
        DocEntities()->Add(plane);
        return plane;
    }
    std::vector<std::string> Names(int menuId) {
        std::vector<std::string> names;
        // An entry without an item, such as a separator, becomes "?", so a stray one makes the
        // comparison fail instead of going unnoticed.
        for (const MenuList::Entry& e : Bar(menuId)->Entries())
            names.push_back(e.item ? e.item->GetText() : "?");
        return names;
    }
};

TEST_F(NamedPlanes, EachSubmenuListsTheBasePlaneFirstThenTheOthersInOrder) {
    WorkPlaneMenu_BuildNamedPlaneMenus();
    for (int entry : {12, 13, 14})
        EXPECT_TRUE(Greyed(Bar(133), entry)) << "nothing to list: entry " << entry;

    AddPlane("Bench", Pt3D(0, 0, 1));
    // Text 4668 is the name by which the base plane is recognised. It is added second on purpose,
    // so its first place in the list cannot come from the order in the document.
    AddPlane(T(4668), Pt3D(0, 0, 1));
    AddPlane("Wall", Pt3D(1, 0, 0));
    WorkPlaneMenu_BuildNamedPlaneMenus();
    const std::vector<std::string> expected = {T(4668), "Bench", "Wall"};
    // The numbers 12, 13 and 14 do double duty: they are the ids of the three submenus and also
    // their positions in menu 133.
    for (int menu : {12, 13, 14}) {
        EXPECT_EQ(Names(menu), expected) << "menu " << menu;
        EXPECT_EQ(Bar(menu)->GetItemAt(2)->GetCommandId(), menu * 256 + 2);
        EXPECT_FALSE(Greyed(Bar(133), menu));
    }
    // Only menu 14 greys the base plane; in menu 12 the same entry stays available.
    EXPECT_TRUE(Greyed(Bar(14), 1)) << "the base plane cannot be deleted";
    EXPECT_FALSE(Greyed(Bar(14), 2));
    EXPECT_FALSE(Greyed(Bar(12), 1));

    // Choosing a name in menu 12 makes that plane current and marks it; refilling keeps one
    // item per plane.
    gMainMenuBar->RunItemCommand(12 * 256 + 3);
    // Item 3 is "Wall", the plane whose normal is along x, so the work plane's kind and its normal
    // together show that the right plane was taken.
    EXPECT_EQ(gWorkPlane->GetKind(), CPClass::kNamedPlane);
    EXPECT_NEAR(gWorkPlane->baseNormal.x, 1.0, 1e-12);
    EXPECT_EQ(Names(12), expected);
    EXPECT_TRUE(Checked(Bar(12), 3));
    EXPECT_FALSE(Checked(Bar(12), 2));
    EXPECT_TRUE(Checked(Bar(133), 12)) << "a named plane marks the submenu entry";
    EXPECT_FALSE(Checked(Bar(133), 1));
}

TEST_F(NamedPlanes, TheActiveViewGreysThePlanesItLooksAlong) {
    ViewClass front;
    front.refPt = Pt3D(0, 0, 0);
    front.eyePt = Pt3D(0, -10, 0);
    // The up point is given as a place and not as a direction: it lies one unit above the eye, so
    // up is +z.
    front.upPt = Pt3D(0, -10, 1);
    int16_t number = -1;
    int32_t text = 0;
    View_ClassifyOrientation(front.eyePt, front.refPt, front.upPt, &number, &text);
    ASSERT_EQ(number, 2) << "the fixture is the front view";
    // The global points at an object on this test's stack, so it has to be set back to null before
    // the test returns. The later reset also serves as the case without a view.
    gMainView = &front;
    CPClass::UpdateMenu(nullptr, 1);
    EXPECT_FALSE(Greyed(Bar(133), 2));
    // The view looks along y. A horizontal plane and a plane across x are both seen edge on and
    // get greyed, while the plane that faces the viewer, item 2, stays available.
    EXPECT_TRUE(Greyed(Bar(133), 3));
    EXPECT_TRUE(Greyed(Bar(133), 4));
    EXPECT_TRUE(Checked(Bar(133), 1)) << "the global plane";
    gMainView = nullptr;
    CPClass::UpdateMenu(nullptr, 1);
    for (int item : {2, 3, 4})
        EXPECT_FALSE(Greyed(Bar(133), item));
}

TEST_F(NamedPlanes, TheMenuCommandsSwitchAndMark) {
    // The first two cases read their state from the preferences, so the store has to exist before
    // a state is asked for.
    ASSERT_EQ(PREFS_CreateStore(), 1);
    // Each switch flips its state and marks its item with the new state.
    struct Case {
        int16_t item;
        // Reads the state from its owner at each call. The four switches live in different places,
        // two in the preferences and two with the work plane, so a function is kept instead of a
        // pointer to a flag.
        std::function<bool()> state;
    };
    const Case cases[] = {
        {16, [] { return gPrefsStore->GeneralGroup()->TriadShown(); }},
        {17, [] { return PREFS_GetGridGroup()->IsGridShown(); }},
        {18, [] { return gWorkPlane->IsShown() != 0; }},
        {19, [] { return CPClass::GetDimOffPlane(); }},
    };
    for (const Case& c : cases) {
        const bool before = c.state();
        // The first round must turn the state over and the second must bring it back. A command
        // that could only switch on, or only off, would fail one of them whatever the starting
        // state.
        for (int round = 1; round <= 2; ++round) {
            DoMenuCommand(133, c.item);
            EXPECT_EQ(c.state(), round == 1 ? !before : before) << c.item;
            // The item number can serve as the position here because the two are equal throughout
            // menu 133.
            EXPECT_EQ(Checked(Bar(133), c.item), c.state()) << c.item;
        }
    }
    // Set Top, then Set Global: the mark follows the plane's class.
    DoMenuCommand(133, 3);
    EXPECT_TRUE(Checked(Bar(133), 3));
    DoMenuCommand(133, 1);
    EXPECT_TRUE(Checked(Bar(133), 1));
    EXPECT_FALSE(Checked(Bar(133), 3));
}

TEST_F(MainMenus, FontListsFollowTheFontTableAndTheirSetting) {
    MakeBars();
    FONT_ResetFaces();
    FONT_GetTable().Clear();
    FONT_GetTable().AddFont("MS Sans Serif", 0, 0, 0);
    FONT_GetTable().AddFont("Plotter", kFontPlotterId, 0, 0);
    // The count is taken before the face is added, so it equals the index the face will get. The
    // faces become indices 2 to 6, and those with even k are TrueType: indices 2, 4 and 6.
    for (int k = 0; k < 5; ++k)
        FONT_GetTable().AddFont(("Face" + std::to_string(k)).c_str(), FontTable_Count(), k % 2 == 0, 0);
    // Face1 (index 3, not TrueType) is the one font in use.
    FONT_GetTable().GetFontToChange(3)->used = 1;
    std::string path;
    FILE_GetIniFilePath(path, 2, 2);
    // The folder must exist, otherwise the output streams below would fail to open without a word
    // and each case would run without its setting.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    struct Case {
        const char* setting;  // null: no key
        std::vector<int> items;  // the font items between the palette items; 0 a separator
    };
    // The limit counts more than the unused fonts shown: the expected lists hold those with an
    // index from 1 up to the limit minus 3. Limit 7 gives 1, 2 and 4, as 3 is listed already,
    // limit 5 gives 1 and 2, and limit 3 gives none.
    const std::vector<int> whole = {3, 0, 1, 2, 4};  // limit 7: the used font, then 1 to 4
    // A missing key, a text that is not wholly a number ("abc", "4x") and a number beyond the
    // table (1000) all act as the table's size, 7. Zero and negative values leave only the font in
    // use, without the separator after it.
    const Case cases[] = {{nullptr, whole}, {"3", {3, 0}}, {"0", {3}}, {"-7", {3}},
                          {"1000", whole}, {"abc", whole}, {"4x", whole}, {"5", {3, 0, 1, 2}}};
    for (const Case& c : cases) {
        // The stream is a temporary, so the file is closed at the end of this statement and
        // complete before it is read.
        std::ofstream(path) << (c.setting ? std::string("[Fonts]\nNumFontItemsInMenu=") +
                                                c.setting + "\n"
                                          : std::string("[Fonts]\n"));
        // Makes the program read the file anew; otherwise a case could be answered with the
        // setting of the case before it.
        ResetIniFileDocuments();
        BuildFontMenu(144);
        const qenMenu* list = Bar(144);
        const std::string what = c.setting ? c.setting : "(none)";
        const int n = static_cast<int>(c.items.size());
        // Besides the n expected entries there are four more: the first item and its separator in
        // front, and two entries at the end, the last of them carrying item number 255 again.
        ASSERT_EQ(list->GetCount(), n + 4) << what;
        EXPECT_EQ(list->GetItemAt(1)->GetCommandId(), 144 * 256 + 255) << what;
        EXPECT_EQ(list->GetItemAt(1)->GetText(), T(3160));
        EXPECT_EQ(list->Entries()[1].kind, kMenuEntrySeparator);
        for (int k = 0; k < n; ++k) {
            if (c.items[k] == 0) {
                EXPECT_EQ(list->Entries()[k + 2].kind, kMenuEntrySeparator) << what << " " << k;
                continue;
            }
            const FontRecord* font = FontTable_Get(static_cast<int16_t>(c.items[k]));
            // GetItemAt counts from 1 and Entries from 0, so k + 3 here and k + 2 above mean the
            // same entry. A TrueType face carries a tab and "TT" after its name, as in
            // "Face0\tTT".
            EXPECT_EQ(list->GetItemAt(k + 3)->GetCommandId(), 144 * 256 + c.items[k]) << what;
            EXPECT_EQ(std::string(list->GetItemAt(k + 3)->GetText()),
                      std::string(font->name) + (font->trueType ? "\tTT" : "")) << what;
        }
        EXPECT_EQ(list->GetItemAt(n + 4)->GetCommandId(), 144 * 256 + 255) << what;
    }
    EXPECT_EQ(FontMenu_ItemLimit("12", 1), 1) << "never beyond the table";
    // TrueType faces only, besides the fonts in use.
    std::ofstream(path) << "[Fonts]\nOnlyShowTTFonts=TRUE\n";
    ResetIniFileDocuments();
    BuildFontMenu(178);
    bool usedListed = false;
    for (const MenuList::Entry& e : Bar(178)->Entries()) {
        const int n = e.item ? e.item->GetItemNumber() : 0;
        if (e.kind != kMenuEntryItem || n == 255)
            continue;
        usedListed = usedListed || n == 3;
        // Index 3 is not TrueType and passes only because it is in use; any other font listed must
        // be TrueType.
        EXPECT_TRUE(n == 3 || FontTable_Get(static_cast<int16_t>(n))->trueType) << n;
    }
    EXPECT_TRUE(usedListed) << "a font in use stays listed";
    FONT_ResetFaces();
}

TEST_F(MainMenus, TextSizeLabelsFollowTheDocumentsUnit) {
    MakeBars();
    ASSERT_EQ(PREFS_CreateStore(), 1);
    const char* const metric[] = {"3.5 mm", "5.0", "7.0", "10.0", "15.0"};
    const char* const inch[] = {"0.125 inches", "0.140", "0.156", "0.180", "0.250"};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(qenMenuBar::ItemText(156, 11 + k), T(1938 + k)) << "language texts at first";
    // Inches come round a second time to show that the labels also change back from millimetres,
    // not just away from the first texts.
    for (int16_t unit : {kUnitInches, kUnitMillimeters, kUnitInches}) {
        gPrefsStore->UnitGroup()->SetUnitType(unit);
        FontMenus_Init();
        DIM_OnDocumentUnitsChanged();
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(qenMenuBar::ItemText(156, 11 + k), unit == kUnitMillimeters ? metric[k] : inch[k])
                << unit;
            // The two menus differ under inches: 156 shows the inch figures, while 179 goes back
            // to its language texts. In millimetres both show the same labels, so item 11 reads
            // "3.5 mm" in each.
            EXPECT_EQ(qenMenuBar::ItemText(179, 11 + k),
                      unit == kUnitMillimeters ? std::string(metric[k]) : T(1938 + k))
                << unit;
        }
    }
}

// ---- pop-box value lists ------------------------------------------------------------------------

// The text a look-up gives for a list and a choice.
std::string LookUp(int32_t list, double choice, int32_t size = 60) {
    // The buffer is filled with z first, so a call that writes nothing or omits the terminator
    // returns a run of z instead of passing as an empty text. The size passed must not exceed the
    // 60 bytes of the buffer.
    char text[60];
    std::memset(text, 'z', sizeof text);
    // A negative list id asks for the text of a choice without showing anything; the positive id
    // of the same list pops it up, as the later tests do.
    PopBox_FillList(list, 0, 0, &choice, text, size);
    return std::string(text, strnlen(text, sizeof text));
}

TEST_F(MainMenus, EveryValueListHoldsItsEntries) {
    // List id: its texts in order, 0 a separator.
    const std::vector<std::pair<int, std::vector<uint32_t>>> lists = {
        {10, {1840, 1841, 1842, 1843, 1844, 1845, 1846, 1847, 1848}},
        {11, {2240, 2241, 2242, 2243, 2244}},
        {12, {2250, 2251, 2252, 2253, 2254}},
        {13, {2256, 2257, 2258, 2259, 2260, 2261, 2262}},
        {14, {2263, 2264, 2265, 2266, 2267, 2268}},
        {15, {2276, 2277, 2278, 2279, 2280, 2281, 2282, 2283, 2284, 2285, 2286, 0, 2287}},
        {16, {2289, 2290, 2291, 2292}},
        {17, {2295, 2296, 2297, 2298, 2299}},
        {18, {2301, 2302}},
        {19, {2304, 2305, 2306, 2307}},
        {20, {2309, 2310, 2311, 2312}},
        {21, {2320, 2321}},
        {22, {2323, 2324}},
        {23, {2326, 2327, 2328, 2329, 2330, 2331}},
        {24, {2270, 2271, 2272, 2273, 2274}},
        {25, {2314, 2315, 2316, 2317, 2318}},
        {26, {2289, 2290, 2291, 2292, 2293}},
        {27, {3442, 3443, 3444}},
        {28, {3446, 3447, 3448, 3449, 3450}},
        {29, {4611, 4612}},
        {39, {2245, 2246}},
        {53, {3452, 3453, 3454, 3455}},
        {54, {3457, 3458, 3459, 3460, 3461}},
        {55, {1541, 4384}},
        {56, {4931, 4932, 4933, 4934, 4935}},
        {57, {4945, 4946}},
        {60, {4937, 4938, 4939}},
        {61, {4948, 4949}},
        {63, {4941, 4942, 4943}},
        {64, {2310, 4933, 2321}},
        {65, {5333, 5334, 5335}},
        {66, {5597, 2487, 2270}},
        {67, {989, 990}},
        {68, {5508, 5509, 5510, 5511, 5512}},
        {69, {5508, 5509, 5510, 5511, 5512, 5514}},
        {70, {5508, 5509, 2296, 2297, 2298, 5514}},
        {71, {5730, 2245, 2246}},
        {72, {5730, 2245}},
    };
    // Marks the ids found in the table, so that the second loop can check that the remaining ids
    // from 0 to 80 have no first entry.
    std::vector<bool> listed(256, false);
    for (const auto& [id, texts] : lists) {
        listed[static_cast<size_t>(id)] = true;
        // Choices count from 1, and a separator takes a number too. In list 15 choice 12 is the
        // separator and gives an empty text, so the last text, 2287, is choice 13.
        for (size_t k = 0; k < texts.size(); ++k)
            EXPECT_EQ(LookUp(-id, static_cast<double>(k + 1)), texts[k] ? T(texts[k]) : "")
                << "list " << id << " item " << k + 1;
        EXPECT_EQ(LookUp(-id, static_cast<double>(texts.size() + 1)), "") << "list " << id;
    }
    for (int id = 0; id <= 80; ++id)
        if (!listed[static_cast<size_t>(id)]) {
            EXPECT_EQ(LookUp(-id, 1), "") << "list " << id << " is empty";
        }
    EXPECT_EQ(LookUp(-15, 13), T(2287));
    EXPECT_EQ(LookUp(-15, 12), "") << "the separator's position";
}

TEST_F(MainMenus, ValueListChoicesAreCheckedAndTextsBounded) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A choice must be a whole number within range. It arrives as a double, so NaN, the infinities
    // and huge values have to be turned away before a conversion to an integer, which would be
    // undefined for them; 1.5 must not be cut to 1.
    for (double bad : {nan, inf, -inf, 0.0, -1.0, 256.0, 1e300, -1e300, 1.5})
        EXPECT_EQ(LookUp(-64, bad), "") << bad;
    EXPECT_EQ(LookUp(-64, 2), T(4933));
    EXPECT_EQ(LookUp(-64, 2, 3), "T4") << "cut to size - 1, terminated";
    // With room for one byte there is space for the terminator alone.
    EXPECT_EQ(LookUp(-64, 2, 1), "");
    char untouched[4] = {'a', 'b', 'c', '\0'};
    double choice = 2;
    PopBox_FillList(-64, 0, 0, &choice, untouched, 0);
    EXPECT_STREQ(untouched, "abc") << "size 0 writes nothing";
    PopBox_FillList(-64, 0, 0, nullptr, untouched, 4);  // no choice: nothing to look up
    // The smallest 32-bit integer has no positive counterpart, so negating it to get a list id
    // would overflow. It must end as an empty text like other unknown lists.
    PopBox_FillList(INT32_MIN, 0, 0, &choice, untouched, 4);
    EXPECT_STREQ(untouched, "");
}

TEST_F(MainMenus, ShownValueListsAnswerTheChoice) {
    gAppContext = new AppContext();
    Document_CreateActive();
    ASSERT_TRUE(CreateFrameWindow());
    ShowWindow(Win_FrameWindow(), SW_SHOW);
    // Without the message line's window nothing is shown.
    double choice = 5;
    char text[40] = "x";
    PopBox_FillList(64, 10, 10, &choice, text, sizeof text);
    // With no window to show the list the choice becomes -1, which differs from the 0 of a list
    // closed without choosing.
    EXPECT_EQ(choice, -1);
    EXPECT_STREQ(text, "");

    MessageLine_CreateWindow();
    ASSERT_GE(gMsgLineWindow, 0);
    struct Case {
        int list;
        int command;  // chosen by command id; 0 cancels
        double choice;
        std::string text;
    };
    // The number in the command's low byte becomes the choice, so 64 * 256 + 2 gives 2 and the
    // second text of list 64. Lists 40 and 35 have no entries and must answer like a cancelled
    // one.
    const Case cases[] = {{64, 64 * 256 + 1, 1, T(2310)}, {64, 64 * 256 + 2, 2, T(4933)},
                          {64, 64 * 256 + 3, 3, T(2321)}, {64, 0, 0, ""},
                          {40, 0, 0, ""},                 {35, 0, 0, ""}};
    for (const Case& c : cases) {
        // The answer is queued before the list opens, because the call that shows the list does
        // not return until it is closed.
        if (c.command)
            session.driver().Menu(static_cast<unsigned>(c.command));
        else
            session.driver().Key(VK_ESCAPE);
        // Set to a value no case expects, so the 0 of a cancelled list has to be written by the
        // call.
        choice = 7;
        session.Run([&] { PopBox_FillList(c.list, 20, 20, &choice, text, sizeof text); });
        EXPECT_EQ(choice, c.choice) << c.list << " " << c.command;
        EXPECT_EQ(text, c.text) << c.list << " " << c.command;
    }
}

TEST_F(MainMenus, AChoiceFieldOfTheMessageLinePopsUpItsList) {
    gAppContext = new AppContext();
    Document_CreateActive();
    ASSERT_TRUE(CreateFrameWindow());
    ShowWindow(Win_FrameWindow(), SW_SHOW);
    MessageLine_CreateWindow();
    MessageLine_Create();
    ASSERT_NE(gMsgLine, nullptr);
    gMsgLine->LayoutTo(800, 41);
    gMsgLine->ResetFields();
    gMsgLine->SetField(kMsgFieldChoiceList, 0, 1, 2, 64, "", "");
    MsgLine_Draw();  // draws the current choice's text
    // Cleared so that the 2 checked below must come from editing the field.
    gBreakFlag = 0;
    session.driver().Menu(64 * 256 + 3);
    session.Run([] { gMsgLine->EditField(10, 10, 0); });
    // The field stores the number of the choice as a double, not its text: item 3 of list 64
    // becomes 3.0.
    EXPECT_EQ(gMsgLine->GetField(0), 3.0);
    EXPECT_EQ(gBreakFlag, 2);
    // Closed without a choice: the value stays.
    session.driver().Key(VK_ESCAPE);
    // A cancelled list answers 0, so the field has to recognise this and keep its 3.0 instead of
    // storing the answer.
    session.Run([] { gMsgLine->EditField(10, 10, 0); });
    EXPECT_EQ(gMsgLine->GetField(0), 3.0);
    gBreakFlag = 0;
    // TearDown does not delete the message line by name, so the test that made it does so here.
    MessageLine_Delete();
}

}  // namespace
}  // namespace zdtest
