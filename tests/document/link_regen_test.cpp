// Change propagation, regeneration of dependants, the Remove Links command, history
// flattening, and the document extents and drawing pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/scripted_alerts.h"
#include "document/active_view.h"
#include "document/doc_extents.h"
#include "document/entity_hooks.h"
#include "document/selection/select_set.h"
#include "document/entity_test_support.h"
#include "document/links/history_flatten.h"
#include "document/links/link_mgr.h"
#include "base/run_state.h"
#include "recording_doc_events.h"
#include "document/document.h"

using namespace zdtest;

namespace {

// Runs small link graphs of logging entities through propagation, regeneration, flattening,
// extents and drawing, and checks the marks, results and call order that come out. The fixture
// makes a document for each test, and its Add puts RegenEntity objects into that document's list.
// gRegenLog points at the fixture's log_ from SetUp to TearDown; while it is set, every Changed
// call on a RegenEntity appends its tag, which is how the tests see the order of regeneration.
// Tests that install a picker or entity hooks work through further globals, and put the previous
// handler back before clearing the pointer it reads.
std::vector<std::string>* gRegenLog = nullptr;

// An entity that logs its regeneration and can be told to fail it.
class RegenEntity : public PlainEntity {
public:
    RegenEntity(const char* tag, int32_t type = QEN_LINE, uint8_t subtype = 1)
        : PlainEntity(type, subtype), tag_(tag) {}
    bool fail = false;
    int drawn = 0;
    // The tag is logged before the failure check, so a failed attempt appears in the log as well.
    // A result of 0 means failure, and the base class is then not called at all.
    int16_t Changed() override {
        if (gRegenLog)
            gRegenLog->push_back(tag_);
        if (fail)
            return 0;
        return PlainEntity::Changed();
    }
    // Counts calls, not visible output: the counter rises before the base class decides what to
    // draw.
    void DrawGeometry(int16_t mode) override {
        ++drawn;
        PlainEntity::DrawGeometry(mode);
    }

private:
    std::string tag_;
};

class RegenTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        // The recorder sits in an optional so that it is constructed here, once the document
        // exists, and not together with the fixture.
        events_.emplace();
        gRegenLog = &log_;
    }
    // Undoes SetUp in reverse order. The global is cleared first because log_ dies with the
    // fixture, and a later Changed call would otherwise write through a dangling pointer.
    void TearDown() override {
        gRegenLog = nullptr;
        events_.reset();
        EntityTest::TearDown();
    }
    // Every entity starts with the points (0,0,0) and (1,1,1). The extents tests rely on this: an
    // entity whose points are not reassigned contributes 0 to 1 on each axis.
    RegenEntity* Add(const char* tag, int32_t type = QEN_LINE, uint8_t subtype = 1) {
        auto* e = new RegenEntity(tag, type, subtype);
        const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(1, 1, 1)};
        e->AssignPts(pts, 2);
        DocEntities()->Add(e);
        return e;
    }
    std::vector<std::string> log_;
    std::optional<RecordingDocEvents> events_;  // what the interface was told
};

// ---- propagation ------------------------------------------------------------------------------

TEST_F(RegenTest, ACycleIsMarkedOnce) {
    RegenEntity* a = Add("a");
    RegenEntity* b = Add("b");
    LinkMgr::AddLink(a, b, 11, 0, 1);
    LinkMgr::AddLink(b, a, 11, 0, 1);
    // The walk starts at a, reaches b and comes back to a. It has to notice that a was already
    // visited, or it would not end.
    EXPECT_EQ(LinkMgr::PropagateChange(1, a), 1);
    EXPECT_EQ(a->IsDirty(255), 1);
    EXPECT_EQ(b->IsDirty(255), 1);
    EXPECT_EQ(LinkMgr::UpdateDependents(a), 1);  // ends although a and b feed each other
}

TEST_F(RegenTest, OptionZeroWithoutDependantsChangesNothing) {
    RegenEntity* a = Add("a");
    // The result is 1 although no mark is set, so the return value does not tell whether anything
    // was marked.
    EXPECT_EQ(LinkMgr::PropagateChange(0, a), 1);
    EXPECT_EQ(a->IsDirty(255), 0);
    EXPECT_EQ(events_->resolvePending, 0);
    EXPECT_EQ(LinkMgr::PropagateChange(7, a), 1);  // reported and taken as 0
    EXPECT_EQ(a->IsDirty(255), 0);
}

