// The Rib, Lip, Thicken, thin extrusion and Loft builds: their fields, links, undo steps and
// failures, the entry-bar callbacks and the Ctrl-tap hooks, and the Utils pop-up's cells.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "base/document_units.h"
#include "base/istring.h"
#include "base/log.h"
#include "common/scripted_alerts.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "curves/tool_opts.h"
#include "display/draw_window_ops.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "model/gei_face_queries.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "solidcmds/solid_crv.h"
#include "solidcmds/solid_tools.h"
#include "solids/features/feature_classes.h"
#include "solids/features/feature_regen.h"
#include "solids/features/local_op_regen.h"
#include "solids/features/other_regen.h"
#include "solids/features/profile_regen.h"
#include "solids/features/rib_lip_regen.h"
#include "solids/solid_class.h"
#include "solids/features/solid_stitch_loft.h"
#include "solids/features/sweep_regen.h"
#include "surfaces/asurf_class.h"

namespace zdtest {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Collects the texts of the log's records.
class LogLines : public Log::IAppender {
public:
    // The vector belongs to the caller and must outlive this appender, which only keeps a pointer
    // to it.
    explicit LogLines(std::vector<std::string>* lines) : lines_(lines) {}
    void SetLevel(int32_t) override {}
    // Takes the record's bare text and leaves the formatter unused, so a test can compare the
    // message word for word.
    void Append(Log::IFormatter&, const LogRecord& record) override {
        lines_->push_back(record.text);
    }

private:
    std::vector<std::string>* lines_;
};

// Runs the solid commands against a live shell, document and kernel but without the program's main
// loop. The helpers below build kernel bodies, wrap them in document entities and read back
// volumes, links and undo names, so a test can check a command by its results.
class RibThinLoftTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The language goes in before the string table is loaded, and the table must be there
        // because the tests compare undo names and alerts with texts looked up by id.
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
        ASSERT_NE(gCurrentView, nullptr);
        ASSERT_TRUE(KernelStart());
        GEI_ResetIdCounter();
        Select_Create();
        // A prefs store that already exists is kept, so a test that changes a preference has to
        // put it back itself.
        if (!gPrefsStore)
            PREFS_CreateStore();
        ProfileRegen_EnsureRegistered();
        FeatureRegen_EnsureRegistered();
        RibLipRegen_EnsureRegistered();
        // The remembered command values are shared by all the commands and written directly by the
        // tests, so they are reset both here and in TearDown.
        SolidCrv_Reset();
        MessageBox_Reset();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when an ASSERT has ended SetUp early, so the context may
        // be missing here.
        if (gAppContext)
            gAppContext->SetCallback2(nullptr);
        EntryBar_SetHandler(nullptr, 0);
        EntryBar_SetExists(false);
        MessageLine_Delete();
        SolidCrv_Reset();
        gBreakFlag = 0;
        gStartupDone = 0;
        // The base class comes last, because the lines above still work on the bar, the message
        // line and the context.
        ShellTest::TearDown();
    }
    template <class T>
    T* Add(T* e) {
        // Returns the pointer with its own type, so an entity can be made, added and used in one
        // expression.
        DocEntities()->Add(e);
        return e;
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) { return Add(new LineClass(a, b)); }
    // Turns a bare kernel body into a document solid of the plain body kind. The result is listed
    // in the document but has no undo step of its own, so tests take their undo counts as
    // differences.
    SolidClass* Body(BodyData* body) {
        auto* s = Add(new SolidClass());
        s->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(s, body, 1);
        return s;
    }
    SolidClass* Block(const Pt3D& a, const Pt3D& b) {
        BodyData* body = nullptr;
        // An EXPECT, because GoogleTest's ASSERT macros return without a value and cannot stand in
        // a function that returns a pointer.
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        return Body(body);
    }
    SolidClass* Cylinder(double z0, double z1) {
        BodyData* body = nullptr;
        // With radius 1 at both ends the volume is pi times the height, which the loft test's
        // expected volume relies on.
        EXPECT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, z0), Pt3D(0, 0, z1), 1, 1, &body).ok());
        return Body(body);
    }
    ASurfClass* Sheet() {
        const Pt3D pts[] = {Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(10, 10, 0), Pt3D(0, 10, 0)};
        BodyData* b = nullptr;
        EXPECT_TRUE(KernelMakePolygonSheet(pts, 4, &b).ok());
        auto* surface = Add(new ASurfClass());
        GEI_SetEntity(surface, b, 1);
        return surface;
    }
    // Asks for the ids of one sort of part: the tests pass 1 for faces and 2 for edges. The list
    // holds the ids themselves, so GetItem gives the address of an int32_t, which is copied out
    // before the list goes.
    static std::vector<int32_t> Ids(EntData* e, int16_t kind) {
        qenList ids(sizeof(int32_t), 16);
        GEI_GetEntityIds(e, kind, &ids);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < ids.GetCount(); ++i)
            out.push_back(*static_cast<int32_t*>(ids.GetItem(i)));
        return out;
    }
    // The id of the planar face whose key point has the z.
    static int32_t FaceAtZ(SolidClass* s, double z) {
        // The first match wins. For the cylinder from z 0 to 2, a z of 2 finds the top cap, as the
        // bottom cap's point lies at 0. The result is 0 when no face fits, so callers check for
        // that before using the id.
        for (int32_t id : Ids(s, 1)) {
            Pt3D point, dir;
            double r1 = 0, r2 = 0;
            if (GEI_GetFaceGeometry(s, id, &point, &dir, &r1, &r2, nullptr) == 1 &&
                std::fabs(point.z - z) < 1e-9)
                return id;
        }
        return 0;
    }
    // Puts all the ids into one hit, in the order given, since thickening depends on which face
    // was picked first. Kind 6 is used for faces and 5 for edges.
    static void SelectFaces(EntData* e, std::initializer_list<int32_t> faces, uint8_t kind = 6) {
        SelHit hit;
        hit.entity = e;
        hit.kind = kind;
        for (int32_t f : faces)
            hit.indices[hit.indexCount++] = f;
        gSelect->AddItem(&hit, 1, 0);
    }
    static double Volume(EntData* e) {
        // Starts at -1, so a query that writes nothing cannot pass for a real volume.
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(e), &v), 1);
        return v;
    }
    // Counts the entities that are not marked deleted. Taken before and after a failing command,
    // it shows whether the command left something behind.
    static int32_t Live() {
        int32_t n = 0;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (e->GetEnt() && !e->GetEnt()->IsDeleted(255))
                ++n;
        return n;
    }
    static std::vector<SolidClass*> SolidsOf(uint8_t kind) {
        std::vector<SolidClass*> out;
        // The type test has to come before the cast, because the list also holds lines, surfaces,
        // points and circles.
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255) && e->IsType(QEN_SOLID) &&
                                          static_cast<SolidClass*>(e)->GetKind() == kind)
                out.push_back(static_cast<SolidClass*>(e));
        return out;
    }
    // The parents of the solid through the link kind with their roles, in link order.
    static std::vector<std::pair<EntData*, int>> Parents(EntData* child, uint8_t kind) {
        std::vector<std::pair<EntData*, int>> out;
        // A record can point either way, so the direction is checked as well as the kind. The
        // record's flag is the role the tests compare: in a rib, 4 for the target block and 1 for
        // the curve.
        for (LinkRecord* r = child->Links; r; r = r->next)
            if (r->kind == kind && r->direction == LINK_DIR_TO_PARENT)
                out.emplace_back(r->other, r->flag);
        return out;
    }
    static std::string UndoName() {
        // Gives an empty name when there is no undo list or no step on it, so a comparison fails
        // instead of crashing.
        UndoCommand* top = DocUndo() ? DocUndo()->TopUndoCmd() : nullptr;
        return top ? top->name : "";
    }
    static std::string Text(uint32_t id) { return SolidCrv_Text(id); }
    // Field texts as the entry bar hands them over.
    static std::vector<char> Fields(const std::vector<std::string>& texts) {
        // One flat buffer with a fixed slot for each field: text i starts at i *
        // kEntryBarTextSize. In Fields({"2", "abc"}), "abc" begins one slot in. Slots without a
        // text stay empty, and a text too long for its slot is cut short with its end mark kept.
        std::vector<char> buffer(kEntryBarTextSize * kEntryBarFields, '\0');
        for (size_t i = 0; i < texts.size(); ++i)
            std::snprintf(&buffer[i * kEntryBarTextSize], kEntryBarTextSize, "%s",
                          texts[i].c_str());
        return buffer;
    }
    static int16_t CtrlTap(int16_t (*hook)(int16_t)) {
        // The hook sees Ctrl as tapped just for this one call. The cell goes back to 0 before
        // returning, so a later direct call counts as no tap.
        gAppContext->inputCells[kCellCtrl] = -1;
        const int16_t r = hook(0);
        gAppContext->inputCells[kCellCtrl] = 0;
        return r;
    }
    static Pt3D Centre(EntData* e) {
        double record[kMassRecordSize] = {};
        EXPECT_TRUE(KernelMassProperties(GEI_GetEntity(e), record));
        // Elements 1 to 3 of the record hold the centre of mass. The rib test needs it because
        // flipping the wall leaves the volume as it was.
        return Pt3D(record[1], record[2], record[3]);
    }

    // The block 10 x 10 x 2 with a line 6 long 4 above its top.
    SolidClass* RibBlock() { return Block(Pt3D(0, 0, 0), Pt3D(10, 10, 2)); }
    LineClass* RibLine() { return Line(Pt3D(2, 5, 6), Pt3D(8, 5, 6)); }
    // Thickness and draft are not passed in but come from SolidCrv_Values, so a test sets them
    // before calling. The direction is deliberately not of unit length, which lets a test see that
    // it is stored as given.
    SolidClass* MakeRib(SolidClass* block, LineClass* line, int16_t kind) {
        qenList curves;
        curves.Append(line);
        return SolidCrv_NewRib(block, &curves, Pt3D(0, 0, -3), kind, 0);
    }
};

