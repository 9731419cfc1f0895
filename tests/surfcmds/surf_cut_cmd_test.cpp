// Cut and Silhouette Curve: a curve's crossings capped at nine under a hidden point node, the
// section curves of a block cut by two planes in one undo step, the plane layers of the layer
// mode with their names, the Control hook, and the outlines of a cylinder and of a plane.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "curves/curve_class.h"
#include "curves/point_class.h"
#include "document/layer_class.h"
#include "entities/surf_class.h"
#include "kernel/kernel_body.h"
#include "surfcmds/surf_cmd_cut.h"
#include "surfcmds/surf_cmd_plane.h"
#include "surfcmds/surfcmds_bodies.h"
#include "surfcmds/surfcmds_fixture.h"

namespace zdtest {
namespace {

// Fixture for the cut and silhouette tests. The cut reads its input from highlight marks on the
// entities, so tests set those with Mark and then look for the hidden nodes and follow their links
// to the results.
class SurfCutCmdTest : public SurfCmdTest {
protected:
    // The menu state and the unit preference outlive a test, so both are put back before the base
    // class tears down. The layer name test relies on this, since it switches the unit type to 4.
    void TearDown() override {
        SurfMenus_Reset();
        if (gPrefsStore)
            gPrefsStore->UnitGroup()->SetUnitType(1);
        SurfCmdTest::TearDown();
    }
    // ASSERT cannot be used in a function that returns a value, so a null plane is reported here
    // but still handed to the caller.
    SurfClass* Plane(const Pt3D& origin, const Pt3D& normal) {
        SurfClass* p = PlaneCmd_Build(origin, normal, 1537);
        EXPECT_NE(p, nullptr);
        return p;
    }
    // Links are numbered from 1, and the walk ends at the first number with no child. The children
    // come back in link order.
    static std::vector<EntData*> ChildrenBy(EntData* e, uint8_t link) {
        std::vector<EntData*> out;
        EntData* child = nullptr;
        for (int32_t n = 1; LinkMgr::GetChild(e->Links, link, n, &child) && child; ++n)
            out.push_back(child);
        return out;
    }
    // Walks the whole document list, passing over elements with no entity and entities marked
    // deleted, so counts taken before and after a command can be compared.
    static std::vector<EntData*> LiveOfType(int32_t type) {
        std::vector<EntData*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255) && e->IsType(0) == type)
                out.push_back(e);
        return out;
    }
    // Writes the mark directly instead of going through the selection. In these tests 1 marks a
    // cutting plane and 2 an entity to be cut.
    static void Mark(EntData* e, uint8_t highlight) { e->Header.highlight = highlight; }
    static std::string LayerName(uint16_t layer) {
        char name[300] = {};
        const char* got = DocLayers()->GetLayerName(layer, name, sizeof name);
        return got ? got : "";
    }
};

TEST_F(SurfCutCmdTest, ACurveCrossingAPlaneTwelveTimesGetsNineCrossingPoints) {
    // Thirteen points alternate between x = -1 and x = 1, so all twelve segments cross x = 0 once,
    // at y = 0.5, 1.5 and so on up to 11.5. That is three crossings more than the cap.
    std::vector<Pt3D> zigzag;
    for (int i = 0; i <= 12; ++i)
        zigzag.emplace_back(i % 2 == 0 ? -1.0 : 1.0, i, 0.0);
    LineClass* curve = Add(new LineClass(zigzag.data(), static_cast<int32_t>(zigzag.size())));
    SurfClass* plane = Plane(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    Mark(curve, 2);
    const int32_t before = static_cast<int32_t>(LiveOfType(QEN_POINT).size());
    // SurfCmd_CutWithPlane is called directly, so the test opens and closes the undo list around
    // it. SurfCmd_CutPicked, used in the block test, adds its step without this.
    DocUndo()->InitList("cut", 1);
    EXPECT_EQ(SurfCmd_CutWithPlane(plane), kCutMostCrossings);
    DocUndo()->CloseList();
    // The node is itself a point entity, so a search by type finds it together with the crossings.
    // The subtype tells it apart.
    std::vector<EntData*> nodes;
    for (EntData* p : LiveOfType(QEN_POINT))
        if (p->IsSubType(255) == kCutPointNodeSubtype)
            nodes.push_back(p);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->Header.consumed, 1) << "hidden";
    // Link 24 serves both ways: the curve and the plane are the node's parents, the crossing
    // points its children.
    EXPECT_EQ(Parents(nodes[0], 24), (std::vector<EntData*>{curve, plane}));
    const std::vector<EntData*> points = ChildrenBy(nodes[0], 24);
    ASSERT_EQ(points.size(), 9u);
    for (EntData* p : points) {
        Pt3D at;
        p->GetPts(&at, 0);
        EXPECT_NEAR(at.x, 0.0, 1e-9);
    }
    // Nine crossings and the node itself make ten new point entities.
    EXPECT_EQ(static_cast<int32_t>(LiveOfType(QEN_POINT).size()), before + 10);
}

