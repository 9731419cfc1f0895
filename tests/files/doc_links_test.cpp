// Links in native documents: the records behind the entity records, their round trip with
// transform data in every format version and both forms, renumbering on a merge, links whose
// other end was not saved, old byte-swapped transforms, and the repair pass after a read.
#include <gtest/gtest.h>

#include <cstring>
#include <unordered_set>
#include <vector>

#include "doc_test_support.h"
#include "document/flag_data.h"
#include "document/links/link_mgr.h"
#include "math/matrix3d.h"
#include "document/document.h"
#include "files/doc_save.h"
#include "files/open_dispatcher.h"

namespace {

using zdtest::Bytes;
using zdtest::DocFile;
using zdtest::PlainEntity;
using zdtest::ReadFileBytes;
using zdtest::WriteFileBytes;

// The link records as they were read: the history is not flattened after the read here.
class DocLinks : public DocFile {
protected:
    void SetUp() override {
        DocFile::SetUp();
        KeepHistoryOnRead(true);
        // An open through the program lists the file among the recent ones: in a user folder
        // of the test's own, written when the preferences go with the fixture.
        FILE_SetUserRoot(dir_.file("user/"));
    }
    void TearDown() override {
        DocFile::TearDown();
        FILE_SetUserRoot("");
    }
};

constexpr int32_t kPlain = 27;  // entities of the base class: read back as they were written

PlainEntity* AddPlain() {
    auto* e = new PlainEntity(kPlain, 0);
    DocEntities()->Add(e);
    return e;
}

// A transform whose values survive the text form exactly.
Matrix3D TestMatrix() {
    Matrix3D m;
    m.Translate(1.5, -2.25, 8.0);
    m.m[0][1] = 0.5;
    m.type = MATRIX_COMBINED;
    m.scale = 2.0;
    m.angle = 90.0;
    m.xAxis = Pt3D(0, 0, 1);
    m.yAxis = Pt3D(0, 1, 0);
    m.origin = Pt3D(1.5, -2.25, 8.0);
    return m;
}

std::vector<uint8_t> Block(int16_t length) {
    std::vector<uint8_t> b(static_cast<size_t>(length));
    EXPECT_TRUE(LINK_MatrixToBlock(TestMatrix(), b.data(), length));
    return b;
}

// Both records of a link carrying a data block.
void LinkWithData(EntData* parent, EntData* child, uint8_t kind, const std::vector<uint8_t>& data) {
    const int16_t n = static_cast<int16_t>(data.size());
    LinkMgr::AddLinkRecord(parent, child, kind + LINK_DIR_TO_CHILD * 256 + 65536, 7, data.data(), n);
    LinkMgr::AddLinkRecord(child, parent, kind + LINK_DIR_TO_PARENT * 256 + 65536, 7, data.data(), n);
}

EntData* Nth(int i) {
    EntListElement* n = DocEntities()->GetFirst();
    while (n && i-- > 0)
        n = n->GetNext();
    return n ? n->GetEnt() : nullptr;
}

// The records of a chain as text, the other entity given by its list position.
std::string Describe(const EntData* e) {
    std::string out;
    for (const LinkRecord* r = e->Links; r; r = r->next) {
        int at = -1;
        int i = 0;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext(), ++i)
            if (n->GetEnt() == r->other)
                at = i;
        out += std::to_string(r->kind) + "/" + std::to_string(r->direction) + "/" +
               std::to_string(r->flag) + "/" + std::to_string(r->number) + "->" + std::to_string(at) +
               " len " + std::to_string(r->dataLength) + ";";
    }
    return out;
}

TEST_F(DocLinks, RecordsFollowTheEndTagByteExact) {
    PlainEntity* a = AddPlain();
    PlainEntity* b = AddPlain();
    const std::string without = WriteDoc(doc_, 9);
    LinkMgr::AddLink(a, b, LINK_GROUP, 0, 1);
    const std::string with = WriteDoc(doc_, 9);
    // The end tag, then the saved-view group (count 1, the main view's entity frame version 5)
    // in the file without links.
    const size_t end = without.find(Bytes("FFFF 0001 0005"));
    ASSERT_NE(end, std::string::npos);
    ASSERT_EQ(with.size(), without.size() + 2 * 23);
    EXPECT_EQ(with.substr(end, 2 + 46),
              Bytes("FFFF"
                    "22 01 01 0000 00000000 00000002 0000 00000000 00000000"
                    "22 02 01 0000 00000000 00000001 0000 00000000 00000000"));
    EXPECT_EQ(with.substr(end + 48), without.substr(end + 2));
}