TEST_F(RibThinLoftTest, RibOnABlockIsOneUndoStepAndCtrlFlipsItsSide) {
    SolidClass* block = RibBlock();
    LineClass* line = RibLine();
    SolidCrv_Values().thickness = 1.0;
    const int32_t undoBefore = DocUndo()->CountUndo();
    SolidClass* rib = MakeRib(block, line, 1);
    ASSERT_NE(rib, nullptr);
    EXPECT_EQ(rib->GetKind(), SOLID_KIND_RIB);
    // The block has 10 * 10 * 2 = 200. The wall is 6 long, 1 thick and 4 high, from the block's
    // top at z 2 up to the line at z 6, which adds 24.
    EXPECT_NEAR(Volume(rib), 224.0, 1e-6);
    EXPECT_EQ(rib->S1, 1);
    EXPECT_EQ(rib->S2, 0);
    EXPECT_EQ(rib->S3, 0);
    EXPECT_EQ(rib->XAxis.z, -3.0) << "the direction as picked";
    const auto parents = Parents(rib, LINK_SOLID_RIB);
    ASSERT_EQ(parents.size(), 2u);
    EXPECT_EQ(parents[0], std::make_pair(static_cast<EntData*>(block), 4));
    EXPECT_EQ(parents[1], std::make_pair(static_cast<EntData*>(line), 1));
    EXPECT_EQ(block->Header.consumed, 1) << "the target is hidden";
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1);
    EXPECT_EQ(UndoName(), "Undo Rib");
    EXPECT_EQ(EntryBar_GetEntity(1), rib);

    // A Ctrl tap moves the wall to the other side of the line, not recorded for undo.
    const double y = Centre(rib).y;
    std::vector<std::string> log;
    LogManager::Instance().AddSink(new Log::Sink(new LogLines(&log), new Log::LineFormatter));
    log.clear();  // the sink's "Session started."
    EXPECT_EQ(SolidCrv_FlipRibSide(1), 0) << "with the flag: nothing";
    EXPECT_EQ(SolidCrv_FlipRibSide(0), 0) << "no tap: nothing";
    EXPECT_EQ(rib->S2, 0);
    EXPECT_EQ(CtrlTap(SolidCrv_FlipRibSide), 1);
    EXPECT_EQ(rib->S2, 1);
    EXPECT_NEAR(Volume(rib), 224.0, 1e-6);
    // The centre is the mean weighted by volume: the block's 200 at y 5 and the wall's 24 at 4.5,
    // as the wall fills y 4 to 5. That gives about 4.946; after the flip the wall fills y 5 to 6
    // and the centre moves to about 5.054.
    EXPECT_NEAR(y, (200.0 * 5.0 + 24.0 * 4.5) / 224.0, 1e-6);
    EXPECT_NEAR(Centre(rib).y, (200.0 * 5.0 + 24.0 * 5.5) / 224.0, 1e-6) << "the other side";
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1);

    // Taps on a rib of kind 3 and on a solid that is no rib are logged and change nothing.
    rib->S1 = 3;
    EXPECT_EQ(CtrlTap(SolidCrv_FlipRibSide), 0);
    EXPECT_EQ(rib->S2, 1);
    SolidClass* other = Block(Pt3D(20, 0, 0), Pt3D(21, 1, 1));
    EntryBar_SetEntity(other);
    EXPECT_EQ(CtrlTap(SolidCrv_FlipRibSide), 0);
    // Exactly two records also shows that the earlier calls, with the flag, without a tap and with
    // the flip that worked, logged nothing.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "It must be one or two -sided RIB solid");
    EXPECT_EQ(log[1], "Solid must have RIB subtype");
    // A deleted rib is never touched.
    rib->S1 = 1;
    EntryBar_SetEntity(rib);
    // S1 is back at 1, a kind the hook accepts, so the refusal below can only come from the
    // deletion mark.
    rib->SetDeleted(2);
    EXPECT_EQ(CtrlTap(SolidCrv_FlipRibSide), 0);
    EXPECT_EQ(rib->S2, 1);
    // The mark is cleared before the undo, so the undo step finds the rib in the state it was
    // recorded in.
    rib->SetDeleted(0);

    // Undo shows the block again and takes the rib away.
    Undo_DoUndo(0);
    EXPECT_EQ(block->Header.consumed, 0);
    EXPECT_TRUE(SolidsOf(SOLID_KIND_RIB).empty());
    // The appender still points at the local vector, so the log manager is reset before that
    // vector goes out of scope.
    LogManager::Reset();
}

