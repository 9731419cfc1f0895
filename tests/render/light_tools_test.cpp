// The Light tools' steps: the feedback lights of the line and area tools, the adoption of a
// rectangle as one undo step, the tool loops ending on the break flag, and the ambient light
// command making and then editing the document's ambient light.
#include "render/light_tools.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/shell_fixture.h"
#include "display/draw_window_ops.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "facets/facet_cache.h"
#include "input/draft_asst.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "menus/popup_class.h"
#include "renderdata/light_class.h"
#include "renderdata/render_props.h"
#include "renderdata/render_utils.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "views/view_class.h"
#include "common/scripted_alerts.h"
#include "curves/line_class.h"
#include "entities/surf_class.h"
#include "platform/w32/user.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"
#include "shell/ui_text.h"
#include "kernel/kernel_startup.h"
#include "solids/primitives/prim_classes.h"
#include "solids/primitives/prim_regen.h"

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
        window_ = w32::HWND(Win_GetAppWindow(gAppContext->activeWindow));
        MessageBox_Reset();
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
    // The live lights of the document, in its order.
    static std::vector<LightClass*> Lights() {
        std::vector<LightClass*> out;
        for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
            if (auto* light = dynamic_cast<LightClass*>(e->GetEnt()); light && !light->IsDeleted(255))
                out.push_back(light);
        return out;
    }
    static w32::POINT PixelOf(const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return {x, y};
    }
    // Clicks at the model point's pixel in the model window.
    void ClickOn(const Pt3D& p) {
        const w32::POINT at = PixelOf(p);
        // A second later: two clicks at one pixel are not a double click.
        driver().Move(window_, at.x, at.y).Click(window_, at.x, at.y).Advance(1000);
    }
    // Runs the tool until the steps queued are used up and it ends.
    void RunTool(void (*tool)()) {
        ASSERT_TRUE(session.Run([&] { tool(); }));
        gBreakFlag = 0;
    }
    w32::HWND window_ = nullptr;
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
        // The rectangle c0, c1, c2, c3 as the triangles (c0, c1, c2) and (c2, c3, c0), with the
        // normal at every corner.
        ASSERT_EQ(light->FaceList()->GetFacetCountAt(0), 2);
        const FacetView f = light->FaceList()->GetFacetsAt(0);
        const DPt3D* v = light->FaceList()->GetVerticesAt(0);
        const Pt3D c[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, r.width, 0), Pt3D(0, r.width, 0)};
        const int halves[2][3] = {{0, 1, 2}, {2, 3, 0}};
        for (int t = 0; t < 2; ++t)
            for (int k = 0; k < 3; ++k)
                ExpectPt(Pt3D(&v[f[t].vertex[k]]), c[halves[t][k]]);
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
    ASSERT_TRUE(Win_RegisterDialogClasses());
    // Each run answers the settings dialog with OK.
    auto confirmed = [this] {
        driver().OnIdle([] {
            qenDialog* d = nullptr;
            if (w32::HWND top = Dlg_ModalTop())
                Win_GetWindowObject(top, &d);
            ASSERT_NE(d, nullptr);
            qenEventPushBtn ok(kEvPushed, d->FindControl(kIdOk));
            qenDialog::DispatchEvent(d, kIdOk, &ok);
            w32::PostMessageA(d->GetSysObj(), w32::WM_NULL, 0, 0);
        });
        int16_t result = 0;
        EXPECT_TRUE(session.Run([&] { result = AmbientLightCommand(); }));
        return result;
    };
    EXPECT_EQ(FindAmbientLight(), nullptr);
    ASSERT_EQ(confirmed(), 1);
    LightClass* ambient = FindAmbientLight();
    ASSERT_NE(ambient, nullptr);
    EXPECT_EQ(ambient->Header.shown, 0);
    EXPECT_DOUBLE_EQ(ambient->Data().intensity, 0.2);
    ExpectPt(ambient->RefPts(0), Pt3D(0, 0, 0));
    ExpectPt(ambient->GetDirection(), Pt3D(0, 0, 1));
    ambient->MutableData().intensity = 0.4;
    ASSERT_EQ(confirmed(), 1);
    EXPECT_EQ(FindAmbientLight(), ambient);
    EXPECT_EQ(LiveLights(), 1u);
    EXPECT_DOUBLE_EQ(ambient->Data().intensity, 0.4);
    // A deleted one is not found: the next command makes a new one.
    ambient->SetDeleted(2);
    EXPECT_EQ(FindAmbientLight(), nullptr);
}

TEST_F(LightToolsTest, TwoClicksAtOnePointMakeADistantLightAndNoSpot) {
    const struct {
        void (*tool)();
        const char* name;
        bool made;
    } rows[] = {{LightToolDistant, "distant", true}, {LightToolSpot, "spot", false}};
    const Pt3D at(1, 1, 0);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        MessageBox_Reset();
        const int beeps = w32::MessageBeepCount();
        ClickOn(at);
        ClickOn(at);
        driver().Key(w32::VK_ESCAPE);
        RunTool(r.tool);
        const std::vector<LightClass*> lights = Lights();
        if (r.made) {
            ASSERT_EQ(lights.size(), 1u);
            EXPECT_EQ(lights[0]->Kind(), LIGHT_DISTANT);
            ExpectPt(lights[0]->GetDirection(), Pt3D(0, 0, 0));
            ExpectPt(lights[0]->RefPts(0), lights[0]->RefPts(1));
            ASSERT_NE(DocUndo()->TopUndoCmd(), nullptr) << "one undo step";
            EXPECT_EQ(MessageBox_Count(), 0);
            Undo_DoUndo(1);
            EXPECT_TRUE(Lights().empty());
            continue;
        }
        EXPECT_TRUE(lights.empty());
        EXPECT_EQ(w32::MessageBeepCount(), beeps + 1);
        ASSERT_EQ(MessageBox_Count(), 1);
        EXPECT_EQ(MessageBox_LastText(), Menu_Text(3322));
        EXPECT_EQ(MessageBox_LastTitle(), Menu_Text(2388));
        EXPECT_EQ(DocUndo()->TopUndoCmd(), nullptr) << "no undo step";
    }
}

