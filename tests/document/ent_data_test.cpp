// Tests of the entity base class: header tests, points and their index errors, names,
// references, class bytes, attributes, transform, change and link detaching.
#include "document/ent_data.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/ini_log_capture.h"
#include "base/memory.h"
#include "base/qen_list.h"
#include "document/document_events.h"
#include "document/entity_defaults.h"
#include "document/entity_names.h"
#include "document/links/link_mgr.h"
#include "math/matrix3d.h"
#include "document/entity_test_support.h"
#include "document/document.h"

namespace {

using zdtest::EntityTest;
using zdtest::PlainEntity;

// Copies only the text of the captured records, in the order they were logged. The result is a
// snapshot: messages logged after the call need another one.
std::vector<std::string> Texts(const zdtest::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& r : log.records)
        out.push_back(r.text);
    return out;
}

using EntDataTest = EntityTest;

// Passing 255 for the subtype, deleted or highlighted byte answers the stored value instead of
// comparing. Type and subtype answer the matched number itself, so a match on subtype 0 answers 0
// and reads as false. The deleted and highlighted tests answer 1 for a match.
TEST_F(EntDataTest, HeaderTestsAnswerRawValuesOrMatches) {
    PlainEntity line(QEN_LINE, 0);
    EXPECT_EQ(line.IsType(0), 9);
    EXPECT_EQ(line.IsType(9), 9);
    EXPECT_EQ(line.IsType(10), 0);
    EXPECT_EQ(line.IsSubType(255), 0);  // the raw subtype, even 0
    EXPECT_EQ(line.IsSubType(0), 0);
    line.SetSubType(7);
    EXPECT_EQ(line.IsSubType(255), 7);
    EXPECT_EQ(line.IsSubType(7), 7);

    line.SetDeleted(2);
    EXPECT_EQ(line.IsDeleted(255), 2);
    EXPECT_EQ(line.IsDeleted(1), 0);
    EXPECT_EQ(line.IsDeleted(2), 1);
    line.SetHighlighted(3);
    EXPECT_EQ(line.IsHighlighted(255), 3);
    EXPECT_EQ(line.IsHighlighted(3), 1);
    line.SetDirty(1);
    EXPECT_EQ(line.IsDirty(1), 1);

    EXPECT_EQ(line.SetFlags(0x80000001u), 0x80000001u);
    // With true the whole mask must be set, with false one common bit is enough. The flags hold
    // 0x80000001 and the mask 0x80000003 adds bit 1, which is clear, so the strict test answers 0
    // and the loose one 1.
    EXPECT_EQ(line.TestFlags(0x80000001u, true), 1);
    EXPECT_EQ(line.TestFlags(0x80000003u, true), 0);
    EXPECT_EQ(line.TestFlags(0x80000003u, false), 1);
    // ClearFlags answers the flags that remain: 0x80000001 without bit 0 is 0x80000000.
    EXPECT_EQ(line.ClearFlags(0x1u), 0x80000000u);
    EXPECT_EQ(line.TestFlags(0x1u, false), 0);
}

TEST_F(EntDataTest, CategoryGroupsTheCurveTypes) {
    for (int32_t t = 1; t <= 41; ++t) {
        PlainEntity e(t, 0);
        // Types 9 to 13, 16 and 17 fold into category 1, the others answer their own number. Type
        // 1 therefore answers 1 too, so category 1 alone does not prove a curve.
        const bool curve = (t >= 9 && t <= 13) || t == 16 || t == 17;
        EXPECT_EQ(e.GetCategory(), curve ? 1 : t) << t;
    }
}