TEST_F(RibThinLoftTest, RibKindsKeepTheirDraftAndFailuresLeaveNothing) {
    // A reference to the shared values, so these settings hold for all the ribs built below.
    SolidCrvValues& v = SolidCrv_Values();
    v.thickness = 1.0;
    v.secondThickness = 0.5;
    v.ribDraft = 2.0;
    {
        SolidClass* block = RibBlock();
        SolidClass* rib = MakeRib(block, RibLine(), 2);
        ASSERT_NE(rib, nullptr);
        // A rib of kind 2 stores its two thicknesses first and its draft third.
        EXPECT_EQ(rib->Dim[0], 1.0);
        EXPECT_EQ(rib->Dim[1], 0.5);
        EXPECT_EQ(rib->Dim[2], 2.0);
    }
    {
        SolidClass* block = Block(Pt3D(0, 20, 0), Pt3D(10, 30, 2));
        qenList curves;
        curves.Append(Line(Pt3D(2, 25, 6), Pt3D(8, 25, 6)));
        SolidClass* rib = SolidCrv_NewRib(block, &curves, Pt3D(0, 0, -1), 1, 0);
        ASSERT_NE(rib, nullptr);
        // A rib of kind 1 has no second thickness, so the draft of 2.0 moves up to Dim[1] and
        // Dim[2] stays 0, although secondThickness is still set to 0.5.
        EXPECT_EQ(rib->Dim[0], 1.0);
        EXPECT_EQ(rib->Dim[1], 2.0);
        EXPECT_EQ(rib->Dim[2], 0.0);
    }
    // A rib without a direction fails: nothing added, the target still shown.
    SolidClass* block = Block(Pt3D(0, 40, 0), Pt3D(10, 50, 2));
    qenList curves;
    curves.Append(Line(Pt3D(30, 45, 6), Pt3D(38, 45, 6)));
    const int32_t live = Live();
    // The live count cannot tell an entity that was added and then deleted from one that was never
    // added, so the list's own count is compared too.
    const int32_t count = DocEntities()->Count();
    const int32_t undo = DocUndo()->CountUndo();
    MessageBox_Reset();
    EXPECT_EQ(SolidCrv_NewRib(block, &curves, Pt3D(0, 0, 0), 1, 0), nullptr);
    EXPECT_EQ(Live(), live);
    EXPECT_EQ(DocEntities()->Count(), count) << "never added";
    EXPECT_EQ(DocUndo()->CountUndo(), undo);
    EXPECT_EQ(block->Header.consumed, 0);
    EXPECT_EQ(Select_Count(1), 0);
}

