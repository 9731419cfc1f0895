// The PDF object writer: object numbering with attachments, images and pages, the
// cross-reference offsets, the content operators' exact bytes under any locale, the font
// resources with their widths and encodings, embedded files and JPEG images, large files and
// write failures, each file checked by qpdf and rendered by pdftoppm where they are installed.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <clocale>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "files/pdf/pdf_fonts.h"
#include "files/pdf/pdf_writer.h"
#include "pdf_test_support.h"

namespace {

using pdftest::CheckXref;
using pdftest::Count;
using pdftest::ObjectText;

// qpdf --check over the file; skipped with a note when qpdf is not installed.
void ExpectQpdfAccepts(const std::string& path) {
    // A machine without qpdf gets only this note and the calling test can still pass, so each test
    // also makes its own checks on the bytes.
    if (!pdftest::HaveTool("qpdf")) {
        std::printf("note: qpdf is not installed; the peer check is skipped\n");
        return;
    }
    // RunTool joins the error stream to the output, so the search for WARNING below sees the
    // messages of both. The single quotes let the path hold spaces, but a path with a single quote
    // in it would break the command.
    const pdftest::ToolRun run = pdftest::RunTool("qpdf --check '" + path + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("WARNING"), std::string::npos) << run.output;
}

// The message with faults.front() is evaluated only when the expectation fails. That is when the
// list has an entry, so front() is not called on an empty vector.
void ExpectXrefSound(const std::string& pdf) {
    const pdftest::XrefCheck c = CheckXref(pdf);
    EXPECT_TRUE(c.faults.empty()) << c.faults.front();
}

// The buffer has 16 bytes more than the caller expects. Data that inflates to slightly too much
// therefore comes back whole and shows up as a difference, while anything longer makes uncompress
// fail and yields the marker text, which matches no expected content.
std::string Inflate(const std::string& data, size_t expected) {
    std::string out(expected + 16, '\0');
    // uncompress reads this as the room in the buffer and overwrites it with the number of bytes
    // it produced. The resize below needs that second value to drop the unused zero bytes.
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(data.data()), data.size()) != Z_OK)
        return "<inflate failed>";
    out.resize(size);
    return out;
}

class PdfWriterTest : public ::testing::Test {
protected:
    // The writer is driven through free functions that take no handle, so its state outlives a
    // test. The reset keeps the file, font and encoding of one test out of the next.
    void SetUp() override { PdfWriter_Reset(); }
    std::string Path(const std::string& name) const { return dir.file(name); }
    zdtest::TempDir dir;
};

TEST_F(PdfWriterTest, OnePageFileIsNumberedAsTheTableSaysAndPassesQpdf) {
    const std::string path = Path("one.pdf");
    ASSERT_EQ(PdfWriter_Begin(path), 1);
    // The header line %PDF-1.4 with its line feed is nine bytes, and nothing else may be written
    // before the first object, whose offset is therefore 9.
    EXPECT_EQ(PdfWriter_Status().bytes, 9);
    PdfWriter_BeginStream(612.0, 792.0);
    PdfWriter_MoveTo(10, 10);
    PdfWriter_LineTo(100, 100);
    PdfWriter_Stroke();
    PdfWriter_EndStream();
    ASSERT_EQ(PdfWriter_WriteCatalog(), 0);

    const std::string pdf = zdtest::ReadFileBytes(path);
    // Searching backwards from position 0 can match only at position 0, so this is a test for a
    // prefix.
    EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    const pdftest::XrefCheck c = CheckXref(pdf);
    ASSERT_TRUE(c.faults.empty()) << c.faults.front();
    // A page without texts carries no font: the catalog follows the content stream.
    EXPECT_NE(pdf.find("xref\n0 7\n"), std::string::npos);
    // The size is one more than the highest object number because entry 0, the free entry, counts
    // too. Here objects 1 and 2 are the content stream and its length, 3 the catalog, 4 the
    // outlines, 5 the page tree and 6 the page, which gives 7.
    EXPECT_NE(pdf.find("<< /Size 7\n/Root 3 0 R\n>>\nstartxref\n"), std::string::npos);
    // The six bytes are the line feed and %%EOF, so this also pins that no line feed follows the
    // end marker.
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "\n%%EOF");
    EXPECT_EQ(c.root, 3);

    // The length is a reference to the next object and not a number, which is why every content
    // stream takes two object numbers and the catalog of this file comes third.
    EXPECT_NE(ObjectText(pdf, c, 1).find("<< /Length 2 0 R>>\nstream\n"), std::string::npos);
    EXPECT_NE(ObjectText(pdf, c, 3).find("/Type/Catalog\n/Outlines 4 0 R\n/Pages 5 0 R\n"),
              std::string::npos);
    EXPECT_NE(ObjectText(pdf, c, 4).find("/Type/Outlines"), std::string::npos);
    EXPECT_NE(ObjectText(pdf, c, 5).find("/Kids [\n6 0 R\n]\n/Count 1\n"), std::string::npos);
    const std::string page = ObjectText(pdf, c, 6);
    EXPECT_NE(page.find("/Parent 5 0 R\n"), std::string::npos);
    EXPECT_EQ(page.find("/Font"), std::string::npos);
    EXPECT_NE(page.find("/MediaBox [0 0 612.000000 792.000000]\n/Contents 1 0 R\n"),
              std::string::npos);
    // Without attachments or images the catalog and the page name neither.
    EXPECT_EQ(pdf.find("/PageMode/UseAttachments"), std::string::npos);
    EXPECT_EQ(pdf.find("/Names"), std::string::npos);
    EXPECT_EQ(pdf.find("/XObject"), std::string::npos);
    EXPECT_EQ(pdf.find("/Type/Font"), std::string::npos);
    ExpectQpdfAccepts(path);
}

