// The display page of the Edit Object palette in the running program on the headless host (a
// 1280 x 1024 screen, the grey block document the real checks open, transparency shown by the
// shade options): the view's Shaded cell, Ctrl+A, Window > Edit Object, the Display tab's
// Transparent box clicked and Apply: once deselected the block draws see-through (its face
// blends with the window behind it), and Edit > Undo gives the opaque block back. The Edit...
// button of the curvature plot runs its settings dialog over the block.
// tests/app/real_edit_object_display_road.sh drives the same road in the real program under
// Xvfb; ZD_DISPLAY_REAL_GRAB names its grab after Apply and ZD_DISPLAY_REAL_UNDONE its grab
// after Edit > Undo, compared with the headless pictures;
// ZD_ROAD_PICTURES=folder writes the headless pictures. The palette-relative points the script
// clicks are printed here ("road: ...").
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/edit_object_road_palette.h"
#include "common/ui/program_road.h"
#include "dialogs/edit_object/ent_edit_display_page.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "display/analysis/analysis_dialogs.h"
#include "display/render_options.h"
#include "display/gl/sys_gl.h"
#include "document/document.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "views/view_record.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

using namespace w32;
using namespace palette_road;
using P = qenDisplayEditPage;

class DisplayPageRoad : public OpenedDocumentRoad {
protected:
    // A click on a control of the palette, as the palette's other roads give it (the real
    // script clicks the printed point).
    static void ClickOnPalette(int32_t id, const char* what) {
        OnPalette(id, what);
        SendMessageA(Item(id), BM_CLICK, 0, 0);
    }
    // The block's pixels, sampled over a grid of its face in the top view.
    static std::vector<uint32_t> BlockPixels(const plat::Image& picture) {
        std::vector<uint32_t> pixels;
        for (double x = -1.5; x <= 1.5; x += 0.5)
            for (double y = -0.6; y <= 0.6; y += 0.3) {
                const POINT p = PixelOf(Pt3D(x, y, 0.5));
                pixels.push_back(picture.Pixel(p.x, p.y));
            }
        return pixels;
    }
    static int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += Near(a[i], b[i], 6) ? 0 : 1;
        return n;
    }
};

TEST_F(DisplayPageRoad, TransparencyFromTheDisplayPageAndUndo) {
    const std::string document = RoadDocument("ZD_DISPLAY_REAL_DOC");
    const char* grab = std::getenv("ZD_DISPLAY_REAL_GRAB");
    plat::Image opaque, seeThrough, undone;
    WhenStarted([&] {
        // The shade options show transparency (the real run's Render.ini says so).
        ASSERT_NE(gRenderOptions, nullptr);
        gRenderOptions->UseTransparency = 1;
        driver().Key('F', ui::kCtrl);  // View > Zoom All
        ClickShaded();
        MoveAt(window_, 1100, 900);
        driver().OnIdle([&] {
            ASSERT_EQ(Solids().size(), 1u);
            opaque = ui::SnapshotClient(DocWindow());
            SavePicture(opaque, "display_opaque.png");
        });
        driver().Key('A', ui::kCtrl);
        driver().Menu(Cmd(138, 18));  // Window > Edit Object
        driver().Advance(600).OnIdle([&] {
            qenEntEditDlgC* palette = EntEditDlg_Palette();
            ASSERT_NE(palette, nullptr);
            ASSERT_TRUE(palette->IsOpen());
            qenCtlPage* current = palette->Tabs()->PageMgr()->CurrentPage();
            ASSERT_NE(current, nullptr);
            EXPECT_EQ(current->GetId(), P::kKindId) << "the display tab comes first for a block";
            EXPECT_TRUE(IsWindowVisible(Item(P::kTransparent)));
            EXPECT_TRUE(IsWindowEnabled(Item(P::kEnvMapEdit))) << "a drawing window is current";
            OnPalette(qenEntEditDlgC::kApply, "Apply");
            ClickOnPalette(P::kTransparent, "the Transparent box");
        });
        driver().Advance(300).OnIdle([&] {
            auto* box = dynamic_cast<qenCheckBtnControl*>(EntEditDlg_Palette()->FindControl(P::kTransparent));
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->IsChecked());
            ClickOnPalette(qenEntEditDlgC::kApply, "Apply");
        });
        // A click on the empty window beside the block leaves nothing selected.
        ClickAt(window_, 1100, 900);
        MoveAt(window_, 1150, 950);
        driver().Advance(600).OnIdle([&] { Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1); });
        driver().Advance(600).OnIdle([&] {
            ASSERT_EQ(Solids().size(), 1u);
            EXPECT_EQ(Solids()[0]->AuxByte, 1);
            EXPECT_EQ(gSelect->GetCount(), 0);
            seeThrough = ui::SnapshotClient(DocWindow());
            SavePicture(seeThrough, "display_transparent.png");
            const plat::Image frame = FramePicture("display_transparent_frame.png");
            const std::vector<uint32_t> before = BlockPixels(opaque), after = BlockPixels(seeThrough);
            EXPECT_GT(Differing(before, after), static_cast<int>(before.size()) * 3 / 4)
                << "the face blends with what lies behind it";
            // The palette stays open over the window: a window of its own here, left out.
            RECT palette{};
            GetWindowRect(EntEditDlg_Palette()->GetSysObj(), &palette);
            std::fprintf(stderr, "road: the palette at %ld %ld\n", static_cast<long>(palette.left),
                         static_cast<long>(palette.top));
            if (grab)
                CompareWithRealGrab(frame, grab, {RECT{palette.left - 6, palette.top - 20,
                                                       palette.right + 6, palette.bottom + 6}});
        });
        // Edit > Undo selects the block again: a click on the empty window lets it go.
        driver().Key('Z', ui::kCtrl);
        driver().Advance(600).OnIdle([&] { EXPECT_EQ(Solids()[0]->AuxByte, 0); });
        ClickAt(window_, 1100, 900);
        MoveAt(window_, 1150, 950);
        driver().Advance(600).OnIdle([&] {
            EXPECT_EQ(gSelect->GetCount(), 0);
            undone = ui::SnapshotClient(DocWindow());
            SavePicture(undone, "display_undone.png");
            EXPECT_EQ(Differing(BlockPixels(opaque), BlockPixels(undone)), 0);
            if (const char* real = std::getenv("ZD_DISPLAY_REAL_UNDONE")) {
                RECT palette{};
                GetWindowRect(EntEditDlg_Palette()->GetSysObj(), &palette);
                CompareWithRealGrab(FramePicture("display_undone_frame.png"), real,
                                    {RECT{palette.left - 6, palette.top - 20, palette.right + 6,
                                          palette.bottom + 6}});
            }
        });
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
        CloseFrame();
    });
    EXPECT_EQ(Run(document), 0);
}

