// The PDF document: the call order it enforces with its fixed messages, the file names of
// attachments, the page translation by the margins, the scale and offsets of the mapping to
// page points, JPEG images given as bytes, and the message boxes of files that fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/file_spec.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/entity_test_support.h"
#include "files/pdf/pdf_document.h"
#include "files/pdf/pdf_writer.h"
#include "pdf_test_support.h"

namespace {

// Members are built before SetUp runs, so the temporary folder already exists when spec takes its
// path. Each test gets a fresh folder, and the output file has the same name in all of them.
class PdfDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The writer and the message box log are reached through free functions, not through a
        // document object. Both start clean here because the tests compare exact object numbers
        // and exact counts of boxes.
        PdfWriter_Reset();
        MSGBOX_Reset();
        spec = FileSpec(dir.file("doc.pdf").c_str());
    }
    // Reads the file from disk, so call it after EndDocument() has returned 0.
    std::string Pdf() const { return zdtest::ReadFileBytes(dir.file("doc.pdf")); }
    zdtest::TempDir dir;
    FileSpec spec;
};

// The message a sequence of calls throws ("" when none does).
std::string Thrown(const std::function<void(PdfDocument&)>& calls, const FileSpec& spec) {
    // Each call starts a new document on the same path, even when the one before was dropped with
    // a page open. An unfinished document must therefore not block the next BeginDocument().
    PdfDocument doc;
    try {
        // Inside the try, so the calls under test start from a begun document. Exceptions of other
        // types are not caught and fail the test.
        doc.BeginDocument(spec);
        calls(doc);
    } catch (const PdfOrderError& e) {
        return e.what();
    }
    return "";
}

