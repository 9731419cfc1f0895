// The profile-solid commands' shared steps and builds: profiles from the selection, the
// open-profile markers, default sizes, the extrusion, add, cutout and lathe builds with their
// undo steps, and the value-entry bar parser with its checks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "base/document_units.h"
#include "base/istring.h"
#include "common/outline_stand_in.h"
#include "common/scripted_alerts.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "curves/tool_opts.h"
#include "display/draw_window_ops.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/ent_list.h"
#include "document/links/history_flatten.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/group_class.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "files/doc_reader.h"
#include "files/doc_save.h"
#include "files/open_dispatcher.h"
#include "files/doc_writer.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "model/gei_face_queries.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "solidcmds/solid_boolean_cmd.h"
#include "solidcmds/solid_crv.h"
#include "solidcmds/solid_tools.h"
#include "solids/features/feature_regen.h"
#include "solids/features/profile_regen.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace zdtest {
namespace {

using namespace w32;

// The expected volumes are written as multiples of this: a circle of radius 1 extruded by 2 gives
// 2 * kPi.
constexpr double kPi = 3.14159265358979323846;

// Stands in for the font outlines: whatever the text says, its outline is one circle of radius 1
// at the text's first point. That is a single closed curve, which is enough for a text to count as
// a profile. The third list is left as it came.
void DiscOutline(TextClass* text, qenList* curves, qenList*) {
    Pt3D at;
    text->GetPts(&at, 0);
    curves->Append(new CircleClass(at, 1.0));
}

// The commands work on global state (the selection, the break flag, the remembered values, the
// solid on the entry bar), so the fixture resets it at both ends of a test. The helpers below
// build input entities, select them and measure the outcome; the tests then call the SolidCrv
// functions directly or drive them with scripted clicks.
class SolidCrvTest : public ShellTest {
protected:
    // A failed ASSERT leaves this method at that line. The test framework then skips the test body
    // but still calls TearDown, so TearDown has to cope with a set-up that stopped half way.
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
        // An existing store is kept, along with the unit type it holds. A test that changes the
        // unit type therefore has to put it back.
        if (!gPrefsStore)
            PREFS_CreateStore();
        ProfileRegen_EnsureRegistered();
        FeatureRegen_EnsureRegistered();
        SolidCrv_Reset();
        MessageBox_Reset();
    }
    void TearDown() override {
        zdtest::SetOutlineStandIn(nullptr);
        EntryBar_SetHandler(nullptr, 0);
        EntryBar_SetExists(false);
        MessageLine_Delete();
        SolidCrv_Reset();
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    // Turns a window pixel into the model point under it in the current view. The result depends
    // on the view window at the moment of the call, so a test sets its view first and calls this
    // afterwards.
    Pt3D Model(int px, int py) const {
        Pt3D p;
        gCurrentView->PixelToModel(static_cast<int16_t>(px), static_cast<int16_t>(py), &p.x, &p.y,
                                   &p.z);
        return p;
    }
    // The solids of the kind in the document, undeleted.
    static std::vector<SolidClass*> SolidsOf(uint8_t kind) {
        // The result keeps the order of the document list, so a caller that takes the last element
        // as the newest solid relies on new entities going to the end of the list.
        std::vector<SolidClass*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255) && e->IsType(QEN_SOLID) &&
                                          static_cast<SolidClass*>(e)->GetKind() == kind)
                out.push_back(static_cast<SolidClass*>(e));
        return out;
    }
    // Returns the pointer it was given with its own type, so that an entity can be made, added and
    // kept in one expression. The tests delete none of these objects themselves; the document list
    // holds them from here on.
    template <class T>
    T* Add(T* e) {
        DocEntities()->Add(e);
        return e;
    }
    // The normal is given as +Z, so a profile made from this circle is extruded along Z when the
    // command follows the normal.
    CircleClass* Circle(const Pt3D& c, double r) {
        return Add(new CircleClass(c, r, Pt3D(0, 0, 1)));
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) { return Add(new LineClass(a, b)); }
    // Makes a plain body between two opposite corners and attaches it to a new solid. The usual
    // block from (0, 0, 0) to (4, 4, 2) has the volume 4 * 4 * 2 = 32, the base figure of the
    // cutout and add checks.
    SolidClass* Block(const Pt3D& a, const Pt3D& b) {
        auto* s = Add(new SolidClass());
        s->SetKind(SOLID_KIND_BODY);
        BodyData* body = nullptr;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
        // functions.
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        GEI_SetEntity(s, body, 0);
        return s;
    }
    // The id of the first face of the kind (1 plane, 2 cylinder) whose key point has the z;
    // 0 for none.
    static int32_t FaceWhere(SolidClass* s, int16_t kind, double z) {
        BodyData* b = GEI_GetEntity(s);
        // Kernel indices start at 1 and the count itself is a valid index.
        for (int32_t i = 1; i <= KernelCount(b, KernelKind::Face); ++i) {
            const int32_t id = GEI_GetEntityId(KernelRef{b, KernelKind::Face, i});
            Pt3D point, dir;
            double r1 = 0, r2 = 0;
            if (GEI_GetFaceGeometry(s, id, &point, &dir, &r1, &r2, nullptr) != kind)
                continue;
            // The height is compared for planes only. For any other kind z is ignored and the
            // first face of that kind is returned, so asking for kind 2 with z = 0.0 finds a
            // cylinder's side wherever it stands.
            if (kind != 1 || std::fabs(point.z - z) < 1e-9)
                return id;
        }
        return 0;
    }
    // Selects the whole entity for face id 0, otherwise just the one face. Since FaceWhere returns
    // 0 when it finds nothing, passing its result on unchecked would quietly select the whole
    // solid.
    static void Select(EntData* e, int32_t faceId = 0) {
        if (faceId == 0) {
            gSelect->SelectEntity(e);
            return;
        }
        SelHit hit;
        hit.entity = e;
        hit.kind = 6;
        hit.indices[0] = faceId;
        hit.indexCount = 1;
        gSelect->AddItem(&hit, 1, 0);
    }
    // The volume starts at -1, so if the query fails and leaves it alone, the caller's comparison
    // with a positive volume fails as well as the check here.
    static double Volume(EntData* e) {
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(e), &v), 1);
        return v;
    }
    static std::string Text(uint32_t id) { return SolidCrv_Text(id); }
    // Counts by the deleted mark alone, so hidden entities are included. A profile surface that a
    // pick makes adds 1 here although it is marked consumed, which lets the tests notice one that
    // is left behind.
    static int32_t Live() {
        int32_t n = 0;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (e->GetEnt() && !e->GetEnt()->IsDeleted(255))
                ++n;
        return n;
    }
    // Counts the links of one kind leading from the entity to its children. The source curve is
    // the parent and the profile built from it the child.
    static int32_t Children(EntData* parent, uint8_t kind) {
        qenList out;
        LinkMgr::CollectLinked(&out, parent, LINK_DIR_TO_CHILD, kind);
        return out.GetCount();
    }
    // Commits the five extrusion fields as typed, with the changed field.
    static void Commit(const std::vector<std::string>& texts, int16_t changed) {
        // The bar hands over its fields as one flat block with a slot of fixed size for each
        // field. The order is vector x, y, z in slots 0 to 2, the length in slot 3 and the draft
        // in slot 4. Slots that are not filled stay empty strings because the block is zeroed, and
        // the list must not hold more than kEntryBarFields texts.
        char buffer[kEntryBarTextSize * kEntryBarFields] = {};
        // Field i begins at i * kEntryBarTextSize. snprintf cuts a longer text and still ends it
        // with a zero, so one field cannot run into the next.
        for (size_t i = 0; i < texts.size(); ++i)
            std::snprintf(&buffer[i * kEntryBarTextSize], kEntryBarTextSize, "%s",
                          texts[i].c_str());
        SolidCrv_ExtrudeCallback(buffer, nullptr, changed, 0);
    }
    // An extrusion of a circle of radius 1 made as the Extrude command's method 1 makes it.
    SolidClass* Extrusion(double length) {
        // Goes through the build in the command's order: select the curve, get the profile, link
        // the sources while the curve is still selected, make the solid, finish it. The circle is
        // added straight to the document, so it is not part of the undo step that the build
        // leaves.
        Select(Circle(Pt3D(0, 0, 0), 1.0));
        EntData* profile = nullptr;
        int32_t face = 0;
        EXPECT_TRUE(SolidCrv_ProfileFromSelection(&profile, &face, false, true));
        SolidCrv_LinkProfileSources(profile, nullptr);
        // The length goes into the remembered values as well as into the direction, so that the
        // two agree when a test later commits a changed field.
        SolidCrv_Values().length = length;
        const Pt3D direction(0, 0, length);
        SolidClass* solid = SolidCrv_NewSolid(face, direction);
        solid->S2 = 1;
        solid->S1 = 1;
        EXPECT_TRUE(SolidCrv_FinishExtrude(solid, profile, nullptr, direction, 1));
        // Puts the solid on the bar, which makes later calls of Commit edit this solid.
        SolidCrv_SetBarSolid(solid);
        return solid;
    }
    HWND window_ = nullptr;
};

}  // namespace