// With A attachments, I images and P pages every object has the number of the table:
// attachments 4a+1.., images 4A+2i+1.., contents 4A+2I+2p+1.., then (no texts, so no fonts)
// the catalog at 4A+2I+2P+1 and the pages after the page tree.
TEST_F(PdfWriterTest, AttachmentsImagesAndPagesFollowTheNumberingTable) {
    const std::string path = Path("table.pdf");
    const std::string a = Path("a.txt"), b = Path("b.txt");
    ASSERT_TRUE(zdtest::WriteFileBytes(a, "first attachment"));
    ASSERT_TRUE(zdtest::WriteFileBytes(b, "second attachment"));
    ASSERT_EQ(PdfWriter_Begin(path), 1);
    ASSERT_EQ(PdfWriter_EmbeddedFile(a, "a.txt", "a.txt", "20071212121212"), 0);
    ASSERT_EQ(PdfWriter_EmbeddedFile(b, "b.txt", "b.txt", "20071212121212"), 0);
    // The answer is the object number of the image, which DrawImage takes below. Two attachments
    // use objects 1 to 8, so the image is 9 and its length 10.
    ASSERT_EQ(PdfWriter_WriteImage(zdtest::FixturePath("pdf/red_16x16.jpg"), 16, 16), 9);
    for (int p = 0; p < 3; ++p) {
        // Each page gets a width of its own, 300, 301 and 302, so a page object written in the
        // wrong order would show another MediaBox.
        PdfWriter_BeginStream(300.0 + p, 200.0);
        if (p == 1)
            PdfWriter_DrawImage(9, 16, 16, 50, 50);
        PdfWriter_EndStream();
    }
    ASSERT_EQ(PdfWriter_WriteCatalog(), 0);

    const std::string pdf = zdtest::ReadFileBytes(path);
    const pdftest::XrefCheck c = CheckXref(pdf);
    ASSERT_TRUE(c.faults.empty()) << c.faults.front();
    const int f0 = 4 * 2 + 2 * 1 + 2 * 3 + 1;  // 17
    // From the catalog at 17 follow the outlines at 18, the page tree at 19 and the pages at 20 to
    // 22. With the free entry the table has 23 entries, which is 17 + 3 + 3.
    EXPECT_EQ(c.size, f0 + 3 + 3);
    EXPECT_EQ(c.root, f0);
    // The four objects of an attachment form a chain: 1 holds the name and refers to 2, the file
    // specification, which refers to the data in 3, which refers to the number in 4. The second
    // attachment repeats this from 5.
    EXPECT_NE(ObjectText(pdf, c, 1).find("/Names[(a.txt) 2 0 R]"), std::string::npos);
    EXPECT_NE(ObjectText(pdf, c, 2).find("/EF<</F 3 0 R>>"), std::string::npos);
    EXPECT_NE(ObjectText(pdf, c, 3).find("/Params<</Size 4 0 R\n/ModDate (D:20071212121212)>>"),
              std::string::npos);
    EXPECT_NE(ObjectText(pdf, c, 5).find("/Names[(b.txt) 6 0 R]"), std::string::npos);
    EXPECT_NE(ObjectText(pdf, c, 9).find("/Subtype/Image\n/Width 16\n/Height 16\n"),
              std::string::npos);
    // The contents come after the image and its length, so page p has its stream at 11 + 2p and
    // the length right after it: 11 and 12, 13 and 14, 15 and 16.
    for (int p = 0; p < 3; ++p)
        EXPECT_NE(ObjectText(pdf, c, 11 + 2 * p).find("<< /Length " + std::to_string(12 + 2 * p)),
                  std::string::npos) << p;
    const std::string catalog = ObjectText(pdf, c, f0);
    EXPECT_NE(catalog.find("/PageMode/UseAttachments\n/Names <</EmbeddedFiles <</Kids[\n1 0 R\n5 0 R\n]>>>>\n"),
              std::string::npos) << catalog;
    EXPECT_NE(ObjectText(pdf, c, f0 + 2).find("/Kids [\n20 0 R\n21 0 R\n22 0 R\n]\n/Count 3"),
              std::string::npos);
    EXPECT_NE(ObjectText(pdf, c, f0 + 3).find("/MediaBox [0 0 300.000000 200.000000]\n/Contents 11 0 R"),
              std::string::npos);
    // Only the page that placed the image lists it.
    EXPECT_EQ(ObjectText(pdf, c, f0 + 3).find("/XObject"), std::string::npos);
    // The image was placed while p was 1, so its entry belongs to the second page, object 17 + 4 =
    // 21.
    EXPECT_NE(ObjectText(pdf, c, f0 + 4).find("/XObject <<\n/Im9 9 0 R\n>>\n"), std::string::npos);
    EXPECT_EQ(ObjectText(pdf, c, f0 + 5).find("/XObject"), std::string::npos);
    ExpectQpdfAccepts(path);
    if (pdftest::HaveTool("qpdf")) {
        const pdftest::ToolRun list = pdftest::RunTool("qpdf --list-attachments '" + path + "'");
        EXPECT_NE(list.output.find("a.txt"), std::string::npos) << list.output;
        EXPECT_NE(list.output.find("b.txt"), std::string::npos) << list.output;
    }
}

