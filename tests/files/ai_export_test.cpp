// The Illustrator export: the header and trailer bytes, the layer blocks of the shown layers,
// the values written for each kind (colours, widths, paint operators, fonts, layer names), what
// is left out, the page mapping, and the file read back by Ghostscript.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <functional>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/log.h"
#include "base/product_table.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/draw_target.h"
#include "document/ent_list.h"
#include "document/entity_test_support.h"
#include "document/layer_class.h"
#include "drafting/poly_class.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "files/ai_export.h"
#include "files/file_progress.h"
#include "model/kernel_report.h"
#include "pdf_test_support.h"
#include "solids/primitives/prim_classes.h"
#include "views/view_class.h"
#include "views/view_env.h"

namespace {

// A draw target that answers one display mode.
class ModeTarget : public DrawTarget {
public:
    explicit ModeTarget(int16_t mode) : mode_(mode) { before_ = DrawOut_Install(this); }
    ~ModeTarget() override { DrawOut_Install(before_); }
    int16_t DisplayMode() const override { return mode_; }

private:
    int16_t mode_;
    DrawTarget* before_ = nullptr;
};

class AiExportTest : public zdtest::EntityTest {
protected:
    void SetUp() override {
        zdtest::EntityTest::SetUp();
        MakeDocument();
        ASSERT_EQ(GEI_StartKernel(), 1);
        model = static_cast<uint16_t>(DocLayers()->AddLayer("Model", 0));
        DocLayers()->SetCurrentLayer(model);
        view = std::make_unique<ViewClass>();
        view->SetCamera(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        // One model unit is one inch of screen, 72 page points.
        view->xScale = view->yScale = View_Env().ScreenDpi();
        gCurrentView = view.get();
    }
    void TearDown() override {
        gCurrentView = nullptr;
        Log::SetClock(nullptr);
        zdtest::EntityTest::TearDown();
    }
    template <typename T>
    T* Add(T* e, uint16_t layer = 0) {
        e->Header.layer = layer ? layer : model;
        DocEntities()->Add(e);
        SetExtentsStale(1);
        return e;
    }
    LineClass* AddLine(Pt3D a, Pt3D b, uint16_t layer = 0) { return Add(new LineClass(a, b), layer); }
    static bool Has(const std::string& s, const std::string& part) {
        return s.find(part) != std::string::npos;
    }
    uint16_t model = 0;
    std::unique_ptr<ViewClass> view;
};

TEST_F(AiExportTest, HeaderTrailerAndLineEnds) {
    // 2026-12-20 12:56:13 local time.
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 11;
    tm.tm_mday = 20;
    tm.tm_hour = 12;
    tm.tm_min = 56;
    tm.tm_sec = 13;
    tm.tm_isdst = -1;
    const std::time_t when = std::mktime(&tm);
    Log::SetClock([when] { return when; });
    AddLine(Pt3D(1, 1, 0), Pt3D(3, 2, 0));
    const std::string s = AiExport_Text(2);

    EXPECT_EQ(s.rfind("%!PS-Adobe-3.0 EPSF-3.0\r\n%%Creator: ", 0), 0u) << s;
    char product[128] = {};
    ProductTable::Current().GetName(product, sizeof product);
    EXPECT_TRUE(Has(s, std::string("%%Creator: ") + product + "\r\n"));
    EXPECT_TRUE(Has(s, "%%CreationDate: Sun Dec 20 12:56:13 2026\r\n")) << s;
    // The box encloses the line as the page mapping places it: 2 x 1 inches from 0, 0.
    EXPECT_TRUE(Has(s, "\r\n%%CreationDate: Sun Dec 20 12:56:13 2026\r\n%%BoundingBox: 0 0 144 72\r\n"
                       "%%HiResBoundingBox: 0 0 144.000000 72.000000\r\n%%DocumentProcessColors: Black\r\n"))
        << s;
    EXPECT_TRUE(Has(s, "\r\n%%EndSetup\r\n%AI5_BeginLayer\r\n1 1 1 1 0 0 0 79 128 255 Lb\r\n("));
    EXPECT_TRUE(Has(s, "\r\n%AI5_BeginLayer\r\n1 1 1 1 0 0 0 79 128 255 Lb\r\n(Model) Ln\r\n"));
    EXPECT_TRUE(Has(s, "[/_TimesNewRomanPSMT/TimesNewRomanPSMT 0 0 0 TZ\r\n%AI3_EndEncoding TrueType\r\n"));
    const std::string tail = "LB\r\n%AI5_EndLayer--\r\n%%PageTrailer\r\n"
                             "gsave annotatepage grestore showpage\r\n%%Trailer\r\n"
                             "Adobe_IllustratorA_AI5 /terminate get exec\r\n"
                             "Adobe_screens_AI5 /terminate get exec\r\n"
                             "Adobe_level2_AI5 /terminate get exec\r\n"
                             "Adobe_cshow /terminate get exec\r\n%%EOF\r\n";
    ASSERT_GE(s.size(), tail.size());
    EXPECT_EQ(s.substr(s.size() - tail.size()), tail);
    // Every line ends in CR LF: no lone CR or LF anywhere.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n') {
            ASSERT_TRUE(i > 0 && s[i - 1] == '\r') << "lone LF at " << i;
        }
        if (s[i] == '\r') {
            ASSERT_TRUE(i + 1 < s.size() && s[i + 1] == '\n') << "lone CR at " << i;
        }
    }
    // The lower left corner of the drawing lands on page point 0, 0; an inch is 72 points.
    EXPECT_TRUE(Has(s, " 0.000000 0.000000 m\r\n 144.000000 72.000000 L\r\nS\r\n")) << s;
    // The ctime form pads a one-digit day with a blank.
    tm.tm_mday = 3;
    tm.tm_mon = 0;
    tm.tm_isdst = -1;
    EXPECT_EQ(AiExport_CtimeText(std::mktime(&tm)).substr(0, 10), "Sat Jan  3");
}