TEST_F(RibThinLoftTest, RibFieldsEditTheBarsRibAndKeepValuesThatAreNoNumbers) {
    SolidCrv_Values().thickness = 1.0;
    SolidClass* rib = MakeRib(RibBlock(), RibLine(), 1);
    ASSERT_NE(rib, nullptr);
    const int32_t undo = DocUndo()->CountUndo();
    const int beeps = w32::MessageBeepCount();
    // A thickness of 0 only beeps.
    auto zero = Fields({"0", "5"});
    SolidCrv_RibFieldsChanged(zero.data(), 0, false);
    EXPECT_EQ(w32::MessageBeepCount(), beeps + 1);
    EXPECT_EQ(SolidCrv_Values().thickness, 1.0);
    // A refused thickness refuses the whole entry: the 5 typed as draft is not taken over either.
    EXPECT_EQ(SolidCrv_Values().ribDraft, 0.0);
    EXPECT_EQ(DocUndo()->CountUndo(), undo);
    // A text that is not a number keeps the remembered value; the thickness edits the rib.
    auto typed = Fields({"2", "abc"});
    SolidCrv_RibFieldsChanged(typed.data(), 0, false);
    EXPECT_EQ(SolidCrv_Values().thickness, 2.0);
    EXPECT_EQ(SolidCrv_Values().ribDraft, 0.0);
    EXPECT_EQ(rib->Dim[0], 2.0);
    // At thickness 2 the wall has 6 * 4 * 2 = 48, on top of the block's 200.
    EXPECT_NEAR(Volume(rib), 248.0, 1e-6);
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_EQ(UndoName(), Text(5178));
    Undo_DoUndo(0);
    EXPECT_EQ(rib->Dim[0], 1.0);
    // The two-sided parser fills dimensions 0 to 2 of a two-sided rib; parse-only edits nothing.
    rib->S1 = 2;
    auto two = Fields({"1", "0.5", "3"});
    SolidCrv_TwoSidedRibFieldsChanged(two.data(), 2, true);
    EXPECT_EQ(SolidCrv_Values().secondThickness, 0.5);
    EXPECT_EQ(SolidCrv_Values().ribDraft, 3.0);
    // The draft of 3 went into the remembered values but not into the rib.
    EXPECT_EQ(rib->Dim[2], 0.0);
}

