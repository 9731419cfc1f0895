// The Design Explorer in the running program on the headless host, opened on a document with
// two lines and a block: Edit > Select All and Window > Design Explorer list the three, last first, with their
// icons and labels; Window > Design Explorer hides the palette and takes its check off, and
// shows it again; a click on the block's node leaves the block alone selected with its edges shown;
// a second click renames it in place; the quit records that it was shown, on its tab.
// ZD_EXPLORER_REAL_GRAB names the real run's screen grab (tests/app/real_design_explorer_road.sh)
// compared with the palette's picture here; ZD_ROAD_PICTURES=folder writes the pictures.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "dialogs/explorer/design_explorer.h"
#include "dialogs/explorer/feature_tree_page.h"
#include "files/doc_save.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "menus/menu_bar.h"
#include "model/gei_entity.h"
#include "toolkit/dialog_class.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

using namespace w32;

class DesignExplorerRoad : public OpenedDocumentRoad {
protected:
    // The tree's pictures from the program's files, as the real program draws them.
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        w32::SetBitmapFolder(SourceDir() + "/data/bitmaps");
    }
    void TearDown() override {
        w32::SetBitmapFolder(std::string());
        OpenedDocumentRoad::TearDown();
    }
    // Two lines and a block, in this order.
    static void WriteDocument(const std::string& path) {
        ASSERT_TRUE(KernelStart());
        Document_CreateActive();
        auto* a = new LineClass(Pt3D(-3, 2, 0), Pt3D(3, 2, 0));
        a->SetName("Upper");
        DocEntities()->Add(a);
        auto* b = new LineClass(Pt3D(-3, -2, 0), Pt3D(3, -2, 0));
        b->SetName("Lower");
        DocEntities()->Add(b);
        auto* solid = new SolidClass();
        solid->SetKind(122);
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(-1, -1, 0), Pt3D(1, 1, 1), &body).ok());
        GEI_SetEntity(solid, body, 1);
        solid->SetName("Block");
        solid->Header.lineStyle.color = RGB8(200, 200, 200);
        DocEntities()->Add(solid);
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        delete gDocument;
        gDocument = nullptr;
    }
    static qenTreeControl* Tree() { return DEFeatTree_Page() ? DEFeatTree_Page()->Tree() : nullptr; }
    static qenTreeItem* Row(int32_t i) { return Tree()->GetTreeData()->GetItemAt(i); }
    // A point on the label of a row, in the tree control's client coordinates.
    static POINT OnLabel(qenTreeItem* item) {
        TreeRect row;
        EXPECT_TRUE(Tree()->GetItemRect(item, &row));
        return POINT{row.left + 60, row.top + 10};
    }
    static std::string DialogsIni() {
        std::string path;
        FILE_GetIniFilePath(path, 2, 1);
        return path;
    }
};

// The document of the real run, written where ZD_EXPLORER_DOC_OUT says.
TEST_F(DesignExplorerRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_EXPLORER_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "only for tests/app/real_design_explorer_road.sh";
    WriteDocument(out);
}

