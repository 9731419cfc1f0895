// Selection items turned into curves (group members, the edge curves of a surface's picked
// edges), the highlighted curves of the document and a pick box dropped onto planes.
#include <gtest/gtest.h>

#include <vector>

#include "app/shell_fixture.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "entities/group_class.h"
#include "input/message_line.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "select/select_curves.h"
#include "shell/program_flags.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_regen.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

// Runs each test against one open model window with the kernel started and a selection set
// created. The helpers work on globals (the document's entity list and gSelect), so what a test
// adds is seen by the code under test without being passed to it.
class SelectCurvesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeFrame();
        gStartupDone = 1;
        MessageLine_CreateWindow();
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        PumpAllPending();
        // A fatal failure here or in the kernel start makes gtest skip the test body, but TearDown
        // still runs.
        ASSERT_NE(gCurrentView, nullptr);
        ASSERT_TRUE(KernelStart());
        Select_Create();
    }
    void TearDown() override {
        MessageLine_Delete();
        // The flag is a global that outlives the fixture, so it is cleared here and not left set
        // for the next test.
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    // Hands the entity back with its own type, so a test can create, register and keep it in one
    // expression.
    template <class T>
    T* Add(T* e) {
        DocEntities()->Add(e);
        e->Changed();
        return e;
    }
    // Builds a hit by hand in place of a pick on screen. The indices must fit the fixed array in
    // SelHit, as the copy loop has no check. A failed ASSERT leaves only this helper, and the
    // calling test carries on.
    static void AddItem(EntData* e, uint8_t kind, std::vector<int32_t> indices) {
        SelHit hit;
        hit.entity = e;
        hit.kind = kind;
        hit.drawNow = 0;
        for (size_t i = 0; i < indices.size(); ++i)
            hit.indices[i] = indices[i];
        hit.indexCount = static_cast<int32_t>(indices.size());
        ASSERT_EQ(gSelect->AddItem(&hit, 1, 1), 1);
    }
    // Lists the item entities in selection order, so comparing the result also checks positions.
    static std::vector<EntData*> Items() {
        std::vector<EntData*> out;
        for (int32_t i = 0; i < gSelect->GetCount(); ++i)
            out.push_back(gSelect->ItemEntity(i));
        return out;
    }
};

TEST_F(SelectCurvesTest, GroupItemsBecomeTheirCurveMembersAndOtherItemsStay) {
    auto* a = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* b = Add(new LineClass(Pt3D(1, 0, 0), Pt3D(1, 1, 0)));
    auto* loose = Add(new LineClass(Pt3D(5, 0, 0), Pt3D(6, 0, 0)));
    auto* group = Add(new GroupClass());
    LinkMgr::AddLink(a, group, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(b, group, LINK_GROUP, 0, 1);
    AddItem(loose, 3, {0});
    AddItem(group, 3, {0});
    // Another type leaves the group as it is.
    EXPECT_EQ(gSelect->ReplaceByEdgeCurves(QEN_SOLID), 1);
    EXPECT_EQ(Items(), (std::vector<EntData*>{loose, group}));
    EXPECT_EQ(gSelect->ReplaceByEdgeCurves(QEN_GROUP), 1);
    EXPECT_EQ(Items(), (std::vector<EntData*>{loose, a, b}));
    // The group was picked as kind 3; the curve that took its place is kind 2 with index 0.
    EXPECT_EQ(gSelect->Item(1)->kind, 2);
    EXPECT_EQ(gSelect->Item(1)->Index(0), 0);
}

TEST_F(SelectCurvesTest, SurfaceEdgeItemsBecomeTheEdgeCurvesTheyName) {
    auto* l1 = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0)));
    auto* l2 = Add(new LineClass(Pt3D(0, 1, 0), Pt3D(2, 1, 0)));
    auto* surface = new ASurfClass();
    surface->SetSubType(11);
    for (int i = 0; i < 4; ++i)
        surface->Dimension[i] = 1.0;
    LinkMgr::AddLink(l1, surface, LINK_RULED_SURF, 0, 1);
    LinkMgr::AddLink(l2, surface, LINK_RULED_SURF, 0, 1);
    // The surface is built from its two linked lines, so both links must exist before this call.
    // The edge curves are read only after EnsureDisplayData has succeeded.
    ASSERT_EQ(surface->Regenerate(), 1);
    DocEntities()->Add(surface);
    ASSERT_EQ(surface->EnsureDisplayData(), 1);
    ASSERT_GE(surface->EdgeCurves.GetCount(), 2);
    auto* first = static_cast<CurveClass*>(surface->EdgeCurves.GetItem(0));
    auto* second = static_cast<CurveClass*>(surface->EdgeCurves.GetItem(1));
    // An edge item naming two edges and an unknown id; a face item of another kind stays.
    AddItem(surface, 5, {first->GetEdgeId(), 99999, second->GetEdgeId()});
    // Uses the same edge id as the item before, so only the kind can account for the different
    // treatment.
    AddItem(surface, 6, {first->GetEdgeId()});
    gSelect->ReplaceByEdgeCurves(QEN_ASURFACE);
    // The first curve takes slot 0 of the item it replaces, while the second lands behind the
    // untouched kind 6 item. The id 99999 matches no edge and adds nothing.
    EXPECT_EQ(Items(), (std::vector<EntData*>{first, surface, second}));
    EXPECT_EQ(gSelect->Item(0)->kind, 2);
    EXPECT_EQ(gSelect->Item(0)->IndexCount(), 1);
}

