// The symbol entity: the placement of instances, their extents, moves and copies, the record
// and its damage, undo of the fields, and the guard against symbols that contain themselves.
#include "drafting/symbol_class.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/log.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "math/matrix3d.h"

namespace {

using zdtest::EntityTest;

// Counts the log records that note a symbol containing itself.
class CycleNotes : public Log::IAppender {
public:
    void SetLevel(int32_t) override {}
    // Matches on the wording of the log text, so rewording that message leaves count at 0 and
    // fails the cycle test below.
    void Append(Log::IFormatter&, const LogRecord& record) override {
        if (std::string(record.text).find("contains itself") != std::string::npos)
            ++count;
    }
    int count = 0;
};
// A sink takes a formatter next to its appender. CycleNotes reads record.text directly, so this
// one writes nothing.
class NullFormatter : public Log::IFormatter {
public:
    void Format(std::ostream&, const LogRecord&) override {}
};
using zdtest::PlainEntity;

// Each test starts with a fresh document, made after the base set-up; the helpers put their
// entities into that document's list.
class SymbolTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // A definition with base point `base` holding one two-point member from a to b.
    SymbolClass* Definition(const Pt3D& base, const Pt3D& a, const Pt3D& b, const char* name) {
        // Failures here are reported with EXPECT because gtest's ASSERT macros need a function
        // that returns void. A failed creation therefore carries on with a null d.
        SymbolClass* d = nullptr;
        EXPECT_EQ(SymbolClass_CreateDefinition(&d, base, name), 1);
        auto* member = new PlainEntity(QEN_LINE, 1);
        const Pt3D pts[2] = {a, b};
        member->AssignPts(pts, 2);
        DocEntities()->Add(member);
        // The link, not the place in the document's list, makes the line a member of d. Without it
        // the definition would measure as empty.
        LinkMgr::AddLink(member, d, LINK_SYMBOL, 0, 3);
        return d;
    }
    // The number of points picks the kind of placement: with one point the angle in degrees turns
    // the instance, with two the direction between them does.
    SymbolClass* Place(SymbolClass* d, std::vector<Pt3D> pts, uint8_t mirror = 0, double angle = 0) {
        const double scale[3] = {1, 1, 1};
        const double rotation[3] = {0, 0, angle};
        SymbolClass* s = SymbolClass_NewInstance(d, static_cast<int32_t>(pts.size()), pts.data(),
                                                 mirror, scale, rotation);
        DocEntities()->Add(s);
        // The matrices are derived from points, angle, mirror and scale. Changed rebuilds them, so
        // it has to run before a test maps anything through the instance.
        s->Changed();
        return s;
    }
    // Goes from definition coordinates to document coordinates; the base point is taken off inside
    // the matrix, so callers pass raw definition points.
    static Pt3D Map(const SymbolClass* s, const Pt3D& p) { return TransformPoint(&p, &s->transform); }
};

