// The road of the Mate tool in the running program on the headless host: two blocks by the
// Block command, Window > Assembly, the Mate cell, a click on the top face of each block; the
// first block's copy stands turned over on the second; 5 typed in the entry bar lifts it by 5;
// Edit > Undo twice gives back the picture of the two blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "asmcmds/asm_tools.h"
#include "base/document_units.h"
#include "common/ui/program_road.h"
#include "model/gei_queries.h"

namespace zdtest {
namespace {

using namespace w32;

// Packs the menu number into the high part and the item into the low byte: Cmd(130, 1) is 130 *
// 256 + 1 = 33281. An item above 255 would run over into the next menu's numbers.
constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class AssemblyRoadTest : public ProgramRoadTest {
protected:
    AssemblyRoadTest() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    // Scans the whole list without stopping, so the last assembly in it wins. With none left the
    // result is null, which is what the check after Undo expects.
    static SolidClass* LastAssembly() {
        SolidClass* out = nullptr;
        for (SolidClass* s : Solids())
            if (s->GetKind() == SOLID_KIND_ASSEMBLY)
                out = s;
        return out;
    }
    // Takes the box from the vertices alone, which is exact for flat-sided blocks but would miss a
    // bulging curved face. A failed ASSERT returns from this helper only: lo and hi stay as they
    // were and the caller carries on.
    static void Extents(EntData* s, Pt3D* lo, Pt3D* hi) {
        std::vector<Pt3D> pts(64);
        int32_t n = 0;
        ASSERT_EQ(GEI_GetVertexPositions(s, pts.data(), 64, &n), 1);
        ASSERT_GT(n, 0);
        *lo = *hi = pts[0];
        for (int32_t i = 0; i < n; ++i) {
            const Pt3D& p = pts[i];
            lo->x = std::min(lo->x, p.x), lo->y = std::min(lo->y, p.y), lo->z = std::min(lo->z, p.z);
            hi->x = std::max(hi->x, p.x), hi->y = std::max(hi->y, p.y), hi->z = std::max(hi->z, p.z);
        }
    }
    // Picks corner a, then the opposite corner at a's height, then b for the height. PixelOf is
    // worked out when Block is called, so the view has to be set before that.
    void Block(HWND cells, const Pt3D& a, const Pt3D& b) {
        driver().Click(cells, 15, 13);
        ClickAt(a);
        driver().Move(window_, PixelOf(Pt3D(b.x, b.y, a.z)).x, PixelOf(Pt3D(b.x, b.y, a.z)).y);
        ClickAt(Pt3D(b.x, b.y, a.z));
        driver().Move(window_, PixelOf(b).x, PixelOf(b).y);
        ClickAt(b);
        driver().Move(window_, 5, 5);
    }
};

TEST_F(AssemblyRoadTest, MateStandsTheFirstBlockOnTheSecondAndUndoTakesItBack) {
    InstallLanguage();
    plat::Image blocks, mated;
    // The blocks as the clicks made them: the copy stands on the second one's top.
    Pt3D firstLo, firstHi, baseLo, baseHi;
    // Run() at the end carries out these steps, so the locals captured by reference are still
    // alive. Steps are nested where they need something an earlier step brings up, such as a
    // palette's window.
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-8, -8, -8, 8, 8, 8);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        int16_t sx = 0, sy = 0;
        ASSERT_NE(gViewPalette, nullptr);
        gViewPalette->GetItemPos(7, &sx, &sy);
        driver().Click(Win_GetAppWindow(gViewPalette->WindowId), sx + 15, sy + 12);
        driver().Menu(Cmd(138, kSolidsWindowSlot));
        driver().OnIdle([&] {
            HWND cells = Win_GetAppWindow(SolidMenus_Palette()->WindowId);
            // The blocks differ in size, 2 x 2 x 1 against 3 x 3 x 2, so the extents checked later
            // tell which one was copied.
            Block(cells, Pt3D(0, 0, 0), Pt3D(2, 2, 1));
            Block(cells, Pt3D(-4, -4, 0), Pt3D(-1, -1, 2));
            driver().Key(VK_ESCAPE);
            driver().OnIdle([&] {
                ASSERT_EQ(Solids().size(), 2u);
                Extents(Solids()[0], &firstLo, &firstHi);
                Extents(Solids()[1], &baseLo, &baseHi);
                Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
            });
            // The snapshot comes in a later idle step than the invalidation, which leaves room for
            // the repaint in between.
            driver().OnIdle([&] { blocks = ui::SnapshotClient(window_); });
            driver().Menu(Cmd(138, kAssemblyWindowSlot));
            driver().OnIdle([&] {
                PopUpClass* palette = AssemblyMenu_Palette();
                ASSERT_NE(palette, nullptr);
                HWND asmCells = Win_GetAppWindow(palette->WindowId);
                ASSERT_TRUE(IsWindowVisible(asmCells));
                int16_t cx = 0, cy = 0;
                palette->GetItemPos(kAssemblyMate, &cx, &cy);
                driver().Click(asmCells, cx + 15, cy + 12);
                // Centres of the two top faces: (1, 1) at height 1, and (-4 + -1) / 2 = -2.5 at
                // height 2. The block picked first is the one whose copy moves.
                ClickAt(Pt3D(1, 1, 1));
                ClickAt(Pt3D(-2.5, -2.5, 2));
                driver().Move(window_, 5, 5);
                driver().OnIdle([&] {
                    SolidClass* assembly = LastAssembly();
                    ASSERT_NE(assembly, nullptr);
                    Pt3D lo, hi;
                    Extents(assembly, &lo, &hi);
                    // Compared with the measured top of the second block, nominally 2, and not
                    // with the typed coordinate, because the corners came from clicks on pixels.
                    EXPECT_NEAR(lo.z, baseHi.z, 1e-9);
                    // Turning the block over keeps its size along each axis; a tilted copy would
                    // have a larger box.
                    EXPECT_NEAR(hi.z - lo.z, firstHi.z - firstLo.z, 1e-9);
                    EXPECT_NEAR(hi.x - lo.x, firstHi.x - firstLo.x, 1e-9);
                    EXPECT_NEAR(hi.y - lo.y, firstHi.y - firstLo.y, 1e-9);
                    mated = ui::SnapshotClient(window_);
                    SavePicture(blocks, "assembly_blocks.png");
                    SavePicture(mated, "assembly_mated.png");
                    // Uses the same limits as the comparison after Undo. If the mated picture
                    // passed them too, that later match would prove nothing.
                    EXPECT_NE(ui::CompareImagesWithin(blocks, mated, 8, 200), "");
                });
                driver().Key('5').Key(VK_RETURN);
                driver().OnIdle([&] {
                    SolidClass* assembly = LastAssembly();
                    ASSERT_NE(assembly, nullptr);
                    Pt3D lo, hi;
                    Extents(assembly, &lo, &hi);
                    // The entry is read in the document's unit while the model is in inches. With
                    // inches current the underside goes from about 2 to 7; with millimetres it
                    // rises by only 5 / 25.4, about 0.197.
                    EXPECT_NEAR(lo.z, baseHi.z + UnitsToInches(5.0, GetCurrentUnit()), 1e-9);
                });
                driver().Key(VK_ESCAPE);
                driver().Menu(Cmd(130, 1));
                driver().Menu(Cmd(130, 1));
                driver().Move(window_, 5, 5);
                driver().OnIdle([&] {
                    EXPECT_EQ(LastAssembly(), nullptr);
                    EXPECT_EQ(Solids().size(), 2u);
                    Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
                });
                driver().OnIdle([&] {
                    EXPECT_EQ(ui::CompareImagesWithin(blocks, ui::SnapshotClient(window_), 8, 200),
                              "");
                });
                QuitWithoutSaving();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
