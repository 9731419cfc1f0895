// The road of a decal in the running program on the headless host: a block with a decal placed
// on its top face from a ray pick and the face's curvature shows the decal's outline in the
// wireframe top view, a click on the outline selects the decal, moving the block moves the
// decal with it, and the document read back holds the decal on its carrier.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/ui/program_road.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "files/doc_save.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "renderdata/decal_host.h"
#include "renderdata/render_decal.h"
#include "select/pick_object.h"
#include "select/xform/xform_apply.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class DecalRoadTest : public ProgramRoadTest {
protected:
    DecalRoadTest() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}

    void TopView() {
        SelectDrawWindow(gAppContext->activeWindow, 0);
        gCurrentView->SetStandardOrientation(3, 0);
        gCurrentView->SetViewWindow(-2, -2, -6, 8, 8, 6);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    }
    // A block of 4 by 4 by 2 with its corner at the origin.
    static SolidClass* AddBlock() {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 4, 2), &body).ok());
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(solid);
        GEI_SetEntity(solid, body, 1);
        return solid;
    }
    // A decal of 2 by 1 placed on the block where a ray from above meets its top face, as the
    // placing command does it.
    static qenRenderDecal* PlaceDecal(SolidClass* block, const Pt3D& above) {
        const DecalHost& host = RENDER_DecalHost();
        Pt3D hit;
        int32_t face = -1;
        double u = 0, v = 0;
        EXPECT_EQ(host.RayPick(block, 1, above, Pt3D(0, 0, -1), 0.001, &hit, &face, &u, &v), 1);
        auto* decal = new qenRenderDecal();
        decal->SetWidth(2);
        decal->SetHeight(1);
        DocEntities()->Add(decal);
        LinkMgr::AddLink(block, decal, LINK_RENDER_DECAL, 0, 1);
        decal->Placement().faceId = face;
        decal->Placement().u = u;
        decal->Placement().v = v;
        Pt3D point, normal;
        EXPECT_EQ(host.EvalFace(block, face, u, v, &point, &normal), 1);
        double k1 = 1, k2 = 1;
        EXPECT_EQ(host.FaceCurvatures(block, face, u, v, &k1, &k2), 1);
        EXPECT_EQ(decal->PlaceOnSurface(point, normal, k1, k2, 0), 1);
        return decal;
    }
};

