// The Sweep, Pipe and two-rail sweep commands: the builds with their links, fields and undo
// steps, the portion points, the entry-bar callbacks, the option loop, the pipe chains, the
// two-rail picks' key hook and the two-rail build with and without a body.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "base/document_units.h"
#include "base/istring.h"
#include "common/scripted_alerts.h"
#include "curves/acurve_class.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "curves/tool_opts.h"
#include "display/draw_window_ops.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/group_class.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "solidcmds/solid_crv.h"
#include "solidcmds/solid_crv_sweep.h"
#include "solids/features/feature_regen.h"
#include "solids/features/profile_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"
#include "solids/features/sweep_regen.h"
#include "surfaces/asurf_class.h"

namespace zdtest {
namespace {

using namespace w32;

// Exercises the builders at two levels: most tests call the SolidCrv functions on curves placed in
// the document, and the others run a whole command through the session with queued input. Results
// are read from kernel volumes, the order of the parent links, the count of live entities and the
// undo list. The helpers Profile and Sweep work on circle_ and line_, so a test must set these
// first, usually through Scene. Remembered values, the bar's handler, the key callback and the
// rebuild handlers are shared state, which is why set-up and tear-down put them back.
constexpr double kPi = 3.14159265358979323846;

// The curve pointers below refer to entities added to the document; the fixture itself never
// deletes them.
class SweepCmdTest : public ShellTest {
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
        EntryBar_SetExists(true);
        EVT_ResetPointInput();
        gBreakFlag = 0;
        PumpAllPending();
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(gCurrentView, nullptr);
        ASSERT_TRUE(KernelStart());
        GEI_ResetIdCounter();
        Select_Create();
        // A store that already exists is kept with its settings, so a test that changes the unit
        // type has to set it back itself.
        if (!gPrefsStore)
            PREFS_CreateStore();
        // Solids are rebuilt by handlers registered per kind, so these must be in place before a
        // test builds its first sweep or pipe.
        ProfileRegen_EnsureRegistered();
        FeatureRegen_EnsureRegistered();
        SweepRegen_EnsureRegistered();
        SolidCrv_Reset();
        MessageBox_Reset();
        // Both selections are globals and one test sets them to 3; starting from 1 keeps that from
        // reaching the tests after it.
        gLastStyleSelect = 1;
        gLastTermSelect = 1;
    }
    void TearDown() override {
        // Some tests put FakeTwoRail into this slot. Without the real rebuild put back here, later
        // two-rail tests would get a unit block instead of a sweep.
        SolidRegen_RegisterHandler(SOLID_KIND_TWO_RAIL_SWEEP, Regen_TwoRailSweep);
        if (gAppContext)
            gAppContext->SetCallback2(nullptr);
        // A finished build leaves its fields and handler on the bar, so the handler is removed
        // before the bar is marked as gone.
        EntryBar_SetHandler(nullptr, 0);
        EntryBar_SetExists(false);
        MessageLine_Delete();
        SolidCrv_Reset();
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    // Takes a newly made entity, puts it into the document before reporting the change, and
    // returns it with its own type so that a test can create, add and keep it in one expression.
    template <class T>
    T* Add(T* e) {
        DocEntities()->Add(e);
        e->Changed();
        return e;
    }
    // Deleted entities stay in the document's list with a flag, so they are filtered out here. The
    // type test has to precede the cast, since only a solid has a kind to compare.
    static std::vector<SolidClass*> SolidsOf(uint8_t kind) {
        std::vector<SolidClass*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255) && e->IsType(QEN_SOLID) &&
                                          static_cast<SolidClass*>(e)->GetKind() == kind)
                out.push_back(static_cast<SolidClass*>(e));
        return out;
    }
    // Counts every kind of entity, hidden ones included, but not those flagged as deleted.
    // Comparing the count before a build and after an undo therefore shows whether anything was
    // left over.
    static int32_t Live() {
        int32_t n = 0;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (e->GetEnt() && !e->GetEnt()->IsDeleted(255))
                ++n;
        return n;
    }
    static double Volume(EntData* e) {
        // A negative start value cannot be taken for a real volume if the kernel query fails to
        // fill it in.
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(e), &v), 1);
        return v;
    }
    static std::string Text(uint32_t id) { return SolidCrv_Text(id); }
    // Link numbers start at 1 and the walk ends at the first number that gives no parent, so link
    // n lands at index n - 1. Tests rely on this order to tell the profile, paths, rails and
    // targets apart.
    static std::vector<EntData*> Parents(EntData* child, uint8_t kind) {
        std::vector<EntData*> out;
        for (int32_t n = 1;; ++n) {
            EntData* p = nullptr;
            if (!LINK_GetPLink(child->Links, kind, n, &p) || p == nullptr)
                break;
            out.push_back(p);
        }
        return out;
    }
    static std::string UndoText() { return DocUndo()->UndoMenuText(); }
    static bool UndoNamed(uint32_t id) { return UndoText().find(Text(id)) != std::string::npos; }
    static std::string FieldText(int field) {
        char text[kEntryBarTextSize] = {};
        GetWindowTextA(EntryBar_Edit(field), text, sizeof text);
        return text;
    }
    // Commits the entry bar's two fields as typed.
    static void Commit(EntryBarHandler handler, const char* first, const char* second) {
        // One flat block with a slot of fixed size per field: the second text begins
        // kEntryBarTextSize characters in, and the slots not written stay empty strings.
        char buffer[kEntryBarTextSize * kEntryBarFields] = {};
        std::snprintf(&buffer[0], kEntryBarTextSize, "%s", first);
        std::snprintf(&buffer[kEntryBarTextSize], kEntryBarTextSize, "%s", second);
        handler(buffer, nullptr, 0, 0);
    }

    // The circle of radius 1 about the origin across the X axis and the line 10 long along it.
    void Scene() {
        // The circle's normal points along the line, so a full sweep is a plain cylinder of volume
        // pi * 1 * 10, the figure the tests compare with.
        circle_ = Add(new CircleClass(Pt3D(0, 0, 0), 1.0, Pt3D(1, 0, 0)));
        line_ = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    }
    // The circle made into a profile as the Sweep command's pick makes it.
    EntData* Profile(int32_t* face = nullptr) {
        // The profile is made from whatever is selected, so earlier picks are dropped first to
        // leave the circle alone in the set.
        gSelect->DeselectAll(1);
        gSelect->SelectEntity(circle_);
        EntData* profile = nullptr;
        int32_t faceId = 0;
        EXPECT_TRUE(SolidCrv_ProfileFromSelection(&profile, &faceId, false, false));
        // Ties the profile surface to the curve it was made from. A failed sweep has to take this
        // link away again, which AFailedSweepLeavesNothingBehind checks on the circle.
        SolidCrv_LinkProfileSources(profile, nullptr);
        gSelect->DeselectAll(1);
        if (face)
            *face = faceId;
        return profile;
    }
    SolidClass* Sweep(int16_t storedStyle, int16_t termination, const Pt3D* start = nullptr,
                      const Pt3D* portion = nullptr, EntData* target = nullptr) {
        // The inputs only point at this list, which lives on the stack until the builder returns.
        qenList paths;
        paths.Append(line_);
        SweepInputs in;
        // One call delivers both the profile and its face id, so the two belong together.
        in.profile = Profile(&in.faceId);
        in.paths = &paths;
        in.storedStyle = storedStyle;
        in.termination = termination;
        in.startPoint = start;
        in.portion = portion;
        in.target = target;
        return SolidCrv_NewSweep(in);
    }

    HWND window_ = nullptr;
    CircleClass* circle_ = nullptr;
    LineClass* line_ = nullptr;
};

