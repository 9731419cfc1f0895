// The drawing of model objects on PDF pages: pen widths, dash patterns over a segment, the
// Bézier path of a curve's export spline, texts in their font resources with their escapes
// and rotation, pictures from the image table, and the page as the peers read it back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/file_spec.h"
#include "common/test_support.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/ent_data.h"
#include "document/entity_test_support.h"
#include "dimensions/dimen_class.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_render.h"
#include "drafting/hatch_class.h"
#include "entities/group_class.h"
#include "drafting/line_pattern_table.h"
#include "drafting/pict_class.h"
#include "drafting/poly_class.h"
#include "base/qen_list.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "files/pdf/pdf_document.h"
#include "files/pdf/pdf_draw.h"
#include "files/pdf/pdf_fonts.h"
#include "files/pdf/pdf_writer.h"
#include "model/kernel_report.h"
#include "pdf_test_support.h"
#include "views/view_class.h"

namespace {

class PdfDrawTest : public zdtest::EntityTest {
protected:
    // No view is set here. Tests that draw curves must call LookDown first; the others run without
    // a current view.
    void SetUp() override {
        zdtest::EntityTest::SetUp();
        ASSERT_EQ(GEI_StartKernel(), 1);
        PdfWriter_Reset();
        spec = FileSpec(dir.file("draw.pdf").c_str());
    }
    // A view looking down on the XY plane, where the curves are fitted.
    void LookDown() {
        view = std::make_unique<ViewClass>();
        view->SetCamera(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        gCurrentView = view.get();
    }
    void TearDown() override {
        // The global is cleared while the fixture still owns the view, so it does not point to a
        // destroyed object afterwards.
        gCurrentView = nullptr;
        zdtest::EntityTest::TearDown();
    }
    // The first page's content stream after the objects were drawn on a page 1000 x 1000.
    std::string Content(const std::vector<EntData*>& objects) {
        PdfDocument doc;
        EXPECT_TRUE(doc.BeginDocument(spec));
        // With these page settings one model inch becomes 72 points and the model origin falls on
        // the page origin, so the point (1, 2) is expected as 72, 144 in the stream.
        doc.BeginPage(1000, 1000, 1, 0, 0, 0, 0, 0, 0);
        for (EntData* e : objects)
            doc.DrawEntity(e);
        doc.EndPage();
        EXPECT_EQ(doc.EndDocument(), 0);
        // The whole file is also kept in the member, apart from the page stream that is returned.
        pdf = zdtest::ReadFileBytes(dir.file("draw.pdf"));
        const pdftest::XrefCheck c = pdftest::CheckXref(pdf);
        EXPECT_TRUE(c.faults.empty());
        if (pdftest::HaveTool("qpdf")) {
            const pdftest::ToolRun run = pdftest::RunTool("qpdf --check '" + dir.file("draw.pdf") + "'");
            EXPECT_EQ(run.status, 0) << run.output;
        }
        return pdftest::StreamData(pdf, c, 1, false);
    }
    // A pattern of the given lengths; at the line-style scale of 1 each length is drawn 50 times
    // as long.
    static int32_t Pattern(const char* name, std::vector<double> lengths) {
        // An empty table first gets a solid entry, so the pattern asked for does not take the
        // first place. The tests rely on this when they assert an index above 0.
        if (LinePattern_GetCount() == 0)
            LinePattern_Add("Solid", "", 1, std::vector<double>{1.0}.data());
        LinePattern_Add(name, "", static_cast<int32_t>(lengths.size()), lengths.data());
        return LinePattern_FindByName(name);
    }
    zdtest::TempDir dir;
    FileSpec spec;
    std::string pdf;
    std::unique_ptr<ViewClass> view;
};

TEST_F(PdfDrawTest, PenWeightsBecomeLineWidths) {
    struct Row {
        float weight;
        const char* width;
    };
    // A positive weight counts fiftieths of a point, so 25 gives 0.5. A negative one is a width in
    // inches, so -0.5 gives 0.5 x 72 = 36 points. Zero still gets a thin width of 0.002.
    for (const Row& r : std::vector<Row>{{0.0f, "0.002000 w"}, {25.0f, "0.500000 w"},
                                         {-0.5f, "36.000000 w"}}) {
        LineClass line(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        line.Header.lineStyle.weight = r.weight;
        line.Header.lineStyle.color = RGB8(255, 0, 0);
        const std::string s = Content({&line});
        EXPECT_NE(s.find(r.width), std::string::npos) << r.weight << "\n" << s;
        EXPECT_NE(s.find("1.000000 0.000000 0.000000 RG\n"), std::string::npos);
        EXPECT_NE(s.find("q\n0.000000 0.000000 m\n72.000000 72.000000 l\nS\nQ\n"), std::string::npos) << s;
    }
}

TEST_F(PdfDrawTest, DashPatternsOverASegment) {
    // 0.09 times 50 is 4.5 points, so a dash and its gap make a period of 9 points.
    const int32_t dashGap = Pattern("PdfDashGap", {0.09, -0.09});
    const int32_t zeros = Pattern("PdfZeros", {0.0, 0.0, 4.0});
    ASSERT_GT(dashGap, 0);
    ASSERT_GT(zeros, 0);
    struct Row {
        const char* what;
        int32_t pattern;
        std::vector<Pt3D> points;  // inches: 72 points each
        int moves, lines, strokes;
    };
    // In each row the strokes are one more than the moves: each move has its stroke, and one more
    // stroke ends the path. The second row is 12501 x 72 / 9 = 100008 periods long and is not cut
    // into dashes; it leaves a bare move. The third row leaves one bare move for each of its two
    // segments.
    const std::vector<Row> rows = {
        // 450 points are exactly 50 periods of 9.
        {"fifty periods", dashGap, {Pt3D(0, 0, 0), Pt3D(6.25, 0, 0)}, 51, 50, 52},
        {"beyond 100000 periods", dashGap, {Pt3D(0, 0, 0), Pt3D(12501, 0, 0)}, 1, 0, 2},
        {"first two lengths zero", zeros,
         {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)}, 2, 0, 3},
    };
    for (const Row& r : rows) {
        LineClass line(r.points.data(), static_cast<int32_t>(r.points.size()));
        // The style holds the pattern index in one byte, so the cast keeps the index intact up to
        // 255.
        line.Header.lineStyle.pattern = static_cast<uint8_t>(r.pattern);
                const std::string s = Content({&line});
        EXPECT_EQ(pdftest::Count(s, " m\n"), r.moves) << r.what;
        EXPECT_EQ(pdftest::Count(s, " l\n"), r.lines) << r.what;
        EXPECT_EQ(pdftest::Count(s, "S\n"), r.strokes) << r.what;
    }
    // The fiftieth dash ends on the segment's end.
    LineClass line(Pt3D(0, 0, 0), Pt3D(6.25, 0, 0));
    line.Header.lineStyle.pattern = static_cast<uint8_t>(dashGap);
        const std::string s = Content({&line});
    // The fiftieth period starts at 49 x 9 = 441 and its dash runs to 445.5. The gap then reaches
    // 450, the segment's end, where a move is stroked without a line.
    EXPECT_NE(s.find("441.000000 0.000000 m\n445.500000 0.000000 l\nS\n450.000000 0.000000 m\nS\n"), std::string::npos) << s;
}

TEST_F(PdfDrawTest, SeparateSegmentsAreStrokedPairByPair) {
    const Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0)};
    // The last argument makes the four points two separate segments: points 0 and 1, then 2 and 3.
    // No line joins (1, 0) to (0, 1), and one save and restore encloses both strokes.
    LineClass segments(pts, 4, 2);
    EXPECT_NE(Content({&segments}).find("0.000000 0.000000 m\n72.000000 0.000000 l\nS\n"
                                         "0.000000 72.000000 m\n72.000000 72.000000 l\nS\nQ\n"),
              std::string::npos);
}

