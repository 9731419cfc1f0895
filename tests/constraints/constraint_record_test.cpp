// Constraint records: their stored record, the constraint lists of a linked entity and their
// deletion (with undo), the fixed answers of the entity's operations, and the constraint colours.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/qen_list.h"
#include "constraints/constraint_record.h"
#include "document/active_view.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "math/matrix3d.h"

namespace {

using zdtest::Bytes;
using zdtest::EntityTest;
using zdtest::PlainEntity;

// Packs the low 32 bits of n with the high byte first, so 212 becomes 00 00 00 D4. The braces
// build the string from a list of characters, which keeps the zero bytes that a C string would
// stop at.
std::string Long(size_t n) {
    return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
}

// A feature reference record with the id 5 and everything else 0.
std::string FeatureRefBytes() { return Bytes("0001") + std::string(96 + 8 + 8 + 4, '\0') + Bytes("00000005 00000000"); }

// A horizontal record (kind 28): values 1.5, 0, -2; point (1, 2, 3); status 1; ids 7, 0, 0, 8;
// aux 9; no first feature reference, a second one (id 5).
std::string HorizontalRecord(const std::string& presence, const std::string& refs) {
    // The fixed part is 74 bytes: version and kind 4, six doubles 48, status 2, five 32-bit
    // numbers 20. Two 32-bit presence words follow, and after them one reference record for each
    // nonzero word. The caller has to keep `presence` and `refs` in step, or gets a damaged
    // record.
    const std::string body = Bytes("0001 001C 3FF8000000000000 0000000000000000 C000000000000000"
                                   "3FF0000000000000 4000000000000000 4008000000000000 0001"
                                   "00000007 00000000 00000000 00000008 00000009") +
                             Bytes(presence) + refs;
    // The length counts its own four bytes. With one reference the body is 74 + 8 + 126 = 208
    // bytes, so the prefix says 212.
    return Long(body.size() + 4) + body;
}

// The tests of this fixture run with a document already made, because several of them reach for
// its entities, its undo lists or its layers.
class ConstraintRecords : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
};

TEST_F(ConstraintRecords, ARecordRoundTripsWithPresenceWordsWhereReferencesAre) {
    // Only the second presence word is set, so the reader has to leave slot 0 null and put the
    // single reference that follows into slot 1.
    const std::string fixture = HorizontalRecord("00000000 00000001", FeatureRefBytes());
    DCMClass record;
    Read(STRM_BINARY_DOCUMENT, fixture, [&](DocumentStream* s) {
        EXPECT_EQ(record.ReadData(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
    });
    EXPECT_EQ(record.kind, DCM_KIND_HORIZONTAL);
    EXPECT_EQ(record.values[0], 1.5);
    EXPECT_EQ(record.values[2], -2.0);
    EXPECT_EQ(record.point.z, 3.0);
    EXPECT_EQ(record.refIds[3], 8);
    EXPECT_EQ(record.aux, 9);
    EXPECT_EQ(record.featureRefs[0], nullptr);
    ASSERT_NE(record.featureRefs[1], nullptr);
    EXPECT_EQ(record.featureRefs[1]->id, 5);
    const std::string back = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        EXPECT_EQ(record.WriteData(s, STRM_BINARY_DOCUMENT, 9), ENT_RECORD_DONE);
    });
    // Comparing whole byte strings also covers what the field checks above leave out: the length
    // prefix, the zero fields and the two presence words.
    EXPECT_EQ(back, fixture);
    // The text form reads back to the same record.
    const std::string text = Write(STRM_ASCII_DOCUMENT, [&](DocumentStream* s) { record.WriteData(s, STRM_ASCII_DOCUMENT, 9); });
    DCMClass again;
    // The text form has no fixture to compare with, so it is checked by reading it into a second,
    // empty record.
    Read(STRM_ASCII_DOCUMENT, text, [&](DocumentStream* s) {
        EXPECT_EQ(again.ReadData(s, STRM_ASCII_DOCUMENT), ENT_RECORD_DONE);
    });
    EXPECT_EQ(again.kind, record.kind);
    EXPECT_EQ(again.point.y, 2.0);
    ASSERT_NE(again.featureRefs[1], nullptr);
    // The references themselves are compared, not the pointers: each record holds an object of its
    // own.
    EXPECT_TRUE(*again.featureRefs[1] == *record.featureRefs[1]);
}