TEST_F(LightToolsTest, ACurveTakesOneLiveLineLight) {
    auto* curve = new LineClass(Pt3D(-2, 0, 0), Pt3D(2, 0, 0));
    DocEntities()->Add(curve);
    curve->Draw(1);
    // The second pick of the same curve is refused and ends the tool.
    ClickOn(Pt3D(0.5, 0, 0));
    ClickOn(Pt3D(0.5, 0, 0));
    RunTool(LightToolCurveLine);
    std::vector<LightClass*> lights = Lights();
    ASSERT_EQ(lights.size(), 1u);
    LightClass* first = lights[0];
    EXPECT_EQ(first->Kind(), LIGHT_LINE);
    ASSERT_EQ(first->GetNumPts(), 2) << "its points come from the curve";
    ExpectPt(first->RefPts(0), Pt3D(-2, 0, 0));
    ExpectPt(first->RefPts(1), Pt3D(2, 0, 0));
    ASSERT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastText(), Menu_Text(5714));
    EXPECT_EQ(MessageBox_LastTitle(), Menu_Text(5715));
    // The light wears its own render properties, taken away with it by one undo.
    qenRenderProps* props = RENU_FindRenderProps(first);
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->shadowCast, 0);
    EXPECT_EQ(props->doubleSided, 1);

    // Once the first is deleted (still in the list), the curve takes another.
    first->SetDeleted(2);
    MessageBox_Reset();
    ClickOn(Pt3D(0.5, 0, 0));
    driver().Key(w32::VK_ESCAPE);
    RunTool(LightToolCurveLine);
    lights = Lights();
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_NE(lights[0], first);
    EXPECT_EQ(MessageBox_Count(), 0);
    Undo_DoUndo(1);
    EXPECT_TRUE(Lights().empty());
    EXPECT_EQ(RENU_FindRenderProps(lights[0]), nullptr) << "the undo took its properties too";
}

TEST_F(LightToolsTest, ASolidTakesOneLiveAreaLightAPlaneSeveral) {
    SolidPrim_EnsureRegistered();
    ASSERT_TRUE(KernelStart());
    gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
    auto* block = new BlockClass(Pt3D(-4, -1, 0), 2, 2, 1);
    auto* plane = new SurfClass();
    const Pt3D centre(3, 0, 0);
    plane->AssignPts(&centre, 1);
    plane->PlaneNormal = Pt3D(0, 0, 1);
    plane->SetSizeMode(0);  // the marker only, away from the block
    const struct {
        EntData* source;
        Pt3D at;
        const char* name;
        size_t lights;  // after two picks
    } rows[] = {{block, Pt3D(-3, -1, 1), "solid", 1}, {plane, centre, "plane", 2}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        DocEntities()->Add(r.source);
        r.source->UpdateExtents(17);
        ViewClass::DrawView(gCurrentView);
        MessageBox_Reset();
        const size_t before = Lights().size();
        for (int run = 0; run < 2; ++run) {
            ClickOn(r.at);
            RunTool(LightToolAreaOnSurface);
        }
        EXPECT_EQ(Lights().size() - before, r.lights);
        EXPECT_EQ(MessageBox_Count(), r.lights == 1 ? 1 : 0);
        if (r.lights == 1) {
            EXPECT_EQ(MessageBox_LastText(), Menu_Text(5714));
        }
        EntData* child = nullptr;
        EXPECT_TRUE(LinkMgr::GetChild(r.source->Links, LINK_LIGHT_SURFACE, static_cast<int32_t>(r.lights), &child));
        EXPECT_EQ(dynamic_cast<LightClass*>(child), Lights().back());
    }
}

TEST_F(LightToolsTest, EscapeWhileAFeedbackLightShowsLeavesNothing) {
    const struct {
        void (*tool)();
        const char* name;
        std::vector<Pt3D> clicks;
    } rows[] = {{LightToolLine, "line", {Pt3D(0, 0, 0)}},
                {LightToolArea, "area", {Pt3D(0, 0, 0), Pt3D(2, 0, 0)}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const plat::Image before = ui::SnapshotClient(window_);
        plat::Image during;
        for (const Pt3D& p : r.clicks)
            ClickOn(p);
        const w32::POINT cursor = PixelOf(Pt3D(1, 2, 0));
        driver().Move(window_, cursor.x, cursor.y).OnIdle([&] { during = ui::SnapshotClient(window_); });
        driver().Key(w32::VK_ESCAPE);
        RunTool(r.tool);
        EXPECT_GT(ui::CountDifferences(before, during), 10) << "the feedback light was drawn";
        EXPECT_EQ(LiveLights(), 0u);
        EXPECT_EQ(DocEntities()->Count(), 0) << "nothing was added";
        EXPECT_EQ(DocUndo()->TopUndoCmd(), nullptr) << "no undo step";
        EXPECT_EQ(ui::CountDifferences(before, ui::SnapshotClient(window_)), 0) << "it was erased";
    }
}

}  // namespace
}  // namespace zdtest