// Takes the kinds of selection in turn within one document. The output variables are shared by all
// the calls and the selection is emptied between most of them, so a new case inserted here has to
// start from an empty selection too.
TEST_F(SolidCrvTest, ProfilesFromTheSelection) {
    // A preselected single open curve: no profile and the selection is emptied.
    Select(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    EntData* profile = nullptr;
    // Starts at -1 and not 0, so the later check for face 0 shows that one of the calls wrote it.
    int32_t face = -1;
    EXPECT_FALSE(SolidCrv_ProfileFromSelection(&profile, &face, true, true));
    EXPECT_EQ(Select_Count(1), 0);

    // A group alone gives no profile.
    auto* group = Add(new GroupClass());
    LinkMgr::AddLink(Circle(Pt3D(5, 5, 0), 1), group, LINK_GROUP, 0, 1);
    Select(group);
    EXPECT_FALSE(SolidCrv_ProfileFromSelection(&profile, &face, false, false));
    gSelect->DeselectAll(1);

    // Closed curves: a hidden kind-36 surface linked from each selected curve.
    CircleClass* circle = Circle(Pt3D(0, 0, 0), 1);
    Select(circle);
    ASSERT_TRUE(SolidCrv_ProfileFromSelection(&profile, &face, false, true));
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->IsType(QEN_ASURFACE));
    EXPECT_EQ(profile->IsSubType(255), ASURF_KIND_PROFILE);
    // The surface is marked consumed, the same mark that hides a cutout's target, so it stays in
    // the document without being shown.
    EXPECT_EQ(profile->Header.consumed, 1);
    EXPECT_EQ(face, 0);
    // The list receives the curves that were linked, here just the circle. The child count below
    // shows the same link from the circle's side.
    qenList sources;
    SolidCrv_LinkProfileSources(profile, &sources);
    EXPECT_EQ(sources.GetCount(), 1);
    EXPECT_EQ(Children(circle, LINK_PROFILE), 1);
    gSelect->DeselectAll(1);

    // A solid among curves decides: its picked face becomes a face sheet without profile links.
    SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(4, 4, 2));
    // The circle added next lies at z = 2 as well, on this very face, so both selected items could
    // serve as the profile.
    const int32_t top = FaceWhere(block, 1, 2.0);
    CircleClass* other = Circle(Pt3D(2, 2, 2), 1);
    // The circle is selected before the block, so the block's winning cannot come from being first
    // in the selection.
    Select(other);
    Select(block, top);
    ASSERT_TRUE(SolidCrv_ProfileFromSelection(&profile, &face, false, true));
    EXPECT_EQ(face, top);
    EXPECT_EQ(profile->IsSubType(255), ASURF_KIND_FACE_SHEET);
    EXPECT_EQ(Children(block, LINK_COPY), 1);
    // The circle is still selected at this point. For a face sheet the link step must pass it
    // over, since the sheet comes from the block and is tied to it by a copy link.
    SolidCrv_LinkProfileSources(profile, nullptr);
    EXPECT_EQ(Children(other, LINK_PROFILE), 0);
    gSelect->DeselectAll(1);

    // A text without a font that gives outlines (the stroke font) is refused with its message;
    // in a TrueType face it is the profile itself, unlinked.
    auto* text = Add(new TextClass(Pt3D(0, 0, 0)));
    text->SetFontId(kFontPlotterId);
    Select(text);
    MessageBox_Reset();
    EXPECT_FALSE(SolidCrv_ProfileFromSelection(&profile, &face, false, true));
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, Text(5023));
    EXPECT_EQ(MSGBOX_Questions()[0].title, Text(5024));
    zdtest::SetOutlineStandIn(DiscOutline);
    text->SetFontId(FindFontByName("Arial"));
    Select(text);
    ASSERT_TRUE(SolidCrv_ProfileFromSelection(&profile, &face, false, true));
    EXPECT_EQ(profile, text);
    // Selects a curve that could be linked before the link step runs. The text is its own profile
    // and takes no sources, so the circle's link count must stay at the 1 it got from the surface
    // made earlier.
    Select(circle);
    SolidCrv_LinkProfileSources(profile, nullptr);
    EXPECT_EQ(Children(circle, LINK_PROFILE), 1) << "only the earlier profile's link";
}

// Two lines in the shape of an L leave the sketch open, and the third closes it to a triangle. The
// same sketch is used for both halves, so only the added line can change the outcome.
TEST_F(SolidCrvTest, SketchProfilesOpenAndClosed) {
    auto* sketch = Add(new SolidClass());
    sketch->SetKind(SOLID_KIND_SKETCH);
    LinkMgr::AddLink(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), sketch, LINK_SKETCH, 0, 1);
    LinkMgr::AddLink(Line(Pt3D(1, 0, 0), Pt3D(1, 1, 0)), sketch, LINK_SKETCH, 0, 1);
    Select(sketch, 1);
    EntData* profile = nullptr;
    int32_t face = 0;
    // The answer is queued before the call, because the question about the open profile is asked
    // and answered inside it.
    MSGBOX_ScriptAnswer(kAnswerCancel);
    EXPECT_FALSE(SolidCrv_ProfileFromSelection(&profile, &face, false, true));
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, Text(5282));
    // Closed: the sketch itself, no new entity.
    LinkMgr::AddLink(Line(Pt3D(1, 1, 0), Pt3D(0, 0, 0)), sketch, LINK_SKETCH, 0, 1);
    // Taken after the closing line has been added, so any increase would come from the profile
    // call itself.
    const int32_t before = DocEntities()->Count();
    Select(sketch, 1);
    ASSERT_TRUE(SolidCrv_ProfileFromSelection(&profile, &face, false, true));
    EXPECT_EQ(profile, sketch);
    EXPECT_EQ(DocEntities()->Count(), before);
}

