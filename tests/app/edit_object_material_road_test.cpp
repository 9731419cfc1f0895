// The material page of the Edit Object palette in the running program on the headless host (a
// 1280 x 1024 screen): a block wearing the shipped red plastic, seen from above on a black
// background, Zoom All, Render > Raytrace Shadows On; Ctrl+A, Window > Edit Object, the
// Material tab, the transparency typed as 0.8 and Apply; rendered again, the block lets the
// black through; Edit > Undo and a third render give the red block back.
// tests/app/real_edit_object_material_road.sh drives the same road in the real program under
// Xvfb: ZD_MATERIALPAGE_DOC_OUT names where the headless run saves the block for it,
// ZD_MATERIALPAGE_REAL_DOC that document opened instead and ZD_MATERIALPAGE_REAL_GRAB the real
// program's grab of the second render, compared with the headless picture. The points the
// script clicks are printed ("road: ...").
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/win_folders.h"
#include "app/edit_object_road_palette.h"
#include "common/ui/program_road.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/ent_edit_material_pages.h"
#include "document/document.h"
#include "document/selection/select_set.h"
#include "files/doc_save.h"
#include "kernel/kernel_body.h"
#include "menus/menu_bar.h"
#include "model/gei_entity.h"
#include "renderdata/render_material.h"
#include "renderdata/render_utils.h"
#include "renderdata/shader_classes.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

using namespace w32;
using namespace palette_road;
using P = qenMaterialEditPage;

std::string TreeBin() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().string() + "/tree/bin/";
}

// The mean of red over a square of the picture about a point.
double MeanRed(const plat::Image& img, POINT at, int half) {
    double sum = 0;
    int n = 0;
    for (int y = at.y - half; y <= at.y + half; ++y)
        for (int x = at.x - half; x <= at.x + half; ++x) {
            sum += static_cast<double>((img.Pixel(x, y) >> 16) & 0xFF);
            ++n;
        }
    return n ? sum / n : 0.0;
}

