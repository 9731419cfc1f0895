// Draft, Fillet and Tangent Cover: the surfaces they make from picked edges, faces and curves,
// their fields and links, the Control switches, the undo steps (with the trimmed inputs) and the
// typed values that rebuild the entry bar's surface or are taken back at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "surfcmds/surf_cmd_features.h"
#include "surfcmds/surfcmds_fixture.h"

namespace zdtest {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Fixture for the commands that build a surface on picked faces, edges and curves. Picks are made
// either by filling the selection directly or by queueing clicks that a command reads once the
// session runs it.
class SurfFeaturesCmdTest : public SurfCmdTest {
protected:
    // The settings are shared by all tests and one of them sets the fillet radius to 5, so the
    // defaults are restored here. The view is fixed to a window from -6 to 6, which keeps the
    // clicked points on screen, and pending messages are handled before any click is queued.
    void SetUp() override {
        SurfCmdTest::SetUp();
        SurfCmdFeatures_Reset();
        SurfCmd_Settings() = SurfCmdSettings();
        gCurrentView->SetStandardOrientation(3, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        PumpAllPending();
    }
    // The Control cell is cleared here as well, so a test that stops early at an ASSERT does not
    // leave the key held for the next one.
    void TearDown() override {
        gAppContext->inputCells[kCellCtrl] = 0;
        SurfCmdFeatures_Reset();
        SurfCmdTest::TearDown();
    }
    // A pick of a face of a surface at a point on it.
    static void SelectFace(ASurfClass* surface, int32_t faceId, const Pt3D& at) {
        SelHit hit;
        hit.entity = surface;
        hit.kind = 6;
        hit.drawNow = 0;
        // The face id and the pick point are what the fillet keeps of the pick: the id ends in its
        // Dimension and the point in its RefPts.
        hit.indices[0] = faceId;
        hit.points[0] = at;
        hit.indexCount = 1;
        gSelect->AddItem(&hit, 1, 1);
    }
    // There is room for one id, which suits the single sheets used here. The value stays -1 if
    // nothing is collected.
    static int32_t FaceIdOf(ASurfClass* s) {
        int32_t id = -1;
        KernelCollectIds(s->Body, 1, &id, 1);
        return id;
    }
    // Builds the text block a typed-value handler expects: slots of fixed width, text i starting
    // at i * kEntryBarTextSize. The buffer starts zeroed, so fields not typed are empty, and
    // snprintf cuts a text that is too long for its slot.
    static void Type(EntryBarHandler handler, const std::vector<const char*>& texts,
                     int16_t reason = 0) {
        char buffer[kEntryBarTextSize * kEntryBarFields] = {};
        for (size_t i = 0; i < texts.size(); ++i)
            std::snprintf(buffer + i * kEntryBarTextSize, kEntryBarTextSize, "%s", texts[i]);
        handler(buffer, nullptr, 0, reason);
    }
    // Turns a model point into screen coordinates, then queues a move and a click there. The clock
    // is advanced afterwards to keep successive clicks apart in time.
    void Click(const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        driver().Move(window_, x, y).Click(window_, x, y);
        driver().Advance(1000);
    }
    // The floor z = 0 over x 0..2, y 0..3 and the wall x = 0 over y 0..3, z 0..2.
    void FloorAndWall() {
        // The two sheets meet at a right angle along the y axis from y = 0 to 3, so a fillet
        // between them is 3 long.
        floor_ = RuledSheet(Pt3D(0, 0, 0), Pt3D(0, 3, 0), Pt3D(2, 0, 0), Pt3D(2, 3, 0));
        wall_ = RuledSheet(Pt3D(0, 0, 0), Pt3D(0, 3, 0), Pt3D(0, 0, 2), Pt3D(0, 3, 2));
    }
    // Both pointers stay null in tests that do not call FloorAndWall.
    ASurfClass* floor_ = nullptr;
    ASurfClass* wall_ = nullptr;
};

TEST_F(SurfFeaturesCmdTest, ADraftOnAPickedEdgeStoresItsEdgeAndTypedValuesRebuildIt) {
    ASurfClass* sheet = RuledSheet(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 1, 0), Pt3D(2, 1, 0));
    int32_t edge = -1;
    // The edge along y = 1.
    for (int32_t i = 0; i < sheet->EdgeCurves.GetCount(); ++i) {
        auto* c = static_cast<CurveClass*>(sheet->EdgeCurves.GetItem(i));
        Pt3D a, b;
        c->Evaluate(0, 0.0, &a, nullptr);
        c->Evaluate(0, 1.0, &b, nullptr);
        // Both ends must lie at y = 1, since the two side edges also have one end there.
        if (std::fabs(a.y - 1) < 1e-9 && std::fabs(b.y - 1) < 1e-9)
            edge = c->GetEdgeId();
    }
    ASSERT_GT(edge, 0);
    const int32_t depth = UndoDepth();
    ASurfClass* draft = SurfCmd_MakeDraft(sheet, nullptr, edge, 0);
    ASSERT_NE(draft, nullptr) << MessageBox_LastText();
    EXPECT_EQ(draft->IsSubType(255), kSurfKindDraft);
    // Dimension[4] holds the edge id and Dimension[5] the face id. With an edge picked the face
    // slot is 0; the draft from a curve in the next test has it the other way round.
    EXPECT_EQ(Parents(draft, LINK_TANGENT_SURF), (std::vector<EntData*>{sheet}));
    EXPECT_EQ(draft->Dimension[4], edge);
    EXPECT_EQ(draft->Dimension[5], 0.0);
    EXPECT_EQ(draft->Dimension[1], 0.005);
    EXPECT_EQ(draft->Dimension[0], 2.0);
    EXPECT_EQ(draft->Dimension[3], 0.0);
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(1456));
    EXPECT_EQ(EntryBar_GetEntity(0), draft);
    // A strip of the draft length along the edge of length 2.
    EXPECT_NEAR(Area(draft), 2.0 * 2.0, 1e-3);