// ---- Sweep -------------------------------------------------------------------------------------

TEST_F(SweepCmdTest, ACircleSweptAlongALineIsOneUndoStepWithItsProfile) {
    Scene();
    // Counted after the scene is in place, so the two curves belong to the baseline and only the
    // profile surface and the solid come on top.
    const int32_t before = Live();
    const int32_t undoBefore = DocUndo()->CountUndo();
    SolidClass* solid = Sweep(1, 1);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->GetKind(), SOLID_KIND_SWEEP);
    EXPECT_EQ(solid->S1, 1);
    EXPECT_EQ(solid->S2, 1);
    // The circle's area of pi times the path length of 10.
    EXPECT_NEAR(Volume(solid), 10 * kPi, 1e-6);
    const std::vector<EntData*> links = Parents(solid, LINK_SOLID_SWEEP_PATH);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_TRUE(links[0]->IsType(QEN_ASURFACE)) << "the profile first";
    EXPECT_EQ(links[1], line_);
    EXPECT_EQ(Live(), before + 2);  // profile surface and solid
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1);
    EXPECT_TRUE(UndoNamed(kUndoSweep));
    EXPECT_EQ(SolidCrv_LastSweepId(), solid->GetId());
    EXPECT_EQ(EntryBar_FieldCount(), 2);
    // The pointers can still be read after the undo because undone entities are flagged as deleted
    // and not freed.
    Undo_DoUndo(0);
    EXPECT_TRUE(solid->IsDeleted(255));
    EXPECT_TRUE(links[0]->IsDeleted(255)) << "the profile surface goes with it";
    EXPECT_EQ(Live(), before) << "the curves stay";
}