TEST_F(PdfDocumentTest, CallsOutOfOrderThrowTheirFixedMessages) {
    const std::string jpeg = zdtest::FixturePath("pdf/red_16x16.jpg");
    const std::string attachment = dir.file("a.txt");
    ASSERT_TRUE(zdtest::WriteFileBytes(attachment, "abc"));
    auto page = [](PdfDocument& d) { d.BeginPage(100, 100, 1, 0, 0, 0, 0, 0, 0); };
    struct Row {
        const char* what;
        std::function<void(PdfDocument&)> calls;
        const char* message;
    };
    // A row stops at its first throw, so the calls before the last one must be legal. The order is
    // attachments, then images, then pages. The "x" bytes are no JPEG and the drawn entity is
    // null: these rows expect the order message, so the order check has to come before the
    // argument is used.
    const std::vector<Row> rows = {
        {"end right after begin", [](PdfDocument& d) { d.EndDocument(); }, kPdfEndDocumentNoPage},
        {"end with a page open", [&](PdfDocument& d) { page(d); d.EndDocument(); },
         kPdfEndDocumentOpenPage},
        {"begin twice with a page open",
         [&](PdfDocument& d) { page(d); d.BeginDocument(FileSpec()); }, kPdfBeginTwice},
        {"attach after an image",
         [&](PdfDocument& d) { d.LoadImage(jpeg, 16, 16, nullptr); d.AttachFile(attachment, "a", ""); },
         kPdfAttachOrder},
        {"attach after a page", [&](PdfDocument& d) { page(d); d.AttachFile(attachment, "a", ""); },
         kPdfAttachOrder},
        {"attach after a finished page",
         [&](PdfDocument& d) { page(d); d.EndPage(); d.AttachFile(attachment, "a", ""); },
         kPdfAttachOrder},
        {"image after a page", [&](PdfDocument& d) { page(d); d.LoadImage(jpeg, 16, 16, nullptr); },
         kPdfImageOrder},
        {"image bytes after a page", [&](PdfDocument& d) { page(d); d.EndPage(); d.LoadImageBytes("x", 1, 1, nullptr); },
         kPdfImageOrder},
        {"page inside a page", [&](PdfDocument& d) { page(d); page(d); }, kPdfBeginPageOrder},
        {"draw before a page", [](PdfDocument& d) { d.DrawEntity(nullptr); }, kPdfDrawOrder},
        {"draw after a page",
         [&](PdfDocument& d) { page(d); d.EndPage(); d.DrawEntity(nullptr); }, kPdfDrawOrder},
        {"end page without a page", [](PdfDocument& d) { d.EndPage(); }, kPdfEndPageOrder},
        {"the whole order",
         [&](PdfDocument& d) {
             d.AttachFile(attachment, "a", "");
             d.AttachFile(attachment, "b", "");
             d.LoadImage(jpeg, 16, 16, nullptr);
             page(d);
             // Inside a page a null entity is accepted without a throw, unlike the same call
             // outside one.
             d.DrawEntity(nullptr);
             d.EndPage();
             page(d);
             d.EndPage();
             EXPECT_EQ(d.EndDocument(), 0);
         },
         ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Thrown(row.calls, spec), row.message) << row.what;
    // Exact texts, as the export logs them.
    EXPECT_EQ(std::string(kPdfBeginTwice),
              "Exception: BeginDocument cannot be called twise. First you need to call the "
              "EndDocument() function");
    // The blank at the end belongs to the message and is easily lost in an edit.
    EXPECT_EQ(std::string(kPdfEndDocumentOpenPage).back(), ' ');
    // Order errors are reported by exception alone and open no box.
    EXPECT_TRUE(MSGBOX_Questions().empty());
}

TEST_F(PdfDocumentTest, AttachmentWithoutFileNameIsListedUnderThePathsLastPart) {
    struct Row {
        const char* path;
        const char* name;
    };
    // The name is what follows the last backslash. A slash counts only when there is no backslash,
    // so "a\\b/c.txt" gives "b/c.txt" and not "c.txt". A path ending in a separator gives an empty
    // name.
    const Row rows[] = {{"dir\\part.txt", "part.txt"}, {"C:part.txt", "part.txt"},
                        {"/a/b/part.txt", "part.txt"}, {"a\\b/c.txt", "b/c.txt"},
                        {"part.txt", "part.txt"},      {"C:\\x\\", ""}};
    for (const Row& row : rows)
        EXPECT_EQ(PdfDocument_AttachmentFileName(row.path), row.name) << row.path;

    // A file whose name holds a backslash, embedded through the document.
    const std::string path = dir.file("dir\\part.txt");
    ASSERT_TRUE(zdtest::WriteFileBytes(path, "part"));
    PdfDocument doc;
    ASSERT_TRUE(doc.BeginDocument(spec));
    EXPECT_TRUE(doc.AttachFile(path, "Part", ""));
    EXPECT_TRUE(doc.AttachFile(path, "Named", "given.txt"));
    // EndDocument() throws when no page was made, so an empty one is added.
    doc.BeginPage(100, 100, 1, 0, 0, 0, 0, 0, 0);
    doc.EndPage();
    ASSERT_EQ(doc.EndDocument(), 0);
    const std::string pdf = Pdf();
    EXPECT_NE(pdf.find("/F(part.txt)\n"), std::string::npos);
    EXPECT_NE(pdf.find("/F(given.txt)\n"), std::string::npos);
    // The date is expected as a fixed text, although the attached file was written only a moment
    // ago.
    EXPECT_NE(pdf.find("/ModDate (D:20071212121212)>>"), std::string::npos);
}

TEST_F(PdfDocumentTest, FilesThatFailShowTheirMessageBoxesAndTheDocumentGoesOn) {
    PdfDocument bad;
    EXPECT_FALSE(bad.BeginDocument(FileSpec(dir.file("no/folder/x.pdf").c_str())));
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, "Cannot open file for reading");
    EXPECT_EQ(MSGBOX_Questions()[0].title, "Error creating PDF file");
    EXPECT_EQ(MSGBOX_Questions()[0].kind, kMessageBoxOk);

    // Drops the box of the failed begin, so the count of 2 below covers the two attachments only.
    MSGBOX_Reset();
    PdfDocument doc;
    ASSERT_TRUE(doc.BeginDocument(spec));
    const std::string missing = dir.file("missing.txt");
    EXPECT_FALSE(doc.AttachFile(missing, "m", ""));
    // A folder opens but cannot be read: its objects are cut away and the file stays sound.
    EXPECT_FALSE(doc.AttachFile(dir.path().string(), "d", ""));
    ASSERT_EQ(MSGBOX_Questions().size(), 2u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, "Can't load file: '" + missing + "'");
    EXPECT_EQ(MSGBOX_Questions()[0].title, "Can't load file");
    doc.BeginPage(100, 100, 1, 0, 0, 0, 0, 0, 0);
    doc.EndPage();
    ASSERT_EQ(doc.EndDocument(), 0);
    const std::string pdf = Pdf();
    const pdftest::XrefCheck c = pdftest::CheckXref(pdf);
    // The streamed text is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(c.faults.empty()) << c.faults.front();
    // Six objects plus the reserved entry 0 make 7, so the failed attachments leave no object
    // numbers behind.
    EXPECT_EQ(c.size, 7);  // a page without texts: content, length, catalog, outlines, tree, page
    EXPECT_EQ(pdf.find("/Names"), std::string::npos);
}