// An absolute tolerance is needed because the turns go through sines and cosines, which do not
// give exact zeros at 90 degrees.
void ExpectNear(const Pt3D& a, const Pt3D& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

TEST_F(SymbolTest, PlacementTakesTheBasePointToTheInsertionPointTurnedAndMirrored) {
    SymbolClass* d = Definition(Pt3D(10, 0, 0), Pt3D(10, 0, 0), Pt3D(12, 0, 0), "Bolt");
    struct Case {
        const char* what;
        std::vector<Pt3D> points;
        uint8_t mirror;
        double angle;
        Pt3D from, to;  // a definition point and where it lands
    };
    // The order is base point off, flip, turn, insertion point on. For "mirror 2 then turned",
    // (10,3) less the base (10,0) is (0,3), the flip gives (0,-3) and the quarter turn (3,0);
    // turning first would end at (-3,0). The two-point cases also show that the distance between
    // the points does not scale: they lie 4 apart in the first, yet an offset of 2 stays 2 and
    // lands at x = 7.
    const Case cases[] = {
        {"base point at the origin", {Pt3D(0, 0, 0)}, 0, 0, Pt3D(10, 0, 0), Pt3D(0, 0, 0)},
        {"moved along", {Pt3D(0, 0, 0)}, 0, 0, Pt3D(12, 0, 0), Pt3D(2, 0, 0)},
        {"a quarter turn", {Pt3D(0, 0, 0)}, 0, 90, Pt3D(12, 0, 0), Pt3D(0, 2, 0)},
        {"mirror 2 flips y before the turn", {Pt3D(0, 0, 0)}, 2, 0, Pt3D(10, 3, 0), Pt3D(0, -3, 0)},
        {"mirror 3 as 2", {Pt3D(0, 0, 0)}, 3, 0, Pt3D(10, 3, 0), Pt3D(0, -3, 0)},
        {"mirror 2 then turned", {Pt3D(0, 0, 0)}, 2, 90, Pt3D(10, 3, 0), Pt3D(3, 0, 0)},
        {"two points along x: no turn whatever the angle", {Pt3D(5, 5, 0), Pt3D(9, 5, 0)}, 0, 45,
         Pt3D(12, 0, 0), Pt3D(7, 5, 0)},
        {"two points along y: a quarter turn", {Pt3D(5, 5, 0), Pt3D(5, 9, 0)}, 0, 0,
         Pt3D(12, 0, 0), Pt3D(5, 7, 0)},
        {"two points backwards: a half turn", {Pt3D(0, 0, 0), Pt3D(-1, 0, 0)}, 0, 0,
         Pt3D(12, 0, 0), Pt3D(-2, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SymbolClass* s = Place(d, c.points, c.mirror, c.angle);
        ExpectNear(Map(s, c.from), c.to);
        // The inverse is stored next to the forward matrix, so it is checked in every case; a
        // change that rebuilds only one of them fails here.
        const Pt3D back = TransformPoint(&c.to, &s->inverseTransform);
        ExpectNear(back, c.from);
    }
}

TEST_F(SymbolTest, ExtentsAreTheMembersThroughThePlacementOrTheInsertionPoint) {
    SymbolClass* d = Definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(4, 2, 0), "Box");
    SymbolClass* s = Place(d, {Pt3D(10, 0, 0)}, 0, 90);
    Pt3D lo, hi;
    // The member runs from (0,0) to (4,2). A quarter turn takes its far end to (-2,4) and the
    // insertion point moves that to (8,4), hence the box from (8,0) to (10,4).
    s->GetExtents(2, &lo, &hi);
    ExpectNear(lo, Pt3D(8, 0, 0));
    ExpectNear(hi, Pt3D(10, 4, 0));

    SymbolClass* empty = nullptr;
    SymbolClass_CreateDefinition(&empty, Pt3D(1, 1, 0), "Empty");
    // With no members the box shrinks to the insertion point. The base point (1,1,0) must not show
    // in it.
    SymbolClass* e = Place(empty, {Pt3D(3, 4, 5)});
    e->GetExtents(2, &lo, &hi);
    ExpectNear(lo, Pt3D(3, 4, 5));
    ExpectNear(hi, Pt3D(3, 4, 5));
    // A deleted member measures nothing.
    d->Members()[0]->SetDeleted(2);
    // Changed is not called after the deletion, so the extents must follow the state of the
    // members by themselves. The low corner goes from x = 8 back to the insertion point at x = 10.
    s->GetExtents(2, &lo, &hi);
    ExpectNear(lo, Pt3D(10, 0, 0));
}

TEST_F(SymbolTest, MovingThePointsOfATwoPointInstance) {
    SymbolClass* d = Definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(2, 0, 0), "Arrow");
    SymbolClass* s = Place(d, {Pt3D(0, 0, 0), Pt3D(5, 0, 0)});
    Matrix3D move;
    move.Translate(1, 1, 0);
    // Only the insertion point picked: the direction point comes along, no turn.
    s->SetRefs(1, std::vector<int32_t>{0}.data(), 0);
    // The move applies to the picked points, yet point 1 must keep its offset of (5,0) from the
    // insertion point. Left behind at (5,0) it would tilt the arrow, since the direction is read
    // from the two points.
    s->Transform(XFORM_REFS_ONLY, &move);
    ExpectNear(s->RefPts(1), Pt3D(6, 1, 0));
    ExpectNear(Map(s, Pt3D(2, 0, 0)), Pt3D(3, 1, 0));
    // Only the direction point: the instance turns about its insertion point.
    s->SetRefs(1, std::vector<int32_t>{1}.data(), 0);
    Matrix3D up;
    up.Translate(-5, 4, 0);
    // The direction point goes from (6,1) to (1,5), straight above the insertion point (1,1), so
    // the arrow now points along y. The distance drops from 5 to 4 while the arrow keeps its
    // length of 2 and ends at (1,3).
    s->Transform(XFORM_REFS_ONLY, &up);
    ExpectNear(s->RefPts(0), Pt3D(1, 1, 0));
    ExpectNear(Map(s, Pt3D(2, 0, 0)), Pt3D(1, 3, 0));
}

TEST_F(SymbolTest, AWholeMatrixTurnsMirrorsAndScalesAOnePointInstance) {
    SymbolClass* d = Definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(2, 1, 0), "Flag");
    Matrix3D turn, mirror, grow;
    const Pt3D centre(5, 5, 0);
    MakeAxisRotation(&centre, Pt3D(0, 0, 1), 90, &turn);
    MakeMirror(Pt3D(1, 0, 0), &mirror);  // in the plane x = 0
    grow.Scale(3, 3, 3);
    struct Case {
        const char* what;
        const Matrix3D* m;
        uint8_t mirrorBefore;
        double angleBefore;
    };
    // The second mirror case starts out flipped, so the two flips must cancel into a plain turn.
    // The tip (2,1) is placed at (3,1) and mirrored to (-3,1), while the insertion point goes to
    // (-1,2). The offset is then (-2,-1), a half turn of (2,1).
    const Case cases[] = {
        {"a quarter turn about a point", &turn, 0, 30},
        {"mirrored", &mirror, 0, 30},
        {"mirrored again", &mirror, 2, 0},
        {"scaled", &grow, 0, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SymbolClass* s = Place(d, {Pt3D(1, 2, 0)}, c.mirrorBefore, c.angleBefore);
        // Both tips have a y other than zero. Points on the x axis would not be moved by the y
        // flip of mirror 2, and a lost flip could pass unseen.
        const Pt3D tips[2] = {Pt3D(2, 1, 0), Pt3D(0, 1, 0)};
        Pt3D expected[2];
        // The expected places are worked out before Transform runs, because it changes the matrix
        // that Map reads.
        for (int i = 0; i < 2; ++i) {
            const Pt3D placed = Map(s, tips[i]);
            expected[i] = TransformPoint(&placed, c.m);
        }
        // The clone is taken while s still has its old placement. Taken after Transform, it would
        // carry the matrix twice.
        auto* copy = dynamic_cast<SymbolClass*>(s->CloneTransformed(c.m));
        ASSERT_NE(copy, nullptr);
        s->Transform(XFORM_ALL_POINTS, c.m);
        copy->Changed();  // rebuilt from its own fields
        for (int i = 0; i < 2; ++i) {
            ExpectNear(Map(s, tips[i]), expected[i]);
            ExpectNear(Map(copy, tips[i]), expected[i]);
        }
        // The copy belongs to the test, but it is linked to the definition. The link goes first so
        // that d is not left tied to a deleted entity for the next case.
        LinkMgr::UnlinkEntity(copy, 0, 0);
        delete copy;
    }
}

TEST_F(SymbolTest, CopiesFollowTheMatrixExceptIntoTheClipboardList) {
    SymbolClass* d = Definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(2, 0, 0), "Tag");
    SymbolClass* s = Place(d, {Pt3D(1, 0, 0)});
    Matrix3D move;
    move.Translate(0, 5, 0);
    auto* copy = dynamic_cast<SymbolClass*>(s->CloneTransformed(&move));
    ASSERT_NE(copy, nullptr);
    SymbolClass* of = nullptr;
    // The copy must be linked to the same definition as its source, not merely look like it; the
    // instance count of 2 below rests on that link.
    EXPECT_TRUE(SymbolClass::GetInstanceOf(copy, &of));
    EXPECT_EQ(of, d);
    EXPECT_NE(copy->GetId(), s->GetId());
    ExpectNear(Map(copy, Pt3D(2, 0, 0)), Pt3D(3, 5, 0));
    EXPECT_EQ(CountSymbolInstances(d), 2);
    LinkMgr::UnlinkEntity(copy, 0, 0);
    delete copy;
    // No copy of a definition, and none while the clipboard list is the current list.
    EXPECT_EQ(d->CloneTransformed(&move), nullptr);
    // The list lives on the stack, so the document may point to it only until the old list is put
    // back below.
    EntListClass clipboard;
    clipboard.isClipboard = true;
    EntListClass* documentList = gDocument->entities;
    gDocument->entities = &clipboard;
    // EXPECT and not ASSERT: an early return would leave the document with a pointer to a dead
    // local list.
    EXPECT_EQ(s->CloneTransformed(&move), nullptr);
    gDocument->entities = documentList;
}