TEST_F(EntDataTest, NewEntitiesTakeConsecutiveIdsAndTheApplicationDefaults) {
    MakeDocument();
    // The pen, display flag and current layer must be set before a and b exist, because the header
    // is filled from them during construction.
    gEntityDefaults.pen.SetColor(RGB8(10, 20, 30));
    gEntityDefaults.pen.SetWeight(3.0f);
    gEntityDefaults.curveDisplayFlag = 1;
    const int32_t layer = DocLayers()->AddLayer("Walls", 0);
    DocLayers()->SetCurrentLayer(static_cast<uint16_t>(layer));
    PlainEntity a, b;
    // Compared with a's id instead of a fixed number, so ids handed out earlier do not matter.
    EXPECT_EQ(b.GetId(), a.GetId() + 1);
    EXPECT_EQ(a.Header.layer, layer);
    EXPECT_TRUE(a.Header.lineStyle.GetColor().Equals(RGB8(10, 20, 30)));
    EXPECT_EQ(a.Header.lineStyle.GetWeight(), 3.0f);
    EXPECT_EQ(a.Header.displayFlags, 1);
    EXPECT_EQ(a.Header.displayQuality, 2);
    EXPECT_EQ(a.Header.shown, 1);
    EXPECT_EQ(a.Header.drawn, 1);
    EXPECT_EQ(a.Header.drawingViewId, 0);
    EXPECT_EQ(a.NumDefPts, 0);
    EXPECT_EQ(a.Pts, nullptr);

    // While a drawing view is edited, new entities belong to it.
    PlainEntity view(QEN_DRAWINGVIEW, 0);
    gDocument->activeDrawingView = &view;
    // The drawing view id is taken at construction: a was built before the view became active and
    // has 0, c is built after it and gets the view's id.
    PlainEntity c;
    EXPECT_EQ(c.Header.drawingViewId, view.GetId());
}

TEST_F(EntDataTest, WithoutContextOrLayersTheDefaultsAreTheRecordDefaults) {
    PlainEntity a;
    // A fixed 1 holds only while a is the first entity numbered in this test; constructing another
    // one above it would break the check.
    EXPECT_EQ(a.GetId(), 1);
    EXPECT_EQ(a.Header.layer, 0);
    EXPECT_EQ(a.Header.lineStyle.GetWeight(), 1.0f);
    EXPECT_EQ(a.Header.displayFlags, 0);
}

TEST_F(EntDataTest, CopyConstructionOnlyBuildsAHeaderAndReports) {
    zdtest::LogCapture log;
    PlainEntity a;
    // Gives the source a point count of 3, so that the 0 found in the copy shows that points are
    // not taken over.
    a.AssignPts(nullptr, 3);
    EntData copy(a);
    EXPECT_EQ(copy.NumDefPts, 0);
    // The copy does not share the source's id but draws the next one, as an ordinary new entity
    // does.
    EXPECT_EQ(copy.GetId(), a.GetId() + 1);
    ASSERT_EQ(log.records.size(), 1u);
    // A find result of 0 means that the text starts with this character, not just that it contains
    // it.
    EXPECT_EQ(log.records[0].text.find("0"), 0u);
}

