// A decal through a Boolean in the running program on the headless host, the road that
// tests/app/real_decal_unite_road.sh takes in the real program under Xvfb: two overlapping
// blocks, a decal on the first one's top; Window > Solids, Zoom All; the Select tool's click on
// the first block and Shift-click on the second; Unite chosen on the features pop-out: the
// decal goes over to the union (its decal link moves from the block that was used up to the
// result).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "document/document.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "files/doc_save.h"
#include "kernel/kernel_body.h"
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "model/gei_entity.h"
#include "renderdata/decal_host.h"
#include "renderdata/render_decal.h"
#include "solidcmds/solid_tools.h"
#include "solids/solid_class.h"

namespace zdtest {
namespace {

using namespace w32;

// 4 x 4 x 2 and 3 x 4 x 2, overlapping by 1 x 4 x 2: the union holds 48 cubic inches.
constexpr double kUnionVolume = 48.0;

class DecalUniteRoad : public OpenedDocumentRoad {
protected:
    static SolidClass* AddBlock(const Pt3D& a, const Pt3D& b) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(solid);
        GEI_SetEntity(solid, body, 1);
        solid->Header.lineStyle.color = RGB8(200, 200, 200);
        return solid;
    }
    // The two blocks and a decal of 2 x 1 on the first one's top (in the running program, whose
    // renderer places the decal).
    static void BuildModel() {
        {
            SolidClass* first = AddBlock(Pt3D(0, 0, 0), Pt3D(4, 4, 2));
            AddBlock(Pt3D(3, 0, 0), Pt3D(6, 4, 2));
            const DecalHost& host = RENDER_DecalHost();
            Pt3D hit;
            int32_t face = -1;
            double u = 0, v = 0;
            ASSERT_EQ(host.RayPick(first, 1, Pt3D(1.5, 2, 10), Pt3D(0, 0, -1), 0.001, &hit, &face,
                                   &u, &v),
                      1);
            auto* decal = new qenRenderDecal();
            decal->SetWidth(2);
            decal->SetHeight(1);
            DocEntities()->Add(decal);
            LinkMgr::AddLink(first, decal, LINK_RENDER_DECAL, 0, 1);
            decal->Placement().faceId = face;
            decal->Placement().u = u;
            decal->Placement().v = v;
            Pt3D point, normal;
            ASSERT_EQ(host.EvalFace(first, face, u, v, &point, &normal), 1);
            double k1 = 1, k2 = 1;
            host.FaceCurvatures(first, face, u, v, &k1, &k2);
            ASSERT_EQ(decal->PlaceOnSurface(point, normal, k1, k2, 0), 1);
        }
    }
    void WriteDocument(const std::string& path) {
        WhenStarted([&] {
            BuildModel();
            ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
            driver().Key(VK_ESCAPE).Quit();
        });
        ASSERT_EQ(ProgramRoadTest::Run(), 0);
    }
    // The carrier of the one decal and its volume; null when there is not exactly one decal.
    static SolidClass* DecalCarrier() {
        const std::vector<qenRenderDecal*> decals = Live<qenRenderDecal>();
        if (decals.size() != 1)
            return nullptr;
        return dynamic_cast<SolidClass*>(DECAL_Carrier(decals[0]));
    }
};

TEST_F(DecalUniteRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_DECAL_UNITE_DOC_OUT");
    ASSERT_NE(out, nullptr);
    WriteDocument(out);
}

// The document the real run saved: the decal hangs on the union.
TEST_F(DecalUniteRoad, REAL_TheRealRunsDecalHangsOnTheUnion) {
    const char* document = std::getenv("ZD_DECAL_UNITE_DOC");
    ASSERT_NE(document, nullptr);
    double volume = 0.0;
    bool shown = false;
    // The open tells that the used-up blocks are not kept.
    session.dialogs().ScriptMessageBox(IDOK);
    WhenStarted([&] {
        if (SolidClass* carrier = DecalCarrier()) {
            volume = Volume(carrier);
            shown = carrier->Header.shown && carrier->Header.consumed == 0;
        }
        driver().Key(VK_ESCAPE).Quit();
    });
    EXPECT_EQ(Run(document), 0);
    EXPECT_TRUE(shown);
    EXPECT_NEAR(volume, kUnionVolume, 1e-6);
}

TEST_F(DecalUniteRoad, TheUnitedBlocksCarryTheFirstOnesDecal) {
    SolidClass* before = nullptr;
    SolidClass* after = nullptr;
    double volume = 0.0;
    uint8_t kind = 0;
    WhenStarted([&] {
        BuildModel();
        ShowSolidsPalette();
        MoveAt(window_, 600, 500);
        driver().Key('E');
        driver().OnIdle([&] {
            before = DecalCarrier();
            PopUpClass* solids = SolidMenus_Palette();
            ASSERT_NE(solids, nullptr);
            const HWND cells = Win_GetAppWindow(solids->WindowId);
            const POINT features = ItemOnScreen(solids, 2);
            const POINT unite{features.x + 32, features.y};
            Note("the features cell", features);
            Note("Unite", unite);
            const POINT first = ScreenOf(Pt3D(0, 2, 2)), second = ScreenOf(Pt3D(6, 2, 2));
            Note("the first block", first);
            Note("the second block", second);
            PopUpClass* tools = PopUp_MainToolPalette();
            ClickAt(ItemOnScreen(tools, 0));
            driver().Advance(700);
            ClickAt(first);
            driver().Advance(700).KeyDown(VK_SHIFT);
            ClickAt(second);
            driver().KeyUp(VK_SHIFT).Advance(700);
            driver().OnIdle([] { EXPECT_EQ(gSelect->GetCount(), 2); });
            driver().Advance(1000);
            ChooseAt(cells, features, unite);
            MoveAt(window_, 1000, 800);
            driver().Advance(700).OnIdle([&] {
                after = DecalCarrier();
                if (after) {
                    volume = Volume(after);
                    kind = after->GetKind();
                }
            });
            driver().OnIdle([&] { QuitWithoutSaving(); });
        });
    });
    EXPECT_EQ(ProgramRoadTest::Run(), 0);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr) << "the decal hangs on a solid";
    EXPECT_NE(after, before) << "no longer on the block used up";
    EXPECT_EQ(kind, SOLID_KIND_UNION);
    EXPECT_NEAR(volume, kUnionVolume, 1e-6);
}

}  // namespace
}  // namespace zdtest