TEST_F(PdfDocumentTest, PageStartsWithTheMarginTranslationAndScaleReturnsAfterIt) {
    PdfDocument doc;
    ASSERT_TRUE(doc.BeginDocument(spec));
    doc.BeginPage(612, 792, 2.0, 10.0, 20.0, 50.0, 18.2, 36.7, 50.0);
    EXPECT_EQ(doc.Scale(), 2.0);
    Pt3D inPage(1.0, 0.5, 3.0);
    doc.ModelToPage(inPage);  // no view here: the projection leaves the point
    // Model units are inches at 72 points each. With an origin of 0, x is 72 * 2 + 10 = 154 and y
    // is 36 * 2 + 20 = 92; z is left alone.
    EXPECT_DOUBLE_EQ(inPage.x, (72.0 + doc.OriginX()) * 2.0 + 10.0);
    EXPECT_DOUBLE_EQ(inPage.y, (36.0 + doc.OriginY()) * 2.0 + 20.0);
    EXPECT_DOUBLE_EQ(inPage.z, 3.0);
    doc.EndPage();
    // EndPage() puts only the scale back to 1. With an origin of 0 the same point now maps to 82
    // and 56.
    EXPECT_EQ(doc.Scale(), 1.0);
    Pt3D between(1.0, 0.5, 0.0);
    doc.ModelToPage(between);  // the last page's offsets stay
    EXPECT_DOUBLE_EQ(between.x, 72.0 + doc.OriginX() + 10.0);
    EXPECT_DOUBLE_EQ(between.y, 36.0 + doc.OriginY() + 20.0);
    doc.BeginPage(300, 200, 1.0, 0, 0, 0, -0.5, 0.9, 0);
    doc.EndPage();
    ASSERT_EQ(doc.EndDocument(), 0);
    const std::string pdf = Pdf();
    const pdftest::XrefCheck c = pdftest::CheckXref(pdf);
    ASSERT_TRUE(c.faults.empty()) << c.faults.front();
    // The seventh argument of BeginPage() moves y and the eighth moves x, both cut to whole
    // points: 18.2 becomes 18 and 36.7 becomes 36, not 37. Each page takes two object numbers for
    // its content and length, so the second page's content is object 3.
    EXPECT_EQ(pdftest::StreamData(pdf, c, 1, false), "1 0 0 1 36 18 cm\n");
    EXPECT_EQ(pdftest::StreamData(pdf, c, 3, false), "1 0 0 1 0 0 cm\n");  // truncated to 0
}

