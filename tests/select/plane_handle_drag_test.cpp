// The Select tool on a selected plane: resting on a handle marks it and shows its cursor, a
// drag of a corner pushes the plane along its normal, a drag of an edge midpoint tilts it, a
// drag of its inside moves it, each as one undo step.
#include <gtest/gtest.h>

#include <cmath>

#include "app/shell_fixture.h"
#include "document/doc_extents.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/surf_class.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "prefs/prefs_store.h"
#include "select/select_tool.h"
#include "shell/program_flags.h"
#include "shell/win_cursors.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

class PlaneHandleDragTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        gStartupDone = 1;
        MessageLine_CreateWindow();
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        EVT_ResetPointInput();
        DraftAsst::ResetSettings();
        gBreakFlag = 0;
        PumpAllPending();
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(gCurrentView, nullptr);
        Select_Create();
        if (!gPrefsStore)
            PREFS_CreateStore();
    }
    void TearDown() override {
        MessageLine_Delete();
        EVT_SetToolCursor(38);
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    // A selected plane with normal +Z at the model point under the window's middle, 60 pixels
    // of half-size.
    SurfClass* AddSelectedPlane() {
        RECT r{};
        GetClientRect(window_, &r);
        Pt3D centre;
        gCurrentView->PixelToModel(static_cast<int16_t>(r.right / 2),
                                   static_cast<int16_t>(r.bottom / 2), &centre.x, &centre.y,
                                   &centre.z);
        auto* plane = new SurfClass();
        plane->PlaneNormal = Pt3D(0, 0, 1);
        plane->AssignPts(&centre, 1);
        plane->sizeMode = 2;
        plane->UpdateOutline(6.0);
        plane->ResetReferenceFrame();
        DocEntities()->Add(plane);
        UpdateAllExtents(1);
        gSelect->SelectEntity(plane, 1, 1, 0);
        return plane;
    }
    POINT Pixel(const Pt3D& p) const {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return POINT{x, y};
    }
    HWND window_ = nullptr;
};

TEST_F(PlaneHandleDragTest, DraggingACornerPushesThePlaneAlongItsNormal) {
    SurfClass* plane = AddSelectedPlane();
    const Pt3D centre = plane->Pts[0];
    const POINT corner = Pixel(plane->Pts[1]);
    int16_t handle = -1, cursor = -1;
    driver()
        .Move(window_, corner.x + 1, corner.y - 1)
        .OnIdle([&] {
            handle = static_cast<int16_t>(plane->activeHandle);
            cursor = Win_CurrentCursor();
        })
        .Drag(window_, corner.x + 1, corner.y - 1, corner.x + 41, corner.y - 1, 4)
        .Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SelectTool_Loop(); }));
    EXPECT_EQ(handle, 1) << "resting on corner 1 marks it";
    EXPECT_EQ(cursor, 20);
    // Pushed towards the eye, not slid under the cursor: the first event by the unit normal,
    // the later ones further.
    EXPECT_GT(plane->Pts[0].z - centre.z, 1.0);
    EXPECT_NEAR(plane->Pts[0].x, centre.x, 1e-9);
    EXPECT_NEAR(plane->Pts[0].y, centre.y, 1e-9);
    for (int i = 1; i <= 8; ++i)
        EXPECT_NEAR(plane->Pts[i].z, plane->Pts[0].z, 1e-9) << i;
    // One undo step takes the whole push back.
    Undo_DoUndo(1);
    EXPECT_NEAR(plane->Pts[0].z, centre.z, 1e-9);
}

TEST_F(PlaneHandleDragTest, DraggingAnEdgeMidpointTiltsThePlaneAboutItsCentreLine) {
    SurfClass* plane = AddSelectedPlane();
    const Pt3D centre = plane->Pts[0];
    // Handle 6 (O - Y) turns about the Y centre line: the normal leans along X.
    const POINT edge = Pixel(plane->Pts[6]);
    int16_t cursor = -1;
    driver()
        .Move(window_, edge.x, edge.y)
        .OnIdle([&] { cursor = Win_CurrentCursor(); })
        .Drag(window_, edge.x, edge.y, edge.x + 30, edge.y, 3)
        .Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SelectTool_Loop(); }));
    EXPECT_EQ(cursor, 125) << "the turning cursor over an edge handle of the one selection";
    EXPECT_GT(plane->angleY, 0.0);
    EXPECT_EQ(plane->angleX, 0.0);
    EXPECT_LT(plane->PlaneNormal.z, 1.0 - 1e-6);
    EXPECT_NEAR(plane->PlaneNormal.y, 0.0, 1e-9);
    EXPECT_NEAR((plane->Pts[0] - centre).Length(), 0.0, 1e-9) << "the centre stays";
    Undo_DoUndo(1);
    EXPECT_NEAR(plane->PlaneNormal.z, 1.0, 1e-12);
    EXPECT_EQ(plane->angleY, 0.0);
}

TEST_F(PlaneHandleDragTest, DraggingTheInsideMovesThePlaneWithTheCursor) {
    SurfClass* plane = AddSelectedPlane();
    const Pt3D centre = plane->Pts[0];
    const POINT inside = Pixel((plane->Pts[0] + plane->Pts[1]) * 0.5);
    driver()
        .Move(window_, inside.x, inside.y)
        .Drag(window_, inside.x, inside.y, inside.x + 30, inside.y, 3)
        .Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SelectTool_Loop(); }));
    EXPECT_EQ(plane->activeHandle, -1);
    EXPECT_NEAR(Pixel(plane->Pts[0]).x - Pixel(centre).x, 30, 1);
    EXPECT_NEAR(plane->Pts[0].z, centre.z, 1e-9);
    EXPECT_NEAR(plane->PlaneNormal.z, 1.0, 1e-12);
}

}  // namespace
}  // namespace zdtest
