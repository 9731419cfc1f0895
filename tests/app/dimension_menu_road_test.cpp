// The road of the Dimension menu in the running program on the headless host: two horizontal
// dimensions, both selected; Dimension > Text Placement > Over, Dimension > Arrowheads > the
// third picture and Dimension > Color > the second move their texts, change their arrows and
// colour, with the check marks following; Edit > Undo three times gives the first picture back;
// with nothing selected Dimension > Linear Precision > one decimal, then Smart Dimension on a
// line 4.37 long shows "4.4". tests/app/real_dimension_menu_road.sh takes a Dimension submenu
// in the real program under Xvfb; ZD_DIMMENU_REAL_GRAB names its grab of the opened submenu,
// compared here with the headless one, and ZD_ROAD_PICTURES=folder writes the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "dimcmds/dim_menu_ids.h"
#include "dimcmds/dim_tool_popup.h"
#include "dimcmds/smart_dim_tool.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dimen_class.h"
#include "document/menu_host.h"
#include "document/undo/undo_list.h"
#include "entities/text_class.h"
#include "menus/menu_bar.h"
#include "menus/menu_states.h"
#include "platform/w32/controls.h"
#include "select/palette_tools.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class DimensionMenuRoad : public RealRoad {
protected:
    void SetUp() override {
        RealRoad::SetUp();
        // The texts are in the stroke font, whose glyphs the program ships.
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(zdtest::SourceDir() + "/data/Environ/plotter.txt",
                                   Tree("Environ/plotter.txt"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static std::vector<DimenClass*> Dimensions() { return Live<DimenClass>(); }
    // The screen rectangle of a dimension's text box in the model window.
    static RECT TextRect(DimenClass* d) {
        Pt3D box[5];
        RECT r{1 << 20, 1 << 20, -1, -1};
        if (!d->GetTextBoxExtents(0, box))
            return r;
        for (const Pt3D& p : box) {
            const POINT at = PixelOf(p);
            r.left = std::min<LONG>(r.left, at.x);
            r.top = std::min<LONG>(r.top, at.y);
            r.right = std::max<LONG>(r.right, at.x + 1);
            r.bottom = std::max<LONG>(r.bottom, at.y + 1);
        }
        return r;
    }
    // Pixels of the rectangle near the colour.
    static int CountNear(const plat::Image& img, const RECT& r, uint32_t argb, int tolerance) {
        int n = 0;
        for (int y = std::max<int>(0, r.top); y < std::min<int>(img.Height(), r.bottom); ++y)
            for (int x = std::max<int>(0, r.left); x < std::min<int>(img.Width(), r.right); ++x)
                n += road::Near(img.Pixel(x, y), argb, tolerance) ? 1 : 0;
        return n;
    }
    static std::string Shown(DimenClass* d) {
        TextClass* main = d->GetPart(kDimPartMain);
        return main ? main->text : "";
    }
    static bool Checked(int menu, int item) { return Menus().IsItemChecked(menu, item); }
    // Whether the Dimension menu's title in the main bar can be chosen.
    static bool TitleEnabled() {
        const qenMenu* root = gMainMenuBar->GetMenuList();
        for (int p = 1; p <= root->GetCount(); ++p)
            if (const qenMenu* m = root->GetSubMenuAt(p); m && m->GetBaseId() == kDimMenu * 256)
                return (GetMenuState(root->GetNativeMenu(), static_cast<UINT>(p - 1),
                                     MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0;
        return false;
    }
};

TEST_F(DimensionMenuRoad, SubmenusChangeTheSelectedDimensionsOrTheDefaults) {
    InstallLanguage();
    std::vector<DimenClass*> dims;
    std::vector<Pt3D> textsBefore;
    plat::Image first;
    int32_t undoBefore = 0;
    WhenStarted([&] {
        for (double y : {0.5, -1.5}) {
            const Pt3D ab[2] = {Pt3D(-3, y, 0), Pt3D(1, y, 0)};
            ASSERT_NE(NewLinearDimension(kDimHorizontal, false, ab, 2, 0.0), nullptr);
        }
        dims = Dimensions();
        ASSERT_EQ(dims.size(), 2u);
        undoBefore = DocUndo()->CountUndo();
        // The first picture with nothing selected (a new dimension is).
        gSelect->DeselectAll(1);
        MoveAt(window_, 5, 5);
        driver().OnIdle([&] {
            first = ui::SnapshotClient(window_);
            SavePicture(first, "dimension_menu_road-first.png");
            for (DimenClass* d : dims) {
                Pt3D p;
                d->GetPts(&p, 2);
                textsBefore.push_back(p);
                EXPECT_EQ(d->GetTextPlacement(), DimDefaults().TextPlacement);
                d->SetHighlighted(1);
                d->Draw(1);
            }
            Select_SelectHighlighted();
            UpdateEditMenus(1);
            EXPECT_TRUE(Checked(kDimPlacementMenu, DimDefaults().TextPlacement));
        });
        driver().Menu(Cmd(kDimPlacementMenu, kDimTextOver));
        driver().Menu(Cmd(kDimArrowMenu, 3));
        driver().Menu(Cmd(kDimColourMenu, 2));
        driver().OnIdle([&] {
            EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 3) << "one step per choice";
            EXPECT_TRUE(Checked(kDimPlacementMenu, kDimTextOver));
            EXPECT_TRUE(Checked(kDimArrowMenu, 3));
            EXPECT_TRUE(Checked(kDimColourMenu, 2));
            // Deselected, they show their own colour.
            gSelect->DeselectAll(1);
            UpdateEditMenus(1);
            EXPECT_FALSE(Checked(kDimColourMenu, 2)) << "the defaults' colour";
        });
        MoveAt(window_, 6, 6);
        driver().OnIdle([&] {
            const plat::Image changed = ui::SnapshotClient(window_);
            SavePicture(changed, "dimension_menu_road-changed.png");
            const uint32_t white = 0xFFFFFFFFu;
            for (size_t i = 0; i < dims.size(); ++i) {
                DimenClass* d = dims[i];
                EXPECT_EQ(d->GetTextPlacement(), kDimTextOver);
                EXPECT_EQ(d->GetArrowType(), 3);
                Pt3D p;
                d->GetPts(&p, 2);
                EXPECT_GT(CountNear(changed, TextRect(d), white, 40), 5) << "the text is white";
                EXPECT_GT(ChangedAround(first, changed, PixelOf(d->DimLinePts[0]), 3), 2)
                    << "the arrow changed";
            }
        });
        for (int k = 0; k < 3; ++k)
            driver().Menu(Cmd(130, 1));
        MoveAt(window_, 5, 5);
        driver().OnIdle([&] {
            const plat::Image undone = ui::SnapshotClient(window_);
            SavePicture(undone, "dimension_menu_road-undone.png");
            EXPECT_EQ(ui::CompareImagesWithin(undone, first, 8, 20), "");
            for (size_t i = 0; i < dims.size(); ++i) {
                Pt3D p;
                dims[i]->GetPts(&p, 2);
                EXPECT_LT((p - textsBefore[i]).Length(), 1e-9);
                EXPECT_NE(dims[i]->GetArrowType(), 3);
            }
            gSelect->DeselectAll(1);
            UpdateEditMenus(1);
            EXPECT_TRUE(Checked(kDimLinearMenu, DimDefaults().Decimals + 1));
            auto* line = new LineClass(Pt3D(-3, 1.6, 0), Pt3D(1.37, 1.6, 0));
            DocEntities()->Add(line);
            line->Changed();
            line->Draw(1);
        });
        driver().Menu(Cmd(kDimLinearMenu, 2));
        driver().OnIdle([] {
            EXPECT_EQ(DimDefaults().Decimals, 1);
            EXPECT_TRUE(Checked(kDimLinearMenu, 2));
        });
        PopUpClass* tools = PopUp_MainToolPalette();
        ASSERT_NE(tools, nullptr);
        const POINT cell = ItemOnScreen(tools, 8);
        driver().Advance(1000);
        ChooseAt(tools_, cell, POINT{cell.x + 32, cell.y});
        ClickOn(Pt3D(-1, 1.6, 0), "on the line");
        const POINT above = ScreenOf(Pt3D(-1, 2.2, 0));
        for (int k = 8; k >= 0; k -= 2)
            MoveAt(window_, above.x + k, above.y + k);
        ClickAt(window_, above.x, above.y);
        MoveAt(window_, above.x + 200, above.y + 150);
        driver().OnIdle([&] {
            const std::vector<DimenClass*> now = Dimensions();
            ASSERT_EQ(now.size(), 3u);
            EXPECT_NEAR(now[2]->MeasureValue(), 4.37, 1e-9);
            EXPECT_EQ(Shown(now[2]), "4.4");
            SavePicture(ui::SnapshotClient(window_), "dimension_menu_road-smart.png");
            // The line alone selected greys the Dimension menu's title.
            gSelect->DeselectAll(1);
            const std::vector<EntData*> lines = Live(QEN_LINE);
            ASSERT_EQ(lines.size(), 1u);
            lines[0]->SetHighlighted(1);
            Select_SelectHighlighted();
            UpdateEditMenus(1);
            EXPECT_FALSE(TitleEnabled());
            gSelect->DeselectAll(1);
            UpdateEditMenus(1);
            EXPECT_TRUE(TitleEnabled());
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