// The chain (0, 0) - (1, 0) - (1, 1) has two free ends, which is where the number of 2 markers
// comes from. Both answers are played in one document and the totals are checked after the loop,
// so they cover the two runs together.
TEST_F(SolidCrvTest, OpenProfileMarkersOnlyWhenAskedForAndUndoableAsOneStep) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = Line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    const int32_t before = Live();
    const int32_t undoBefore = DocUndo()->CountUndo();
    for (int32_t answer : {kAnswerCancel, kAnswerOk}) {
        SCOPED_TRACE(answer);
        // The second pass must select the same two lines from an empty selection, whatever the
        // first pass left selected.
        gSelect->DeselectAll(1);
        Select(a);
        Select(b);
        // Empties the record of questions, so that question 0 below belongs to this pass.
        MessageBox_Reset();
        MSGBOX_ScriptAnswer(answer);
        EntData* profile = nullptr;
        int32_t face = 0;
        EXPECT_FALSE(SolidCrv_ProfileFromSelection(&profile, &face, false, true));
        EXPECT_EQ(MSGBOX_Questions()[0].text, Text(5282));
        EXPECT_EQ(MSGBOX_Questions()[0].title, Text(5283));
    }
    // "No" left nothing; "yes" left two red highlighted markers in one undo step.
    EXPECT_EQ(Live(), before + 2);
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1);
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        // Whatever is live and is not one of the two lines is taken for a marker. This holds only
        // as long as the test puts nothing else into the document.
        if (e == a || e == b || e->IsDeleted(255))
            continue;
        EXPECT_EQ(e->Header.highlight, 1);
        EXPECT_EQ(e->Header.lineStyle.GetColor().red, 255);
        EXPECT_EQ(e->Header.lineStyle.GetColor().green, 0);
    }
    Undo_DoUndo(0);
    EXPECT_EQ(Live(), before);
}

// Unit type 1 keeps the plain defaults, 1.0 for the length and 0.5 for the outer pipe size. Unit
// type 4 sets each of the listed sizes to 10 of its units.
TEST_F(SolidCrvTest, DefaultSizesOnlyForMillimetresAndCentimetres) {
    gPrefsStore->UnitGroup()->SetUnitType(1);
    SolidCrv_SetDefaultSizes();
    EXPECT_EQ(SolidCrv_Values().length, 1.0);
    EXPECT_EQ(SolidCrv_Values().pipeOuter, 0.5);
    gPrefsStore->UnitGroup()->SetUnitType(4);
    SolidCrv_SetDefaultSizes();
    // The remembered sizes are kept in inches whatever the display unit is, so the expected value
    // is converted before it is compared.
    const double mm10 = UnitsToInches(10.0, 4);
    const SolidCrvValues& v = SolidCrv_Values();
    for (double value : {v.length, v.vector.z, v.pipeOuter, v.thickness, v.secondThickness,
                         v.thinThickness})
        EXPECT_DOUBLE_EQ(value, mm10);
    // An angle is not a length and stays at the full turn in every unit.
    EXPECT_EQ(v.latheAngle, 360.0);
    // Puts the unit type back for the tests that follow, because SetUp keeps a store that already
    // exists.
    gPrefsStore->UnitGroup()->SetUnitType(1);
}

// The profile surface and the solid must share one undo step, so that a single undo takes both
// away and does not leave a hidden surface behind.
TEST_F(SolidCrvTest, ExtrusionIsOneUndoStepWithItsProfile) {
    // Counted before the helper adds its circle. The total therefore goes up by 3 for the build
    // and falls back to 1 above the start after the undo.
    const int32_t before = Live();
    const int32_t undoBefore = DocUndo()->CountUndo();
    SolidClass* solid = Extrusion(2.0);
    EXPECT_EQ(solid->GetKind(), SOLID_KIND_EXTRUDE);
    EXPECT_EQ(solid->S1, 1);
    EXPECT_EQ(solid->S2, 1);
    EXPECT_NEAR(Volume(solid), 2 * kPi, 1e-9);
    EXPECT_EQ(Live(), before + 3);  // circle, profile surface, solid
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1);
    EXPECT_NE(DocUndo()->UndoMenuText().find(Text(1031)), std::string::npos);
    Undo_DoUndo(0);
    EXPECT_EQ(Live(), before + 1);  // the circle stays
    EXPECT_TRUE(solid->IsDeleted(255));
}

// Commits one draft after another to the same extrusion. The accepted 89.99 comes last, and the
// volume is brought back with a draft of 0 before the beeps are checked.
TEST_F(SolidCrvTest, RefusedDraftsAndBeeps) {
    SolidClass* solid = Extrusion(2.0);
    struct Case {
        const char* draft;
        bool refused;
    };
    // At 90 degrees and every half turn away from it (-90, 270, 450) the tangent has no finite
    // value. 89.99995 is 0.00005 short of 90 and still counts as 90, while 89.99 is 0.01 short and
    // passes, so the tolerance lies between those two distances.
    const Case cases[] = {{"90", true},    {"-90", true},         {"270", true},
                          {"450", true},   {"89.99995", true},    {"89.99", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draft);
        MessageBox_Reset();
        // Starts each case from 5, so that the 0 found after a refusal shows that the draft was
        // reset and not just left alone.
        SolidCrv_Values().extrudeDraft = 5.0;
        Commit({"0", "0", "2", "2", c.draft}, 4);
        if (c.refused) {
            ASSERT_EQ(MSGBOX_Questions().size(), 1u);
            EXPECT_EQ(MSGBOX_Questions()[0].text, Text(4125));
            EXPECT_EQ(MSGBOX_Questions()[0].title, Text(1038));
            EXPECT_EQ(SolidCrv_Values().extrudeDraft, 0.0);
        } else {
            // Only the stored value is checked here. Whether a solid of height 2 can be built with
            // such a steep draft is left open.
            EXPECT_EQ(SolidCrv_Values().extrudeDraft, 89.99);
        }
    }
    // A zero vector and a zero typed length only beep.
    SolidCrv_Values().extrudeDraft = 0.0;
    // A commit with draft 0 brings back the straight cylinder of volume 2 * kPi. The undo count is
    // read after it, so this rebuild is not mistaken for one caused by the zero inputs.
    Commit({"0", "0", "2", "2", "0"}, 3);
    ASSERT_NEAR(Volume(solid), 2 * kPi, 1e-9);
    const int32_t undo = DocUndo()->CountUndo();
    const int beeps = MessageBeepCount();
    // The first commit reports a vector field as changed with the vector (0, 0, 0), the second
    // reports the length field with the length 0. Each must beep once, open no undo step and leave
    // the solid as it was.
    Commit({"0", "0", "0", "2", "0"}, 0);
    Commit({"0", "0", "2", "0", "0"}, 3);
    EXPECT_EQ(MessageBeepCount(), beeps + 2);
    EXPECT_EQ(DocUndo()->CountUndo(), undo);
    EXPECT_NEAR(Volume(solid), 2 * kPi, 1e-9);
}

