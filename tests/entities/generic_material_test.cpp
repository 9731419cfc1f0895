// Tests of the generic entity (records kept as raw bytes and written back unchanged) and the
// material entity (its record, undo snapshot and change).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/ini_log_capture.h"
#include "base/memory.h"
#include "display/views/view_draw.h"
#include "document/stream/document_stream.h"
#include "document/stream/ent_data_stream.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "entities/generic_class.h"
#include "entities/material_class.h"
#include "document/document.h"

namespace {

using zdtest::Bytes;
using zdtest::EntityTest;
using zdtest::PlainEntity;

// Shared by the tests of records that no class of their own reads back. The helper writes what a
// foreign class would have written, so that a generic entity can read it and be compared byte for
// byte.
class GenericTest : public EntityTest {
protected:
    // A record of another class: its frame, then its class data as one length block.
    std::string WriteForeignRecord(uint8_t type, int32_t typeCode, int16_t blockVersion,
                                   const std::string& payload) {
        // Points, name, aux byte and flag mask are given values other than the defaults, so a
        // frame field lost on the way through the generic entity shows up as a difference in the
        // bytes.
        PlainEntity e(typeCode, 4);
        const Pt3D pts[2] = {{1, 2, 3}, {-4, 5.5, 0}};
        e.AssignPts(pts, 2);
        e.SetName("kept");
        e.AuxByte = 3;
        e.Header.flagMask = 0x1000;
        return Write(type, [&](DocumentStream* s) {
            WriteBinaryHeader(s, type, &e, 9);
            // The start position goes back to STRM_EndBlock, which can complete the length only
            // when the data has been written. The stored length counts its own 4 bytes: a 10-byte
            // payload and the 2-byte version give 16.
            const int64_t start = STRM_BeginBlock(s, type);
            STRM_WriteShort(s, type, blockVersion);
            STRM_WriteHexBytes(s, type, payload.data(), static_cast<int32_t>(payload.size()));
            STRM_EndBlock(s, type, start);
        });
    }
};

TEST_F(GenericTest, AnUnknownRecordIsKeptAndWrittenBackByteForByte) {
    const std::string payload = Bytes("DEADBEEF 00 01 02 7F 80 FF");
    // The codes include that of a known kind, QEN_MESH: a generic entity keeps the record whatever
    // code the frame carries.
    for (int32_t code : {30, QEN_MESH, 41}) {
        const std::string record = WriteForeignRecord(STRM_BINARY_DOCUMENT, code, 2, payload);
        GenericClass generic;
        Read(STRM_BINARY_DOCUMENT, record, [&](DocumentStream* s) {
            EXPECT_EQ(generic.ReadBinary(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
        });
        // The file's code is held apart from the entity's own type. In memory the object answers
        // as QEN_GENERIC; storedType is what the write puts into the frame.
        EXPECT_EQ(generic.storedType, code);
        EXPECT_EQ(generic.wasGeneric, 0);
        EXPECT_EQ(generic.IsType(0), QEN_GENERIC);
        // The 4 length bytes are not kept, but the version is, because a generic entity does not
        // interpret it: 10 + 2 = 12.
        EXPECT_EQ(generic.length, static_cast<int32_t>(payload.size()) + 2);  // version and bytes
        EXPECT_STREQ(generic.Name, "kept");
        const std::string back = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
            EXPECT_EQ(generic.WriteBinary(s, STRM_BINARY_DOCUMENT, 9), ENT_RECORD_DONE);
        });
        // Comparing the whole record covers the frame as well as the kept bytes, including the
        // original type code.
        EXPECT_EQ(back, record) << code;
        EXPECT_EQ(generic.IsType(0), QEN_GENERIC);  // put back after the write
    }
}

TEST_F(GenericTest, ACurveRecordKeepsItsEdgeIdBlock) {
    PlainEntity line(QEN_LINE, 1);
    const std::string record = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        WriteBinaryHeader(s, STRM_BINARY_DOCUMENT, &line, 9);
        // The edge id block written as 0 by the base; make it a real id.
        STRM_WriteLong(s, STRM_BINARY_DOCUMENT, 4);
    });
    // Replace the edge id (4 bytes before the aux byte, then the class length) with 77.
    std::string patched = record;
    // Counted from the end: 4 bytes of class length, 1 aux byte and 4 bytes of edge id make 9. The
    // number is stored high byte first, so 0000004D reads as 77.
    patched.replace(record.size() - 9, 4, Bytes("0000004D"));
    GenericClass generic;
    Read(STRM_BINARY_DOCUMENT, patched, [&](DocumentStream* s) {
        EXPECT_EQ(generic.ReadBinary(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
    });
    EXPECT_EQ(generic.storedType, QEN_LINE);
    // The edge id is part of a curve's frame, not of its class data. Were it not read there, the
    // aux byte and the length after it would be taken from the wrong place.
    EXPECT_EQ(generic.edgeId, 77);
    EXPECT_EQ(generic.length, 0);
    const std::string back = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        generic.WriteBinary(s, STRM_BINARY_DOCUMENT, 9);
    });
    EXPECT_EQ(back, patched);
}

