// The BOM palette's choice of a template, its rows while the BOM folder holds none, the
// selection it follows while hidden, and the reset of its placement.
#include <filesystem>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "curves/line_class.h"
#include "dialogs/palettes/bom_palette.h"
#include "display/view_tools_fixture.h"
#include "document/selection/select_set.h"
#include "drafting/bom_attribute.h"
#include "platform/w32/user.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"

namespace zdtest {
namespace {

class BomPaletteTest : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        if (!gSelect)
            Select_Create();
        folder_ = _QueryAppFolderPath(26);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        AttBomDlg_Command(0);
        ViewToolsTest::TearDown();
    }
    // A template file: its name, then one "field, kind" line a field.
    void Template(const std::string& file, const std::string& name) {
        ASSERT_TRUE(WriteFileBytes(folder_ + "/" + file, name + "\nPart, string\nCount, qty\n"));
    }
    static bool Shown(int32_t id) {
        qenControl* c = AttBomDlg_Palette()->FindControl(id);
        return c && w32::IsWindowVisible(c->GetSysObj());
    }
    std::string folder_;
};

TEST_F(BomPaletteTest, WithoutAStandardTemplateTheSecondOrTheOnlyOneIsChosen) {
    struct Case {
        std::vector<std::string> names;
        const char* chosen;
    };
    const Case cases[] = {
        {{"Alpha"}, "Alpha"},
        {{"Alpha", "Beta", "Gamma"}, "Beta"},
        {{"Alpha", "My Standard", "Gamma"}, "My Standard"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        for (size_t i = 0; i < c.names.size(); ++i)
            Template("t" + std::to_string(i) + ".txt", c.names[i]);
        AttBomDlg_Command(1);
        ASSERT_NE(AttBomDlg_Palette(), nullptr);
        ASSERT_NE(AttBomDlg_Palette()->ChosenTemplate(), nullptr) << c.chosen;
        EXPECT_EQ(AttBomDlg_Palette()->ChosenTemplate()->Name, c.chosen);
        EXPECT_TRUE(Shown(qenAttBomDlgC::kFirstValue + 1));
        EXPECT_FALSE(Shown(qenAttBomDlgC::kFirstValue + 2));
        AttBomDlg_Command(0);
    }
}

TEST_F(BomPaletteTest, WithoutTemplatesASelectionChangeShowsNoRows) {
    Template("parts.txt", "Parts");
    std::unique_ptr<AttributeClass> parts(BOM_ReadTemplateFile((folder_ + "/parts.txt").c_str()));
    ASSERT_NE(parts, nullptr);
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DocEntities()->Add(line);
    ASSERT_NE(BOM_AttachTemplate(line, *parts), nullptr);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    AttBomDlg_Command(1);
    ASSERT_NE(AttBomDlg_Palette(), nullptr);
    EXPECT_EQ(AttBomDlg_Palette()->ChosenTemplate(), nullptr);
    gSelect->SelectEntity(line);
    AttBomDlg_Refresh();
    for (int32_t row = 0; row < qenAttBomDlgC::kRows; ++row)
        EXPECT_FALSE(Shown(qenAttBomDlgC::kFirstValue + row)) << row;
    gSelect->DeselectAll(1);
}

TEST_F(BomPaletteTest, AHiddenPaletteStillFollowsTheSelection) {
    Template("a.txt", "Alpha");
    Template("b.txt", "Beta");
    Template("c.txt", "Gamma");
    std::unique_ptr<AttributeClass> gamma(BOM_ReadTemplateFile((folder_ + "/c.txt").c_str()));
    ASSERT_NE(gamma, nullptr);
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DocEntities()->Add(line);
    ASSERT_NE(BOM_AttachTemplate(line, *gamma), nullptr);
    AttBomDlg_Refresh();  // no palette yet: nothing happens
    AttBomDlg_Command(1);
    qenAttBomDlgC* palette = AttBomDlg_Palette();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->ChosenTemplate()->Name, "Beta");
    AttBomDlg_Command(-1);
    ASSERT_FALSE(palette->IsOpen());
    gSelect->SelectEntity(line);
    AttBomDlg_Refresh();
    ASSERT_NE(palette->ChosenTemplate(), nullptr);
    EXPECT_EQ(palette->ChosenTemplate()->Name, "Gamma") << "the selected part's template, while hidden";
    gSelect->DeselectAll(1);
}