// Writes one content stream with the operators of one row and answers its bytes.
std::string ContentOf(const std::string& path, void (*ops)()) {
    PdfWriter_Begin(path);
    PdfWriter_BeginStream(100, 100);
    ops();
    PdfWriter_EndStream();
    PdfWriter_WriteCatalog();
    const std::string pdf = zdtest::ReadFileBytes(path);
    // With no attachment or image before it, the content stream is object 1. The last argument is
    // false because the line feed at its end belongs to the last operator and has to stay in the
    // compared bytes.
    return pdftest::StreamData(pdf, CheckXref(pdf), 1, false);
}

TEST_F(PdfWriterTest, ContentOperatorsWriteTheirExactBytesUnderAnyLocale) {
    struct Row {
        // A plain function pointer, so the lambdas of the rows cannot capture anything.
        void (*ops)();
        const char* bytes;
    };
    // The rows fix how numbers are formatted as well as the operators. Path, colour and width
    // operands have six decimals, so 1234.5678915 is rounded to 1234.567892. Text positions have
    // three, so 0.0005 becomes 0.001. Dash, translation and image operands appear as plain
    // integers here.
    const Row rows[] = {
        {[] { PdfWriter_MoveTo(1, 2); }, "1.000000 2.000000 m\n"},
        {[] { PdfWriter_LineTo(-0.5, 1234.5678915); }, "-0.500000 1234.567892 l\n"},
        {[] { PdfWriter_CurveTo(1, 2, 3, 4, 5, 6); },
         "1.000000 2.000000 3.000000 4.000000 5.000000 6.000000 c\n"},
        {[] { PdfWriter_Rect(0, 0, 10.25, 20); }, "0.000000 0.000000 10.250000 20.000000 re\n"},
        {[] { PdfWriter_Stroke(); }, "S\n"},
        {[] { PdfWriter_FillStroke(); }, "B\n"},
        {[] { PdfWriter_SaveState(); PdfWriter_RestoreState(); }, "q\nQ\n"},
        {[] { PdfWriter_SetColors(1, 0.5, 0); },
         "1.000000 0.500000 0.000000 RG\n1.000000 0.500000 0.000000 rg\n"},
        {[] { PdfWriter_SetFillColor(0.25, 0.25, 0.25); }, "0.250000 0.250000 0.250000 rg\n"},
        {[] { PdfWriter_SetLineWidth(0.7); }, "0.700000 w\n"},
        {[] { PdfWriter_SetDash(5, 5); }, "[5 5] 0 d\n"},
        {[] { PdfWriter_SetSolid(); }, "[] 0 d\n"},
        {[] { PdfWriter_Translate(36, 18); }, "1 0 0 1 36 18 cm\n"},
        {[] { PdfWriter_Transform(0.0, 1.0); },
         "0.000000 1.000000 -1.000000 0.000000 0 0 cm\n"},
        {[] {
             // The rows run in order and the fixture resets the writer only once, before the
             // first. The next row expects F1 at 20 again, so it also proves that a font chosen
             // for one file does not carry over into the next.
             PdfWriter_SetFont(8, 12.0);  // Arial regular
             PdfWriter_Text("x", 1, 2);
         },
         "BT\n/F5 12.000000 Tf\n1.000 2.000 Td\n(x) Tj\nET\n"},
        {[] { PdfWriter_Text("a\\(b\\)", 0.0005, -3.25); },
         "BT\n/F1 20.000000 Tf\n0.001 -3.250 Td\n(a\\(b\\)) Tj\nET\n"},
        {[] { PdfWriter_DrawImage(9, 16, 8, 3, 4); }, "q\n16 0 0 8 3 4 cm\n/Im9 Do\nQ\n"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ContentOf(Path("op.pdf"), row.ops), row.bytes);

    // The same bytes with a decimal comma in the process locale, which stays as it was set.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // A setlocale call that fails leaves the locale unchanged, so the early return has nothing to
    // restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        std::printf("note: no de_DE.UTF-8 locale here; the German pass is skipped\n");
        return;
    }
    for (const Row& row : rows)
        EXPECT_EQ(ContentOf(Path("op_de.pdf"), row.ops), row.bytes);
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "de_DE.UTF-8");
    // The old name was copied into a string because a later setlocale call may overwrite the
    // buffer it returned. The expectations above do not leave the function when they fail, so this
    // line is reached and later tests do not run with the decimal comma.
    std::setlocale(LC_ALL, before.c_str());
}