TEST_F(GenericTest, StoredLengthsOfFourOrLessHoldNoData) {
    PlainEntity e(30, 0);
    // The length counts its own 4 bytes, so 4 means empty, and 0 and 2 are too small to be true.
    // Each is read as a record without data and not as damage.
    for (const char* length : {"00000004", "00000000", "00000002"}) {
        const std::string record = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
            WriteBinaryHeader(s, STRM_BINARY_DOCUMENT, &e, 9);
        }) + Bytes(length);
        GenericClass generic;
        Read(STRM_BINARY_DOCUMENT, record, [&](DocumentStream* s) {
            EXPECT_EQ(generic.ReadBinary(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
        });
        EXPECT_EQ(generic.length, 0);
        EXPECT_EQ(generic.data, nullptr);
        const std::string back = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
            generic.WriteBinary(s, STRM_BINARY_DOCUMENT, 9);
        });
        // The write always gives 4 for an empty block, so stored lengths of 0 and 2 do not come
        // back as they were; this is the exception to the byte-for-byte rule.
        EXPECT_EQ(back.substr(back.size() - 4), Bytes("00000004")) << length;
    }
}

TEST_F(GenericTest, OnlyGenericEntitiesAreWrittenUnderAnotherCode) {
    GenericClass generic;
    EXPECT_EQ(generic.IsType(0), QEN_GENERIC);
    generic.storedType = 30;
    // Has the generic type code without being a GenericClass, so it has no storedType. The header
    // writer must tell the two apart by the object's class, not by its code.
    PlainEntity plain(QEN_GENERIC, 0);
    for (EntData* e : {static_cast<EntData*>(&generic), static_cast<EntData*>(&plain)}) {
        const std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
            WriteBinaryHeader(s, STRM_BINARY_DOCUMENT, e, 9);
        });
        // Byte 14 of the frame shows the type code: 30 for the generic entity, taken from
        // storedType, and the plain entity's own code for the other.
        EXPECT_EQ(static_cast<uint8_t>(bytes[14]), e == &generic ? 30 : QEN_GENERIC);
    }
}