    // The first text goes to Dimension[2] and the second, the length, to Dimension[0]. The area
    // then grows from 2 * 2 to about 2 * 3.
    Type(SurfCmd_DraftTyped, {"10", "3"});
    EXPECT_EQ(UndoDepth(), depth + 2);
    EXPECT_EQ(UndoName(), Text(1455));
    EXPECT_EQ(draft->Dimension[0], 3.0);
    EXPECT_EQ(draft->Dimension[2], 10.0);
    EXPECT_NEAR(Area(draft), 2.0 * 3.0, 0.1);
    // A length it cannot be built with is taken back at once.
    Type(SurfCmd_DraftTyped, {"10", "1e12"});
    EXPECT_EQ(UndoDepth(), depth + 2);
    // The refused value must not be offered by redo either, so it leaves no trace on either side
    // of the undo list.
    EXPECT_EQ(DocUndo()->CountRedo(), 0);
    EXPECT_EQ(draft->Dimension[0], 3.0);
    EXPECT_EQ(draft->State, 0);
    // This undoes the accepted length of 3 and returns to 2. Had the refused value left a step,
    // the length would still be 3 here.
    Undo_DoUndo(0);
    EXPECT_EQ(draft->Dimension[0], 2.0);
}

TEST_F(SurfFeaturesCmdTest, ADraftFromACurveAsksForTheFaceAndLinksBoth) {
    ASurfClass* sheet = RuledSheet(Pt3D(-2, -2, 0), Pt3D(-2, 2, 0), Pt3D(2, -2, 0), Pt3D(2, 2, 0));
    EntData* curve = Line(Pt3D(0, -1, 0), Pt3D(0, 1, 0));
    // The clicks and the Escape are queued first and consumed when the session runs the command.
    // The first click hits the line at its middle, the second the sheet at a spot clear of the
    // line.
    Click(Pt3D(0, 0, 0));
    Click(Pt3D(1, 1.5, 0));
    driver().Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SurfCmd_Draft(); }));
    // Put back to 0 after the Escape, so the break does not carry over into the command run next.
    gBreakFlag = 0;
    const std::vector<ASurfClass*> drafts = Surfaces(kSurfKindDraft);
    ASSERT_EQ(drafts.size(), 1u) << MessageBox_LastText();
    // The face's surface is linked first and the curve second, although the curve was picked
    // first.
    EXPECT_EQ(Parents(drafts[0], LINK_TANGENT_SURF), (std::vector<EntData*>{sheet, curve}));
    EXPECT_EQ(drafts[0]->Dimension[4], 0.0);
    EXPECT_EQ(drafts[0]->Dimension[5], FaceIdOf(sheet));
    EXPECT_EQ(gAppContext->GetCallback2(), nullptr) << "the switch hook is taken out";

    // The face pick cancelled ends the command with nothing more made.
    Line(Pt3D(1, -1, 0), Pt3D(1, 1, 0));
    // With the line picked, the Escape arrives at the question for the face, and the count of
    // drafts must stay at the one made above.
    Click(Pt3D(1, 0, 0));
    driver().Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SurfCmd_Draft(); }));
    gBreakFlag = 0;
    EXPECT_EQ(Surfaces(kSurfKindDraft).size(), 1u);
}

