// EPS output of a redrawn document window: which circles become arcs, the texts' fonts and
// lines, polygon fills, the strokes' pen, an empty page, and the file as Ghostscript sees it:
// the drawing inside the declared box, upright, where the window shows it.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "common/test_support.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "display/view_tools_fixture.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "drafting/poly_class.h"
#include "drafting/poly_outline.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "files/eps_writer.h"

namespace zdtest {
namespace {

// Writes small documents to an EPS file through the window's view and checks the result in two
// ways. Text checks look at the page after the prolog and count operators such as arc, lineto,
// show and stroke. Ghostscript checks run where gs is installed and compare the measured ink and
// single pixels with the window's own mapping. Entities go in through Add, then Page writes and
// reads the file; the file's path is shared, so a new Page call replaces the previous output.
size_t Count(const std::string& s, const std::string& what) {
    size_t n = 0;
    // The search resumes one character after the last hit, so overlapping matches count too.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

// The shell's "command -v" exits with 0 only when gs is found. Tests ask this after their text
// checks, so those still run on a machine without Ghostscript.
bool HaveGhostscript() { return std::system("command -v gs >/dev/null 2>&1") == 0; }

class EpsOutputTest : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        TopWindow(400, 400);
        path = dir.file("view.eps");
    }
    // The entity must have its final properties before this call, because it is tessellated here
    // at once. Marking the extents stale matters as much as adding: the page is laid out from the
    // document's extents, which change with the new entity.
    template <typename T>
    T* Add(T* e) {
        e->Tessellate(1, 0, 0);
        DocEntities()->Add(e);
        SetExtentsStale(1);
        return e;
    }
    // The page after the prolog.
    std::string Page() {
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a string. The writer must also report itself inactive once the
        // file is done.
        EXPECT_TRUE(EpsWriter_Write(FileSpec(path.c_str())));
        EXPECT_FALSE(EpsWriter_Active());
        const std::string eps = ReadFileBytes(path);
        const size_t at = eps.find(EpsWriter_Prolog());
        EXPECT_NE(at, std::string::npos);
        // If the prolog is not found, the whole file is returned, so the caller's failure output
        // still has something to show.
        return at == std::string::npos ? eps : eps.substr(at + std::strlen(EpsWriter_Prolog()));
    }
    TempDir dir;
    std::string path;
};

TEST_F(EpsOutputTest, AnEmptyDocumentGivesAnEmptyPage) {
    // Even without entities the miter limit and showpage are written, with CR LF line ends. The
    // exact comparison means that a single stray operator fails the test.
    EXPECT_EQ(Page(), "4 setmiterlimit\r\nshowpage\r\n%%EOF\r\n");
}

// Each later case changes one property of the first: the normal, the end angle or the line
// pattern. That alone must turn the arc into line pieces.
TEST_F(EpsOutputTest, OnlyAPlainFullCircleFacingTheViewBecomesAnArc) {
    const struct {
        const char* what;
        Pt3D normal;
        double end;
        uint8_t pattern;
        bool arc;
    } cases[] = {
        {"face-on", Pt3D(0, 0, 1), 360, 0, true},
        {"tilted", Pt3D(1, 0, 1), 360, 0, false},
        {"partial", Pt3D(0, 0, 1), 270, 0, false},
        {"dashed", Pt3D(0, 0, 1), 360, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DocEntities()->Clear(true);
        // The vector after the normal has to be perpendicular to it. For the tilted normal (1, 0,
        // 1) the x axis will not do, as their dot product is 1, so the y axis is taken, where it
        // is 0.
        auto* circle = new CircleClass(Pt3D(200, 200, 0), 50, c.normal,
                                       c.normal.z == 1 && c.normal.x == 0 ? Pt3D(1, 0, 0)
                                                                          : Pt3D(0, 1, 0),
                                       0, c.end);
        circle->Header.lineStyle.pattern = c.pattern;
        Add(circle);
        const std::string page = Page();
        EXPECT_EQ(Count(page, " arc\r\n"), c.arc ? 1u : 0u) << page.substr(0, 400);
        // The circle is written one way or the other: a page with an arc may hold no lineto at
        // all.
        EXPECT_EQ(Count(page, " lineto\r\n") > 0, !c.arc);
        // Every stroke is thin and black, whatever the pen.
        EXPECT_EQ(Count(page, "0.25 setlinewidth\r\n0 setgray\r\nstroke\r\n"), Count(page, "stroke\r\n"));
        if (c.arc) {
            // The radius in the page's pixels.
            char buf[32];
            // to_chars ignores the locale and writes no terminating zero, so the string below is
            // built from the end pointer.
            const auto end = std::to_chars(buf, buf + sizeof buf, 50.0 * gMainView->xScale,
                                           std::chars_format::fixed, 6);
            // At a scale of 1 this would be " 50.000000 0.000000 360.000000 arc". The leading
            // space keeps a longer number such as 150.000000 from matching.
            const std::string r = " " + std::string(buf, end.ptr) + " 0.000000 360.000000 arc";
            EXPECT_NE(page.find(r), std::string::npos) << page << " " << r;
        }
    }
}

// A text of two lines still selects a font but is not written with show, while a text of height
// 0.5 gets neither.
TEST_F(EpsOutputTest, TextsGetAFontAndOneLineWhenTallEnoughAndOnOneLine) {
    const struct {
        const char* what;
        const char* text;
        double height;
        uint8_t flags;
        size_t fonts, shows;
    } cases[] = {
        {"one line", "a (tricky) \\ text", 40, 1, 1, 1},
        {"two lines", "first\r\nsecond", 40, 0, 1, 0},
        {"too small", "tiny", 0.5, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DocEntities()->Clear(true);
        auto* text = new TextClass(Pt3D(100, 200, 0), c.text);
        text->SetFontId(FindFontByName("Arial"));
        text->SetFontFlags(c.flags);
        text->SetHeight(c.height, true);
        text->Changed();
        Add(text);
        const std::string page = Page();
        EXPECT_EQ(Count(page, "findfont"), c.fonts) << page;
        EXPECT_EQ(Count(page, ") show\r\n"), c.shows) << page;
        if (c.shows) {
            // Parentheses and backslashes delimit or escape in a PostScript string, so each must
            // come out with a backslash before it.
            EXPECT_NE(page.find("(a \\(tricky\\) \\\\ text) show\r\n"), std::string::npos);
        }
        if (c.fonts && c.flags == 1) {
            EXPECT_NE(page.find("/Helvetica-Bold findfont "), std::string::npos);
        }
    }
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript reads the file back";
    // The nullpage device interprets the file without producing a picture, so the exit code alone
    // tells whether it is valid PostScript. With -dBATCH gs ends after the file instead of waiting
    // at its prompt.
    EXPECT_EQ(std::system(("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage '" + path +
                           "' >/dev/null 2>&1").c_str()),
              0);
}

// A line from lower left to upper right, a circle and a red square: Ghostscript finds the ink
// inside the declared box and paints each shape where the window shows it, relative to the
// box's corner.
TEST_F(EpsOutputTest, GhostscriptPaintsTheViewUprightInsideItsBox) {
    Add(new LineClass(Pt3D(50, 50, 0), Pt3D(350, 350, 0)));
    Add(new CircleClass(Pt3D(300, 100, 0), 30, Pt3D(0, 0, 1)));
    // The first corner is repeated as the fifth point to close the outline.
    const Pt3D square[5] = {Pt3D(60, 250, 0), Pt3D(120, 250, 0), Pt3D(120, 310, 0),
                            Pt3D(60, 310, 0), Pt3D(60, 250, 0)};
    auto* poly = new PolyClass(square, 5, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    poly->SetSubType(kPolyPoints);
    poly->FillPattern = 1;
    poly->FillColor = RGB8(255, 0, 0);
    Add(poly);
    const std::string page = Page();
    EXPECT_EQ(Count(page, " arc\r\n"), 1u);
    EXPECT_NE(page.find("1.000 0.000 0.000 setrgbcolor\r\nfill\r\n"), std::string::npos);
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript checks the file";
    const std::string eps = ReadFileBytes(path);
    int bw = 0, bh = 0;
    // In a scanf format "%%" stands for one percent sign. The two literal zeros require the box to
    // start at the origin; otherwise fewer than 2 values are read.
    ASSERT_EQ(std::sscanf(eps.c_str() + eps.find("%%BoundingBox:"), "%%%%BoundingBox:  0 0 %d %d",
                          &bw, &bh),
              2);
    // The drawing inside the declared box.
    const std::string bbox = dir.file("bbox.txt");
    // The bbox device reports on the error stream, hence the redirection of 2 into the file.
    ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + path + "' 2>'" +
                           bbox + "'").c_str()),
              0);
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    const std::string found = ReadFileBytes(bbox);
    ASSERT_EQ(std::sscanf(found.c_str(), "%%%%BoundingBox: %d %d %d %d", &x0, &y0, &x1, &y1), 4)
        << found;
    EXPECT_GE(x0, 0);
    EXPECT_GE(y0, 0);
    // One unit of slack allows for the measured box being rounded out to whole units.
    EXPECT_LE(x1, bw + 1);
    EXPECT_LE(y1, bh + 1);
    // Guards against a drawing that lies inside the box but is shrunk into a corner of it.
    EXPECT_GT(x1 - x0, bw / 2);

    const std::string ppm = dir.file("view.ppm");
    // At 72 dots per inch one pixel is one PostScript point, and -dEPSCrop makes the picture as
    // large as the bounding box, so box units serve as pixel positions.
    ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=ppmraw "
                           "-sOutputFile='" + ppm + "' '" + path + "' >/dev/null 2>&1").c_str()),
              0);
    const std::string img = ReadFileBytes(ppm);
    // "P6", width, height, maximum, with "#" comment lines between; one blank, then the data.
    int header[3] = {0, 0, 0};
    size_t data = 2;
    // k moves on only when a number is read, so comment lines take no header slot. A comment
    // without a line end sets data to npos, which ends the loop.
    for (int k = 0; k < 3 && data < img.size();) {
        while (data < img.size() && std::isspace(static_cast<unsigned char>(img[data])))
            ++data;
        if (img[data] == '#') {
            data = img.find('\n', data);
            continue;
        }
        header[k++] = std::atoi(img.c_str() + data);
        while (data < img.size() && std::isdigit(static_cast<unsigned char>(img[data])))
            ++data;
    }
    // Just one blank is skipped here, since the first pixel bytes may themselves have the value of
    // a blank.
    ++data;
    const int w = header[0], h = header[1];
    ASSERT_EQ(img.compare(0, 2, "P6"), 0);
    ASSERT_EQ(header[2], 255);
    // This size check keeps the index in rgb within the data for x below w and y below h.
    ASSERT_EQ(img.size(), data + static_cast<size_t>(w) * h * 3);
    auto rgb = [&](int x, int y) {
        const size_t at = data + (static_cast<size_t>(y) * w + x) * 3;
        // The cast to uint8_t comes first because char may be signed, and 255 would then read as
        // -1.
        return std::array<int, 3>{static_cast<uint8_t>(img[at]), static_cast<uint8_t>(img[at + 1]),
                                  static_cast<uint8_t>(img[at + 2])};
    };
    // The window pixel of a model point, relative to the window pixel of the box's top left.
    double ex0, ey0, ez0, ex1, ey1, ez1;
    ComputeDocumentExtents(2, &ex0, &ey0, &ez0, &ex1, &ey1, &ez1, 0);
    // The box is the extents widened by a tenth on each side. With x and y both from 50 to 350,
    // left is 50 - 30 = 20 and top is 350 + 30 = 380.
    const double left = ex0 - (ex1 - ex0) * 0.1, top = ey1 + (ey1 - ey0) * 0.1;
    double lx = 0, ty = 0;
    gMainView->ViewToPixelF(left, top, 0, &lx, &ty);
    auto imagePixel = [&](const Pt3D& model, int* x, int* y) {
        double px = 0, py = 0;
        gMainView->WorldToPixelF(&model, &px, &py);
        *x = static_cast<int>(px - lx);
        *y = static_cast<int>(py - ty);
    };
    // A thin stroke may land a pixel or two off after rounding, so a 5 by 5 block is searched. All
    // three channels must be dark, which keeps the red fill from passing as ink.
    auto darkNear = [&](const Pt3D& model) {
        int x = 0, y = 0;
        imagePixel(model, &x, &y);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= w || py >= h)
                    continue;
                const auto c = rgb(px, py);
                if (c[0] < 128 && c[1] < 128 && c[2] < 128)
                    return true;
            }
        return false;
    };
    // The line rises: ink near its lower-left quarter point low in the picture, and near its
    // upper-right one high up; none where its mirror image would be.
    EXPECT_TRUE(darkNear(Pt3D(125, 125, 0)));
    EXPECT_TRUE(darkNear(Pt3D(275, 275, 0)));
    EXPECT_FALSE(darkNear(Pt3D(125, 275, 0)));
    int qx = 0, qy = 0, rx = 0, ry = 0;
    imagePixel(Pt3D(125, 125, 0), &qx, &qy);
    imagePixel(Pt3D(275, 275, 0), &rx, &ry);
    // Picture rows count downward, so the lower point has the larger y.
    EXPECT_GT(qy, ry);
    // The circle's rim, the square filled red, white outside.
    EXPECT_TRUE(darkNear(Pt3D(330, 100, 0)));
    int sx = 0, sy = 0;
    imagePixel(Pt3D(90, 280, 0), &sx, &sy);
    EXPECT_EQ(rgb(sx, sy), (std::array<int, 3>{255, 0, 0}));
    // This point is clear of everything drawn: the line passes x = 200 at y = 200, and the circle
    // begins at x = 270.
    imagePixel(Pt3D(200, 60, 0), &sx, &sy);
    EXPECT_EQ(rgb(sx, sy), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(EpsOutputTest, ArcsAreWrittenOnlyWhileTheDeviceIsOn) {
    ViewDrawTarget& target = View_DrawTarget();
    const Pt3D centre(1, 2, 0);
    EXPECT_FALSE(target.Arc(centre, 0.5, 0, 360));
    char* data = nullptr;
    size_t size = 0;
    // The stream allocates the buffer itself; data and size are only reliable after a flush or
    // close, and the caller frees the buffer.
    std::FILE* mem = open_memstream(&data, &size);
    ASSERT_TRUE(mem);
    {
        EpsDeviceScope device(mem, EpsPageFrame());
        EXPECT_TRUE(target.Arc(centre, 0.5, 0, 360));
    }
    // The stream is still open here, so an arc written after the scope's end would raise the count
    // below to 2.
    EXPECT_FALSE(target.Arc(centre, 0.5, 0, 360));
    std::fclose(mem);
    const std::string out(data, size);
    std::free(data);
    EXPECT_EQ(Count(out, " 0.000000 360.000000 arc\r\n"), 1u) << out;
}

} // namespace
} // namespace zdtest
