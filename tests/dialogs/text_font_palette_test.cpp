// The text font palette: made and shown once, its font list from the font table, the menus'
// style shown in its controls only while it is open, and its choices sent as the Text menu's
// commands.
#include <utility>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "dialogs/palette_dialogs.h"
#include "dialogs/snap_filters_dlg.h"
#include "dialogs/text_font_palette.h"
#include "display/view_tools_fixture.h"
#include "document/selection/select_set.h"
#include "entities/font_table.h"
#include "menus/menu_items.h"
#include "shell/program_flags.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

// The menu commands the palette runs.
class RecordedCommands : public MenuCommands {
public:
    void Run(int16_t menuId, int16_t item) override { runs.emplace_back(menuId, item); }
    std::vector<std::pair<int16_t, int16_t>> runs;
};

class TextFontPaletteTest : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        FONT_ResetFaces();
        FONT_GetTable().AddFont("Courier", 3, 1, 0);
        before_ = Menu_InstallCommands(&commands);
        selection_ = new SelectSet();
    }
    void TearDown() override {
        SelectFontDlg_Create(nullptr);
        SelectDimFontDlg_Create(nullptr);
        Menu_InstallCommands(before_);
        delete selection_;
        FONT_ResetFaces();
        ViewToolsTest::TearDown();
    }
    static qenDropDownControl* List(int32_t id) {
        return dynamic_cast<qenDropDownControl*>(SelectFontDlg_Palette()->FindControl(id));
    }
    static int32_t Selected(int32_t id) {
        int32_t data = -1;
        return List(id)->GetSelData(&data, nullptr) ? data : -1;
    }
    static std::vector<int16_t> Checks() {
        std::vector<int16_t> out;
        for (int i = 0; i < 4; ++i)
            out.push_back(dynamic_cast<qenCheckBtnControl*>(SelectFontDlg_Palette()->FindControl(
                                                                qenTextFontDlgC::kFirstStyleBox + i))
                              ->IsChecked());
        return out;
    }
    RecordedCommands commands;
    SelectSet* selection_ = nullptr;

private:
    MenuCommands* before_ = nullptr;
};

TEST_F(TextFontPaletteTest, ItFollowsTheMenusWhileOpenAndSendsItsChoicesAsCommands) {
    SelectFontDlg_Command(1, 2);  // nothing to show yet
    EXPECT_EQ(SelectFontDlg_Palette(), nullptr);
    SelectFontDlg_Create(selection_);
    qenTextFontDlgC* palette = SelectFontDlg_Palette();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->IsOpen());
    SelectFontDlg_Create(selection_);
    EXPECT_EQ(SelectFontDlg_Palette(), palette) << "one palette";
    int16_t fonts = 0;
    List(qenTextFontDlgC::kFontList)->GetItemCount(&fonts);
    EXPECT_EQ(fonts, FontTable_Count() - 1) << "every font but the interface font";

    SelectFontDlg_Command(1, 3);
    EXPECT_EQ(Selected(qenTextFontDlgC::kFontList), 3);
    SelectFontDlg_Command(2, 7);
    EXPECT_EQ(Selected(qenTextFontDlgC::kSizeList), 7);
    SelectFontDlg_Command(2, 0);
    EXPECT_EQ(Selected(qenTextFontDlgC::kSizeList), -1) << "no point size";
    SelectFontDlg_Command(3, kTextBold | kTextUnderline);
    EXPECT_EQ(Checks(), (std::vector<int16_t>{0, 1, 0, 1}));
    SelectFontDlg_Command(3, 0);
    EXPECT_EQ(Checks(), (std::vector<int16_t>{1, 0, 0, 0}));
    EXPECT_TRUE(commands.runs.empty()) << "showing runs nothing";

    // The user's choices.
    List(qenTextFontDlgC::kFontList)->SetSelection(0);  // the stroke font, index 1
    qenEvent fontChosen(kEvSelChange, kEvGroupList, palette->FindControl(qenTextFontDlgC::kFontList));
    palette->HandleItem(qenTextFontDlgC::kFontList, &fontChosen);
    List(qenTextFontDlgC::kSizeList)->SetSelection(8);  // 48 points
    qenEvent sizeChosen(kEvSelChange, kEvGroupList, palette->FindControl(qenTextFontDlgC::kSizeList));
    palette->HandleItem(qenTextFontDlgC::kSizeList, &sizeChosen);
    qenEventCheckBtn italic(kEvCheckClicked,
                            palette->FindControl(qenTextFontDlgC::kFirstStyleBox + 2));
    palette->HandleItem(qenTextFontDlgC::kFirstStyleBox + 2, &italic);
    EXPECT_EQ(commands.runs, (std::vector<std::pair<int16_t, int16_t>>{{144, 1}, {156, 9}, {146, 3}}));

    palette->Hide();
    SelectFontDlg_Command(1, 3);
    EXPECT_EQ(Selected(qenTextFontDlgC::kFontList), 1) << "not followed while hidden";
    SelectFontDlg_Create(nullptr);
    EXPECT_EQ(SelectFontDlg_Palette(), nullptr);
}