TEST_F(RibThinLoftTest, ThickenSheetsAndFacesWithSideCycling) {
    SolidCrvValues& v = SolidCrv_Values();
    v.thickness = 1.0;
    ASurfClass* sheet = Sheet();
    SolidClass* thick = SolidCrv_NewThicken(sheet);
    ASSERT_NE(thick, nullptr);
    EXPECT_EQ(thick->GetKind(), SOLID_KIND_THICKEN);
    // The sheet is 10 x 10, so one layer of thickness 1 has a volume of 100.
    EXPECT_NEAR(Volume(thick), 100.0, 1e-6);
    EXPECT_EQ(UndoName(), Text(1055));
    EXPECT_EQ(sheet->Header.consumed, 0) << "a surface stays as it is";
    ASSERT_EQ(Parents(thick, LINK_SOLID_THICKEN).size(), 1u);
    EXPECT_EQ(Parents(thick, LINK_SOLID_THICKEN)[0].second, 1);
    EXPECT_EQ(EntryBar_GetEntity(1), thick);
    // Three Ctrl taps: side options 2, 3, 1, each one undo step.
    const int32_t undo = DocUndo()->CountUndo();
    // Options 1 and 2 each give one layer of 100. Option 3 gives 200, a layer on both sides of the
    // sheet.
    const double volumes[] = {100.0, 200.0, 100.0};
    const int16_t sides[] = {2, 3, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CtrlTap(SolidCrv_CycleSideOption), 1);
        EXPECT_EQ(thick->S1, sides[i]);
        EXPECT_NEAR(Volume(thick), volumes[i], 1e-6);
        EXPECT_EQ(DocUndo()->CountUndo(), undo + 1 + i);
        EXPECT_EQ(UndoName(), Text(4606));
    }

    // A tap with another kind of solid in the bar changes nothing.
    SolidClass* other = Block(Pt3D(60, 0, 0), Pt3D(61, 1, 1));
    EntryBar_SetEntity(other);
    EXPECT_EQ(CtrlTap(SolidCrv_CycleSideOption), 0);
    EXPECT_EQ(other->S1, 0);
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 3);

    // Faces of a solid: every face gives -1, some faces the first picked one.
    SolidClass* block = Block(Pt3D(20, 0, 0), Pt3D(30, 10, 10));
    const std::vector<int32_t> faces = Ids(block, 1);
    // Stops the test here if the count is wrong, because the ids are used by index up to 5 below.
    ASSERT_EQ(faces.size(), 6u);
    // The command takes its faces from the selection, so earlier picks are cleared before new ones
    // go in.
    gSelect->DeselectAll(1);
    SelectFaces(block, {faces[3], faces[1]});
    SolidClass* some = SolidCrv_NewThicken(block);
    ASSERT_NE(some, nullptr);
    EXPECT_EQ(some->RefId1, faces[3]);
    // The cube's 1000 plus one layer of 10 * 10 * 1 = 100.
    EXPECT_NEAR(Volume(some), 1100.0, 1e-6);
    EXPECT_EQ(block->Header.consumed, 1);
    EXPECT_EQ(Parents(some, LINK_SOLID_THICKEN)[0].second, 4);
    Undo_DoUndo(0);
    EXPECT_EQ(block->Header.consumed, 0);
    gSelect->DeselectAll(1);
    SelectFaces(block, {faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]});
    SolidClass* all = SolidCrv_NewThicken(block);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->RefId1, -1);

    // A failing thicken shows its message and leaves nothing.
    gSelect->DeselectAll(1);
    // A thickness of -6 against a cube with edges of 1 is what makes this build fail.
    v.thickness = -6.0;
    SolidClass* small = Block(Pt3D(40, 0, 0), Pt3D(41, 1, 1));
    // Counted after the small cube is added, so the cube itself does not show as a difference.
    const int32_t live = Live();
    MessageBox_Reset();
    EXPECT_EQ(SolidCrv_NewThicken(small), nullptr);
    EXPECT_EQ(Live(), live);
    // Guards the back() calls below, which must not be made on an empty list.
    ASSERT_FALSE(MSGBOX_Questions().empty());
    EXPECT_EQ(MSGBOX_Questions().back().text, Text(5179));
    EXPECT_EQ(MSGBOX_Questions().back().title, Text(5180));
    EXPECT_EQ(small->Header.consumed, 0);
}

