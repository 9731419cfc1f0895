// The Surfaces palette and its pop-ups as built (items, links, names, window slot, placement),
// the settings that follow the view and the unit, typed numbers, the tool loops' selection
// rules and the sub-mode runner's handling of stored choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/document_units.h"
#include "curves/tool_opts.h"
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "menus/shortcut_table.h"
#include "menus/popup_click.h"
#include "menus/popup_table.h"
#include "prefs/prefs_store.h"
#include "select/palette_tools.h"
#include "surfcmds/surfcmds_fixture.h"

namespace zdtest {
namespace {

class SurfPaletteTest : public SurfCmdTest {};

TEST_F(SurfPaletteTest, PaletteAndPopUpsHoldTheirItemsAndLinks) {
    // Builds the palette and its pop-ups; the lookups below return what this call made.
    SurfMenus_Build();
    PopUpClass* palette = SurfMenus_Palette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetMenuId(), 120);
    EXPECT_EQ(palette->Name, "Surfaces:");
    EXPECT_EQ(palette->Title, Text(1576));
    EXPECT_EQ(gAppContext->GetWindowInSlot(kSurfacesWindowSlot), palette->WindowId);
    const int16_t icons[5] = {900, 904, 1700, 1707, 226};
    const uint32_t names[5] = {4032, 1579, 4588, 1581, 4590};
    const char* keys[5] = {"Surface Prims", "Surface", "Surface Features", "Surface Utils",
                           "Surface Local"};
    ASSERT_EQ(palette->GetNumItems(), 5);
    for (int16_t i = 0; i < 5; ++i) {
        EXPECT_EQ(palette->GetItemIcon(i), icons[i]) << i;
        EXPECT_EQ(palette->GetItemDisplayName(i), Text(names[i])) << i;
        EXPECT_EQ(palette->GetItemCmdName(i), keys[i]) << i;
        // The link is the menu id of the pop-up an item opens, so items 0 to 4 lead to the menus
        // 16 to 20 listed in the table below.
        EXPECT_EQ(palette->GetItemLink(i), 16 + i) << i;
    }
    struct PopUpCase {
        int16_t menuId;
        const char* name;
        uint32_t title;
        int count;
        const char* lastKey;
    };
    const PopUpCase popUps[] = {
        {16, "SurfPrim:", 5318, 5, "Surf Pyramid"},
        {17, "Surf:", 1536, 9, "Tube"},
        {18, "SurfFeature:", 4592, 5, "Tangent Cover"},
        {19, "SurfUtls:", 1559, 8, "Silhouette Curve"},
        {20, "SurfLocal:", 4498, 5, "Add Knot Surface"},
    };
    for (const PopUpCase& c : popUps) {
        PopUpClass* p = SurfMenus_PopUp(c.menuId);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->Name, c.name);
        EXPECT_EQ(p->Title, Text(c.title)) << c.name;
        ASSERT_EQ(p->GetNumItems(), c.count) << c.name;
        // The last key is read at count - 1, so an item added, dropped or put at the end out of
        // turn shows up here.
        EXPECT_EQ(p->GetItemCmdName(static_cast<int16_t>(c.count - 1)), c.lastKey);
        EXPECT_EQ(p->GetCurrentItem(), 0) << c.name;
    }
    // The three sweeps share a name and differ by their tips.
    PopUpClass* surf = SurfMenus_PopUp(kSurfMenu);
    // The sweeps are items 5, 6 and 7; this is the middle one.
    EXPECT_EQ(surf->GetItemIcon(6), 153);
    EXPECT_EQ(surf->GetItemDisplayName(6), Text(1547));
    EXPECT_EQ(surf->GetItemTip(6), Text(1519));
    EXPECT_EQ(surf->GetItemCmdName(6), "Swept2");
    EXPECT_EQ(surf->GetItemDisplayName(5), surf->GetItemDisplayName(7));
    EXPECT_NE(surf->GetItemTip(5), surf->GetItemTip(7));
    // Built in the order 17, 19, 16, 20, 18: their windows were made in that order.
    const int16_t order[5] = {17, 19, 16, 20, 18};
    // Window ids grow as windows are made, so rising ids along this list prove the build order.
    for (int i = 1; i < 5; ++i)
        EXPECT_LT(SurfMenus_PopUp(order[i - 1])->WindowId, SurfMenus_PopUp(order[i])->WindowId);
    // Every item is a command of the shortcut list under its pop-up's name and key name.
    ASSERT_TRUE(Shortcut_CreateTable());
    Shortcut_RegisterPaletteCommands(1);
    // Looks a command up by its full key, the pop-up's name followed by the item's key name. Gives
    // null if the table or the key is missing. The returned row belongs to the table and must not
    // be used once the table is freed.
    auto row = [](const std::string& key) -> const ShortcutEntry* {
        const ShortcutTable* t = Shortcut_Table();
        for (int16_t i = 0; t && i < t->count; ++i)
            if (key == t->rows[i].keyName)
                return &t->rows[i];
        return nullptr;
    };
    for (const char* key : {"Surfaces:Surface Prims", "Surf:Revolution", "Surf:Tube",
                            "SurfUtls:Surf/Surf Intersect", "SurfLocal:Add Knot Surface"})
        EXPECT_NE(row(key), nullptr) << key;
    // The three sweeps share their name, and with it one row: the last of them.
    EXPECT_NE(row("Surf:Swept3"), nullptr);
    if (const ShortcutEntry* r = row("Surf:Revolution")) {
        // A command is addressed in three steps: the palette, the item in it (1 is the entry that
        // opens the Surf pop-up) and the item inside that pop-up.
        EXPECT_EQ(r->id, kSurfacesPaletteId);
        EXPECT_EQ(r->item, 1);
        EXPECT_EQ(r->subItem, kSurfItemRevolution);
    }
    Shortcut_FreeTable();
    // The primitives' own pictures are shipped.
    for (int16_t icon : {11050, 11052, 11053, 11057})
        EXPECT_TRUE(std::filesystem::exists(SourceDir() + "/data/bitmaps/" +
                                            std::to_string(icon) + ".bmp"))
            << icon;
}

