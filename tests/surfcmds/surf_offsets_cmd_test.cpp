// Offset and Blend: offset surfaces of picked block faces and moved plane copies in one undo
// step, the typed distance applied once to the last results (never to one undone meanwhile),
// the blend between two surface edges and the values it refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "entities/surf_class.h"
#include "input/message_line.h"
#include "solids/solid_class.h"
#include "surfcmds/surf_cmd_offsets.h"
#include "surfcmds/surfcmds_bodies.h"
#include "surfcmds/surfcmds_fixture.h"

namespace zdtest {
namespace {

// Typed values are passed straight to the entry bar's handlers, so most tests need no event loop;
// the solid edge test alone plays mouse clicks through a session.
class SurfOffsetsCmdTest : public SurfCmdTest {
protected:
    void TearDown() override {
        // The distance, the blend value and the list of last results outlive a single test.
        // Without this reset a typed distance could start from what an earlier test left.
        SurfCmdOffsets_Reset();
        SurfCmdTest::TearDown();
    }
    // Plays the entry bar's callback with the text in the first field and the others empty.
    static void TypeDistance(const char* text, int16_t reason = 0) {
        char texts[kEntryBarTextSize * kEntryBarFields] = {};
        snprintf(texts, kEntryBarTextSize, "%s", text);
        SurfCmd_OffsetTyped(texts, nullptr, 0, reason);
    }
    static void TypeBlend(const char* text) {
        char texts[kEntryBarTextSize * kEntryBarFields] = {};
        snprintf(texts, kEntryBarTextSize, "%s", text);
        SurfCmd_BlendTyped(texts, nullptr, 0, 0);
    }
    // A point of the offset sheet and its distance from the block.
    static double GapToBlock(ASurfClass* sheet, SolidClass* block, const Pt3D& near) {
        // The given point lies well outside the block and only selects where on the sheet to
        // measure. For the top face (1, 1.5, 10) lands on the sheet at (1, 1.5, 4.25), which is
        // 0.25 above the block.
        const Pt3D on = NearestOnBody(sheet, near);
        return DistanceToBody(block, on);
    }
};

TEST_F(SurfOffsetsCmdTest, ThreeFacesOfABlockGiveThreeOffsetsInOneStepAndATypedDistanceOnce) {
    SolidClass* block = AddBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4));
    const Pt3D directions[3] = {Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    std::vector<int32_t> faces;
    for (const Pt3D& d : directions)
        faces.push_back(FaceFacing(block, d));
    for (int32_t f : faces)
        ASSERT_GT(f, 0);
    SelectFaces(block, faces);
    const int32_t depth = UndoDepth();
    ASSERT_EQ(SurfCmd_OffsetSelection(), 3);
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(1445));
    const std::vector<ASurfClass*> made = Surfaces(kSurfKindOffset);
    ASSERT_EQ(made.size(), 3u);
    // Each point stands over the middle of its face, in the order of the directions above, so the
    // measured gap is perpendicular to the face.
    const Pt3D outside[3] = {Pt3D(1, 1.5, 10), Pt3D(10, 1.5, 2), Pt3D(1, 10, 2)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Parents(made[i], LINK_SURFACE_OFFSET), (std::vector<EntData*>{block})) << i;
        EXPECT_EQ(static_cast<int32_t>(made[i]->Dimension[1]), faces[i]) << i;
        // Nothing has been typed yet, so 0.25 is the distance in force after a reset.
        EXPECT_NEAR(GapToBlock(made[i], block, outside[i]), 0.25, 1e-6) << i;
        EXPECT_EQ(made[i]->Header.highlight, 1) << i << ": the results are selected";
    }
    EXPECT_EQ(EntryBar_GetEntity(), made[0]);
    TypeDistance("1");
    // The three sheets move in one step. For sheets the typed value replaces the distance, so the
    // gap becomes 1 and not 1.25.
    EXPECT_EQ(UndoDepth(), depth + 2);
    EXPECT_EQ(UndoName(), Text(1433));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(GapToBlock(made[i], block, outside[i]), 1.0, 1e-6) << i;
    // The list was emptied: the next value only becomes the distance of the next build.
    TypeDistance("2");
    EXPECT_EQ(UndoDepth(), depth + 2);
    EXPECT_DOUBLE_EQ(SurfCmd_Settings().offsetDistance, 2.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(GapToBlock(made[i], block, outside[i]), 1.0, 1e-6) << i;
    // A text that is no finite number leaves the distance at the 2 typed before.
    TypeDistance("nan");
    EXPECT_DOUBLE_EQ(SurfCmd_Settings().offsetDistance, 2.0);
}