TEST_F(SymbolTest, QueriesOverTheDocumentsDefinitions) {
    SymbolClass* a = Definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), "A");
    SymbolClass* b = nullptr;
    SymbolClass_CreateDefinition(&b, Pt3D(0, 0, 0), nullptr);
    EXPECT_STRNE(b->SymbolName(), "");  // the default name of a new definition
    Place(a, {Pt3D(0, 0, 0)});
    Place(a, {Pt3D(1, 0, 0)});
    EXPECT_EQ(CountSymbolDefinitions(), 2);
    // Indexes follow the order of creation here, so 0 is A.
    SetCurrentSymbolIndex(0);
    SymbolClass* current = nullptr;
    ASSERT_EQ(GetCurrentSymbolDefinition(&current), 1);
    EXPECT_EQ(current, a);
    char name[80], count[16];
    ASSERT_EQ(GetSymbolDefinitionInfo(0, name, sizeof name, count, sizeof count), 1);
    EXPECT_STREQ(name, "A");
    // The count comes as text with two trailing spaces, and they are part of what is compared.
    EXPECT_STREQ(count, "2  ");
    // Two definitions have indexes 0 and 1, so 2 is the first one out of range and gives 0.
    EXPECT_EQ(GetSymbolDefinitionInfo(2, name, sizeof name, count, sizeof count), 0);
    EXPECT_EQ(FindSymbolDefinitionInDocument("A"), a);
    EXPECT_EQ(FindSymbolDefinitionInDocument("a"), nullptr);
    a->SetDeleted(2);
    EXPECT_EQ(CountSymbolDefinitions(), 1);
    EXPECT_EQ(FindSymbolDefinitionInDocument("A"), a);  // deleted ones are found by name
    // A current index past the end is accepted when set and shows only on the query, which returns
    // 0 and also clears the caller's pointer, here still set to a.
    SetCurrentSymbolIndex(5);
    EXPECT_EQ(GetCurrentSymbolDefinition(&current), 0);
    EXPECT_EQ(current, nullptr);
    // Names longer than the field are cut.
    const std::string longName(120, 'n');
    SymbolClass* c = nullptr;
    SymbolClass_CreateDefinition(&c, Pt3D(0, 0, 0), longName.c_str());
    // The field holds 80 bytes, one of them for the terminator, which leaves 79 letters of the
    // 120.
    EXPECT_EQ(std::string(c->SymbolName()), longName.substr(0, 79));
}