TEST_F(DocLinks, ChainsAndTransformDataRoundTripInEveryFormatAndBothForms) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        for (int16_t format = 0; format <= 9; ++format) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " format " << format);
            ClearDoc();
            PlainEntity* a = AddPlain();
            PlainEntity* b = AddPlain();
            PlainEntity* c = AddPlain();
            AddPlain();  // no links
            LinkMgr::AddLink(a, b, LINK_GROUP, 3, 1);
            LinkMgr::AddLink(b, c, LINK_HATCH, 0, 2);
            LinkWithData(a, c, LINK_COPY, Block(LINK_MATRIX_BLOCK));
            LinkWithData(b, a, LINK_SYMBOL, Block(LINK_MATRIX_BLOCK_PACKED));
            LinkWithData(c, a, LINK_INSTANCE, {1, 2, 3, 0xFF});
            std::vector<std::string> chains;
            for (int i = 0; i < 4; ++i)
                chains.push_back(Describe(Nth(i)));
            const std::string first = WriteDoc(doc_, format, type);
            ClearDoc();
            ASSERT_TRUE(ReadDoc(doc_, type));
            ASSERT_EQ(DocEntities()->Count(), 4);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(Describe(Nth(i)), chains[static_cast<size_t>(i)]) << i;
            // The data blocks come back byte for byte (old formats store them raw, later ones
            // as transform records).
            for (int16_t length : {LINK_MATRIX_BLOCK, LINK_MATRIX_BLOCK_PACKED}) {
                const LinkRecord* r = Nth(0)->Links;
                while (r && r->dataLength != length)
                    r = r->next;
                ASSERT_NE(r, nullptr);
                EXPECT_EQ(std::memcmp(r->data, Block(length).data(), static_cast<size_t>(length)), 0);
            }
            EXPECT_EQ(LinkMgr::UnresolvedReports(), 0);
            EXPECT_EQ(WriteDoc(dir_.file("again.zd"), format, type), first);
        }
    }
    // A transform block takes 218 bytes as a record from format 2 on, 224 raw before.
    ClearDoc();
    PlainEntity* a = AddPlain();
    PlainEntity* b = AddPlain();
    const std::string bare = WriteDoc(doc_, 9);
    LinkWithData(a, b, LINK_COPY, Block(LINK_MATRIX_BLOCK));
    EXPECT_EQ(WriteDoc(doc_, 9).size(), bare.size() + 2 * (23 + 218));
    const std::string bare1 = WriteDoc(doc_ + "1", 1);
    LinkMgr::Unlink(a, b);
    EXPECT_EQ(WriteDoc(doc_ + "1", 1).size() + 2 * (23 + 224), bare1.size());
}

TEST_F(DocLinks, MergeRaisesIdsByTheCounterAndOpenSetsTheCounter) {
    PlainEntity* a = AddPlain();
    PlainEntity* b = AddPlain();
    LinkMgr::AddLink(a, b, LINK_GROUP, 0, 1);
    ASSERT_EQ(a->GetId(), 1);
    ASSERT_EQ(b->GetId(), 2);
    WriteDoc(doc_, 9);

    // Open into an empty document: the ids stay, the counter goes one past the highest.
    ClearDoc();
    SetEntityIdCounter(50);
    ASSERT_TRUE(ReadDoc(doc_));
    EXPECT_EQ(Nth(0)->GetId(), 1);
    EXPECT_EQ(Nth(1)->GetId(), 2);
    EXPECT_EQ(Nth(0)->SourceMark, 1);
    EXPECT_EQ(GetEntityIdCounter(), 3);

    // Merge behind the two: every id and other id is raised by the same amount, at least the
    // counter before the read.
    ASSERT_TRUE(ReadDoc(doc_, STRM_BINARY_DOCUMENT, FILE_READ_MERGE));
    ASSERT_EQ(DocEntities()->Count(), 4);
    EXPECT_EQ(Nth(2)->SourceMark, 1);
    EXPECT_EQ(Nth(3)->SourceMark, 2);
    const int32_t raise = Nth(2)->GetId() - 1;
    EXPECT_GE(raise, 3);
    EXPECT_EQ(Nth(3)->GetId(), 2 + raise);
    EXPECT_EQ(GetEntityIdCounter(), 3 + raise);
    // The merged links join the merged entities, never the ones that were there.
    ASSERT_NE(Nth(2)->Links, nullptr);
    EXPECT_EQ(Nth(2)->Links->other, Nth(3));
    EXPECT_EQ(Nth(2)->Links->otherId, Nth(3)->GetId());
    EXPECT_EQ(Nth(3)->Links->other, Nth(2));
    EXPECT_EQ(Describe(Nth(0)), "34/1/1/0->1 len 0;");
    EXPECT_EQ(Describe(Nth(1)), "34/2/1/0->0 len 0;");
}