TEST_F(PdfDrawTest, CurvesAreBezierPathsOfTheirExportSpline) {
    CircleClass circle(Pt3D(2, 2, 0), 1.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 360.0);
    circle.Header.lineStyle.pattern = static_cast<uint8_t>(Pattern("PdfDashGap", {0.09, -0.09}));
    // Without a view no export spline is made: only the dash reset and the restore.
    std::string s = Content({&circle});
    // Curves take the PDF dash array, here with the 4.5 point lengths written as 5, whereas
    // straight lines are cut into dashes one by one. The reset directly after it shows that no
    // path came between.
    EXPECT_NE(s.find("[5 5] 0 d\n[] 0 d\nQ\n"), std::string::npos) << s;
    EXPECT_EQ(s.find(" c\n"), std::string::npos);

    LookDown();
    s = Content({&circle});
    // The number of pieces depends on the fitted spline, so it has only a lower bound, while the
    // single move shows that the pieces form one connected path.
    ASSERT_GE(pdftest::Count(s, " c\n"), 4) << s;
    EXPECT_EQ(pdftest::Count(s, " m\n"), 1);
    // Every end point of the path lies on the circle (centre 144, 144, radius 72).
    size_t at = 0;
    while ((at = s.find(" c\n", at)) != std::string::npos) {
        // Steps back from the operator to the start of its line. Were there no earlier newline,
        // rfind would give npos, and adding 1 wraps that to 0, the start of the stream.
        const size_t line = s.rfind('\n', at) + 1;
        double v[6] = {};
        ASSERT_EQ(std::sscanf(s.c_str() + line, "%lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2],
                              &v[3], &v[4], &v[5]), 6);
        // A c operator carries two control points and then the end point, in v[4] and v[5]. The
        // control points may lie off the circle, so they are not measured.
        EXPECT_NEAR(std::hypot(v[4] - 144.0, v[5] - 144.0), 72.0, 0.05);
        // Moves past the three characters of the match; without this the search would find the
        // same operator again and never end.
        at += 3;
    }
    EXPECT_NE(s.find("S\n[] 0 d\nQ\n"), std::string::npos);
}

