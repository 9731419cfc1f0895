// The decal page of the Edit Object palette in the running program on the headless host (a
// 1280 x 1024 screen): a block with a decal of 2 by 1 on its top face, Zoom All,
// a click inside the decal's outline (the chooser's first candidate, the decal), Window > Edit
// Object, the rotation typed as 45 on the decal tab and Apply: the outline turns in the view,
// and Edit > Undo turns it back.
// tests/app/real_edit_object_decal_road.sh drives the same road in the real program under Xvfb;
// ZD_DECALPAGE_DOC_OUT names where the headless run saves the block and decal for it,
// ZD_DECALPAGE_REAL_DOC that document opened instead, ZD_DECALPAGE_REAL_GRAB the real
// program's grab after Apply and ZD_DECALPAGE_REAL_UNDONE its grab after Edit > Undo, compared
// with the headless pictures. The points the script clicks are printed ("road: ...").
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/edit_object_road_palette.h"
#include "common/ui/program_road.h"
#include "dialogs/edit_object/ent_edit_decal_page.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/document.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "files/doc_save.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "renderdata/decal_host.h"
#include "renderdata/render_decal.h"
#include "select/pick_object.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

using namespace w32;
using namespace palette_road;
using P = qenDecalEditPage;

// The decal's middle on the block's top face, and points of its outline (2 along x, 1 along y).
const Pt3D kDecalAt(1.5, 2.5, 2.0);
const Pt3D kOutline[] = {Pt3D(1.5, 3.0, 2.0), Pt3D(0.5, 2.5, 2.0), Pt3D(2.5, 2.2, 2.0)};

class DecalPageRoad : public OpenedDocumentRoad {
protected:
    // A block of 4 by 4 by 2 and the decal placed where a ray from above meets its top face, as
    // the placing command places it, in the running program.
    static void MakeDecalScene() {
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 4, 2), &body).ok());
        auto* block = new SolidClass();
        block->SetKind(SOLID_KIND_BODY);
        block->Header.lineStyle.color = RGB8(200, 200, 200);
        DocEntities()->Add(block);
        GEI_SetEntity(block, body, 1);
        const DecalHost& host = RENDER_DecalHost();
        Pt3D hit, point, normal;
        int32_t face = -1;
        double u = 0, v = 0, k1 = 1, k2 = 1;
        EXPECT_EQ(host.RayPick(block, 1, kDecalAt + Pt3D(0, 0, 8), Pt3D(0, 0, -1), 0.001, &hit,
                               &face, &u, &v),
                  1);
        auto* decal = new qenRenderDecal();
        decal->SetWidth(2);
        decal->SetHeight(1);
        DocEntities()->Add(decal);
        LinkMgr::AddLink(block, decal, LINK_RENDER_DECAL, 0, 1);
        decal->Placement().faceId = face;
        decal->Placement().u = u;
        decal->Placement().v = v;
        EXPECT_EQ(host.EvalFace(block, face, u, v, &point, &normal), 1);
        EXPECT_EQ(host.FaceCurvatures(block, face, u, v, &k1, &k2), 1);
        EXPECT_EQ(decal->PlaceOnSurface(point, normal, k1, k2, 0), 1);
        SetDocumentModified(false);
    }
    static qenRenderDecal* TheDecal() {
        const std::vector<qenRenderDecal*> decals = Live<qenRenderDecal>();
        return decals.size() == 1 ? decals[0] : nullptr;
    }
    // Pixels changed about the outline's points.
    static int OutlineChanged(const plat::Image& a, const plat::Image& b) {
        int changed = 0;
        for (const Pt3D& p : kOutline)
            changed += ChangedAround(a, b, PixelOf(p), 2);
        return changed;
    }
};