TEST_F(PdfDocumentTest, JpegBytesBecomeAnImageThroughAPrivateTemporaryFile) {
    const std::string jpeg = zdtest::ReadFileBytes(zdtest::FixturePath("pdf/red_16x16.jpg"));
    const std::string temp = FILE_GetTempFolder();
    // Counts the entries whose name starts with the prefix. With the error code, a folder that
    // cannot be opened counts as 0 instead of throwing.
    auto leftovers = [&temp] {
        int n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(temp, ec))
            n += e.path().filename().string().rfind("tmp_pdf_im_", 0) == 0 ? 1 : 0;
        return n;
    };
    // The temporary folder may hold files from elsewhere, so the test compares with this count and
    // not with 0.
    const int before = leftovers();
    PdfDocument doc;
    ASSERT_TRUE(doc.BeginDocument(spec));
    int keyA = 0, keyB = 0;
    // The two addresses serve only as distinct keys. No EntData lies behind them, so they must not
    // be dereferenced.
    const auto* a = reinterpret_cast<const EntData*>(&keyA);
    const auto* b = reinterpret_cast<const EntData*>(&keyB);
    const int32_t first = doc.LoadImageBytes(jpeg, 16, 16, a);
    EXPECT_EQ(first, 1);
    // The first image used numbers 1 and 2, so this one gets 3. The lookup by key still returns
    // object 1 with width 16.
    EXPECT_EQ(doc.LoadImageBytes(jpeg, 8, 8, a), 3);  // written, but the first record stays
    EXPECT_EQ(doc.LoadImage(dir.file("missing.jpg"), 4, 4, b), -1);
    EXPECT_EQ(leftovers(), before);
    ASSERT_NE(doc.FindImage(a), nullptr);
    EXPECT_EQ(doc.FindImage(a)->object, first);
    EXPECT_EQ(doc.FindImage(a)->width, 16);
    // A failed load is recorded too, so a found record does not prove that there is an image; its
    // object number must be checked for -1.
    ASSERT_NE(doc.FindImage(b), nullptr);
    EXPECT_EQ(doc.FindImage(b)->object, -1);
    doc.BeginPage(100, 100, 1, 0, 0, 0, 0, 0, 0);
    PdfWriter_DrawImage(first, 50, 50, 25, 25);
    doc.EndPage();
    ASSERT_EQ(doc.EndDocument(), 0);
    const std::string pdf = Pdf();
    const pdftest::XrefCheck c = pdftest::CheckXref(pdf);
    ASSERT_TRUE(c.faults.empty()) << c.faults.front();
    // The JPEG goes into the stream byte for byte, without being encoded again.
    EXPECT_EQ(pdftest::StreamData(pdf, c, 1, true), jpeg);
    // An extra check that is passed over where the tool is not installed.
    if (pdftest::HaveTool("qpdf")) {
        EXPECT_EQ(pdftest::RunTool("qpdf --check '" + dir.file("doc.pdf") + "'").status, 0);
    }
}

// The origin brings the lower left corner of the document's projected box to the page origin.
class PdfPageOriginTest : public zdtest::EntityTest {};

TEST_F(PdfPageOriginTest, OriginShiftsTheDocumentsLowerLeftCornerToThePageOrigin) {
    MakeDocument();
    auto* line = new zdtest::PlainEntity();
    const Pt3D pts[2] = {Pt3D(1.5, 2.0, 0.0), Pt3D(4.0, 6.0, 1.0)};
    line->AssignPts(pts, 2);
    DocEntities()->Add(line);
    // The origin is taken from the document's box, so the extents are marked out of date once the
    // line is added.
    SetExtentsStale(1);
    PdfDocument doc;
    doc.SetPageOrigin();
    // The lower left corner is (1.5, 2.0), so the origin is -1.5 * 72 = -108 and -2.0 * 72 = -144.
    // No BeginDocument() is needed for this.
    EXPECT_FLOAT_EQ(doc.OriginX(), -108.0f);
    EXPECT_FLOAT_EQ(doc.OriginY(), -144.0f);
    Pt3D corner(1.5, 2.0, 0.0);
    // Before any page the scale is 1 and the offsets are 0, so x is (108 - 108) * 1 + 0 = 0.
    doc.ModelToPage(corner);  // no view here: the projection leaves the point
    EXPECT_NEAR(corner.x, 0.0, 1e-9);
    EXPECT_NEAR(corner.y, 0.0, 1e-9);
}

}  // namespace