TEST_F(SweepCmdTest, StylesAreStoredAndTheStartMarkerJoinsTheUndoStep) {
    struct Case {
        // The style number handed to the builder; it must come back unchanged in the solid's S1.
        int16_t stored;
        bool marker;
    };
    const Case cases[] = {{1, false}, {0, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each round adds another circle and line, and undo takes away only the sweep. The
        // baseline is therefore taken anew in every round, after the scene.
        Scene();
        const int32_t before = Live();
        const Pt3D start(0, 0, 0);
        SolidClass* solid = Sweep(c.stored, 1, c.marker ? &start : nullptr);
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->S1, c.stored);
        EXPECT_NEAR(Volume(solid), 10 * kPi, 1e-6);
        const std::vector<EntData*> markers = Parents(solid, LINK_ORIGIN_MARKER);
        ASSERT_EQ(markers.size(), c.marker ? 1u : 0u);
        if (c.marker) {
            EXPECT_TRUE(markers[0]->IsType(QEN_POINT));
            // A consumed marker is hidden but not deleted, so Live still counts it: the round with
            // a marker ends at before + 3, the others at before + 2.
            EXPECT_EQ(markers[0]->Header.consumed, 1) << "hidden";
        }
        EXPECT_EQ(Live(), before + 2 + (c.marker ? 1 : 0));
        Undo_DoUndo(0);
        EXPECT_EQ(Live(), before) << "marker, profile and solid in one step";
    }
}

TEST_F(SweepCmdTest, APortionRunsBetweenThePathFractionsOfItsTwoPoints) {
    Scene();
    // On a path 10 long starting at the origin, x = 2 and x = 7 are the fractions 0.2 and 0.7. The
    // swept length between them is 5, which gives the volume of 5 * pi.
    const Pt3D portion[2] = {Pt3D(2, 0, 0), Pt3D(7, 0, 0)};
    SolidClass* solid = Sweep(1, 3, nullptr, portion);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->S2, 3);
    EXPECT_EQ(solid->GetNumPts(), 2);
    EXPECT_NEAR(solid->Dim[5], 0.2, 1e-9);
    EXPECT_NEAR(solid->Dim[6], 0.7, 1e-9);
    EXPECT_NEAR(Volume(solid), 5 * kPi, 1e-6);

    // A point off every path by more than the reach leaves its dimension as it was.
    qenList paths;
    paths.Append(line_);
    // The first point lies 0.002 off the line and is out of reach, the second lies 0.0005 off and
    // is accepted, so the reach lies between the two.
    solid->SetPts(0, Pt3D(3, 0.002, 0));
    solid->SetPts(1, Pt3D(4, 0.0005, 0));
    // A value that the point could not produce: x = 3 would give 0.3, so reading 0.25 afterwards
    // proves that the dimension was not written.
    solid->Dim[5] = 0.25;
    SolidCrv_SetSweepPortion(solid, &paths);
    // Each point is judged by itself: the first one's miss does not keep the second from storing 4
    // / 10 = 0.4.
    EXPECT_DOUBLE_EQ(solid->Dim[5], 0.25);
    EXPECT_NEAR(solid->Dim[6], 0.4, 1e-9);
}

TEST_F(SweepCmdTest, UpToABodyLinksTheBodyLast) {
    Scene();
    auto* block = new SolidClass();
    block->SetKind(SOLID_KIND_BODY);
    BodyData* body = nullptr;
    // The block spans x from 6 to 8 and reaches 3 to each side, so the circle of radius 1 meets it
    // squarely before the path ends at 10.
    ASSERT_TRUE(KernelMakeBlock(Pt3D(6, -3, -3), Pt3D(8, 3, 3), &body).ok());
    GEI_SetEntity(block, body, 0);
    DocEntities()->Add(block);
    SolidClass* solid = Sweep(1, 2, nullptr, nullptr, block);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->S2, 2);
    const std::vector<EntData*> links = Parents(solid, LINK_SOLID_SWEEP_PATH);
    // The order is profile, path, then target body.
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[1], line_);
    EXPECT_EQ(links[2], block);
}

TEST_F(SweepCmdTest, AFailedSweepLeavesNothingBehind) {
    // A path of no length: nothing can be swept along it.
    circle_ = Add(new CircleClass(Pt3D(0, 0, 0), 1.0, Pt3D(1, 0, 0)));
    // Both ends coincide, so the path has neither length nor direction.
    line_ = Add(new LineClass(Pt3D(3, 0, 0), Pt3D(3, 0, 0)));
    const int32_t before = Live();
    const int32_t undo = DocUndo()->CountUndo();
    // A start point is passed as well, so that the failing build also has a marker to clean up.
    const Pt3D start(0, 0, 0);
    EXPECT_EQ(Sweep(0, 1, &start), nullptr);
    EXPECT_EQ(Live(), before) << "no solid, marker or profile surface left";
    EXPECT_EQ(DocUndo()->CountUndo(), undo);
    // A null Links pointer means more than an empty list: the curve is back in the state it had
    // before any link was made.
    EXPECT_EQ(line_->Links, nullptr) << "no links left on the path";
    EXPECT_EQ(circle_->Links, nullptr) << "nor on the profile's curve";
}