TEST_F(RegenTest, RenderPropertiesAndDeletedEntitiesAreNeverMarked) {
    RegenEntity* a = Add("a");
    RegenEntity* props = Add("p", QEN_RENDERPROPS);
    RegenEntity* model = Add("m", QEN_MODELRENDERPROPS);
    RegenEntity* gone = Add("g");
    // Deleted before the link is made and the change is sent, so the walk meets an entity that is
    // already gone.
    gone->SetDeleted(2);
    for (EntData* c : {static_cast<EntData*>(props), static_cast<EntData*>(model),
                       static_cast<EntData*>(gone)})
        LinkMgr::AddLink(a, c, 87, 0, 1);
    LinkMgr::PropagateChange(1, a);
    EXPECT_EQ(props->IsDirty(255), 0);
    EXPECT_EQ(model->IsDirty(255), 0);
    EXPECT_EQ(gone->IsDirty(255), 0);
    // A deleted entity is refused as the starting point too, and the result 0 tells this apart
    // from a walk that merely marked nothing.
    EXPECT_EQ(LinkMgr::PropagateChange(1, gone), 0);
    // With the document's switch at 0 even a live, newly added entity gets the result 0.
    gDocument->linkPropagation = 0;
    EXPECT_EQ(LinkMgr::PropagateChange(1, Add("x")), 0);
}

TEST_F(RegenTest, ResolveLinksIsEnabledOncePerBatch) {
    RegenEntity* a = Add("a");
    RegenEntity* b = Add("b");
    RegenEntity* c = Add("c");
    LinkMgr::AddLink(a, b, 11, 0, 1);
    // State 1 opens the batch. The two propagations that follow, one from an entity with a
    // dependant and one from an entity without, leave resolvePending at 1 and move the state to 2.
    gDocument->propagationState = 1;
    LinkMgr::PropagateChange(1, a);
    LinkMgr::PropagateChange(1, c);
    EXPECT_EQ(events_->resolvePending, 1);
    EXPECT_TRUE(LinkMgr::ResolvePending());
    EXPECT_EQ(gDocument->propagationState, 2);
    gDocument->propagationState = 0;
}

// ---- regeneration -----------------------------------------------------------------------------