TEST_F(SolidCrvTest, FieldsThatAreNotNumbersKeepTheRememberedValues) {
    // Read without the process locale: a decimal comma or a word is not a number.
    SolidCrvValues& v = SolidCrv_Values();
    v.vector = Pt3D(0, 0, 3);
    v.length = 3.0;
    v.extrudeDraft = 2.0;
    // No solid is on the bar, so just the reading of the fields is tested. The comma text must not
    // turn into 0.5, and the words leave the length at 3 and the draft at 2. The one valid field,
    // z, repeats the value it already had.
    Commit({"x", "0,5", "3", "abc", "two"}, 0);
    EXPECT_EQ(v.vector.x, 0.0);
    EXPECT_EQ(v.vector.y, 0.0);
    EXPECT_EQ(v.vector.z, 3.0);
    EXPECT_EQ(v.length, 3.0);
    EXPECT_EQ(v.extrudeDraft, 2.0);
    v.latheAngle = 90.0;
    v.latheDraft = 1.5;
    char texts[kEntryBarTextSize * kEntryBarFields] = {};
    // Begins with a valid number but has more text after it, so the whole field is rejected and
    // the angle stays at 90. The draft beside it is valid and is taken, which shows that the
    // fields are judged one by one.
    std::snprintf(&texts[0], kEntryBarTextSize, "4 5");
    std::snprintf(&texts[kEntryBarTextSize], kEntryBarTextSize, "2.5");
    SolidCrv_LatheFieldsChanged(texts, nullptr, 0, 0);
    EXPECT_EQ(v.latheAngle, 90.0);
    EXPECT_EQ(v.latheDraft, 2.5);
    // Angle fields reach the commands as the entry bar writes angles: degrees and minutes.
    EntryBar_FormatValue(&texts[0], kEntryBarTextSize, 180.0, kEntryAngle, true, true);
    EntryBar_FormatValue(&texts[kEntryBarTextSize], kEntryBarTextSize, 2.5, kEntryAngle, true, true);
    // Makes sure that the text is not a bare number. Otherwise the commit below would pass without
    // the degree and minute form ever being read.
    ASSERT_NE(std::string(&texts[0]), "180") << "the bar's own form of an angle";
    SolidCrv_LatheFieldsChanged(texts, nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(v.latheAngle, 180.0);
    EXPECT_DOUBLE_EQ(v.latheDraft, 2.5);
}

// The index of the changed field decides whether the length or the vector wins when the two
// disagree. In the first commit the vector says 2 and the length 3, and the length wins; in the
// second the vector says 5 and the length field still says 3, and the vector wins.
TEST_F(SolidCrvTest, EditingLengthOrVectorRebuildsInOneStep) {
    SolidClass* solid = Extrusion(2.0);
    const int32_t undo = DocUndo()->CountUndo();
    // The length field keeps the direction.
    Commit({"0", "0", "2", "3", "0"}, 3);
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_NE(DocUndo()->UndoMenuText().find(Text(1034)), std::string::npos);
    // Dim[0] holds the length of an extrusion, so it must follow the edit together with the body.
    EXPECT_DOUBLE_EQ(solid->Dim[0], 3.0);
    EXPECT_NEAR(Volume(solid), 3 * kPi, 1e-9);
    // A vector component makes the length the vector's.
    Commit({"0", "0", "5", "3", "0"}, 2);
    EXPECT_DOUBLE_EQ(solid->Dim[0], 5.0);
    EXPECT_DOUBLE_EQ(SolidCrv_Values().length, 5.0);
    EXPECT_NEAR(Volume(solid), 5 * kPi, 1e-9);
    // Undo brings the earlier length back.
    Undo_DoUndo(0);
    EXPECT_DOUBLE_EQ(solid->Dim[0], 3.0);
    EXPECT_NEAR(Volume(solid), 3 * kPi, 1e-9);
}

// The bar still points at the solid when it is deleted behind its back. The next commit must
// notice this, change nothing and let the solid go.
TEST_F(SolidCrvTest, ADeletedExtrusionIsNeverTouched) {
    SolidClass* solid = Extrusion(2.0);
    DocUndo()->InitList("delete", 1);
    // Marks the solid deleted through the undo list, in a step of its own, as a user's delete
    // would. The object still exists afterwards, so its dimensions can be read below.
    solid->UndoAction(UNDO_FLAG, 1);
    DocUndo()->CloseList();
    ASSERT_TRUE(solid->IsDeleted(255));
    const int32_t undo = DocUndo()->CountUndo();
    Commit({"0", "0", "2", "7", "0"}, 3);
    EXPECT_EQ(DocUndo()->CountUndo(), undo);
    EXPECT_DOUBLE_EQ(solid->Dim[0], 2.0);
    EXPECT_EQ(SolidCrv_BarSolid(), nullptr);
}

// Commits the same values twice, first with the command not running and then with it running. With
// field 3 changed, the typed length 2 counts and not the vector's 1, so the volume is 2 * kPi.
TEST_F(SolidCrvTest, TypedValuesExtrudeTheSelectedCircleWhileTheCommandRuns) {
    CircleClass* circle = Circle(Pt3D(0, 0, 0), 1.0);
    Select(circle);
    // Without the command nothing is made.
    Commit({"0", "0", "1", "2", "0"}, 3);
    EXPECT_EQ(gBreakFlag, 0);
    SolidCrv_SetCommandActive(true);
    // Selected again, so that the second commit does not depend on what the first one did with the
    // selection.
    Select(circle);
    Commit({"0", "0", "1", "2", "0"}, 3);
    SolidCrv_SetCommandActive(false);
    EXPECT_EQ(gBreakFlag, kBreakSolidFromValues);
    // The flag is cleared by hand, because no command loop runs here to take notice of it.
    gBreakFlag = 0;
    SolidClass* made = SolidCrv_BarSolid();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetKind(), SOLID_KIND_EXTRUDE);
    EXPECT_NEAR(Volume(made), 2 * kPi, 1e-9);
}

// The circle lies in the plane z = 0 with its normal along Z. Method 1 accepts even (1, 0, 0),
// because it takes its direction from the normal. Method 2 needs a part along the normal: (1, 0,
// 1) has one, (1, 1, 0) has none, and (0, 0, 0.00001) points the right way but is too short.
TEST_F(SolidCrvTest, DirectionAndDraftFaceChecks) {
    Select(Circle(Pt3D(0, 0, 0), 1.0));
    EntData* profile = nullptr;
    int32_t face = 0;
    ASSERT_TRUE(SolidCrv_ProfileFromSelection(&profile, &face, false, true));
    MessageBox_Reset();
    EXPECT_TRUE(SolidCrv_CheckExtrudeDirection(profile, Pt3D(1, 0, 0), 1));
    EXPECT_TRUE(SolidCrv_CheckExtrudeDirection(profile, Pt3D(1, 0, 1), 2));
    // Checked before the refusals, so that the two questions counted below can come only from
    // them.
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_FALSE(SolidCrv_CheckExtrudeDirection(profile, Pt3D(1, 1, 0), 2));
    EXPECT_FALSE(SolidCrv_CheckExtrudeDirection(profile, Pt3D(0, 0, 0.00001), 2));
    ASSERT_EQ(MSGBOX_Questions().size(), 2u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, Text(4125));
    EXPECT_EQ(MSGBOX_Questions()[0].title, Text(1));
    // A draft on a curved face is refused; on a planar one it passes.
    auto* cylinder = Add(new SolidClass());
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1.0, 1.0, &body).ok());
    GEI_SetEntity(cylinder, body, 0);
    const int32_t side = FaceWhere(cylinder, 2, 0.0);
    const int32_t top = FaceWhere(cylinder, 1, 2.0);
    // The draft has to be remembered first, since the check is given just the solid and the face.
    SolidCrv_Values().extrudeDraft = 5.0;
    MessageBox_Reset();
    EXPECT_TRUE(SolidCrv_CheckDraftFace(cylinder, top));
    EXPECT_FALSE(SolidCrv_CheckDraftFace(cylinder, side));
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, Text(2046));
    EXPECT_EQ(MSGBOX_Questions()[0].title, Text(1038));
}