class MaterialPageRoad : public OpenedDocumentRoad {
protected:
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        WINF_SetProgramDir(TreeBin());
        ASSERT_TRUE(road::WriteRenderIni());
    }
    void TearDown() override {
        WINF_SetProgramDir("");
        OpenedDocumentRoad::TearDown();
    }
    // A block of 4 by 4 by 2 in the red plastic, seen from above on a black background.
    static void MakeScene() {
        gCurrentView->SetStandardOrientation(3, 0);
        auto* black = new qenShaderBackground("plain");
        black->SetArgColour("colour", RGB8(0, 0, 0));
        RENU_SetModelBackground(black, 0);
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 4, 2), &body).ok());
        auto* block = new SolidClass();
        block->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(block);
        GEI_SetEntity(block, body, 1);
        const qenMaterialSpec spec((TreeBin() + "../ZidudErarez/Materials/PlasticRed.dsm").c_str());
        ASSERT_TRUE(spec.IsValid());
        ASSERT_EQ(RENU_SetEntityMaterialFromSpec(block, &spec), 1);
        block->UpdateExtents(17);
        SetDocumentModified(false);
    }
    // The material page's tab: its index among the tabs and its middle in the tab control.
    static bool MaterialTab(int* index, POINT* middle) {
        qenTabPgMgrControl* tabs = EntEditDlg_Palette()->Tabs();
        qenCtlPageMgr* mgr = tabs->PageMgr();
        for (int16_t i = 0; i < mgr->PageCount(); ++i) {
            if (mgr->PageAt(i)->GetId() != P::kKindId)
                continue;
            RECT r{};
            if (!SendMessageA(tabs->GetSysObj(), TCM_GETITEMRECT, static_cast<WPARAM>(i),
                              reinterpret_cast<LPARAM>(&r)))
                return false;
            *index = i;
            *middle = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            RECT screen = r;
            MapWindowPoints(tabs->GetSysObj(), nullptr, reinterpret_cast<POINT*>(&screen), 2);
            NoteOnPalette("the Material tab", screen);
            return true;
        }
        return false;
    }
    // The palette open on the block: the Material tab, the transparency, Apply, a render, Edit >
    // Undo and a render again.
    void OnThePalette(const plat::Image* opaque, plat::Image* clear, const char* grab) {
        qenEntEditDlgC* palette = EntEditDlg_Palette();
        ASSERT_NE(palette, nullptr);
        ASSERT_TRUE(palette->IsOpen());
        int index = -1;
        POINT tab{};
        ASSERT_TRUE(MaterialTab(&index, &tab)) << "the block wears a material";
        driver().Click(palette->Tabs()->GetSysObj(), tab.x, tab.y);
        driver().Advance(300).OnIdle([] {
            qenCtlPage* current = EntEditDlg_Palette()->Tabs()->PageMgr()->CurrentPage();
            ASSERT_NE(current, nullptr);
            ASSERT_EQ(current->GetId(), P::kKindId);
            EXPECT_TRUE(IsWindowVisible(Item(P::kTransparency)));
            char shown[32] = {};
            GetWindowTextA(Item(P::kTransparency), shown, sizeof shown);
            EXPECT_STREQ(shown, "0.0");
            OnPalette(P::kTransparency, "the transparency field");
            OnPalette(qenEntEditDlgC::kApply, "Apply");
            Type(P::kTransparency, "0.8");
            SendMessageA(Item(qenEntEditDlgC::kApply), BM_CLICK, 0, 0);
            EXPECT_NEAR(Transparency(), 0.8, 1e-6);
        });
        ClickAt(window_, 100, 600);  // the empty window beside the block: nothing selected
        MoveAt(window_, 1270, 1010);
        driver().OnIdle([this, opaque, clear, grab] {
            gMainMenuBar->RunItemCommand(Cmd(139, 7));
            EXPECT_EQ(gSelect->GetCount(), 0);
            *clear = ui::SnapshotClient(DocWindow());
            const plat::Image frame = FramePicture("material_page_clear.png");
            const POINT middle = PixelOf(Pt3D(2, 2, 2));
            EXPECT_LT(MeanRed(*clear, middle, 20), MeanRed(*opaque, middle, 20) * 0.6)
                << "the black shows through the block";
            EXPECT_EQ(ChangedAround(*opaque, *clear, PixelOf(Pt3D(-1.5, 2, 0)), 10), 0)
                << "the background beside the block";
            if (grab) {
                // The real program shows the tool palette and the view bar over the model
                // window after a render; the headless frame has them hidden while it renders.
                // (Their places in the grab, moved to the screen by the frame's corner.)
                RECT outer{}, palette{};
                GetWindowRect(Win_FrameWindow(), &outer);
                GetWindowRect(EntEditDlg_Palette()->GetSysObj(), &palette);
                const auto at = [&](int l, int t, int r, int b) {
                    return RECT{outer.left + l, outer.top + t, outer.left + r, outer.top + b};
                };
                CompareWithRealGrab(frame, grab,
                                    {at(0, 56, 46, 400), at(70, 380, 376, 432),
                                     RECT{palette.left - 6, palette.top - 20, palette.right + 6,
                                          palette.bottom + 6}});
            }
            driver().Menu(Cmd(130, 1));  // Edit > Undo
            MoveAt(window_, 1270, 1010);
            driver().OnIdle([this, opaque] {
                gMainMenuBar->RunItemCommand(Cmd(139, 7));
                EXPECT_NEAR(Transparency(), 0.0, 1e-9);
                const plat::Image undone = ui::SnapshotClient(DocWindow());
                FramePicture("material_page_undone.png");
                const POINT middle = PixelOf(Pt3D(2, 2, 2));
                EXPECT_NEAR(MeanRed(undone, middle, 20), MeanRed(*opaque, middle, 20), 4.0);
                driver().OnIdle([this] { session.dialogs().ScriptMessageBox(IDNO); });
                CloseFrame();
            });
        });
    }
    static SolidClass* TheBlock() {
        const std::vector<SolidClass*> solids = Solids();
        return solids.size() == 1 ? solids[0] : nullptr;
    }
    static double Transparency() {
        qenRenderMaterial* m = nullptr;
        double v = -1;
        if (RENU_GetEntityMaterial(TheBlock(), nullptr, &m) && m)
            m->GetTransparency(&v);
        return v;
    }
};

TEST_F(MaterialPageRoad, ATransparencyAppliedOnTheMaterialTabShowsInTheRender) {
    const char* document = std::getenv("ZD_MATERIALPAGE_REAL_DOC");
    const char* grab = std::getenv("ZD_MATERIALPAGE_REAL_GRAB");
    plat::Image opaque, clear;
    WhenStarted([&] {
        if (!document) {
            MakeScene();
            // The document of the real run (tests/app/real_edit_object_material_road.sh).
            if (const char* out = std::getenv("ZD_MATERIALPAGE_DOC_OUT")) {
                EXPECT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
            }
        }
        driver().Key('F', ui::kCtrl);  // View > Zoom All
        MoveAt(window_, 1270, 1010);
        // Each render runs from a check with no step waiting behind it (a render looks for
        // input while it traces, and the script's next step would stop it): the steps after a
        // render are added once it is over.
        driver().OnIdle([&] {
            ASSERT_NE(TheBlock(), nullptr);
            gMainMenuBar->RunItemCommand(Cmd(139, 7));  // Render > Raytrace Shadows On
            opaque = ui::SnapshotClient(DocWindow());
            FramePicture("material_page_opaque.png");
            EXPECT_GT(MeanRed(opaque, PixelOf(Pt3D(2, 2, 2)), 20), 100.0) << "the red block";
            driver().Key('A', ui::kCtrl);
            driver().Advance(300).OnIdle([&] { ASSERT_EQ(gSelect->GetCount(), 1); });
            driver().Menu(Cmd(138, 18));  // Window > Edit Object
            driver().Advance(600).OnIdle([&] { OnThePalette(&opaque, &clear, grab); });
        });
    });
    EXPECT_EQ(document ? Run(document) : ProgramRoadTest::Run(), 0);
}

}  // namespace
}  // namespace zdtest