TEST_F(SurfFeaturesCmdTest, ControlHeldDuringAPickSetsTheSwitchUntilItIsLetGo) {
    struct Case {
        AppHook16 hook;
        bool (*state)();
        uint32_t message;
    };
    // Both switches follow the same contract: a press sets the state and shows its message, a
    // release clears it at the next call of the hook.
    const Case cases[] = {{SurfCmd_DraftSwitchHook, SurfCmd_DraftSwitch, 1497},
                          {SurfCmd_TrimSwitchHook, SurfCmd_TrimSwitch, 1461}};
    for (const Case& c : cases) {
        gAppContext->inputCells[kCellCtrl] = 1234;
        EXPECT_EQ(c.hook(0), 0);
        EXPECT_TRUE(c.state());
        EXPECT_EQ(std::string(MsgLine_GetShown()), Text(c.message));
        gAppContext->inputCells[kCellCtrl] = -1;
        c.hook(0);
        EXPECT_FALSE(c.state());
        gAppContext->inputCells[kCellCtrl] = 0;
    }
}

TEST_F(SurfFeaturesCmdTest, AFilletBetweenTwoFacesAtRightAnglesAndItsTrim) {
    FloorAndWall();
    // The second pass reuses the same sheets. That works because the undo at the end of the first
    // pass restores the starting state.
    for (bool trim : {false, true}) {
        SCOPED_TRACE(trim);
        const int32_t depth = UndoDepth();
        // Without this the picks of the first pass would be mixed with those of the second.
        gSelect->DeselectAll(0);
        SelectFace(floor_, FaceIdOf(floor_), Pt3D(1, 1.5, 0));
        SelectFace(wall_, FaceIdOf(wall_), Pt3D(0, 1.5, 1));
        // The stamp 77 stands for a held key and 0 for none. The hook must run after the cell is
        // written and before the fillet is made, as it carries the key over into the trim switch.
        gAppContext->inputCells[kCellCtrl] = trim ? 77 : 0;
        SurfCmd_TrimSwitchHook(0);
        ASurfClass* fillet = SurfCmd_MakeFillet();
        ASSERT_NE(fillet, nullptr) << MessageBox_LastText();
        EXPECT_EQ(fillet->IsSubType(255), kSurfKindFillet);
        // Parents, pick points and face ids all keep the order of the picks: floor first, then
        // wall.
        EXPECT_EQ(Parents(fillet, LINK_FILLET_SURF), (std::vector<EntData*>{floor_, wall_}));
        EXPECT_LT((fillet->RefPts(0) - Pt3D(1, 1.5, 0)).Length(), 1e-12);
        EXPECT_LT((fillet->RefPts(1) - Pt3D(0, 1.5, 1)).Length(), 1e-12);
        EXPECT_EQ(fillet->Dimension[2], FaceIdOf(floor_));
        EXPECT_EQ(fillet->Dimension[3], FaceIdOf(wall_));
        // For a fillet the FaceId field carries the trim flag, not the id of a face.
        EXPECT_EQ(fillet->FaceId, trim ? 1 : 0);
        // The strip is a quarter turn of a cylinder with the default radius 0.5 and length 3, so
        // its area is about 1.571 * 0.5 * 3 = 2.356.
        EXPECT_NEAR(Area(fillet), kPi / 2 * 0.5 * 3, 1e-5);
        EXPECT_EQ(UndoDepth(), depth + 1);
        EXPECT_EQ(UndoName(), Text(1439));
        for (ASurfClass* input : {floor_, wall_})
            EXPECT_EQ(input->Header.consumed, trim ? 1 : 0);
        // One undo takes the fillet and shows the inputs again.
        Undo_DoUndo(0);
        EXPECT_TRUE(Surfaces(kSurfKindFillet).empty());
        for (ASurfClass* input : {floor_, wall_})
            EXPECT_EQ(input->Header.consumed, 0);
    }
}