TEST_F(RegenTest, UpdateAllRegeneratesInputsFirst) {
    // List order puts the dependants in front of their inputs.
    RegenEntity* c = Add("c");
    // The list order is c, b, a while the links run a to b to c, so a pass that simply followed
    // the list would log the exact reverse of what is expected below.
    RegenEntity* b = Add("b");
    RegenEntity* a = Add("a");
    LinkMgr::AddLink(a, b, 11, 0, 1);
    LinkMgr::AddLink(b, c, 11, 0, 1);
    LinkMgr::PropagateChange(1, a);
    EXPECT_TRUE(CountDirtyEntities(nullptr));
    // Drops anything logged while the graph was set up, so that the comparison covers the
    // UpdateAll pass alone.
    log_.clear();
    EXPECT_EQ(LinkMgr::UpdateAll(1), 1);
    // c comes first in the list but depends on b, which depends on a. The inputs must therefore be
    // finished first, and the three entries also show that no entity is regenerated twice.
    EXPECT_EQ(log_, (std::vector<std::string>{"a", "b", "c"}));
    // Starts at -1 so that the 0 checked below must have been written by the call. The count is
    // optional, as the null passed earlier shows.
    int32_t count = -1;
    EXPECT_FALSE(CountDirtyEntities(&count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(LinkMgr::ResolvePending());
    EXPECT_EQ(gRunState.escapeAllowed, 1);  // restored
}

// For a plain line the strict argument decides whether a failure reaches the result: 1 when
// lenient, 0 when strict. In both cases nothing stays pending. A failing solid gives 0 even in the
// lenient pass and leaves the resolve command enabled.
TEST_F(RegenTest, FailuresAreReportedByStrictnessAndKind) {
    struct Case {
        int32_t type;
        int16_t strict;
        int16_t expected;
        bool resolveEnabled;
    };
    const Case cases[] = {
        {QEN_LINE, 0, 1, false},
        {QEN_LINE, 1, 0, false},
        {QEN_SOLID, 0, 0, true},  // a failing solid chain fails the pass
    };
    for (const Case& c : cases) {
        // Combines type and strictness into one number, so a failure message names its row: the
        // last digit is the strict argument.
        SCOPED_TRACE(c.type * 10 + c.strict);
        RegenEntity* input = Add("in");
        RegenEntity* bad = Add("bad", c.type, 50);
        LinkMgr::AddLink(input, bad, 11, 0, 1);
        bad->fail = true;
        LinkMgr::PropagateChange(1, input);
        EXPECT_EQ(LinkMgr::UpdateAll(c.strict), c.expected);
        EXPECT_EQ(LinkMgr::ResolvePending(), c.resolveEnabled);
        // The rows share one document. The entity is allowed to succeed, another pass is run, and
        // both entities are then deleted so that the next row does not meet them.
        bad->fail = false;
        LinkMgr::UpdateAll(0);
        bad->SetDeleted(2);
        input->SetDeleted(2);
    }
}

TEST_F(RegenTest, AFailingInputStopsItsDependant) {
    RegenEntity* input = Add("in");
    RegenEntity* user = Add("user");
    LinkMgr::AddLink(input, user, 11, 0, 1);
    // Marks the input directly instead of propagating, so the failure has to be found by looking
    // from user towards its inputs.
    input->SetDirty(1);
    input->fail = true;
    EXPECT_EQ(LinkMgr::UpdateDependents(user), 0);
    // The guard flag must be cleared on the failure path too; left set, it would still mark the
    // entity as being regenerated.
    EXPECT_EQ(user->TestFlags(ENT_FLAG_REGEN_GUARD, true), 0);  // guard cleared
    // The input still fails at this point, so the result 1 shows that a deleted entity returns
    // success without its inputs being regenerated.
    user->SetDeleted(2);
    EXPECT_EQ(LinkMgr::UpdateDependents(user), 1);
}

TEST_F(RegenTest, SketchModeRegeneratesNothing) {
    RegenEntity* a = Add("a");
    // Gives the pass something to do; without a marked entity the empty log would prove nothing
    // about sketch mode.
    a->SetDirty(1);
    gDocument->sketchMode = 1;
    log_.clear();
    EXPECT_EQ(LinkMgr::UpdateAll(1), 1);
    EXPECT_TRUE(log_.empty());
    RegenEntity* sketchSolid = Add("s", QEN_SOLID, 237);
    EXPECT_FALSE(LinkMgr::ShouldPropagateTo(sketchSolid));
    gDocument->sketchMode = 0;
}

// Deletion spreads from a over flag 1 to b and over flag 4 to c, and ends although c links back to
// b. The flag 2 link does not carry it, so ref survives, and the starting entity itself is left
// alone.
TEST_F(RegenTest, InvalidatingChildrenDeletesEveryDependantOnce) {
    RegenEntity* a = Add("a");
    RegenEntity* b = Add("b");
    RegenEntity* c = Add("c");
    RegenEntity* ref = Add("ref");
    LinkMgr::AddLink(a, b, 11, 0, 1);
    LinkMgr::AddLink(b, c, 11, 0, 4);
    LinkMgr::AddLink(c, b, 11, 0, 1);  // a cycle below
    LinkMgr::AddLink(a, ref, 11, 0, 2);
    LinkMgr::InvalidateChildren(a, 0, 0);
    EXPECT_EQ(b->IsDeleted(255), 2);
    EXPECT_EQ(c->IsDeleted(255), 2);
    EXPECT_EQ(ref->IsDeleted(255), 0);
    EXPECT_EQ(a->IsDeleted(255), 0);
}

TEST_F(RegenTest, RemoveLinksNeedsASelectionAndEmptiesUndo) {
    RegenEntity* a = Add("a");
    RegenEntity* b = Add("b");
    LinkMgr::AddLink(a, b, 11, 0, 1);
    // Puts an entry into the undo list first, so that finding it empty at the end shows that the
    // command cleared it.
    DocUndo()->InitList("X", 1);
    DocUndo()->SaveFlags(a);
    DocUndo()->CloseList();
    LinkMgr::DoLinkCommand(5);
    EXPECT_STREQ(Alerts_Shown(), "Select something first");
    // The missing selection is reported before any question is asked, and the links stay as they
    // are.
    EXPECT_TRUE(MSGBOX_Questions().empty());
    EXPECT_NE(a->Links, nullptr);
    gSelect->SelectEntity(a);
    LinkMgr::DoLinkCommand(5);
    EXPECT_EQ(a->Links, nullptr);
    // Only a was selected, but b must lose its record as well, since each link is held at both
    // ends.
    EXPECT_EQ(b->Links, nullptr);
    EXPECT_TRUE(DocUndo()->IsUndoEmpty());
}

// Two conditions must hold together: the entity is a solid and its consumed mark is set. The
// standing solid fails the second, the consumed curve the first, and a null entity is accepted and
// ignored.
TEST_F(RegenTest, InvalidatingAFeatureSolidDeletesItOnlyWhenConsumed) {
    RegenEntity* consumed = Add("consumed", QEN_SOLID, 100);
    consumed->Header.consumed = 1;
    RegenEntity* standing = Add("standing", QEN_SOLID, 100);
    RegenEntity* curve = Add("curve");
    curve->Header.consumed = 1;
    LinkMgr::InvalidateFeatureSolid(consumed, 0);
    LinkMgr::InvalidateFeatureSolid(standing, 0);
    LinkMgr::InvalidateFeatureSolid(curve, 0);
    LinkMgr::InvalidateFeatureSolid(nullptr, 0);
    EXPECT_EQ(consumed->IsDeleted(255), 2);
    EXPECT_EQ(standing->IsDeleted(255), 0);
    EXPECT_EQ(curve->IsDeleted(255), 0);  // only solids
}

namespace {

struct PickLog {
    int calls = 0;
    int16_t picks = 0;
    SelFilter filter;
    EntData* pick = nullptr;  // selected by the pick
    bool cancel = false;
};
PickLog* gPickLog = nullptr;

// Copies the filter so the test can inspect it after the command returns. The selection happens
// before the cancel check, so a cancelled pick still selects the entity. gPickLog is used without
// a null check and must be set before the picker can run.
bool RecordingPick(const SelFilter& filter, int16_t picks) {
    ++gPickLog->calls;
    gPickLog->picks = picks;
    gPickLog->filter = filter;
    if (gPickLog->pick)
        gSelect->SelectEntity(gPickLog->pick);
    return !gPickLog->cancel;
}

// Whether solids and kernel surfaces hold a body, as the model layer answers it.
std::vector<const EntData*>* gWithoutBody = nullptr;
// Everything counts as having a body unless it is listed, so a test names just the exceptions. The
// list pointer must be set while this hook is installed.
bool TestHasBody(const EntData* e) {
    return std::find(gWithoutBody->begin(), gWithoutBody->end(), e) == gWithoutBody->end();
}

}  // namespace

TEST_F(RegenTest, LinkCommandTenPicksWithTheCurrentFilter) {
    PickLog log;
    gPickLog = &log;
    const EntityPicker previous = Doc_InstallEntityPicker(&RecordingPick);
    RegenEntity* sound = Add("sound", QEN_SOUND, 1);
    log.pick = sound;
    // A value unlike the default, so that finding it in the recorded filter shows that the command
    // passed on the document's current filter.
    Doc_SelectionFilter().pickFlags = 0x20;
    LinkMgr::DoLinkCommand(10);
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.picks, 1);
    EXPECT_EQ(log.filter.pickFlags, 0x20);
    EXPECT_STREQ(Alerts_Shown(), "Kind5167");
    EXPECT_TRUE(PlaySoundEntity(sound));
    EXPECT_FALSE(PlaySoundEntity(Add("line")));
    // A cancelled pick plays nothing and changes nothing; other commands do nothing here.
    log.cancel = true;
    // The cancelled pick still counts as a call, taking the counter from 1 to 2. Command 7 then
    // leaves it at 2, because it does not reach the picker.
    LinkMgr::DoLinkCommand(10);
    EXPECT_EQ(log.calls, 2);
    LinkMgr::DoLinkCommand(7);
    EXPECT_EQ(log.calls, 2);
    Doc_SelectionFilter() = SelFilter();
    // The old picker goes back before the log pointer is cleared, since RecordingPick would
    // dereference the null pointer.
    Doc_InstallEntityPicker(previous);
    gPickLog = nullptr;
}

TEST_F(RegenTest, AParentIsRegeneratedWhenItsBodyIsMissing) {
    std::vector<const EntData*> withoutBody;
    gWithoutBody = &withoutBody;
    // Starts from a copy of the current hooks and replaces one entry, so the other hooks keep
    // working during the test.
    EntityHooks hooks = Doc_EntityHooks();
    hooks.hasKernelBody = &TestHasBody;
    const EntityHooks previous = Doc_InstallEntityHooks(hooks);
    RegenEntity* solid = Add("solid", QEN_SOLID, 100);
    RegenEntity* split = Add("split", QEN_SOLID, 205);
    RegenEntity* piece = Add("piece", QEN_SOLID, 204);
    RegenEntity* otherSolid = Add("other", QEN_SOLID, 16);
    RegenEntity* surface = Add("surface", QEN_ASURFACE, 36);
    RegenEntity* trimmed = Add("trimmed", QEN_ASURFACE, 52);
    RegenEntity* edge = Add("edge", QEN_ACURVE, 1);
    RegenEntity* line = Add("line");
    RegenEntity* child = Add("child");
    // Gives edge a source surface, which lets the later check remove the surface's body and expect
    // the curve to need regeneration.
    LinkMgr::AddLink(surface, edge, LINK_EDGE_SURF, 0, 1);
    // Each row asks whether parent must be rebuilt before entity can use it, with the parent's own
    // body present or listed as missing.
    struct Case {
        EntData* parent;
        EntData* entity;
        bool withBody;
        bool needed;
    };
    const Case cases[] = {
        {solid, child, true, false},       {solid, child, false, true},
        {split, piece, false, false},      // the split solid has no body of its own to lose
        {surface, child, false, true},     {trimmed, child, false, false},
        {edge, child, true, false},        {line, child, false, false},
    };
    for (const Case& c : cases) {
        // The hook reads this vector through the global pointer, so changing it takes effect at
        // once without installing the hook again.
        withoutBody.clear();
        if (!c.withBody)
            withoutBody.push_back(c.parent);
        EXPECT_EQ(LinkMgr::NeedsRegeneration(c.parent, c.entity), c.needed)
            << c.parent->Header.typeCode << "/" << int(c.parent->Header.subtype);
    }
    // A split solid is rebuilt for a piece that lost its body, not for another solid.
    withoutBody = {piece, otherSolid};
    // The second argument matters here: both solids lack a body, but split answers yes for piece
    // and no for otherSolid.
    EXPECT_TRUE(LinkMgr::NeedsRegeneration(split, piece));
    EXPECT_FALSE(LinkMgr::NeedsRegeneration(split, otherSolid));
    // An edge curve follows the body of the surface it was taken from.
    withoutBody = {surface};
    EXPECT_TRUE(LinkMgr::NeedsRegeneration(edge, child));
    // The changed mark always asks.
    withoutBody.clear();
    // The line gave no in the table even without a body, so the yes that follows can come only
    // from the mark.
    line->SetDirty(1);
    EXPECT_TRUE(LinkMgr::NeedsRegeneration(line, child));
    // UpdateDependents rebuilds a bodyless input first.
    LinkMgr::AddLink(solid, child, 11, 0, 1);
    withoutBody = {solid};
    log_.clear();
    EXPECT_EQ(LinkMgr::UpdateDependents(child), 1);
    // Regeneration goes to the inputs of the entity passed in: solid is logged and child is not.
    EXPECT_EQ(log_, (std::vector<std::string>{"solid"}));
    Doc_InstallEntityHooks(previous);
    gWithoutBody = nullptr;
    // Without the model layer's answer every entity counts as holding its body.
    line->SetDirty(0);
    // withoutBody still lists solid, so the answer no comes from the previous hooks being back and
    // not from a changed list.
    EXPECT_FALSE(LinkMgr::NeedsRegeneration(solid, child));
}

// ---- flattening -------------------------------------------------------------------------------

TEST_F(RegenTest, FlatteningKeepsStructureAndCutsHistory) {
    RegenEntity* group = Add("group", QEN_GROUP);
    RegenEntity* member = Add("member");
    RegenEntity* solid = Add("solid", QEN_SOLID, 50);
    RegenEntity* box = Add("box", QEN_SOLID, 100);
    RegenEntity* dim = Add("dim", QEN_DIMENSION);
    RegenEntity* profile = Add("profile");
    RegenEntity* surface = Add("surface", QEN_ASURFACE, 36);
    RegenEntity* hatch = Add("hatch", QEN_HATCH);
    // The member is the parent side and the group the child side, which is why the checks below
    // count towards parents on the group and towards children on the member.
    LinkMgr::AddLink(member, group, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(solid, dim, 11, 0, 1);
    LinkMgr::AddLink(profile, solid, 30, 0, 1);
    LinkMgr::AddLink(box, dim, 11, 0, 1);
    // A kept and a cut link between the same two entities: only the cut one goes.
    LinkMgr::AddLink(profile, hatch, 66, 0, 1);
    LinkMgr::AddLink(profile, hatch, LINK_HATCH, 0, 1);
    FlattenDocumentHistory();
    EXPECT_EQ(LinkMgr::CountLinked(group, LINK_DIR_TO_PARENT, LINK_GROUP), 1);
    EXPECT_EQ(LinkMgr::CountLinked(member, LINK_DIR_TO_CHILD, LINK_GROUP), 1);
    EXPECT_EQ(solid->Links, nullptr);
    EXPECT_EQ(dim->Links, nullptr);
    EXPECT_EQ(box->Links, nullptr);
    EXPECT_EQ(LinkMgr::CountLinked(hatch, LINK_DIR_TO_PARENT, LINK_ALL), 1);
    EXPECT_EQ(LinkMgr::CountLinked(hatch, LINK_DIR_TO_PARENT, LINK_HATCH), 1);
    // Profile had three child links: one to the solid and two to the hatch. The first and the kind
    // 66 link are cut, which leaves the LINK_HATCH one. Counting at both ends shows that the right
    // record went from each chain.
    EXPECT_EQ(LinkMgr::CountLinked(profile, LINK_DIR_TO_CHILD, LINK_ALL), 1);
    // Subtypes change with the cut history: the solid goes from 50 to 16 and the surface from 36
    // to 225, while the box keeps 100 although its link was cut too.
    EXPECT_EQ(solid->IsSubType(255), 16);
    EXPECT_EQ(box->IsSubType(255), 100);
    EXPECT_EQ(surface->IsSubType(255), 225);  // even without links
    // A second pass changes nothing.
    FlattenDocumentHistory();
    EXPECT_EQ(LinkMgr::CountLinked(hatch, LINK_DIR_TO_PARENT, LINK_HATCH), 1);
}

// The result is 1 when a link was cut and 0 when none is left, so a caller can repeat the call
// until it gets 0. The flag of the link does not matter, and the subtype already changes from 50
// to 16 with the first cut.
TEST_F(RegenTest, CutOneFeatureLinkCutsOnePerCall) {
    RegenEntity* a = Add("a", QEN_SOLID, 50);
    RegenEntity* b = Add("b");
    RegenEntity* c = Add("c");
    LinkMgr::AddLink(a, b, 11, 0, 1);
    LinkMgr::AddLink(a, c, 12, 0, 2);
    EXPECT_EQ(CutOneFeatureLink(a), 1);
    EXPECT_EQ(a->IsSubType(255), 16);
    EXPECT_EQ(LinkMgr::CountLinked(a, LINK_DIR_TO_CHILD, LINK_ALL), 1);
    EXPECT_EQ(CutOneFeatureLink(a), 1);
    EXPECT_EQ(CutOneFeatureLink(a), 0);
}

// ---- extents and drawing ----------------------------------------------------------------------

TEST_F(RegenTest, EmptyDocumentExtents) {
    double b[6] = {};
    // A value the call has to overwrite; the -10 below then shows that an empty document gets a
    // fallback box of -10 to 10.
    gDocument->docBoxMin[0] = 5;
    ComputeDocumentExtents(1, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 0);
    // The returned box stays inverted, with the minimum at 1e12 and the maximum at -1e12. A caller
    // must test for this before using it as a size.
    EXPECT_EQ(b[0], 1e12);
    EXPECT_EQ(b[2], 1e12);
    EXPECT_EQ(b[3], -1e12);
    EXPECT_EQ(b[5], -1e12);
    EXPECT_EQ(gDocument->docBoxMin[0], -10);
    EXPECT_EQ(gDocument->docBoxMax[2], 10);
}

TEST_F(RegenTest, ExtentsByModeAndDocumentBox) {
    RegenEntity* line = Add("line");
    RegenEntity* construction = Add("cl", QEN_LINE, 3);
    RegenEntity* inView = Add("view");
    const Pt3D far[2] = {Pt3D(-50, -50, -50), Pt3D(50, 50, 50)};
    construction->AssignPts(far, 2);
    inView->AssignPts(far, 2);
    // Makes the entity a member of a drawing view. It and the construction line reach from -50 to
    // 50, so if either were counted the 0 to 1 result would visibly grow.
    inView->Header.drawingViewId = 9;
    SetExtentsStale(1);
    double b[6];
    ComputeDocumentExtents(1, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 0);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[3], 1);
    EXPECT_EQ(gDocument->docBoxMin[0], 0);
    EXPECT_EQ(gDocument->docBoxMax[0], 1);
    EXPECT_EQ(gDocument->docBoxValid, 1);
    EXPECT_EQ(gDocument->extentsDirty, 0);
    // Only selected entities and entities with references count in mode 3.
    ComputeDocumentExtents(3, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 0);
    // Nothing is selected yet, so the box keeps its inverted starting value.
    EXPECT_EQ(b[0], 1e12);
    line->SetHighlighted(1);
    construction->SetHighlighted(1);
    ComputeDocumentExtents(3, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 0);
    // The construction line is selected as well, but the maximum stays 1 and not 50: mode 3 leaves
    // construction lines out even when they are selected.
    EXPECT_EQ(b[3], 1);
    // Mode 5 takes construction lines too (their projected box).
    line->SetHighlighted(0);
    ComputeDocumentExtents(5, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 0);
    EXPECT_EQ(b[0], construction->Extents->viewMin.x);
    // Mode -1 takes everything but view members and construction lines.
    ComputeDocumentExtents(-1, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 0);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[3], 1);
}