TEST_F(PdfDrawTest, TextsAreEscapedCutAndRotated) {
    EXPECT_EQ(PdfDraw_EscapeText("a(b)\\"), "a\\(b\\)\\\\");
    // The result is cut at 255 characters, counted after escaping.
    EXPECT_EQ(PdfDraw_EscapeText(std::string(300, 'x').c_str()).size(), 255u);
    // An escape pair that would cross the cut is left out whole.
    const std::string nearCut = std::string(254, 'x') + "(";
    // After 254 characters the escaped bracket would need places 255 and 256. Keeping just its
    // backslash would escape whatever follows in the stream, so the result stays at 254.
    EXPECT_EQ(PdfDraw_EscapeText(nearCut.c_str()), std::string(254, 'x'));
    EXPECT_EQ(PdfDraw_FontNumber("No such family", 3), kPdfDefaultFontNumber);

    // Registers the family under the id 700, which the second row below uses. It has to be there
    // before that text is drawn, while 9999 is left unregistered.
    ASSERT_TRUE(FONT_GetTable().AddFont("Arial", 700, 0, 1));
    struct Row {
        const char* what;
        const char* characters;
        int16_t font;
        uint8_t style;
        double angle;
        std::vector<std::string> expected;
    };
    // An unrotated text is placed by Td at its own point, (1, 2) inches or 72, 144. A rotated one
    // moves the origin there first and then turns: at 90 degrees the cosine is 0 and the sine 1,
    // and the text itself starts at 0, 0.
    const std::vector<Row> rows = {
        {"unknown font", "a(b)\\", 9999, 0, 0.0, {"/F137 ", "(a\\(b\\)\\\\) Tj"}},
        {"bold italic Arial", "x", 700, 3, 0.0, {"/F7 ", "72.000 144.000 Td"}},
        {"at 90 degrees", "r", 9999, 0, 90.0,
         {"1 0 0 1 72 144 cm\n0.000000 1.000000 -1.000000 0.000000 0 0 cm\n", "0.000 0.000 Td"}},
    };
    for (const Row& r : rows) {
        TextClass text(Pt3D(1, 2, 0), r.characters);
        text.SetFontId(r.font);
        text.SetFontFlags(r.style);
        if (r.angle != 0.0)
            text.SetAngle(static_cast<float>(r.angle));
        const std::string s = Content({&text});
        for (const std::string& e : r.expected)
            EXPECT_NE(s.find(e), std::string::npos) << r.what << ": " << e << "\n" << s;
        // The stream ends with a restore, so the matrix of a rotated text does not carry over to
        // what is drawn next.
        EXPECT_EQ(s.substr(s.size() - 2), "Q\n") << r.what;
    }
}

