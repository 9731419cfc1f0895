// The printer DC: pages drawn with GDI end up as pages of a PDF of the paper's size; device
// caps describe the paper; calls out of order are refused.
#include "common/test_support.h"
#include "common/ui/session.h"
#include "platform/plat/printer.h"
#include "platform/w32/gdi.h"

#include <gtest/gtest.h>
#include <charconv>

namespace {

using namespace w32;

// Occurrences of `word` not followed by `notNext` (0: any).
int Count(const std::string& text, const std::string& word, char notNext = 0) {
    // Counts a match at the very end of the text as well, where no character follows. With "/Type
    // /Page" and 's', the page tree's "/Type /Pages" is left out and only the pages are counted.
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        if (!notNext || at + word.size() >= text.size() || text[at + word.size()] != notNext)
            ++n;
    return n;
}

// The page boxes' width and height in whole points, one pair per page.
std::vector<std::pair<int, int>> MediaBoxes(const std::string& pdf) {
    // Reads the four numbers of each box and takes the third and fourth as width and height, which
    // holds for boxes whose first corner is 0, 0.
    std::vector<std::pair<int, int>> boxes;
    const std::string key = "/MediaBox [";
    for (size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + 1)) {
        double v[4] = {};
        const char* p = pdf.data() + at + key.size();
        const char* end = pdf.data() + pdf.size();
        for (double& x : v) {
            // from_chars does not skip blanks itself. Where no number follows, it leaves the value
            // at 0 and the position unmoved, so a malformed box shows up as a wrong size.
            while (p < end && *p == ' ')
                ++p;
            p = std::from_chars(p, end, x).ptr;
        }
        // Adding 0.5 before the cast rounds to the nearest point: 841.89 becomes 842, and 595.28
        // stays 595.
        boxes.emplace_back(static_cast<int>(v[2] + 0.5), static_cast<int>(v[3] + 0.5));
    }
    return boxes;
}

TEST(Printer, TwoPagesMakeATwoPagePdfOfThePaperSize) {
    zdtest::ui::Session session;
    zdtest::TempDir dir;
    // A point is 1/72 inch, so at 72 dpi the same numbers serve for device pixels and for the
    // PDF's boxes.
    const struct {
        bool landscape;
        int width, height;  // points, and pixels at 72 dpi
    } cases[] = {{false, 595, 842}, {true, 842, 595}};
    for (const auto& c : cases) {
        plat::PrinterOptions options;
        options.dpi = 72;
        options.settings.landscape = c.landscape;
        options.settings.outputFile = dir.file(c.landscape ? "wide.pdf" : "tall.pdf");
        HDC dc = plat::CreatePrinterDC(options);
        ASSERT_NE(dc, nullptr);
        EXPECT_TRUE(plat::IsPrinterDC(dc));
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 72);
        EXPECT_NEAR(GetDeviceCaps(dc, PHYSICALWIDTH), c.width, 1);
        EXPECT_NEAR(GetDeviceCaps(dc, PHYSICALHEIGHT), c.height, 1);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 0);
        // With no offset and a printable width equal to the paper's, the page has no unprintable
        // margin.
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, PHYSICALWIDTH));
        // In millimetres: 595 / 72 * 25.4 is about 210, and 842 gives about 297.
        EXPECT_NEAR(GetDeviceCaps(dc, HORZSIZE), c.landscape ? 297 : 210, 1);

        EXPECT_EQ(StartPage(dc), 0);  // no document yet
        DOCINFOA info;
        info.lpszDocName = "Test";
        ASSERT_GT(StartDocA(dc, &info), 0);
        // The refused second call must leave the open document intact, since the pages below are
        // still drawn into it.
        EXPECT_EQ(StartDocA(dc, &info), SP_ERROR);  // already open
        for (int page = 0; page < 2; ++page) {
            ASSERT_GT(StartPage(dc), 0);
            EXPECT_EQ(StartPage(dc), 0);
            HBRUSH brush = CreateSolidBrush(RGB(200, 0, 0));
            // The right edge is 100 on the first page and 150 on the second, so the two pages have
            // different content.
            RECT r{10, 10, 100 + 50 * page, 60};
            FillRect(dc, &r, brush);
            // The brush is gone before EndPage, so the drawing may not depend on it any longer.
            DeleteObject(brush);
            ASSERT_GT(EndPage(dc), 0);
        }
        ASSERT_GT(EndDoc(dc), 0);
        EXPECT_EQ(EndDoc(dc), 0);
        DeleteDC(dc);
        EXPECT_FALSE(plat::IsPrinterDC(dc));

        // Read only after EndDoc and DeleteDC, when the document is finished.
        const std::string pdf = zdtest::ReadFileBytes(options.settings.outputFile);
        // rfind with position 0 can match only at the start, which makes this a test of the file's
        // first bytes.
        ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
        EXPECT_EQ(Count(pdf, "/Type /Page", 's'), 2);
        EXPECT_GE(Count(pdf, "/Subtype /Image"), 1);  // the page pictures
        const std::pair<int, int> size{c.width, c.height};
        // Comparing the whole list checks the number of pages along with the size of each.
        EXPECT_EQ(MediaBoxes(pdf), (std::vector<std::pair<int, int>>{size, size}));
    }
}

TEST(Printer, AnAbortedDocumentLeavesNoFile) {
    zdtest::ui::Session session;
    zdtest::TempDir dir;
    plat::PrinterOptions options;
    options.dpi = 72;
    options.settings.outputFile = dir.file("aborted.pdf");
    HDC dc = plat::CreatePrinterDC(options);
    ASSERT_NE(dc, nullptr);
    DOCINFOA info;
    ASSERT_GT(StartDocA(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_GT(AbortDoc(dc), 0);
    // Aborting ended the open page together with the document, so there is no page left to end.
    EXPECT_EQ(EndPage(dc), 0);
    // Checked before DeleteDC, so it is the abort that has to leave no file, not the deletion of
    // the DC.
    EXPECT_FALSE(std::filesystem::exists(options.settings.outputFile));
    DeleteDC(dc);
    // An ordinary DC is no printer.
    HDC memory = CreateCompatibleDC(nullptr);
    // The same document info was accepted by the printer DC above, so the refusal is due to the
    // kind of DC.
    EXPECT_EQ(StartDocA(memory, &info), SP_ERROR);
    EXPECT_EQ(GetDeviceCaps(memory, TECHNOLOGY), DT_RASDISPLAY);
    DeleteDC(memory);
}

}  // namespace