TEST_F(ConstraintRecords, DamagedRecordsAreRefused) {
    // In the first case the prefix agrees with the bytes, so the refusal comes from the second
    // reference finding no bytes left. The second case keeps the prefix 212 but ends after 60
    // bytes, in the middle of the first of the ids. The third is complete and well formed, so the
    // stream type alone has it dropped.
    struct Case {
        const char* what;
        std::string bytes;
        uint8_t type;
    } cases[] = {
        // Both words announce a reference, the block holds one.
        {"reference missing", HorizontalRecord("00000001 00000001", FeatureRefBytes()), STRM_BINARY_DOCUMENT},
        {"cut short", HorizontalRecord("00000000 00000001", FeatureRefBytes()).substr(0, 60), STRM_BINARY_DOCUMENT},
        {"raw stream", HorizontalRecord("00000000 00000000", ""), STRM_RAW_BINARY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DCMClass record;
        Read(c.type, c.bytes, [&](DocumentStream* s) { EXPECT_EQ(record.ReadData(s, c.type), ENT_RECORD_DROP); });
    }
}

TEST_F(ConstraintRecords, LinkedRecordsAreCollectedByKind) {
    PlainEntity line(QEN_LINE, 1);
    DCMClass horizontal(DCM_KIND_HORIZONTAL), vertical(29), gone(DCM_KIND_HORIZONTAL);
    // The record is marked deleted before it is linked. The link stands all the same, and the
    // collecting call has to look at the mark itself.
    gone.SetDeleted(2);
    for (DCMClass* r : {&horizontal, &vertical, &gone})
        LinkMgr::AddLink(&line, r, LINK_CONSTRAINTS, 0, 1);
    // The expected vectors follow the order in which the links were added, since the comparison
    // below is of sequences and not of sets. Kind 23 matches no linked record, so even with
    // deleted ones included the list stays empty.
    struct Case {
        int16_t kind, unique, includeDeleted;
        std::vector<EntData*> expected;
    } cases[] = {
        {DCM_KIND_ANY, 0, 0, {&horizontal, &vertical}},
        {DCM_KIND_HORIZONTAL, 0, 0, {&horizontal}},
        {DCM_KIND_HORIZONTAL, 0, 1, {&horizontal, &gone}},
        {DCM_KIND_ANY, 0, 1, {&horizontal, &vertical, &gone}},
        {23, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.includeDeleted);
        // A new list for each case, because collecting appends to what the list already holds.
        qenList list;
        Constraints_CollectForEntity(&line, c.kind, &list, c.unique, c.includeDeleted);
        std::vector<EntData*> got;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            got.push_back(static_cast<EntData*>(list.GetItem(i)));
        EXPECT_EQ(got, c.expected);
    }
    // Unique leaves out what the list holds already.
    qenList list;
    // With vertical in the list beforehand, collecting adds horizontal alone: 1 + 1 = 2. Without
    // the unique flag vertical would come in twice and the count would be 3.
    list.Append(&vertical);
    Constraints_CollectForEntity(&line, DCM_KIND_ANY, &list, 1, 0);
    EXPECT_EQ(list.GetCount(), 2);
    // The line and the records are local objects, so their links are taken off before they go out
    // of scope. That includes the link of the deleted one.
    for (DCMClass* r : {&horizontal, &vertical, &gone})
        LinkMgr::Unlink(&line, r);
}

TEST_F(ConstraintRecords, DeletingInUndoModeDeletesAndUndoBringsThemBack) {
    auto* line = new PlainEntity(QEN_LINE, 1);
    auto* a = new DCMClass(DCM_KIND_HORIZONTAL);
    auto* b = new DCMClass(29);
    for (EntData* e : {static_cast<EntData*>(line), static_cast<EntData*>(a), static_cast<EntData*>(b)})
        DocEntities()->Add(e);
    LinkMgr::AddLink(line, a, LINK_CONSTRAINTS, 0, 1);
    LinkMgr::AddLink(line, b, LINK_CONSTRAINTS, 0, 1);
    // Mode 0 runs first and leaves both records deleted, since undo does not bring them back. That
    // is why each pass starts by clearing the marks.
    for (int16_t undoMode : {0, 1}) {
        SCOPED_TRACE(undoMode);
        a->SetDeleted(0);
        b->SetDeleted(0);
        DocUndo()->InitList("Corner", 1);
        Constraints_DeleteForEntity(line, undoMode);
        DocUndo()->CloseList();
        // The mask 255 asks for a deletion mark of whatever value, so this check holds for both
        // modes.
        EXPECT_NE(a->IsDeleted(255), 0);
        EXPECT_NE(b->IsDeleted(255), 0);
        DocUndo()->PerformUndo(0);
        EXPECT_EQ(a->IsDeleted(255) == 0, undoMode == 1) << "only recorded deletions come back";
    }
    // Of one kind, and with the entity they constrain.
    a->SetDeleted(0);
    b->SetDeleted(0);
    // Only kind 29 is asked for, so b gets the mark 2 and a, of another kind, stays live.
    Constraints_DeleteOfKind(line, 29, 0);
    EXPECT_EQ(a->IsDeleted(255), 0);
    EXPECT_EQ(b->IsDeleted(255), 2);
    // Reviving b means that the next call has to delete both records itself; otherwise the mark
    // left from the call before would satisfy the check.
    b->SetDeleted(0);
    EXPECT_EQ(Constraints_DeleteWithEntity(line, 2, 0), 1);
    EXPECT_EQ(a->IsDeleted(255), 2);
    EXPECT_EQ(b->IsDeleted(255), 2);
}

TEST_F(ConstraintRecords, DefaultNamesComeFromTheKind) {
    DCMClass r24(24), r26(26), r12(12), r28(DCM_KIND_HORIZONTAL);
    char buffer[64];
    EXPECT_STREQ(r24.GetDefaultName(buffer, sizeof buffer, 0), IStringRef(5127).Text());
    EXPECT_STREQ(r26.GetDefaultName(buffer, sizeof buffer, 0), IStringRef(5127).Text());
    EXPECT_EQ(std::string(r12.GetDefaultName(buffer, sizeof buffer, 0)), std::string(IStringRef(3609).Text()) + " 0");
    // The last argument 1 asks for the name with the record's id, joined by an underscore. The id
    // is given out at run time, so the expected text is built from the record.
    EXPECT_EQ(std::string(r28.GetDefaultName(buffer, sizeof buffer, 1)),
              std::string(IStringRef(5122).Text()) + "_" + std::to_string(r28.GetId()));
    // A short buffer is cut and terminated; without one the shared text answers.
    char tiny[4];
    // Four bytes hold three characters and the terminator, hence the first three characters of the
    // full text.
    EXPECT_EQ(std::string(r24.GetDefaultName(tiny, sizeof tiny, 0)), std::string(IStringRef(5127).Text()).substr(0, 3));
    EXPECT_STREQ(r24.GetDefaultName(nullptr, 0, 0), IStringRef(5127).Text());
}

// A view 10 units wide looking down the z axis.
class WideView : public ActiveView {
public:
    bool Exists() const override { return true; }
    // The x range of 10 gives the radius 0.02 x 10 = 0.2 expected below. The y range is 8 on
    // purpose of the check's reach: a radius taken from the height would be 0.16 and fall below
    // the lower limit.
    void ViewWindow(Pt3D* min, Pt3D* max) const override {
        *min = Pt3D(-5, -4, -100);
        *max = Pt3D(5, 4, 100);
    }
};

TEST_F(ConstraintRecords, ARecordIsNeverPickedMovedOrRebuilt) {
    WideView view;
    // The view is a local object, so the one installed before is remembered here and put back at
    // the end of the test.
    ActiveView* before = Doc_InstallActiveView(&view);
    DCMClass r(DCM_KIND_HORIZONTAL);
    const Pt3D at(1, 2, 3);
    r.AssignPts(&at, 1);
    r.values[0] = 4.0;
    EXPECT_EQ(r.HitTest(nullptr, nullptr, nullptr), 0);
    Matrix3D move;
    move.Translate(10, 0, 0);
    // Had the move been applied, the point's x would be 11 instead of 1.
    r.Transform(XFORM_ALL_POINTS, &move);
    EXPECT_EQ(r.Pts[0].x, 1.0);
    EXPECT_EQ(r.values[0], 4.0);
    EXPECT_EQ(r.Regenerate(), 1);
    // A circle of radius 0.02 x the view's width around the point, in the view's plane.
    Pt3D min(1e12, 1e12, 1e12), max(-1e12, -1e12, -1e12);
    // The box starts inside out, with min far above max, so the first point added sets all its
    // sides.
    r.GetExtents(2, &min, &max);
    // (Fifteen segments: the box's sides lie within 2.2 % of the radius.)
    for (double side : {max.x - 1.0, 1.0 - min.x, max.y - 2.0, 2.0 - min.y}) {
        EXPECT_LE(side, 0.2 + 1e-12);
        // Fifteen vertices stand 24 degrees apart, so a side of the box misses the nearest vertex
        // by 12 degrees at most, and cos 12 degrees is about 0.978.
        EXPECT_GE(side, 0.2 * 0.978);
    }
    EXPECT_EQ(min.z, 3.0);
    EXPECT_EQ(max.z, 3.0);
    // An offset record with one point keeps the box as it was.
    DCMClass offset(DCM_KIND_OFFSET);
    offset.AssignPts(&at, 1);
    Pt3D omin(1e12, 1e12, 1e12), omax(-1e12, -1e12, -1e12);
    offset.GetExtents(2, &omin, &omax);
    // The box is still inside out, which shows that nothing was added to it.
    EXPECT_EQ(omin.x, 1e12);
    Doc_InstallActiveView(before);
}

TEST_F(ConstraintRecords, ClonesCopyEveryFieldAndTheirOwnReferences) {
    DCMClass r(27);
    r.values[1] = 0.5;
    r.refIds[0] = 3;
    r.featureRefs[0] = std::make_unique<FeatureRef>();
    r.featureRefs[0]->id = 11;
    std::unique_ptr<EntData> clone(r.CloneTransformed(nullptr));
    // The cast gives null if the clone came back as another entity type, and the assertion after
    // it stops the test before the fields are read.
    auto* c = dynamic_cast<DCMClass*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, 27);
    EXPECT_EQ(c->values[1], 0.5);
    EXPECT_EQ(c->refIds[0], 3);
    ASSERT_NE(c->featureRefs[0], nullptr);
    // Both records own their reference through a unique_ptr, so a clone needs an object of its own
    // with the same contents.
    EXPECT_NE(c->featureRefs[0].get(), r.featureRefs[0].get());
    EXPECT_EQ(c->featureRefs[0]->id, 11);
    EXPECT_NE(c->GetId(), r.GetId());
}