TEST_F(SurfPaletteTest, PaletteOpensUnderTheToolsPalette) {
    struct Case {
        int32_t kind;
        int16_t y, rows, cellHeight, top, bottom;
        int16_t expected;
    };
    // Margins count for kind 2 only; every kind but 1 adds 4.
    const Case cases[] = {
        {6, 40, 13, 24, 3, 5, 40 + 13 * 24 + 4 + 15},
        {2, 40, 13, 24, 3, 5, 40 + 13 * 24 + 3 + 5 + 4 + 15},
        {1, 10, 2, 20, 3, 5, 10 + 2 * 20 + 15},
    };
    for (const Case& c : cases) {
        PopUpClass tools(3, c.kind, 3, 1, 12, c.y);
        // One column, so the number of rows alone gives the height of the grid.
        tools.SetGrid(1, c.rows, 30, c.cellHeight);
        for (int i = 0; i < c.rows; ++i)
            tools.AddItem({1, "", "", ""});
        tools.TopMargin = c.top;
        tools.BottomMargin = c.bottom;
        tools.PosY = c.y;
        EXPECT_EQ(SurfMenus_PaletteTop(&tools), c.expected) << c.kind;
    }
}

TEST_F(SurfPaletteTest, TubeRadiusFollowsTheViewUnlessTheUnitIsMetric) {
    struct WidthCase {
        double width, radius;
    };
    // The radius is a twentieth of the view width, and larger results become whole numbers with
    // halves going up: 50 gives 2.5 and so 3, 30 gives 1.5 and so 2. The small results 0.5 and
    // 0.95 stay as they are.
    for (const WidthCase& c : {WidthCase{10, 0.5}, WidthCase{50, 3}, WidthCase{30, 2},
                               WidthCase{19, 0.95}})
        EXPECT_DOUBLE_EQ(SurfCmd_TubeRadiusForWidth(c.width), c.radius) << c.width;
    // A window 10 wide, which gives 0.5 by the rule above.
    gCurrentView->SetViewWindow(-5, -5, -5, 5, 5, 5);
    SurfMenu_Build();
    EXPECT_DOUBLE_EQ(SurfCmd_Settings().tubeRadius, 0.5);

    struct UnitCase {
        int16_t unit;
        double tube, fillet, offset, draft, sweepZ;
    };
    // A fresh copy of the defaults. It resets the settings before each case and supplies the
    // expected values for the unit that changes nothing.
    const SurfCmdSettings start;
    // Unit 5 is the centimetre and 4 the millimetre, so both rows ask for the same lengths, 2 cm
    // or 20 mm and 1 cm or 10 mm, held in inches. Unit 1 leaves the settings alone.
    const UnitCase units[] = {
        {5, UnitsToInches(2, 5), UnitsToInches(1, 5), UnitsToInches(1, 5), UnitsToInches(2, 5),
         UnitsToInches(1, 5)},
        {4, UnitsToInches(20, 4), UnitsToInches(10, 4), UnitsToInches(10, 4),
         UnitsToInches(20, 4), UnitsToInches(10, 4)},
        {1, 0.5, start.filletRadius, start.offsetDistance, start.draftLength, start.sweepVector.z},
    };
    for (const UnitCase& c : units) {
        SurfCmd_Settings() = start;
        // Set by hand so that the last row has a known radius that must survive.
        SurfCmd_Settings().tubeRadius = 0.5;
        SurfCmd_ApplyUnitSettings(c.unit);
        const SurfCmdSettings& s = SurfCmd_Settings();
        EXPECT_DOUBLE_EQ(s.tubeRadius, c.tube) << c.unit;
        EXPECT_DOUBLE_EQ(s.filletRadius, c.fillet) << c.unit;
        EXPECT_DOUBLE_EQ(s.offsetDistance, c.offset) << c.unit;
        EXPECT_DOUBLE_EQ(s.draftLength, c.draft) << c.unit;
        EXPECT_DOUBLE_EQ(s.sweepVector.z, c.sweepZ) << c.unit;
        // The sweep length has to follow the z of the sweep vector in every unit, the untouched
        // one included.
        EXPECT_DOUBLE_EQ(s.sweepLength, c.sweepZ) << c.unit;
    }
    // The table gets its expected values from this same conversion, so the conversion is checked
    // once against plain arithmetic.
    EXPECT_NEAR(UnitsToInches(10, 4), 10 / 25.4, 1e-12);
    // Built in centimetres the palette gives 2 cm whatever the view says.
    gPrefsStore->UnitGroup()->SetUnitType(5);
    // By width alone this view, 50 wide, would give a radius of 3, so the metric value below
    // cannot come from the view.
    gCurrentView->SetViewWindow(-25, -25, -25, 25, 25, 25);
    SurfCmd_Settings() = start;
    SurfMenus_Build();
    EXPECT_NEAR(SurfCmd_Settings().tubeRadius, 2 / 2.54, 1e-12);
    // The preferences are global, so the unit is put back for the tests that follow.
    gPrefsStore->UnitGroup()->SetUnitType(1);
}