TEST_F(GenericTest, AGenericRecordRemembersItWasOne) {
    PlainEntity e(QEN_GENERIC, 0);
    // The frame already says QEN_GENERIC, and the block of length 6 holds the two bytes AB CD.
    const std::string record = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        WriteBinaryHeader(s, STRM_BINARY_DOCUMENT, &e, 9);
    }) + Bytes("00000006 ABCD");
    GenericClass generic;
    Read(STRM_BINARY_DOCUMENT, record, [&](DocumentStream* s) {
        EXPECT_EQ(generic.ReadBinary(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
    });
    // With wasGeneric set, a record that was generic in the file can be told from a foreign one
    // kept as generic, for which the flag is 0.
    EXPECT_EQ(generic.wasGeneric, 1);
    EXPECT_EQ(generic.storedType, QEN_GENERIC);
    ASSERT_EQ(generic.length, 2);
    EXPECT_EQ(generic.data[1], 0xCD);
}

TEST_F(GenericTest, KeptBytesRoundTripInTheTextForm) {
    GenericClass generic;
    generic.storedType = 32;
    generic.length = 100;  // more than one line of hex pairs
    generic.data = static_cast<uint8_t*>(MemAlloc(100));
    // The values run 0, 7, 14, 21 and wrap past 255 (37 * 7 = 259 is stored as 3), so high and low
    // bytes both pass through the text form.
    for (int i = 0; i < 100; ++i)
        generic.data[i] = static_cast<uint8_t>(i * 7);
    generic.SetName("Unknown thing");
    const std::string text = Write(STRM_ASCII_DOCUMENT, [&](DocumentStream* s) {
        generic.WriteBinary(s, STRM_ASCII_DOCUMENT, 9);
    });
    // The first four bytes appear as 00 07 0E 15 in capital hex digits with nothing between the
    // pairs.
    EXPECT_NE(text.find("00070E15"), std::string::npos);  // hex pairs
    GenericClass back;
    Read(STRM_ASCII_DOCUMENT, text, [&](DocumentStream* s) {
        EXPECT_EQ(back.ReadBinary(s, STRM_ASCII_DOCUMENT), ENT_RECORD_DONE);
    });
    EXPECT_EQ(back.storedType, 32);
    ASSERT_EQ(back.length, 100);
    EXPECT_EQ(std::memcmp(back.data, generic.data, 100), 0);
    EXPECT_STREQ(back.Name, "Unknown thing");
}

TEST_F(GenericTest, DamagedLengthsStopTheRead) {
    PlainEntity e(30, 0);
    const std::string frame = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        WriteBinaryHeader(s, STRM_BINARY_DOCUMENT, &e, 9);
    });
    // The first length claims about two thousand million bytes, the second claims 10, that is 6
    // bytes of data, and in both cases just 2 follow.
    for (const char* tail : {"7FFFFFFF 0102", "0000000A 0102"}) {
        zdtest::LogCapture log;
        GenericClass generic;
        Read(STRM_BINARY_DOCUMENT, frame + Bytes(tail), [&](DocumentStream* s) {
            // The answer is STOP and not DROP: the length is also what leads to the next record,
            // so with a false one there is no known place to go on reading.
            EXPECT_EQ(generic.ReadBinary(s, STRM_BINARY_DOCUMENT), ENT_RECORD_STOP) << tail;
        });
        // A failed read leaves no half-filled block behind, and the damage is reported in the log.
        EXPECT_EQ(generic.data, nullptr);
        ASSERT_FALSE(log.records.empty());
        EXPECT_NE(log.records.back().text.find("Damaged entity record"), std::string::npos);
    }
}

TEST_F(GenericTest, NeverPickedNeverDrawnAndStaysUnchanged) {
    MakeDocument();
    GenericClass generic;
    const Pt3D pts[2] = {{0, 0, 0}, {10, 0, 0}};
    generic.AssignPts(pts, 2);
    SelFilter filter;
    // Picking by points is on and the box encloses both points and the line between them, so a
    // miss can only come from the generic entity refusing to be picked.
    filter.pickVertices = 1;
    SelHit hit;
    const double box[4] = {-1, -1, 11, 1};
    EXPECT_EQ(generic.HitTest(&filter, box, &hit), 0);
    TestDraw_Clear();
    generic.Draw(1);
    // Other draw events may occur; the test rules out polylines, which is how the members and
    // boxes of the group tests appear.
    for (const DrawEvent& e : TestDraw_Events())
        EXPECT_NE(e.kind, DrawEventKind::Polyline);
    // Changed reports success but neither clears the dirty mark nor builds extents, although the
    // entity has points to build them from.
    generic.SetDirty(1);
    EXPECT_EQ(generic.Changed(), 1);
    EXPECT_EQ(generic.IsDirty(255), 1);
    EXPECT_EQ(generic.Extents, nullptr);
}

// ---- materials ----------------------------------------------------------------------------------

class MaterialTest : public EntityTest {};

// Gives each field a value that differs from its default, so a field skipped by a reader, a writer
// or an undo snapshot is noticed.
MaterialData SampleMaterial() {
    MaterialData m;
    m.firstColor = RGB8(10, 20, 30);
    m.secondColor = RGB8(255, 0, 128);
    // 0.375 is exact in binary, so it can be compared without a tolerance, even after the text
    // form.
    m.value = 0.375f;
    m.firstPoint = Pt3D(1.5, -2, 3);
    m.secondPoint = Pt3D(0, 0.25, 0);
    m.thirdPoint = Pt3D(-100, 1e6, 7);
    m.firstFlag = 0;
    m.secondFlag = 9;
    // All 40 bytes are taken and no terminator is left, so code that treats the name as a C string
    // would run past its end.
    std::memcpy(m.name, "Brushed steel with satin finish grade 30", 40);  // all 40 used
    // The top bit is set, so reading the code as a signed number and widening it would change it.
    m.code = 0xCAFEF00Du;
    return m;
}