TEST_F(SymbolTest, AnInstanceIsNamedAfterItsDefinition) {
    SymbolClass* d = Definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), "Valve");
    SymbolClass* s = Place(d, {Pt3D(0, 0, 0)});
    char text[64];
    EXPECT_STREQ(s->GetDefaultName(text, sizeof text, 0), "Valve");
    EXPECT_EQ(std::string(s->GetDefaultName(text, sizeof text, 1)),
              "Valve_" + std::to_string(s->GetId()));
    // The size counts the terminator: a buffer of 4 takes three letters.
    EXPECT_STREQ(s->GetDefaultName(text, 4, 0), "Val");
}

TEST_F(SymbolTest, TheRecordRoundTripsAndDropsOtherFormats) {
    SymbolClass* d = Definition(Pt3D(2, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), "Round");
    SymbolClass* s = Place(d, {Pt3D(1, 2, 3)}, 1, 30);
    s->SetUniformScale(2.5);
    s->Changed();
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        // Both records go into one stream and are read back in the same order, so the first read
        // must use up exactly its own bytes for the second to succeed.
        const std::string bytes = Write(type, [&](DocumentStream* st) {
            EXPECT_EQ(s->WriteData(st, type, 9), ENT_RECORD_DONE);
            EXPECT_EQ(d->WriteData(st, type, 9), ENT_RECORD_DONE);
        });
        SymbolClass instance, definition;
        instance.SetSubType(SYMBOL_INSTANCE);
        definition.SetSubType(SYMBOL_DEFINITION);
        // Set to 1 beforehand, so that the 0 checked after reading can only come from the read.
        definition.Header.shown = 1;
        Read(type, bytes, [&](DocumentStream* st) {
            EXPECT_EQ(instance.ReadData(st, type), ENT_RECORD_DONE);
            EXPECT_EQ(definition.ReadData(st, type), ENT_RECORD_DONE);
        });
        EXPECT_DOUBLE_EQ(instance.GetScale(), 2.5);
        EXPECT_DOUBLE_EQ(instance.GetAngle(), 30);
        EXPECT_EQ(instance.mirrorKind, 1);
        // The read instance has no link to a definition, so its name and matrix must come from its
        // own record.
        EXPECT_STREQ(instance.SymbolName(), "Round");
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(instance.transform.m[r][c], s->transform.m[r][c], 1e-9);
        // A read definition has the identity placement and stays hidden.
        EXPECT_STREQ(definition.SymbolName(), "Round");
        EXPECT_EQ(definition.Header.shown, 0);
        EXPECT_DOUBLE_EQ(definition.transform.m[3][0], 0.0);
    }
    // The name field is written zero-filled, whatever lay behind the name.
    std::memset(s->name, 'x', sizeof s->name);
    // The field is full of x without a terminator at this point. "Short" fills 5 of the 80 bytes,
    // and the other 75 must reach the stream as zeros rather than as leftover x.
    s->SetSymbolName("Short");
    const std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* st) {
        s->WriteData(st, STRM_BINARY_DOCUMENT, 9);
    });
    const size_t at = bytes.find("Short");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(bytes.substr(at + 5, 75), std::string(75, '\0'));
}