TEST_F(AiExportTest, LayerBlocksFollowTheShownLayers) {
    const auto blocks = [](const std::string& s) { return pdftest::Count(s, "%AI5_BeginLayer\r\n"); };
    // No exportable object: header and trailer, the shown layers still counted.
    std::string s = AiExport_Text(2);
    EXPECT_EQ(blocks(s), 0);
    EXPECT_TRUE(Has(s, "%%EndSetup\r\n%%PageTrailer\r\n")) << s;

    const auto top = static_cast<uint16_t>(DocLayers()->AddLayer("Top", 0));
    const auto sub = static_cast<uint16_t>(DocLayers()->AddLayer("Sub", top));
    const auto odd = static_cast<uint16_t>(DocLayers()->AddLayer("a(b)", 0));
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 1, 0), sub);
    AddLine(Pt3D(0, 0, 0), Pt3D(2, 1, 0), odd);
    s = AiExport_Text(2);
    const int32_t shown = DocLayers()->CountDrawingLayers(1, 0);
    EXPECT_TRUE(Has(s, "%AI5_NumLayers: " + std::to_string(shown) + "\r\n")) << s;
    EXPECT_TRUE(Has(s, "%AI5_OpenViewLayers: " + std::string(shown, '7') + "\r\n"));
    EXPECT_EQ(blocks(s), shown);
    EXPECT_TRUE(Has(s, "(Top\\\\Sub) Ln\r\n")) << s;
    EXPECT_TRUE(Has(s, "(a\\(b\\)) Ln\r\n"));

    // A hidden parent hides its child's block and objects, also for a selection.
    DocLayers()->SetVisible(top, false);
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
        e->entity->SetHighlighted(1);
    for (const int16_t mode : {2, 3}) {
        s = AiExport_Text(mode);
        EXPECT_FALSE(Has(s, "Sub) Ln")) << mode;
        EXPECT_FALSE(Has(s, " 72.000000 72.000000 L")) << mode;  // the line on Sub
        EXPECT_TRUE(Has(s, " 144.000000 72.000000 L")) << mode;  // the one on a(b)
    }
    // Mode 3 with nothing selected: no block.
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
        e->entity->SetHighlighted(0);
    EXPECT_EQ(blocks(AiExport_Text(3)), 0);
    // The layer path is whole however deep the tree.
    uint16_t parent = 0;
    std::string expected;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "Layer_with_a_long_name_" + std::to_string(i);
        parent = static_cast<uint16_t>(DocLayers()->AddLayer(name.c_str(), parent));
        expected += (i ? "\\\\" : "") + name;
    }
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0), parent);
    EXPECT_TRUE(Has(AiExport_Text(2), "(" + expected + ") Ln\r\n"));
}