// The block's volume is 32 and the circle of radius 1 lies on its top at z = 2. A depth or height
// of 1 takes away or adds kPi. Both calls get the direction (0, 0, 1), yet the cut goes down into
// the block, as the smaller volume shows.
TEST_F(SolidCrvTest, CutoutAndAddHideTheTargetThroughTheUndoList) {
    struct Case {
        const char* what;
        bool cutout;
        double volume;
    };
    const Case cases[] = {{"cutout", true, 32 - kPi}, {"add", false, 32 + kPi}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a block of its own. The first case's block is live again after its undo
        // and lies in the same place, so the checks go by pointer and not by counting solids.
        SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(4, 4, 2));
        Select(Circle(Pt3D(2, 2, 2), 1.0));
        EntData* profile = nullptr;
        int32_t face = 0;
        ASSERT_TRUE(SolidCrv_ProfileFromSelection(&profile, &face, false, false));
        // The links are made from the selection, so this has to come before the selection is
        // emptied.
        SolidCrv_LinkProfileSources(profile, nullptr);
        gSelect->DeselectAll(1);
        // Read after the pick and the linking, so the one step counted below is that of the
        // feature itself.
        const int32_t undo = DocUndo()->CountUndo();
        SolidClass* made = c.cutout ? SolidCrv_NewCutout(block, Pt3D(0, 0, 1), profile)
                                    : SolidCrv_NewAddOn(block, Pt3D(0, 0, 1), profile, 0);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetKind(), c.cutout ? SOLID_KIND_CUTOUT : SOLID_KIND_ADDON);
        // No target face was given, so the stored face id is 0.
        EXPECT_EQ(made->RefId1, 0);
        EXPECT_NEAR(Volume(made), c.volume, 1e-9);
        EXPECT_EQ(block->Header.consumed, 1);
        EXPECT_EQ(made->Header.highlight, 1) << "the new faces are selected";
        EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
        EXPECT_NE(DocUndo()->UndoMenuText().find(Text(c.cutout ? 1050 : 1049)),
                  std::string::npos);
        // One undo must restore both sides of the step: the block is shown again and the new solid
        // is deleted, with no moment where both are visible.
        Undo_DoUndo(0);
        EXPECT_EQ(block->Header.consumed, 0);
        EXPECT_TRUE(made->IsDeleted(255));
        EXPECT_FALSE(block->IsDeleted(255));
    }
}

// The circle lies at z = 4 and is pushed down to the block's top at z = 2. The added cylinder is
// therefore 2 high and brings 2 * kPi, whatever the length of the direction vector.
TEST_F(SolidCrvTest, AddUpToAPickedTargetFaceStoresItsId) {
    SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(4, 4, 2));
    const int32_t top = FaceWhere(block, 1, 2.0);
    Select(Circle(Pt3D(2, 2, 4), 1.0));
    EntData* profile = nullptr;
    int32_t face = 0;
    ASSERT_TRUE(SolidCrv_ProfileFromSelection(&profile, &face, false, false));
    gSelect->DeselectAll(1);
    SolidClass* made = SolidCrv_NewAddOn(block, Pt3D(0, 0, -1), profile, top);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->RefId1, top);
    EXPECT_NEAR(Volume(made), 32 + 2 * kPi, 1e-6);
}

TEST_F(SolidCrvTest, FailedCutoutLeavesNoSolidAndShowsTheTarget) {
    SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(4, 4, 2));
    auto* empty = Add(new TextClass(Pt3D(0, 0, 0)));  // no outlines: the rebuild fails
    const int32_t before = Live();
    const int32_t undo = DocUndo()->CountUndo();
    EXPECT_EQ(SolidCrv_NewCutout(block, Pt3D(0, 0, 1), empty), nullptr);
    EXPECT_EQ(Live(), before);
    EXPECT_EQ(block->Header.consumed, 0);
    EXPECT_EQ(DocUndo()->CountUndo(), undo);
}

// Runs the cutout and the add with the same hidden surface, which is dressed by hand as one that a
// pick has made. The failed build must delete that surface, as nothing else refers to it.
TEST_F(SolidCrvTest, AFailedCutoutDiscardsTheProfileSurfaceThePickMade) {
    SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(4, 4, 2));
    // A profile surface that never got its face: the cut cannot be built.
    auto* profile = Add(new ASurfClass());
    profile->SetSubType(ASURF_KIND_PROFILE);
    profile->Header.consumed = 1;
    for (bool cutout : {true, false}) {
        SCOPED_TRACE(cutout ? "cutout" : "add");
        // The first pass deleted the surface, so it is brought back for the second. This must come
        // before the count, or the expected drop of 1 would not hold in the second pass.
        profile->SetDeleted(0);
        const int32_t before = Live();
        SolidClass* made = cutout ? SolidCrv_NewCutout(block, Pt3D(0, 0, 1), profile)
                                  : SolidCrv_NewAddOn(block, Pt3D(0, 0, 1), profile, 0);
        EXPECT_EQ(made, nullptr);
        EXPECT_TRUE(profile->IsDeleted(255)) << "no hidden profile left behind";
        EXPECT_EQ(Live(), before - 1);
        EXPECT_EQ(block->Header.consumed, 0);
    }
}

