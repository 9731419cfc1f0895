// The plane of a face picked on one solid for the transform commands: picks of another solid
// are passed over, the top face of a block gives the scratch plane, a break gives -1.
#include "select/work_plane_picks.h"

#include <cmath>

#include "common/scripted_alerts.h"
#include "display/view_tools_fixture.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "shell/program_flags.h"
#include "solids/solid_class.h"
#include "workplane/cp_class.h"
#include "workplane/cp_plane_entities.h"

namespace zdtest {
namespace {

class SolidFacePlane : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        if (!gSelect)
            gSelect = new SelectSet();
        MSGBOX_Reset();
    }
    void TearDown() override {
        delete gSelect;
        gSelect = nullptr;
        ViewToolsTest::TearDown();
    }
    static SolidClass* Block(const Pt3D& lo, const Pt3D& hi) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(lo, hi, &body).ok());
        auto* s = new SolidClass();
        s->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(s, body, 1);
        DocEntities()->Add(s);
        s->Changed();
        return s;
    }
    void ClickOn(const Pt3D& p) {
        double fx = 0, fy = 0;
        gMainView->WorldToPixelF(p.x, p.y, p.z, &fx, &fy);
        const int x = static_cast<int>(std::lround(fx)), y = static_cast<int>(std::lround(fy));
        driver().Move(hwnd, x - 2, y).Move(hwnd, x, y).Click(hwnd, x, y);
    }
};

TEST_F(SolidFacePlane, OnlyAFaceOfTheGivenSolidSetsTheScratchPlane) {
    ASSERT_NE(gWorkPlane, nullptr);
    // Seen from the top: a block at the left and a taller one at the right.
    TopWindow(20, 15);
    SolidClass* block = Block(Pt3D(2, 2, 0), Pt3D(6, 6, 3));
    Block(Pt3D(10, 2, 0), Pt3D(14, 6, 5));
    ClickOn(Pt3D(12, 4, 5));  // the other solid: passed over
    ClickOn(Pt3D(4, 4, 3));   // the block's top face
    int32_t face = -1;
    double u = -1, v = -1;
    ASSERT_TRUE(session.Run([&] { face = WorkPlaneFromFaces_Run(block, &u, &v); }));
    EXPECT_GE(face, 0);
    CPClass* scratch = GetScratchWorkPlane(0);
    ASSERT_NE(scratch, nullptr);
    EXPECT_EQ(gWorkPlane->Header.id, scratch->Header.id);
    EXPECT_NEAR(std::fabs(gWorkPlane->baseNormal.z), 1.0, 1e-9) << "the top face's plane";
    EXPECT_NEAR(gWorkPlane->baseOrigin.z, 3.0, 1e-6) << "through the picked point";
    EXPECT_EQ(MSGBOX_Questions().size(), 0u);

    // Broken off: -1 and the plane as it was.
    const Pt3D origin = gWorkPlane->baseOrigin;
    driver().Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([&] { face = WorkPlaneFromFaces_Run(block, &u, &v); }));
    EXPECT_EQ(face, -1);
    EXPECT_NEAR((gWorkPlane->baseOrigin - origin).Length(), 0.0, 1e-12);
    gBreakFlag = 0;
}

}  // namespace
}  // namespace zdtest