TEST_F(PdfWriterTest, FontNumbersSelectTheResourcesOfTheFamilyTable) {
    struct Row {
        int32_t number;
        const char* resource;
    };
    // The numbers fit four styles to a family: 8 to 11 are family 2, Arial, with F5 to F8, and 316
    // / 4 = 79 is Helvetica. The numbers -1 and 400 belong to no family named here and answer F1,
    // as 0 does.
    const Row rows[] = {{0, "F1"},    {3, "F1"},     {400, "F1"},  {-1, "F1"},  {9, "F6"},
                        {4, "F21"},   {5, "F2"},     {10, "F7"},   {11, "F8"},  {55, "F28"},
                        {316, "F137"}, {317, "F62"}, {265, "F111"}, {396, "F161"}};
    for (const Row& row : rows) {
        PdfWriter_SetFont(row.number, 9.5);
        EXPECT_EQ(PdfWriter_Status().fontName, row.resource) << row.number;
    }
    EXPECT_EQ(PdfWriter_Status().fontSize, 9.5);

    EXPECT_STREQ(PdfWriter_FontFamilyName(0), "Algerian");
    EXPECT_STREQ(PdfWriter_FontFamilyName(2), "Arial");
    EXPECT_STREQ(PdfWriter_FontFamilyName(66), "Times New Roman");
    EXPECT_STREQ(PdfWriter_FontFamilyName(79), "Helvetica");
    EXPECT_STREQ(PdfWriter_FontFamilyName(99), "ZapfDingbats");
    EXPECT_STREQ(PdfFonts_Resource(2).baseFont, "BookAntiqua-Bold");
    EXPECT_STREQ(PdfFonts_Resource(110).baseFont, "TimesNewRoman");
    EXPECT_STREQ(PdfFonts_Resource(137).baseFont, "Helvetica");

    // The common list opens as given; the metric-compatible faces give their own widths.
    const int16_t* common = PdfWidths(PdfFonts_Resource(1).widths);
    const int16_t opening[10] = {334, 301, 363, 308, 728, 614, 766, 636, 148, 374};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(common[i], opening[i]) << i;
    EXPECT_EQ(PdfFonts_Resource(2).widths, PdfWidthList::Common);  // no Book Antiqua face
    // The first entry of a width list stands for code 31, so a code is looked up at code - 31: A,
    // code 65, at index 34 and the space, code 32, at index 1.
    EXPECT_EQ(PdfWidths(PdfFonts_Resource(5).widths)['A' - 31], 667);   // Arial
    EXPECT_EQ(PdfWidths(PdfFonts_Resource(5).widths)[' ' - 31], 278);
    EXPECT_EQ(PdfWidths(PdfFonts_Resource(110).widths)['A' - 31], 722);  // Times New Roman
    // W is wide in proportional faces, so 600 for it in all four resources shows that they use a
    // fixed pitch.
    for (int k : {34, 37, 38, 41})                                       // Courier faces
        EXPECT_EQ(PdfWidths(PdfFonts_Resource(k).widths)['W' - 31], 600) << k;
}