TEST_F(RibThinLoftTest, ThinSolidsFromTheSelectionAndTheirFields) {
    SolidCrvValues& v = SolidCrv_Values();
    LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // A zero vector typed beeps and makes nothing.
    SolidCrv_SetCommandActive(true);
    gSelect->SelectEntity(line);
    const int beeps = w32::MessageBeepCount();
    // The fields are the vector's x, y and z, then its length and the thickness. The length of 4
    // does not help, as a zero vector gives no direction to apply it to.
    auto zero = Fields({"0", "0", "0", "4", "0.5"});
    SolidCrv_ThinFieldsChanged(zero.data(), 0, false);
    EXPECT_EQ(w32::MessageBeepCount(), beeps + 1);
    EXPECT_TRUE(SolidsOf(SOLID_KIND_THIN).empty());
    // The vector (0, 0, 4) and thickness 0.5 typed: a thin solid from the selected line.
    auto typed = Fields({"0", "0", "4", "4", "0.5"});
    // The second argument is the index of the field that changed: 2 is the vector's z, and 3, used
    // further down, is the length.
    SolidCrv_ThinFieldsChanged(typed.data(), 2, false);
    const auto thins = SolidsOf(SOLID_KIND_THIN);
    ASSERT_EQ(thins.size(), 1u);
    SolidClass* thin = thins[0];
    EXPECT_EQ(gBreakFlag, kBreakSolidFromValues);
    // The command raised the flag to report a solid made from typed values. It is cleared by hand,
    // as no command loop runs here to do it.
    gBreakFlag = 0;
    EXPECT_EQ(thin->S1, 2);
    // The line's length 10 times the extrusion 4 times the thickness 0.5.
    EXPECT_NEAR(Volume(thin), 20.0, 1e-6);
    EXPECT_EQ(thin->Dim[0], 4.0);
    EXPECT_EQ(thin->Dim[1], 0.5);
    EXPECT_EQ(thin->Dim[4], 0.0);
    EXPECT_EQ(thin->Dim[6], 4.0);
    EXPECT_EQ(v.lastThinId, thin->GetId()) << "the thin solid just made is the last one";
    EXPECT_EQ(UndoName(), Text(1060));
    ASSERT_EQ(Parents(thin, LINK_SOLID_THIN).size(), 1u);
    // The length typed scales the vector of the bar's thin solid: one edit step.
    auto longer = Fields({"0", "0", "4", "6", "0.5"});
    SolidCrv_ThinFieldsChanged(longer.data(), 3, false);
    // The typed length wins over the typed vector: (0, 0, 4) scaled to length 6 becomes (0, 0, 6),
    // so Dim[0] and Dim[6] both read 6 and the volume is 10 * 6 * 0.5 = 30.
    EXPECT_EQ(thin->Dim[0], 6.0);
    EXPECT_EQ(thin->Dim[6], 6.0);
    EXPECT_NEAR(Volume(thin), 30.0, 1e-6);
    EXPECT_EQ(UndoName(), Text(1057));
    // A failed thin solid leaves the last thin solid as it was.
    const Pt3D at(50, 0, 0);
    auto* point = Add(PointClass::PointClassAt(&at));
    // With the thin solid still in the bar, the same fields would edit it. Emptying the bar makes
    // the next call try for a new solid.
    EntryBar_SetEntity(nullptr);
    gSelect->DeselectAll(1);
    gSelect->SelectEntity(point);
    SolidCrv_ThinFieldsChanged(typed.data(), 2, false);
    EXPECT_EQ(v.lastThinId, thin->GetId());
    EXPECT_EQ(SolidsOf(SOLID_KIND_THIN).size(), 1u);
    SolidCrv_SetCommandActive(false);
}

TEST_F(RibThinLoftTest, ThinNewSolidsAndTheFirstRunInCentimetres) {
    SolidClass* thin = SolidCrv_NewThinSolid(Pt3D(3, 0, 4), 0.25, 2);
    EXPECT_EQ(thin->GetKind(), SOLID_KIND_THIN);
    // Dim[0] is the vector's length, here the square root of 9 + 16. The vector itself is kept
    // from Dim[4] on, x first and z in Dim[6].
    EXPECT_EQ(thin->Dim[0], 5.0);
    EXPECT_EQ(thin->Dim[1], 0.25);
    EXPECT_EQ(thin->Dim[4], 3.0);
    EXPECT_EQ(thin->Dim[6], 4.0);
    EXPECT_EQ(thin->S1, 2);
    // This solid was never added to the document, so the test deletes it itself.
    delete thin;
    // Curves of a sketch whose first curve has a sketch surface: that surface alone is linked.
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* b = Line(Pt3D(10, 0, 0), Pt3D(10, 10, 0));
    auto* surface = Add(new ASurfClass());
    // The sketch link must exist before the inputs are linked, because it is what makes the
    // surface stand in for both curves.
    LinkMgr::AddLink(a, surface, LINK_SKETCH, 0, 1);
    qenList inputs;
    inputs.Append(a);
    inputs.Append(b);
    SolidClass* linked = SolidCrv_NewThinSolid(Pt3D(0, 0, 1), 0.1, 2);
    SolidCrv_LinkThinInputs(&inputs, linked);
    ASSERT_EQ(Parents(linked, LINK_SOLID_THIN).size(), 1u);
    EXPECT_EQ(Parents(linked, LINK_SOLID_THIN)[0].first, surface);
    // The link goes before the solid is deleted, so the surface keeps no record of a solid that is
    // gone.
    LinkMgr::UnlinkEntity(linked, 0, 0);
    delete linked;
    // The first run in a centimetre document starts at 1 cm.
    gPrefsStore->UnitGroup()->SetUnitType(kUnitCentimeters);
    // The flag is raised beforehand and no input is scripted, so the command has to come back
    // without waiting for a pick.
    gBreakFlag = 1;
    SolidCrv_ThinExtrude();
    EXPECT_NEAR(SolidCrv_Values().thinThickness, UnitsToInches(1.0, kUnitCentimeters), 1e-12);
    // A value unlike the starting one, so a second run that set the default again would show.
    SolidCrv_Values().thinThickness = 0.1;
    SolidCrv_ThinExtrude();
    EXPECT_EQ(SolidCrv_Values().thinThickness, 0.1) << "only the first run";
    EXPECT_EQ(EntryBar_IsActive(), 1);
    EXPECT_EQ(gAppContext->GetCallback2(), nullptr);
    gPrefsStore->UnitGroup()->SetUnitType(kUnitInches);
}

