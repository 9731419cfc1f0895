// The light page of the Edit Object palette in the running program on the headless host (a
// 1280 x 1024 screen): a document of a spot light of cone 20, Zoom All, Ctrl+A,
// Window > Edit Object, the cone typed as 45 on the light tab
// and Apply: the light symbol's cone opens in the view, and Edit > Undo closes it again.
// tests/app/real_edit_object_light_road.sh drives the same road in the real program under Xvfb;
// ZD_LIGHTPAGE_REAL_DOC names its document, ZD_LIGHTPAGE_REAL_GRAB its grab after Apply and
// ZD_LIGHTPAGE_REAL_UNDONE its grab after Edit > Undo, compared with the headless pictures.
// The points the script clicks are printed ("road: ...").
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/edit_object_road_palette.h"
#include "common/ui/program_road.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/ent_edit_light_page.h"
#include "document/document.h"
#include "document/selection/select_set.h"
#include "files/doc_save.h"
#include "kernel/kernel_startup.h"
#include "renderdata/light_class.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

using namespace w32;
using namespace palette_road;
using P = qenLightEditPage;

const Pt3D kSpotAt(-3.0, 0.5, 0.0);

class LightPageRoad : public OpenedDocumentRoad {
protected:
    // A spot light of cone 20 aimed at the origin.
    static void WriteLightDocument(const std::string& path) {
        ASSERT_TRUE(KernelStart());
        Document_CreateActive();
        auto* spot = new LightClass(LIGHT_SPOT, kSpotAt, Pt3D(0, 0, 0) - kSpotAt, 0.75);
        spot->MutableData().coneAngle = 20.0;
        spot->MutableData().coneDelta = 2.0;
        DocEntities()->Add(spot);
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        delete gDocument;
        gDocument = nullptr;
    }
    static LightClass* TheSpot() {
        const std::vector<LightClass*> lights = Live<LightClass>();
        return lights.size() == 1 ? lights[0] : nullptr;
    }
    // The light symbol's square: the cone's lines run from the light towards the block.
    static POINT SymbolMiddle() {
        const POINT a = PixelOf(kSpotAt), b = PixelOf(kSpotAt * 0.8);
        return POINT{(a.x + b.x) / 2, (a.y + b.y) / 2};
    }
    // The frame's picture against the real grab named by the variable: the whole model window
    // (less the palettes), and the symbol's square on its own, where the cone's few pixels
    // would hide in the whole window's allowance.
    static void CompareWithRealGrabs(const plat::Image& frame, const char* variable) {
        const char* real = std::getenv(variable);
        if (!real)
            return;
        RECT palette{};
        GetWindowRect(EntEditDlg_Palette()->GetSysObj(), &palette);
        CompareWithRealGrab(frame, real, {RECT{palette.left - 6, palette.top - 20,
                                               palette.right + 6, palette.bottom + 6}});
        POINT m = SymbolMiddle();
        ClientToScreen(DocWindow(), &m);
        RECT outer{};
        GetWindowRect(Win_FrameWindow(), &outer);
        road::ExpectLikeGrab(frame, real, m.x - outer.left - 40, m.y - outer.top - 40, 81, 81, 24,
                             10, "the light symbol");
    }
};

TEST_F(LightPageRoad, AConeTypedOnTheLightTabOpensTheSymbolAndUndoClosesIt) {
    std::string document;
    if (const char* real = std::getenv("ZD_LIGHTPAGE_REAL_DOC")) {
        document = real;
    } else {
        document = dir.file("light.zd");
        WriteLightDocument(document);
    }
    plat::Image narrow, wide;
    WhenStarted([&] {
        driver().Key('F', ui::kCtrl);  // View > Zoom All
        MoveAt(window_, 1100, 900);
        driver().OnIdle([&] {
            ASSERT_NE(TheSpot(), nullptr);
            narrow = ui::SnapshotClient(DocWindow());
            FramePicture("light_page_narrow.png");
        });
        driver().Key('A', ui::kCtrl);
        driver().Advance(300).OnIdle([&] {
            ASSERT_EQ(gSelect->GetCount(), 1);
            EXPECT_EQ(gSelect->ItemEntity(0), TheSpot());
        });
        driver().Menu(Cmd(138, 18));  // Window > Edit Object
        driver().Advance(600).OnIdle([&] {
            qenEntEditDlgC* palette = EntEditDlg_Palette();
            ASSERT_NE(palette, nullptr);
            ASSERT_TRUE(palette->IsOpen());
            qenCtlPage* current = palette->Tabs()->PageMgr()->CurrentPage();
            ASSERT_NE(current, nullptr);
            EXPECT_EQ(current->GetId(), P::kKindId) << "the light tab comes first for a light";
            EXPECT_TRUE(IsWindowVisible(Item(P::kCone)));
            EXPECT_TRUE(IsWindowVisible(Item(P::kFlip)));
            OnPalette(P::kCone, "the cone field");
            OnPalette(qenEntEditDlgC::kApply, "Apply");
            Type(P::kCone, "45");
            SendMessageA(Item(qenEntEditDlgC::kApply), BM_CLICK, 0, 0);
        });
        ClickAt(window_, 1100, 900);  // the empty window: nothing selected
        MoveAt(window_, 1150, 950);
        driver().Advance(600).OnIdle([&] {
            LightClass* spot = TheSpot();
            ASSERT_NE(spot, nullptr);
            EXPECT_DOUBLE_EQ(spot->Data().coneAngle, 45.0);
            EXPECT_DOUBLE_EQ(spot->Data().coneDelta, 2.0);
            EXPECT_EQ(gSelect->GetCount(), 0);
            wide = ui::SnapshotClient(DocWindow());
            const plat::Image frame = FramePicture("light_page_wide.png");
            EXPECT_GT(ChangedAround(narrow, wide, SymbolMiddle(), 40), 20)
                << "the symbol's cone opened";
            CompareWithRealGrabs(frame, "ZD_LIGHTPAGE_REAL_GRAB");
        });
        driver().Key('Z', ui::kCtrl);
        MoveAt(window_, 1100, 900);
        driver().Advance(600).OnIdle([&] {
            LightClass* spot = TheSpot();
            ASSERT_NE(spot, nullptr);
            EXPECT_DOUBLE_EQ(spot->Data().coneAngle, 20.0);
            const plat::Image undone = ui::SnapshotClient(DocWindow());
            const plat::Image frame = FramePicture("light_page_undone.png");
            EXPECT_EQ(ChangedAround(narrow, undone, SymbolMiddle(), 40), 0);
            CompareWithRealGrabs(frame, "ZD_LIGHTPAGE_REAL_UNDONE");
        });
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
        CloseFrame();
    });
    EXPECT_EQ(Run(document), 0);
}

// The document of the real run, written where ZD_LIGHTPAGE_DOC_OUT says.
TEST_F(LightPageRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_LIGHTPAGE_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "only for tests/app/real_edit_object_light_road.sh";
    WriteLightDocument(out);
}

}  // namespace
}  // namespace zdtest
