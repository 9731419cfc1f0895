// The road of the Block command in the running program on the headless host: Window > Solids,
// the palette's primitives cell (Block), two corners and a height in the iso view give a shaded
// block; Edit > Undo and Redo take it away and bring it back; Save As, Close and Open give the
// same block and the same picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/main_loop.h"
#include "common/scripted_alerts.h"
#include "app/run_application.h"
#include "app/shell_fixture.h"
#include "app/win_layer.h"
#include "app/win_table.h"
#include "display/view_palette.h"
#include "display/window_table.h"
#include "document/ent_list.h"
#include "document/select_set.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "kernel/body_queries.h"
#include "menus/popup_class.h"
#include "model/gei_queries.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"
#include "solidcmds/solid_tools.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

// The menu number fills the high part of the command id and the item the low byte, so Cmd(130, 1)
// is 130 * 256 + 1 = 33281. An item has to stay below 256, or it would carry into the menu number.
constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class BlockRoadTest : public ShellTest {
protected:
    int Run() {
        // Starts at -1 so that a session that never gets as far as RunApplication's return cannot
        // pass for the exit code 0 the tests expect.
        int rc = -1;
        EXPECT_TRUE(session.Run([&] { rc = RunApplication(0, nullptr); }));
        return rc;
    }
    void CloseFrame() {
        // The frame window is looked up when the idle step runs, not when it is queued, and the
        // step takes its turn behind whatever was queued earlier.
        driver().OnIdle([] {
            plat::HostEvent e;
            e.kind = plat::HostEvent::Close;
            e.window = Win_FrameWindow();
            InjectHostEvent(e);
        });
    }
    // Index 0 is a valid window; a missing context or a negative index gives null, which the tests
    // assert on before sending input.
    static HWND DocWindow() {
        return gAppContext && gAppContext->activeWindow >= 0
                   ? Win_GetAppWindow(gAppContext->activeWindow)
                   : nullptr;
    }
    // The projection uses the current view at the moment of the call, so orientation and view
    // window must be set first. A pixel computed earlier does not follow a later change of view.
    static POINT PixelOf(const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return {x, y};
    }
    void ClickAt(const Pt3D& p) {
        const POINT px = PixelOf(p);
        driver().Move(window_, px.x, px.y).Click(window_, px.x, px.y);
    }
    // Goes by the deleted flag alone: an undone solid still in the list is left out, while an
    // input used up by a Boolean is still returned. Callers that want only visible results must
    // also check Header.consumed.
    static std::vector<SolidClass*> Solids() {
        std::vector<SolidClass*> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* s = dynamic_cast<SolidClass*>(n->GetEnt()); s && s->IsDeleted(255) == 0)
                out.push_back(s);
        return out;
    }
    static double Volume(SolidClass* solid) {
        // Zeroed first, so a query that writes nothing reads as volume 0 and fails the volume
        // checks.
        double record[kMassRecordSize] = {};
        GEI_MassProperties(solid, record);
        return record[0];
    }
    // Pixels of a box around a point that differ between two pictures.
    static int ChangedAround(const plat::Image& a, const plat::Image& b, POINT at, int half) {
        // Both ends of the range count: half = 3 compares 7 x 7 = 49 pixels, so the tests' "more
        // than 40" means nearly the whole box changed.
        int n = 0;
        for (int y = at.y - half; y <= at.y + half; ++y)
            for (int x = at.x - half; x <= at.x + half; ++x)
                n += a.Pixel(x, y) != b.Pixel(x, y);
        return n;
    }
    HWND window_ = nullptr;
};

