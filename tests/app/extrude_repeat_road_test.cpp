// Extrude as it repeats, in the running program on the headless host (the road
// tests/app/real_extrude_repeat_road.sh takes in the real program): a circle extruded 3 along its
// normal, the Edit Object palette opened with Ctrl+I on the new solid, 5 typed into the entry
// bar's Length field with Enter: the solid is 5 long and the palette's Extrude page shows 5.0
// (it kept the old length). Saved, closed and opened again, the extrusion comes back with no box
// about "hidden feature inputs": the face the extrusion was made from, which it used up, is not
// written.
#include <gtest/gtest.h>

#include <string>

#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/tool_opts.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/features/profile_pages.h"
#include "files/doc_reader.h"
#include "input/entry_bar.h"
#include "solidcmds/solid_crv.h"
#include "solidcmds/solid_tools.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
int CellY(int cell) { return 1 + cell * 24 + 12; }

class ExtrudeRepeatRoad : public ProgramRoadTest {
protected:
    ExtrudeRepeatRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    // The profiles cell held until its pop-out opens, released over its first item (Extrude).
    void ChooseExtrude() {
        HWND cells = Win_GetAppWindow(SolidMenus_Palette()->WindowId);
        int16_t cx = 0, cy = 0;
        SolidMenus_Palette()->GetItemPos(1, &cx, &cy);
        const int x = cx + 30 + 1 + 1 * 30 + 15, y = cy + 12;
        driver().Press(cells, cx + 15, y).Advance(300).Move(cells, x, y).Move(cells, x + 1, y).Release(cells, x + 1, y);
    }
    static std::string PageText(int32_t id) {
        char text[64] = {};
        if (qenEntEditDlgC* palette = EntEditDlg_Palette())
            palette->GetItemText(id, text, sizeof text);
        return text;
    }
};

TEST_F(ExtrudeRepeatRoad, ATypedLengthShowsOnThePageAndTheReopenedExtrusionAsksNothing) {
    InstallLanguage();
    const std::string path = dir.file("extrusion.zd");
    const Pt3D centre(-1, -3, 0);
    using P = qenSolExtrudeEditPage;
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-5, -5, -5, 5, 5, 5);
        driver().Menu(Cmd(138, kSolidsWindowSlot));
        // The circle by the Tools palette's circles cell.
        HWND toolCells = Win_GetAppWindow(PopUp_MainToolPalette()->WindowId);
        driver().Click(toolCells, 15, CellY(3));
        ClickAt(centre);
        driver().Move(window_, PixelOf(centre + Pt3D(0.5, 0, 0)).x, PixelOf(centre + Pt3D(0.5, 0, 0)).y);
        ClickAt(centre + Pt3D(1, 0, 0));
        driver().OnIdle([] {
            gLastExtrudeSelect = 1;
            SolidCrv_Values().length = 3.0;
        });
        driver().Key(VK_ESCAPE);
        // Extrude, the circle picked: the tool repeats with the new solid in the bar.
        driver().OnIdle([&] {
            ChooseExtrude();
            ClickAt(centre + Pt3D(1, 0, 0));
            driver().Move(window_, 5, 5);
            driver().Key('I', ui::kCtrl);
            driver().OnIdle([&] {
                ASSERT_EQ(Solids().size(), 1u);
                EXPECT_EQ(Solids()[0]->GetKind(), SOLID_KIND_EXTRUDE);
                EXPECT_EQ(PageText(P::kDepth), "3.0");
                // 5 typed into the bar's Length field (its fourth) and Enter.
                driver().Click(EntryBar_Edit(3), 10, 8).Key('A', ui::kCtrl).Key('5', ui::kNoMods, "5");
                driver().Key(VK_RETURN);
                driver().OnIdle([&] {
                    ASSERT_EQ(Solids().size(), 1u);
                    EXPECT_DOUBLE_EQ(Solids()[0]->Dim[0], 5.0) << "the bar made it 5 long";
                    EXPECT_EQ(PageText(P::kDepth), "5.0") << "the page shows the new length";
                });
                driver().Key(VK_ESCAPE);
                // Save As, Close, Open: asked for the names only.
                driver().OnIdle([&] { session.dialogs().ScriptSave(path); });
                driver().Menu(Cmd(129, 6));
                driver().Menu(Cmd(129, 4));
                driver().Menu(Cmd(129, 1));
                driver().OnIdle([&] { session.dialogs().ScriptOpen(path); });
                driver().Menu(Cmd(129, 2));
                driver().Move(Win_FrameWindow(), 5, 5);
                driver().OnIdle([&] {
                    EXPECT_EQ(FILE_ReadFlattenedInputs(), 0) << "no used-up input was written";
                    for (const plat::DialogQuestion& q : session.dialogs().Questions())
                        EXPECT_NE(q.kind, plat::DialogKind::MessageBox) << q.text;
                    ASSERT_EQ(Solids().size(), 1u);
                    EXPECT_NEAR(Volume(Solids()[0]), 3.14159265358979 * 5.0, 0.05);
                });
                CloseFrame();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