TEST_F(RegenTest, ListExtentsAndCentre) {
    Add("a");
    RegenEntity* b = Add("b");
    const Pt3D pts[2] = {Pt3D(2, 4, 6), Pt3D(4, 8, 10)};
    b->AssignPts(pts, 2);
    UpdateAllExtents(1);
    Pt3D centre, lo, hi;
    ComputeListExtents(2, &centre, &lo, &hi);
    EXPECT_EQ(lo.x, 0);
    EXPECT_EQ(hi.z, 10);
    // The boxes 0 to 1 and 2 to 4 join to 0 to 4 in x, which puts the centre at 2; in z they join
    // to 0 to 10, with the centre at 5.
    EXPECT_EQ(centre.x, 2);
    EXPECT_EQ(centre.z, 5);
    // Empties the list for the second half, so b must not be used from here on. Without entities
    // the low corner keeps 1e12 while the centre comes out as 0.
    DocEntities()->Clear(true);
    ComputeListExtents(2, &centre, &lo, &hi);
    EXPECT_EQ(lo.x, 1e12);
    EXPECT_EQ(centre.x, 0);
}

TEST_F(RegenTest, FarCoordinatesAreClamped) {
    RegenEntity* e = Add("e");
    // The limit of 1e12 is itself allowed, in both signs. Values beyond it become 0, not the
    // limit, and each coordinate is judged alone: -3e12 turns to 0 while the 5 beside it stays.
    const Pt3D pts[2] = {Pt3D(1e12, -1e12, 2e12), Pt3D(-3e12, 5, 1e13)};
    e->AssignPts(pts, 2);
    ClampFarCoordinates();
    EXPECT_EQ(e->Pts[0].x, 1e12);
    EXPECT_EQ(e->Pts[0].y, -1e12);
    EXPECT_EQ(e->Pts[0].z, 0);
    EXPECT_EQ(e->Pts[1].x, 0);
    EXPECT_EQ(e->Pts[1].y, 5);
    EXPECT_EQ(e->Pts[1].z, 0);
}