TEST_F(DocLinks, IdsPastTheRangeAreNumberedAgainNeverWrapped) {
    PlainEntity* a = AddPlain();
    PlainEntity* b = AddPlain();
    a->Header.id = INT32_MAX - 1;
    b->Header.id = INT32_MAX;
    LinkMgr::AddLink(a, b, LINK_GROUP, 0, 1);
    WriteDoc(doc_, 9);

    struct Case {
        const char* name;
        int32_t counter;  // before the read
        bool merge;       // behind one entity that takes the counter's id
    } const cases[] = {
        {"open", 50, false},
        {"merge", 7, true},
        {"merge near the top", INT32_MAX - 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDoc();
        SetEntityIdCounter(c.counter);
        if (c.merge)
            AddPlain();
        const int k = c.merge ? 1 : 0;
        ASSERT_TRUE(ReadDoc(doc_, STRM_BINARY_DOCUMENT, c.merge ? FILE_READ_MERGE : FILE_READ_OPEN));
        ASSERT_EQ(DocEntities()->Count(), 2 + k);
        // Numbered in order: from 1 when opened, past the open document's ids when merged.
        if (c.merge)
            EXPECT_GT(Nth(k)->GetId(), Nth(0)->GetId());
        else
            EXPECT_EQ(Nth(k)->GetId(), 1);
        EXPECT_EQ(Nth(k + 1)->GetId(), Nth(k)->GetId() + 1);
        EXPECT_GT(GetEntityIdCounter(), Nth(k + 1)->GetId());
        // The link still joins the two, by their new ids.
        ASSERT_NE(Nth(k)->Links, nullptr);
        EXPECT_EQ(Nth(k)->Links->other, Nth(k + 1));
        EXPECT_EQ(Nth(k)->Links->otherId, Nth(k + 1)->GetId());
        EXPECT_EQ(Nth(k + 1)->Links->otherId, Nth(k)->GetId());
    }
    // A merge with no room left above the open document's ids numbers from 1 on, passing over
    // the ids in use.
    ClearDoc();
    SetEntityIdCounter(1);
    AddPlain();  // id 1
    SetEntityIdCounter(INT32_MAX - 1);
    AddPlain();  // id INT32_MAX - 1
    ASSERT_TRUE(ReadDoc(doc_, STRM_BINARY_DOCUMENT, FILE_READ_MERGE));
    ASSERT_EQ(DocEntities()->Count(), 4);
    EXPECT_EQ(Nth(2)->GetId(), 2);
    EXPECT_EQ(Nth(3)->GetId(), 3);
    EXPECT_EQ(Nth(2)->Links->other, Nth(3));
    EXPECT_EQ(Nth(2)->Links->otherId, 3);
}

TEST_F(DocLinks, PartialSaveWritesParentsAndUnsavedEndsAreReportedOnce) {
    PlainEntity* profile = AddPlain();
    PlainEntity* solid = AddPlain();
    PlainEntity* dependant1 = AddPlain();
    PlainEntity* dependant2 = AddPlain();
    AddPlain();  // unrelated
    LinkMgr::AddLink(profile, solid, LINK_COPY, 0, 1);
    LinkMgr::AddLink(solid, dependant1, LINK_HATCH, 0, 1);
    LinkMgr::AddLink(solid, dependant2, LINK_HATCH, 0, 1);
    solid->SetHighlighted(1);
    MarkEntitiesForWrite(FILE_SAVE_SELECTION, 1);
    EXPECT_EQ(profile->Header.highlight, 1);
    EXPECT_EQ(dependant1->Header.highlight, 0);
    ASSERT_TRUE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_SELECTION));
    MarkEntitiesForWrite(FILE_SAVE_SELECTION, 0);
    EXPECT_EQ(profile->Header.highlight, 0);
    EXPECT_EQ(solid->Header.highlight, 1);

    ClearDoc();
    ASSERT_TRUE(FILE_OpenDocument(doc_, false));
    ASSERT_EQ(DocEntities()->Count(), 2);
    // The solid's records to its two unsaved dependants stay, unresolved; one message.
    EXPECT_EQ(Describe(Nth(0)), "66/1/1/0->1 len 0;");
    EXPECT_EQ(Describe(Nth(1)), "66/2/1/0->0 len 0;100/1/1/1->-1 len 0;100/1/1/2->-1 len 0;");
    EXPECT_EQ(Nth(1)->Links->next->otherId, -1);
    EXPECT_EQ(LinkMgr::UnresolvedReports(), 1);
}