// The dimension font palette is a palette of its own that runs the Dimension menu's font, size
// and style commands and follows SelectDimFontDlg_Command, not the text palette's.
TEST_F(TextFontPaletteTest, TheDimensionPaletteSendsTheDimensionMenusCommands) {
    SelectDimFontDlg_Create(selection_);
    qenTextFontDlgC* palette = SelectDimFontDlg_Palette();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->IsOpen());
    EXPECT_EQ(SelectFontDlg_Palette(), nullptr) << "the text palette is another one";
    auto list = [palette](int32_t id) {
        return dynamic_cast<qenDropDownControl*>(palette->FindControl(id));
    };
    SelectDimFontDlg_Command(2, 7);
    int32_t data = -1;
    ASSERT_TRUE(list(qenTextFontDlgC::kSizeList)->GetSelData(&data, nullptr));
    EXPECT_EQ(data, 7);
    SelectFontDlg_Command(2, 3);  // the text palette's command does not reach it
    ASSERT_TRUE(list(qenTextFontDlgC::kSizeList)->GetSelData(&data, nullptr));
    EXPECT_EQ(data, 7);

    list(qenTextFontDlgC::kFontList)->SetSelection(0);
    qenEvent fontChosen(kEvSelChange, kEvGroupList, palette->FindControl(qenTextFontDlgC::kFontList));
    palette->HandleItem(qenTextFontDlgC::kFontList, &fontChosen);
    list(qenTextFontDlgC::kSizeList)->SetSelection(8);
    qenEvent sizeChosen(kEvSelChange, kEvGroupList, palette->FindControl(qenTextFontDlgC::kSizeList));
    palette->HandleItem(qenTextFontDlgC::kSizeList, &sizeChosen);
    qenEventCheckBtn bold(kEvCheckClicked, palette->FindControl(qenTextFontDlgC::kFirstStyleBox + 1));
    palette->HandleItem(qenTextFontDlgC::kFirstStyleBox + 1, &bold);
    EXPECT_EQ(commands.runs, (std::vector<std::pair<int16_t, int16_t>>{{178, 1}, {179, 9}, {180, 2}}));
    SelectDimFontDlg_Create(nullptr);
    EXPECT_EQ(SelectDimFontDlg_Palette(), nullptr);
}

TEST_F(TextFontPaletteTest, ItsStartUpSettingRecordsWhetherItWasShownAndBringsItBack) {
    std::string path;
    FILE_GetIniFilePath(path, 2, 1);
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(path.rfind(FILE_GetUserRoot(), 0), 0u) << path;
    // Never shown: the quit records FALSE and the next start leaves it closed.
    SelectFontDlg_Command(kFontPaletteWriteStartup, 0);
    EXPECT_FALSE(IniFile(path, false).GetBOOL("SelectFontDlg", "DisplayAtStartup", true));
    gBreakFlag = 0;
    SelectFontDlg_Command(kFontPaletteReadStartup, 0);
    EXPECT_EQ(SelectFontDlg_Palette(), nullptr);
    EXPECT_EQ(gBreakFlag, 0);
    // Shown at the quit: the next start opens it and raises the break flag.
    SelectFontDlg_Create(selection_);
    SelectFontDlg_Command(kFontPaletteWriteStartup, 0);
    ResetIniFileDocuments();
    EXPECT_TRUE(IniFile(path, false).GetBOOL("SelectFontDlg", "DisplayAtStartup", false));
    SelectFontDlg_Create(nullptr);
    ASSERT_EQ(SelectFontDlg_Palette(), nullptr);
    SelectSet* const before = gSelect;
    gSelect = selection_;  // the program's selection list
    SelectFontDlg_Command(kFontPaletteReadStartup, 0);
    gSelect = before;
    ASSERT_NE(SelectFontDlg_Palette(), nullptr);
    EXPECT_TRUE(SelectFontDlg_Palette()->IsOpen());
    EXPECT_EQ(gBreakFlag, 1);
    gBreakFlag = 0;

    // The quit records every modeless palette's setting; the palettes not built yet are never
    // shown, and their settings read at the next start show nothing.
    ModelessPalettes_StartupSettings(0);
    ResetIniFileDocuments();
    IniFile ini(path, false);
    EXPECT_TRUE(ini.GetBOOL("SelectFontDlg", "DisplayAtStartup", false));
    EXPECT_FALSE(ini.GetBOOL("SnapFiltersDlg", "DisplayAtStartup", true));
    for (const char* section :
         {"SelectMaskDlg", "SelectDimFontDlg", "Edit Object", "EquationsDlg", "Render Library"})
        EXPECT_FALSE(ini.GetBOOL(section, "DisplayAtStartup", true)) << section;
    SelectFontDlg_Create(nullptr);
    gSelect = selection_;
    ModelessPalettes_StartupSettings(1);
    gSelect = before;
    EXPECT_NE(SelectFontDlg_Palette(), nullptr);
    EXPECT_EQ(DraftAsstFilters_Palette(), nullptr);
    gBreakFlag = 0;
}

}  // namespace
}  // namespace zdtest