// The fonts of the texts are carried in the file: one Type 3 font per resource used, with a
// glyph for each code its texts use, named after the character the encoding gives the code;
// resources no text uses are not written, and each page lists the fonts of its own texts.
TEST_F(PdfWriterTest, FontsOfTheTextsAreEmbeddedWithTheGlyphsTheyUse) {
    struct Row {
        int32_t choice;
        const char* glyph;  // of code 0xC4
    };
    // The other codes of the text are ASCII and keep their glyph names in every row, so only 0xC4
    // tells the encodings apart. Choice 7 gives the same glyph as choice 0.
    const Row rows[] = {{0, "/uni0192"}, {1, "/uni0414"}, {2, "/uni00C4"}, {7, "/uni0192"}};
    for (const Row& row : rows) {
        const std::string path = Path("enc.pdf");
        ASSERT_EQ(PdfWriter_Begin(path), 1);
        PdfWriter_SetEncoding(row.choice);
        PdfWriter_BeginStream(100, 100);
        PdfWriter_SetFont(8, 12.0);  // Arial: F5
        // The text is passed already escaped. The backslash only escapes the parenthesis and must
        // not count as a used code, so 92 is absent from the expected differences. The repeated A
        // adds no second glyph, which leaves five: A, b, 0xC4, space and the parenthesis.
        PdfWriter_Text("AbA\xC4 \\(", 10, 10);
        PdfWriter_EndStream();
        PdfWriter_BeginStream(100, 100);
        PdfWriter_SetFont(264, 12.0);  // Times New Roman: F110
        PdfWriter_Text("x", 10, 10);
        // Going back to Arial reuses F5, and its b already has a glyph from the first page. The
        // file therefore still has two fonts, and this page adds only the x of F110.
        PdfWriter_SetFont(8, 12.0);
        PdfWriter_Text("b", 10, 30);
        PdfWriter_EndStream();
        ASSERT_EQ(PdfWriter_WriteCatalog(), 0);
        const std::string pdf = zdtest::ReadFileBytes(path);
        ExpectXrefSound(pdf);
        EXPECT_EQ(Count(pdf, "/Subtype /Type3\n"), 2) << row.choice;
        EXPECT_EQ(pdf.find("/TrueType"), std::string::npos) << row.choice;
        // Codes 0x20 ( A b 0xC4 of F5 and x of F110: six glyph procedures.
        EXPECT_EQ(Count(pdf, " d1\n"), 6) << row.choice;
        EXPECT_NE(pdf.find("/Differences [ 32 /uni0020 40 /uni0028 65 /uni0041 98 /uni0062 196 " +
                           std::string(row.glyph) + "]"),
                  std::string::npos)
            << row.choice;
        EXPECT_NE(pdf.find("/FirstChar 32\n/LastChar 196\n"), std::string::npos);
        // The widths run from FirstChar without gaps, and codes no text uses get 0. After 278 for
        // the space come seven zeros for codes 33 to 39, then 333 for the parenthesis, code 40.
        EXPECT_NE(pdf.find("/Widths [278 0 0 0 0 0 0 0 333 "), std::string::npos);
        const pdftest::XrefCheck c = CheckXref(pdf);
        // Pages are the last objects written. The highest number is size - 1, so the two pages are
        // size - 2 and size - 1 however many objects the fonts took.
        const std::string first = ObjectText(pdf, c, c.size - 2);
        const std::string second = ObjectText(pdf, c, c.size - 1);
        EXPECT_NE(first.find("/Type/Page\n"), std::string::npos);
        // The space after F5 keeps the search from matching a longer resource name that begins the
        // same way.
        EXPECT_NE(first.find("/Font << /F5 "), std::string::npos);
        EXPECT_EQ(first.find("/F110"), std::string::npos);
        EXPECT_NE(second.find("/F5 "), std::string::npos);
        EXPECT_NE(second.find("/F110 "), std::string::npos);
        ExpectQpdfAccepts(path);
        if (pdftest::HaveTool("pdffonts")) {
            const pdftest::ToolRun fonts = pdftest::RunTool("pdffonts '" + path + "'");
            EXPECT_EQ(fonts.status, 0) << fonts.output;
            EXPECT_EQ(Count(fonts.output, "Type 3"), 2) << fonts.output;
            // The emb column of both says yes.
            EXPECT_EQ(Count(fonts.output, "Custom           yes"), 2) << fonts.output;
        }
    }
}