TEST_F(SweepCmdTest, TwistAndDraftEditsRebuildInOneStep) {
    Scene();
    SolidClass* solid = Sweep(1, 1);
    ASSERT_NE(solid, nullptr);
    // Names the solid that the entry-bar callbacks edit; they receive only texts, so this has to
    // be set before a commit.
    SolidCrv_SetBarSolid(solid);
    const int32_t undo = DocUndo()->CountUndo();
    // The sign of the twist is dropped, so -30 is remembered and stored as 30.
    Commit(SolidCrv_SweepFieldsChanged, "-30", "0");
    EXPECT_DOUBLE_EQ(SolidCrv_Values().sweepTwist, 30.0);
    EXPECT_DOUBLE_EQ(solid->Dim[0], 30.0);
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_TRUE(UndoNamed(kUndoSweepEdit));
    // The section turns about its own centre, so its area stays pi all along the path. The
    // tolerance is wider here than for the plain cylinder.
    EXPECT_NEAR(Volume(solid), 10 * kPi, 1e-3) << "a twisted circle keeps its volume";
    // A text that is no number keeps the remembered value and only beeps.
    const int beeps = MessageBeepCount();
    Commit(SolidCrv_SweepFieldsChanged, "abc", "0");
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    EXPECT_DOUBLE_EQ(SolidCrv_Values().sweepTwist, 30.0);
    EXPECT_DOUBLE_EQ(solid->Dim[0], 30.0);
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    // Undo gives the untwisted sweep back.
    Undo_DoUndo(0);
    EXPECT_DOUBLE_EQ(solid->Dim[0], 0.0);
    // A deleted sweep is never touched.
    DocUndo()->InitList("delete", 1);
    // The deletion is recorded in an undo list of its own, which must be opened before and closed
    // after. The count is read only then, so the later check sees nothing but the commit's effect.
    solid->UndoAction(UNDO_FLAG, 1);
    DocUndo()->CloseList();
    const int32_t undoAfter = DocUndo()->CountUndo();
    Commit(SolidCrv_SweepFieldsChanged, "45", "0");
    EXPECT_EQ(DocUndo()->CountUndo(), undoAfter);
    EXPECT_DOUBLE_EQ(solid->Dim[0], 0.0);
    // The typed value is remembered even though the bar's solid can no longer be rebuilt.
    EXPECT_DOUBLE_EQ(SolidCrv_Values().sweepTwist, 45.0) << "remembered for the next sweep";
}

TEST_F(SweepCmdTest, AFailingEditIsUndone) {
    Scene();
    SolidClass* solid = Sweep(1, 1);
    ASSERT_NE(solid, nullptr);
    SolidCrv_SetBarSolid(solid);
    const double volume = Volume(solid);
    // A draft that closes the circle to a point long before the path ends.
    Commit(SolidCrv_SweepFieldsChanged, "0", "80");
    // A radius of 1 drafted at 80 degrees closes after about 1 / tan 80 = 0.18 of the path's 10.
    // The rebuild fails, and the draft, the shape and the live solid are all as they were before
    // the edit.
    EXPECT_DOUBLE_EQ(solid->Dim[1], 0.0);
    EXPECT_NEAR(Volume(solid), volume, 1e-6);
    EXPECT_FALSE(solid->IsDeleted(255));
}

TEST_F(SweepCmdTest, RigidWithAPortionSetsTheTerminationBack) {
    // Style 3 and termination 3 do not go together: the command keeps the style and sets the
    // termination to 1.
    gLastStyleSelect = 3;
    gLastTermSelect = 3;
    Scene();
    // Queued before the run, so the command settles its options, shows its fields and then ends
    // without a pick.
    driver().Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SolidCrv_RunProfileCommand(kProfileModeSweep); }));
    gBreakFlag = 0;
    EXPECT_EQ(gLastStyleSelect, 3);
    EXPECT_EQ(gLastTermSelect, 1) << "read back from the field set to 1";
    EXPECT_TRUE(SolidsOf(SOLID_KIND_SWEEP).empty());
    EXPECT_EQ(EntryBar_FieldCount(), 0) << "the callback is removed";
}

TEST_F(SweepCmdTest, AProfileWithoutAPathIsDiscardedWhenTheTurnIsBrokenOff) {
    gCurrentView->SetViewWindow(-5, -5, 0, 5, 5, 0);
    // A circle in the top view, clicked on its rim; then Escape instead of a path.
    Add(new CircleClass(Pt3D(0, 0, 0), 2.0, Pt3D(0, 0, 1)));
    // The circle is already counted here, so a profile surface left behind would show as one
    // entity too many.
    const int32_t before = Live();
    int16_t x = 0, y = 0;
    gCurrentView->WorldToScreen(2, 0, 0, &x, &y);
    // The click on the rim makes the profile, and the Escape then arrives where the command is
    // waiting for a path.
    driver().Click(window_, x, y).Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SolidCrv_RunProfileCommand(kProfileModeSweep); }));
    gBreakFlag = 0;
    EXPECT_TRUE(SolidsOf(SOLID_KIND_SWEEP).empty());
    EXPECT_EQ(Live(), before) << "no hidden profile surface left";
}