TEST_F(SurfOffsetsCmdTest, AResultUndoneBeforeTheTypedDistanceIsNotTouched) {
    SolidClass* block = AddBlock(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    SelectFaces(block, {FaceFacing(block, Pt3D(0, 0, 1))});
    ASSERT_EQ(SurfCmd_OffsetSelection(), 1);
    ASurfClass* sheet = Surfaces(kSurfKindOffset)[0];
    // The bar is pointed at the block, so it no longer refers to the sheet that the undo takes
    // away.
    EntryBar_SetEntity(block);
    Undo_DoUndo(0);
    EXPECT_TRUE(Surfaces(kSurfKindOffset).empty());
    const int32_t depth = UndoDepth();
    TypeDistance("1");
    EXPECT_EQ(UndoDepth(), depth) << "nothing left to move";
    // The sheet's pointer can still be read after the undo, and its stored distance has to be the
    // one it was built with.
    EXPECT_DOUBLE_EQ(sheet->Dimension[0], 0.25);
}

TEST_F(SurfOffsetsCmdTest, APlaneCopyStandsAtTheDistanceAndMovesOnByTheTypedOne) {
    auto* plane = new SurfClass();
    plane->SetSubType(kSurfPlaneSubtype);
    plane->PlaneNormal = Pt3D(0, 0, 1);
    plane->xAxis = Pt3D(1, 0, 0);
    plane->yAxis = Pt3D(0, 1, 0);
    plane->ResetReferenceFrame();
    const Pt3D origin(1, 2, 3);
    plane->AssignPts(&origin, 1);
    plane->UpdateOutline(1.0);
    Add(plane);
    Select({plane});
    ASSERT_EQ(SurfCmd_OffsetSelection(), 1);
    const std::vector<EntData*> results = SurfCmd_OffsetResults();
    ASSERT_EQ(results.size(), 1u);
    // The result list holds plain entities, since both offset sheets and plane copies go into it.
    auto* copy = dynamic_cast<SurfClass*>(results[0]);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, plane);
    EXPECT_EQ(copy->IsSubType(255), kSurfPlaneSubtype);
    EXPECT_EQ(copy->GetNumPts(), plane->GetNumPts());
    // The plane stands at z = 3 with its normal along z, so the first copy is at 3 + 0.25. The
    // source plane is not moved.
    EXPECT_NEAR(copy->RefPts(0).z, 3.25, 1e-12);
    EXPECT_NEAR(copy->RefPts(0).x, 1.0, 1e-12);
    TypeDistance("1");
    // A plane copy moves on from where it stands: 3.25 + 1 = 4.25. This differs from an offset
    // sheet, where the typed value is the whole distance from the face.
    EXPECT_NEAR(copy->RefPts(0).z, 4.25, 1e-12);
    for (int32_t i = 0; i < copy->GetNumPts(); ++i)
        EXPECT_NEAR(copy->RefPts(i).z - plane->RefPts(i).z, 1.25, 1e-12) << i;
    TypeDistance("3");
    EXPECT_NEAR(copy->RefPts(0).z, 4.25, 1e-12) << "only once";
    // One undo takes back the typed move and leaves the copy. That also shows that the refused
    // second value added no step, or this undo would have met that one first.
    Undo_DoUndo(0);
    EXPECT_NEAR(copy->RefPts(0).z, 3.25, 1e-12);
}