// Embedded glyphs need no font of the reader's: the page renders the same when the reader's
// font configuration has no fonts at all.
TEST_F(PdfWriterTest, TextRendersTheSameWithoutTheReadersFonts) {
    if (!pdftest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is not installed";
    const std::string path = Path("glyphs.pdf");
    ASSERT_EQ(PdfWriter_Begin(path), 1);
    PdfWriter_BeginStream(300, 100);
    PdfWriter_SetFont(8, 30.0);  // Arial
    PdfWriter_Text("Zandor 42", 10, 55);
    PdfWriter_SetFont(72, 24.0);  // Courier New
    PdfWriter_Text("mm \xC4", 10, 15);
    PdfWriter_EndStream();
    ASSERT_EQ(PdfWriter_WriteCatalog(), 0);
    pdftest::Raster withFonts;
    ASSERT_TRUE(pdftest::RenderPage(path, Path("with"), false, withFonts));
    // The configuration names no font folder, so fontconfig finds no fonts, and it keeps its cache
    // inside the test's own folder.
    const std::string conf = Path("empty-fonts.conf");
    ASSERT_TRUE(zdtest::WriteFileBytes(
        conf, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
              "<fontconfig><cachedir>" + Path("fc-cache") + "</cachedir></fontconfig>\n"));
    // The variable is set for this one command only. The resolution and grey mode must equal those
    // of RenderPage, otherwise the two images would differ for reasons other than fonts.
    const std::string cmd = "FONTCONFIG_FILE='" + conf + "' pdftoppm -r 72 -singlefile -gray '" +
                            path + "' '" + Path("without") + "'";
    ASSERT_EQ(pdftest::RunTool(cmd).status, 0);
    const std::string bytes = zdtest::ReadFileBytes(Path("without.pgm"));
    const std::string expected = zdtest::ReadFileBytes(Path("with.pgm"));
    // Without this, two empty reads would compare as equal.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(bytes, expected);
    // Two blank pages would also be identical, so the dark pixels are counted to show that there
    // is text to compare.
    int dark = 0;
    for (int y = 0; y < withFonts.height; ++y)
        for (int x = 0; x < withFonts.width; ++x)
            dark += withFonts.At(x, y) < 100 ? 1 : 0;
    EXPECT_GT(dark, 300);  // the texts are drawn
}

TEST_F(PdfWriterTest, EmbeddedFileInflatesBackToItsBytes) {
    std::string content;
    // The multiplication scatters the numbers so that the lines do not simply count up. Lines have
    // about 11 bytes, so i stays near ten thousand and i * 7919 far below the limit of int.
    for (int i = 0; content.size() < 100 * 1024; ++i)
        content += "line " + std::to_string(i * 7919 % 100003) + "\n";
    const std::string source = Path("big.txt");
    ASSERT_TRUE(zdtest::WriteFileBytes(source, content));
    const std::string path = Path("attach.pdf");
    ASSERT_EQ(PdfWriter_Begin(path), 1);
    ASSERT_EQ(PdfWriter_EmbeddedFile(source, "big (copy).txt", "big.txt", "20071212121212"), 0);
    PdfWriter_BeginStream(100, 100);
    PdfWriter_EndStream();
    ASSERT_EQ(PdfWriter_WriteCatalog(), 0);

    const std::string pdf = zdtest::ReadFileBytes(path);
    const pdftest::XrefCheck c = CheckXref(pdf);
    ASSERT_TRUE(c.faults.empty()) << c.faults.front();
    // The line feed before endstream is not part of the compressed data, so it is dropped here and
    // must not be counted in the length checked below.
    const std::string data = pdftest::StreamData(pdf, c, 3, true);
    EXPECT_EQ(Inflate(data, content.size()), content);
    // Object 4 holds the number of compressed bytes. The line feeds on both sides keep the search
    // from matching part of a longer number.
    EXPECT_NE(ObjectText(pdf, c, 4).find("\n" + std::to_string(data.size()) + "\n"),
              std::string::npos);
    // Parentheses of a name cannot end its string early.
    EXPECT_NE(ObjectText(pdf, c, 1).find("/Names[(big \\(copy\\).txt) 2 0 R]"), std::string::npos);
    ExpectQpdfAccepts(path);
    if (pdftest::HaveTool("qpdf")) {
        const std::string out = Path("shown.txt");
        // RunTool appends its 2>&1 after this redirection, so messages from qpdf go into the file
        // too and would make the comparison with the content fail.
        const pdftest::ToolRun show = pdftest::RunTool("qpdf --show-attachment='big (copy).txt' '" +
                                                       path + "' > '" + out + "'");
        EXPECT_EQ(show.status, 0) << show.output;
        EXPECT_EQ(zdtest::ReadFileBytes(out), content);
    }
}

TEST_F(PdfWriterTest, AttachmentOrImageThatCannotBeReadLeavesTheFileAsItWas) {
    const std::string path = Path("fail.pdf");
    ASSERT_EQ(PdfWriter_Begin(path), 1);
    const PdfWriterStatus start = PdfWriter_Status();
    // Missing files: -1 and nothing written.
    EXPECT_EQ(PdfWriter_EmbeddedFile(Path("missing.txt"), "m", "m", "20071212121212"), -1);
    EXPECT_EQ(PdfWriter_WriteImage(Path("missing.jpg"), 4, 4), -1);
    // A folder opens but cannot be read: -2, and the started objects are cut away again.
    EXPECT_EQ(PdfWriter_EmbeddedFile(dir.path().string(), "d", "d", "20071212121212"), -2);
    EXPECT_EQ(PdfWriter_WriteImage(dir.path().string(), 4, 4), -1);
    // Both the byte position and the next object number have to return to their start. If only one
    // did, the objects written later would no longer be where the cross-reference table says.
    const PdfWriterStatus after = PdfWriter_Status();
    EXPECT_EQ(after.bytes, start.bytes);
    EXPECT_EQ(after.nextObject, start.nextObject);
    EXPECT_EQ(after.attachments, 0);
    EXPECT_EQ(after.images, 0);
    // Finishing the file after the failed calls shows that the writer can go on with it and that
    // the rejected objects leave no trace.
    PdfWriter_BeginStream(100, 100);
    PdfWriter_EndStream();
    ASSERT_EQ(PdfWriter_WriteCatalog(), 0);
    const std::string pdf = zdtest::ReadFileBytes(path);
    ExpectXrefSound(pdf);
    EXPECT_EQ(pdf.find("/Filespec"), std::string::npos);
    EXPECT_EQ(pdf.find("/Names"), std::string::npos);
    ExpectQpdfAccepts(path);
}

TEST_F(PdfWriterTest, JpegIsCopiedUnchangedAndRenderedWhereItIsPlaced) {
    const std::string jpeg = zdtest::ReadFileBytes(zdtest::FixturePath("pdf/red_16x16.jpg"));
    ASSERT_FALSE(jpeg.empty());
    const std::string path = Path("image.pdf");
    ASSERT_EQ(PdfWriter_Begin(path), 1);
    const int32_t image = PdfWriter_WriteImage(zdtest::FixturePath("pdf/red_16x16.jpg"), 16, 16);
    ASSERT_EQ(image, 1);
    PdfWriter_BeginStream(200, 100);
    // The 16 by 16 image is scaled to 40 by 40 points with its lower left corner at (120, 30). It
    // covers x from 120 to 160 and y from 30 to 70, so the point (140, 50) sampled below is its
    // centre.
    PdfWriter_DrawImage(image, 40, 40, 120, 30);
    PdfWriter_EndStream();
    ASSERT_EQ(PdfWriter_WriteCatalog(), 0);
    const std::string pdf = zdtest::ReadFileBytes(path);
    const pdftest::XrefCheck c = CheckXref(pdf);
    ASSERT_TRUE(c.faults.empty()) << c.faults.front();
    EXPECT_EQ(pdftest::StreamData(pdf, c, 1, true), jpeg);
    EXPECT_NE(ObjectText(pdf, c, 2).find("\n" + std::to_string(jpeg.size()) + "\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("/XObject <<\n/Im1 1 0 R\n>>\n"), std::string::npos);
    ExpectQpdfAccepts(path);
    if (!pdftest::HaveTool("pdftoppm"))
        return;
    pdftest::Raster r;
    ASSERT_TRUE(pdftest::RenderPage(path, Path("image"), true, r));
    // White is high in red as well, so the low green value on the next line is what tells the
    // image from the empty page. The wide thresholds leave room for the losses of JPEG.
    EXPECT_GT(r.At(140, 50, 0), 180);  // inside the square: red
    EXPECT_LT(r.At(140, 50, 1), 80);
    EXPECT_GT(r.At(60, 50, 1), 240);  // left of it: white
}

TEST_F(PdfWriterTest, StrokedLineAndTextLandWhereTheOperatorsPutThem) {
    if (!pdftest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is not installed";
    const std::string path = Path("line.pdf");
    ASSERT_EQ(PdfWriter_Begin(path), 1);
    PdfWriter_BeginStream(200, 200);
    // The translation applies to everything drawn after it. The line at y 95 lands at 100 and,
    // being 4 wide, covers 98 to 102, so the samples at 110 and 90 are clear of it. The text's
    // baseline moves from 140 to 145 and its start from 20 to 30.
    PdfWriter_Translate(10, 5);
    PdfWriter_SetLineWidth(4);
    PdfWriter_MoveTo(10, 95);
    PdfWriter_LineTo(170, 95);
    PdfWriter_Stroke();
    PdfWriter_SetFont(316, 24);
    PdfWriter_Text("HHHH", 20, 140);
    PdfWriter_EndStream();
    ASSERT_EQ(PdfWriter_WriteCatalog(), 0);
    ExpectQpdfAccepts(path);
    pdftest::Raster r;
    ASSERT_TRUE(pdftest::RenderPage(path, Path("line"), false, r));
    // One pixel per point is what lets page coordinates be passed to At directly, so the test
    // stops here if the size is off.
    ASSERT_EQ(r.width, 200);
    EXPECT_LT(r.At(100, 100), 60);   // on the line (moved by the translation)
    EXPECT_GT(r.At(100, 110), 200);  // above it
    EXPECT_GT(r.At(100, 90), 200);   // below it
    int dark = 0;                    // the text's glyphs between its baseline and cap height
    for (int x = 30; x < 100; ++x)
        dark += r.At(x, 155) < 100 ? 1 : 0;
    EXPECT_GT(dark, 5);
}

TEST_F(PdfWriterTest, HundredFiftyPagesWithSixThousandObjectsPassQpdf) {
    const std::string path = Path("large.pdf");
    const std::string jpeg = zdtest::FixturePath("pdf/red_16x16.jpg");
    ASSERT_EQ(PdfWriter_Begin(path), 1);
    std::vector<int32_t> images;
    // Each image takes two numbers, so the loop stops at 5547 after 2773 images. The 150 pages
    // then need three objects each, stream, length and page, and the catalog, outlines and page
    // tree three more. The last object is 5999 and the size exactly 6000.
    while (PdfWriter_Status().nextObject < 6000 - 150 * 3 - 3)
        images.push_back(PdfWriter_WriteImage(jpeg, 16, 16));
    for (int p = 0; p < 150; ++p) {
        PdfWriter_BeginStream(200, 200);
        // The index runs on across pages and wraps around, so the 18000 placements use every
        // image. On the page they form 6 rows of 20 squares, 8 points wide at a spacing of 9,
        // which stays inside the 200 points.
        for (int i = 0; i < 120; ++i)  // more than a hundred placements on one page
            PdfWriter_DrawImage(images[static_cast<size_t>((p * 120 + i) % images.size())], 8, 8,
                                i % 20 * 9, i / 20 * 9);
        PdfWriter_EndStream();
    }
    ASSERT_EQ(PdfWriter_WriteCatalog(), 0);
    const std::string pdf = zdtest::ReadFileBytes(path);
    const pdftest::XrefCheck c = CheckXref(pdf);
    ASSERT_TRUE(c.faults.empty()) << c.faults.front();
    EXPECT_GE(c.size, 6000);
    // The line feed in the pattern keeps the page tree, whose type is Pages, out of the count.
    EXPECT_EQ(Count(pdf, "/Type/Page\n"), 150);
    ExpectQpdfAccepts(path);
}

TEST_F(PdfWriterTest, FullDiskMakesTheCatalogFail) {
    const std::string path = Path("full.pdf");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the size limit. Ignored, the
    // write fails with an error instead, and that is the error the writer has to report.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft limit again afterwards.
    rlimit small = saved;
    small.rlim_cur = 20000;  // the glyphs of the fonts alone are larger
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, so nothing between here and the restore may leave the
    // function, which rules out ASSERT macros. The outcome is kept in variables and judged
    // afterwards. Should Begin fail, result stays 0 and the test fails.
    int32_t result = 0;
    bool failedSeen = false;
    if (PdfWriter_Begin(path) == 1) {
        PdfWriter_BeginStream(100, 100);
        std::string all;
        // The range from A to z has 58 codes, including the backslash. That one is replaced
        // because it would start an escape in the PDF string.
        for (char c = 'A'; c <= 'z'; ++c)
            all.push_back(c == '\\' ? '.' : c);
        for (int32_t font : {8, 9, 264, 72}) {
            PdfWriter_SetFont(font, 10);
            PdfWriter_Text(all, 1, 1);
        }
        PdfWriter_EndStream();
        // The content itself stays below the limit, so the failure has to come from WriteCatalog,
        // which writes the fonts, and not from an earlier call.
        EXPECT_LT(PdfWriter_Status().bytes, 20000);
        result = PdfWriter_WriteCatalog();
        failedSeen = PdfWriter_Status().writeFailed;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_NE(result, 0);
    EXPECT_TRUE(failedSeen);
}

TEST_F(PdfWriterTest, UncreatableFileAnswersMinusOne) {
    EXPECT_EQ(PdfWriter_Begin(Path("no/such/folder/x.pdf")), -1);
    // With no file open, writing the catalog must still answer with an error, so a caller that
    // ignored the result of Begin learns of the failure here.
    EXPECT_NE(PdfWriter_WriteCatalog(), 0);
}

}  // namespace