TEST_F(SurfCutCmdTest, ABlockCutByTwoPlanesGivesSectionsUnderNodesInOneUndoStep) {
    SolidClass* block = AddBlock(Pt3D(0, 0, 0), Pt3D(2, 2, 1));
    SurfClass* low = Plane(Pt3D(1, 1, 0.25), Pt3D(0, 0, 1));
    SurfClass* high = Plane(Pt3D(1, 1, 0.75), Pt3D(0, 0, 1));
    SurfClass* bystander = Plane(Pt3D(1, 1, 0.5), Pt3D(0, 0, 1));
    // The planes at z = 0.25 and z = 0.75 both pass through the block, which spans z = 0 to 1.
    // Each section is a rectangle of four edges, hence the eight curves expected below.
    Mark(low, 1);
    Mark(high, 1);
    Mark(block, 2);
    Mark(bystander, 2);  // a plane among the entities to cut is not cut
    // Read after the block and planes exist, so the difference shows what the cut alone adds.
    const int32_t depth = UndoDepth();
    EXPECT_EQ(SurfCmd_CutPicked(false), 8) << "four edges a section";
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(1452));
    const std::vector<ASurfClass*> nodes = Surfaces(kSurfKindPlaneSection);
    ASSERT_EQ(nodes.size(), 2u);
    const double heights[2] = {0.25, 0.75};
    // The nodes are expected in the order the planes were made: low first, then high.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(nodes[i]->Header.consumed, 1);
        EXPECT_EQ(nodes[i]->OptionValue[0], 2);
        EXPECT_EQ(Parents(nodes[i], LINK_ISECT_PLNSURF),
                  (std::vector<EntData*>{i == 0 ? low : high, block}));
        for (EntData* c : ChildrenBy(nodes[i], LINK_ISECT_PLNSURF)) {
            Pt3D a;
            c->GetPts(&a, 0);
            EXPECT_NEAR(a.z, heights[i], 1e-6);
        }
    }
    // A single undo must take both nodes, as both cuts were recorded in one step.
    Undo_DoUndo(0);
    EXPECT_TRUE(Surfaces(kSurfKindPlaneSection).empty());
}