TEST_F(DesignExplorerRoad, TheSelectionIsListedAndANodeSelectsAndRenamesItsEntity) {
    const std::string path = dir.file("explorer.zd");
    WriteDocument(path);
    const char* grab = std::getenv("ZD_EXPLORER_REAL_GRAB");
    WhenStarted([&] {
        driver().Key('A', ui::kCtrl);  // Edit > Select All
        driver().OnIdle([&] { ASSERT_EQ(gSelect->GetCount(), 3); });
        // Window > Design Explorer (Ctrl+L belongs to Layer > Layer Manager, which shows the
        // palette on the layer page).
        driver().Menu(Cmd(138, 16));
        driver().OnIdle([&] {
            ASSERT_NE(DesignExplorer_Palette(), nullptr);
            ASSERT_EQ(DesignExplorer_Palette()->Tabs()->PageMgr()->CurrentPage()->GetId(), kDEFeatureTreePage);
            HWND palette = DesignExplorer_Palette()->GetSysObj();
            EXPECT_TRUE(IsWindowVisible(palette));
            EXPECT_TRUE(qenMenuBar::IsItemChecked(138, 16));
            ASSERT_NE(Tree(), nullptr);
            ASSERT_EQ(Tree()->GetTreeData()->GetCount(), 3);
            // Last in the document first, each with its kind's picture and its link counts.
            EXPECT_EQ(Row(0)->GetFullDisplayText(), "Block [0/0/0]");
            EXPECT_EQ(Row(0)->GetIcon(0), 5022);
            EXPECT_EQ(Row(1)->GetFullDisplayText(), "Lower [0/0/0]");
            EXPECT_EQ(Row(1)->GetIcon(0), 400);
            EXPECT_EQ(Row(2)->GetFullDisplayText(), "Upper [0/0/0]");
            // The rows are painted: the label's row holds dark text pixels.
            const plat::Image shot = ui::Snapshot(palette);
            SavePicture(shot, "explorer_listed.png");
            int dark = 0;
            RECT tree{};
            GetWindowRect(Tree()->GetSysObj(), &tree);
            RECT frame{};
            GetWindowRect(palette, &frame);
            const POINT label = OnLabel(Row(0));
            for (int x = 0; x < 80; ++x)
                for (int y = -5; y < 5; ++y) {
                    const int px = tree.left - frame.left + label.x + x, py = tree.top - frame.top + label.y + y;
                    if (px < shot.Width() && py < shot.Height() && (shot.Pixel(px, py) & 0xFF) < 90)
                        ++dark;
                }
            EXPECT_GT(dark, 10) << "the label is drawn";
        });
        // Window > Design Explorer hides it and takes the check off; again shows it with the
        // same rows.
        driver().Menu(Cmd(138, 16));
        driver().OnIdle([&] {
            EXPECT_FALSE(DesignExplorer_Palette()->IsOpen());
            EXPECT_FALSE(qenMenuBar::IsItemChecked(138, 16));
        });
        driver().Menu(Cmd(138, 16));
        driver().OnIdle([&] {
            ASSERT_TRUE(DesignExplorer_Palette()->IsOpen());
            EXPECT_TRUE(qenMenuBar::IsItemChecked(138, 16));
            ASSERT_EQ(Tree()->GetTreeData()->GetCount(), 3);
            const POINT label = OnLabel(Row(0));
            // The real run clicks here (on a 1280 x 1024 screen).
            POINT onScreen = label;
            ClientToScreen(Tree()->GetSysObj(), &onScreen);
            std::printf("road: the block's label at %ld %ld\n", static_cast<long>(onScreen.x),
                        static_cast<long>(onScreen.y));
            // A click on the block's label: the block alone, its edges shown.
            driver().Click(Tree()->GetSysObj(), label.x, label.y);
            driver().OnIdle([&] {
                ASSERT_EQ(gSelect->GetCount(), 1);
                EntData* block = gSelect->ItemEntity(0);
                ASSERT_NE(block, nullptr);
                EXPECT_TRUE(block->IsType(QEN_SOLID));
                EXPECT_TRUE(block->IsHighlighted(255));
                EXPECT_EQ(block->NumRefs, 12);
                EXPECT_TRUE(Row(0)->IsSelected());
                const plat::Image picked = ui::Snapshot(DesignExplorer_Palette()->GetSysObj());
                SavePicture(picked, "explorer_picked.png");
                // The real program's grab over the palette's place on the screen.
                if (grab) {
                    RECT at{};
                    GetWindowRect(DesignExplorer_Palette()->GetSysObj(), &at);
                    const plat::Image real = plat::Image::Load(grab);
                    ASSERT_FALSE(real.IsNull()) << grab;
                    const plat::Image there = road::Crop(real, at.left, at.top, picked.Width(), picked.Height());
                    SavePicture(there, "explorer_picked_real.png");
                    EXPECT_EQ(ui::CompareImagesWithin(picked, there, 24, picked.Width() * picked.Height() / 20), "");
                }
            });
            // A second click on the selected node renames it in place after a moment.
            driver().Advance(600);
            driver().Click(Tree()->GetSysObj(), label.x, label.y);
            driver().Advance(900);  // the field opens after 0.8 s, its text selected
            driver().Type("Base").Key(VK_RETURN);
            driver().OnIdle([&] {
                EXPECT_STREQ(gSelect->ItemEntity(0)->GetName(nullptr, 0), "Base");
                EXPECT_EQ(Row(0)->GetFullDisplayText(), "Base [0/0/0]");
                // The new name is the document's: the quit asks whether to save it.
                EXPECT_TRUE(IsDocumentModified());
            });
            driver().OnIdle([&] {
                if (IsDocumentModified())
                    session.dialogs().ScriptMessageBox(IDNO);
            });
            CloseFrame();
        });
    });
    EXPECT_EQ(Run(path), 0);
    // The quit recorded that it was shown, on the feature tree.
    IniFile ini(DialogsIni(), false);
    EXPECT_TRUE(ini.GetBOOL("Design Explorer", "DisplayAtStartup", false));
    EXPECT_EQ(ini.GetString("Design Explorer", "CurTab", std::string()), "Feature Tree");
}

// A palette shown at the quit comes back at the next start, at its place and on its tab.
TEST_F(DesignExplorerRoad, ThePlaceAndTheTabSurviveARestart) {
    const std::string path = dir.file("explorer.zd");
    WriteDocument(path);
    RECT before{}, after{};
    WhenStarted([&] {
        driver().Menu(Cmd(138, 16));
        driver().OnIdle([&] {
            ASSERT_NE(DesignExplorer_Palette(), nullptr);
            // The user moves it.
            DesignExplorer_Palette()->SetPosition(Point16{120, 140}, 1);
            GetWindowRect(DesignExplorer_Palette()->GetSysObj(), &before);
        });
        CloseFrame();
    });
    EXPECT_EQ(Run(path), 0);
    WhenStarted([&] {
        driver().OnIdle([&] {
            ASSERT_NE(DesignExplorer_Palette(), nullptr) << "shown at the start";
            EXPECT_TRUE(DesignExplorer_Palette()->IsOpen());
            EXPECT_TRUE(qenMenuBar::IsItemChecked(138, 16));
            GetWindowRect(DesignExplorer_Palette()->GetSysObj(), &after);
            EXPECT_EQ(DesignExplorer_Palette()->Tabs()->PageMgr()->CurrentPage(), DEFeatTree_Page());
        });
        CloseFrame();
    });
    EXPECT_EQ(Run(path), 0);
    EXPECT_LT(before.left, 300) << "moved away from its first place";
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
}

}  // namespace
}  // namespace zdtest
