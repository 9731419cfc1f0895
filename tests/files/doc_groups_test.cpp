// Groups in native documents: a group saved and reopened in both forms keeps its members,
// fields and box; a document written before groups stored their own block (the fixture)
// reads with the group's defaults and every record after it intact.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "doc_test_support.h"
#include "document/document.h"
#include "document/links/link_mgr.h"
#include "entities/generic_class.h"
#include "entities/group_class.h"

namespace {

using zdtest::DocFile;

// Returns the document's entities in list order, so the tests can address a record by its
// position. The pointers belong to the current document: call this again after each ClearDoc and
// ReadDoc.
std::vector<EntData*> Entities() {
    std::vector<EntData*> out;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        out.push_back(n->GetEnt());
    return out;
}

class DocGroups : public DocFile {};

TEST_F(DocGroups, AGroupSavesAndReopensWithItsMembersFieldsAndBox) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        // Without this, the second pass would start with the three entities read back in the
        // first, and the count of 3 below would fail.
        ClearDoc();
        auto* a = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        auto* c = new CircleClass(Pt3D(3, 3, 1), 1.5);
        DocEntities()->Add(a);
        DocEntities()->Add(c);
        // The list only tells the factory which entities to group. The line and circle are already
        // in the document, and the group is added after them, so they come back as records 0 and 1
        // and the group as 2.
        qenList list;
        list.Append(a);
        list.Append(c);
        GroupClass* g = Group_FromEntities(&list);
        ASSERT_NE(g, nullptr);
        std::strcpy(g->groupName, "Pair");
        g->checkLayers = 1;
        // Only the second text is set, so the check after reading also shows that an unset text
        // comes back as null and not as an empty string.
        g->SetExtraText(2, "note");
        g->extraValue = 12;
        Matrix3D move;
        move.Translate(1, 2, 3);
        g->placement = move;
        DocEntities()->Add(g);
        // Copied by value because the group is not used again once the document is cleared.
        const Pt3D lo = g->Extents->modelMin, hi = g->Extents->modelMax;
        const std::string first = WriteDoc(doc_, 9, type);
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, type));
        const std::vector<EntData*> read = Entities();
        ASSERT_EQ(read.size(), 3u);
        auto* back = dynamic_cast<GroupClass*>(read[2]);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->IsSubType(255), 1);
        EXPECT_STREQ(back->groupName, "Pair");
        EXPECT_EQ(back->checkLayers, 1);
        EXPECT_EQ(back->extraText1, nullptr);
        EXPECT_STREQ(back->extraText2, "note");
        EXPECT_EQ(back->extraValue, 12);
        // Row 3 of the matrix holds the translation, so Translate(1, 2, 3) leaves the y offset 2
        // in m[3][1].
        EXPECT_DOUBLE_EQ(back->placement.m[3][1], 2.0);
        // Compares pointers, so the group must refer to the very entities read before it, in the
        // order they were appended, and not to copies.
        EXPECT_EQ(back->Members(), (std::vector<EntData*>{read[0], read[1]}));
        for (EntData* m : {read[0], read[1]}) {
            EXPECT_EQ(m->Header.consumed, 2);
            EXPECT_EQ(m->Header.groupKind, 1);
        }
        back->UpdateExtents(17);
        EXPECT_NEAR(back->Extents->modelMin.y, lo.y, 1e-9);
        EXPECT_NEAR(back->Extents->modelMax.x, hi.x, 1e-9);
        EXPECT_NEAR(back->Extents->modelMax.z, hi.z, 1e-9);
        // Writing the reread document must give identical bytes, which also covers fields that
        // have no check of their own above.
        EXPECT_EQ(WriteDoc(dir_.file("again.zd"), 9, type), first);
    }
}

TEST_F(DocGroups, ADocumentWrittenBeforeGroupsHadTheirBlockReadsWhole) {
    // Two lines, a group of them whose record has no block of its own, then a circle.
    const std::string fixture = zdtest::FixturePath("document/group_two_lines_old.zd");
    ClearDoc();
    ASSERT_TRUE(ReadDoc(fixture));
    const std::vector<EntData*> read = Entities();
    // If the group's read took too many or too few bytes, the circle after it would be misread;
    // its type and radius are checked below for that reason.
    ASSERT_EQ(read.size(), 4u);
    EXPECT_NE(dynamic_cast<LineClass*>(read[0]), nullptr);
    EXPECT_NE(dynamic_cast<LineClass*>(read[1]), nullptr);
    auto* group = dynamic_cast<GroupClass*>(read[2]);
    ASSERT_NE(group, nullptr) << "not kept as a generic record";
    EXPECT_EQ(group->IsSubType(255), 1);
    EXPECT_EQ(group->groupName[0], 0);
    EXPECT_EQ(group->checkLayers, 0);
    EXPECT_EQ(group->placement.GetType(), MATRIX_IDENTITY);
    EXPECT_EQ(group->Members(), (std::vector<EntData*>{read[0], read[1]}));
    auto* circle = dynamic_cast<CircleClass*>(read[3]);
    ASSERT_NE(circle, nullptr) << "the record after the group is intact";
    EXPECT_DOUBLE_EQ(circle->GetRadius(), 1.5);
    group->UpdateExtents(17);
    EXPECT_NEAR(group->Extents->modelMax.x, 10.0, 1e-9);
    EXPECT_NEAR(group->Extents->modelMax.y, 5.0, 1e-9);
    // Saved again, the group has its block and reads back the same.
    WriteDoc(doc_, 9);
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_));
    ASSERT_EQ(Entities().size(), 4u);
    auto* again = dynamic_cast<GroupClass*>(Entities()[2]);
    ASSERT_NE(again, nullptr);
    // Only the count is compared, as the pointers in read come from before the document was
    // cleared.
    EXPECT_EQ(again->Members().size(), 2u);
}

}  // namespace