// ---- Pipe --------------------------------------------------------------------------------------

TEST_F(SweepCmdTest, TheFirstPipeInMillimetresIsTenMillimetresAcross) {
    gPrefsStore->UnitGroup()->SetUnitType(4);
    std::string shown;
    // The field has to be read while the command waits for input, because its bar is taken down
    // when it ends.
    driver().OnIdle([&] { shown = FieldText(0); }).Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SolidCrv_RunProfileCommand(kProfileModePipe); }));
    gBreakFlag = 0;
    // The remembered value is a radius in inches while the field shows a diameter in the user's
    // unit: 5 mm is kept as 0.19685 and shown as 10.
    EXPECT_NEAR(SolidCrv_Values().pipeOuter, UnitsToInches(5.0, 4), 1e-12);
    EXPECT_EQ(shown.substr(0, 2), "10") << shown;
    EXPECT_FALSE(SolidCrv_Values().pipeFirstRun);
    // Later runs keep what the user chose.
    SolidCrv_Values().pipeOuter = 0.3;
    // Drops anything left of the first run's script, so the second run sees its own Escape only.
    driver().Clear();
    driver().Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SolidCrv_RunProfileCommand(kProfileModePipe); }));
    gBreakFlag = 0;
    EXPECT_DOUBLE_EQ(SolidCrv_Values().pipeOuter, 0.3);
    // Set-up keeps an existing store, so the unit type is put back for the tests that follow.
    gPrefsStore->UnitGroup()->SetUnitType(1);
}

TEST_F(SweepCmdTest, PipesAlongEveryChainInOneUndoStep) {
    // Two chains of two lines each (10 and 8 long), one of them in a group, and a line of no
    // length.
    LineClass* a1 = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(5, 0, 0)));
    // Drawn backwards, from 10 to 5, so it meets a1 end to end; the chain has to be found by
    // touching ends and not by direction.
    LineClass* a2 = Add(new LineClass(Pt3D(10, 0, 0), Pt3D(5, 0, 0)));
    LineClass* b1 = Add(new LineClass(Pt3D(0, 20, 0), Pt3D(4, 20, 0)));
    LineClass* b2 = Add(new LineClass(Pt3D(4, 20, 0), Pt3D(8, 20, 0)));
    LineClass* dot = Add(new LineClass(Pt3D(50, 50, 0), Pt3D(50, 50, 0)));
    auto* group = new GroupClass();
    DocEntities()->Add(group);
    // Only the group is picked later on; its two lines can be reached only through these links.
    LinkMgr::AddLink(b1, group, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(b2, group, LINK_GROUP, 0, 1);
    SolidCrv_Values().pipeOuter = 0.5;
    SolidCrv_Values().pipeInner = 0.0;
    const int32_t undo = DocUndo()->CountUndo();
    qenList picked, made;
    // The two lines of the first chain are picked with the dot and the group between them, so
    // neighbours in the list are not always neighbours in a chain.
    picked.Append(a2);
    picked.Append(dot);
    picked.Append(group);
    picked.Append(a1);
    MessageBox_Reset();
    // The answer counts the pipes made, not the chains tried: there are three chains here, and the
    // line of no length yields none.
    EXPECT_EQ(SolidCrv_MakePipes(&picked, &made), 2);
    ASSERT_EQ(made.GetCount(), 2);
    EXPECT_EQ(SolidsOf(SOLID_KIND_PIPE).size(), 2u) << "the failed chain leaves no pipe";
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_TRUE(UndoNamed(kUndoPipe));
    double volume = 0.0;
    for (int32_t i = 0; i < made.GetCount(); ++i) {
        auto* pipe = static_cast<SolidClass*>(made.GetItem(i));
        const std::vector<EntData*> path = Parents(pipe, LINK_SOLID_PIPE_PATH);
        ASSERT_EQ(path.size(), 2u);
        // Both sides are true for the a chain and both false for the b chain. They differ only if
        // a pipe has mixed one line of each.
        EXPECT_EQ(path[0] == a1 || path[0] == a2, path[1] == a1 || path[1] == a2)
            << "one chain per pipe";
        volume += Volume(pipe);
    }
    // A radius of 0.5 gives the area pi * 0.25, and the two chains together are 10 + 8 = 18 long.
    EXPECT_NEAR(volume, kPi * 0.25 * 18.0, 1e-6);
    EXPECT_EQ(dot->Links, nullptr);
    // The id remembered is that of the last pipe made.
    EXPECT_EQ(SolidCrv_LastPipeId(), static_cast<EntData*>(made.GetItem(1))->GetId());
    Undo_DoUndo(0);
    EXPECT_TRUE(SolidsOf(SOLID_KIND_PIPE).empty()) << "one Undo takes both";
}

