// The calculation entity: its record, its undo snapshot and the parts catalog's callbacks.
#include <gtest/gtest.h>

#include <string>

#include "common/recording_draw.h"
#include "document/entity_test_support.h"
#include "entities/calculation_class.h"

namespace {

using zdtest::Bytes;
using zdtest::EntityTest;

// Four bytes, high byte first, as the records store their lengths: 14 becomes 00 00 00 0E.
std::string Long(size_t n) {
    return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
}

class Calculations : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // Keeps the order of the document's list and includes deleted calculations, which some tests
    // below rely on.
    std::vector<CalculationClass*> InDocument() {
        std::vector<CalculationClass*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (auto* c = dynamic_cast<CalculationClass*>(n->GetEnt()))
                out.push_back(c);
        return out;
    }
};

TEST_F(Calculations, RecordsRoundTripByteForByte) {
    struct Case {
        const char* what;
        const char* key;
        const char* data;
        // A format word of 1, then each text as a four-byte length and its bytes. The length
        // counts the terminator, so "K1" has length 3 and bytes 4B 31 00. A missing text is a
        // length of 0 with nothing after it.
        std::string body;  // after the block length
    } cases[] = {
        {"both texts", "K1", "D", Bytes("0001 00000003 4B3100 00000002 4400")},
        {"no texts", nullptr, nullptr, Bytes("0001 00000000 00000000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalculationClass made(c.key, c.data, "Calc");
        // Cleared by hand, so that the case tests absent texts whatever the constructor makes of
        // null.
        if (!c.key) {
            made.key.reset();
            made.data.reset();
        }
        const std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
            EXPECT_EQ(made.WriteData(s, STRM_BINARY_DOCUMENT, 9), ENT_RECORD_DONE);
        });
        // The block length counts its own four bytes: the first body has 15, so 19 is written.
        EXPECT_EQ(bytes, Long(c.body.size() + 4) + c.body);
        CalculationClass back;
        Read(STRM_BINARY_DOCUMENT, bytes, [&](DocumentStream* s) {
            EXPECT_EQ(back.ReadData(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
        });
        EXPECT_EQ(back.key, made.key);
        EXPECT_EQ(back.data, made.data);
        for (uint8_t type : {STRM_ASCII_DOCUMENT, STRM_BINARY_DOCUMENT}) {
            // WriteBinary and ReadBinary carry the whole entity, so the name and the point can be
            // checked here, which the bare data record above does not allow.
            const std::string framed = Write(type, [&](DocumentStream* s) { made.WriteBinary(s, type, 9); });
            CalculationClass whole;
            Read(type, framed, [&](DocumentStream* s) { EXPECT_EQ(whole.ReadBinary(s, type), ENT_RECORD_DONE); });
            EXPECT_EQ(whole.key, made.key);
            EXPECT_EQ(whole.data, made.data);
            EXPECT_STREQ(whole.Name, "Calc");
            ASSERT_TRUE(whole.HasPts());
            EXPECT_EQ(whole.Pts[0].x, 0.0);
        }
    }
    CalculationClass fresh;
    EXPECT_EQ(fresh.IsType(0), QEN_CALCULATION);
    EXPECT_EQ(fresh.IsSubType(255), 0);
    EXPECT_FALSE(fresh.key.has_value());
}

TEST_F(Calculations, DamagedRecordsAreRefused) {
    const std::string good = Bytes("0001 00000003 4B3100 00000002 4400");
    struct Case {
        const char* what;
        std::string bytes;
        uint8_t type;
    } cases[] = {
        {"format 0", Long(good.size() + 4) + Bytes("0000") + good.substr(2), STRM_BINARY_DOCUMENT},
        {"raw stream", Long(good.size() + 4) + good, STRM_RAW_BINARY},
        {"key longer than the block", Long(14) + Bytes("0001 7FFFFFFF 4B31"), STRM_BINARY_DOCUMENT},
        {"negative length", Long(14) + Bytes("0001 FFFFFFFF 4B31"), STRM_BINARY_DOCUMENT},
        {"cut short", Long(good.size() + 4) + good.substr(0, 8), STRM_BINARY_DOCUMENT},
    };
    // Each case must be refused by a check of its own. The two bad key lengths, 7FFFFFFF and
    // FFFFFFFF (-1 when signed), have to be caught before they are used as sizes. The last case
    // ends after "K1", one byte short of its terminator; unlike the symbol record, a cut block
    // gives DROP here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalculationClass e;
        Read(c.type, c.bytes, [&](DocumentStream* s) { EXPECT_EQ(e.ReadData(s, c.type), ENT_RECORD_DROP); });
    }
    // A later format's extra bytes are passed over by the block length.
    const std::string later = Bytes("0002 00000003 4B3100 00000002 4400 ABCD");
    CalculationClass e;
    // The 4242 behind the block shows where the stream stands afterwards. If the two extra bytes
    // were not skipped, the next short would read as ABCD.
    Read(STRM_BINARY_DOCUMENT, Long(later.size() + 4) + later + Bytes("4242"), [&](DocumentStream* s) {
        EXPECT_EQ(e.ReadData(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
        EXPECT_EQ(STRM_ReadShort(s, STRM_BINARY_DOCUMENT), 0x4242);
    });
    EXPECT_EQ(e.key, std::optional<std::string>("K1"));
}

TEST_F(Calculations, InsertMakesOneUndoStep) {
    // Null data is refused before anything is added to the document.
    EXPECT_EQ(Catalog_InsertCalculation("K1", nullptr, "N"), 0);
    EXPECT_TRUE(InDocument().empty());
    EXPECT_EQ(Catalog_InsertCalculation("K1", "D", "N"), 1);
    ASSERT_EQ(InDocument().size(), 1u);
    EXPECT_EQ(DocUndo()->CountUndo(), 1);
    EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), IStringRef(3658).Text());
    DocUndo()->PerformUndo(0);
    // Undoing the insertion marks the entity as deleted and leaves it in the list, so element 0
    // still exists here.
    EXPECT_NE(InDocument()[0]->IsDeleted(255), 0);
}

TEST_F(Calculations, ChangeFindsTheFirstLiveKeyAndUndoRestoresIt) {
    ASSERT_EQ(Catalog_InsertCalculation("K1", "first", "One"), 1);
    ASSERT_EQ(Catalog_InsertCalculation("K1", "second", "Two"), 1);
    ASSERT_EQ(Catalog_InsertCalculation("K2", "other", "Three"), 1);
    // The count is kept to show that a change that finds no key leaves no empty undo step behind.
    const int32_t steps = DocUndo()->CountUndo();
    EXPECT_EQ(Catalog_ChangeCalculation("K9", "x", "y"), 0);
    EXPECT_EQ(Catalog_ChangeCalculation("k1", "x", "y"), 0);  // keys are case-sensitive
    EXPECT_EQ(DocUndo()->CountUndo(), steps);
    std::vector<CalculationClass*> c = InDocument();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(Catalog_ChangeCalculation("K1", "new", "Renamed"), 1);
    EXPECT_EQ(*c[0]->data, "new");
    EXPECT_STREQ(c[0]->Name, "Renamed");
    EXPECT_EQ(*c[1]->data, "second");
    // The point is moved outside any undo step, so its return to 0 below shows that undoing the
    // change restores the point along with the texts and the name.
    c[0]->Pts[0] = Pt3D(5, 5, 5);
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(*c[0]->key, "K1");
    EXPECT_EQ(*c[0]->data, "first");
    EXPECT_STREQ(c[0]->Name, "One");
    EXPECT_EQ(c[0]->Pts[0].x, 0.0);
    // A deleted calculation is passed over.
    c[1]->SetDeleted(2);
    c[0]->SetDeleted(2);
    EXPECT_EQ(Catalog_ChangeCalculation("K1", "x", "y"), 0);
}

TEST_F(Calculations, ASnapshotOfARecordWithoutAKeyRecordsNone) {
    CalculationClass keyed("K1", "D", "A");
    CalculationClass bare;
    bare.data = "only data";
    // Both snapshots go into one list, so a single undo restores both. The entities are locals
    // outside the document, and the undo has to run while they are still alive.
    DocUndo()->InitList("Two snapshots", 1);
    keyed.UndoAction(UNDO_MISC_DATA, 0);
    bare.UndoAction(UNDO_MISC_DATA, 0);
    DocUndo()->CloseList();
    keyed.key = "changed";
    // The snapshot must record that there was no key. If undo put back only the texts that were
    // present, this later key would survive.
    bare.key = "given later";
    bare.data.reset();
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(keyed.key, std::optional<std::string>("K1"));
    EXPECT_FALSE(bare.key.has_value());
    EXPECT_EQ(bare.data, std::optional<std::string>("only data"));
    // Outside the known kinds nothing is recorded.
    EXPECT_EQ(keyed.UndoAction(0, 0), 0);
    EXPECT_EQ(keyed.UndoAction(16, 0), 0);
}

TEST_F(Calculations, ItIsDrawnAsAMarkAtTheOrigin) {
    zdtest::RecordingDrawTarget draw;
    DrawTarget* before = DrawOut_Install(&draw);
    CalculationClass c("K", "D", "N");
    c.DrawGeometry(1);
    // The previous target goes back before the ASSERT below, which may leave the test early while
    // the local target is about to go away.
    DrawOut_Install(before);
    ASSERT_EQ(draw.events.size(), 1u);
    EXPECT_EQ(draw.events[0].kind, zdtest::DrawEventKind::PointMark);
    EXPECT_EQ(draw.events[0].points[0].x, 0.0);
}

}  // namespace