TEST_F(DecalRoadTest, ADecalOnABlockShowsItsOutlineIsPickedAndFollowsTheBlock) {
    InstallLanguage();
    const std::string path = dir.file("decal.zd");
    plat::Image before, shown;
    std::vector<std::string> offered;
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        SolidClass* block = AddBlock();
        TopView();
        driver().OnIdle([&, block] {
            before = ui::SnapshotClient(window_);
            qenRenderDecal* decal = PlaceDecal(block, Pt3D(1.5, 2.5, 10));
            ASSERT_TRUE(decal->HasPoints());
            EXPECT_EQ(decal->GetWrapMode(), DECAL_WRAP_PLANAR);
            EXPECT_NEAR(Distance(decal->Pts[0], Pt3D(1.5, 2.5, 2)), 0.0, 1e-9);
            EXPECT_NEAR(Distance(decal->Pts[0], decal->Pts[1]), 2.0, 1e-9);
            Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        });
        driver().OnIdle([&] {
            shown = ui::SnapshotClient(window_);
            SavePicture(before, "decal_before.png");
            SavePicture(shown, "decal_outline.png");
            // The outline's edges are drawn; the block's own edges stay as they were.
            for (const Pt3D& p : {Pt3D(1.5, 3.0, 2), Pt3D(0.5, 2.5, 2), Pt3D(2.5, 2.2, 2)})
                EXPECT_GT(ChangedAround(before, shown, PixelOf(p), 1), 0) << p.x << " " << p.y;
            EXPECT_EQ(ChangedAround(before, shown, PixelOf(Pt3D(3.5, 0.0, 2)), 1), 0);
            gSelect->DeselectAll(1);
        });
        // A click inside the outline selects the decal.
        // The block's face lies under it too: the chooser offers both, the decal first.
        PickObject_SetScript([&](const std::vector<std::string>& texts) {
            offered = texts;
            return 0;
        });
        const POINT inside = PixelOf(Pt3D(1.0, 2.3, 2));
        driver().Click(window_, inside.x, inside.y);
        driver().OnIdle([&, block] {
            const auto decals = Live<qenRenderDecal>();
            ASSERT_EQ(decals.size(), 1u);
            PickObject_SetScript(nullptr);
            EXPECT_EQ(offered.size(), 2u);
            // The document of the real run (tests/app/real_decal_road.sh), as it stands now.
            if (const char* out = std::getenv("ZD_DECAL_DOC_OUT")) {
                EXPECT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
            }
            EXPECT_EQ(gSelect->GetCount(), 1);
            EXPECT_TRUE(decals[0]->IsHighlighted(255));
            gSelect->DeselectAll(1);
            // Moving the block 10 along x moves the decal with it.
            qenList list;
            list.Append(block);
            Matrix3D move;
            move.Translate(10, 0, 0);
            move.SetType(MATRIX_TRANSLATION);
            DocUndo()->InitList("Move", 1);
            EXPECT_EQ(Xform_ApplyToSelection(&list, &move, 0, 0, nullptr), 1);
            DocUndo()->CloseList();
            const auto moved = Live<qenRenderDecal>();
            ASSERT_EQ(moved.size(), 1u);
            EXPECT_NEAR(Distance(moved[0]->Pts[0], Pt3D(11.5, 2.5, 2)), 0.0, 1e-9);
            EXPECT_EQ(DECAL_Carrier(moved[0]), Live<SolidClass>()[0]);
            session.dialogs().ScriptSave(path);
        });
        driver().Menu(Cmd(129, 6));
        driver().Menu(Cmd(129, 4));
        driver().Menu(Cmd(129, 1));
        driver().OnIdle([&] { session.dialogs().ScriptOpen(path); });
        driver().Menu(Cmd(129, 2));
        driver().Move(Win_FrameWindow(), 5, 5);
        driver().OnIdle([&] {
            const auto decals = Live<qenRenderDecal>();
            ASSERT_EQ(decals.size(), 1u);
            EXPECT_EQ(decals[0]->GetWidth(), 2.0);
            EXPECT_NEAR(Distance(decals[0]->Pts[0], Pt3D(11.5, 2.5, 2)), 0.0, 1e-9);
            ASSERT_NE(DECAL_Carrier(decals[0]), nullptr);
            EXPECT_TRUE(DECAL_Carrier(decals[0])->IsType(QEN_SOLID));
        });
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

// The document of the real run opened: the decal's outline is drawn on the block, and the
// frame matches the real program's grab (ZD_DECAL_REAL_GRAB) over the model window.
class DecalOpenedRoad : public OpenedDocumentRoad {};

TEST_F(DecalOpenedRoad, REAL_TheOpenedDocumentShowsTheDecalLikeTheRealProgram) {
    const char* document = std::getenv("ZD_DECAL_REAL_DOC");
    if (!document)
        GTEST_SKIP() << "only for tests/app/real_decal_road.sh";
    WhenStarted([&] {
        driver().OnIdle([&] {
            const auto decals = Live<qenRenderDecal>();
            ASSERT_EQ(decals.size(), 1u);
            ASSERT_NE(DECAL_Carrier(decals[0]), nullptr);
            const plat::Image frame = FramePicture("decal_opened.png");
            // Ink on the outline's edges, in frame coordinates.
            for (const Pt3D& p : {Pt3D(1.5, 3.0, 2), Pt3D(0.5, 2.5, 2)}) {
                POINT at = PixelOf(p);
                ClientToScreen(DocWindow(), &at);
                int dark = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        dark += (frame.Pixel(at.x + dx, at.y + dy) & 0xFF) < 60 ? 1 : 0;
                EXPECT_GT(dark, 0) << p.x << " " << p.y;
            }
            if (const char* grab = std::getenv("ZD_DECAL_REAL_GRAB"))
                CompareWithRealGrab(frame, grab);
        });
        CloseFrame();
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