TEST_F(SweepCmdTest, PipeDiameterEditsAndTheirCheck) {
    LineClass* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    SolidCrv_Values().pipeOuter = 0.5;
    SolidCrv_Values().pipeInner = 0.0;
    qenList picked, made;
    picked.Append(line);
    ASSERT_EQ(SolidCrv_MakePipes(&picked, &made), 1);
    auto* pipe = static_cast<SolidClass*>(made.GetItem(0));
    SolidCrv_SetBarSolid(pipe);
    EXPECT_NEAR(Volume(pipe), kPi * 0.25 * 10, 1e-6);
    // An inner diameter not below the outer one: the box, nothing changed.
    MessageBox_Reset();
    const int32_t undo = DocUndo()->CountUndo();
    // Equal diameters leave no wall, so they are refused with one message before the pipe or the
    // undo list is touched.
    Commit(SolidCrv_PipeFieldsChanged, "1", "1");
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, Text(5019));
    EXPECT_EQ(MSGBOX_Questions()[0].title, Text(5020));
    EXPECT_EQ(DocUndo()->CountUndo(), undo);
    EXPECT_DOUBLE_EQ(pipe->Dim[1], 0.0);
    // The outer diameter rebuilds in one step.
    MessageBox_Reset();
    Commit(SolidCrv_PipeFieldsChanged, "2", "-1");
    EXPECT_TRUE(MSGBOX_Questions().empty());
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_TRUE(UndoNamed(kUndoPipeEdit));
    // The fields hold diameters and the solid holds radii: 2 becomes 1.0, and -1 loses its sign
    // and becomes 0.5. The volume is then pi * (1 - 0.25) * 10, about 23.56.
    EXPECT_DOUBLE_EQ(pipe->Dim[0], 1.0);
    EXPECT_DOUBLE_EQ(pipe->Dim[1], 0.5);
    EXPECT_NEAR(Volume(pipe), kPi * (1.0 - 0.25) * 10, 1e-6);
    EXPECT_EQ(FieldText(0).substr(0, 1), "2");
    // A text that is no number keeps the remembered radius.
    Commit(SolidCrv_PipeFieldsChanged, "x", "1");
    EXPECT_DOUBLE_EQ(SolidCrv_Values().pipeOuter, 1.0);
}

TEST_F(SweepCmdTest, RememberedRadiiWithoutRoomForABoreMakeARodWithOneReport) {
    LineClass* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    // Set directly, these equal radii bypass the check that the entry bar makes. The build then
    // leaves out the bore instead of refusing, and the volume is that of a full rod, pi * 0.25 *
    // 10.
    SolidCrv_Values().pipeOuter = 0.5;
    SolidCrv_Values().pipeInner = 0.5;
    qenList picked, made;
    picked.Append(line);
    MessageBox_Reset();
    ASSERT_EQ(SolidCrv_MakePipes(&picked, &made), 1);
    auto* pipe = static_cast<SolidClass*>(made.GetItem(0));
    EXPECT_NEAR(Volume(pipe), kPi * 0.25 * 10, 1e-6) << "made without a bore";
    EXPECT_EQ(MSGBOX_Questions().size(), 1u) << "the model's report only";
}

// ---- two-rail sweep ----------------------------------------------------------------------------

TEST_F(SweepCmdTest, TheKeyHookFollowsTheCtrlKeyOncePerPress) {
    // This is a reference to the live state, so the values set in the loop are the ones the hook
    // reads.
    TwoRailState& state = SolidCrv_TwoRailState();
    struct Step {
        int16_t pickState;
        // What the Ctrl cell holds: a positive number is the time of the press, and 0 or -1 means
        // that the key is up.
        int32_t cell;
        int16_t option;
        uint32_t prompt;
    };
    // The expected prompt is 4683 plus the pick state with the key up and 4691 plus the pick state
    // with it down. In the third row the state has moved to 1 but the time is still 500, so the
    // hook changes nothing and 4691 stays instead of 4692.
    const Step steps[] = {
        {0, 0, 0, 4683},   {0, 500, 1, 4691},  {1, 500, 1, 4691},  // the same time: unchanged
        {1, -1, 0, 4684},  {1, 700, 1, 4692},  {2, 0, 0, 4685},
        {2, 900, 1, 4693}, {2, 900, 1, 4693},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.cell);
        state.pickState = s.pickState;
        gAppContext->inputCells[kCellCtrl] = s.cell;
        EXPECT_EQ(SolidCrv_TwoRailKeyHook(0), 0);
        EXPECT_EQ(state.keyOption, s.option);
        EXPECT_EQ(std::string(MsgLine_GetPrompt()), Text(s.prompt));
    }
    EXPECT_EQ(state.lastKeyTime, 900);
    // The cell belongs to the application's context, so a time left in it would look like a held
    // key to later code.
    gAppContext->inputCells[kCellCtrl] = 0;
}