TEST_F(SolidCrvTest, LatheBuildsChecksAndEdits) {
    const Pt3D p[] = {Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 0, 2), Pt3D(1, 0, 2)};
    // Makes four new lines on every call, because each lathe needs a profile of its own. The index
    // (i + 1) % 4 leads the last side back to the first corner, so the loop is closed. Linking
    // again comes before the selection is emptied.
    auto rectangle = [&] {
        for (int i = 0; i < 4; ++i)
            Select(Line(p[i], p[(i + 1) % 4]));
        EntData* profile = nullptr;
        int32_t face = 0;
        EXPECT_TRUE(SolidCrv_ProfileFromSelection(&profile, &face, false, false));
        SolidCrv_LinkProfileSources(profile, nullptr);
        gSelect->DeselectAll(1);
        return profile;
    };
    // The profile spans 1 to 2 from this axis and is 2 high. A full turn gives kPi * (2 * 2 - 1 *
    // 1) * 2 = 6 * kPi.
    LineClass* axis = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    SolidClass* lathe = SolidCrv_NewLathe(rectangle(), axis, 0);
    ASSERT_NE(lathe, nullptr);
    EXPECT_NEAR(Volume(lathe), 6 * kPi, 1e-9);
    EXPECT_NE(DocUndo()->UndoMenuText().find(Text(1043)), std::string::npos);

    // An angle of 0 becomes 1 degree when made.
    SolidCrv_Values().latheAngle = 0.00005;
    SolidClass* thin = SolidCrv_NewLathe(rectangle(), axis, 0);
    ASSERT_NE(thin, nullptr);
    EXPECT_EQ(thin->Dim[0], 1.0);

    // A full turn with a draft is refused; 359.9 passes the check and is built: the profile
    // shrinks as it turns, its sides moving inward by the distance its centre (1.5 from the
    // axis) travels times the tangent of the draft, so the volume is Pappus's integral of the
    // shrinking area about that centre.
    MessageBox_Reset();
    SolidCrv_Values().latheAngle = 360.0;
    SolidCrv_Values().latheDraft = 0.5;
    EXPECT_FALSE(SolidCrv_CheckLatheValues());
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, Text(1037));
    EXPECT_EQ(MSGBOX_Questions()[0].title, Text(1038));
    SolidCrv_Values().latheAngle = 359.9;
    EXPECT_TRUE(SolidCrv_CheckLatheValues());
    {
        SolidClass* drafted = SolidCrv_NewLathe(rectangle(), axis, 0);
        ASSERT_NE(drafted, nullptr);
        EXPECT_EQ(drafted->Dim[1], 0.5);
        // Here k is how far each side moves inward per radian, so at the angle t the area is (1 -
        // 2kt)(2 - 2kt) = 2 - 6kt + 4k²t². Multiplied by the radius 1.5 and integrated over the
        // turn, this gives the expression below. With k about 0.0131 the result is about 16.6,
        // against 18.8 without a draft.
        const double turn = 359.9 * kPi / 180.0, k = 1.5 * std::tan(0.5 * kPi / 180.0);
        const double pappus = 1.5 * (2.0 * turn - 3.0 * k * turn * turn +
                                     4.0 / 3.0 * k * k * turn * turn * turn);
        EXPECT_NEAR(Volume(drafted), pappus, 1e-4 * pappus);
        EXPECT_EQ(GEI_CheckEntityOf(drafted), 1);
    }

    // A lathe that cannot be built (the draft closes the profile before the end of the turn)
    // leaves no solid and deletes nothing the user made: the curves stay as they were; only
    // the profile surface the pick made is discarded.
    SolidCrv_Values().latheAngle = 90.0;
    // The sides now move inward by 1.5 * tan(40°), about 1.26 per radian. The profile is 1 wide
    // and closes after about 0.4 radians, some 23 degrees, well before the 90 asked for. The value
    // check still passes, so the failure has to come from the build.
    SolidCrv_Values().latheDraft = 40.0;
    EXPECT_TRUE(SolidCrv_CheckLatheValues());
    const int32_t lathes = static_cast<int32_t>(SolidsOf(SOLID_KIND_LATHE).size());
    // Remembered before the rectangle is made, as the mark that separates its four lines from
    // those of the earlier lathes.
    EntData* last = DocEntities()->GetLastEnt();
    EntData* profile = rectangle();
    std::vector<EntData*> curves;
    // Collects lines from the start of the list and drops them all on reaching the mark, so just
    // the lines added after it remain. The axis and the older rectangles lie at or before the
    // mark.
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e == last)
            curves.clear();
        else if (e && e->IsType(QEN_LINE))
            curves.push_back(e);
    ASSERT_EQ(curves.size(), 4u);
    // Counted with the profile surface already in the document, so the drop of 1 is that surface
    // alone.
    const int32_t before = Live();
    EXPECT_EQ(SolidCrv_NewLathe(profile, axis, 0), nullptr);
    EXPECT_EQ(static_cast<int32_t>(SolidsOf(SOLID_KIND_LATHE).size()), lathes);
    EXPECT_TRUE(profile->IsDeleted(255));
    EXPECT_EQ(Live(), before - 1);
    for (EntData* e : curves) {
        EXPECT_FALSE(e->IsDeleted(255));
        EXPECT_EQ(e->Header.consumed, 0);
        EXPECT_EQ(e->Links, nullptr) << "no link left to the discarded profile";
    }

    // Typing 0 into an existing lathe stores 0 as it is (no 1 degree); the revolution by 0
    // cannot be built, so the edit is undone at once.
    SolidCrv_Values().latheDraft = 0.0;
    // The lathe made first goes back on the bar, so the fields below edit it and not one of the
    // later ones.
    SolidCrv_SetBarSolid(lathe);
    char texts[kEntryBarTextSize * kEntryBarFields] = {};
    std::snprintf(&texts[0], kEntryBarTextSize, "0");
    std::snprintf(&texts[kEntryBarTextSize], kEntryBarTextSize, "0");
    const int32_t undo = DocUndo()->CountUndo();
    SolidCrv_LatheFieldsChanged(texts, nullptr, 0, 0);
    EXPECT_EQ(SolidCrv_Values().latheAngle, 0.0);
    // The remembered angle stays at the typed 0 while the solid has its 360 back. For a lathe
    // Dim[0] is the angle and Dim[1] the draft.
    EXPECT_EQ(lathe->Dim[0], 360.0);
    EXPECT_NEAR(Volume(lathe), 6 * kPi, 1e-9);
    EXPECT_EQ(DocUndo()->CountUndo(), undo);
    // A half turn typed in is rebuilt in one step.
    std::snprintf(&texts[0], kEntryBarTextSize, "180");
    SolidCrv_LatheFieldsChanged(texts, nullptr, 0, 0);
    EXPECT_EQ(lathe->Dim[0], 180.0);
    EXPECT_NEAR(Volume(lathe), 3 * kPi, 1e-9);
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_NE(DocUndo()->UndoMenuText().find(Text(1039)), std::string::npos);
}

TEST_F(SolidCrvTest, ReopenedValuesAndProfileItems) {
    SolidClass* solid = Extrusion(2.0);
    // Takes the solid off the bar first, so that the checks below show what reopening the fields
    // does by itself.
    SolidCrv_SetBarSolid(nullptr);
    SolidCrv_EditSolidFields(solid);
    EXPECT_EQ(SolidCrv_EditedSolid(), solid);
    EXPECT_EQ(EntryBar_FieldCount(), 5);
    EXPECT_EQ(EntryBar_IsReadOnly(0), 1) << "method 1 takes its direction from the profile";
    EXPECT_EQ(EntryBar_IsReadOnly(3), 0);
    EXPECT_DOUBLE_EQ(SolidCrv_Values().length, 2.0);
    // Items of the profile loop.
    const int16_t modes[] = {8, 9, 10, 15, 21, 22, 0, 11, 40};
    // Entry 6 is 0 just as an index past the end is, so a mode of 0 does not tell the two apart.
    // In the pop-up list below, item 6 is the one that has no command.
    for (int16_t i = 0; i < 9; ++i)
        EXPECT_EQ(SolidTool_ProfileMode(i), modes[i]) << i;
    EXPECT_EQ(SolidTool_ProfileMode(9), 0);
    // The Profiles pop-up's items: the kind names, and commands on all but skin.
    const SolidToolItem* items = SolidTool_ProfileItems();
    const char* keys[] = {"Lathe", "Extrude", "Sweep", "Two-rail sweep", "Cutout", "Add", "Skin",
                          "Pipe"};
    for (int i = 0; i < kSolidProfileCount; ++i) {
        EXPECT_STREQ(items[i].keyName, keys[i]);
        EXPECT_EQ(items[i].run != nullptr, i != 6) << i;
        EXPECT_FALSE(Text(items[i].nameText).empty());
    }
    EXPECT_EQ(Text(items[1].nameText), "Extrude");
    EXPECT_EQ(Text(items[6].nameText), "Skin");
}