TEST_F(SymbolTest, AnotherFormatIsDroppedAndWhatFollowsReadsOn) {
    SymbolClass* d = Definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), "Next");
    std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* st) {
        d->WriteData(st, STRM_BINARY_DOCUMENT, 9);
        d->WriteData(st, STRM_BINARY_DOCUMENT, 9);
    });
    // The format word follows the four-byte block length.
    ASSERT_EQ(bytes[5], 1);
    // Only the low byte of the first record's format word changes. The block length stays right,
    // and with it the reader can step over the record to the second one.
    bytes[5] = 2;
    SymbolClass first, second;
    Read(STRM_BINARY_DOCUMENT, bytes, [&](DocumentStream* st) {
        EXPECT_EQ(first.ReadData(st, STRM_BINARY_DOCUMENT), ENT_RECORD_DROP);
        EXPECT_EQ(second.ReadData(st, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
        EXPECT_EQ(first.ReadData(st, STRM_RAW_BINARY), ENT_RECORD_DROP);
    });
    EXPECT_STREQ(first.SymbolName(), "");
    EXPECT_STREQ(second.SymbolName(), "Next");
    // A record cut short stops the read and changes nothing.
    const std::string cut = bytes.substr(0, 60);
    // These 60 bytes cannot hold even the 80-byte name. They still carry the altered format 2, yet
    // the result is STOP and not DROP: a block that ends early cannot be stepped over, so there is
    // no next record to go on with.
    SymbolClass third;
    Read(STRM_BINARY_DOCUMENT, cut, [&](DocumentStream* st) {
        EXPECT_EQ(third.ReadData(st, STRM_BINARY_DOCUMENT), ENT_RECORD_STOP);
    });
    EXPECT_DOUBLE_EQ(third.GetScale(), 1.0);
}

TEST_F(SymbolTest, UndoOfTheFieldsBringsThePlacementBack) {
    SymbolClass* d = Definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), "Undo");
    SymbolClass* s = Place(d, {Pt3D(0, 0, 0)});
    DocUndo()->InitList("turn", 1);
    // The snapshot has to be taken before the setters run; taken later, it would hold the new
    // values and undo would change nothing.
    s->UndoAction(UNDO_MISC_DATA, 0);
    s->SetAngle(90);
    s->SetUniformScale(3);
    s->Changed();
    DocUndo()->CloseList();
    // No Changed call follows, so undo itself must rebuild the matrix as well as restore the
    // fields. With a stale matrix (1,0) would still map to (0,3).
    Undo_DoUndo(1);
    EXPECT_DOUBLE_EQ(s->GetAngle(), 0);
    EXPECT_DOUBLE_EQ(s->GetScale(), 1);
    ExpectNear(Map(s, Pt3D(1, 0, 0)), Pt3D(1, 0, 0));
}