TEST_F(RegenTest, DrawingPassDrawsSelectedEntitiesLast) {
    RegenEntity* a = Add("a");
    RegenEntity* b = Add("b");
    RegenEntity* hidden = Add("h");
    // Hidden from the start, so it must be skipped by the pass and keep its drawn mark at 0.
    hidden->Header.shown = 0;
    DrawDocument(1);
    EXPECT_EQ(a->drawn, 1);
    EXPECT_EQ(b->drawn, 1);
    EXPECT_EQ(hidden->drawn, 0);
    EXPECT_EQ(hidden->Header.drawn, 0);
    b->SetHighlighted(1);
    DrawDocument(1);
    EXPECT_EQ(a->drawn, 2);
    // The count goes from 1 to 2, not 3: the first pass has to skip a selected entity that the
    // second one draws.
    EXPECT_EQ(b->drawn, 2);  // once, in the second pass
    EXPECT_EQ(b->Header.drawn, 1);
}

TEST_F(RegenTest, SinglePointReferenceGivesItsPointAsBothCorners) {
    RegenEntity* e = Add("e");
    const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(4, 5, 6), Pt3D(9, 9, 9)};
    e->AssignPts(pts, 3);
    e->AddRef(1, 1);
    UpdateAllExtents(1);
    // Mode 4 answers in view coordinates, so the referenced point (4,5,6) is projected before
    // comparing. Minimum and maximum must both equal it, which shows that the other two points add
    // nothing.
    Pt3D expected = pts[1];
    Doc_ActiveView().ProjectPoints(1, &expected);
    double b[6];
    ComputeDocumentExtents(4, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 0);
    EXPECT_EQ(b[0], expected.x);
    EXPECT_EQ(b[3], expected.x);
    EXPECT_EQ(b[1], expected.y);
    EXPECT_EQ(b[4], expected.y);
}