TEST_F(SurfCutCmdTest, PlaneLayerNamesByTheirNormal) {
    // Set before any name is asked for, because the name contains the distance in the current unit
    // together with the unit's name.
    gPrefsStore->UnitGroup()->SetUnitType(4);  // millimetres
    char mm[32] = {};
    GetUnitName(4, 2, mm, sizeof mm, 1);
    struct Case {
        Pt3D origin, normal;
        std::string expected;
    };
    // The normal has length 1 (0.36 + 0.64) but lies along no axis, so the layer takes the prefix
    // 1529 and the plane's own name instead of a distance.
    SurfClass* tilted = Plane(Pt3D(0, 0, 0), Pt3D(0.6, 0.8, 0));
    char own[256] = {};
    const std::string tiltedName = tilted->GetName(own, sizeof own);
    // The prefix follows the axis of the normal and the number is the position along it times
    // 25.4: x = 1 gives 25.4 and z = -1 gives -25.4 with its sign. Trailing zeros are dropped, so
    // 10 / 25.4 reads "10".
    const Case cases[] = {
        {Pt3D(1, 0, 0), Pt3D(1, 0, 0), Text(1526) + "25.4" + mm},
        {Pt3D(0, 2, 0), Pt3D(0, 1, 0), Text(1527) + "50.8" + mm},
        {Pt3D(0, 0, -1), Pt3D(0, 0, 1), Text(1528) + "-25.4" + mm},
        {Pt3D(2.5 / 25.4, 0, 0), Pt3D(1, 0, 0), Text(1526) + "2.5" + mm},
        {Pt3D(0, 0, 10 / 25.4), Pt3D(0, 0, 1), Text(1528) + "10" + mm},
    };
    for (const Case& c : cases) {
        SurfClass* p = Plane(c.origin, c.normal);
        EXPECT_EQ(CutCmd_PlaneLayerName(p), c.expected);
    }
    EXPECT_EQ(CutCmd_PlaneLayerName(tilted), Text(1529) + tiltedName);
    SurfClass* nearlyX = Plane(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // The normal is overwritten after building, to about a quarter of a degree off x at nearly
    // unit length. Even so small a tilt must be named as a tilted plane, not as an x plane.
    nearlyX->PlaneNormal = Pt3D(0.99999, 0, 0.00447);
    char nearName[256] = {};
    EXPECT_EQ(CutCmd_PlaneLayerName(nearlyX), Text(1529) + nearlyX->GetName(nearName, 256));
    EXPECT_LE(CutCmd_PlaneLayerName(nearlyX).size(), kCutLayerNameMost);
}

TEST_F(SurfCutCmdTest, LayerModeCutsOntoPlaneLayersUnderNumberedGroupsAndUndoRemovesThem) {
    SolidClass* block = AddBlock(Pt3D(0, 0, 0), Pt3D(2, 2, 1));
    SurfClass* plane = Plane(Pt3D(1, 1, 0.5), Pt3D(0, 0, 1));
    LayerClass* layers = DocLayers();
    const uint16_t current = layers->GetCurrentLayer();
    // The first group gets the plain text; when that name is taken a number is appended, starting
    // at 0. The passes below leave their groups in place, so all three names come up.
    const std::string groups[3] = {Text(4804), Text(4804) + "0", Text(4804) + "1"};
    for (const std::string& group : groups) {
        Mark(plane, 1);
        Mark(block, 2);
        // Asked before the cut, since the answer is the next free name and changes once the group
        // exists.
        EXPECT_EQ(CutCmd_GroupLayerName(current), group);
        EXPECT_GT(SurfCmd_CutPicked(true), 0);
        EXPECT_EQ(layers->GetCurrentLayer(), current) << "the layer before is current again";
        // The group is looked up under the current layer, and its index is then the parent under
        // which the plane's layer is sought.
        const int32_t made = layers->FindByName(group.c_str(), LAYER_KIND_GROUP, 0, current);
        ASSERT_GE(made, 0) << group;
        const int32_t planeLayer = layers->FindLayer(CutCmd_PlaneLayerName(plane).c_str(), 0, made);
        ASSERT_GE(planeLayer, 0);
        EXPECT_EQ(plane->Header.layer, planeLayer) << "the plane moves to its layer";
        // Nodes of earlier passes are still in the document, so the last one belongs to this pass.
        const std::vector<ASurfClass*> nodes = Surfaces(kSurfKindPlaneSection);
        ASSERT_FALSE(nodes.empty());
        for (EntData* c : ChildrenBy(nodes.back(), LINK_ISECT_PLNSURF))
            EXPECT_EQ(c->Header.layer, planeLayer) << "the results on the plane's layer";
    }
    // Taken from the third pass, before the undo steps put the plane back and remove this layer.
    const int16_t planeLayer = plane->Header.layer;
    for (int i = 0; i < 3; ++i)
        Undo_DoUndo(0);
    EXPECT_LT(layers->FindByName(groups[0].c_str(), LAYER_KIND_GROUP, 0, current), 0);
    EXPECT_FALSE(layers->FindItem(static_cast<uint16_t>(planeLayer)));
    EXPECT_EQ(layers->GetCurrentLayer(), current);
}

TEST_F(SurfCutCmdTest, APlaneLayerThatCannotBeMadeLeavesTheCutOnTheCurrentLayer) {
    SurfClass* plane = Plane(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    const uint16_t current = DocLayers()->GetCurrentLayer();
    const int16_t before = plane->Header.layer;
    // Both failing calls run before the checks below, which therefore show that neither one moved
    // the plane or switched the current layer.
    EXPECT_EQ(CutCmd_PlaneLayer(plane, 4000, true), -1) << "no such parent";
    EXPECT_EQ(CutCmd_PlaneLayer(nullptr, current, true), -1);
    EXPECT_EQ(DocLayers()->GetCurrentLayer(), current);
    EXPECT_EQ(plane->Header.layer, before);
}

TEST_F(SurfCutCmdTest, TheControlHookSwitchesTheLayerMode) {
    // The cell holds the time of the press while Control is down and -1 after release. The mode
    // changes when the hook is called, not when the cell is written.
    gAppContext->inputCells[kCellCtrl] = 1234;  // Control went down at this time
    EXPECT_EQ(CutCmd_CtrlHook(0), 0);
    EXPECT_EQ(SurfCmd_CutLayerMode(), 1);
    gAppContext->inputCells[kCellCtrl] = -1;  // and came up
    CutCmd_CtrlHook(0);
    EXPECT_EQ(SurfCmd_CutLayerMode(), 0);
    gAppContext->inputCells[kCellCtrl] = 1234;  // the same press seen again sets nothing
    CutCmd_CtrlHook(1);
    EXPECT_EQ(SurfCmd_CutLayerMode(), 0);
    // This fixture's TearDown leaves the cell alone, so the test clears it for those that follow.
    gAppContext->inputCells[kCellCtrl] = 0;
}

TEST_F(SurfCutCmdTest, ACylinderSeenFromTheSideHasTwoStraightSilhouettes) {
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, -2), Pt3D(0, 0, 2), 1.0, 1.0, &body).ok());
    auto* cylinder = new SolidClass();
    cylinder->SetKind(SOLID_KIND_BODY);
    DocEntities()->Add(cylinder);
    GEI_SetEntity(cylinder, body, 1);
    const int32_t depth = UndoDepth();
    const int32_t lines = static_cast<int32_t>(Entities());
    // The two points give a direction along x, not an eye position. Sight lines fanning out from x
    // = 10 would touch the cylinder at about y = 0.995, outside the tolerance used below.
    EXPECT_EQ(SurfCmd_SilhouetteApply({cylinder}, Pt3D(10, 0, 0), Pt3D(0, 0, 0)), 2);
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(4807));
    EXPECT_EQ(Entities(), lines + 2);
    std::vector<double> sides;
    // The document holds no other curves, so whatever passes this filter was made by the command.
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e == cylinder || e->GetCategory() != ENT_CATEGORY_CURVE)
            continue;
        auto* c = dynamic_cast<CurveClass*>(e);
        ASSERT_NE(c, nullptr);
        Pt3D a, b;
        c->Evaluate(0, 0.0, &a, nullptr);
        c->Evaluate(0, 1.0, &b, nullptr);
        EXPECT_NEAR(a.y, b.y, 1e-6) << "straight along z";
        // The cylinder runs from z = -2 to z = 2. The absolute value allows for either direction
        // of the curve.
        EXPECT_NEAR(std::fabs(b.z - a.z), 4.0, 1e-6);
        sides.push_back(a.y);
    }
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_NEAR(std::fabs(sides[0]), 1.0, 1e-6);
    // A first side of size 1 and a sum of 0 fix the pair as 1 and -1, whichever comes first.
    EXPECT_NEAR(sides[0] + sides[1], 0.0, 1e-6) << "at y = 1 and y = -1";
    Undo_DoUndo(0);
    EXPECT_EQ(Entities(), lines);
}

TEST_F(SurfCutCmdTest, APlaneGivesItsOutlineAndAnEntityWithoutABodyNothing) {
    SurfClass* plane = Plane(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // The line has no body to take an outline from, so it adds nothing to the count and does not
    // stop the plane from being handled.
    EXPECT_EQ(SurfCmd_SilhouetteApply({plane, line}, Pt3D(0, 0, 10), Pt3D(0, 0, 0)), 1);
    EntData* outline = DocEntities()->GetLast() ? DocEntities()->GetLast()->GetEnt() : nullptr;
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->GetNumPts(), 5);
    Pt3D first, last;
    outline->GetPts(&first, 0);
    outline->GetPts(&last, 4);
    EXPECT_NEAR((first - last).Length(), 0.0, 1e-12) << "closed";
    // The plane's corners start at its point 1, so outline point 0 is compared with plane point 1,
    // and outline point 3 with plane point 4.
    for (int32_t i = 0; i < 4; ++i) {
        Pt3D corner, planeCorner;
        outline->GetPts(&corner, i);
        plane->GetPts(&planeCorner, i + 1);
        EXPECT_NEAR((corner - planeCorner).Length(), 0.0, 1e-9);
    }
}

}  // namespace
}  // namespace zdtest