TEST_F(DocLinks, ByteSwappedTransformOfAnOldDocumentIsConverted) {
    PlainEntity* a = AddPlain();
    PlainEntity* b = AddPlain();
    // A block written on a machine of the other byte order: its type word reads 0x1000.
    std::vector<uint8_t> swapped = Block(LINK_MATRIX_BLOCK);
    LINK_SwapMatrixBlock(swapped.data());
    LinkWithData(a, b, LINK_COPY, swapped);
    WriteDoc(doc_, 0);
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_));
    for (int i = 0; i < 2; ++i) {
        const LinkRecord* r = Nth(i)->Links;
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->dataLength, LINK_MATRIX_BLOCK);
        Matrix3D m;
        ASSERT_TRUE(LINK_BlockToMatrix(r->data, r->dataLength, &m));
        EXPECT_EQ(m.type, MATRIX_COMBINED);
        EXPECT_EQ(m.m[3][0], 1.5);
        EXPECT_EQ(m.origin.z, 8.0);
    }
}

TEST_F(DocLinks, DamagedLinkSectionKeepsWhatWasRead) {
    PlainEntity* a = AddPlain();
    PlainEntity* b = AddPlain();
    LinkMgr::AddLink(a, b, LINK_GROUP, 0, 1);
    const std::string bytes = WriteDoc(doc_, 9);
    const size_t end = bytes.find(Bytes("FFFF 22 01 01"));
    ASSERT_NE(end, std::string::npos);
    // Cut inside the second record, and a link count far beyond the file.
    for (size_t cut : {end + 2 + 23 + 10, end + 2 + 5}) {
        ASSERT_TRUE(WriteFileBytes(doc_, bytes.substr(0, cut)));
        ClearDoc();
        SetEntityIdCounter(40);
        ASSERT_TRUE(ReadDoc(doc_)) << cut;
        ASSERT_EQ(DocEntities()->Count(), 2);
        EXPECT_EQ(GetEntityIdCounter(), 3);
        // A half-read link is cut by the repair: no record points one way only.
        EXPECT_EQ(Nth(0)->Links, nullptr);
        EXPECT_EQ(Nth(1)->Links, nullptr);
    }
}