TEST_F(SweepCmdTest, AnOpenProfileAsksAndStops) {
    LineClass* open = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    qenList list;
    list.Append(open);
    // The answer has to be queued before the check, which puts up its question during the call.
    MSGBOX_ScriptAnswer(kAnswerCancel);
    EXPECT_FALSE(SolidCrv_CheckClosedProfile(&list));
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, Text(5282));
    CircleClass* closed = Add(new CircleClass(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1)));
    qenList loop;
    loop.Append(closed);
    // Clears the question recorded for the open line, so that an empty list afterwards proves the
    // closed circle raised none.
    MessageBox_Reset();
    EXPECT_TRUE(SolidCrv_CheckClosedProfile(&loop));
    EXPECT_TRUE(MSGBOX_Questions().empty());
}

int16_t gFakeRegens = 0;
// A two-rail rebuild that stands in for the sweep itself: a unit block.
int16_t FakeTwoRail(SolidClass* solid) {
    ++gFakeRegens;
    BodyData* body = nullptr;
    if (!KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &body).ok())
        return 0;
    // The solid is given the body only after the kernel has made it; on failure the handler
    // answers 0 and leaves the solid as it was.
    GEI_SetEntity(solid, body, 0);
    return 1;
}

// A flat square sheet in z = 0 from 0 to 4, and the id of its edge along y = 0.
ASurfClass* Sheet(int32_t* edgeId) {
    auto* sheet = new ASurfClass();
    BodyData* body = nullptr;
    EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 4, 1), &body).ok());
    (void)body;
    // The bottom face of a block is the sheet; a block's first edge is taken as the rail.
    GEI_SetEntity(sheet, body, 0);
    DocEntities()->Add(sheet);
    *edgeId = GEI_GetEntityId(KernelRef{GEI_GetEntity(sheet), KernelKind::Edge, 1});
    return sheet;
}

TEST_F(SweepCmdTest, TwoRailSweepWithoutItsBodyLeavesNothing) {
    Scene();
    LineClass* rail1 = Add(new LineClass(Pt3D(0, 1, 0), Pt3D(10, 1, 0)));
    LineClass* rail2 = Add(new LineClass(Pt3D(0, -1, 0), Pt3D(10, -1, 0)));
    const int32_t before = Live();
    const int32_t undo = DocUndo()->CountUndo();
    // A straight section between the rails sweeps into a sheet whose ends cannot be capped.
    LineClass* across = Add(new LineClass(Pt3D(0, 1, 0), Pt3D(0, -1, 0)));
    // Taken after the section line joins the document, so the later comparison shows that the
    // failed build removes its own entities but not the user's line.
    const int32_t withSection = Live();
    qenList profiles;
    profiles.Append(across);
    MessageBox_Reset();
    EXPECT_EQ(SolidCrv_NewTwoRailSweep(&profiles, rail1, rail2), nullptr);
    EXPECT_EQ(MSGBOX_Questions().size(), 1u) << "the report that no solid could be made";
    EXPECT_EQ(Live(), withSection);
    EXPECT_EQ(withSection, before + 1);
    EXPECT_EQ(DocUndo()->CountUndo(), undo);
    EXPECT_EQ(rail1->Links, nullptr);
    EXPECT_EQ(across->Links, nullptr);
}

TEST_F(SweepCmdTest, TwoRailSweepLinksRailsThenProfilesAndKeepsItsEdgeCurve) {
    // Replaces the sweep itself, so what is tested is the linking, selecting and undo around it;
    // tear-down restores the real handler.
    SolidRegen_RegisterHandler(SOLID_KIND_TWO_RAIL_SWEEP, FakeTwoRail);
    Scene();
    int32_t edge = 0;
    ASurfClass* sheet = Sheet(&edge);
    ACurveClass* rail1 = MakeLinkedACurve(sheet, edge);
    ASSERT_NE(rail1, nullptr);
    LineClass* rail2 = Add(new LineClass(Pt3D(0, -1, 0), Pt3D(10, -1, 0)));
    // Set by hand in place of a held Ctrl key; the build copies it into the solid's S2.
    SolidCrv_TwoRailState().keyOption = 1;
    qenList profiles;
    profiles.Append(circle_);
    // The edge curve is not in the document yet at this point, so the build adds two entities:
    // that curve and the solid.
    const int32_t before = Live();
    SolidClass* solid = SolidCrv_NewTwoRailSweep(&profiles, rail1, rail2);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->GetKind(), SOLID_KIND_TWO_RAIL_SWEEP);
    EXPECT_EQ(solid->S2, 1);
    const std::vector<EntData*> links = Parents(solid, LINK_SOLID_2RAIL_SWEEP);
    ASSERT_EQ(links.size(), 3u);
    // Rails come first and profiles after them, although the profiles are the first argument.
    EXPECT_EQ(links[0], rail1);
    EXPECT_EQ(links[1], rail2);
    EXPECT_EQ(links[2], circle_);
    EXPECT_NE(DocEntities()->Find(rail1), nullptr) << "the edge curve joins the document";
    EXPECT_EQ(Live(), before + 2);
    EXPECT_TRUE(solid->IsHighlighted(255)) << "selected";
    EXPECT_TRUE(UndoNamed(kUndoTwoRail));
    Undo_DoUndo(0);
    EXPECT_TRUE(solid->IsDeleted(255));
    EXPECT_TRUE(rail1->IsDeleted(255)) << "the edge curve is undone with it";
}