// Compares exactly, field by field. Comparing the raw memory of the two structures could also
// compare padding bytes, whose values are not defined.
void ExpectSameMaterial(const MaterialData& a, const MaterialData& b) {
    EXPECT_TRUE(a.firstColor.Equals(b.firstColor));
    EXPECT_TRUE(a.secondColor.Equals(b.secondColor));
    EXPECT_EQ(a.value, b.value);
    for (auto member : {&MaterialData::firstPoint, &MaterialData::secondPoint, &MaterialData::thirdPoint}) {
        EXPECT_EQ((a.*member).x, (b.*member).x);
        EXPECT_EQ((a.*member).y, (b.*member).y);
        EXPECT_EQ((a.*member).z, (b.*member).z);
    }
    EXPECT_EQ(a.firstFlag, b.firstFlag);
    EXPECT_EQ(a.secondFlag, b.secondFlag);
    // The strings are built with the full array size, because the name may have no terminator.
    EXPECT_EQ(std::string(a.name, sizeof a.name), std::string(b.name, sizeof b.name));
    EXPECT_EQ(a.code, b.code);
}

TEST_F(MaterialTest, ConstructionDefaults) {
    MaterialClass m;
    EXPECT_EQ(m.IsType(0), QEN_MATERIAL);
    EXPECT_EQ(m.material.value, 0.0f);
    // Both flags start at 1, not 0, so the sample's 0 and 9 differ from what a fresh material
    // holds.
    EXPECT_EQ(m.material.firstFlag, 1);
    EXPECT_EQ(m.material.secondFlag, 1);
    EXPECT_EQ(m.material.code, 0u);
    EXPECT_EQ(m.material.name[0], 0);
    EXPECT_TRUE(m.material.firstColor.Equals(RGB8()));
}

TEST_F(MaterialTest, EveryFieldRoundTripsInBothForms) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        MaterialClass m;
        m.material = SampleMaterial();
        m.SetName("Steel");
        const std::string bytes = Write(type, [&](DocumentStream* s) {
            EXPECT_EQ(m.WriteBinary(s, type, 9), ENT_RECORD_DONE);
        });
        if (type == STRM_ASCII_DOCUMENT) {
            // The text form must hold no comma, neither as a separator nor as a decimal mark.
            EXPECT_EQ(bytes.find(','), std::string::npos);
        }
        MaterialClass back;
        Read(type, bytes, [&](DocumentStream* s) {
            EXPECT_EQ(back.ReadBinary(s, type), ENT_RECORD_DONE);
        });
        ExpectSameMaterial(back.material, m.material);
        // The id is not part of MaterialData; it travels in the entity's frame, like the name.
        EXPECT_EQ(back.GetId(), m.GetId());
        EXPECT_STREQ(back.Name, "Steel");
    }
}

TEST_F(MaterialTest, TheRecordLayoutInBinary) {
    MaterialClass m;
    m.material = SampleMaterial();
    const std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        // WriteData writes the class data without the frame, so the bytes begin with the block's
        // length.
        m.WriteData(s, STRM_BINARY_DOCUMENT, 9);
    });
    // Length (4) + version (2) + 2 colours (6) + float (4) + 3 points (72) + 2 flags + name (40)
    // + code (4).
    ASSERT_EQ(bytes.size(), 134u);
    // 4 + 2 + 6 + 4 + 72 + 2 + 40 + 4 = 134 = 0x86, so the length counts itself. Version 1
    // follows, then the colours as red, green, blue: 0A 14 1E is 10, 20, 30 and FF 00 80 is 255,
    // 0, 128.
    EXPECT_EQ(bytes.substr(0, 12), Bytes("00000086 0001 0A141E FF0080"));
    // 0.375 is 1.5 * 2^-2, which as a single-precision float is 3EC00000. Any change to these
    // bytes breaks the reading of stored documents.
    EXPECT_EQ(bytes.substr(12, 4), Bytes("3EC00000"));
    EXPECT_EQ(bytes.substr(bytes.size() - 4), Bytes("CAFEF00D"));
}

