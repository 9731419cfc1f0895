// The Light tools' steps: the feedback lights of the line and area tools, the adoption of a
// rectangle as one undo step, the tool loops ending on the break flag, and the ambient light
// command making and then editing the document's ambient light.
#include "render/light_tools.h"

#include <gtest/gtest.h>

#include "app/shell_fixture.h"
#include "display/draw_window_ops.h"
#include "document/ent_list.h"
#include "document/select_set.h"
#include "document/undo_list.h"
#include "facets/facet_cache.h"
#include "input/draft_asst.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "menus/popup_class.h"
#include "renderdata/light_class.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

class LightToolsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        gStartupDone = 1;
        MessageLine_CreateWindow();
        MessageBarWindow_Create();
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        EVT_ResetPointInput();
        DraftAsst::ResetSettings();
        Select_Create();
        gBreakFlag = 0;
        PumpAllPending();
        SelectDrawWindow(gAppContext->activeWindow, 0);
        ASSERT_NE(DocUndo(), nullptr);
    }
    void TearDown() override {
        Select_Destroy();
        MessageLine_Delete();
        EVT_ResetPointInput();
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    static size_t LiveLights() {
        size_t n = 0;
        for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
            n += e->GetEnt() && !e->GetEnt()->IsDeleted(255) && e->GetEnt()->IsType(QEN_LIGHT);
        return n;
    }
    static void ExpectPt(const Pt3D& p, const Pt3D& q) {
        EXPECT_NEAR(p.x, q.x, 1e-6);
        EXPECT_NEAR(p.y, q.y, 1e-6);
        EXPECT_NEAR(p.z, q.z, 1e-6);
    }
    static void Place(InputEvent* input, const Pt3D& p) {
        input->AddPoint();
        input->RefPts(input->count - 1) = p;
    }
};

TEST_F(LightToolsTest, ALineLightKeepsTheLastCursorThatLeftItsStart) {
    InputEvent input(2, 2);
    input.feedback = LightToolLineFeedback;
    Place(&input, Pt3D(1, 1, 0));
    Pt3D cursor(4, 1, 0);
    LightToolLineFeedback(&input, &cursor, 0);
    auto* light = static_cast<LightClass*>(input.userData);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->Kind(), LIGHT_LINE);
    // The second click on the first point: the light keeps the cursor that differed last.
    cursor = Pt3D(1, 1, 0);
    Place(&input, cursor);
    LightToolLineFeedback(&input, &cursor, 1);
    ASSERT_EQ(light->GetNumPts(), 2);
    ExpectPt(light->RefPts(1), Pt3D(4, 1, 0));
    light->Draw(-2);
    delete light;

    // A cursor that never left the start gives a light without points: nothing to adopt.
    InputEvent still(2, 2);
    Place(&still, Pt3D(0, 0, 0));
    Pt3D same(0, 0, 0);
    LightToolLineFeedback(&still, &same, 1);
    auto* empty = static_cast<LightClass*>(still.userData);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->HasPts());
    EXPECT_EQ(LightToolAreaFinish(empty), 0);
    EXPECT_EQ(LightToolAreaFinish(nullptr), 0);
    delete empty;
    EXPECT_EQ(LiveLights(), 0u);
}