TEST_F(ConstraintRecords, ColoursAndTheDimensionLayerMode) {
    EXPECT_EQ(DCMPrefs_GetPen(5).red, 0);
    EXPECT_EQ(DCMPrefs_GetPen(1).green, 200);
    // Setting a pen answers the colour it replaces: here blue, 0, 0, 255. The read after it shows
    // the new one.
    const RGB8 before = DCMPrefs_SetPen(2, RGB8(1, 2, 3));
    EXPECT_EQ(before.red, 0);
    EXPECT_EQ(before.green, 0);
    EXPECT_EQ(before.blue, 255);
    EXPECT_EQ(DCMPrefs_GetPen(2).blue, 3);
    EXPECT_EQ(DCMPrefs_SetPen(0, RGB8(9, 9, 9)).red, 0);
    // No sketch is edited: no layer is shown or hidden.
    const int32_t shownBefore = DocLayers()->CountLayers(0xFFFFFFFF, 1, 0);
    EXPECT_EQ(Sketch_SetDimLayerMode(1), 0);
    EXPECT_EQ(Sketch_GetDimLayerMode(), 1);
    // The call answers the mode it replaces. Going back to 0 also leaves the mode as the test
    // found it.
    EXPECT_EQ(Sketch_SetDimLayerMode(0), 1);
    EXPECT_EQ(DocLayers()->CountLayers(0xFFFFFFFF, 1, 0), shownBefore);
}

}  // namespace