// Plays whole commands with scripted input. The clicks are queued before the session runs, and the
// Escape at the end of each script is what ends the command.
TEST_F(SolidCrvTest, ExtrudeByClicksAlongTheNormalAndRefusedInThePlane) {
    gCurrentView->SetViewWindow(-5, -5, 0, 5, 5, 0);
    const Pt3D centre = Model(150, 120);
    // The radius is the distance in the model for 40 pixels, so the later click at (190, 120)
    // falls exactly on the circle at the present zoom.
    const double radius = Distance(centre, Model(190, 120));
    CircleClass* circle = Circle(centre, radius);
    circle->Changed();
    // Method 1: a click on the circle makes a cylinder of the remembered length.
    gLastExtrudeSelect = 1;
    SolidCrv_Values().length = 2.0;
    driver().Click(window_, 190, 120).Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SolidCrv_RunProfileCommand(kProfileModeExtrude); }));
    gBreakFlag = 0;
    std::vector<SolidClass*> made = SolidsOf(SOLID_KIND_EXTRUDE);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->S2, 1);
    EXPECT_NEAR(Volume(made[0]), kPi * radius * radius * 2.0, 1e-6);
    EXPECT_EQ(EntryBar_FieldCount(), 0) << "the bar is emptied when the command ends";
    EXPECT_EQ(SolidCrv_CommandActive(), false);

    // Method 2 with two points in the profile's plane: refused with its message, nothing made.
    driver().Clear();
    gSelect->DeselectAll(1);
    const Pt3D second = Model(150, 260);
    Circle(second, radius)->Changed();
    gLastExtrudeSelect = 2;
    MessageBox_Reset();
    // Counted after the second circle is added, so an unchanged count means that the refused
    // command left nothing behind.
    const int32_t live = Live();
    driver().Click(window_, 190, 260).Click(window_, 60, 60).Click(window_, 80, 60).Key(
        VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SolidCrv_RunProfileCommand(kProfileModeExtrude); }));
    gBreakFlag = 0;
    EXPECT_EQ(SolidsOf(SOLID_KIND_EXTRUDE).size(), 1u);
    EXPECT_EQ(Live(), live) << "the profile surface is discarded";
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, Text(4125));
    EXPECT_EQ(MSGBOX_Questions()[0].title, Text(1));
}

// Method 1 extrudes along the picked face's normal when the face is planar; a face that is not
// planar has no normal, and the extrusion runs along X.
TEST_F(SolidCrvTest, AlongTheNormalOfAPickedFaceOrAlongXForACurvedOne) {
    struct Case {
        const char* what;
        int16_t orientation;  // of the view the face is clicked in: 3 top, 2 front
        Pt3D on;              // a point of the face
        Pt3D direction;
    };
    const Case cases[] = {{"the top face", 3, Pt3D(0.3, 0.2, 2), Pt3D(0, 0, 1)},
                          {"the curved side", 2, Pt3D(0.3, -0.95, 1), Pt3D(1, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* cylinder = Add(new SolidClass());
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1.0, 1.0, &body).ok());
        GEI_SetEntity(cylinder, body, 0);
        cylinder->Changed();
        // The orientation and the window must be set before the point is converted to pixels, or
        // the click would land somewhere else.
        gCurrentView->SetStandardOrientation(c.orientation, 0);
        gCurrentView->SetViewWindow(-5, -5, -5, 5, 5, 5);
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(c.on.x, c.on.y, c.on.z, &x, &y);
        gSelect->DeselectAll(1);
        gLastExtrudeSelect = 1;
        SolidCrv_Values().length = 3.0;
        SolidCrv_Values().extrudeDraft = 0.0;
        // The extrusion of the first case stays in the document, so the second case counts from
        // here and takes the last one as its own.
        const size_t before = SolidsOf(SOLID_KIND_EXTRUDE).size();
        driver().Clear();
        driver().Click(window_, x, y).Key(VK_ESCAPE);
        ASSERT_TRUE(session.Run([] { SolidCrv_RunProfileCommand(kProfileModeExtrude); }));
        gBreakFlag = 0;
        const std::vector<SolidClass*> made = SolidsOf(SOLID_KIND_EXTRUDE);
        ASSERT_EQ(made.size(), before + 1);
        const SolidClass* e = made.back();
        EXPECT_NEAR(e->Dim[0], 3.0, 1e-12) << "the remembered length";
        // Dim[4] to Dim[6] hold the direction as a unit vector: with a length of 3 they are (0, 0,
        // 1) and not (0, 0, 3), as the length is kept apart in Dim[0].
        EXPECT_NEAR(e->Dim[4], c.direction.x, 1e-9);
        EXPECT_NEAR(e->Dim[5], c.direction.y, 1e-9);
        EXPECT_NEAR(e->Dim[6], c.direction.z, 1e-9);
        // The next case puts its cylinder in the same place, so this one is unlinked and deleted
        // to keep the next click from hitting it.
        LinkMgr::UnlinkEntity(cylinder, 0, 0);
        cylinder->SetDeleted(1);
    }
}

TEST_F(SolidCrvTest, LatheByClicks) {
    gCurrentView->SetViewWindow(-5, -5, 0, 5, 5, 0);
    // The rectangle from 1 to 2 off the line through (0, 0) along Y, 2 long, in the top view.
    const double unit = Distance(Model(100, 100), Model(140, 100));
    const Pt3D o = Model(100, 200);
    const Pt3D x(unit, 0, 0), y(0, unit, 0);
    const Pt3D p[] = {o + x, o + 2.0 * x, o + 2.0 * x + 2.0 * y, o + x + 2.0 * y};
    // Lines keep no display points of their own yet; the click's hit test reads them.
    auto shown = [&](const Pt3D& a, const Pt3D& b) {
        LineClass* line = Line(a, b);
        const Pt3D ends[2] = {a, b};
        line->AssignDPts(ends, 1, 2);
    };
    for (int i = 0; i < 4; ++i)
        shown(p[i], p[(i + 1) % 4]);
    shown(o, o + 3.0 * y);
    // The four sides preselected, then a click on the axis line.
    qenList sides;
    // Picks up the first four lines in the list, which are the rectangle's sides. This works
    // because the axis line was added last, after them.
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (n->GetEnt() && n->GetEnt()->IsType(QEN_LINE) && sides.GetCount() < 4)
            sides.Append(n->GetEnt());
    for (int32_t i = 0; i < sides.GetCount(); ++i)
        Select(static_cast<EntData*>(sides.GetItem(i)));
    // The axis runs up from pixel (100, 200), so this click lies on it, 20 pixels from its foot
    // and 40 from the nearest side of the rectangle.
    driver().Click(window_, 100, 180).Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SolidCrv_RunProfileCommand(kProfileModeLathe); }));
    gBreakFlag = 0;
    std::vector<SolidClass*> made = SolidsOf(SOLID_KIND_LATHE);
    ASSERT_EQ(made.size(), 1u);
    // The volume for radii 1 and 2 and height 2 is 6 * kPi, scaled by the cube of the unit. The
    // tolerance is scaled the same way, so it does not depend on the zoom.
    EXPECT_NEAR(Volume(made[0]), 6 * kPi * unit * unit * unit, 1e-6 * unit * unit * unit);
}

