// The legacy equation block of native documents: written from the window's equation list (empty
// without records), read into it with each record's owner found again among the entities read.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "constraints/equation_record.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_test_support.h"

namespace {

using zdtest::Bytes;
using zdtest::EntityTest;

// Four bytes, high byte first. `Record` puts them in front as the record's length; two of the
// damaged cases put a wrong length there instead.
std::string Long(size_t n) {
    return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
}
// The 16-bit length counts the terminating zero: "Width" gives 00 06, the five letters and a 0.
std::string Text(const std::string& t) {
    const size_t n = t.size() + 1;
    return std::string{char(n >> 8), char(n)} + t + std::string(1, '\0');
}
// One legacy record: owner 5, type 2, kind 5, value 2.5, 'T' and 'F', the name and expression.
std::string Record(const std::string& name, const std::string& expression, int16_t version = 1,
                   const std::string& extra = "") {
    // Version, owner, type, kind, value, a zero word and the two letters take 22 bytes. "Width"
    // adds 8 and "2*3" adds 6, so the body is 36 bytes and the length in front, which counts
    // itself, is 40. `extra` lies inside that length, as bytes the reader does not know.
    const std::string body = std::string{char(version >> 8), char(version)} +
                             Bytes("00000005 0002 0005 4004000000000000 0000 54 46") + Text(name) +
                             Text(expression) + extra;
    return Long(body.size() + 4) + body;
}

// No document is made here; the tests that need entities call MakeDocument themselves.
class EquationBlock : public EntityTest {};

TEST_F(EquationBlock, ADocumentWritesItEmpty) {
    const std::string bytes = Write(STRM_BINARY_DOCUMENT, [](DocumentStream* s) {
        EXPECT_EQ(Equations_WriteEmpty(s, STRM_BINARY_DOCUMENT, 9), 101);
    });
    // An empty block is nothing but its 16-bit record count.
    EXPECT_EQ(bytes, Bytes("0000"));
}

TEST_F(EquationBlock, RecordsJoinTheListOwnedByTheEntitiesRead) {
    MakeDocument();
    // Entities read under reference numbers 5 and 9, behind one the document had before; the
    // read gave them new ids.
    auto* before = new zdtest::PlainEntity();
    DocEntities()->Add(before);
    before->SourceMark = 5;  // an older entity that was once read under 5 as well
    auto* first = new zdtest::PlainEntity();
    DocEntities()->Add(first);
    first->SourceMark = 9;
    auto* second = new zdtest::PlainEntity();
    DocEntities()->Add(second);
    second->SourceMark = 5;
    // Without a starting entity the search takes the first match in the list. Given one, it begins
    // behind it, so the older entity with the same mark is passed over.
    EXPECT_EQ(FindEntityIdByRefNumber(5, nullptr), before->GetId());
    EXPECT_EQ(FindEntityIdByRefNumber(5, before), second->GetId());
    EXPECT_EQ(FindEntityIdByRefNumber(6, before), 0) << "no entity read under 6";

    // An equation already in the list shows that reading adds to the current list and does not
    // replace it.
    EquationList list;
    auto kept = std::make_unique<Equation>();
    kept->name = "Kept";
    list.Append(std::move(kept));
    EquationList_MakeCurrent(&list);
    // Two records of owner 5, one of version 2 between them, then what follows the block.
    const std::string block = Bytes("0003") + Record("Width", "2*3") +
                              Record("Other", "1", 2, Bytes("DEADBEEF")) + Record("Depth", "Width+1") +
                              Bytes("4242");
    Read(STRM_BINARY_DOCUMENT, block, [&](DocumentStream* s) {
        EXPECT_EQ(EquationList::Read(s, STRM_BINARY_DOCUMENT, before), 101);
        // The marker 4242 comes back only if the read stopped exactly behind the last record.
        EXPECT_EQ(STRM_ReadShort(s, STRM_BINARY_DOCUMENT), 0x4242);
    });
    // One equation kept and two added; the version 2 record is left out without stopping the
    // block.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.At(0)->name, "Kept");
    EXPECT_EQ(list.At(1)->name, "Width");
    EXPECT_EQ(list.At(1)->expression, "2*3");
    EXPECT_EQ(list.At(1)->owner, second->GetId()) << "the entity read under 5 this time";
    EXPECT_EQ(list.At(2)->name, "Depth");
    EXPECT_EQ(list.At(2)->owner, second->GetId());
    EquationList_MakeCurrent(nullptr);
}

TEST_F(EquationBlock, TheListIsWrittenAsItIsRead) {
    MakeDocument();
    EquationList list;
    EquationList_MakeCurrent(&list);
    EXPECT_EQ(Write(STRM_BINARY_DOCUMENT, [](DocumentStream* s) {
                  EXPECT_EQ(Equations_WriteRecords(s, STRM_BINARY_DOCUMENT, 9), 101);
              }),
              Bytes("0000"))
        << "an empty list writes an empty block";
    auto made = std::make_unique<Equation>();
    made->name = "Width";
    made->expression = "2*3";
    // The fields repeat the fixed values in `Record`, so that the binary bytes can be compared
    // with it. The owner is written as the number 5 and found again through an entity whose
    // SourceMark is 5.
    made->owner = 5;
    made->type = 2;
    made->kind = 5;
    made->value = 2.5;
    made->unitFlag = 1;
    list.Append(std::move(made));
    for (const uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        const std::string bytes = Write(type, [&](DocumentStream* s) {
            EXPECT_EQ(Equations_WriteRecords(s, type, 9), 101);
        });
        if (type == STRM_BINARY_DOCUMENT) {
            EXPECT_EQ(bytes, Bytes("0001") + Record("Width", "2*3"))
                << "the record as the legacy block holds it";
        }
        auto* owner = new zdtest::PlainEntity();
        DocEntities()->Add(owner);
        owner->SourceMark = 5;
        EquationList back;
        // Reading is a static call that fills the current list, so the empty list has to be made
        // current first.
        EquationList_MakeCurrent(&back);
        Read(type, bytes, [&](DocumentStream* s) {
            EXPECT_EQ(EquationList::Read(s, type, nullptr), 101);
        });
        ASSERT_EQ(back.Count(), 1);
        EXPECT_EQ(back.At(0)->name, "Width");
        EXPECT_EQ(back.At(0)->expression, "2*3");
        EXPECT_EQ(back.At(0)->owner, owner->GetId());
        EXPECT_EQ(back.At(0)->value, 2.5);
        EXPECT_EQ(back.At(0)->kind, 5);
        // The next pass writes whatever list is current, and `back` is about to go out of scope,
        // so the original list is put back.
        EquationList_MakeCurrent(&list);
        // The entity stays in the document. With its mark left at 5, the search of the second
        // pass, which starts at the front, would find this owner instead of the new one.
        owner->SourceMark = 0;
    }
    EquationList_MakeCurrent(nullptr);
}

TEST_F(EquationBlock, OneRecordByVersion) {
    // Version 2: 100, and the stream stands at the record's end.
    Equation e;
    // The answer 100 tells a skipped record from one that was read, 101. The marker shows that the
    // skip went over the extra bytes too.
    Read(STRM_BINARY_DOCUMENT, Record("Other", "1", 2, Bytes("DEADBEEF")) + Bytes("4242"), [&](DocumentStream* s) {
        EXPECT_EQ(e.Read(s, STRM_BINARY_DOCUMENT), 100);
        EXPECT_EQ(STRM_ReadShort(s, STRM_BINARY_DOCUMENT), 0x4242);
    });
    // Long texts are cut to their fields; bytes a record holds after them are passed over.
    const std::string longName(300, 'n'), longExpression(400, '1');
    // The name keeps 254 of its 300 characters and the expression 256 of its 400. The reader still
    // has to pass over the full texts and the two extra bytes to reach the marker.
    Read(STRM_BINARY_DOCUMENT, Record(longName, longExpression, 1, Bytes("ABCD")) + Bytes("4242"), [&](DocumentStream* s) {
        EXPECT_EQ(e.Read(s, STRM_BINARY_DOCUMENT), 101);
        EXPECT_EQ(STRM_ReadShort(s, STRM_BINARY_DOCUMENT), 0x4242);
    });
    EXPECT_EQ(e.name, std::string(254, 'n'));
    EXPECT_EQ(e.expression, std::string(256, '1'));
    EXPECT_EQ(e.kind, 5);
    EXPECT_EQ(e.value, 2.5);
    // The letters 'T' and 'F' of the record come back as 1 and 0.
    EXPECT_EQ(e.unitFlag, 1);
    EXPECT_EQ(e.flag2, 0);
}

TEST_F(EquationBlock, DamagedRecordsStopTheBlock) {
    const std::string good = Record("Width", "2");
    // The cut record ends inside its expression while its prefix still gives the full length. The
    // third case has two bytes where the length needs four. The last replaces the right prefix
    // with 5000, far more than the stream holds.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        // The name's length runs past the record's block.
        {"name past the block", Long(30) + Bytes("0001 00000000 0000 0000") + std::string(8, '\0') + Bytes("0000 54 54 7FFF")},
        {"cut short", good.substr(0, good.size() - 3)},
        {"no length", Bytes("0000")},
        {"length past the file", Long(5000) + good.substr(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Read(STRM_BINARY_DOCUMENT, Bytes("0001") + c.bytes, [&](DocumentStream* s) {
            // A damaged record makes the whole read answer 0, not the 101 of a block that was read
            // or the 100 of a record passed over.
            EXPECT_EQ(EquationList::Read(s, STRM_BINARY_DOCUMENT, nullptr), 0);
        });
    }
}

}  // namespace