TEST_F(SurfOffsetsCmdTest, BlendBetweenTwoSurfaceEdgesAndTheValuesItRefuses) {
    ASurfClass* a = RuledSheet(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 1, 0), Pt3D(2, 1, 0));
    ASurfClass* b = RuledSheet(Pt3D(0, 3, 1), Pt3D(2, 3, 1), Pt3D(0, 4, 1), Pt3D(2, 4, 1));
    // The edges that face each other: the far edge of a (y = 1) and the near one of b (y = 3).
    auto edgeAt = [](ASurfClass* s, double y) {
        for (int32_t i = 0; i < s->EdgeCurves.GetCount(); ++i) {
            auto* c = static_cast<EntData*>(s->EdgeCurves.GetItem(i));
            Pt3D p0, p1;
            c->GetPts(&p0, 0);
            c->GetPts(&p1, c->GetNumPts() - 1);
            // Both ends must have the wanted y. The side edges run from one y to the other and
            // fail on one end.
            if (std::fabs(p0.y - y) < 1e-6 && std::fabs(p1.y - y) < 1e-6)
                return EdgeIdOf(s, i);
        }
        // No edge id that the assertions below accept, so a missed edge stops the test before a
        // blend is tried.
        return -1;
    };
    BlendInputs in;
    in.entities = {a, b};
    in.edges[0] = edgeAt(a, 1.0);
    in.edges[1] = edgeAt(b, 3.0);
    ASSERT_GT(in.edges[0], 0);
    ASSERT_GT(in.edges[1], 0);
    const int32_t depth = UndoDepth();
    // Zero is refused before anything is built, so no undo step may appear.
    SurfCmd_Settings().blendValue = 0.0;
    EXPECT_EQ(SurfCmd_MakeBlend(in), nullptr) << "a value of 0 makes nothing";
    EXPECT_EQ(UndoDepth(), depth);
    SurfCmd_Settings().blendValue = 1.0;
    ASurfClass* blend = SurfCmd_MakeBlend(in);
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(1438));
    EXPECT_EQ(blend->IsSubType(255), kSurfKindBlend);
    EXPECT_EQ(Parents(blend, LINK_BLEND_SURF), (std::vector<EntData*>{a, b}));
    // Slots 2 and 3 keep the edge ids in the order of the inputs; slots 0 and 1 hold the blend
    // values checked further down.
    EXPECT_EQ(static_cast<int32_t>(blend->Dimension[2]), in.edges[0]);
    EXPECT_EQ(static_cast<int32_t>(blend->Dimension[3]), in.edges[1]);
    EXPECT_EQ(blend->Dimension[4], 0.0);
    EXPECT_EQ(blend->Dimension[5], 0.0);
    EXPECT_EQ(blend->OptionValue[0], 1);
    EXPECT_EQ(blend->KindValue2, 0);
    const double area = Area(blend);
    // The edges are 2 long and 2 apart in y, so the blend seen from above covers 4. The step of 1
    // in z can only add area.
    EXPECT_GT(area, 2.0 * 2.0 - 1e-6) << "it spans the gap between the edges";
    // The typed value goes to the entity in the entry bar, so the blend has to be put there first.
    EntryBar_SetEntity(blend);
    TypeBlend("2");
    EXPECT_EQ(UndoDepth(), depth + 2);
    EXPECT_EQ(UndoName(), Text(1430));
    // One typed number sets the value at both edges.
    EXPECT_DOUBLE_EQ(blend->Dimension[0], 2.0);
    EXPECT_DOUBLE_EQ(blend->Dimension[1], 2.0);
    TypeBlend("1");
    // Going back to 1 gives the first area again: the blend is built anew from its edges and
    // values, and earlier changes do not add up.
    EXPECT_NEAR(Area(blend), area, 1e-6);
}

TEST_F(SurfOffsetsCmdTest, BlendBetweenEdgesOfSolidsAsksForOneFaceOnEach) {
    gCurrentView->SetStandardOrientation(3, 0);
    gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
    // The view has to be settled before points are turned into pixels, since the clicks are
    // computed from it right away.
    PumpAllPending();
    SolidClass* left = AddBlock(Pt3D(-4, -1, 0), Pt3D(-1, 1, 1));
    SolidClass* right = AddBlock(Pt3D(1, -1, 0), Pt3D(4, 1, 1));
    auto pixel = [](const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return w32::POINT{x, y};
    };
    auto click = [&](const Pt3D& p) {
        const w32::POINT at = pixel(p);
        // The pointer approaches from three pixels away and then rests on the point, so the picker
        // sees movement before the click.
        driver().Move(window_, at.x - 3, at.y - 3).Move(window_, at.x, at.y).Click(window_, at.x, at.y);
    };
    // The facing top edges, then a face of each block.
    click(Pt3D(-1, 0.3, 1));
    click(Pt3D(1, 0.3, 1));
    // Checked between the edge clicks and the face clicks. The search at position 0 succeeds only
    // if the prompt starts with the text, so whatever follows it does not matter.
    driver().OnIdle([] { EXPECT_EQ(std::string(MsgLine_GetPrompt()).rfind(Text(2078), 0), 0u); });
    click(Pt3D(-2.5, 0.5, 1));
    click(Pt3D(2.5, 0.5, 1));
    BlendInputs in;
    bool picked = false;
    // The events above were only queued. They are played while the picking runs inside the
    // session.
    ASSERT_TRUE(session.Run([&] { picked = SurfCmd_PickBlendInputs(&in); }));
    ASSERT_TRUE(picked);
    EXPECT_EQ(in.entities, (std::vector<EntData*>{left, right}));
    EXPECT_GT(in.edges[0], 0);
    EXPECT_GT(in.edges[1], 0);
    // Each picked edge borders both the top and a side face of its block. The face click decides
    // between them, and here it was on the top.
    EXPECT_EQ(in.faces[0], FaceFacing(left, Pt3D(0, 0, 1)));
    EXPECT_EQ(in.faces[1], FaceFacing(right, Pt3D(0, 0, 1)));
}

}  // namespace
}  // namespace zdtest