TEST_F(SweepCmdTest, TheKeyHookIsInstalledOnlyWhileTheTwoRailSweepRuns) {
    AppHook16 seen = nullptr;
    // The idle step runs while the command waits for a pick, the only time the hook can be seen;
    // the Escape then breaks the command off.
    driver().OnIdle([&] { seen = gAppContext->GetCallback2(); }).Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SolidCrv_RunProfileCommand(kProfileModeTwoRail); }));
    gBreakFlag = 0;
    EXPECT_EQ(seen, &SolidCrv_TwoRailKeyHook);
    EXPECT_EQ(gAppContext->GetCallback2(), nullptr) << "removed when broken off";
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

// The picks by clicks in the top view: a circle, then two lines; Ctrl held down over the
// second rail's click switches the key option, which the solid keeps.
TEST_F(SweepCmdTest, TwoRailPicksByClicksWithCtrlHeld) {
    SolidRegen_RegisterHandler(SOLID_KIND_TWO_RAIL_SWEEP, FakeTwoRail);
    gFakeRegens = 0;
    // Orientation 3 looks from the top, so the circle and both rails in z = 0 lie open to the
    // clicks.
    gCurrentView->SetStandardOrientation(3, 0);
    gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
    CircleClass* circle = Add(new CircleClass(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1)));
    LineClass* rail1 = Add(new LineClass(Pt3D(-4, 3, 0), Pt3D(4, 3, 0)));
    LineClass* rail2 = Add(new LineClass(Pt3D(-4, -3, 0), Pt3D(4, -3, 0)));
    for (LineClass* line : {rail1, rail2}) {
        Pt3D ends[2];
        line->GetPts(&ends[0], 0);
        line->GetPts(&ends[1], 1);
        line->AssignDPts(ends, 1, 2);
    }
    auto px = [](const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return POINT{x, y};
    };
    // The points are on the circle's rim and two units right of the middle of each rail, so each
    // click has one curve beneath it.
    const POINT c = px(Pt3D(1, 0, 0)), r1 = px(Pt3D(2, 3, 0)), r2 = px(Pt3D(2, -3, 0));
    std::string railPrompt;
    driver().Move(window_, c.x, c.y).Click(window_, c.x, c.y);
    driver().Move(window_, r1.x, r1.y).Click(window_, r1.x, r1.y);
    // Ctrl goes down after the first rail's click and before the pointer moves on, so it is held
    // while the second rail is being asked for.
    driver().KeyDown(VK_CONTROL).Move(window_, r2.x, r2.y);
    // Placed between the move and the click, so the prompt is read before the second pick replaces
    // it.
    driver().OnIdle([&] { railPrompt = MsgLine_GetPrompt(); });
    // The key is let go only after the click, and the option taken with that pick must outlast the
    // release.
    driver().Click(window_, r2.x, r2.y).KeyUp(VK_CONTROL).Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SolidCrv_RunProfileCommand(kProfileModeTwoRail); }));
    gBreakFlag = 0;
    EXPECT_EQ(railPrompt, Text(4693)) << "the held-key prompt of the second rail";
    EXPECT_EQ(gFakeRegens, 1);
    const std::vector<SolidClass*> made = SolidsOf(SOLID_KIND_TWO_RAIL_SWEEP);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->S2, 1);
    const std::vector<EntData*> links = Parents(made[0], LINK_SOLID_2RAIL_SWEEP);
    ASSERT_EQ(links.size(), 3u);
    // The circle was clicked first but is linked last, behind the rails in the order they were
    // picked.
    EXPECT_EQ(links[0], rail1);
    EXPECT_EQ(links[1], rail2);
    EXPECT_EQ(links[2], circle);
    EXPECT_EQ(gAppContext->GetCallback2(), nullptr);
}

}  // namespace
}  // namespace zdtest
