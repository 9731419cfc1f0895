// Sketch lookups as the feature code, the equations palette and the context menu use them, on
// sketches linked by hand (nothing in the program makes one).
#include <gtest/gtest.h>

#include "base/qen_list.h"
#include "constraints/sketch_mode.h"
#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "math/matrix3d.h"
#include "model/model_test_support.h"
#include "solids/features/local_op_regen.h"
#include "solids/features/sketch_profiles.h"
#include "solids/solid_class.h"

namespace {

class SketchProfiles : public GeiTest {
protected:
    SolidClass* Sketch(uint8_t deleted = 0) {
        auto* s = new SolidClass();
        s->SetKind(SOLID_KIND_SKETCH);
        s->SetDeleted(deleted);
        DocEntities()->Add(s);
        return s;
    }
    LineClass* Line(Pt3D a, Pt3D b) {
        auto* l = new LineClass(a, b);
        DocEntities()->Add(l);
        return l;
    }
};

TEST_F(SketchProfiles, ARectangleIsOneChainAndTheDashedLineStaysOut) {
    SolidClass* sketch = Sketch();
    // The sides linked out of order and one reversed: the chain puts them end to end.
    LineClass* sides[4] = {Line({0, 0, 0}, {4, 0, 0}), Line({4, 3, 0}, {0, 3, 0}),
                           Line({0, 0, 0}, {0, 3, 0}), Line({4, 0, 0}, {4, 3, 0})};
    for (LineClass* l : sides)
        LinkMgr::AddLink(l, sketch, LINK_SKETCH, 0, 1);
    LineClass* dashed = Line({10, 0, 0}, {12, 0, 0});
    dashed->Header.lineStyle.pattern = 1;
    LinkMgr::AddLink(dashed, sketch, LINK_SKETCH, 0, 1);
    qenList profile;
    EXPECT_EQ(SketchProfile_Collect(sketch, &profile), 1);
    ASSERT_EQ(profile.GetCount(), 4);
    EXPECT_EQ(profile.Find(dashed), 0);
    for (LineClass* l : sides)
        EXPECT_NE(profile.Find(l), 0);
    // Without parents the list stays as it was.
    qenList kept;
    kept.Append(dashed);
    EXPECT_EQ(SketchProfile_Collect(Sketch(), &kept), 1);
    EXPECT_EQ(kept.GetCount(), 1);
}

TEST_F(SketchProfiles, TheSketchOfAnEntityPassesOverDeletedOnes) {
    LineClass* line = Line({0, 0, 0}, {1, 0, 0});
    EntData* found = line;
    EXPECT_EQ(Sketch_FindForEntity(line, 0, &found), 0);
    EXPECT_EQ(found, nullptr);
    SolidClass* gone = Sketch(2);
    SolidClass* live = Sketch();
    LinkMgr::AddLink(gone, line, LINK_SKETCH, 0, 1);
    LinkMgr::AddLink(live, line, LINK_SKETCH, 0, 1);
    EXPECT_EQ(Sketch_FindForEntity(line, 0, &found), 1);
    EXPECT_EQ(found, live);
    // Its owner: a member's first kind-115 child that is a live sketch.
    LineClass* member = Line({0, 0, 0}, {0, 1, 0});
    EXPECT_EQ(Sketch_FindOwner(member), nullptr);
    LinkMgr::AddLink(member, live, LINK_SKETCH, 0, 1);
    EXPECT_EQ(Sketch_FindOwner(member), live);
    EXPECT_EQ(Sketch_ApplyToSelection(member), 1);
    EXPECT_EQ(Sketch_ApplyToSelection(Line({5, 5, 5}, {6, 6, 6})), 0);
}

TEST_F(SketchProfiles, SketchesOfTheDocumentAndTheFixedAnswers) {
    SolidClass* a = Sketch();
    Sketch(2);
    auto* body = new SolidClass();
    DocEntities()->Add(body);
    qenList sketches;
    CollectSketchSolids(&sketches);
    ASSERT_EQ(sketches.GetCount(), 1);
    EXPECT_EQ(sketches.GetItem(0), a);
    for (int16_t mode : {0, 1, 2})
        EXPECT_EQ(Sketch_ArrowAllowed(a, mode), 1);
    qenList list;
    EXPECT_EQ(List_AppendUnique(&list, a), 1);
    EXPECT_EQ(List_AppendUnique(&list, a), 0);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(SketchProfiles, MovingAPlaneByAnIdentityChangesNothing) {
    SolidClass* sketch = Sketch();
    auto* plane = new SolidClass();  // stands for the plane: only its points and link count
    const Pt3D pts[3] = {{1, 1, 1}, {2, 1, 1}, {1, 2, 1}};
    plane->AssignPts(pts, 3);
    DocEntities()->Add(plane);
    LinkMgr::AddLink(plane, sketch, LINK_SKETCH, 0, 1);
    LineClass* axes[2] = {Line({0, 0, 0}, {9, 0, 0}), Line({0, 0, 0}, {0, 9, 0})};
    for (LineClass* l : axes)
        LinkMgr::AddLink(l, sketch, LINK_SKETCH_AXIS, 0, 1);
    Matrix3D identity;
    identity.SetType(32);
    SketchProfile_Update(plane, &identity);
    EXPECT_EQ(axes[0]->Pts[1].x, 9.0);
    // A move puts the axis lines back onto the plane's points.
    Matrix3D move;
    move.SetType(1);
    SketchProfile_Update(plane, &move);
    EXPECT_EQ(axes[0]->Pts[1].x, 2.0);
    EXPECT_EQ(axes[1]->Pts[1].y, 2.0);
}

TEST(SketchMode, IsOffForTheWholeRun) {
    EXPECT_EQ(IsSketchMode(), 0);
    EXPECT_EQ(Sketch_GetActiveSketch(), nullptr);
    EXPECT_EQ(Sketch_BadgeClickTest(799, 599), 0);
    EXPECT_EQ(Sketch_EndMode(), 1);
    EXPECT_EQ(IsSketchMode(), 0);
    EXPECT_EQ(Sketch_ReturnTrue(0), 1);
    Pt3D out;
    EXPECT_EQ(&Pt3D_AddTo(out, Pt3D(1, 2, 3), Pt3D(0.5, -2, 1)), &out);
    EXPECT_EQ(out.x, 1.5);
    EXPECT_EQ(out.y, 0.0);
    EXPECT_EQ(out.z, 4.0);
}

}  // namespace
