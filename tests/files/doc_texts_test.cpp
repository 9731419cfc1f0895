// Texts in native documents: one text of each kind (plain, transformed, along a curve, a box)
// saved, reopened and saved again with every field and byte equal in both forms; the link of a
// text along a curve survives the main loop's flattening and a reopen; the shipped fixture
// reads and writes back unchanged.
#include <gtest/gtest.h>

#include <cstdio>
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
#include "files/doc_save.h"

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

// The same document in the ASCII form of the earlier version, which wrote a text with line
// breaks as it was, over several lines: each counted text ("\x01", its length, a colon) loses
// its mark, and the block length in front of it (the 11-character line) counts that many bytes
// less.
std::string EarlierAsciiForm(std::string bytes) {
    for (size_t mark = bytes.find('\x01'); mark != std::string::npos; mark = bytes.find('\x01', mark)) {
        const size_t colon = bytes.find(':', mark);
        const size_t cut = colon - mark + 1;
        bytes.erase(mark, cut);
        // The block field: the last line before the text of eleven characters and its end.
        size_t line = bytes.rfind('\n', mark - 1);
        for (;;) {
            const size_t begin = bytes.rfind('\n', line - 1) + 1;
            if (line - begin == 11 && bytes[begin] == ' ') {
                const long length = std::stol(bytes.substr(begin, 11)) - static_cast<long>(cut);
                char field[16];
                std::snprintf(field, sizeof field, "%11ld", length);
                bytes.replace(begin, 11, field);
                break;
            }
            line = begin - 1;
        }
    }
    return bytes;
}

// A document the earlier version saved in the ASCII form with a two-line text box (its text and
// box text both "First line\nSecond line") and a line behind it opens whole, and saved again it
// keeps both lines.
TEST_F(DocTexts, AnEarlierVersionsAsciiDocumentWithATwoLineTextBoxOpens) {
    const std::string fixture = zdtest::FixturePath("document/text_box_two_lines_old.asc");
    ASSERT_EQ(zdtest::ReadFileBytes(fixture).find('\x01'), std::string::npos);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "the earlier version's file" : "saved again");
        ClearDoc();
        const std::string path = pass == 0 ? fixture : dir_.file("again.asc");
        ASSERT_TRUE(FILE_OpenDocument(path, false));
        EXPECT_EQ(FILE_ReadDamage(), "");
        const std::vector<TextClass*> texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_STREQ(texts[0]->text, "First line\nSecond line");
        EXPECT_STREQ(texts[0]->GetString(), "First line\nSecond line");
        EXPECT_EQ(GetFontNameById(texts[0]->style.fontId), std::string("Arial"));
        int lines = 0;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            lines += dynamic_cast<LineClass*>(n->GetEnt()) != nullptr;
        EXPECT_EQ(lines, 1) << "the entity behind the text is read";
        if (pass == 0)
            ASSERT_TRUE(FILE_SaveDocumentAs(dir_.file("again.asc"), FILE_TYPE_NATIVE_ASCII, FILE_SAVE_AS));
    }
}

// Texts of every shape a break can give, in the earlier ASCII form, come back whole: in the text
// field (found by the record's length) and in the box text (read by its stored length).
TEST_F(DocTexts, EveryMultiLineTextOfTheEarlierAsciiFormReadsBackWhole) {
    const std::string cases[] = {
        "two\nlines", "three\nshort\nlines", "trailing break\n", "\nleading break", "crlf\r\nend",
        "\n\n", "12\n0", std::string(200, 'w') + "\n" + std::string(100, 'x'),
    };
    for (const std::string& typed : cases) {
        SCOPED_TRACE(typed);
        ClearDoc();
        auto* box = new TextClass(Pt3D(0, 0, 0));
        box->SetSubType(4);
        const Pt3D corners[2] = {Pt3D(0, 5, 0), Pt3D(6, 3, 0)};
        box->AssignPts(corners, 2);
        box->SetText(typed.c_str());
        box->SetFontId(FindFontByName("Arial"));
        box->SetString(typed.c_str());
        DocEntities()->Add(box);
        DocEntities()->Add(new LineClass(Pt3D(1, 2, 3), Pt3D(4, 5, 6)));
        const std::string expectedText = typed.substr(0, 255);
        const std::string earlier = EarlierAsciiForm(WriteDoc(doc_, 9, STRM_ASCII_DOCUMENT));
        ASSERT_EQ(earlier.find('\x01'), std::string::npos);
        ASSERT_TRUE(zdtest::WriteFileBytes(doc_, earlier));
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, STRM_ASCII_DOCUMENT));
        const std::vector<TextClass*> texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(std::string(texts[0]->text), expectedText);
        EXPECT_EQ(std::string(texts[0]->GetString()), typed);
        EXPECT_EQ(DocEntities()->Count(), 2);
    }
}

}  // namespace