// The curvature plot's Edit... button runs the plot's settings dialog over the listed block
// until it is closed, and the document is marked modified.
TEST_F(DisplayPageRoad, TheCurvatureEditButtonRunsThePlotSettingsOverTheBlock) {
    const std::string document = RoadDocument("ZD_DISPLAY_REAL_DOC_UNUSED");
    int32_t listed = -1;
    bool othersDisabled = false;
    WhenStarted([&] {
        driver().Key('A', ui::kCtrl);
        driver().Menu(Cmd(138, 18));
        driver().Advance(600).OnIdle([&] {
            ASSERT_NE(EntEditDlg_Palette(), nullptr);
            EXPECT_FALSE(IsDocumentModified());
            // While the settings dialog runs: what it lists, then its Close.
            driver().OnIdle([&] {
                qenFalseColorDlgC* plot = FalseColorDlg_Current();
                ASSERT_NE(plot, nullptr);
                listed = plot->ListedCount();
                othersDisabled = !IsWindowEnabled(Item(P::kDraftEdit)) &&
                                 !IsWindowEnabled(Item(P::kEnvMapEdit));
                qenEventDlg close(kEvDlgClose);
                plot->HandleItem(kIdDialog, &close);
            });
            // The input the dialog's loop waits for after the Close.
            driver().Move(window_, 5, 5).Advance(300).OnIdle([&] {
                EXPECT_EQ(listed, 1);
                EXPECT_TRUE(othersDisabled);
                EXPECT_TRUE(IsWindowEnabled(Item(P::kDraftEdit)));
                EXPECT_TRUE(IsDocumentModified());
                EXPECT_EQ(FalseColorDlg_Current(), nullptr);
            });
            driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
            CloseFrame();
            SendMessageA(Item(P::kCurvatureEdit), BM_CLICK, 0, 0);
        });
    });
    EXPECT_EQ(Run(document), 0);
}

// The environment map's Edit... button runs the environment-map dialog on the window's map
// while the plot buttons wait; its OK gives the window the map chosen (a plain colour).
TEST_F(DisplayPageRoad, TheEnvironmentMapEditButtonRunsTheDialogOnTheWindowsMap) {
    const std::string document = RoadDocument("ZD_DISPLAY_REAL_DOC_UNUSED");
    bool opened = false, othersDisabled = false;
    WhenStarted([&] {
        driver().Key('A', ui::kCtrl);
        driver().Menu(Cmd(138, 18));
        driver().Advance(600).OnIdle([&] {
            ASSERT_NE(EntEditDlg_Palette(), nullptr);
            driver().OnIdle([&] {
                qenEnvMapDlg* dlg = EnvMapDlg_Current();
                ASSERT_NE(dlg, nullptr);
                opened = true;
                othersDisabled = !IsWindowEnabled(Item(P::kCurvatureEdit)) && !IsWindowEnabled(Item(P::kDraftEdit));
                auto* list = dynamic_cast<qenBaseListControl*>(dlg->FindControl(qenEnvMapDlg::kShaderList));
                ASSERT_NE(list, nullptr);
                list->SetSelection(1);
                qenEventList picked(kEvSelChange, dlg->FindControl(qenEnvMapDlg::kShaderList));
                qenDialog::DispatchEvent(dlg, qenEnvMapDlg::kShaderList, &picked);
                SendMessageA(dlg->FindControl(kIdOk)->GetSysObj(), BM_CLICK, 0, 0);
                PostMessageA(dlg->GetSysObj(), WM_NULL, 0, 0);
            });
            driver().Advance(300).OnIdle([&] {
                EXPECT_TRUE(opened);
                EXPECT_TRUE(othersDisabled);
                EXPECT_TRUE(IsWindowEnabled(Item(P::kCurvatureEdit)));
                EXPECT_EQ(EnvMapDlg_Current(), nullptr);
                ASSERT_NE(gCurrentAnalysisSettings, nullptr);
                EXPECT_EQ(gCurrentAnalysisSettings->envMap.ShaderType, 1);
                SetDocumentModified(true);
                QuitWithoutSaving();
            });
            SendMessageA(Item(P::kEnvMapEdit), BM_CLICK, 0, 0);
        });
    });
    EXPECT_EQ(Run(document), 0);
}

// The block document of the real run, written where ZD_DISPLAY_DOC_OUT says.
TEST_F(DisplayPageRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_DISPLAY_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "only for tests/app/real_edit_object_display_road.sh";
    WriteBlockDocument(out);
}

}  // namespace
}  // namespace zdtest