TEST_F(DocLinks, RepairCutsOneSidedLinksAndTidiesGroups) {
    PlainEntity* before = AddPlain();
    PlainEntity* a = AddPlain();
    PlainEntity* b = AddPlain();
    auto* emptyGroup = new PlainEntity(QEN_GROUP, 0);
    DocEntities()->Add(emptyGroup);
    auto* g1 = new PlainEntity(QEN_GROUP, 0);
    auto* g2 = new PlainEntity(QEN_GROUP, 0);
    DocEntities()->Add(g1);
    DocEntities()->Add(g2);
    PlainEntity* member = AddPlain();
    // a points at b, b knows nothing of it.
    LinkMgr::AddLinkRecord(a, b, LINK_COPY + LINK_DIR_TO_CHILD * 256 + 65536, 0, nullptr, 0);
    // Two groups that are members of each other.
    LinkMgr::AddLink(g2, g1, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(g1, g2, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(g1, member, LINK_GROUP, 0, 1);
    g2->Header.consumed = 1;
    // A drawing-view entity without links goes; one with links stays.
    PlainEntity* orphan = AddPlain();
    orphan->Header.drawingViewId = 9;
    member->Header.drawingViewId = 9;

    EXPECT_EQ(LinkMgr::RepairAfterRead(before, 8.24), 1);
    EXPECT_EQ(a->Links, nullptr);
    EXPECT_EQ(emptyGroup->Header.deleted, 1);
    EXPECT_EQ(orphan->Header.deleted, 1);
    EXPECT_EQ(member->Header.deleted, 0);
    EXPECT_EQ(g2->Header.consumed, 0);
    // The groups' membership records of each other went; the member's link stayed.
    EXPECT_EQ(LinkMgr::CountLinked(g1, LINK_DIR_TO_PARENT, LINK_GROUP), 0);
    EXPECT_EQ(LinkMgr::CountLinked(g2, LINK_DIR_TO_PARENT, LINK_GROUP), 0);
    EXPECT_EQ(LinkMgr::CountLinked(member, LINK_DIR_TO_PARENT, LINK_GROUP), 1);
    EXPECT_EQ(LinkMgr::CountLinked(g1, LINK_DIR_TO_CHILD, LINK_GROUP), 2);
}

// Whether a read flattens the history is the current product's to say (feature bit 2): with
// the bit the copy link comes back as it was written; without it, or with no product in the
// table, only the group link (a kind the flattening keeps) stays.
TEST_F(DocLinks, TheProductsHistoryBitDecidesWhetherTheReadFlattens) {
    struct Case {
        const char* name;
        bool product;
        bool history;
        int copyRecords;
    };
    const Case cases[] = {
        {"product with history", true, true, 1},
        {"product without history", true, false, 0},
        {"no product", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProductTable::Reset();
        if (c.product)
            KeepHistoryOnRead(c.history);
        ClearDoc();
        PlainEntity* a = AddPlain();
        PlainEntity* b = AddPlain();
        LinkMgr::AddLink(a, b, LINK_GROUP, 0, 1);
        LinkMgr::AddLink(a, b, LINK_COPY, 0, 1);
        WriteDoc(doc_, 9);
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_));
        ASSERT_EQ(DocEntities()->Count(), 2);
        int copies = 0, groups = 0;
        for (const LinkRecord* r = Nth(0)->Links; r; r = r->next) {
            copies += r->kind == LINK_COPY;
            groups += r->kind == LINK_GROUP;
        }
        EXPECT_EQ(copies, c.copyRecords);
        EXPECT_EQ(groups, 1);
    }
}

TEST_F(DocLinks, MatrixBlocksRefuseOtherLengths) {
    uint8_t block[LINK_MATRIX_BLOCK];
    Matrix3D m;
    EXPECT_FALSE(LINK_MatrixToBlock(m, block, 100));
    EXPECT_FALSE(LINK_BlockToMatrix(block, 223, &m));
    EXPECT_TRUE(LINK_MatrixToBlock(TestMatrix(), block, LINK_MATRIX_BLOCK));
    Matrix3D back;
    ASSERT_TRUE(LINK_BlockToMatrix(block, LINK_MATRIX_BLOCK, &back));
    EXPECT_EQ(std::memcmp(back.m, TestMatrix().m, sizeof back.m), 0);
    EXPECT_EQ(back.scale, 2.0);
    EXPECT_EQ(back.yAxis.y, 1.0);
}

}  // namespace

namespace {
// Every record pointing at another entity has one record there pointing back, the other way.
std::string OneSidedRecords() {
    std::string out;
    std::unordered_set<const EntData*> alive;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        alive.insert(n->GetEnt());
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        for (const LinkRecord* r = e->Links; r; r = r->next) {
            if (!r->other)
                continue;
            if (!alive.count(r->other)) {
                out += "record to an entity not in the document;";
                continue;
            }
            int here = 0, there = 0;
            for (const LinkRecord* q = e->Links; q; q = q->next)
                here += q->other == r->other && q->direction == r->direction;
            for (const LinkRecord* q = r->other->Links; q; q = q->next)
                there += q->other == e && q->direction != r->direction &&
                         (q->direction == LINK_DIR_TO_CHILD || q->direction == LINK_DIR_TO_PARENT);
            if (here != there)
                out += std::to_string(here) + " records to " + std::to_string(there) + " back;";
        }
    }
    return out;
}
}  // namespace

