// Documents with calculation and constraint records and an equations table: they open, keep
// what they hold and save back to the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/qen_list.h"
#include "constraints/constraint_record.h"
#include "constraints/equation_table.h"
#include "curves/line_class.h"
#include "doc_test_support.h"
#include "document/links/history_flatten.h"
#include "entities/calculation_class.h"
#include "solids/features/sketch_profiles.h"

namespace {

using zdtest::DocFile;

template <class T>
std::vector<T*> Entities() {
    std::vector<T*> out;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (auto* e = dynamic_cast<T*>(n->GetEnt()))
            out.push_back(e);
    return out;
}

class DocCalculations : public DocFile {
protected:
    // A line off the origin, a calculation of the parts catalog (its mark at the origin), a horizontal constraint record on the line
    // with one feature reference, and the equations table's pairs (Width uses Depth, Height
    // uses Width).
    void MakeDocumentContents() {
        auto* line = new LineClass(Pt3D(2, 1, 0), Pt3D(10, 1, 0));
        DocEntities()->Add(line);
        DocEntities()->Add(new CalculationClass("K1", "D", "Calc"));
        auto* record = new DCMClass(DCM_KIND_HORIZONTAL);
        record->point = Pt3D(5, 0, 0);
        record->featureRefs[1] = std::make_unique<FeatureRef>();
        record->featureRefs[1]->id = 7;
        DocEntities()->Add(record);
        LinkMgr::AddLink(line, record, LINK_CONSTRAINTS, 0, 1);
        EquationTable* t = EquationTable_Create();
        t->AddReference("Width", "Depth");
        t->AddReference("Height", "Width");
    }
};

TEST_F(DocCalculations, TheFixtureOpensWithItsRecordsAndSavesBackUnchanged) {
    const std::string fixture = zdtest::FixturePath("document/calculation_constraint_equations.zd");
    if (std::getenv("ZD_WRITE_FIXTURES")) {
        ClearDoc();
        MakeDocumentContents();
        FlattenDocumentHistory();  // as the main loop does before a save
        WriteDoc(fixture, 9);
        EquationTable_Destroy();
    }
    const std::string stored = zdtest::ReadFileBytes(fixture);
    ASSERT_FALSE(stored.empty());
    ClearDoc();
    ASSERT_TRUE(ReadDoc(fixture));
    const std::vector<CalculationClass*> calcs = Entities<CalculationClass>();
    ASSERT_EQ(calcs.size(), 1u);
    EXPECT_EQ(*calcs[0]->key, "K1");
    EXPECT_EQ(*calcs[0]->data, "D");
    EXPECT_STREQ(calcs[0]->Name, "Calc");
    const std::vector<DCMClass*> records = Entities<DCMClass>();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->kind, DCM_KIND_HORIZONTAL);
    ASSERT_NE(records[0]->featureRefs[1], nullptr);
    EXPECT_EQ(records[0]->featureRefs[1]->id, 7);
    // The read's flattening cut the record's link: the line has no constraints any more.
    const std::vector<LineClass*> lines = Entities<LineClass>();
    ASSERT_EQ(lines.size(), 1u);
    qenList linked;
    Constraints_CollectForEntity(lines[0], DCM_KIND_ANY, &linked, 0, 1);
    EXPECT_EQ(linked.GetCount(), 0);
    qenList sketches;
    CollectSketchSolids(&sketches);
    EXPECT_EQ(sketches.GetCount(), 0);
    // The table's pairs made the holder.
    ASSERT_NE(EquationTable_Get(), nullptr);
    const std::vector<std::pair<std::string, std::string>> pairs = {{"Height", "Width"}, {"Width", "Depth"}};
    EXPECT_EQ(EquationTable_Get()->References(), pairs);
    EXPECT_EQ(WriteDoc(dir_.file("again.zd"), 9), stored);
}

TEST_F(DocCalculations, BothFormsKeepTheRecords) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        ClearDoc();
        EquationTable_Destroy();
        MakeDocumentContents();
        FlattenDocumentHistory();
        const std::string first = WriteDoc(doc_, 9, type);
        ClearDoc();
        EquationTable_Destroy();
        ASSERT_TRUE(ReadDoc(doc_, type));
        EXPECT_EQ(Entities<CalculationClass>().size(), 1u);
        EXPECT_EQ(Entities<DCMClass>().size(), 1u);
        EXPECT_EQ(WriteDoc(dir_.file("again.zd"), 9, type), first);
    }
}

TEST_F(DocCalculations, TheLinksOfARecordAreCutByTheRead) {
    ClearDoc();
    MakeDocumentContents();
    const std::vector<LineClass*> before = Entities<LineClass>();
    qenList linked;
    Constraints_CollectForEntity(before[0], DCM_KIND_ANY, &linked, 0, 0);
    ASSERT_EQ(linked.GetCount(), 1);  // written with the record's link
    WriteDoc(doc_, 9);
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_));
    const std::vector<LineClass*> lines = Entities<LineClass>();
    ASSERT_EQ(lines.size(), 1u);
    qenList after;
    Constraints_CollectForEntity(lines[0], DCM_KIND_ANY, &after, 0, 1);
    EXPECT_EQ(after.GetCount(), 0);
    EXPECT_EQ(Entities<DCMClass>().size(), 1u);
}

TEST_F(DocCalculations, ARecordThatCannotBeReadIsKeptAsStored) {
    ClearDoc();
    DocEntities()->Add(new CalculationClass("K1", "D", "Calc"));
    std::string bytes = WriteDoc(doc_, 9);
    // The key's length (after the record format 1) claims more than the file holds.
    const std::string key("\0\0\0\3K1", 6);
    const size_t at = bytes.find(key);
    ASSERT_NE(at, std::string::npos);
    bytes[at] = '\x7F';
    ASSERT_TRUE(zdtest::WriteFileBytes(doc_, bytes));
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_));
    EXPECT_TRUE(Entities<CalculationClass>().empty());
    EXPECT_EQ(DocEntities()->Count(), 1);
}

}  // namespace
