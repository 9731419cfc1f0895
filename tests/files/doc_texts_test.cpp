// Texts in native documents: one text of each kind (plain, transformed, along a curve, a box)
// saved, reopened and saved again with every field and byte equal in both forms; the link of a
// text along a curve survives the main loop's flattening and a reopen; the shipped fixture
// reads and writes back unchanged.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "curves/line_class.h"
#include "doc_test_support.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/history_flatten.h"
#include "document/links/link_mgr.h"
#include "entities/font_table.h"
#include "entities/text_class.h"

namespace {

using zdtest::DocFile;

std::vector<TextClass*> Texts() {
    std::vector<TextClass*> out;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (auto* t = dynamic_cast<TextClass*>(n->GetEnt()))
            out.push_back(t);
    return out;
}

// Every stored field of a text, with its points, subtype and link kinds.
std::string Describe(const TextClass* t) {
    std::string out = std::to_string(t->Header.subtype) + "|" + t->text + "|" +
                      GetFontNameById(t->style.fontId) + "|" + std::to_string(t->style.flags) +
                      "|" + std::to_string(t->style.height) + "|" + std::to_string(t->style.angle) +
                      "|" + std::to_string(t->boxAlign) + "|" +
                      (t->GetString() ? t->GetString() : "(none)");
    for (const Pt3D* p : {&t->normal, &t->xAxis, &t->yAxis})
        out += "|" + std::to_string(p->x) + "," + std::to_string(p->y) + "," + std::to_string(p->z);
    for (int32_t i = 0; i < t->NumDefPts; ++i)
        out += "|p" + std::to_string(t->Pts[i].x) + "," + std::to_string(t->Pts[i].y);
    for (const LinkRecord* r = t->Links; r; r = r->next)
        out += "|link " + std::to_string(r->kind) + "/" + std::to_string(r->direction);
    return out;
}

class DocTexts : public DocFile {
protected:
    // A line, then a plain text, a turned stroke-font text, a text along the line and a box.
    void MakeFourTexts() {
        const int16_t arial = FindFontByName("Arial");
        auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        DocEntities()->Add(line);
        auto* plain = new TextClass(Pt3D(1, 2, 0));
        plain->SetText("Plain text");
        plain->SetFontId(arial);
        plain->SetHeight(0.25, true);
        auto* turned = new TextClass(Pt3D(3, 4, 0));
        turned->SetText("Stroke 30\xB0");
        turned->SetFontId(kFontPlotterId);
        turned->SetFontFlags(kTextItalic);
        turned->SetAngle(30);
        auto* along = new TextClass(Pt3D(0, 0, 0));
        along->SetText("Along");
        along->SetFontId(arial);
        along->SetSubType(3);
        const Pt3D three[3] = {Pt3D(0, 0, 0), Pt3D(2, 1, 0), Pt3D(4, 1, 0)};
        along->AssignPts(three, 3);
        auto* box = new TextClass(Pt3D(0, 0, 0));
        box->SetSubType(4);
        const Pt3D corners[2] = {Pt3D(0, 5, 0), Pt3D(6, 3, 0)};
        box->AssignPts(corners, 2);
        box->SetText("Box");
        box->SetFontId(arial);
        box->SetString("First line of the box and more words");
        box->SetBoxAlign(1);
        for (TextClass* t : {plain, turned, along, box})
            DocEntities()->Add(t);
        LinkMgr::AddLink(line, along, LINK_TEXT_CURVE, 0, 1);
    }
    std::vector<std::string> Described() {
        std::vector<std::string> out;
        for (TextClass* t : Texts())
            out.push_back(Describe(t));
        return out;
    }
};

TEST_F(DocTexts, EveryKindOfTextSavesAndReopensWithItsFieldsAndBytes) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        ClearDoc();
        MakeFourTexts();
        // The main loop's flattening keeps the text's link to its curve.
        FlattenDocumentHistory();
        const std::vector<std::string> before = Described();
        ASSERT_EQ(before.size(), 4u);
        EXPECT_NE(before[2].find("|link 9/2"), std::string::npos) << before[2];
        const std::string first = WriteDoc(doc_, 9, type);
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, type));
        EXPECT_EQ(Described(), before);
        EXPECT_EQ(WriteDoc(dir_.file("again.zd"), 9, type), first);
    }
}

TEST_F(DocTexts, TheFixtureDocumentReadsAndWritesBackUnchanged) {
    // Four texts of the kinds above, written by this program's writer (binary, format 9).
    const std::string fixture = zdtest::FixturePath("document/texts_four_kinds.zd");
    const std::string stored = zdtest::ReadFileBytes(fixture);
    ASSERT_FALSE(stored.empty());
    ClearDoc();
    ASSERT_TRUE(ReadDoc(fixture));
    const std::vector<TextClass*> texts = Texts();
    ASSERT_EQ(texts.size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(texts[static_cast<size_t>(k)]->Header.subtype, k + 1);
    EXPECT_STREQ(texts[3]->GetString(), "First line of the box and more words");
    EXPECT_EQ(texts[1]->GetFontId(), kFontPlotterId);
    EXPECT_EQ(WriteDoc(dir_.file("again.zd"), 9), stored);
}

TEST_F(DocTexts, ATextRecordThatCannotBeReadIsKeptAsStored) {
    ClearDoc();
    MakeFourTexts();
    std::string bytes = WriteDoc(doc_, 9);
    // The plain text's record format (after its frame and block length) becomes 3.
    const std::string marker("Plain text", 10);
    const size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes[at - 1], 2);
    bytes[at - 1] = 3;
    ASSERT_TRUE(zdtest::WriteFileBytes(doc_, bytes));
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_));
    EXPECT_EQ(Texts().size(), 3u) << "the record of format 3 stays a generic entity";
    // Written back as it came, but for the record tag's subtype byte, which a generic entity
    // writes as 0.
    const std::string again = WriteDoc(dir_.file("again.zd"), 9);
    ASSERT_EQ(again.size(), bytes.size());
    std::vector<size_t> differ;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (again[i] != bytes[i])
            differ.push_back(i);
    ASSERT_EQ(differ.size(), 1u);
    EXPECT_EQ(bytes[differ[0] - 1], QEN_TEXT);
    EXPECT_EQ(again[differ[0]], 0);
}

}  // namespace