// Links held more often by one end than by the other, with the group first in the list so
// that it is freed first on closing: the read keeps each record that has a partner pointing
// back the other way, cuts the rest and says so; closing the document then frees no entity a
// record still points at.
TEST_F(DocLinks, LinksHeldOnOneSideAreCutOnReadAndTold) {
    struct Record {
        bool onLine;  // held by the line (else by the group)
        uint8_t direction, kind, flag;
        int16_t number;
        int copies;
    };
    struct Case {
        const char* name;
        std::vector<Record> records;
        int cut;
    };
    constexpr uint8_t kChild = LINK_DIR_TO_CHILD, kParent = LINK_DIR_TO_PARENT;
    const Case cases[] = {
        {"line holds two records of a membership, the group one",
         {{true, kChild, LINK_GROUP, 1, 0, 1}, {true, kChild, LINK_GROUP, 2, 1, 1},
          {false, kParent, LINK_GROUP, 1, 0, 1}},
         1},
        {"group holds two records back, the line one",
         {{true, kChild, LINK_GROUP, 1, 0, 1}, {false, kParent, LINK_GROUP, 1, 0, 2}},
         1},
        {"a reference link on the line only", {{true, kChild, LINK_COPY, 2, 0, 1}}, 1},
        {"a record of neither direction", {{true, 0, LINK_GROUP, 1, 0, 1}}, 1},
        {"more one-sided records than the repair once took rounds",
         {{true, kChild, LINK_GROUP, 3, 0, 120}}, 120},
        {"both ends hold the link, kinds and numbers disagree",
         {{true, kChild, LINK_GROUP, 1, 4, 1}, {false, kParent, LINK_SYMBOL, 1, 9, 1}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDoc();
        auto* group = new PlainEntity(QEN_GROUP, 0);
        DocEntities()->Add(group);
        PlainEntity* line = AddPlain();
        // A member held on both sides keeps the group from being an empty one.
        LinkMgr::AddLink(AddPlain(), group, LINK_GROUP, 0, 1);
        int records = 2;
        for (const Record& r : c.records)
            for (int i = 0; i < r.copies; ++i, ++records)
                LinkMgr::AddLinkRecord(r.onLine ? line : group, r.onLine ? group : line,
                                       r.kind + r.direction * 256 + r.flag * 65536, r.number,
                                       nullptr, 0);
        WriteDoc(doc_, 9);
        // The chains made here are not whole: they go without unlinking.
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
            LinkMgr::FreeChain(n->GetEnt()->Links);
            n->GetEnt()->Links = nullptr;
        }
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_));
        ASSERT_EQ(DocEntities()->Count(), 3);
        EXPECT_EQ(OneSidedRecords(), "");
        EXPECT_EQ(LinkMgr::CountRecords(Nth(0)) + LinkMgr::CountRecords(Nth(1)) +
                      LinkMgr::CountRecords(Nth(2)),
                  records - c.cut);
        const std::string damage = FILE_ReadDamage();
        if (c.cut == 0)
            EXPECT_EQ(damage, "");
        else
            EXPECT_NE(damage.find(std::to_string(c.cut) + (c.cut == 1 ? " link held by one of its"
                                                                       : " links held by one of their")),
                      std::string::npos)
                << damage;
        ClearDoc();
    }
}

// The file of a group whose member holds one record more than the group holds back, through
// the program's own open: the extra record is cut and told in the box, and closing the
// document frees no entity a record still points at (run under a memory checker to see it).
TEST_F(DocLinks, AMemberHoldingItsGroupOnceMoreOpensAndClosesClean) {
    KeepHistoryOnRead(false);
    SetDocumentModified(false);
    ASSERT_TRUE(FILE_CloseDocument());
    const std::string path = dir_.file("one_sided_group_link.zd");
    ASSERT_TRUE(WriteFileBytes(path, ReadFileBytes(zdtest::FixturePath("document/one_sided_group_link.zd"))));
    MSGBOX_Reset(true);
    FileSpec spec(path.c_str());
    ASSERT_EQ(FILE_OpenOrImport(&spec, 1, kOpenModeOpen), 1);
    ASSERT_EQ(DocEntities()->Count(), 3);
    EXPECT_EQ(OneSidedRecords(), "");
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_NE(MSGBOX_Questions()[0].text.find("one_sided_group_link.zd"), std::string::npos);
    EXPECT_NE(MSGBOX_Questions()[0].text.find("1 link held by one of its entities only"),
              std::string::npos)
        << MSGBOX_Questions()[0].text;
    // The group keeps both of its members.
    EXPECT_EQ(LinkMgr::CountLinked(Nth(0), LINK_DIR_TO_PARENT, LINK_GROUP), 2);
    ASSERT_TRUE(FILE_CloseDocument());
    EXPECT_EQ(DocEntities()->Count(), 0);
}
