// Bill-of-materials attributes in native documents: the reader makes their class, and an
// attribute comes back with its fields under its entity in both forms.
#include "files/doc_test_support.h"

#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "drafting/bom_attribute.h"

namespace {

using namespace zdtest;

using DocBom = DocFile;

// Attaches a two-field attribute to a line and sends both through a save, a clear and a read, once
// per file form. The second pass saves what the first one read, so the text form is tested on
// entities that came from the binary file. The pointers line and a belong to the first document
// and are not used once it is cleared.
TEST_F(DocBom, AnAttributeComesBackUnderItsEntity) {
    EXPECT_TRUE(FILE_ReaderMakesClass(QEN_ATTRIBUTE));
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    DocEntities()->Add(line);
    AttributeClass tmpl;
    tmpl.Name = "Parts List";
    tmpl.AddField("Part Number", kBomString);
    tmpl.AddField("Length", kBomPerimeter);
    AttributeClass* a = BOM_AttachTemplate(line, tmpl);
    ASSERT_NE(a, nullptr);
    a->Fields[0].text = "P-7";
    a->Fields[1].value = 2.0;
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        WriteDoc(doc_, 9, type);
        DocEntities()->Clear(true);
        ASSERT_TRUE(ReadDoc(doc_, type));
        ASSERT_EQ(DocEntities()->Count(), 2);
        EntData* back = DocEntities()->GetFirstEnt();
        ASSERT_TRUE(back->IsType(QEN_LINE));
        // The name is looked up in lower case although it was stored as "Parts List", so the
        // search must ignore case.
        AttributeClass* read = BOM_FindAttribute(back, "parts list");
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Count, 2);
        EXPECT_EQ(read->Fields[0].text, "P-7");
        EXPECT_EQ(read->Fields[1].value, 2.0);
        EXPECT_NE(read->Header.consumed, 0);
    }
}

}  // namespace