TEST_F(PdfDrawTest, PolygonsAndHatchesFollowTheirPoints) {
    const Pt3D square[5] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0),
                            Pt3D(0, 0, 0)};
    PolyClass open(square, 5, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    open.SetSubType(1);
    // Without a fill the path ends in S. The outline closes because the fifth point repeats the
    // first, not by a closing operator.
    open.FillPattern = 0;
    std::string s = Content({&open});
    EXPECT_NE(s.find("q\n0.000000 0.000000 m\n72.000000 0.000000 l\n72.000000 72.000000 l\n"
                     "0.000000 72.000000 l\n0.000000 0.000000 l\nS\nQ\n"),
              std::string::npos) << s;
    PolyClass filled(square, 5, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    filled.SetSubType(1);
    // With a fill the colour is set ahead of the path, and the path ends in B, which fills and
    // strokes it in one go.
    filled.FillPattern = 1;
    filled.FillColor = RGB8(0, 0, 255);
    s = Content({&filled});
    EXPECT_NE(s.find("q\n0.000000 0.000000 1.000000 rg\n0.000000 0.000000 m\n"), std::string::npos) << s;
    EXPECT_NE(s.find("B\nQ\n"), std::string::npos);
    PolyClass unknown(square, 5, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    unknown.SetSubType(20);
    // A subtype that is not drawn adds nothing, not even a save and restore: what remains is the
    // matrix that opens the page.
    EXPECT_EQ(Content({&unknown}), "1 0 0 1 0 0 cm\n");

    HatchClass hatch;
    EXPECT_EQ(Content({&hatch}), "1 0 0 1 0 0 cm\n");  // no display points
    const Pt3D pairs[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 1, 0), Pt3D(2, 1, 0)};
    // The display points are taken in pairs, each pair a move, a line and a stroke of its own,
    // within one save and restore.
    hatch.AssignDPts(pairs, 2, 4);
    s = Content({&hatch});
    EXPECT_NE(s.find("q\n0.000000 0.000000 m\n144.000000 0.000000 l\nS\n0.000000 72.000000 m\n"
                     "144.000000 72.000000 l\nS\nQ\n"),
              std::string::npos) << s;
}

TEST_F(PdfDrawTest, PicturesArePlacedFromTheirImagesBetweenTheirCorners) {
    PictClass red(255, 0, 0, 0);  // 256 x 256 pixels
    // Corners 2 (lower left) and 3 (upper right) at 1, 1 and 3, 2 inches.
    const Pt3D corners[4] = {Pt3D(1, 2, 0), Pt3D(3, 1, 0), Pt3D(1, 1, 0), Pt3D(3, 2, 0)};
    red.AssignPts(corners, 4);
    // This picture is kept off the page list, so LoadImages does not see it and it has no image
    // record when it is drawn.
    PictClass unplaced(0, 0, 255, 0);
    unplaced.AssignPts(corners, 4);
    LineClass line(Pt3D(5, 5, 0), Pt3D(6, 5, 0));
    qenList page;
    // The line goes through LoadImages too, to show that an entity without a picture gets no image
    // record.
    page.Append(&line);
    page.Append(&red);

    PdfDocument doc;
    ASSERT_TRUE(doc.BeginDocument(spec));
    doc.LoadImages(page);
    // The temporary JPEG is gone again.
    std::error_code ec;
    // With an error code the iterator does not throw if the folder cannot be opened; the loop is
    // then empty. rfind with position 0 returns 0 just when the name begins with the prefix.
    for (const auto& e : std::filesystem::directory_iterator(FILE_GetTempFolder(), ec))
        EXPECT_NE(e.path().filename().string().rfind("tmp_pdf_im_", 0), 0u) << e.path();
    ASSERT_NE(doc.FindImage(&red), nullptr);
    EXPECT_EQ(doc.FindImage(&red)->width, 256);
    EXPECT_EQ(doc.FindImage(&line), nullptr);
    doc.BeginPage(500, 500, 1, 0, 0, 0, 0, 0, 0);
    // Images have to be loaded before a page is begun; once one is open, the call throws.
    EXPECT_THROW(doc.LoadImages(page), PdfOrderError);
    doc.DrawEntity(&red);
    doc.DrawEntity(&unplaced);  // no image record: not placed
    doc.EndPage();
    ASSERT_EQ(doc.EndDocument(), 0);
    pdf = zdtest::ReadFileBytes(dir.file("draw.pdf"));
    const pdftest::XrefCheck c = pdftest::CheckXref(pdf);
    ASSERT_TRUE(c.faults.empty()) << c.faults.front();
    // Two pictures were drawn, but the file holds one image, since the second had no record.
    EXPECT_EQ(pdftest::Count(pdf, "/Subtype/Image"), 1);
    if (pdftest::HaveTool("qpdf")) {
        EXPECT_EQ(pdftest::RunTool("qpdf --check '" + dir.file("draw.pdf") + "'").status, 0);
    }
    // Returns rather than skips, as the checks above have already run and count as a result.
    if (!pdftest::HaveTool("pdftoppm"))
        return;
    pdftest::Raster r;
    ASSERT_TRUE(pdftest::RenderPage(dir.file("draw.pdf"), dir.file("pict"), true, r));
    // The picture covers 72 to 216 across and 72 to 144 up, so (144, 108) is its middle. Green is
    // sampled outside it because white has much green and the red picture hardly any.
    EXPECT_GT(r.At(144, 108, 0), 200);  // inside the picture: red
    EXPECT_LT(r.At(144, 108, 1), 60);
    EXPECT_LT(r.At(144, 108, 2), 60);
    EXPECT_GT(r.At(144, 200, 1), 200);  // above it: the white page
    EXPECT_GT(r.At(60, 108, 1), 200);   // left of it
}

TEST_F(PdfDrawTest, GroupsAndDimensionsAreDrawnAsTheirParts) {
    MakeDocument();
    auto* a = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* b = new LineClass(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    auto* c = new LineClass(Pt3D(0, 2, 0), Pt3D(1, 2, 0));
    // The casts give the list one element type, which the range loop needs to deduce it.
    for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(b), static_cast<EntData*>(c)})
        DocEntities()->Add(e);
    qenList inner;
    inner.Append(b);
    inner.Append(c);
    // A group of b and c is put inside another with a, so drawing has to go down two levels. Three
    // moves in the stream mean that each line is drawn once, neither lost nor repeated.
    GroupClass* nested = Group_FromEntities(&inner);
    ASSERT_NE(nested, nullptr);
    DocEntities()->Add(nested);
    qenList outer;
    outer.Append(a);
    outer.Append(nested);
    GroupClass* group = Group_FromEntities(&outer);
    ASSERT_NE(group, nullptr);
    DocEntities()->Add(group);
    const std::string s = Content({group});
    EXPECT_EQ(pdftest::Count(s, " m\n"), 3) << s;
    for (const char* at : {"0.000000 0.000000 m", "0.000000 72.000000 m", "0.000000 144.000000 m"})
        EXPECT_NE(s.find(at), std::string::npos) << at;

    DimStdDef record;
    DimStdDef::InitForStandard(&record, 1);
    BalloonDim balloon(&record);
    balloon.Header.subtype = 90;
    balloon.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(2, 1, 0)};
    balloon.AssignPts(pts, 2);
    balloon.SetTextPart(0, "7");
    balloon.SetSize(0.5);
    // The balloon is brought up to date after its points, text and size are set, and before it is
    // taken apart or drawn.
    ASSERT_EQ(balloon.Changed(), 1);
    std::vector<std::unique_ptr<EntData>> parts;
    // The number of exploded parts serves as the measure: the drawing must hold at least as many
    // restores.
    const int32_t n = balloon.Explode(&parts);
    ASSERT_GT(n, 0);
    LookDown();  // the balloon's circle is drawn as a curve
    const std::string d = Content({&balloon});
    EXPECT_GE(pdftest::Count(d, "Q\n"), n) << d;
    EXPECT_GE(pdftest::Count(d, " c\n"), 1) << d;
    EXPECT_NE(d.find("(7) Tj"), std::string::npos) << d;
}