TEST_F(SurfPaletteTest, TypedNumbersAreReadLocaleFreeAndFiniteOnly) {
    struct Case {
        const char* text;
        bool taken;
        double value;
    };
    // Refused rows expect 7, the value the variable starts with, so they also show that a refusal
    // writes nothing. 1e999 is too large for a double, and 1,5 fails because the comma is no
    // decimal sign here. The degree sign is taken as one byte or as its two-byte UTF-8 form, but
    // not without a number before it.
    const Case cases[] = {
        {"90", true, 90},      {" +12.5 ", true, 12.5}, {"-1e2", true, -100},
        {"nan", false, 7},     {"inf", false, 7},       {"-infinity", false, 7},
        {"1e999", false, 7},   {"1,5", false, 7},       {"12abc", false, 7},
        {"", false, 7},        {"90\xB0", true, 90},    {"-45\xC2\xB0", true, -45},
        {"\xB0", false, 7},
    };
    for (const Case& c : cases) {
        char texts[kEntryBarTextSize * kEntryBarFields] = {};
        // Written into the second slot of the buffer and read back as field 1, so the field offset
        // is tested as well.
        snprintf(texts + kEntryBarTextSize, kEntryBarTextSize, "%s", c.text);
        double v = 7;
        EXPECT_EQ(SurfCmd_FieldNumber(texts, 1, &v), c.taken) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    // Angles as the bar writes them: degrees, minutes and seconds.
    const Case angles[] = {{"22\xB0" "30'", true, 22.5}, {"-10\xB0" "30'", true, -10.5},
                           {"90\xB0", true, 90},         {"nan", false, 7},
                           {"inf", false, 7},             {"12\xB0x", false, 7}};
    // Thirty minutes are half a degree, so 22 degrees 30 minutes is 22.5. The sign covers the
    // whole angle: -10 degrees 30 minutes is -10.5, not -9.5. The literals are split after the
    // degree byte because a hex escape would otherwise swallow the digits behind it.
    for (const Case& c : angles) {
        char texts[kEntryBarTextSize * kEntryBarFields] = {};
        snprintf(texts, kEntryBarTextSize, "%s", c.text);
        double v = 7;
        EXPECT_EQ(SurfCmd_AngleField(texts, 0, &v), c.taken) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    // A refused angle keeps the revolution angle.
    SurfCmd_Settings().revolutionAngle = 45;
    TypeAngle("nan");
    EXPECT_DOUBLE_EQ(SurfCmd_Settings().revolutionAngle, 45);
}

TEST_F(SurfPaletteTest, OnlySwept1KeepsTheSelectionTheToolFound) {
    SurfMenus_Build();
    EntData* line = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    PopUpClass* surf = SurfMenus_PopUp(kSurfMenu);
    for (int16_t item = 0; item <= kSurfItemBranched; ++item) {
        // Selected anew for every item, since the run before has usually cleared it.
        Select({line});
        surf->SetCurrentItem(item);
        // Raised before the run: the command returns at once.
        gBreakFlag = 1;
        SurfTool_Run();
        // Lowered again at once, because the flag is global and would also end the next tool that
        // looks at it.
        gBreakFlag = 0;
        // Even a run that is broken off at once clears the selection first, except for Swept1.
        EXPECT_EQ(gSelect->GetCount(), item == kSurfItemSwept1 ? 1 : 0) << item;
    }
    for (void (*loop)() : {SurfPrimTool_Run, SurfFeatureTool_Run, SurfUtilsTool_Run,
                           SurfLocalTool_Run}) {
        // The other four tools have no such exception, whichever item of their pop-up is current.
        Select({line});
        gBreakFlag = 1;
        loop();
        gBreakFlag = 0;
        EXPECT_EQ(gSelect->GetCount(), 0);
    }
}

TEST_F(SurfPaletteTest, UtilsLoopGoesOnWithAnotherItemOfItsPopUpAndEndsOnAnotherTool) {
    SurfMenus_Build();
    PopUpClass* utils = SurfMenus_PopUp(kSurfUtilsMenu);
    ASSERT_NE(utils, nullptr);
    int idles = 0;
    // Another item of the pop-up chosen while the first waits: the loop goes on with it.
    driver().OnIdle([&] {
        ++idles;
        // Imitates a user's choice: the pop-up's item changes and a command for palette item 3,
        // the entry of this same pop-up, is posted. As the tool stays the same, its loop restarts
        // with the new item.
        utils->SetCurrentItem(2);
        PopUp_PostCommand(kSurfacesPaletteId, 3);
    });
    driver().Move(window_, 5, 5);
    // Then a tool of the Tools palette: the loop ends.
    driver().OnIdle([&] {
        ++idles;
        // Reached only if the loop went on after the first command, and the item chosen there must
        // still be current.
        EXPECT_EQ(utils->GetCurrentItem(), 2);
        PopUp_PostCommand(kToolsPaletteId, 1);
    });
    driver().Move(window_, 6, 6);
    ASSERT_TRUE(session.Run([] { SurfUtilsTool_Run(); }));
    // A loop that ended on the first command would leave this at 1.
    EXPECT_EQ(idles, 2);
    // The loop ends with the break flag raised, so the test lowers it for whatever runs next.
    EXPECT_NE(gBreakFlag, 0);
    gBreakFlag = 0;
}

TEST_F(SurfPaletteTest, StoredSubModesOutsideTheButtonsRunTheFirst) {
    const int16_t pictures[2] = {146, 145};
    const uint32_t labels[2] = {1501, 1502};
    // Static, so the lambda below can use it without capturing anything.
    static std::vector<int16_t> ran;
    // With two buttons only 0 and 1 are valid. The others are the first value past the end, one
    // further on and the largest a byte can hold.
    for (uint8_t stored : {uint8_t(0), uint8_t(1), uint8_t(2), uint8_t(7), uint8_t(255)}) {
        ran.clear();
        uint8_t remembered = stored;
        gBreakFlag = 0;
        SurfCmd_RunSubModes(&remembered, pictures, labels, [](int16_t mode) {
            ran.push_back(mode);
            // Ends the runner after one mode, which is why exactly one entry is expected in the
            // list.
            gBreakFlag = 1;
        });
        gBreakFlag = 0;
        ASSERT_EQ(ran.size(), 1u) << int(stored);
        EXPECT_EQ(ran[0], stored == 1 ? 1 : 0) << int(stored);
        // The stored choice is corrected as well: 7 runs mode 0 and is remembered as 0 from then
        // on.
        EXPECT_EQ(remembered, stored == 1 ? 1 : 0) << int(stored);
    }
}

}  // namespace
}  // namespace zdtest