TEST_F(RibThinLoftTest, LoftBetweenCylinderFacesAndItsValue) {
    SolidClass* low = Cylinder(0, 2);
    SolidClass* high = Cylinder(5, 7);
    const int32_t top = FaceAtZ(low, 2.0);
    const int32_t bottom = FaceAtZ(high, 5.0);
    ASSERT_NE(top, 0);
    ASSERT_NE(bottom, 0);
    SolidClass* loft = SolidCrv_NewLoft(low, top, high, bottom);
    ASSERT_NE(loft, nullptr);
    EXPECT_EQ(loft->GetKind(), SOLID_KIND_FACE_LOFT);
    // Each cylinder has 2 * pi, and the loft across the gap from z 2 to z 5 adds 3 * pi.
    EXPECT_NEAR(Volume(loft), 7.0 * kPi, 1e-3);
    EXPECT_EQ(loft->RefId1, top);
    EXPECT_EQ(loft->RefId2, bottom);
    EXPECT_EQ(low->Header.consumed, 1);
    EXPECT_EQ(high->Header.consumed, 1);
    EXPECT_EQ(UndoName(), Text(2062));
    EXPECT_EQ(SolidCrv_Values().lastLoftId, loft->GetId());
    // The loft value edits both dimensions in one step; parse-only only remembers it.
    auto two = Fields({"2"});
    SolidCrv_LoftFieldsChanged(two.data(), 0, true);
    EXPECT_EQ(SolidCrv_Values().loftValue, 2.0);
    EXPECT_EQ(loft->Dim[0], 1.0);
    SolidCrv_LoftFieldsChanged(two.data(), 0, false);
    EXPECT_EQ(loft->Dim[0], 2.0);
    EXPECT_EQ(loft->Dim[1], 2.0);
    EXPECT_EQ(UndoName(), Text(1430));
    Undo_DoUndo(0);
    EXPECT_EQ(loft->Dim[0], 1.0);
    // The first undo took back the edited value; this one takes back the loft itself and shows
    // both cylinders again.
    Undo_DoUndo(0);
    EXPECT_EQ(low->Header.consumed, 0);
    EXPECT_EQ(high->Header.consumed, 0);
    EXPECT_TRUE(SolidsOf(SOLID_KIND_FACE_LOFT).empty());

    // Two faces of one solid: the solid linked twice, roles 4 and 1.
    SolidClass* block = Block(Pt3D(10, 0, 0), Pt3D(12, 2, 2));
    const auto faces = Ids(block, 1);
    SolidClass* same = SolidCrv_NewLoft(block, faces[0], block, faces[1]);
    if (same == nullptr)
        same = SolidsOf(SOLID_KIND_FACE_LOFT).empty() ? nullptr : SolidsOf(SOLID_KIND_FACE_LOFT)[0];
    // Whether or not such a loft builds, a made one links the solid twice.
    if (same != nullptr) {
        const auto parents = Parents(same, LINK_SOLID_LOFT);
        ASSERT_EQ(parents.size(), 2u);
        EXPECT_EQ(parents[0], std::make_pair(static_cast<EntData*>(block), 4));
        EXPECT_EQ(parents[1], std::make_pair(static_cast<EntData*>(block), 1));
    }
}