TEST_F(BlockRoadTest, ABlockFromTheSolidsPaletteSurvivesUndoRedoAndAFileRoundTrip) {
    InstallLanguage();
    const std::string path = dir.file("block.zd");
    // The queued steps capture these locals by reference and hand results on through them; they
    // outlive the steps because Run() at the end of the body plays the whole queue.
    plat::Image empty, shaded, undone, redone, reopened;
    POINT middle{0, 0};
    double volume = 0.0;
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        // The same orientation and view window are set again after reopening; without that the
        // block would land on other pixels and the pictures could not be compared.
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
        // A nested step, because the palette can only be looked up once the menu command queued
        // above has been handled.
        driver().OnIdle([&] {
            PopUpClass* palette = SolidMenus_Palette();
            ASSERT_NE(palette, nullptr);
            HWND cells = Win_GetAppWindow(palette->WindowId);
            ASSERT_TRUE(IsWindowVisible(cells));
            // Taken after the switch to shaded display and before the block exists, so later
            // differences from it come from the block and not from the display mode.
            empty = ui::SnapshotClient(window_);
            driver().Click(cells, 15, 13);
            ClickAt(Pt3D(0, 0, 0));
            driver().Move(window_, PixelOf(Pt3D(1, 1, 0)).x, PixelOf(Pt3D(1, 1, 0)).y);
            ClickAt(Pt3D(2, 3, 0));
            driver().Move(window_, PixelOf(Pt3D(2, 3, 2)).x, PixelOf(Pt3D(2, 3, 2)).y);
            // The third pick sets the height: from (0,0,0) over (2,3,0) up to z = 2, nominally 2 *
            // 3 * 2 = 12.
            ClickAt(Pt3D(2, 3, 2));
            driver().Move(window_, 5, 5);
            driver().OnIdle([&] {
                ASSERT_EQ(Solids().size(), 1u);
                EXPECT_EQ(Solids()[0]->GetKind(), 122);
                volume = Volume(Solids()[0]);
                // A loose bound, since the picks pass through whole pixels and need not hit the
                // corners exactly. The measured volume is kept for the comparison after reopening.
                EXPECT_GT(volume, 5.0);
                middle = PixelOf(Pt3D(1, 1.5, 2));  // the top face
                shaded = ui::SnapshotClient(window_);
                // The pictures are written only when the variable is set; the checks do not depend
                // on them.
                if (const char* d = std::getenv("ZD_ROAD_PICTURES")) {
                    empty.SavePng(std::string(d) + "/empty.png");
                    shaded.SavePng(std::string(d) + "/shaded.png");
                }
                EXPECT_GT(ChangedAround(empty, shaded, middle, 3), 40) << "the block is drawn";
            });
            // Queued behind the step above, so the shaded picture is taken before Undo removes the
            // block.
            driver().Menu(Cmd(130, 1));
            driver().OnIdle([&] {
                EXPECT_TRUE(Solids().empty());
                undone = ui::SnapshotClient(window_);
                EXPECT_EQ(ChangedAround(empty, undone, middle, 3), 0) << "Undo clears it";
            });
            driver().Menu(Cmd(130, 2));
            driver().OnIdle([&] {
                ASSERT_EQ(Solids().size(), 1u);
                redone = ui::SnapshotClient(window_);
                if (const char* d = std::getenv("ZD_ROAD_PICTURES"))
                    redone.SavePng(std::string(d) + "/redone.png");
                EXPECT_GT(ChangedAround(empty, redone, middle, 3), 40) << "Redo";
                EXPECT_EQ(ChangedAround(shaded, redone, middle, 3), 0) << "the same face";
                // The path must be scripted before the Save As command queued next opens its
                // dialog.
                session.dialogs().ScriptSave(path);
            });
            driver().Menu(Cmd(129, 6));
            driver().Menu(Cmd(129, 4));
            // With no document window left Open reads into nothing: a new window first.
            driver().Menu(Cmd(129, 1));
            driver().OnIdle([&] { session.dialogs().ScriptOpen(path); });
            driver().Menu(Cmd(129, 2));
            driver().Move(Win_FrameWindow(), 5, 5);
            driver().Move(Win_FrameWindow(), 6, 6);
            driver().OnIdle([&] {
                // The earlier handle belonged to the window that was closed, so it is fetched
                // again before any snapshot.
                window_ = DocWindow();
                ASSERT_NE(window_, nullptr);
                ASSERT_EQ(Solids().size(), 1u);
                EXPECT_EQ(Solids()[0]->GetKind(), 122);
                EXPECT_NEAR(Volume(Solids()[0]), volume, 1e-9);
                gCurrentView->SetStandardOrientation(7, 0);
                gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
                Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
            });
            // A step of its own, so the invalidated window can repaint with the restored view
            // before the snapshot.
            driver().OnIdle([&] {
                reopened = ui::SnapshotClient(window_);
                EXPECT_GT(ChangedAround(empty, reopened, middle, 3), 40);
                EXPECT_EQ(ChangedAround(redone, reopened, middle, 3), 0);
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
            // Each block has volume 8 and they share x from 1 to 2, a volume of 1 * 2 * 2 = 4, so
            // the union is 8 + 8 - 4 = 12.
            for (const auto& [lo, hi] : {std::pair{Pt3D(0, 0, 0), Pt3D(2, 2, 2)},
                                         std::pair{Pt3D(1, 0, 0), Pt3D(3, 2, 2)}}) {
                BodyData* body = nullptr;
                ASSERT_TRUE(KernelMakeBlock(lo, hi, &body).ok());
                auto* solid = new SolidClass();
                solid->SetKind(SOLID_KIND_BODY);
                DocEntities()->Add(solid);
                GEI_SetEntity(solid, body, 1);
                // Both blocks have to be selected before the cell is clicked, since the command
                // takes its operands from the selection.
                gSelect->SelectEntity(solid);
            }
            int16_t cx = 0, cy = 0;
            palette->GetItemPos(2, &cx, &cy);
            driver().Click(cells, cx + 15, cy + 12);
            driver().Move(window_, 5, 5);
            driver().OnIdle([&] {
                std::vector<SolidClass*> shown;
                // The two inputs stay in the document marked as consumed, so Solids() alone would
                // return them along with the union.
                for (SolidClass* s : Solids())
                    if (s->Header.consumed == 0)
                        shown.push_back(s);
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0]->GetKind(), SOLID_KIND_UNION);
                EXPECT_NEAR(Volume(shown[0]), 12.0, 1e-9);
            });
            // Scripted ahead of the close event, so a message box raised by closing with unsaved
            // blocks finds its answer waiting.
            driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
            CloseFrame();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