TEST_F(SurfFeaturesCmdTest, ATypedRadiusRebuildsTheFilletOrIsTakenBackAtOnce) {
    FloorAndWall();
    SelectFace(floor_, FaceIdOf(floor_), Pt3D(1, 1.5, 0));
    SelectFace(wall_, FaceIdOf(wall_), Pt3D(0, 1.5, 1));
    ASurfClass* fillet = SurfCmd_MakeFillet();
    ASSERT_NE(fillet, nullptr);
    // The typed-value handler works on the entity of the entry bar, so the fillet is put there
    // first.
    EntryBar_SetEntity(fillet);
    const int32_t depth = UndoDepth();
    Type(SurfCmd_FilletTyped, {"0.25"});
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(1431));
    // Halving the radius halves the area, from about 2.356 to 1.178.
    EXPECT_NEAR(Area(fillet), kPi / 2 * 0.25 * 3, 1e-5);
    // A ball wider than the faces cannot roll: the value is taken back.
    Type(SurfCmd_FilletTyped, {"5"});
    // Between faces at a right angle a ball of radius 5 would touch them 5 away from the corner,
    // but both sheets reach only 2. The fillet keeps the last good radius of 0.25, not the 0.5 it
    // was made with.
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(fillet->Dimension[0], 0.25);
    EXPECT_EQ(fillet->State, 0);
    EXPECT_NEAR(Area(fillet), kPi / 2 * 0.25 * 3, 1e-5);
    // A fillet that cannot be built is left unlinked and deleted.
    gSelect->DeselectAll(0);
    SelectFace(floor_, FaceIdOf(floor_), Pt3D(1, 1.5, 0));
    SelectFace(wall_, FaceIdOf(wall_), Pt3D(0, 1.5, 1));
    // Here the impossible radius comes from the settings, so the failure happens while the fillet
    // is being made and not when it is rebuilt.
    SurfCmd_Settings().filletRadius = 5.0;
    const int32_t children = Children(floor_);
    EXPECT_EQ(SurfCmd_MakeFillet(), nullptr);
    // The child count of the floor shows that the failed fillet took its links with it. The one
    // fillet still counted below is the first.
    EXPECT_EQ(Children(floor_), children);
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(Surfaces(kSurfKindFillet).size(), 1u);
}

TEST_F(SurfFeaturesCmdTest, ATangentCoverLinksEveryPickAndClosesAHoleBetweenSurfaces) {
    // A gap from x = 0 to x = 2 between two sheets, closed at y = 0 and y = 1 by two lines.
    ASurfClass* left = RuledSheet(Pt3D(-1, 0, -0.5), Pt3D(-1, 1, -0.5), Pt3D(0, 0, 0),
                                  Pt3D(0, 1, 0));
    ASurfClass* right = RuledSheet(Pt3D(2, 0, 0), Pt3D(2, 1, 0), Pt3D(3, 0, -0.5),
                                   Pt3D(3, 1, -0.5));
    EntData* front = Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    EntData* back = Line(Pt3D(0, 1, 0), Pt3D(2, 1, 0));
    // Returns the id of the edge with both ends at the given x, or -1 if the surface has none.
    auto edgeAt = [](ASurfClass* s, double x) {
        for (int32_t i = 0; i < s->EdgeCurves.GetCount(); ++i) {
            auto* c = static_cast<CurveClass*>(s->EdgeCurves.GetItem(i));
            Pt3D a, b;
            c->Evaluate(0, 0.0, &a, nullptr);
            c->Evaluate(0, 1.0, &b, nullptr);
            if (std::fabs(a.x - x) < 1e-9 && std::fabs(b.x - x) < 1e-9)
                return c->GetEdgeId();
        }
        return -1;
    };
    gSelect->DeselectAll(0);
    // The picks go round the hole: left edge, front line, right edge, back line. The parents are
    // linked in this same order.
    SelectEdge(left, edgeAt(left, 0));
    gSelect->SelectEntity(front, 0, 1, 0);
    SelectEdge(right, edgeAt(right, 2));
    gSelect->SelectEntity(back, 0, 1, 0);
    const int32_t depth = UndoDepth();
    ASurfClass* cover = SurfCmd_MakeTangentCover();
    ASSERT_NE(cover, nullptr) << MessageBox_LastText();
    EXPECT_EQ(cover->IsSubType(255), kSurfKindTangentCover);
    EXPECT_EQ(Parents(cover, LINK_COONS_SURF), (std::vector<EntData*>{left, front, right, back}));
    // A pick's place in the order is also its Dimension slot: the left edge is pick 0 and the
    // right edge pick 2.
    EXPECT_EQ(cover->Dimension[0], edgeAt(left, 0));
    EXPECT_EQ(cover->Dimension[2], edgeAt(right, 2));
    EXPECT_EQ(cover->Dimension[5], 10.0);
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(1440));
}