TEST_F(SymbolTest, ASymbolThatHoldsItselfIsDrawnMeasuredAndPickedToAnEnd) {
    // A holds an instance of B, B one of A.
    SymbolClass* a = Definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), "A");
    SymbolClass* b = Definition(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 1, 0), "B");
    SymbolClass* aInB = Place(a, {Pt3D(5, 0, 0)});
    SymbolClass* bInA = Place(b, {Pt3D(0, 5, 0)});
    // The loop is closed by adding the links directly. Each round trip through A and B shifts the
    // contents by 5 in x and 5 in y.
    LinkMgr::AddLink(aInB, b, LINK_SYMBOL, 0, 3);
    LinkMgr::AddLink(bInA, a, LINK_SYMBOL, 0, 3);
    EXPECT_TRUE(Symbol_WouldNest(a, b));
    EXPECT_TRUE(Symbol_WouldNest(b, a));
    LogManager::Reset();
    auto* capture = new CycleNotes;
    // The sink goes in before top is placed, so a note written during placement is counted too.
    LogManager::Instance().AddSink(new Log::Sink(capture, new NullFormatter));
    SymbolClass* top = Place(a, {Pt3D(100, 0, 0)});
    top->UpdateExtents(17);
    ASSERT_NE(top->Extents, nullptr);
    // The bound shows that the walk ended early: at 5 units a round it would take about 200,000
    // rounds to get from 100 to 1e6.
    EXPECT_LT(top->Extents->modelMax.x, 1e6);
    TestDraw_Clear();
    top->DrawGeometry(1);
    // The guard may cut only the repeated part; the symbol's own lines must still be drawn.
    EXPECT_FALSE(TestDraw_EventsOf(DrawEventKind::Polyline).empty());
    SelFilter filter{};
    const double box[4] = {-1e6, -1e6, 1e6, 1e6};
    SelHit hit;
    top->HitTest(&filter, box, &hit);
    top->DrawGeometry(1);
    // Measuring, two drawings and a pick have all met the cycle by now, and still one note is
    // expected. The count is read before the reset below, as the sink was handed this appender.
    EXPECT_EQ(capture->count, 1) << "the cycle is noted once";
    LogManager::Reset();
    EXPECT_FALSE(Symbol_WouldNest(a, nullptr));
}

}  // namespace