TEST_F(DecalPageRoad, ARotationTypedOnTheDecalTabTurnsTheOutlineAndUndoTurnsItBack) {
    const char* document = std::getenv("ZD_DECALPAGE_REAL_DOC");
    const char* grab = std::getenv("ZD_DECALPAGE_REAL_GRAB");
    plat::Image before, turned;
    std::vector<std::string> offered;
    WhenStarted([&] {
        if (!document) {
            MakeDecalScene();
            // The document of the real run (tests/app/real_edit_object_decal_road.sh).
            if (const char* out = std::getenv("ZD_DECALPAGE_DOC_OUT")) {
                EXPECT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
            }
        }
        driver().Key('F', ui::kCtrl);  // View > Zoom All
        MoveAt(window_, 1100, 900);
        driver().OnIdle([&] {
            ASSERT_NE(TheDecal(), nullptr);
            before = ui::SnapshotClient(DocWindow());
            FramePicture("decal_page_before.png");
            // The block's face lies under the decal too: the chooser offers both, the decal
            // first (the real script takes the pop-up's first entry).
            PickObject_SetScript([&](const std::vector<std::string>& texts) {
                offered = texts;
                return 0;
            });
            // Steps added here follow the Zoom All: the points are those of the view it made.
            ClickOn(Pt3D(1.0, 2.3, 2.0), "inside the decal's outline");
            driver().Advance(300).OnIdle([&] {
                PickObject_SetScript(nullptr);
                EXPECT_EQ(offered.size(), 2u);
                ASSERT_EQ(gSelect->GetCount(), 1);
                EXPECT_EQ(gSelect->ItemEntity(0), TheDecal());
            });
            driver().Menu(Cmd(138, 18));  // Window > Edit Object
            driver().Advance(600).OnIdle([&] {
                qenEntEditDlgC* palette = EntEditDlg_Palette();
                ASSERT_NE(palette, nullptr);
                ASSERT_TRUE(palette->IsOpen());
                qenCtlPage* current = palette->Tabs()->PageMgr()->CurrentPage();
                ASSERT_NE(current, nullptr);
                EXPECT_EQ(current->GetId(), P::kKindId) << "the decal tab comes first for a decal";
                EXPECT_TRUE(IsWindowVisible(Item(P::kRotation)));
                OnPalette(P::kRotation, "the rotation field");
                OnPalette(qenEntEditDlgC::kApply, "Apply");
                Type(P::kRotation, "45");
                SendMessageA(Item(qenEntEditDlgC::kApply), BM_CLICK, 0, 0);
            });
            ClickAt(window_, 250, 600);  // the empty window beside the block: nothing selected
            MoveAt(window_, 300, 650);
            driver().Advance(600).OnIdle([&] {
                qenRenderDecal* decal = TheDecal();
                ASSERT_NE(decal, nullptr);
                EXPECT_DOUBLE_EQ(decal->GetRotation(), 45.0);
                EXPECT_EQ(gSelect->GetCount(), 0);
                turned = ui::SnapshotClient(DocWindow());
                const plat::Image frame = FramePicture("decal_page_turned.png");
                EXPECT_GT(OutlineChanged(before, turned), 6) << "the outline turned";
                EXPECT_EQ(ChangedAround(before, turned, PixelOf(Pt3D(3.5, 0.5, 2.0)), 3), 0)
                    << "the block's corner stays";
                RECT palette{};
                GetWindowRect(EntEditDlg_Palette()->GetSysObj(), &palette);
                if (grab)
                    CompareWithRealGrab(frame, grab, {RECT{palette.left - 6, palette.top - 20,
                                                           palette.right + 6, palette.bottom + 6}});
            });
            driver().Key('Z', ui::kCtrl);
            MoveAt(window_, 1100, 900);
            MoveAt(window_, 300, 650);
            driver().Advance(600).OnIdle([&] {
                qenRenderDecal* decal = TheDecal();
                ASSERT_NE(decal, nullptr);
                EXPECT_DOUBLE_EQ(decal->GetRotation(), 0.0);
                const plat::Image undone = ui::SnapshotClient(DocWindow());
                const plat::Image frame = FramePicture("decal_page_undone.png");
                EXPECT_EQ(OutlineChanged(before, undone), 0);
                if (const char* real = std::getenv("ZD_DECALPAGE_REAL_UNDONE")) {
                    RECT palette{};
                    GetWindowRect(EntEditDlg_Palette()->GetSysObj(), &palette);
                    CompareWithRealGrab(frame, real, {RECT{palette.left - 6, palette.top - 20,
                                                           palette.right + 6, palette.bottom + 6}});
                }
            });
            driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
            CloseFrame();
        });
    });
    EXPECT_EQ(document ? Run(document) : ProgramRoadTest::Run(), 0);
}

}  // namespace
}  // namespace zdtest