TEST_F(MaterialTest, OtherRecordVersionsAndRawStreamsAreNotTaken) {
    MaterialClass m;
    const std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        // The frame is a valid material's; the block after it has version 2 and four more bytes,
        // 10 with its length.
        WriteBinaryHeader(s, STRM_BINARY_DOCUMENT, &m, 9);
    }) + Bytes("0000000A 0002 00000000");
    MaterialClass back;
    Read(STRM_BINARY_DOCUMENT, bytes, [&](DocumentStream* s) {
        // The answer is DROP and not STOP: the record is refused by this class, but the stream
        // itself is usable.
        EXPECT_EQ(back.ReadBinary(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DROP);
    });
    // Such a record is then read again from its start as a generic entity, its bytes kept.
    GenericClass generic;
    Read(STRM_BINARY_DOCUMENT, bytes, [&](DocumentStream* s) {
        EXPECT_EQ(generic.ReadBinary(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
    });
    EXPECT_EQ(generic.storedType, QEN_MATERIAL);
    // 10 bytes less the 4 of the length leave 6: the version and four data bytes. Keeping the
    // version lets the record be written back as it was.
    EXPECT_EQ(generic.length, 6);
    Read(STRM_RAW_BINARY, bytes, [&](DocumentStream* s) {
        // The same bytes through a raw stream are dropped because of the stream type, before the
        // version could matter.
        EXPECT_EQ(back.ReadBinary(s, STRM_RAW_BINARY), ENT_RECORD_DROP);
    });
}

TEST_F(MaterialTest, UndoRecordsByKind) {
    MakeDocument();
    MaterialClass m;
    m.material = SampleMaterial();
    const Pt3D p(1, 1, 1);
    m.AssignPts(&p, 1);
    // The actions of the open command, oldest first.
    auto actions = [] {
        std::vector<UndoAction*> out;
        // No command may be open yet, so the top command is checked before its actions are
        // followed.
        if (DocUndo()->TopUndoCmd())
            for (UndoAction* a = DocUndo()->TopUndoCmd()->FirstAction(); a; a = a->Next())
                out.push_back(a);
        return out;
    };

    // Actions are added to the open command, so one has to be opened before anything is recorded.
    DocUndo()->InitList("Edit", 1);
    EXPECT_EQ(m.UndoAction(UNDO_PTS, 0), 1);
    ASSERT_EQ(actions().size(), 1u);
    EXPECT_EQ(actions()[0]->kind, UNDO_PTS);
    m.UndoAction(UNDO_FLAGS, 0);
    m.UndoAction(UNDO_REMOVE, 2);
    m.UndoAction(UNDO_FLAG, 7);
    // Kinds 4 and 9 are inside the accepted range but add no action for a material, so the count
    // stays at four: points, flags, remove and flag.
    m.UndoAction(4, 0);  // nothing
    m.UndoAction(9, 0);  // nothing
    ASSERT_EQ(actions().size(), 4u);
    // The second argument is stored as the action's mode; action 2 is the removal, which was given
    // 2.
    EXPECT_EQ(actions()[2]->mode, 2);
    EXPECT_EQ(actions()[3]->kind, UNDO_FLAG);

    // Starts with an empty history, so the indices below count from the new command's first
    // action.
    DocUndo()->ClearAll();
    DocUndo()->InitList("Edit", 1);
    // This kind records two actions, first a snapshot of the whole material block and then the
    // points, because a change may touch both.
    m.UndoAction(6, 0);
    ASSERT_EQ(actions().size(), 2u);
    const UndoAction& snapshot = *actions()[0];
    EXPECT_EQ(snapshot.kind, UNDO_MISC);
    ASSERT_EQ(snapshot.miscSize, static_cast<int32_t>(sizeof(MaterialData)));
    EXPECT_EQ(actions()[1]->kind, UNDO_PTS);

    // Restoring copies the whole block back, and only into a material.
    MaterialData changed = SampleMaterial();
    // The material is reset first, so the values compared afterwards can have come only from the
    // snapshot.
    m.material = MaterialData();
    std::vector<uint8_t> block(snapshot.misc, snapshot.misc + snapshot.miscSize);
    // The restore function is stored with the action, so the undo code can put the block back
    // without knowing the class it belongs to.
    EXPECT_EQ(snapshot.restore(&m, block.data(), static_cast<int32_t>(block.size())), 1);
    ExpectSameMaterial(m.material, changed);
    PlainEntity other;
    // A block must never be copied into an entity of another class, whose memory is laid out
    // differently. A null entity and a null block are refused too, with 0 and no change.
    EXPECT_EQ(MaterialClass::RestoreUndoSnapshot(&other, block.data(), static_cast<int32_t>(block.size())), 0);
    EXPECT_EQ(MaterialClass::RestoreUndoSnapshot(nullptr, block.data(), static_cast<int32_t>(block.size())), 0);
    EXPECT_EQ(MaterialClass::RestoreUndoSnapshot(&m, nullptr, 136), 0);
}

TEST_F(MaterialTest, UndoKindsOutsideTheLimitsAreReported) {
    MakeDocument();
    MaterialClass m;
    zdtest::LogCapture log;
    EXPECT_EQ(m.UndoAction(0, 0), 0);
    // The range is open at both ends, so 0 and 16 both fail the logged condition. They return 0,
    // record nothing and leave one log record each.
    EXPECT_EQ(m.UndoAction(16, 0), 0);
    EXPECT_TRUE(DocUndo()->IsUndoEmpty());
    ASSERT_EQ(log.records.size(), 2u);
    EXPECT_NE(log.records[0].text.find("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"),
              std::string::npos);
}

TEST_F(MaterialTest, ChangedMarksDependantsOnly) {
    MaterialClass m;
    PlainEntity child;
    // The child is linked as a dependant of the material, so a change of the material has to reach
    // it.
    LinkMgr::AddLink(&m, &child, 2, 0, 1);
    EXPECT_EQ(m.Changed(), 1);
    EXPECT_EQ(child.IsDirty(255), 1);
    // The material itself is left unmarked: it has no geometry to bring up to date, and its
    // extents stay null.
    EXPECT_EQ(m.IsDirty(255), 0);
    EXPECT_EQ(m.Extents, nullptr);  // no bounds of its own
}

} // namespace

namespace {

// Damaged records (bytes changed, cut short, grown) never crash a reader, in either form.
TEST_F(GenericTest, DamagedRecordsNeverCrashTheReaders) {
    MaterialClass m;
    m.material = SampleMaterial();
    m.SetName("Steel");
    const Pt3D pts[2] = {{1, 2, 3}, {4, 5, 6}};
    m.AssignPts(pts, 2);
    // The misc data must be sized before it is filled. With it and the points, the record gains
    // more parts of variable length for the damage to fall on.
    m.EnsureMiscData(3);
    std::memset(m.MiscData, 7, 3);
    // A fixed seed repeats the same damage in each run, so a failing round can be reproduced.
    uint32_t seed = 12345;
    auto next = [&seed] {
        // Unsigned arithmetic wraps by definition. The shift drops the low bits, which repeat with
        // a short period in a generator of this kind.
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        const std::string good = Write(type, [&](DocumentStream* s) { m.WriteBinary(s, type, 9); });
        for (int round = 0; round < 150; ++round) {
            std::string bytes = good;
            // One to four changes per round, so damage to a length can meet damage to the data it
            // describes.
            const int changes = 1 + static_cast<int>(next() % 4);
            for (int k = 0; k < changes; ++k) {
                const size_t at = next() % bytes.size();
                // A byte is overwritten, the record is cut at this place, or a byte is pushed in,
                // which shifts what follows. A cut at 0 empties the record.
                switch (next() % 3) {
                case 0: bytes[at] = static_cast<char>(next()); break;
                case 1: bytes.resize(at); break;
                default: bytes.insert(at, 1, static_cast<char>(next())); break;
                }
                // The next change takes a remainder by the size, which would be a division by zero
                // for an empty record.
                if (bytes.empty())
                    bytes = "x";
            }
            Read(type, bytes, [&](DocumentStream* s) {
                MaterialClass back;
                // No result is compared, because a changed byte may still leave a valid record;
                // the read has only to return.
                back.ReadBinary(s, type);
            });
            Read(type, bytes, [&](DocumentStream* s) {
                GenericClass back;
                const int16_t r = back.ReadBinary(s, type);
                // The generic reader gets the same bytes and must answer one of the three known
                // results, since the answer decides how the reading goes on.
                EXPECT_TRUE(r == ENT_RECORD_DONE || r == ENT_RECORD_DROP || r == ENT_RECORD_STOP);
            });
        }
    }
}

} // namespace