TEST_F(PdfDrawTest, TheUsersLanguageChoosesTheTextEncoding) {
    const char* before = std::getenv("LC_ALL");
    // The text is copied because a later setenv may change or free what getenv returned. The
    // pointer afterwards just tells whether the variable was set at all.
    const std::string saved = before != nullptr ? before : "";
    struct Row {
        const char* locale;
        int32_t encoding;
    };
    // LC_ALL comes before the other locale variables, so setting it settles the language whatever
    // the machine uses. French stands for a language without an encoding of its own here and gives
    // 0.
    for (const Row& r : std::vector<Row>{{"ru_RU.UTF-8", 1}, {"de_DE.UTF-8", 2}, {"fr_FR.UTF-8", 0}}) {
        ::setenv("LC_ALL", r.locale, 1);
        // The writer is reset after the locale has changed, so the encoding of the previous row
        // cannot remain.
        PdfWriter_Reset();
        TextClass text(Pt3D(1, 1, 0), "t");
        Content({&text});
        EXPECT_EQ(PdfWriter_Status().encoding, r.encoding) << r.locale;
    }
    // A variable that was not set is removed again, since one set to an empty text is not the
    // same.
    if (before != nullptr)
        ::setenv("LC_ALL", saved.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

TEST_F(PdfDrawTest, DrawingViewsDrawTheirMembersWhereTheSheetShowsThemAndStayAsTheyAre) {
    MakeDocument();
    // A frame of 4 x 3 from (10, 5) at scale 2 over a window of 4 x 3 about the model origin:
    // the view-plane origin shows at the frame's centre (12, 3.5).
    auto* view = new AuxViewClass();
    view->SetSubType(AUXVIEW_DRAWING);
    view->SetOwnedView(std::make_unique<ViewClass>());
    view->settings.windowMinX = -2;
    view->settings.windowMaxX = 2;
    view->settings.windowMinY = -1.5;
    view->settings.windowMaxY = 1.5;
    view->SetScale(2);
    view->settings.showLabel = 0;
    const Pt3D frame[2] = {Pt3D(10, 5, 0), Pt3D(14, 2, 0)};
    view->AssignPts(frame, 2);
    DocEntities()->Add(view);
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(0.5, 0, 0));
    // The line is tied to its drawing view in two ways, by the id in its header and by the child
    // link added below.
    line->Header.drawingViewId = view->GetId();
    DocEntities()->Add(line);
    LinkMgr::AddLink(view, line, LINK_AUXVIEW_CHILD, 0, 1);
    // Taken before drawing, so that a copy of a member left behind in the document would show.
    const int32_t entities = DocEntities()->Count();

    const std::string s = Content({view});
    // The line's start shows at the frame's centre, 12 x 72 = 864 and 3.5 x 72 = 252. Its length
    // of 0.5 is doubled by the scale to one inch, so it ends at 936.
    EXPECT_NE(s.find("864.000000 252.000000 m\n936.000000 252.000000 l\nS\n"), std::string::npos) << s;
    EXPECT_EQ(DocEntities()->Count(), entities);
    EXPECT_EQ(line->Pts[1].x, 0.5);
}

// A drawing view in a rendered mode brings its print image to the page: its screen picture
// rendered when it has none (it places the picture on the sheet), the print image rendered at
// the print resolution over the frame's 4 x 2 inches, loaded before the page as its images are,
// and placed over the frame.
TEST_F(PdfDrawTest, ARenderedDrawingViewPlacesItsPictureOverItsFrame) {
    // Stands in for the real renderer: it fills the size asked for with opaque red and counts its
    // calls, so the test needs no actual rendering.
    class RedRenderer : public DrawingViewRenderer {
    public:
        bool Render(AuxViewClass&, bool, int32_t w, int32_t h, PictRaster* out) override {
            ++calls;
            out->width = w;
            out->height = h;
            // The cast comes first so that the product is worked out in size_t and not in 32 bits.
            // The zeros leave green and blue at 0; the loop sets bytes 0 and 3 of each pixel.
            out->rgba.assign(static_cast<size_t>(w) * h * 4, 0);
            for (size_t i = 0; i < out->rgba.size(); i += 4)
                out->rgba[i] = out->rgba[i + 3] = 255;
            return true;
        }
        int calls = 0;
    } renderer;
    // The renderer lives on this stack frame, so the one it replaces is kept and installed again
    // before the test ends.
    DrawingViewRenderer* before = DrawingView_InstallRenderer(&renderer);
    MakeDocument();
    LookDown();
    ViewClass* savedMain = gMainView;
    gMainView = view.get();
    ViewClass::SetViewportRect(0, 499, 0, 499);
    view->SetViewWindow(0, 0, -10, 10, 10, 10);
    // The frame from (1, 3) to (5, 1) inches; its own view looks down on the model too.
    auto* drawing = new AuxViewClass();
    drawing->SetSubType(AUXVIEW_DRAWING);
    auto own = std::make_unique<ViewClass>();
    own->SetCamera(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    drawing->SetOwnedView(std::move(own));
    drawing->settings.windowMinX = -2;
    drawing->settings.windowMaxX = 2;
    drawing->settings.windowMinY = -1;
    drawing->settings.windowMaxY = 1;
    drawing->settings.displayMode = drawing->settings.renderMode = 17;
    drawing->settings.showLabel = 0;
    const Pt3D frame[2] = {Pt3D(1, 3, 0), Pt3D(5, 1, 0)};
    drawing->AssignPts(frame, 2);
    DocEntities()->Add(drawing);
    qenList page;
    page.Append(drawing);

    PdfDocument doc;
    ASSERT_TRUE(doc.BeginDocument(spec));
    doc.LoadImages(page);
    // LoadImages itself causes both renderings; nothing has been drawn yet.
    EXPECT_EQ(renderer.calls, 2) << "the screen picture and the print image";
    ASSERT_NE(drawing->image, nullptr);
    const double resolution = DrawingView_PrintResolution();
    // The pixel size follows from the frame, 4 x 2 inches at the print resolution, with two pixels
    // allowed for rounding.
    EXPECT_NEAR(drawing->printImage.width, 4 * resolution, 2);
    EXPECT_NEAR(drawing->printImage.height, 2 * resolution, 2);
    const PdfImageRecord* record = doc.FindImage(drawing);
    ASSERT_NE(record, nullptr) << "the print image, keyed by the view";
    EXPECT_EQ(record->width, drawing->printImage.width);
    // The screen picture gets no record, so the page can place nothing but the print image.
    EXPECT_EQ(doc.FindImage(drawing->image.get()), nullptr);
    doc.BeginPage(500, 500, 1, 0, 0, 0, 0, 0, 0);
    doc.DrawEntity(drawing);
    doc.EndPage();
    ASSERT_EQ(doc.EndDocument(), 0);
    gMainView = savedMain;
    DrawingView_InstallRenderer(before);
    pdf = zdtest::ReadFileBytes(dir.file("draw.pdf"));
    EXPECT_EQ(pdftest::Count(pdf, "/Subtype/Image"), 1);
    if (pdftest::HaveTool("qpdf")) {
        EXPECT_EQ(pdftest::RunTool("qpdf --check '" + dir.file("draw.pdf") + "'").status, 0);
    }
    if (!pdftest::HaveTool("pdftoppm"))
        return;
    pdftest::Raster r;
    ASSERT_TRUE(pdftest::RenderPage(dir.file("draw.pdf"), dir.file("view"), true, r));
    // The frame covers 72 to 360 across and 72 to 216 up, so its middle is (216, 144), while 300
    // lies above it and 400 to its right.
    EXPECT_GT(r.At(216, 144, 0), 200);  // the frame's middle: the red picture
    EXPECT_LT(r.At(216, 144, 1), 60);
    EXPECT_GT(r.At(216, 300, 1), 200);  // above the frame: the white page
    EXPECT_GT(r.At(400, 144, 1), 200);  // right of it
}

TEST_F(PdfDrawTest, NullObjectsAndKindsNotDrawnWriteNothing) {
    EXPECT_EQ(Content({nullptr}), "1 0 0 1 0 0 cm\n");
}

TEST_F(PdfDrawTest, PeerRendersALineAndACircleWhereThePageHasThem) {
    // Here the rendered page is the whole test, so without the tool it is reported as skipped.
    if (!pdftest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is not installed";
    LookDown();
    LineClass line(Pt3D(1, 1, 0), Pt3D(6, 1, 0));
    line.Header.lineStyle.weight = 100.0f;  // 2 points
    CircleClass circle(Pt3D(8, 8, 0), 1.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 360.0);
    circle.Header.lineStyle.weight = 100.0f;
    Content({&line, &circle});
    pdftest::Raster r;
    // The page is 1000 points wide and so is the raster, so one pixel is one point and model
    // inches times 72 give the sample places, counted up from the bottom.
    ASSERT_TRUE(pdftest::RenderPage(dir.file("draw.pdf"), dir.file("page"), false, r));
    ASSERT_EQ(r.width, 1000);
    EXPECT_LT(r.At(250, 72), 100);       // on the line
    EXPECT_GT(r.At(250, 90), 200);       // above it
    EXPECT_LT(r.At(576 + 72, 576), 100);  // the circle's right-hand point
    EXPECT_LT(r.At(576, 576 - 72), 100);  // its lowest point
    EXPECT_GT(r.At(576, 576), 200);       // its centre is empty
}

}  // namespace

namespace {

TEST_F(PdfDrawTest, ArrowheadsSitAtThePathsEndsFilledOrStroked) {
    LookDown();
    struct Row {
        const char* what;
        uint8_t style;
        bool start, end;
        int fills, strokes;  // arrowheads filled ("B") and strokes ("S": the path's and slashes')
    };
    // The path itself takes one stroke. Filled heads add fills and no strokes, and a slash adds a
    // stroke. In the last row the style is set but both end flags are off, so the flags decide
    // whether a head is drawn.
    const std::vector<Row> rows = {
        {"both ends, filled triangles", 2, true, true, 2, 1},
        {"the end only", 2, false, true, 1, 1},
        {"slashes are stroked", 5, true, false, 0, 2},
        {"none", 2, false, false, 0, 1},
    };
    for (const Row& r : rows) {
        // A polyline whose last stretch runs up from (2, 0) to (2, 1).
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0)};
        LineClass line(pts, 3);
        // The line is red, so a black fill colour in the stream can come from the heads alone, and
        // it must appear once for each of them.
        line.Header.lineStyle.color = RGB8(255, 0, 0);  // heads are filled black
        line.Header.lineStyle.SetArrowStart(r.style);
        line.Header.lineStyle.SetArrowEnd(r.style);
        line.Header.lineStyle.SetArrowStartFlag(r.start ? 1 : 0);
        line.Header.lineStyle.SetArrowEndFlag(r.end ? 1 : 0);
        // 0.25 inch is 18 points, which puts the base of the end's head at 72 - 18 = 54. That
        // height is what shows that the head follows the last stretch of the path.
        line.Header.lineStyle.SetArrowLength(0.25f);
        line.Header.lineStyle.SetArrowWidth(0.1f);
        const std::string s = Content({&line});
        EXPECT_EQ(pdftest::Count(s, "B\n"), r.fills) << r.what << "\n" << s;
        EXPECT_EQ(pdftest::Count(s, "S\n"), r.strokes) << r.what << "\n" << s;
        EXPECT_EQ(pdftest::Count(s, "0.000000 0.000000 0.000000 rg\n"), r.fills) << r.what;
        if (r.end) {
            // The end's head points up the last stretch: its tip at (144, 72), its base 18
            // points below.
            EXPECT_NE(s.find("144.000000 72.000000 l\n"), std::string::npos) << r.what << "\n" << s;
            EXPECT_NE(s.find(" 54.000000 l\n"), std::string::npos) << r.what << "\n" << s;
        }
    }
}

}  // namespace
