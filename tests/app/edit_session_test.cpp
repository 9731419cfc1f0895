// The Select tool, the mouse and the Edit keys in the running program on the headless host:
// three blocks are clicked, Shift-clicked and boxed, dragged, copied by a Ctrl-drag, copied and
// pasted, cut and deleted through the keys; after each step the document and the Edit menu are
// checked, and Undo of each step gives back the one before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "display/views/view_commands.h"
#include "document/doc_extents.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "menus/menu_bar.h"
#include "select/select_tool.h"
#include "shell/app_context.h"
#include "solids/primitives/prim_classes.h"

namespace zdtest {
namespace {

using namespace w32;

bool Enabled(int16_t menu, int16_t item) { return qenMenuBar::IsItemEnabled(menu, item); }

Pt3D ModelAt(int x, int y) {
    Pt3D p;
    gCurrentView->PixelToModel(static_cast<int16_t>(x), static_cast<int16_t>(y), &p.x, &p.y, &p.z);
    return p;
}

// The live solids of the document in list order.
std::vector<EntData*> SolidEntities() {
    std::vector<EntData*> out;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && e->IsType(QEN_SOLID) && e->Header.deleted == 0)
            out.push_back(e);
    return out;
}

double ClosedVolume(EntData* e) {
    double v = 0;
    GEI_IsClosedEntity(e, &v);
    return v;
}

int32_t UndoCount() { return DocUndo() ? DocUndo()->CountUndo() : -1; }

class EditSessionTest : public ProgramRoadTest {
protected:
    EditSessionTest() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    // A block of `side` pixels around the pixel (x, y), standing on the work plane.
    EntData* Block(int x, int y, int side) {
        const Pt3D c = ModelAt(x, y);
        const double size = (ModelAt(x + side, y) - c).Length();
        auto* b = new BlockClass(c, size, size, size);
        DocEntities()->Add(b);
        return b;
    }
};

TEST_F(EditSessionTest, SelectDragCopyPasteCutAndDeleteThroughMouseAndKeys) {
    InstallLanguage();
    EntData* a = nullptr;
    EntData* b = nullptr;
    EntData* c = nullptr;
    Pt3D startA;
    double volume = 0;
    int32_t undoBefore = 0;
    driver().OnIdle([&] {
        ASSERT_GE(gAppContext->activeWindow, 0);
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(window_, nullptr);
        SelectDrawWindow(gAppContext->activeWindow, 0);
        ASSERT_NE(gCurrentView, nullptr);
        a = Block(120, 150, 40);
        b = Block(220, 150, 40);
        c = Block(320, 150, 40);
        ASSERT_NE(a->Pts, nullptr);
        startA = a->Pts[0];
        volume = ClosedVolume(a);
        EXPECT_GT(volume, 0);
        UpdateAllExtents(1);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    });
    // Click one, Shift-click a second, box all three.
    driver().OnIdle([&] {
        driver().Click(window_, 120, 150);
        driver().OnIdle([&] {
            ASSERT_EQ(Select_Count(1), 1);
            EXPECT_EQ(a->Header.highlight, 1);
            EXPECT_EQ(SelectTool_EntryBarEntity(), a) << "the block's sizes in the entry bar";
            EXPECT_EQ(EntryBar_FieldCount(), 3);
            EXPECT_TRUE(Enabled(130, 4));
            EXPECT_TRUE(Enabled(130, 13));
        });
        driver().KeyDown(VK_SHIFT).Click(window_, 220, 150).KeyUp(VK_SHIFT);
        driver().OnIdle([&] {
            EXPECT_EQ(Select_Count(1), 2);
            EXPECT_EQ(SelectTool_EntryBarEntity(), nullptr);
        });
        driver().Click(window_, 200, 240);
        driver().OnIdle([&] {
            EXPECT_EQ(Select_Count(1), 0) << "a click on empty space";
            EXPECT_FALSE(Enabled(130, 4));
            EXPECT_FALSE(Enabled(130, 13));
        });
        driver().Drag(window_, 60, 90, 380, 210);
        driver().OnIdle([&] { EXPECT_EQ(Select_Count(1), 3) << "the box holds all three"; });
        // Drag one block by the mouse: only it is selected first.
        driver().Click(window_, 200, 240).Click(window_, 120, 150);
        driver().OnIdle([&] {
            ASSERT_EQ(Select_Count(1), 1);
            undoBefore = UndoCount();
        });
        // A press and release on the selected block moves nothing and records nothing.
        driver().Advance(1000).Click(window_, 120, 150);
        driver().OnIdle([&] {
            EXPECT_EQ(UndoCount(), undoBefore);
            EXPECT_NEAR(a->Pts[0].x, startA.x, 1e-12);
            EXPECT_EQ(Select_Count(1), 1);
        });
        driver().Advance(1000).Drag(window_, 120, 150, 180, 150);
        driver().OnIdle([&] {
            const Pt3D moved = ModelAt(180, 150) - ModelAt(120, 150);
            EXPECT_NEAR(a->Pts[0].x - startA.x, moved.x, 1e-6);
            EXPECT_NEAR(a->Pts[0].y - startA.y, moved.y, 1e-6);
            EXPECT_EQ(UndoCount(), undoBefore + 1) << "one undo step";
            EXPECT_NEAR(ClosedVolume(a), volume, 1e-9);
            EXPECT_TRUE(IsDocumentModified());
        });
        driver().Key('Z', ui::kCtrl);
        driver().OnIdle([&] {
            EXPECT_NEAR(a->Pts[0].x, startA.x, 1e-9);
            EXPECT_NEAR(a->Pts[0].y, startA.y, 1e-9);
            EXPECT_EQ(UndoCount(), undoBefore);
        });
        // Ctrl-drag a copy of the selected block.
        driver().OnIdle([&] {
            if (a->Header.highlight == 0)
                gSelect->SelectEntity(a, 1, 1, 1);
        });
        driver().Advance(1000).KeyDown(VK_CONTROL).Drag(window_, 120, 150, 120, 250).KeyUp(VK_CONTROL);
        driver().OnIdle([&] {
            const std::vector<EntData*> solids = SolidEntities();
            ASSERT_EQ(solids.size(), 4u);
            EntData* copy = solids[3];
            EXPECT_EQ(a->Header.highlight, 0) << "the source is deselected";
            EXPECT_NEAR(a->Pts[0].x, startA.x, 1e-9) << "and stays";
            EXPECT_EQ(copy->Header.highlight, 1);
            const Pt3D moved = ModelAt(120, 250) - ModelAt(120, 150);
            EXPECT_NEAR(copy->Pts[0].y - startA.y, moved.y, 1e-6);
            EXPECT_NEAR(ClosedVolume(copy), volume, 1e-9);
            EXPECT_EQ(copy->Links, nullptr) << "an independent clone";
        });
        driver().Key('Z', ui::kCtrl);
        driver().OnIdle([&] { EXPECT_EQ(SolidEntities().size(), 3u) << "Undo removes the copy"; });
        // Copy and paste by the keys: the clone lands on the original.
        driver().OnIdle([&] { gSelect->SelectEntity(b, 1, 1, 1); });
        driver().Key('C', ui::kCtrl);
        driver().OnIdle([&] {
            ASSERT_NE(gAppContext->clipboard, nullptr);
            EXPECT_EQ(gAppContext->clipboard->Count(), 1);
            EXPECT_TRUE(Enabled(130, 7)) << "Copy enables Paste";
            undoBefore = UndoCount();
        });
        driver().Key('V', ui::kCtrl);
        driver().OnIdle([&] {
            const std::vector<EntData*> solids = SolidEntities();
            ASSERT_EQ(solids.size(), 4u);
            EntData* pasted = solids[3];
            EXPECT_NEAR((pasted->Pts[0] - b->Pts[0]).Length(), 0.0, 1e-9);
            EXPECT_EQ(pasted->Header.highlight, 1);
            EXPECT_EQ(b->Header.highlight, 0);
            EXPECT_EQ(Select_Count(1), 1);
            EXPECT_NEAR(ClosedVolume(pasted), volume, 1e-9);
            EXPECT_EQ(UndoCount(), undoBefore + 1);
        });
        driver().Key('Z', ui::kCtrl);
        driver().OnIdle([&] { EXPECT_EQ(SolidEntities().size(), 3u) << "Undo takes the paste back"; });
        // Cut by the keys: deleted, on the clipboard, back with Undo.
        driver().OnIdle([&] { gSelect->SelectEntity(c, 1, 1, 1); });
        driver().Key('X', ui::kCtrl);
        driver().OnIdle([&] {
            EXPECT_EQ(c->Header.deleted, 2);
            EXPECT_EQ(SolidEntities().size(), 2u);
            EXPECT_EQ(gAppContext->clipboard->Count(), 1);
            EXPECT_EQ(gAppContext->clipboard->GetFirstEnt()->SourceMark, c->Header.id);
            EXPECT_EQ(Select_Count(1), 0);
            EXPECT_FALSE(Enabled(130, 4));
            EXPECT_TRUE(Enabled(130, 7));
        });
        driver().Key('Z', ui::kCtrl);
        driver().OnIdle([&] {
            EXPECT_EQ(c->Header.deleted, 0);
            EXPECT_NEAR(ClosedVolume(c), volume, 1e-9);
        });
        // Delete: deleted, the clipboard untouched.
        driver().OnIdle([&] { gSelect->SelectEntity(a, 1, 1, 1); });
        driver().Key(VK_DELETE);
        driver().OnIdle([&] {
            EXPECT_EQ(a->Header.deleted, 2);
            EXPECT_EQ(gAppContext->clipboard->GetFirstEnt()->SourceMark, c->Header.id);
        });
        driver().Key('Z', ui::kCtrl);
        driver().OnIdle([&] { EXPECT_EQ(a->Header.deleted, 0); });
        // The document changed: closing asks whether to save it ("no").
        session.dialogs().ScriptMessageBox(plat::kIdNo);
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}


// An Escape typed while nothing is selected is the Select tool's: it stays no pending Escape
// that empties the selection a later paste makes (the paste breaks the tool's pass).
TEST_F(EditSessionTest, AnEscapeWithNothingSelectedDoesNotEmptyALaterPaste) {
    InstallLanguage();
    EntData* a = nullptr;
    driver().OnIdle([&] {
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(window_, nullptr);
        SelectDrawWindow(gAppContext->activeWindow, 0);
        a = Block(120, 150, 40);
        UpdateAllExtents(1);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    });
    driver().OnIdle([&] {
        driver().Key(VK_ESCAPE);
        driver().Click(window_, 120, 150);
        driver().OnIdle([&] { ASSERT_EQ(Select_Count(1), 1); });
        driver().Key('C', ui::kCtrl).Key('V', ui::kCtrl);
        driver().OnIdle([&] {
            const std::vector<EntData*> solids = SolidEntities();
            ASSERT_EQ(solids.size(), 2u);
            EXPECT_EQ(solids[1]->Header.highlight, 1) << "the pasted copy is selected";
            EXPECT_EQ(a->Header.highlight, 0);
            EXPECT_EQ(Select_Count(1), 1);
        });
        // An Escape now, with the copy selected, empties the selection as before.
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] { EXPECT_EQ(Select_Count(1), 0); });
        session.dialogs().ScriptMessageBox(plat::kIdNo);
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

// The road of the real run: the three blocks of a document opened with File > Open; a
// click and a drag move the first, Ctrl+C and, after a move of the mouse, Ctrl+V paste a copy
// centred on the cursor. The frame's picture is kept where ZD_EDIT_SNAPSHOT names (the run of
// the real program under Xvfb compares its window with it).
TEST_F(EditSessionTest, AnOpenedDocumentsBlockIsDraggedCopiedAndPasted) {
    InstallLanguage();
    const std::string file = zdtest::FixturesDir() + "/document/three_blocks.zd";
    std::vector<EntData*> blocks;
    int px[3] = {0, 0, 0}, py[3] = {0, 0, 0};
    std::function<void()> steps = [&] {
        ASSERT_GE(gAppContext->activeWindow, 0);
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        SelectDrawWindow(gAppContext->activeWindow, 0);
        blocks = SolidEntities();
        ASSERT_EQ(blocks.size(), 3u) << "the document's blocks";
        for (int i = 0; i < 3; ++i) {
            // The middle of each block's top face, in the window.
            const Pt3D top = blocks[static_cast<size_t>(i)]->Pts[0] + Pt3D(0, 0, 60);
            int16_t x = 0, y = 0;
            gCurrentView->WorldToScreen(top.x, top.y, top.z, &x, &y);
            px[i] = x;
            py[i] = y;
            POINT screen{x, y};
            ClientToScreen(window_, &screen);
            std::printf("block %d at window (%d, %d), screen (%d, %d)\n", i, x, y,
                        static_cast<int>(screen.x), static_cast<int>(screen.y));
        }
        driver().Click(window_, px[0], py[0]);
        driver().OnIdle([&] { EXPECT_EQ(blocks[0]->Header.highlight, 1); });
        driver().Advance(1000).Drag(window_, px[0], py[0], px[0], py[0] + 80);
        driver().OnIdle([&] {
            const Pt3D moved = blocks[0]->Pts[0] - Pt3D(-120, 0, 0);
            EXPECT_GT(moved.Length(), 1.0) << "the drag moved the block";
            EXPECT_NEAR(moved.z, 0.0, 1e-9) << "along the work plane";
        });
        driver().Key('C', ui::kCtrl).Move(window_, px[2], py[2] + 120).Key('V', ui::kCtrl);
        driver().OnIdle([&] {
            const std::vector<EntData*> now = SolidEntities();
            ASSERT_EQ(now.size(), 4u) << "a pasted copy";
            Pt3D at;
            DraftAsst::PixelPoint(static_cast<int16_t>(px[2]), static_cast<int16_t>(py[2] + 120),
                                  &at);
            double lo[3], hi[3];
            now[3]->UpdateExtents(17);
            now[3]->GetExtents(1, reinterpret_cast<Pt3D*>(lo), reinterpret_cast<Pt3D*>(hi));
            EXPECT_NEAR((lo[0] + hi[0]) / 2, at.x, 1e-6) << "centred on the cursor";
            EXPECT_NEAR((lo[1] + hi[1]) / 2, at.y, 1e-6);
            Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        });
        driver().Move(window_, 5, 5);
        driver().OnIdle([&] {
            if (const char* out = std::getenv("ZD_EDIT_SNAPSHOT")) {
                EXPECT_TRUE(ui::Snapshot(Win_FrameWindow()).SavePng(out));
            }
        });
        session.dialogs().ScriptMessageBox(plat::kIdNo);
        CloseFrame();
    };
    // The file opens a few turns after the frame is up.
    int waits = 0;
    std::function<void()> waitForDocument = [&] {
        if (SolidEntities().size() < 3 && ++waits < 50) {
            driver().Advance(100).OnIdle(waitForDocument);
            return;
        }
        steps();
    };
    // File > Open, the file chosen in the open dialog.
    session.dialogs().ScriptOpen(file);
    driver().Menu(129 * 256 + 2).OnIdle(waitForDocument);
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