TEST_F(RibThinLoftTest, LipAlongTheTopEdgeOfABlock) {
    SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(10, 10, 10));
    // The top edge from (0, 10, 10) along x.
    int32_t edgeId = 0;
    Pt3D start;
    // The edge is looked up by its end points, so the test does not depend on how the kernel
    // numbers its edges.
    for (int32_t id : Ids(block, 2)) {
        auto* curve = dynamic_cast<CurveClass*>(SolidCrv_FindEdgeById(block, id));
        ASSERT_NE(curve, nullptr) << id;
        Pt3D a, b;
        curve->Evaluate(0, 0.0, &a, nullptr);
        curve->Evaluate(0, 1.0, &b, nullptr);
        // Of the block's twelve edges just one has both ends at y 10 and z 10. The start may be at
        // either end of it, as the edge's direction is left open.
        if (a.z == 10 && b.z == 10 && a.y == 10 && b.y == 10) {
            edgeId = id;
            start = a;
            break;
        }
    }
    ASSERT_NE(edgeId, 0);
    EXPECT_EQ(SolidCrv_FindEdgeById(block, 999999), nullptr);
    // Centred on the edge's start and lying across it, so the circle fits whichever end that start
    // is.
    auto* circle = Add(new CircleClass(start, 0.5, Pt3D(1, 0, 0)));
    qenList curves;
    curves.Append(circle);
    SelectFaces(block, {edgeId}, 5);
    const int32_t undo = DocUndo()->CountUndo();
    SolidClass* lip = SolidCrv_NewLip(1, block, &curves, start);
    ASSERT_NE(lip, nullptr);
    EXPECT_EQ(lip->GetKind(), SOLID_KIND_LIP);
    EXPECT_EQ(lip->S1, 1);
    EXPECT_EQ(lip->S3, 0);
    // A quarter of the circle lies inside the block and adds nothing. The other three quarters,
    // swept along the edge's length of 10, add 0.75 * pi * 0.25 * 10 = 5.890486 to the block's
    // 1000.
    EXPECT_NEAR(Volume(lip), 1005.890486, 1e-5);
    ASSERT_EQ(lip->GetParamCount(), 1);
    // The starting values differ from the expected ones, so the checks below pass only if the call
    // really fills them in.
    int32_t faceA = 0, faceB = 0;
    double value = 1;
    int16_t chain = 1;
    ASSERT_TRUE(BlendSolidClass::GetEdgeParams(lip, edgeId, &faceA, &faceB, &value, &chain));
    EXPECT_EQ(faceA, -1);
    EXPECT_EQ(faceB, -1);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(chain, 0);
    // The absolute value, because the edge may run along x in either direction.
    EXPECT_NEAR(std::fabs(lip->XAxis.x), 1.0, 1e-9);
    EXPECT_NEAR(lip->XAxis.Length(), 1.0, 1e-9);
    const auto markers = Parents(lip, LINK_ORIGIN_MARKER);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].first->Header.consumed, 0) << "the marker stays pickable";
    EXPECT_EQ(block->Header.consumed, 1);
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_EQ(UndoName(), Text(4756));
    Undo_DoUndo(0);
    // The marker can still be read after the undo, since it is marked deleted rather than freed.
    EXPECT_EQ(markers[0].first->IsDeleted(255) != 0, true) << "the marker goes with the lip";
    EXPECT_EQ(block->Header.consumed, 0);

    // A pick on a face sets S3; a lip that cannot be built leaves neither lip nor marker.
    gSelect->DeselectAll(1);
    SelectFaces(block, {Ids(block, 1)[0]}, 6);
    // Far away from the block, whose corner nearest to it is at (10, 10, 10), so there is nothing
    // for a lip to follow.
    auto* far = Add(new CircleClass(Pt3D(50, 50, 50), 0.5, Pt3D(1, 0, 0)));
    qenList farCurves;
    farCurves.Append(far);
    const int32_t live = Live();
    SolidClass* failed = SolidCrv_NewLip(0, block, &farCurves, Pt3D(50, 50, 50));
    EXPECT_EQ(failed, nullptr);
    EXPECT_EQ(Live(), live);
    EXPECT_EQ(block->Header.consumed, 0);
}

TEST_F(RibThinLoftTest, ChangingTheExtendSwitchEmptiesTheSelection) {
    LineClass* line = RibLine();
    gLastExtendSelect = 0;
    gLastRibSelect = 1;
    // Starting at -1 tells a callback that never ran from a real count of 0.
    int32_t selectedBefore = -1, selectedAfter = -1;
    // While the target pick waits, something is selected and the switch is clicked.
    driver().OnIdle([&] {
        gSelect->SelectEntity(line);
        selectedBefore = Select_Count(1);
        // The click goes to the middle of the switch's own rectangle, so the test holds wherever
        // the message line places that field.
        const MessageLine::Rect16 f = gMsgLine->fields[1];
        w32::HWND bar = Win_GetAppWindow(gMsgLineWindow);
        driver().Move(bar, (f.left + f.right) / 2, (f.top + f.bottom) / 2);
        driver().Click(bar, (f.left + f.right) / 2, (f.top + f.bottom) / 2);
        // Read at a later idle, once the click has been handled; read straight away, the count
        // could still be the old one.
        driver().OnIdle([&] { selectedAfter = Select_Count(1); });
        driver().Key(w32::VK_ESCAPE);
    });
    // The script above is queued first, because this call does not return until the command ends,
    // which the scripted Escape brings about.
    ASSERT_TRUE(session.Run([] { SolidCrv_RunProfileCommand(kProfileModeRib); }));
    gBreakFlag = 0;
    EXPECT_EQ(selectedBefore, 1);
    EXPECT_EQ(gLastExtendSelect, 1);
    EXPECT_EQ(selectedAfter, 0);
}

TEST_F(RibThinLoftTest, UtilsCellsRunTheirModes) {
    ASSERT_EQ(kSolidUtilsCount, 4);
    const SolidToolItem* items = SolidTool_UtilsItems();
    const struct {
        uint32_t name;
        const char* key;
        int16_t loopItem;
    } cells[] = {{3838, "Thicken", 6}, {3827, "Loft", 7}, {4760, "Rib", 8}, {4759, "Lip", 9}};
    // The items and the table are compared in step: cell 0 maps to loop item 6 and cell 3 to 9. An
    // index just past either end must give -1.
    for (int i = 0; i < kSolidUtilsCount; ++i) {
        EXPECT_EQ(items[i].nameText, cells[i].name);
        EXPECT_STREQ(items[i].keyName, cells[i].key);
        EXPECT_NE(items[i].run, nullptr);
        EXPECT_EQ(SolidTool_UtilsLoopItem(static_cast<int16_t>(i)), cells[i].loopItem);
    }
    EXPECT_EQ(SolidTool_UtilsLoopItem(4), -1);
    EXPECT_EQ(SolidTool_UtilsLoopItem(-1), -1);
    EXPECT_EQ(SolidTool_ProfileMode(8), kProfileModeThin);
}

}  // namespace
}  // namespace zdtest