TEST_F(SolidCrvTest, TheFlattenedExtrusionKeepsItsVolumeThroughSaveAndOpen) {
    SolidClass* solid = Extrusion(2.0);
    // The next main-loop turn flattens the history: a plain body with the same volume.
    FlattenDocumentHistory();
    // The same object changes its kind in place, so the pointer from before the flattening still
    // serves.
    EXPECT_EQ(solid->GetKind(), SOLID_KIND_BODY);
    EXPECT_NEAR(Volume(solid), 2 * kPi, 1e-9);
    const std::string path = root + "extrusion.zd";
    DocumentStream* out = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_WRITE, path.c_str(),
                                        nullptr, 1);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(FILE_WriteDocument(nullptr, 0, out, STRM_BINARY_DOCUMENT), 1);
    SolidCrv_SetBarSolid(nullptr);  // the bar lets the solid go before the list frees it
    // Empties the document, so that the one body found after reading must have come from the file.
    DocEntities()->Clear(true);
    double version = 8.24;
    DocumentStream* in = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_READ, path.c_str(),
                                       &version, 1);
    ASSERT_NE(in, nullptr);
    ASSERT_TRUE(FILE_ReadDocument(in, STRM_BINARY_DOCUMENT, nullptr, version, FILE_READ_OPEN, 1));
    std::vector<SolidClass*> bodies = SolidsOf(SOLID_KIND_BODY);
    ASSERT_EQ(bodies.size(), 1u);
    Pt3D point, dir;
    double r1 = 0, r2 = 0;
    // Takes face 1 for the side of the cylinder, so the check depends on the side being the first
    // face of the body after reading.
    const int32_t side = GEI_GetEntityId(KernelRef{GEI_GetEntity(bodies[0]), KernelKind::Face, 1});
    EXPECT_EQ(GEI_GetFaceGeometry(bodies[0], side, &point, &dir, &r1, &r2, nullptr), 2)
        << "the side is still a cylinder";
    EXPECT_NEAR(Volume(bodies[0]), 2 * kPi, 1e-9);
}

// Every feature that hides its input solids, through save -> open -> save -> open: this product
// keeps no feature history, so the used-up inputs that nothing links once the model is
// flattened are not written; the open has nothing to tell, and the document opens with the same
// entities every time.
TEST_F(SolidCrvTest, EveryFeatureKeepsItsEntityCountAcrossOpenSaveAndOpen) {
    // The inputs are built by a function and not in the table, because each case closes the
    // document before it starts and entities made earlier would be gone.
    struct Case {
        const char* what;
        std::function<SolidClass*()> make;
        int32_t hidden;  // the inputs the feature hides (the target and the profile surface)
    };
    const std::vector<Case> cases = {
        {"union", [this] {
             return SolidBoolean_Apply(kSolidBooleanUnite, Block(Pt3D(0, 0, 0), Pt3D(4, 4, 2)),
                                       {Block(Pt3D(2, 2, 1), Pt3D(5, 5, 3))});
         }, 2},
        {"subtract", [this] {
             // Hides three inputs, the target and both tools, where the other two boolean cases
             // hide two.
             return SolidBoolean_Apply(kSolidBooleanSubtract, Block(Pt3D(0, 0, 0), Pt3D(4, 4, 2)),
                                       {Block(Pt3D(1, 1, -1), Pt3D(2, 2, 3)),
                                        Block(Pt3D(3, 3, -1), Pt3D(3.5, 3.5, 3))});
         }, 3},
        {"intersect", [this] {
             return SolidBoolean_Apply(kSolidBooleanIntersect, Block(Pt3D(0, 0, 0), Pt3D(4, 4, 2)),
                                       {Block(Pt3D(2, 2, 1), Pt3D(5, 5, 3))});
         }, 2},
        {"cutout", [this] {
             SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(4, 4, 2));
             Select(Circle(Pt3D(2, 2, 2), 1.0));
             EntData* profile = nullptr;
             int32_t face = 0;
             EXPECT_TRUE(SolidCrv_ProfileFromSelection(&profile, &face, false, false));
             // The circle is linked as the source but is not one of the hidden inputs. It is
             // written and read like any visible entity, which is why the count is 2: the block
             // and the profile surface.
             SolidCrv_LinkProfileSources(profile, nullptr);
             gSelect->DeselectAll(1);
             return SolidCrv_NewCutout(block, Pt3D(0, 0, 1), profile);
         }, 2},
        {"add-on", [this] {
             SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(4, 4, 2));
             Select(Circle(Pt3D(2, 2, 2), 1.0));
             EntData* profile = nullptr;
             int32_t face = 0;
             EXPECT_TRUE(SolidCrv_ProfileFromSelection(&profile, &face, false, false));
             SolidCrv_LinkProfileSources(profile, nullptr);
             gSelect->DeselectAll(1);
             return SolidCrv_NewAddOn(block, Pt3D(0, 0, 1), profile, 0);
         }, 2},
    };
    const std::string path = root + "feature.zd";
    // Hidden entities count too, as only the deleted mark is looked at. This is what makes an
    // input that was written to the file by mistake show up.
    const auto count = [] {
        int32_t n = 0;
        for (EntListElement* node = DocEntities()->GetFirst(); node; node = node->GetNext())
            n += node->GetEnt()->IsDeleted(255) == 0 ? 1 : 0;
        return n;
    };
    const auto open = [&] {
        FileSpec spec(path.c_str());
        return FILE_OpenOrImport(&spec, 1, kOpenModeOpen);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SolidCrv_SetBarSolid(nullptr);
        FILE_CloseDocument();
        SolidClass* made = c.make();
        ASSERT_NE(made, nullptr);
        // Measured before the flattening, so the final comparison covers the flattening as well as
        // both trips through the file.
        const double volume = Volume(made);
        // The next turn of the main loop flattens the model.
        FlattenDocumentHistory();
        // Counted while the hidden inputs are still in the document, so the count after opening
        // must be lower by exactly their number.
        const int32_t before = count();
        ASSERT_TRUE(FILE_SaveDocumentAs(path, FILE_TYPE_NATIVE, FILE_SAVE_AS));
        SolidCrv_SetBarSolid(nullptr);
        FILE_CloseDocument();
        MSGBOX_Reset();
        ASSERT_EQ(open(), 1);
        EXPECT_EQ(FILE_ReadFlattenedInputs(), 0);
        const int32_t opened = count();
        EXPECT_EQ(opened, before - c.hidden) << "the used-up inputs were not written";
        // The text after << is evaluated only when the check fails, so question 0 is read only if
        // there is one.
        EXPECT_TRUE(MSGBOX_Questions().empty()) << MSGBOX_Questions()[0].text;
        // A save over the file asks nothing, and the next open gives the same entities.
        ASSERT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
        EXPECT_TRUE(MSGBOX_Questions().empty());
        SolidCrv_SetBarSolid(nullptr);
        FILE_CloseDocument();
        // Clears the record of questions, so that the check after the second open covers that open
        // alone.
        MSGBOX_Reset();
        ASSERT_EQ(open(), 1);
        EXPECT_TRUE(MSGBOX_Questions().empty());
        EXPECT_EQ(count(), opened);
        // Adds up the volume of every solid in the document. An input that came back with the file
        // would raise the sum above the volume of the result, so this guards against more than a
        // changed shape.
        double again = 0;
        for (EntListElement* node = DocEntities()->GetFirst(); node; node = node->GetNext())
            if (auto* solid = dynamic_cast<SolidClass*>(node->GetEnt()))
                again += Volume(solid);
        EXPECT_NEAR(again, volume, 1e-6);
    }
    // Takes the last solid off the bar before the fixture tears the document down.
    SolidCrv_SetBarSolid(nullptr);
}

}  // namespace zdtest