TEST_F(EntDataTest, ValidIndexAccessors) {
    PlainEntity e;
    const Pt3D pts[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    e.AssignPts(pts, 3);
    EXPECT_TRUE(e.HasPts());
    EXPECT_EQ(e.GetNumPts(), 3);
    // RefPts answers a reference into Pts, so the write on the next line changes the entity
    // itself, and GetPts then reads 50.
    EXPECT_EQ(e.RefPts(1).y, 5.0);
    e.RefPts(1).y = 50.0;
    Pt3D out;
    EXPECT_EQ(e.GetPts(&out, 1)->y, 50.0);
    e.SetPts(2, Pt3D(0, 0, 1));
    EXPECT_EQ(e.Pts[2].z, 1.0);
    EXPECT_EQ(e.AccessPts(0), e.Pts);
    // The index -99 stands for the start of the array and is not treated as out of range, unlike
    // index 7 in the next test.
    EXPECT_EQ(e.AccessPts(-99), e.Pts);
    EXPECT_EQ(e.AccessPts(2), &e.Pts[2]);
}

TEST_F(EntDataTest, BadIndicesReportAndAnswerSafeValues) {
    zdtest::LogCapture log;
    PlainEntity e;
    // Without points AccessPts answers null for 0 and -99 and logs nothing, so callers may use it
    // to ask whether there is an array.
    EXPECT_EQ(e.AccessPts(0), nullptr);
    EXPECT_EQ(e.AccessPts(-99), nullptr);
    EXPECT_TRUE(log.records.empty());

    Pt3D& p = e.RefPts(0);
    EXPECT_EQ(p.x, 0.0);
    // An entity without points fails two conditions, the count and the array, and each gets its
    // own record before the general warning and the accessor's message. Once points exist, a bad
    // index fails only one condition, which is why the later checks expect three records.
    const std::vector<std::string> expected = {" NumDefPts > 0 ", " Pts ",
                                               "Dangerous Memory Access.  Please notify Development",
                                               "RefPts: Index Out of Range"};
    std::vector<std::string> got = Texts(log);
    // Must stop the test on a mismatch, because the loop below indexes got with the size of
    // expected.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NE(got[i].find(expected[i]), std::string::npos) << got[i];

    // Writing through the answered point never reaches the next caller.
    p.Set(9, 9, 9);
    Pt3D& q = e.RefPts(5);
    EXPECT_EQ(q.x, 0.0);
    EXPECT_EQ(q.z, 0.0);

    const Pt3D pts[2] = {{1, 1, 1}, {2, 2, 2}};
    e.AssignPts(pts, 2);
    // Drops the records of the RefPts calls, so that the count of three below belongs to GetPts
    // alone.
    log.records.clear();
    // Starts at 7 so that the zero found afterwards must have been written by GetPts.
    Pt3D out(7, 7, 7);
    // With two points, index 2 is the first one past the end, the boundary of the upper check.
    e.GetPts(&out, 2);
    EXPECT_EQ(out.x, 0.0);
    got = Texts(log);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NE(got[0].find(" index < NumDefPts "), std::string::npos);
    EXPECT_NE(got[2].find("GetPts: Index Out of Range"), std::string::npos);

    log.records.clear();
    e.SetPts(-1, Pt3D(5, 5, 5));
    got = Texts(log);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NE(got[0].find(" index >= 0 "), std::string::npos);
    EXPECT_NE(got[2].find("SetPts: Index Out of Range"), std::string::npos);
    // The rejected SetPts wrote nothing: the first point still has its 1 and not the 5 that was
    // passed.
    EXPECT_EQ(e.Pts[0].x, 1.0);

    log.records.clear();
    EXPECT_EQ(e.AccessPts(7), nullptr);
    // The accessor's own message comes last in the log, so back() finds it whatever number of
    // condition records precede it.
    EXPECT_NE(Texts(log).back().find("AccessPts: Index Out of Range"), std::string::npos);
}

TEST_F(EntDataTest, AssignPtsKeepsTheArrayWhileTheCountSuffices) {
    PlainEntity e;
    const Pt3D five[5] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
    e.AssignPts(five, 5);
    Pt3D* first = e.Pts;
    // Three points fit into the count of five, so the array is reused and the address stays. five
    // + 2 starts at the point with x 3, which ends up at index 0.
    e.AssignPts(five + 2, 3);
    EXPECT_EQ(e.Pts, first);
    EXPECT_EQ(e.NumDefPts, 3);
    EXPECT_EQ(e.Pts[0].x, 3.0);
    // The count decides, not the size once allocated: 5 needs a new array now.
    e.AssignPts(five, 5);
    // Only count and content are checked, not the address, since an allocator may hand out the
    // same block again.
    EXPECT_EQ(e.NumDefPts, 5);
    EXPECT_EQ(e.Pts[4].x, 5.0);
    e.AssignPts(nullptr, 0);
    EXPECT_EQ(e.Pts, nullptr);
    EXPECT_EQ(e.NumDefPts, 0);
}

TEST_F(EntDataTest, FailedAllocationsLeaveNoPoints) {
    PlainEntity e;
    // The three calls up to MemSetFailAfter(-1) run with failing allocations. The entity is
    // constructed before that, so only the point, display point and misc blocks are affected.
    MemSetFailAfter(0);
    e.AssignPts(nullptr, 4);
    e.AssignDPts(nullptr, 1, 4);
    e.EnsureMiscData(16);
    MemSetFailAfter(-1);
    // Count and pointer fall back together. A count of 4 beside a null array would send loops over
    // NumDefPts through a null pointer.
    EXPECT_EQ(e.NumDefPts, 0);
    EXPECT_EQ(e.Pts, nullptr);
    EXPECT_EQ(e.NumDPts, 0);
    EXPECT_EQ(e.MiscSize, 0);
    // The failure is also kept outside the entity: the state is still 2 after allocations work
    // again.
    EXPECT_EQ(MemoryWatch().outOfMemoryState, 2);
}

TEST_F(EntDataTest, DisplayPointsAreFloatCopies) {
    PlainEntity e;
    const Pt3D pts[2] = {{0.5, 1.5, 2.5}, {1.0 / 3.0, 0, 0}};
    // Preset to 6 so that the 1 found below must come from the mode argument of AssignDPts.
    e.DPtsMode = 6;
    e.AssignDPts(pts, 1, 2);
    ASSERT_EQ(e.NumDPts, 2);
    EXPECT_EQ(e.DPtsMode, 1);
    EXPECT_EQ(e.DPts[0].z, 2.5f);
    // One third has no exact float, so the expected value goes through the same cast; 2.5 is exact
    // and can be compared with a literal.
    EXPECT_EQ(e.DPts[1].x, static_cast<float>(1.0 / 3.0));
    // A count of 0 keeps the mode.
    e.AssignDPts(nullptr, 6, 0);
    EXPECT_EQ(e.NumDPts, 0);
    EXPECT_EQ(e.DPtsMode, 1);
}

TEST_F(EntDataTest, NamesAndDefaultNames) {
    MakeDocument();
    PlainEntity e(QEN_LINE, 1);
    // An entity without a name answers one built from its type and id, for example Line_5 for a
    // line with id 5.
    EXPECT_STREQ(e.GetName(nullptr, 0), ("Line_" + std::to_string(e.GetId())).c_str());
    EXPECT_STREQ(e.SetName("Wall axis"), "Wall axis");
    EXPECT_STREQ(e.GetName(nullptr, 0), "Wall axis");
    char small[5];
    EXPECT_EQ(e.GetName(small, sizeof small), small);
    // Five bytes hold four characters and the terminator, so "Wall axis" is cut to "Wall" and
    // stays terminated.
    EXPECT_STREQ(small, "Wall");
    for (const char* none : {" ", "", static_cast<const char*>(nullptr)}) {
        // Names the entity again in each round, so that a null Name afterwards is the work of the
        // SetName call under test.
        e.SetName("x");
        EXPECT_EQ(e.SetName(none), nullptr);
        EXPECT_EQ(e.Name, nullptr);
    }
    char buffer[32];
    EXPECT_STREQ(e.GetName(buffer, sizeof buffer), ("Line_" + std::to_string(e.GetId())).c_str());
    // A last argument of 0 leaves out the underscore and the id.
    EXPECT_STREQ(e.GetDefaultName(buffer, sizeof buffer, 0), "Line");
    EXPECT_STREQ(e.GetNameAlias(nullptr, 0), e.GetName(nullptr, 0));
}

TEST_F(EntDataTest, ReferencesAreASetOfIndexAndRole) {
    PlainEntity e;
    const int32_t idx[3] = {0, 2, 4};
    e.SetRefs(3, idx, 1);
    ASSERT_EQ(e.NumRefs, 3);
    // All references set by one SetRefs call get the same role, here 1.
    EXPECT_EQ(e.Refs[2].index, 4);
    EXPECT_EQ(e.Refs[2].role, 1);
    e.AddRef(2, 1);  // present
    EXPECT_EQ(e.NumRefs, 3);
    e.AddRef(2, 2);  // another role
    EXPECT_EQ(e.NumRefs, 4);
    e.RemoveRef(0, 1);
    ASSERT_EQ(e.NumRefs, 3);
    // Removal closes the gap and keeps the order: indices 0, 2, 4 with role 1 and then 2 with role
    // 2 become 2, 4, 2.
    EXPECT_EQ(e.Refs[0].index, 2);
    e.RemoveRef(9, 1);  // absent
    EXPECT_EQ(e.NumRefs, 3);
    e.RemoveRef(2, 1);
    e.RemoveRef(4, 1);
    e.RemoveRef(2, 2);
    EXPECT_EQ(e.NumRefs, 0);
    // Removing the last reference also drops the array, so the entity returns to the state it has
    // without references.
    EXPECT_EQ(e.Refs, nullptr);
    e.SetRefs(0, nullptr, 1);
    EXPECT_EQ(e.Refs, nullptr);
}

TEST_F(EntDataTest, MiscDataGrowsOnlyWhenTooSmall) {
    PlainEntity e;
    e.EnsureMiscData(0);
    EXPECT_EQ(e.MiscData, nullptr);
    e.EnsureMiscData(8);
    uint8_t* block = e.MiscData;
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(e.MiscSize, 8);
    e.EnsureMiscData(4);
    // A request for 4 bytes fits into the 8 present, so both block and size stay; the size does
    // not shrink to the request.
    EXPECT_EQ(e.MiscData, block);
    EXPECT_EQ(e.MiscSize, 8);
    e.EnsureMiscData(12);
    EXPECT_EQ(e.MiscSize, 12);
}

TEST_F(EntDataTest, CopyAttributesTakesDisplayAttributes) {
    PlainEntity source(QEN_LINE, 3), line(QEN_LINE, 1), point(QEN_POINT, 0);
    source.AuxByte = 7;
    source.Header.displayQuality = 4;
    source.Header.shown = 0;
    source.Header.layer = 12;
    source.Header.displayFlags = 1;
    source.Header.lineStyle.SetColor(RGB8(1, 2, 3));
    source.Header.lineStyle.SetArrowStart(5);
    point.Header.lineStyle.SetArrowStart(9);  // a point's symbol style
    EntData::CopyAttributes(&source, &line);
    EntData::CopyAttributes(&source, &point);
    // A null source must leave the target alone; the checks below still expect what the first call
    // copied.
    EntData::CopyAttributes(nullptr, &line);
    // The line takes subtype 3 and arrow start 5 from the source line, while the point keeps its
    // own 0 and 9. The attributes checked in the loop reach both targets.
    EXPECT_EQ(line.IsSubType(255), 3);
    EXPECT_EQ(point.IsSubType(255), 0);
    for (EntData* e : {static_cast<EntData*>(&line), static_cast<EntData*>(&point)}) {
        EXPECT_EQ(e->AuxByte, 7);
        EXPECT_EQ(e->Header.displayQuality, 4);
        EXPECT_EQ(e->Header.shown, 0);
        EXPECT_EQ(e->Header.layer, 12);
        EXPECT_EQ(e->Header.displayFlags, 1);
        EXPECT_TRUE(e->Header.lineStyle.GetColor().Equals(RGB8(1, 2, 3)));
    }
    EXPECT_EQ(line.Header.lineStyle.GetArrowStart(), 5);
    EXPECT_EQ(point.Header.lineStyle.GetArrowStart(), 9);
}

TEST_F(EntDataTest, SlotsWithFixedBaseAnswers) {
    zdtest::LogCapture log;
    PlainEntity e;
    EXPECT_EQ(e.ReservedSlot2(), 4);
    EXPECT_EQ(e.ReservedSlot3(), 0);
    EXPECT_EQ(e.GetHoverCursor(), 20);
    EXPECT_EQ(e.SetSizeMode(3), 1);
    EXPECT_EQ(e.ClearCache(nullptr), 0);
    EXPECT_EQ(e.CloneTransformed(nullptr), nullptr);
    EXPECT_EQ(e.UndoAction(1, 0), 0);
    EXPECT_EQ(e.GetFaceList(), nullptr);
    // GetFaceList is the only one of these calls that logs; a single record shows that the others
    // stayed silent.
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_NE(log.records[0].text.find("Calling GetFaceList from EntData"), std::string::npos);
    for (int16_t q : {0, 5, 3}) {
        e.SetDisplayQuality(q);
        EXPECT_EQ(e.Header.displayQuality, q);
    }
    // Values outside 0 to 5 fall back to 2, the quality a new entity has. The loop above ends with
    // 3, so the 2 after the first round is not left over.
    for (int16_t q : {6, -1}) {
        e.SetDisplayQuality(q);
        EXPECT_EQ(e.Header.displayQuality, 2);
    }
    e.SetPen(RGB8(4, 5, 6));
    EXPECT_TRUE(e.Header.lineStyle.GetColor().Equals(RGB8(4, 5, 6)));
    const RGB8 c(7, 8, 9);
    e.SetPenRecord(&c);
    EXPECT_TRUE(e.Header.lineStyle.GetColor().Equals(c));
}

TEST_F(EntDataTest, ChangedRebuildsBoundsMarksDependantsAndClearsItsMark) {
    PlainEntity parent, child;
    const Pt3D pts[2] = {{0, 0, 0}, {2, 3, 0}};
    parent.AssignPts(pts, 2);
    LinkMgr::AddLink(&parent, &child, 11, 0, 1);
    // Changed on the first entity of the link marks the second one, but leaves the changed entity
    // itself unmarked.
    EXPECT_EQ(parent.Changed(), 1);
    EXPECT_EQ(parent.IsDirty(255), 0);
    EXPECT_EQ(child.IsDirty(255), 1);
    ASSERT_NE(parent.Extents, nullptr);
    EXPECT_EQ(parent.Extents->modelMax.y, 3.0);
    // An entity that carries the mark has marked its dependants already; Changed clears it.
    parent.SetDirty(1);
    // Takes away the mark from the first Changed; otherwise the last check could not show that the
    // second call left the child alone.
    child.SetDirty(0);
    parent.Changed();
    EXPECT_EQ(parent.IsDirty(255), 0);
    EXPECT_EQ(child.IsDirty(255), 0);
}

// Keeps the entities the document says were rebuilt, while installed.
struct RebuiltEntities : DocumentEvents {
    // DocEvents_Install answers the listener it replaces, and the destructor puts that one back.
    // Nested instances must therefore end in reverse order of creation, as scoped objects do.
    RebuiltEntities() : before(DocEvents_Install(this)) {}
    ~RebuiltEntities() override { DocEvents_Install(before); }
    void EntityRebuilt(EntData* entity) override { entities.push_back(entity); }
    DocumentEvents* before;
    std::vector<EntData*> entities;
};

TEST_F(EntDataTest, ChangedTellsTheInterfaceTheEntityWasRebuilt) {
    PlainEntity e;
    const Pt3D pts[2] = {{0, 0, 0}, {1, 1, 0}};
    e.AssignPts(pts, 2);
    EXPECT_EQ(e.Changed(), 1);  // nobody listening: nothing else happens
    // Declared after e, so it is uninstalled before e is destroyed.
    RebuiltEntities rebuilt;
    EXPECT_EQ(e.Changed(), 1);
    ASSERT_EQ(rebuilt.entities.size(), 1u);
    EXPECT_EQ(rebuilt.entities[0], &e);
}

TEST_F(EntDataTest, TransformMovesReferencedPointsOrAll) {
    Matrix3D move;
    move.Translate(10, 0, 0);
    PlainEntity e;
    const Pt3D pts[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};

    // Mode 1 without references transforms every point.
    e.AssignPts(pts, 3);
    e.Transform(XFORM_REFS_ONLY, &move);
    EXPECT_EQ(e.Pts[0].x, 10.0);
    EXPECT_EQ(e.Pts[2].x, 12.0);
    // Transform calls Changed itself, once for the whole move, so callers need not do it.
    EXPECT_EQ(e.changedCalls, 1);

    // Mode 1 with references moves only those (indices beyond the points are skipped).
    e.AssignPts(pts, 3);
    const int32_t idx[2] = {1, 7};
    e.SetRefs(2, idx, 1);
    e.Transform(XFORM_REFS_ONLY, &move);
    // With references 1 and 7 only point 1 moves, from 1 to 11; points 0 and 2 keep their
    // coordinates.
    EXPECT_EQ(e.Pts[0].x, 0.0);
    EXPECT_EQ(e.Pts[1].x, 11.0);
    EXPECT_EQ(e.Pts[2].x, 2.0);

    // Mode 2 transforms every point and marks the dependants again; mode 3 does not.
    PlainEntity child;
    LinkMgr::AddLink(&e, &child, 11, 0, 1);
    e.Transform(XFORM_ALL_POINTS, &move);
    // The references set above are still there, yet mode 2 ignores them: point 0 now goes from 0
    // to 10.
    EXPECT_EQ(e.Pts[0].x, 10.0);
    EXPECT_EQ(child.IsDirty(255), 1);
    EXPECT_EQ(e.Transform(XFORM_ALL_POINTS, nullptr), 0);
}

TEST_F(EntDataTest, DetachLinksOfAModelEntityCutsEverything) {
    PlainEntity parent, e, child;
    LinkMgr::AddLink(&parent, &e, 11, 0, 1);
    LinkMgr::AddLink(&e, &child, 9, 0, 2);
    EXPECT_EQ(e.DetachLinks(0, 0), 1);
    EXPECT_EQ(e.Links, nullptr);
    // Links are recorded at both ends, so detaching e must also empty the lists of its parent and
    // its child.
    EXPECT_EQ(parent.Links, nullptr);
    EXPECT_EQ(child.Links, nullptr);
}

TEST_F(EntDataTest, DetachLinksKeepsADrawingViewEntityOnItsView) {
    PlainEntity view(QEN_DRAWINGVIEW, 0);
    PlainEntity input, e, viewChild, modelChild;
    // This header id separates the two cases: e and viewChild belong to the view, while input and
    // modelChild keep 0.
    e.Header.drawingViewId = view.GetId();
    viewChild.Header.drawingViewId = view.GetId();
    LinkMgr::AddLink(&view, &e, LINK_AUXVIEW_CHILD, 0, 1);
    LinkMgr::AddLink(&input, &e, 11, 0, 1);
    LinkMgr::AddLink(&e, &viewChild, 11, 0, 1);
    LinkMgr::AddLink(&e, &modelChild, 11, 0, 1);
    e.DetachLinks(0, 0);

    // One link left: kind 93 from its view.
    ASSERT_NE(e.Links, nullptr);
    EXPECT_EQ(e.Links->next, nullptr);
    // The entity was tied to the view by LINK_AUXVIEW_CHILD; detaching leaves it tied by this
    // other kind instead.
    EXPECT_EQ(e.Links->kind, LINK_AUXVIEW_VIEWDEPEND);
    EXPECT_EQ(e.Links->other, &view);
    // The view's own child moves over to the view.
    ASSERT_NE(viewChild.Links, nullptr);
    EXPECT_EQ(viewChild.Links->next, nullptr);
    EXPECT_EQ(viewChild.Links->kind, LINK_AUXVIEW_VIEWDEPEND);
    EXPECT_EQ(viewChild.Links->other, &view);
    // A child outside the view is not handed over and ends up without links, as does the input.
    EXPECT_EQ(modelChild.Links, nullptr);
    EXPECT_EQ(input.Links, nullptr);
}

TEST_F(EntDataTest, SetLayerToAHiddenLayerDeselects) {
    MakeDocument();
    const auto hidden = static_cast<int16_t>(DocLayers()->AddLayer("Hidden", 0));
    const auto shown = static_cast<int16_t>(DocLayers()->AddLayer("Shown", 0));
    DocLayers()->SetVisible(static_cast<uint16_t>(hidden), false);
    PlainEntity e;
    const int16_t initial = e.GetLayer();
    gSelect->SelectEntity(&e);
    // SetLayer answers the layer the entity leaves, so each call here answers the value set before
    // it.
    EXPECT_EQ(e.SetLayer(shown, &e), initial);
    EXPECT_EQ(e.IsHighlighted(255), 1);
    EXPECT_EQ(e.SetLayer(hidden, &e), shown);
    EXPECT_EQ(e.GetLayer(), hidden);
    // The move to a hidden layer must clear both the highlight byte and the selection, or an
    // entity nobody sees would stay selected.
    EXPECT_EQ(e.IsHighlighted(255), 0);
    EXPECT_EQ(gSelect->GetCount(), 0);
}

TEST_F(EntDataTest, DestructionCutsLinksOfThePartners) {
    PlainEntity parent;
    {
        PlainEntity child;
        // Gives the child points, a name, misc data and a link, so that its destructor at the end
        // of the block has each of them to release.
        child.AssignPts(nullptr, 2);
        child.SetName("temp");
        child.EnsureMiscData(4);
        LinkMgr::AddLink(&parent, &child, 11, 0, 1);
        ASSERT_NE(parent.Links, nullptr);
    }
    EXPECT_EQ(parent.Links, nullptr);
}

} // namespace