TEST_F(RegenTest, TheLayerFilterLeavesOutVisibleLayersByName) {
    // The two layer names share their first word. The difference that counts is visibility, since
    // the second layer is switched off below.
    const auto filtered = static_cast<int16_t>(DocLayers()->AddLayer("Kind4789 notes", 0));
    const auto hidden = static_cast<int16_t>(DocLayers()->AddLayer("Kind4789 hidden", 0));
    RegenEntity* kept = Add("kept");
    RegenEntity* onFiltered = Add("f");
    RegenEntity* onHidden = Add("h");
    const Pt3D far[2] = {Pt3D(100, 100, 100), Pt3D(200, 200, 200)};
    onFiltered->AssignPts(far, 2);
    onHidden->AssignPts(far, 2);
    onFiltered->Header.layer = filtered;
    onHidden->Header.layer = hidden;
    DocLayers()->SetVisible(static_cast<uint16_t>(hidden), false);
    // The boxes are refreshed after the points were changed, and all three entities are selected
    // because mode 3 would otherwise ignore them.
    for (RegenEntity* e : {kept, onFiltered, onHidden}) {
        e->UpdateExtents(28);
        e->SetHighlighted(1);
    }
    double b[6];
    ComputeDocumentExtents(3, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 1);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[3], 200);  // the hidden layer is not in the filter list
    ComputeDocumentExtents(3, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 0);
    EXPECT_EQ(b[3], 200);
    // Both far entities reach 200, so the earlier results cannot show whether onFiltered was left
    // out. With onHidden deselected, a maximum of 1 proves that the filter removed it and only
    // kept remains.
    onHidden->SetHighlighted(0);
    ComputeDocumentExtents(3, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 1);
    EXPECT_EQ(b[3], 1);
}

} // namespace
