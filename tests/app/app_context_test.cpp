// Tests of the interface's context: initial values, window slots, colours and pop-ups, hooks,
// text defaults in the preferences, the error log and the support-mail reader.
#include "shell/app_context.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/menu_bars.h"
#include "base/app_tree_fixture.h"
#include "base/memory.h"
#include "base/named_color_table.h"
#include "base/run_state.h"
#include "document/entity_defaults.h"
#include "entities/font_table.h"
#include "menus/menu_bar.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "platform/w32/controls.h"

namespace {

// The colour table, font faces, run state and entity defaults are shared by the whole process.
// They are reset before each test, so that it starts from known values, and again afterwards, so
// that nothing it changed reaches the next one.
class AppContextTest : public zdtest::AppTreeTest {
protected:
    void SetUp() override {
        AppTreeTest::SetUp();
        NamedColorTable_Delete();
        FONT_ResetFaces();
        RunState_Reset();
        EntityDefaults_Reset();
    }
    void TearDown() override {
        NamedColorTable_Delete();
        FONT_ResetFaces();
        RunState_Reset();
        EntityDefaults_Reset();
        MemSetFailAfter(-1);
        AppTreeTest::TearDown();
    }
    // The file of the program tree (as the installation ships it), its folder made.
    std::string Path(int16_t fileId) {
        std::string p;
        FILE_GetIniFilePath(p, 2, fileId);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        return p;
    }
};

TEST_F(AppContextTest, FreshContextHasInitialValues) {
    AppContext c;
    EXPECT_EQ(c.activeWindow, -1);
    EXPECT_EQ(c.pendingPalette, 100);
    EXPECT_EQ(c.pendingItem, 0);
    // Slots count from 1 to 24, and -1 stands for no window.
    for (int16_t slot = 1; slot <= 24; ++slot) {
        EXPECT_EQ(c.GetWindowInSlot(slot), -1);
        EXPECT_EQ(c.IsWindowSlotChecked(slot), 0);
    }
    ASSERT_NE(c.clipboard, nullptr);
    EXPECT_EQ(c.defaultTextStyle.pixelHeight, 12);
    EXPECT_EQ(c.defaultTextStyle.height, 5.0f);
    EXPECT_EQ(c.editTextStyle.pixelHeight, 10);
    EXPECT_EQ(c.pasteX, -1);
    // An exact comparison with a double: a float member would fail it, as 0.8 has no exact binary
    // form and rounds differently in the two types.
    EXPECT_EQ(c.perspectiveDistance, 0.8);
    EXPECT_EQ(gRunState.errorCode, 0);
    EXPECT_EQ(c.errorLog, nullptr);
    RGB8 pen, fill;
    c.GetPenColor(&pen);
    c.GetFillColor(&fill);
    EXPECT_EQ(pen.Equals(fill), 1);
}

TEST_F(AppContextTest, WindowSlotsAndWindowMenu) {
    // The check marks are made in the Window menu, 138, so the bars must exist before any slot is
    // checked.
    Menu_CreateMenuBars();
    AppContext c;
    // 0 and 25 lie just outside the valid slots and give the same -1 as an empty one.
    EXPECT_EQ(c.GetWindowInSlot(0), -1);
    EXPECT_EQ(c.GetWindowInSlot(25), -1);
    c.SetWindowInSlot(4, 77);
    c.SetWindowInSlot(9, 77);
    // With one window in two slots the lower slot is found. An unknown window gives 0, which
    // cannot be mistaken for a slot because they start at 1.
    EXPECT_EQ(c.FindWindowSlot(77), 4);
    EXPECT_EQ(c.FindWindowSlot(78), 0);

    // Any value but 0 counts as checked: 5 goes in and 1 is read back.
    EXPECT_EQ(c.SetWindowSlotChecked(4, 5), 1);
    EXPECT_EQ(c.IsWindowSlotChecked(4), 1);
    EXPECT_TRUE(qenMenuBar::IsItemChecked(138, 4));
    EXPECT_EQ(c.UncheckWindowSlot(4), 1);
    EXPECT_FALSE(qenMenuBar::IsItemChecked(138, 4));
    // Slots without a Window-menu item mark nothing, neither the item of that number nor the
    // entry at that position.
    qenMenu* windows = gMainMenuBar->FindMenu(138);
    ASSERT_NE(windows, nullptr);
    for (int16_t slot : {11, 23, 24}) {
        EXPECT_EQ(c.SetWindowSlotChecked(slot, 1), 1);
        // The array counts from 0, so slot 24 is kept at index 23. The state is stored even though
        // the menu has no item to mark.
        EXPECT_EQ(c.slotChecked[slot - 1], 1);
    }
    // MF_BYPOSITION counts from 0, hence position - 1.
    for (int16_t position = 1; position <= windows->GetCount(); ++position)
        EXPECT_FALSE(w32::GetMenuState(windows->GetNativeMenu(), position - 1, w32::MF_BYPOSITION) &
                     w32::MF_CHECKED)
            << position;
    Menu_DeleteMenuBars();
    EXPECT_EQ(c.SetWindowSlotChecked(0, 1), 0);
    EXPECT_EQ(c.SetWindowSlotChecked(25, 1), 0);
    // A slot whose window id is 0 never counts as checked.
    c.SetWindowInSlot(11, 0);
    EXPECT_EQ(c.IsWindowSlotChecked(11), 0);
}

TEST_F(AppContextTest, PenAndFillColoursAndTheirPopUps) {
    NamedColorTable_Create();  // red is slot 2
    AppContext c;
    // Two shown colour pop-ups in the palette table (no windows here).
    PopUpClass penPopUp(3, POPUP_CUSTOM, 0, 0, 0, 0), fillPopUp(3, POPUP_CUSTOM, 0, 0, 0, 0);
    // The menu id ties a pop-up to its colour: 251 follows the pen and 250 the fill.
    for (auto [popUp, menuId] : {std::pair{&penPopUp, int16_t(251)}, std::pair{&fillPopUp, int16_t(250)}}) {
        popUp->SetGrid(3, 1, 10, 10);  // black, white, red
        for (int i = 0; i < 3; ++i)
            popUp->AddCustomItem();
        popUp->SetMenuId(menuId);
        popUp->Shown = 1;
        ASSERT_GE(PopUpTable_Register(popUp), 0);
    }
    penPopUp.SetCurrentItem(0);
    // A value other than 0, so that the checks below can tell whether setting a colour resets the
    // style.
    gEntityDefaults.pen.styleIndex = 3;

    // Setting the colour already in use returns 0 and changes nothing: no redraw, and the pen
    // keeps its style.
    EXPECT_EQ(c.SetPenColor(gEntityDefaults.pen.GetColor()), 0);
    EXPECT_EQ(penPopUp.DrawCount(), 0);
    EXPECT_EQ(gEntityDefaults.pen.styleIndex, 3);

    // Only an exact named colour moves the pop-up's cell.
    EXPECT_EQ(c.SetPenColor(RGB8(254, 1, 0)), 1);
    EXPECT_EQ(penPopUp.GetCurrentItem(), 0);
    EXPECT_EQ(penPopUp.DrawCount(), 0);
    EXPECT_EQ(gEntityDefaults.pen.styleIndex, 0);
    EXPECT_EQ(c.SetPenColor(RGB8(255, 0, 0)), 1);
    // Red is the third cell, index 2; moving to it costs exactly one redraw.
    EXPECT_EQ(penPopUp.GetCurrentItem(), 2);
    EXPECT_EQ(penPopUp.DrawCount(), 1);

    EXPECT_EQ(c.SetFillColor(RGB8(255, 0, 0)), 1);
    EXPECT_EQ(fillPopUp.GetCurrentItem(), 2);
    EXPECT_EQ(c.SetFillColor(RGB8(255, 0, 0)), 0);
    // A colour without a name leaves the pop-up alone.
    EXPECT_EQ(c.SetPenColor(RGB8(10, 200, 30)), 1);
    EXPECT_EQ(penPopUp.GetCurrentItem(), 2);
    EXPECT_EQ(c.SetDimPenColor(RGB8(1, 2, 3)), 1);
    RGB8 dim;
    c.GetDimPenColor(&dim);
    EXPECT_EQ(dim.Equals(RGB8(1, 2, 3)), 1);
    // The table holds pointers to these two locals, so they must leave it before the test ends.
    PopUpTable_Unregister(&penPopUp);
    PopUpTable_Unregister(&fillPopUp);
}

int16_t g_lastHookArg = 0;
// Returns 42 because a hook that is not set yields 0, and stores its argument to show that it was
// passed on.
int16_t Hook(int16_t a) {
    g_lastHookArg = a;
    return 42;
}
// The sum shows that all three arguments arrive: 130 + 19 + 1 = 150.
int16_t MenuHook(int32_t m, int32_t i, int32_t f) { return static_cast<int16_t>(m + i + f); }

TEST_F(AppContextTest, HooksAreCalledOnlyWhenSet) {
    AppContext c;
    EXPECT_EQ(c.CallCallback1(1), 0);
    EXPECT_EQ(c.CallEventHook(1), 0);
    EXPECT_EQ(c.CallCallback4(1, 2, 3), 0);
    c.SetCallback2(Hook);
    EXPECT_EQ(c.CallEventHook(7), 42);
    EXPECT_EQ(g_lastHookArg, 7);
    c.SetCallback4(MenuHook);
    EXPECT_EQ(c.CallCallback4(130, 19, 1), 150);
    c.SetCallback7(Hook);
    EXPECT_EQ(c.GetCallback7(), &Hook);
    c.SetCallback2(nullptr);
    // Setting a null hook removes it, and the call gives 0 again without reaching Hook.
    EXPECT_EQ(c.CallEventHook(7), 0);
}

TEST_F(AppContextTest, TextDefaultsFromPreferences) {
    AppContext c;
    // Nothing has been written to the preferences yet, so this shows the built-in fallbacks.
    c.LoadTextDefaults();
    EXPECT_STREQ(GetFontNameById(c.GetTextFontId()), "Arial");
    EXPECT_EQ(c.GetTextHeight(1.0), 1.0);  // 5 % of no view is 1.0

    const int16_t courier = FONT_AddFace("Courier New");
    {
        // The inner block ends the IniFile's life before the defaults are read again.
        IniFile factory(Path(2));
        factory.SetString("DefaultText", "TextFontType", "Courier New");
        factory.SetINT16("DefaultText", "TextFontStyle", 3);
        factory.SetFLOAT("DefaultText", "TextFontHeight", -2.5f);
    }
    c.LoadTextDefaults();
    EXPECT_EQ(c.GetTextFontId(), courier);
    EXPECT_EQ(c.GetTextFlags(), 3);
    // A negative stored height is a size that grows with the scale: -2.5 at a scale of 2.0 gives
    // 2.5 * 2.0 = 5.0.
    EXPECT_FLOAT_EQ(c.GetTextHeight(2.0), 5.0f);
    // Face names compare byte for byte: another case is a face that is not installed.
    {
        IniFile factory(Path(2));
        factory.SetString("DefaultText", "TextFontType", "courier new");
    }
    c.LoadTextDefaults();
    // Arial again, and not the Courier New loaded before: a face that is not found falls back to
    // the default instead of keeping the last one.
    EXPECT_STREQ(GetFontNameById(c.GetTextFontId()), "Arial");
}

TEST_F(AppContextTest, TextSettersWriteTheUserFileNotTheFactoryFile) {
    {
        IniFile factory(Path(2));
        factory.SetFLOAT("DefaultText", "TextFontHeight", 4.0f);
    }
    ResetIniFileDocuments();
    // Kept as raw bytes, so that any rewriting of the factory file shows, even one that leaves its
    // values alone.
    const std::string factoryBefore = zdtest::ReadFileBytes(Path(2));
    const int16_t courier = FONT_AddFace("Courier New");
    {
        AppContext c;
        EXPECT_EQ(c.SetTextFont(courier), 1);
        EXPECT_EQ(c.SetTextFlags(2), 1);
        // A height of -6.0 given at scale 2.0 is kept as 6.0 / 2.0 = 3.0 for scale 1.0, and 3.0 is
        // also what the user's file holds.
        EXPECT_EQ(c.SetTextHeightD(-6.0, 2.0), 1);
        EXPECT_DOUBLE_EQ(c.GetTextHeight(1.0), 3.0);
    }
    ResetIniFileDocuments();
    EXPECT_EQ(zdtest::ReadFileBytes(Path(2)), factoryBefore);
    {
        IniFile user(Path(0), false);
        EXPECT_EQ(user.GetString("DefaultText", "TextFontType", std::string()), "Courier New");
        EXPECT_EQ(user.GetINT16("DefaultText", "TextFontStyle", 0), 2);
        EXPECT_DOUBLE_EQ(user.GetDFLOAT("DefaultText", "TextFontHeight", 0), 3.0);
    }
    // The user's values win over the factory's when the defaults are read again.
    AppContext fresh;
    // The factory file still says 4.0, so reading 3.0 proves which of the two files wins.
    fresh.LoadTextDefaults();
    EXPECT_EQ(fresh.GetTextFontId(), courier);
    EXPECT_DOUBLE_EQ(fresh.GetTextHeight(1.0), 3.0);
}

TEST_F(AppContextTest, ErrorLogIsCreatedEmptyInTheTempFolder) {
    std::string path;
    FILE_GetTempFilePath(path, "VORNErr.log");
    // Old content is put there first; otherwise the size of 0 could not show that opening the log
    // empties an existing file.
    ASSERT_TRUE(zdtest::WriteFileBytes(path, "old"));
    {
        // The context is destroyed before the file's size is looked at.
        AppContext c;
        c.OpenErrorLog();
        ASSERT_NE(c.errorLog, nullptr);
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(AppContextTest, SupportMailBodyStopsAtFirstMissingLine) {
    IniFile f(Path(33));
    f.SetString("Ticket", "EMailAddress", "help@example.org");
    f.SetString("Ticket", "TicketSubject", "Crash");
    f.SetString("Ticket", "str1", "first");
    // str2 is left out on purpose: reading stops at that gap, so "third" never reaches the body.
    f.SetString("Ticket", "str3", "third");
    const SupportMailRecord r = SupportMail_Read(f, "Ticket");
    EXPECT_EQ(r.texts[0], "help@example.org");
    EXPECT_EQ(r.texts[1], "Crash");
    // %0A is the percent-encoded line feed, added after each line that is read.
    EXPECT_EQ(r.texts[2], "first%0A");
    // An absent section gives empty texts, without even a line end in the body.
    const SupportMailRecord none = SupportMail_Read(f, "Missing");
    EXPECT_TRUE(none.texts[0].empty());
    EXPECT_TRUE(none.texts[2].empty());
}

}  // namespace