// A selection without an attribute shows the chosen template with its values cleared, not what
// was typed into it before; a part's own attribute shows its values.
TEST_F(BomPaletteTest, APartWithoutAnAttributeShowsTheTemplateWithItsValuesCleared) {
    Template("a.txt", "Alpha");
    Template("b.txt", "Beta");
    std::unique_ptr<AttributeClass> beta(BOM_ReadTemplateFile((folder_ + "/b.txt").c_str()));
    ASSERT_NE(beta, nullptr);
    beta->Fields[0].text = "P-7";
    auto* tagged = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* plain = new LineClass(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    DocEntities()->Add(tagged);
    DocEntities()->Add(plain);
    ASSERT_NE(BOM_AttachTemplate(tagged, *beta), nullptr);
    AttBomDlg_Command(1);
    qenAttBomDlgC* palette = AttBomDlg_Palette();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->ChosenTemplate()->Name, "Beta");
    const auto cell = [&] {
        char text[64] = "";
        palette->GetItemText(qenAttBomDlgC::kFirstValue, text, sizeof text);
        return std::string(text);
    };
    palette->SetItemText(qenAttBomDlgC::kFirstValue, "typed before");
    palette->ReadRows();
    ASSERT_EQ(palette->ChosenTemplate()->Fields[0].text, "typed before");
    gSelect->SelectEntity(tagged);
    AttBomDlg_Refresh();
    EXPECT_EQ(cell(), "P-7") << "the part's own attribute";
    gSelect->DeselectAll(1);
    gSelect->SelectEntity(plain);
    AttBomDlg_Refresh();
    EXPECT_EQ(cell(), "") << "a part without an attribute: the template, cleared";
    EXPECT_EQ(palette->ChosenTemplate()->Fields[0].text, "");
    EXPECT_TRUE(Shown(qenAttBomDlgC::kFirstValue + 1));
    gSelect->DeselectAll(1);
}

// The reset undoes a collapse where the palette stands; it reads no stored place again.
TEST_F(BomPaletteTest, ResettingThePlacementUndoesTheCollapseWhereThePaletteStands) {
    Template("parts.txt", "Parts");
    AttBomDlg_ResetPlacement(1);  // nothing to reset yet
    AttBomDlg_Command(1);
    qenAttBomDlgC* palette = AttBomDlg_Palette();
    ASSERT_NE(palette, nullptr);
    const w32::HWND window = palette->GetSysObj();
    auto rect = [window] {
        w32::RECT r{};
        w32::GetWindowRect(window, &r);
        return r;
    };
    w32::RECT home = rect();
    w32::SetWindowPos(window, nullptr, home.left + 200, home.top + 150, 0, 0,
                      w32::SWP_NOSIZE | w32::SWP_NOZORDER | w32::SWP_NOACTIVATE);
    const w32::RECT moved = rect();

    // Moved by the user and collapsed to a strip at the left: back to its full size there.
    palette->collapseAllowed = 1;
    palette->lrCollapseMode = 'L';
    ASSERT_EQ(palette->Collapse(), 1);
    ASSERT_LT(rect().right - rect().left, moved.right - moved.left);
    AttBomDlg_ResetPlacement(1);
    const w32::RECT back = rect();
    EXPECT_EQ(back.left, moved.left) << "where the user put it, not the stored place";
    EXPECT_EQ(back.top, moved.top);
    EXPECT_EQ(back.right - back.left, moved.right - moved.left) << "its full width again";
    EXPECT_EQ(palette->collapsed, 0);
    EXPECT_EQ(palette->lrCollapseMode, 0);
    EXPECT_EQ(palette->Collapse(), 0) << "no collapse mode is left";
    EXPECT_TRUE(palette->IsOpen()) << "kept shown";

    // Half off the screen: brought back inside it.
    w32::SetWindowPos(window, nullptr, -300, -200, 0, 0, w32::SWP_NOSIZE | w32::SWP_NOZORDER | w32::SWP_NOACTIVATE);
    AttBomDlg_ResetPlacement(1);
    EXPECT_GE(rect().left, 0);
    EXPECT_GE(rect().top, 0);

    AttBomDlg_ResetPlacement(0);
    EXPECT_FALSE(palette->IsOpen()) << "hidden";
    EXPECT_EQ(AttBomDlg_Palette(), palette);
}

}  // namespace
}  // namespace zdtest