TEST_F(LightToolsTest, TheAreaRectangleTakesItsWidthFromTheCursorsSide) {
    struct Row {
        Pt3D cursor;
        double width;  // along v = n x u, u from p0 to p1
    };
    // p0 (0, 0), p1 (2, 0) on the top work plane: v is +y.
    for (const Row& r : {Row{Pt3D(1, 3, 0), 3.0}, Row{Pt3D(1, -2, 0), -2.0}, Row{Pt3D(5, 0, 0), 0.0}}) {
        InputEvent input(3, 3);
        Place(&input, Pt3D(0, 0, 0));
        Place(&input, Pt3D(2, 0, 0));
        Pt3D cursor = r.cursor;
        LightToolAreaFeedback(&input, &cursor, 0);
        auto* light = static_cast<LightClass*>(input.userData);
        ASSERT_NE(light, nullptr);
        // Its points come from the facets: the corners c3, c2, c1, c0, then the normal tips.
        ASSERT_EQ(light->GetNumPts(), 8);
        ExpectPt(light->RefPts(0), Pt3D(0, r.width, 0));
        ExpectPt(light->RefPts(1), Pt3D(2, r.width, 0));
        ExpectPt(light->RefPts(2), Pt3D(2, 0, 0));
        ExpectPt(light->RefPts(3), Pt3D(0, 0, 0));
        ExpectPt(light->RefPts(4), Pt3D(0, r.width, 1));
        ExpectPt(light->Data().areaNormal, Pt3D(0, 0, 1));
        ASSERT_NE(light->FaceList(), nullptr);
        EXPECT_EQ(light->FaceList()->GetFacetCountAt(0), 1);
        // The facet runs c0, c1, c2, c3 with the normal at every corner.
        const FacetRec f = light->FaceList()->GetFacetsAt(0)[0];
        const DPt3D c0 = light->FaceList()->GetVerticesAt(0)[f.vertex[0]];
        ExpectPt(Pt3D(&c0), Pt3D(0, 0, 0));
        // Adopted: one undo step that undoing takes away.
        input.userData = nullptr;
        light->Draw(-2);
        ASSERT_EQ(LightToolAreaFinish(light), 1);
        EXPECT_EQ(LiveLights(), 1u);
        EXPECT_EQ(gSelect->ItemEntity(0), light);
        Undo_DoUndo(1);
        EXPECT_EQ(LiveLights(), 0u);
    }
    // Fewer than two points, or a second point on the first: no light yet.
    InputEvent one(3, 3);
    Place(&one, Pt3D(0, 0, 0));
    Pt3D c(1, 1, 0);
    LightToolAreaFeedback(&one, &c, 1);
    EXPECT_EQ(one.userData, nullptr);
}

TEST_F(LightToolsTest, ToolLoopsEndOnTheBreakFlagLeavingNothing) {
    gBreakFlag = 1;
    for (void (*tool)() : {LightToolDistant, LightToolSpot, LightToolPoint, LightToolLine, LightToolArea,
                           LightToolCurveLine})
        tool();
    gBreakFlag = 0;
    EXPECT_EQ(LiveLights(), 0u);
    EXPECT_EQ(DocUndo()->TopUndoCmd(), nullptr);
}

TEST_F(LightToolsTest, TheAmbientCommandMakesOneHiddenLightAndEditsItTheSecondTime) {
    EXPECT_EQ(FindAmbientLight(), nullptr);
    ASSERT_EQ(AmbientLightCommand(), 1);
    LightClass* ambient = FindAmbientLight();
    ASSERT_NE(ambient, nullptr);
    EXPECT_EQ(ambient->Header.shown, 0);
    EXPECT_DOUBLE_EQ(ambient->Data().intensity, 0.2);
    ExpectPt(ambient->RefPts(0), Pt3D(0, 0, 0));
    ExpectPt(ambient->GetDirection(), Pt3D(0, 0, 1));
    EXPECT_NE(std::string(MsgLine_GetShown()).find("not available yet"), std::string::npos);
    ambient->MutableData().intensity = 0.4;
    ASSERT_EQ(AmbientLightCommand(), 1);
    EXPECT_EQ(FindAmbientLight(), ambient);
    EXPECT_EQ(LiveLights(), 1u);
    EXPECT_DOUBLE_EQ(ambient->Data().intensity, 0.4);
    // A deleted one is not found: the next command makes a new one.
    ambient->SetDeleted(2);
    EXPECT_EQ(FindAmbientLight(), nullptr);
}

}  // namespace
}  // namespace zdtest