TEST_F(AiExportTest, ValuesWrittenForEachKind) {
    struct Row {
        const char* what;
        std::function<void()> make;
        std::vector<std::string> present, absent;
    };
    const std::vector<Row> rows = {
        {"red stroke, width 72",
         [&] {
             auto* l = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
             l->Header.lineStyle.color = RGB8(255, 0, 0);
             l->Header.lineStyle.weight = 72.0f;
         },
         {"\r\n 0.000000 1.000000 1.000000 0 K\r\n 2.000000 w \r\n"},
         {}},
        {"width -0.5 and zero",
         [&] {
             AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0))->Header.lineStyle.weight = -0.5f;
             AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0))->Header.lineStyle.weight = 0.0f;
         },
         {" 18.000000 w \r\n", " 0.000000 w \r\n"},
         {}},
        {"segments line: one path per pair",
         [&] {
             const Pt3D p[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
             Add(new LineClass(p, 4, 2));
         },
         {" 0.000000 0.000000 m\r\n 72.000000 0.000000 L\r\nS\r\n 0.000000 72.000000 m\r\n 72.000000 72.000000 L\r\nS\r\n"},
         {}},
        {"polygon without fill or outline: no paint",
         [&] {
             const Pt3D p[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
             auto* poly = Add(new PolyClass(p, 3, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
             poly->SetSubType(kPolyPoints);
             poly->FillPattern = 0;
             poly->ShowOutline = 0;
         },
         {" 72.000000 72.000000 L\r\nn\r\n"},
         {"\r\nf\r\n", "\r\nb\r\n"}},
        {"filled and outlined polygon: the fill colour as k",
         [&] {
             const Pt3D p[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
             auto* poly = Add(new PolyClass(p, 3, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
             poly->SetSubType(kPolyPoints);
             poly->FillPattern = 1;
             poly->ShowOutline = 1;
             poly->FillColor = RGB8(0, 0, 255);
         },
         {" 1.000000 1.000000 0.000000 0 k\r\n", "\r\nb\r\n"},
         {}},
        {"rotated text left out",
         [&] {
             auto* t = Add(new TextClass(Pt3D(0, 0, 0), "Turned"));
             t->SetAngle(30.0);
         },
         {},
         {"Turned", " Tx\r\n"}},
        {"text fonts",
         [&] {
             const int16_t courier = FONT_AddFace("Courier New");
             const int16_t other = FONT_AddFace("Frutiger Light");
             auto* a = Add(new TextClass(Pt3D(0, 0, 0), "a(b)"));
             a->style.fontId = FONT_GetIdAt(courier);
             auto* b = Add(new TextClass(Pt3D(1, 0, 0), "plain"));
             b->style.fontId = FONT_GetIdAt(other);
         },
         {"0 To\r\n1 0 0 1 0.000000 0.000000 0 Tp\r\n0 Tv\r\nTP\r\n0 Tr\r\n/_CourierNewPSMT ",
          " Tf\r\n(a\\(b\\)) Tx\r\nTO\r\n", "/_FrutigerLight "},
         {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        DocEntities()->Clear(true);
        r.make();
        const std::string s = AiExport_Text(2);
        for (const std::string& p : r.present)
            EXPECT_TRUE(Has(s, p)) << p << "\n" << s.substr(s.find("%%EndSetup"));
        for (const std::string& a : r.absent)
            EXPECT_FALSE(Has(s, a)) << a;
    }
}

TEST_F(AiExportTest, AWhiteSolidInAShadedModeIsGreyFacetsAndTheHighlightStays) {
    auto* block = Add(new BlockClass(Pt3D(0, 0, 0), 2, 2, 2));
    block->Header.lineStyle.color = RGB8(255, 255, 255);
    block->SetHighlighted(0);
    ModeTarget shaded(6);  // shaded with edges: facets, then the hidden lines
    const std::string s = AiExport_Text(2);
    EXPECT_EQ(block->Header.highlight, 0);
    int facets = 0;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) {
        // Read in the C locale, as the file is written.
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        double c = 0, m = 0, y = 0;
        std::string black, op;
        if ((fields >> c >> m >> y >> black >> op) && black == "0" && op == "k") {
            EXPECT_DOUBLE_EQ(c, m) << line;
            EXPECT_DOUBLE_EQ(m, y) << line;
            // Never lighter than grey 128 (white would be 0).
            EXPECT_GE(c, 1.0 - 128.0 / 255.0 - 1e-6) << line;
            ++facets;
        }
    }
    EXPECT_GE(facets, 2) << "the top face seen from above at the least";
    EXPECT_GE(pdftest::Count(s, "\r\nb\r\n"), facets);
    EXPECT_GE(pdftest::Count(s, "\r\nS\r\n"), 4) << "the visible edges";
}

TEST_F(AiExportTest, FileIsRenamedIntoPlaceAndAFolderThatIsMissingFails) {
    zdtest::TempDir dir;
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    const std::string target = dir.file("drawing.ai");
    ASSERT_TRUE(zdtest::WriteFileBytes(target, "earlier"));
    EXPECT_EQ(AiExport_Write(FileSpec(target.c_str()), 2), 1);
    EXPECT_EQ(zdtest::ReadFileBytes(target), AiExport_Text(2));
    // Nothing but the file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
    // A new file takes the user's umask as the other exports do; a replaced one keeps its mode.
    const mode_t mask = ::umask(022);
    const std::string fresh = dir.file("fresh.ai");
    EXPECT_EQ(AiExport_Write(FileSpec(fresh.c_str()), 2), 1);
    EXPECT_EQ(std::filesystem::status(fresh).permissions(),
              std::filesystem::perms(0644));
    std::filesystem::permissions(target, std::filesystem::perms(0640));
    EXPECT_EQ(AiExport_Write(FileSpec(target.c_str()), 2), 1);
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0640));
    ::umask(mask);
    std::filesystem::remove(fresh);
    MSGBOX_Reset();
    EXPECT_EQ(AiExport_Write(FileSpec(dir.file("missing/drawing.ai").c_str()), 2), 0);
    EXPECT_EQ(Alerts_Shown(), FILE_MessageText(3994));
}

// An A4 sheet (841.89 x 595.28 points at this view's scale) and an empty drawing: Ghostscript,
// cropping to the file's box, makes a page of the sheet's size with its frame's corners on the
// page, and of the box a drawing of nothing keeps.
TEST_F(AiExportTest, GhostscriptCropsAnExportedSheetToTheSheet) {
    if (!pdftest::HaveTool("gs"))
        GTEST_SKIP() << "no Ghostscript";
    zdtest::TempDir dir;
    const auto cropped = [&](const std::string& text) {
        const std::string eps = dir.file("sheet.eps");
        EXPECT_TRUE(zdtest::WriteFileBytes(eps, text));
        const std::string ppm = dir.file("sheet.ppm");
        const pdftest::ToolRun run = pdftest::RunTool("gs -q -dBATCH -dNOPAUSE -dSAFER -dEPSCrop -sDEVICE=ppmraw -r72 "
                                                      "-sOutputFile='" + ppm + "' '" + eps + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        return zdtest::ReadFileBytes(ppm);
    };
    const std::string empty = cropped(AiExport_Text(2));
    EXPECT_NE(empty.find("\n585 170\n"), std::string::npos) << empty.substr(0, 20);
    const double w = 297.0 / 25.4, h = 210.0 / 25.4;  // inches
    const Pt3D corners[5] = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i)
        AddLine(corners[i] + Pt3D(3, 2, 0), corners[i + 1] + Pt3D(3, 2, 0));
    const std::string text = AiExport_Text(2);
    EXPECT_TRUE(Has(text, "\r\n%%BoundingBox: 0 0 842 596\r\n%%HiResBoundingBox: 0 0 841.889764 595.275591\r\n"))
        << text.substr(0, 300);
    const std::string picture = cropped(text);
    ASSERT_EQ(picture.rfind("P6\n", 0), 0u);
    const size_t depth = picture.find("\n255\n");
    ASSERT_NE(depth, std::string::npos);
    const std::string head = picture.substr(0, depth + 5);
    // Ghostscript takes the high-resolution box: the page is the sheet's 842 x 595 points.
    ASSERT_NE(head.find("\n842 595\n"), std::string::npos) << head;
    // The frame's four corners are drawn (not white) on the page.
    const auto dark = [&](int x, int y) {
        const size_t at = head.size() + (static_cast<size_t>(594 - y) * 842 + x) * 3;
        return static_cast<uint8_t>(picture[at]) < 128;
    };
    EXPECT_TRUE(dark(0, 0));
    EXPECT_TRUE(dark(841, 0));
    EXPECT_TRUE(dark(0, 594));
    EXPECT_TRUE(dark(841, 594));
    EXPECT_FALSE(dark(420, 300));
}

// Ghostscript runs the file as it stands (its prolog carries the operators it uses); the line,
// the fill and the text must come out where the page mapping put them, in their own colours.
TEST_F(AiExportTest, GhostscriptDrawsTheExportedPaths) {
    if (!pdftest::HaveTool("gs"))
        GTEST_SKIP() << "no Ghostscript";
    zdtest::TempDir dir;
    auto* l = AddLine(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    l->Header.lineStyle.weight = -0.1f;  // 3.6 points wide
    l->Header.lineStyle.color = RGB8(255, 0, 0);
    const Pt3D p[4] = {{0, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    auto* poly = Add(new PolyClass(p, 4, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
    poly->SetSubType(kPolyPoints);
    poly->FillPattern = 1;
    poly->ShowOutline = 0;
    poly->FillColor = RGB8(0, 0, 255);
    auto* text = Add(new TextClass(Pt3D(2.5, 1.2, 0), "HHH"));
    text->Header.lineStyle.color = RGB8(0, 160, 0);
    // A face whose name holds a blank is still one PostScript name.
    auto* framed = Add(new TextClass(Pt3D(3.5, 1.2, 0), "F"));
    framed->style.fontId = FONT_GetIdAt(FONT_AddFace("Frutiger Light"));
    // The page moved up and right so that the line at page y 0 is drawn whole.
    const std::string ps = dir.file("page.ps");
    ASSERT_TRUE(zdtest::WriteFileBytes(ps, "100 100 translate\n" + AiExport_Text(2)));
    const std::string ppm = dir.file("page.ppm");
    const pdftest::ToolRun run = pdftest::RunTool(
        "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=ppmraw -r72 -g400x400 -sOutputFile='" + ppm +
        "' '" + ps + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Error"), std::string::npos) << run.output;
    const std::string picture = zdtest::ReadFileBytes(ppm);
    // "P6", an optional comment, the size and the depth, each on its line.
    ASSERT_EQ(picture.rfind("P6\n", 0), 0u);
    const size_t depth = picture.find("\n255\n");
    ASSERT_NE(depth, std::string::npos);
    const std::string head = picture.substr(0, depth + 5);
    ASSERT_NE(head.find("\n400 400\n"), std::string::npos) << head;
    ASSERT_EQ(picture.size(), head.size() + 400u * 400u * 3u);
    // A page point (x, y up from the bottom) as the colour it is: the file's CMYK is drawn as
    // the RGB of the view.
    const auto pixel = [&](int x, int y) {
        const size_t at = head.size() + (static_cast<size_t>(399 - y) * 400 + x) * 3;
        const int r = static_cast<uint8_t>(picture[at]), g = static_cast<uint8_t>(picture[at + 1]),
                  b = static_cast<uint8_t>(picture[at + 2]);
        if (r == 255 && g == 255 && b == 255)
            return std::string("white");
        if (r == 255 && g == 0 && b == 0)
            return std::string("red");
        if (r == 0 && g == 0 && b == 255)
            return std::string("blue");
        if (r == 0 && g == 160 && b == 0)
            return std::string("green");
        return std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
    };
    // The red line at page y 0 (device y 100), the blue square one inch higher.
    EXPECT_EQ(pixel(170, 100), "red");
    EXPECT_EQ(pixel(170, 103), "white");  // above the line's width
    EXPECT_EQ(pixel(136, 208), "blue");
    EXPECT_EQ(pixel(136, 250), "white");  // above the square (page y 72 to 144)
    EXPECT_EQ(pixel(300, 300), "white");
    EXPECT_EQ(pixel(300, 100), "white");  // past the line's end
    // The text (of no height in this view: nothing to draw, and no error) takes the pen's
    // colour as its fill.
    const std::string file = AiExport_Text(2);
    EXPECT_NE(file.find(" 1.000000 0.372549 1.000000 0 k\r\n0 To\r\n"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(AiExportTest, WhichObjectsAreWritten) {
    struct Row {
        const char* what;
        std::function<EntData*()> make;
        int16_t mode;
        bool written;
    };
    const std::vector<Row> rows = {
        {"a line", [&] { return AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0)); }, 2, true},
        {"a drawing-view member",
         [&] {
             auto* l = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
             l->Header.drawingViewId = 7;
             return l;
         },
         2, false},
        {"a hidden line",
         [&] {
             auto* l = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
             l->Header.shown = 0;
             return l;
         },
         2, false},
        {"unselected in mode 3", [&] { return AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0)); }, 3, false},
        {"selected in mode 3",
         [&] {
             auto* l = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
             l->SetHighlighted(1);
             return l;
         },
         3, true},
        {"a circle", [&] { return Add(new CircleClass(Pt3D(0, 0, 0), 1.0)); }, 2, true},
        {"a point", [&] { return Add(new zdtest::PlainEntity(QEN_POINT, 1)); }, 2, false},
        {"a view", [&] { return Add(new zdtest::PlainEntity(QEN_VIEW, 1)); }, 2, false},
    };
    for (const Row& r : rows) {
        DocEntities()->Clear(true);
        EXPECT_EQ(AiExport_IsExportable(r.make(), r.mode), r.written) << r.what;
    }
}

}  // namespace
