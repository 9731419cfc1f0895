// The road of the Block command in the running program on the headless host: Window > Solids,
// the palette's primitives cell (Block), two corners and a height in the iso view give a shaded
// block; Edit > Undo and Redo take it away and bring it back; Save As, Close and Open give the
// same block and the same picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/ui/program_road.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"

namespace zdtest {
namespace {

using namespace w32;

// Menu number times 256 plus the item: Cmd(129, 6) gives 33030. Items have to stay below 256 to
// keep the menus apart.
constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class BlockRoadTest : public ProgramRoadTest {
protected:
    BlockRoadTest() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
};

TEST_F(BlockRoadTest, ABlockFromTheSolidsPaletteSurvivesUndoRedoAndAFileRoundTrip) {
    InstallLanguage();
    const std::string path = dir.file("block.zd");
    // One picture for each stage. They are declared outside the steps because later steps compare
    // against earlier pictures.
    plat::Image empty, shaded, undone, redone, reopened;
    POINT middle{0, 0};
    double volume = 0.0;
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        // The view palette's Shaded cell, then Window > Solids shows the palette; its
        // primitives cell runs the Block command.
        int16_t sx = 0, sy = 0;
        ASSERT_NE(gViewPalette, nullptr);
        gViewPalette->GetItemPos(7, &sx, &sy);
        driver().Click(Win_GetAppWindow(gViewPalette->WindowId), sx + 15, sy + 12);
        driver().Menu(Cmd(138, kSolidsWindowSlot));
        driver().OnIdle([&] {
            PopUpClass* palette = SolidMenus_Palette();
            ASSERT_NE(palette, nullptr);
            HWND cells = Win_GetAppWindow(palette->WindowId);
            ASSERT_TRUE(IsWindowVisible(cells));
            // The reference picture, taken once the view is set and the palette is up but before
            // the first corner is picked, so later differences come from the block.
            empty = ui::SnapshotClient(window_);
            driver().Click(cells, 15, 13);
            // Two corners on the ground plane and a point above the second one: nominally 2 x 3 x
            // 2, a volume of 12.
            ClickAt(Pt3D(0, 0, 0));
            driver().Move(window_, PixelOf(Pt3D(1, 1, 0)).x, PixelOf(Pt3D(1, 1, 0)).y);
            ClickAt(Pt3D(2, 3, 0));
            driver().Move(window_, PixelOf(Pt3D(2, 3, 2)).x, PixelOf(Pt3D(2, 3, 2)).y);
            ClickAt(Pt3D(2, 3, 2));
            driver().Move(window_, 5, 5);
            driver().OnIdle([&] {
                ASSERT_EQ(Solids().size(), 1u);
                EXPECT_EQ(Solids()[0]->GetKind(), 122);
                volume = Volume(Solids()[0]);
                // A loose lower bound, since picked points depend on pixels. The exact value is
                // kept in volume for the check after reopening.
                EXPECT_GT(volume, 5.0);
                // Centre of the top face: x = 2 / 2, y = 3 / 2, z = 2. This pixel is reused in
                // every later comparison, so it holds only while the view stays the same.
                middle = PixelOf(Pt3D(1, 1.5, 2));  // the top face
                shaded = ui::SnapshotClient(window_);
                SavePicture(empty, "empty.png");
                SavePicture(shaded, "shaded.png");
                EXPECT_GT(ChangedAround(empty, shaded, middle, 3), 40) << "the block is drawn";
            });
            driver().Menu(Cmd(130, 1));
            driver().OnIdle([&] {
                EXPECT_TRUE(Solids().empty());
                undone = ui::SnapshotClient(window_);
                // No pixel near the face may differ from the empty picture, so a leftover of the
                // drawing fails here even though the solid is gone from the list.
                EXPECT_EQ(ChangedAround(empty, undone, middle, 3), 0) << "Undo clears it";
            });
            driver().Menu(Cmd(130, 2));
            driver().OnIdle([&] {
                ASSERT_EQ(Solids().size(), 1u);
                redone = ui::SnapshotClient(window_);
                SavePicture(redone, "redone.png");
                EXPECT_GT(ChangedAround(empty, redone, middle, 3), 40) << "Redo";
                EXPECT_EQ(ChangedAround(shaded, redone, middle, 3), 0) << "the same face";
                // The file name has to be scripted before the Save As command queued below brings
                // up its dialog.
                session.dialogs().ScriptSave(path);
            });
            // Save As, then Close, so that the block checked further down has to come from the
            // file and not from the document still in memory.
            driver().Menu(Cmd(129, 6));
            driver().Menu(Cmd(129, 4));
            // With no document window left Open reads into nothing: a new window first.
            driver().Menu(Cmd(129, 1));
            driver().OnIdle([&] { session.dialogs().ScriptOpen(path); });
            driver().Menu(Cmd(129, 2));
            driver().Move(Win_FrameWindow(), 5, 5);
            driver().Move(Win_FrameWindow(), 6, 6);
            driver().OnIdle([&] {
                // The earlier handle belonged to the closed document's window, so it is fetched
                // again before anything is drawn or captured.
                window_ = DocWindow();
                ASSERT_NE(window_, nullptr);
                ASSERT_EQ(Solids().size(), 1u);
                EXPECT_EQ(Solids()[0]->GetKind(), 122);
                EXPECT_NEAR(Volume(Solids()[0]), volume, 1e-9);
                // Sets the same orientation and view window as at the start. Otherwise middle
                // would point elsewhere and the pictures could not be compared.
                gCurrentView->SetStandardOrientation(7, 0);
                gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
                Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
            });
            // Captured one idle step after the invalidation, so that the reopened view can be
            // painted first.
            driver().OnIdle([&] {
                reopened = ui::SnapshotClient(window_);
                EXPECT_GT(ChangedAround(empty, reopened, middle, 3), 40);
                EXPECT_EQ(ChangedAround(redone, reopened, middle, 3), 0);
                // The checks around middle cover only the top face; this one compares the whole
                // window within the given limits.
                EXPECT_EQ(ui::CompareImagesWithin(redone, reopened, 8, 200), "");
            });
            CloseFrame();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// Two blocks selected, then the Solids palette's features cell: the current item (Union) takes
// the selection and unites them.
TEST_F(BlockRoadTest, TheFeaturesCellUnitesTheSelectedBlocks) {
    InstallLanguage();
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        driver().Menu(Cmd(138, kSolidsWindowSlot));
        driver().OnIdle([&] {
            PopUpClass* palette = SolidMenus_Palette();
            ASSERT_NE(palette, nullptr);
            HWND cells = Win_GetAppWindow(palette->WindowId);
            // The blocks overlap for x from 1 to 2. Each has a volume of 8 and the shared part is
            // 1 x 2 x 2 = 4.
            for (const auto& [lo, hi] : {std::pair{Pt3D(0, 0, 0), Pt3D(2, 2, 2)},
                                         std::pair{Pt3D(1, 0, 0), Pt3D(3, 2, 2)}}) {
                BodyData* body = nullptr;
                // Built through the kernel and not by clicks, so the corners are exact and the
                // volume can be checked to 1e-9.
                ASSERT_TRUE(KernelMakeBlock(lo, hi, &body).ok());
                auto* solid = new SolidClass();
                solid->SetKind(SOLID_KIND_BODY);
                DocEntities()->Add(solid);
                GEI_SetEntity(solid, body, 1);
                // Both blocks have to be selected before the cell is clicked, because Union takes
                // its operands from the selection.
                gSelect->SelectEntity(solid);
            }
            int16_t cx = 0, cy = 0;
            palette->GetItemPos(2, &cx, &cy);
            driver().Click(cells, cx + 15, cy + 12);
            driver().Move(window_, 5, 5);
            driver().OnIdle([&] {
                std::vector<SolidClass*> shown;
                // Solids marked as consumed are skipped, so operands still in the list do not
                // count. One solid has to remain: the union.
                for (SolidClass* s : Solids())
                    if (s->Header.consumed == 0)
                        shown.push_back(s);
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0]->GetKind(), SOLID_KIND_UNION);
                // 8 + 8 - 4 = 12. Blocks merely put together without merging the overlap would
                // give 16.
                EXPECT_NEAR(Volume(shown[0]), 12.0, 1e-9);
            });
            // The No answer is scripted before CloseFrame, so a question about the unsaved blocks
            // does not hold up the exit.
            driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
            CloseFrame();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