TEST_F(SurfFeaturesCmdTest, ATangentCoverOfSixEdgesKeepsFiveIdsAndCurvesAloneMakeNothing) {
    ASurfClass* sheet = RuledSheet(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 1, 0), Pt3D(2, 1, 0));
    ASSERT_GE(sheet->EdgeCurves.GetCount(), 4);
    gSelect->DeselectAll(0);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < 6; ++i) {
        // The sheet is picked six times under six different ids. The last two are real ids plus
        // 1000, which the sheet does not have.
        ids.push_back(EdgeIdOf(sheet, i % 4) + (i >= 4 ? 1000 : 0));
        SelectEdge(sheet, ids.back());
    }
    ASurfClass* record = SurfCmd_NewTangentCover();
    ASSERT_NE(record, nullptr);
    // Links are made for picks, not for entities, so the same sheet appears six times as a parent.
    EXPECT_EQ(Parents(record, LINK_COONS_SURF).size(), 6u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(record->Dimension[i], ids[static_cast<size_t>(i)]) << i;
    // Slot 5 holds this value and not a sixth id, which is why five ids are kept.
    EXPECT_EQ(record->Dimension[5], 10.0);
    // The record was not built into a finished cover, so the test disposes of it. Unlinking comes
    // first, or the sheet would keep links to freed memory.
    LinkMgr::UnlinkEntity(record, 0, 0);
    delete record;
    // The outline of the sheet itself bounds no hole beside it: whatever is made lies flat on
    // the sheet, nothing folds back over it.
    if (ASurfClass* flat = SurfCmd_MakeTangentCover()) {
        EXPECT_NEAR(Area(flat), Area(sheet), 1e-3);
        Undo_DoUndo(1);
    }

    // Three edges the sheet has and two it lacks bound no four-sided hole: the cover fails, is
    // reported and leaves nothing.
    gSelect->DeselectAll(0);
    // Picks 0 to 2 are real edges; picks 3 and 4 are the ids of edges 0 and 1 plus 1000.
    for (int32_t i = 0; i < 5; ++i)
        SelectEdge(sheet, EdgeIdOf(sheet, i % 3) + (i >= 3 ? 1000 : 0));
    // Clears earlier reports, so the text and title read below come from this failure.
    MessageBox_Reset();
    const int32_t entities = Entities(), depth = UndoDepth();
    EXPECT_EQ(SurfCmd_MakeTangentCover(), nullptr);
    EXPECT_EQ(MessageBox_LastText(), Text(1508));
    EXPECT_EQ(MessageBox_LastTitle(), Text(1509));
    EXPECT_EQ(Entities(), entities);
    EXPECT_EQ(UndoDepth(), depth);

    // A cover needs a surface edge among its picks. Two joined lines have none, so neither the
    // record nor the cover is made.
    Select({Line(Pt3D(0, 3, 0), Pt3D(1, 3, 0)), Line(Pt3D(1, 3, 0), Pt3D(1, 4, 0))});
    EXPECT_EQ(SurfCmd_NewTangentCover(), nullptr);
    EXPECT_EQ(SurfCmd_MakeTangentCover(), nullptr);
}

}  // namespace
}  // namespace zdtest