TEST_F(SelectCurvesTest, CollectCurvesAnswersWhetherTheLastHighlightedIsACurve) {
    auto* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* circle = Add(new CircleClass(Pt3D(), 2, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0, 360));
    auto* group = Add(new GroupClass());
    struct Case {
        const char* what;
        std::vector<EntData*> highlighted;
        int16_t answer;
        size_t collected;
    };
    // In the last case the line is collected, giving a count of 1, yet the answer is 0 because the
    // group comes after it in the document.
    const Case cases[] = {
        {"nothing highlighted", {}, 0, 0},
        {"two curves", {line, circle}, 1, 2},
        {"a group last in the document", {line, group}, 0, 1},
    };
    for (const Case& c : cases) {
        // The entities are shared by all cases, so marks from the previous case must go first. The
        // casts give the braced list the single element type it needs.
        for (EntData* e : {static_cast<EntData*>(line), static_cast<EntData*>(circle),
                           static_cast<EntData*>(group)})
            e->SetHighlighted(0);
        for (EntData* e : c.highlighted)
            e->SetHighlighted(1);
        qenList list;
        EXPECT_EQ(Select_CollectCurves(0, &list), c.answer) << c.what;
        EXPECT_EQ(static_cast<size_t>(list.GetCount()), c.collected) << c.what;
        EXPECT_EQ(Select_CollectCurves(0, nullptr), c.answer) << c.what << " without a list";
    }
}

TEST_F(SelectCurvesTest, ScreenToWorkPlaneDropsTheBoxCentreOntoThePlane) {
    // From the top the view plane's x and y are the model's.
    gCurrentView->SetStandardOrientation(3, 0);
    gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
    // The corners are (1, 2) and (3, 4), so the centre is ((1+3)/2, (2+4)/2) = (2, 3), the x and y
    // expected on both planes that face the view.
    const double box[4] = {1, 2, 3, 4};
    struct Case {
        Pt3D normal, point, expected;
        bool checkZ;
    };
    // In the second case only the -5 of the point (7, 7, -5) shows in the result, as the plane is
    // level. The third plane, x = 1, is seen edge-on from the top: x becomes 1, y stays 3, and z
    // is left unchecked.
    const Case cases[] = {
        {Pt3D(0, 0, 1), Pt3D(0, 0, 2), Pt3D(2, 3, 2), true},
        {Pt3D(0, 0, -1), Pt3D(7, 7, -5), Pt3D(2, 3, -5), true},
        {Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 3, 0), false},
    };
    for (const Case& c : cases) {
        Pt3D out;
        ASSERT_EQ(ScreenToWorkPlane(box, c.normal, c.point, &out), 1);
        EXPECT_NEAR(out.x, c.expected.x, 1e-9);
        EXPECT_NEAR(out.y, c.expected.y, 1e-9);
        if (c.checkZ) {
            EXPECT_NEAR(out.z, c.expected.z, 1e-9);
        }
    }
}

}  // namespace
}  // namespace zdtest
