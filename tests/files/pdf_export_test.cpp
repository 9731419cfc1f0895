// The PDF export: page sizes, scale and centring from the drawing and the page formats, the
// objects each page draws by its layers, the attachments, and the guards that put layers,
// progress and the target file right on the failure paths; the files are read back by the peers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "common/recording_progress.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "curves/line_class.h"
#include "dimensions/dimen_class.h"
#include "entities/text_class.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_test_support.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "drafting/page_setup_record.h"
#include "files/doc_save.h"
#include "files/pdf/pdf_export.h"
#include "files/pdf/pdf_writer.h"
#include "dxf_peer_support.h"
#include "pdf_test_support.h"
#include "platform/plat/services.h"

namespace {

// Keeps the lines the log receives while it lives.
class LogLines : public Log::IAppender {
public:
    // The vector belongs to the test and is filled through this pointer, so it must live until the
    // sink that holds this appender is dropped by LogManager::Reset().
    explicit LogLines(std::vector<std::string>* lines) : lines_(lines) {}
    // The level is ignored on purpose: whatever record reaches Append is kept.
    void SetLevel(int32_t) override {}
    // The record goes through the sink's own formatter, so a kept line may hold more than the
    // message. Searches in these lines therefore look for a part of the text.
    void Append(Log::IFormatter& formatter, const LogRecord& record) override {
        std::ostringstream out;
        formatter.Format(out, record);
        lines_->push_back(out.str());
    }

private:
    std::vector<std::string>* lines_;
};

// The options as a test sets them.
class TestOptions : public PdfExportOptions {
public:
    // The getters hand out the public fields below. The lists go out by reference, so the options
    // must outlive the export call that reads them.
    bool GetAttachSource() const override { return attachSource; }
    bool GetOpenResult() const override { return openResult; }
    const std::vector<PdfAttachment>& GetAttachments() const override { return attachments; }
    const std::vector<PdfPageLayers>& GetPageLayers() const override { return pages; }
    const std::vector<PdfPageFormat>& GetPageFormats() const override { return formats; }
    int32_t GetUnit() const override { return unit; }
    bool SelectionOnly() const override { return selectionOnly; }

    // A default TestOptions asks for no attachment, no opening, no selection filter, no page list
    // and no format, which is what the tests of the plain export pass.
    bool attachSource = false, openResult = false, selectionOnly = false;
    std::vector<PdfAttachment> attachments;
    std::vector<PdfPageLayers> pages;
    std::vector<PdfPageFormat> formats;
    int32_t unit = kPdfUnitPoints;
};

// An exporter that writes a fixed text, or fails.
class TextExporter : public PdfAttachmentExporter {
public:
    explicit TextExporter(bool works) : works_(works) {}
    // The call is counted before the outcome is known, so a failing exporter is seen to have been
    // asked too. With works_ false the && stops before the write and no file appears at the path.
    bool ExportTo(const std::string& path) override {
        ++calls;
        return works_ && zdtest::WriteFileBytes(path, "exported model\n");
    }
    int calls = 0;

private:
    bool works_;
};

// True when the text stands anywhere in one of the lines; an empty list gives false.
bool Logged(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos)
            return true;
    return false;
}

// Runs each export on a fresh document with a target in a temporary folder. A test adds lines,
// calls Export, then reads the result from pdf or lets outside tools read it from target.
class PdfExportTest : public zdtest::EntityTest {
protected:
    // The base set-up comes first because the document is made on top of it. The writer, the
    // message box and the platform services are shared by the tests, which compare the last title
    // and the number of open requests as absolute values, so they start from a reset state.
    void SetUp() override {
        zdtest::EntityTest::SetUp();
        MakeDocument();
        PdfWriter_Reset();
        MSGBOX_Reset();
        plat::ResetServices();
        // The two name the same file: the export writes through spec and the tests read back
        // through target. A test that points spec elsewhere must put it back before it uses
        // Export.
        target = dir.file("out.pdf");
        spec = FileSpec(target.c_str());
    }
    // A failed ASSERT leaves a test before its own Reset, with a sink still writing into a vector
    // that is gone. Dropping the sinks before the base tears down keeps later log lines out of it.
    void TearDown() override {
        LogManager::Reset();
        zdtest::EntityTest::TearDown();
    }
    // Coordinates are inches on the page at scale 1, so 4 units make 288 points. The extents are
    // marked stale because the page size is taken from them. The returned pointer lets a test set
    // flags on the line after it has been added.
    LineClass* AddLine(Pt3D a, Pt3D b, int16_t layer, float weight = 0.0f) {
        auto* line = new LineClass(a, b);
        line->Header.layer = layer;
        line->Header.lineStyle.weight = weight;
        DocEntities()->Add(line);
        SetExtentsStale(1);
        return line;
    }
    // The file is read back whatever the result, so the return value has to be checked before pdf
    // is trusted. Tests that expect a failure call PdfExport_Write directly.
    int16_t Export(const TestOptions& o) {
        const int16_t r = PdfExport_Write(spec, o);
        pdf = zdtest::ReadFileBytes(target);
        return r;
    }
    // The content streams of the pages, in page order.
    std::vector<std::string> PageContents() const {
        std::vector<std::string> out;
        const pdftest::XrefCheck c = pdftest::CheckXref(pdf);
        // The offsets are keyed by object number, so page order here means the order in which the
        // writer numbered the content streams.
        for (const auto& [k, at] : c.offsets) {
            const std::string obj = pdftest::ObjectText(pdf, c, k);
            // Content streams are found by elimination: an object with a stream and a length, but
            // without a subtype, a filter or a rectangle operator. A page that draws with " re"
            // would be left out, so the drawings in these tests keep to lines and text.
            if (obj.find("stream\n") != std::string::npos && obj.find("/Length") != std::string::npos &&
                obj.find(" re\n") == std::string::npos && obj.find("/Subtype") == std::string::npos &&
                obj.find("/Filter") == std::string::npos)
                out.push_back(pdftest::StreamData(pdf, c, k, false));
        }
        return out;
    }
    // The cross-reference check works on the bytes in pdf and qpdf on the file at target, so
    // Export must have run just before. Without qpdf the first check still counts.
    void ExpectPeersAccept() const {
        const pdftest::XrefCheck c = pdftest::CheckXref(pdf);
        // The condition keeps front() from being called on an empty list, which is the passing
        // case.
        EXPECT_TRUE(c.faults.empty()) << (c.faults.empty() ? "" : c.faults.front());
        if (pdftest::HaveTool("qpdf")) {
            const pdftest::ToolRun run = pdftest::RunTool("qpdf --check '" + target + "'");
            EXPECT_EQ(run.status, 0) << run.output;
        }
    }
    void SetVisible(uint16_t layer, bool on) { DocLayers()->SetVisible(layer, on); }

    zdtest::TempDir dir;
    std::string target;
    FileSpec spec;
    // The bytes of target as the last Export found them; a direct call of PdfExport_Write leaves
    // them as they were.
    std::string pdf;
};

// Calls the geometry function alone, without a document. Sizes and line widths go in as points,
// the format's measures in the row's unit, and the answer is in points.
TEST(PdfExportGeometry, PageSizeScaleAndCentringFromTheFormat) {
    PdfPageFormat fit;  // fits the drawing
    PdfPageFormat fitMargins;
    // The margins differ between the two directions, so a mix-up of them would change the scale.
    // Across, 300 - 40 = 260 points stay, a ratio of 0.867; upwards, 200 - 20 = 180 stay, a ratio
    // of 0.9. The smaller ratio wins.
    fitMargins.topMargin = fitMargins.bottomMargin = 10;
    fitMargins.leftMargin = fitMargins.rightMargin = 20;
    PdfPageFormat a4;
    a4.fitToDrawing = 0;
    a4.width = 210;
    a4.height = 297;
    PdfPageFormat square;
    // Two inches are 144 points, so a 72-point drawing fits at scale 2 both ways and nothing is
    // left over to centre.
    square.fitToDrawing = 0;
    square.width = square.height = 2;
    struct Row {
        const char* what;
        double w, h;
        const PdfPageFormat* format;
        int32_t unit;
        double line;
        // The values run width, height, scale, offsetX, offsetY and then the margins.
        PdfPageGeometry expected;
    };
    // Points in a millimetre: A4 becomes 595.28 by 841.89 points. A 100-point square then scales
    // by 5.9528, and half of the 246.61 points left upwards, 123.31, is its offsetY.
    const double mm = 72.0 / 25.4;
    const std::vector<Row> rows = {
        {"no format: the drawing plus the widest line at scale 1", 300, 200, nullptr, 0, 4,
         {304, 204, 1, 2, 2, 0, 0, 0, 0}},
        {"fit to the drawing", 300, 200, &fit, 2, 0, {300, 200, 1, 0, 0, 0, 0, 0, 0}},
        {"fit with margins shrinks the drawing", 300, 200, &fitMargins, 0, 0,
         {300, 200, 260.0 / 300.0, 0, (200 - 260.0 / 300.0 * 200) / 2, 10, 10, 20, 20}},
        {"A4 in millimetres, centred across", 100, 100, &a4, 2, 0,
         {210 * mm, 297 * mm, 210 * mm / 100, 0, (297 * mm - 210 * mm) / 2, 0, 0, 0, 0}},
        {"A4 stays A4 exactly whatever the widest line", 100, 100, &a4, 2, 4,
         {210 * mm, 297 * mm, 210 * mm / 100, 0, (297 * mm - 210 * mm) / 2, 0, 0, 0, 0}},
        {"equal scales: no centring", 72, 72, &square, 1, 0, {144, 144, 2, 0, 0, 0, 0, 0, 0}},
        {"no extent: a valid page at scale 1", 0, 0, &fit, 0, 0,
         {kPdfEmptyPageSide, kPdfEmptyPageSide, 1, 0, 0, 0, 0, 0, 0}},
        {"a flat drawing scales by its width and sits in the middle", 500, 0, &fit, 0, 0,
         {500, kPdfEmptyPageSide, 1, 0, kPdfEmptyPageSide / 2, 0, 0, 0, 0}},
    };
    // The row's text goes with each comparison, since the loop would otherwise not tell which
    // format failed.
    for (const Row& r : rows) {
        const PdfPageGeometry g = PdfExport_PageGeometry(r.w, r.h, r.format, r.unit, r.line);
        EXPECT_NEAR(g.width, r.expected.width, 1e-9) << r.what;
        EXPECT_NEAR(g.height, r.expected.height, 1e-9) << r.what;
        EXPECT_NEAR(g.scale, r.expected.scale, 1e-9) << r.what;
        EXPECT_NEAR(g.offsetX, r.expected.offsetX, 1e-9) << r.what;
        EXPECT_NEAR(g.offsetY, r.expected.offsetY, 1e-9) << r.what;
        EXPECT_NEAR(g.top, r.expected.top, 1e-9) << r.what;
        EXPECT_NEAR(g.left, r.expected.left, 1e-9) << r.what;
        EXPECT_NEAR(g.right, r.expected.right, 1e-9) << r.what;
    }
}

TEST(PdfExportGeometry, AnUnknownUnitIsLoggedAndCountsAsPoints) {
    std::vector<std::string> lines;
    // The sink has to be in place before the call, because the message is written while the
    // geometry is worked out.
    LogManager::Instance().AddSink(new Log::Sink(new LogLines(&lines), new Log::LineFormatter));
    PdfPageFormat f;
    f.fitToDrawing = 0;
    f.width = 400;
    f.height = 300;
    // 7 is none of the known units. With a factor of 1 the 400 by 300 format matches the drawing
    // and gives scale 1; taken as inches it would give a page 28800 points wide.
    const PdfPageGeometry g = PdfExport_PageGeometry(400, 300, &f, 7, 0);
    // Takes the appender away from the local vector before the lines are looked at.
    LogManager::Reset();
    EXPECT_TRUE(Logged(lines, "Unknown unit type in PDF export"));
    EXPECT_DOUBLE_EQ(g.width, 400);
    EXPECT_DOUBLE_EQ(g.scale, 1);
    // The factor turns a measure in the first unit into the second, so a millimetre gives 1 / 25.4
    // inch. An unknown unit on one side is enough to give 1.
    EXPECT_NEAR(PdfUnitFactor(kPdfUnitMillimetres, kPdfUnitInches), 1 / 25.4, 1e-15);
    EXPECT_NEAR(PdfUnitFactor(kPdfUnitPoints, kPdfUnitMillimetres), 25.4 / 72, 1e-15);
    EXPECT_DOUBLE_EQ(PdfUnitFactor(3, kPdfUnitInches), 1);
}

TEST(PdfExportGeometry, ThePageGrowsByTheWidestStrokeDrawn) {
    struct Row {
        std::vector<float> weights;
        double width;
    };
    // Weights above 0 are pixels (w / 50 points), below 0 inches.
    for (const Row& r : std::vector<Row>{{{}, 0}, {{1.0f, 25.0f}, 0.5}, {{25.0f, -0.05f}, 3.6}}) {
        // The lines are owned here and the list gets plain pointers. Growing the vector moves the
        // owners and not the lines, so the pointers in the list stay good.
        std::vector<std::unique_ptr<LineClass>> lines;
        qenList list;
        for (const float w : r.weights) {
            lines.push_back(std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
            lines.back()->Header.lineStyle.weight = w;
            list.Append(lines.back().get());
        }
        // Both kinds of weight are compared in points: 25 pixels give 25 / 50 = 0.5, and -0.05
        // inch gives 0.05 x 72 = 3.6, which wins. An empty list gives 0. The tolerance is wide
        // because weights are floats.
        EXPECT_NEAR(PdfExport_MaxLineWidth(list), r.width, 1e-6) << r.weights.size();
    }
}

// The drawing is 4 by 2 inches, or 288 by 144 points, and the widest line adds 7.2 both ways,
// which gives the 295.2 by 151.2 expected in the MediaBox.
TEST_F(PdfExportTest, WithoutOptionsOnePageOfTheShownLayersAtTheDrawingsSize) {
    AddLine(Pt3D(0, 0, 0), Pt3D(4, 2, 0), 1, -0.1f);  // 7.2 points wide
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 1, 0), 2);
    SetVisible(2, false);
    zdtest::RecordingProgress progress;
    ASSERT_EQ(Export(TestOptions()), 1);
    ExpectPeersAccept();
    EXPECT_NE(pdf.find("/MediaBox [0 0 295.200000 151.200000]"), std::string::npos) << pdf;
    const std::vector<std::string> pages = PageContents();
    ASSERT_EQ(pages.size(), 1u);
    // " l" ends a line-to operator, so its count is the number of straight segments drawn on the
    // page.
    EXPECT_EQ(pdftest::Count(pages[0], " l\n"), 1) << pages[0];  // the hidden layer is not drawn
    // Exactly one end: a second one would close a progress display that the export did not open.
    EXPECT_EQ(progress.ends, 1);
    EXPECT_FALSE(DocLayers()->IsVisible(2));
}

// Every named sheet of DrawSize.ini, as the window's page set-up holds it: the page that fits
// the drawing is the sheet exactly, measured by poppler's pdfinfo (a 400.2 x 277.2 mm page for
// A3 Landscape was the drawing's extents), and the model stands on it as the page set-up
// places it: the line from the sheet's origin runs from the page's corner at the sheet's scale.
TEST_F(PdfExportTest, ANamedSheetIsThePageExactly) {
    REQUIRE_PEER(pdftest::HaveTool("pdfinfo"), "poppler's pdfinfo");
    IniFile sizes(zdtest::SourceDir() + "/data/Environ/DrawSize.ini", false);
    struct Sheet {
        std::string name;
        double width, height;  // inches
    };
    std::vector<Sheet> sheets;
    for (const bool metric : {true, false}) {
        const char* list = metric ? "_MetricDrawingSizes" : "_EnglishDrawingSizes";
        std::vector<std::string> names;
        sizes.GetSectionEntries(list, names);
        for (const std::string& n : names) {
            // The metric lists hold millimetres and the English ones inches. Everything is brought
            // to inches, which the page set-up takes.
            const double k = metric ? 1.0 / 25.4 : 1.0;
            sheets.push_back({n, k * sizes.GetDFLOAT(n.c_str(), "Width", 0), k * sizes.GetDFLOAT(n.c_str(), "Height", 0)});
        }
    }
    // Guards the loop below: with an ini file that was not found the lists would be empty and the
    // test would pass without exporting anything.
    ASSERT_EQ(sheets.size(), 20u);
    // ISO 216 and ANSI Y14.1 in millimetres and inches.
    const std::map<std::string, std::pair<double, double>> standard = {
        {"A4", {210 / 25.4, 297 / 25.4}}, {"A3 Landscape", {420 / 25.4, 297 / 25.4}},
        {"A0", {841 / 25.4, 1189 / 25.4}}, {"ANSI A", {8.5, 11}}, {"ANSI B Landscape", {17, 11}},
        {"ANSI E", {34, 44}}};
    AddLine(Pt3D(1, 2, 0), Pt3D(3, 2, 0), 1, -0.1f);
    WindowPageSetup setup;
    setup.origin = Pt3D(1, 2, 0);
    // At scale 0.5 the 2-inch line becomes 1 inch on the sheet, the 72 points looked for in the
    // content stream further down. Its start is the sheet's origin, hence 0 0.
    setup.SetScale(0.5);
    WindowPageSetup* before = gCurrentPageSetup;
    // The export finds the page set-up through this global. It points to a local here, so the
    // earlier value is put back at the end of the test.
    gCurrentPageSetup = &setup;
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        // The named standards check the sizes read from the ini file. The other sheets are
        // measured against their own ini values, which is what the export is held to.
        if (const auto it = standard.find(sheet.name); it != standard.end()) {
            EXPECT_NEAR(sheet.width, it->second.first, 1e-9);
            EXPECT_NEAR(sheet.height, it->second.second, 1e-9);
        }
        setup.SetSheetWidth(sheet.width);
        setup.SetSheetHeight(sheet.height);
        ASSERT_EQ(Export(TestOptions()), 1);
        const pdftest::ToolRun info = pdftest::RunTool("pdfinfo '" + target + "'");
        ASSERT_EQ(info.status, 0) << info.output;
        double w = 0, h = 0;
        const size_t at = info.output.find("Page size:");
        ASSERT_NE(at, std::string::npos) << info.output;
        // Both numbers must be read, or the comparison would run on the zeros set above.
        ASSERT_EQ(std::sscanf(info.output.c_str() + at, "Page size: %lf x %lf", &w, &h), 2) << info.output;
        EXPECT_NEAR(w, 72 * sheet.width, 0.01) << info.output;
        EXPECT_NEAR(h, 72 * sheet.height, 0.01) << info.output;
    }
    // pdf holds the last sheet of the loop by now. The line's place depends on origin and scale,
    // not on the sheet's size, so one sheet is enough.
    const std::vector<std::string> pages = PageContents();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("0.000000 0.000000 m\n72.000000 0.000000 l"), std::string::npos) << pages[0];
    // A sheet that follows the printer pages (no fixed size) leaves the page to the drawing.
    setup.SetSheetWidth(-8.0);
    // The page now comes from the extents: 2 inches and the 7.2-point line make 151.2 across. The
    // line has no height, so the empty side of 1000 points stands in and becomes 1007.2.
    ASSERT_EQ(Export(TestOptions()), 1);
    EXPECT_NE(pdf.find("/MediaBox [0 0 151.200000 1007.200000]"), std::string::npos) << pdf;
    gCurrentPageSetup = before;
}

TEST_F(PdfExportTest, NothingShownGivesOneEmptyPage) {
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 1, 0), 1);
    // The hidden line counts neither for the extents nor for the line width, so the page is the
    // bare 1000-point square. It still gets a content stream of its own.
    for (uint16_t n : {1, 2, 3})
        SetVisible(n, false);
    ASSERT_EQ(Export(TestOptions()), 1);
    ExpectPeersAccept();
    EXPECT_NE(pdf.find("/MediaBox [0 0 1000.000000 1000.000000]"), std::string::npos);
    EXPECT_EQ(PageContents().size(), 1u);
}

TEST_F(PdfExportTest, PagesDrawTheirLayersAndTheDocumentsLayersComeBack) {
    AddLine(Pt3D(0, 0, 0), Pt3D(2, 0, 0), 1);
    AddLine(Pt3D(0, 0, 0), Pt3D(0, 2, 0), 2);
    // This line and the next two lie on layer 1 but must stay off the page: one is not shown, one
    // is deleted and one belongs to a drawing view. Page one therefore counts a single segment
    // although layer 1 holds four lines.
    AddLine(Pt3D(0, 0, 0), Pt3D(2, 2, 0), 1)->Header.shown = 0;
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 2, 0), 1)->Header.deleted = 2;
    AddLine(Pt3D(0, 0, 0), Pt3D(2, 1, 0), 1)->Header.drawingViewId = 5;
    SetVisible(2, false);  // hidden, yet drawn where a page names it
    // Showing other layers for a page may move the current layer, so it is noted here and compared
    // after the export.
    const uint16_t current = DocLayers()->GetCurrentLayer();
    TestOptions o;
    o.pages = {{1}, {2}, {1, 2}};
    ASSERT_EQ(Export(o), 1);
    ExpectPeersAccept();
    const std::vector<std::string> pages = PageContents();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pdftest::Count(pages[0], " l\n"), 1) << pages[0];
    EXPECT_EQ(pdftest::Count(pages[1], " l\n"), 1) << pages[1];
    EXPECT_EQ(pdftest::Count(pages[2], " l\n"), 2) << pages[2];
    EXPECT_TRUE(DocLayers()->IsVisible(1));
    EXPECT_FALSE(DocLayers()->IsVisible(2));
    // Layer 3 stands on no page, so it is hidden throughout the export and must come back as well.
    EXPECT_TRUE(DocLayers()->IsVisible(3));
    EXPECT_EQ(DocLayers()->GetCurrentLayer(), current);
}

TEST_F(PdfExportTest, SelectionOnlyDrawsTheSelectedObjects) {
    // The highlight flag is set on the line itself, without going through the selection set.
    AddLine(Pt3D(0, 0, 0), Pt3D(2, 0, 0), 1)->SetHighlighted(1);
    AddLine(Pt3D(0, 0, 0), Pt3D(0, 2, 0), 1);
    TestOptions o;
    o.selectionOnly = true;
    ASSERT_EQ(Export(o), 1);
    const std::vector<std::string> pages = PageContents();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pdftest::Count(pages[0], " l\n"), 1);
}

TEST_F(PdfExportTest, PagesOfTheSelectionKeepItAndTheDocumentStaysUnmodified) {
    LineClass* first = AddLine(Pt3D(0, 0, 0), Pt3D(2, 0, 0), 1);
    LineClass* second = AddLine(Pt3D(0, 0, 0), Pt3D(0, 2, 0), 2);
    AddLine(Pt3D(0, 0, 0), Pt3D(2, 2, 0), 2);  // not selected
    gSelect->SelectEntity(first);
    gSelect->SelectEntity(second);
    // Cleared after the selecting, so that a set flag at the end can come from the export alone.
    SetDocumentModified(false);
    TestOptions o;
    o.selectionOnly = true;
    o.pages = {{1}, {2}};  // the first page hides layer 2, which deselects what is on it
    ASSERT_EQ(Export(o), 1);
    const std::vector<std::string> pages = PageContents();
    ASSERT_EQ(pages.size(), 2u);
    // Layer 2 holds two lines and one of them is selected. A count of 0 would mean the selection
    // was lost when page one hid the layer, and 2 that it was ignored.
    EXPECT_EQ(pdftest::Count(pages[0], " l\n"), 1) << pages[0];
    EXPECT_EQ(pdftest::Count(pages[1], " l\n"), 1) << pages[1];
    EXPECT_TRUE(first->IsHighlighted(255));
    EXPECT_TRUE(second->IsHighlighted(255));
    EXPECT_FALSE(IsDocumentModified());
}

TEST_F(PdfExportTest, TheDocumentIsAttachedAsACopyThatChangesNothing) {
    AddLine(Pt3D(0, 0, 0), Pt3D(3, 1, 0), 1);
    // The path is set but no file is written there. Saving the copy must not write to it, replace
    // it with the copy's path or clear the modified flag, which is set beforehand so that clearing
    // it would show.
    FILE_SetDocumentPath(dir.file("part.zd"));
    SetDocumentModified(true);
    TestOptions o;
    o.attachSource = true;
    ASSERT_EQ(Export(o), 1);
    ExpectPeersAccept();
    EXPECT_EQ(FILE_GetDocumentPath(), dir.file("part.zd"));
    EXPECT_TRUE(IsDocumentModified());
    EXPECT_FALSE(std::filesystem::exists(dir.file("part.zd")));
    // The skip comes after the checks that need no tool, so those still run where qpdf is missing.
    if (!pdftest::HaveTool("qpdf"))
        GTEST_SKIP() << "qpdf is not installed";
    const pdftest::ToolRun list = pdftest::RunTool("qpdf --list-attachments '" + target + "'");
    EXPECT_NE(list.output.find("Untitled.tv"), std::string::npos) << list.output;
    // The attachment is the document: the native reader opens it with its line.
    const std::string copy = dir.file("copy.tv");
    ASSERT_EQ(pdftest::RunTool("qpdf --show-attachment=Untitled.tv '" + target + "' > '" + copy + "'").status, 0);
    // Opening the copy replaces the document, so this comes last. One line is the copy's own; a
    // merge with the open document would give two.
    ASSERT_TRUE(FILE_OpenDocument(copy, false));
    ASSERT_EQ(DocEntities()->Count(), 1);
}

TEST_F(PdfExportTest, AFailedAttachmentIsLoggedAndTheNextOneEmbedded) {
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 1, 0), 1);
    ASSERT_TRUE(zdtest::WriteFileBytes(dir.file("notes.txt"), "notes\n"));
    // The attachment list shares the exporter with the test, which reads the call counts after the
    // export.
    auto good = std::make_shared<TextExporter>(true);
    auto bad = std::make_shared<TextExporter>(false);
    TestOptions o;
    // Two plain files and two exporters, with one of each kind failing. A failure stands before a
    // success in both pairs, so an export that stopped at the first error would miss the later
    // ones.
    o.attachments = {{dir.file("missing.txt"), nullptr}, {dir.file("notes.txt"), nullptr},
                     {"part.stl", bad}, {"part.sat", good}};
    std::vector<std::string> lines;
    LogManager::Instance().AddSink(new Log::Sink(new LogLines(&lines), new Log::LineFormatter));
    // Failed attachments do not fail the export: the result is still 1 and the file is complete.
    ASSERT_EQ(Export(o), 1);
    LogManager::Reset();
    ExpectPeersAccept();
    int failures = 0;
    for (const std::string& l : lines)
        failures += l.find("Error in file attaching") != std::string::npos;
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(good->calls, 1);
    EXPECT_EQ(bad->calls, 1);
    if (!pdftest::HaveTool("qpdf"))
        GTEST_SKIP() << "qpdf is not installed";
    const std::string list = pdftest::RunTool("qpdf --list-attachments '" + target + "'").output;
    EXPECT_NE(list.find("notes.txt"), std::string::npos) << list;
    EXPECT_NE(list.find("part.sat"), std::string::npos) << list;
    EXPECT_EQ(list.find("part.stl"), std::string::npos) << list;
    EXPECT_EQ(list.find("missing.txt"), std::string::npos) << list;
}

TEST_F(PdfExportTest, AnOrderErrorIsLoggedAndLeavesNoFileAndTheLayersAsTheyWere) {
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 1, 0), 1);
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 2, 0), 2);
    SetVisible(2, false);
    // A file already stands at the target, so the test can tell whether a failed export touches
    // it.
    ASSERT_TRUE(zdtest::WriteFileBytes(target, "earlier file"));
    const uint16_t current = DocLayers()->GetCurrentLayer();
    TestOptions o;
    // The page names the hidden layer, so both layers have been switched when the error comes and
    // there is something to put back.
    o.pages = {{2}};
    o.openResult = true;
    zdtest::RecordingProgress progress;
    std::vector<std::string> lines;
    LogManager::Instance().AddSink(new Log::Sink(new LogLines(&lines), new Log::LineFormatter));
    // Armed right before the call it is meant for, since it works once.
    PdfExport_ForceOrderErrorOnce();
    EXPECT_EQ(PdfExport_Write(spec, o), 0);
    LogManager::Reset();
    EXPECT_TRUE(Logged(lines, "Exception while creating PDF document"));
    EXPECT_TRUE(Logged(lines, "EndPage() must be called after BeginPage()"));
    EXPECT_EQ(zdtest::ReadFileBytes(target), "earlier file");
    EXPECT_FALSE(DocLayers()->IsVisible(2));
    EXPECT_TRUE(DocLayers()->IsVisible(1));
    EXPECT_EQ(DocLayers()->GetCurrentLayer(), current);
    // The progress must be closed on the failure path too, and nothing may be opened although
    // openResult is set.
    EXPECT_EQ(progress.ends, 1);
    EXPECT_TRUE(plat::OpenRequests().empty());
    // Only temporary files of the export's own are left: none.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
}

TEST_F(PdfExportTest, AMissingFolderAnswersZeroAndAFinishedFileIsOpened) {
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 1, 0), 1);
    TestOptions o;
    o.openResult = true;
    // The folder does not exist, so the file cannot be created. The export answers 0 and tells the
    // user through a message box.
    spec = FileSpec(dir.file("no/such/folder/out.pdf").c_str());
    EXPECT_EQ(PdfExport_Write(spec, o), 0);
    EXPECT_EQ(MessageBox_LastTitle(), "Error creating PDF file");
    EXPECT_TRUE(plat::OpenRequests().empty());
    // Back to the usual target, because Export reads its result from there.
    spec = FileSpec(target.c_str());
    ASSERT_EQ(Export(o), 1);
    ASSERT_EQ(plat::OpenRequests().size(), 1u);
    EXPECT_EQ(plat::OpenRequests()[0], target);
}

TEST_F(PdfExportTest, ThePagesShowTheirLinesWhereTheViewShowsThem) {
    if (!pdftest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is not installed";
    // Layer 1 the rising diagonal of a 4-inch square, layer 2 the falling one; on Letter the
    // square scales by 612 / 288 and is centred upwards.
    AddLine(Pt3D(0, 0, 0), Pt3D(4, 4, 0), 1, -0.05f);
    // The widths of 0.05 inch are 3.6 points, wide enough to be found in the rendered page.
    AddLine(Pt3D(0, 4, 0), Pt3D(4, 0, 0), 2, -0.05f);
    TestOptions o;
    o.pages = {{1}, {2}};
    PdfPageFormat letter;
    letter.fitToDrawing = 0;
    letter.width = 8.5;
    letter.height = 11;
    // One format for each of the two pages.
    o.formats = {letter, letter};
    o.unit = kPdfUnitInches;
    ASSERT_EQ(Export(o), 1);
    ExpectPeersAccept();
    // Letter is 612 x 792 points exactly, whatever the lines' width.
    const double s = 612.0 / 288.0, oy = (792.0 - 612.0) / 2;
    // The darkest sample around the page point of a model point.
    const auto darkest = [&](const pdftest::Raster& r, double x, double y) {
        // Inches become points, are scaled, and are moved up by the centring. With s = 2.125 and
        // oy = 90 the model point (1, 1) lands at (153, 243) and (1, 3) at (153, 549).
        const double px = x * 72 * s, py = y * 72 * s + oy;
        int v = 255;
        // A window of 7 by 7 samples allows for soft edges and for a small shift of the stroke.
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy)
                v = std::min(v, r.At(px + dx, py + dy));
        return v;
    };
    for (int page = 1; page <= 2; ++page) {
        pdftest::Raster r;
        ASSERT_TRUE(pdftest::RenderPage(target, dir.file("page" + std::to_string(page)), false, r, page));
        EXPECT_NEAR(r.width, 612, 1.0);
        EXPECT_NEAR(r.height, 792, 1.0);
        // At x = 1 the rising diagonal passes y = 1 and the falling one y = 4 - 1 = 3. So one spot
        // is dark and the other blank on page one, and the other way round on page two.
        const int rising = darkest(r, 1, 1), falling = darkest(r, 1, 3);
        EXPECT_LT(page == 1 ? rising : falling, 100) << page;
        EXPECT_GT(page == 1 ? falling : rising, 200) << page;
    }
}

TEST_F(PdfExportTest, AStackedFractionsBarIsOnThePageBetweenItsNumbers) {
    if (!pdftest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is not installed";
    // The 4-inch square of the page test above holds a horizontal dimension of 1.375 written
    // 1 3/8 with its numbers stacked.
    AddLine(Pt3D(0, 0, 0), Pt3D(4, 4, 0), 1, -0.05f);
    // A line of no length on a corner of the square; it leaves the extents at 4 by 4 inches.
    AddLine(Pt3D(0, 4, 0), Pt3D(0, 4, 0), 1, -0.05f);
    DimStdDef record;
    DimStdDef::InitForStandard(&record, 1);
    auto* d = new HVPDim(&record);
    d->Header.subtype = kDimHorizontal;
    d->Header.layer = 1;
    d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    // The first two points lie 2.375 - 1 = 1.375 apart along the horizontal, which is 1 3/8.
    const Pt3D points[3] = {Pt3D(1, 2.5, 0), Pt3D(2.375, 2.5, 0), Pt3D(1.7, 3.2, 0)};
    d->AssignPts(points, 3);
    HVPDim::UpdateExtensions(*d);
    d->SetDecimals(4);
    d->SetStackedFraction(true);
    // The parts are built from the points and settings, so this comes after them and before
    // anything reads a part or the bar.
    ASSERT_EQ(d->Changed(), 1);
    DocEntities()->Add(d);
    SetExtentsStale(1);
    // Makes sure the dimension really is a stacked 3 over 8; otherwise the samples below would say
    // nothing about the bar.
    ASSERT_STREQ(d->GetPart(kDimPartNumerator)->text, "3");
    ASSERT_STREQ(d->GetPart(kDimPartDenominator)->text, "8");
    Pt3D bar[2];
    ASSERT_TRUE(d->FractionBar(bar));
    Pt3D num[5], den[5];
    ASSERT_TRUE(d->GetPart(kDimPartNumerator)->ComputeLayout(num));
    ASSERT_TRUE(d->GetPart(kDimPartDenominator)->ComputeLayout(den));
    TestOptions o;
    o.pages = {{1}};
    PdfPageFormat letter;
    letter.fitToDrawing = 0;
    letter.width = 8.5;
    letter.height = 11;
    o.formats = {letter};
    o.unit = kPdfUnitInches;
    ASSERT_EQ(Export(o), 1);
    ExpectPeersAccept();
    pdftest::Raster r;
    ASSERT_TRUE(pdftest::RenderPage(target, dir.file("fraction"), false, r, 1));
    const double s = 612.0 / 288.0, line = 3.6, oy = (792.0 - 612.0) / 2;
    const auto at = [&](double x, double y) {
        return r.At(x * 72 * s + line / 2, y * 72 * s + oy + line / 2);
    };
    // Dark along the bar's middle, from one end to the other, where no digit stands.
    const double y = bar[0].y;
    // The bar lies under the numerator's lower corners, 0 and 3, and above the denominator's upper
    // corners, 1 and 2. Samples along it therefore cannot hit a digit and pass by mistake.
    EXPECT_LT(y, std::min(num[0].y, num[3].y));
    EXPECT_GT(y, std::max(den[1].y, den[2].y));
    int dark = 0, samples = 0;
    // Eight places from 0.15 to 0.85 of the length. The limit is a little above 0.85 because
    // repeated adding of 0.1 is not exact and could drop the last one.
    for (double t = 0.15; t <= 0.851; t += 0.1) {
        const double x = bar[0].x + (bar[1].x - bar[0].x) * t;
        int v = 255;
        // Searches 1.5 points to either side in half-point steps, since a thin bar may fall
        // between samples. Dividing by 72 x s turns page points back into model inches.
        for (double dy = -1.5 / (72 * s); dy <= 1.5 / (72 * s); dy += 0.5 / (72 * s))
            v = std::min(v, at(x, y + dy));
        dark += v < 128 ? 1 : 0;
        ++samples;
    }
    EXPECT_EQ(dark, samples) << "the bar is drawn over its whole length";
    // Past its ends the gap between the numbers is empty.
    const double past = 4.0 / (72 * s);
    // Four points past the end the page must be blank, so the dark samples come from a bar with an
    // end and not from a line running on.
    EXPECT_GT(at(bar[1].x + past, y), 200);
}

// A text's font size is its height on the page in points, as the page maps the model: 0.25 inch
// is 18 points on a page of the drawing's size and 18 x 612 / 288 on a Letter page that scales the
// 4-inch drawing up, however the view was zoomed before the export.
TEST_F(PdfExportTest, ATextsSizeIsItsHeightOnThePage) {
    // The diagonal sets the drawing to 4 by 4 inches, which fixes the scale of the Letter page at
    // 612 / 288 = 2.125.
    AddLine(Pt3D(0, 0, 0), Pt3D(4, 4, 0), 1);
    auto* text = new TextClass(Pt3D(1, 1, 0), "Size");
    text->Header.layer = 1;
    text->SetHeight(0.25, true);
    // Called after the height is set and before the extents are marked stale, so both use the text
    // at its new size.
    text->Changed();
    DocEntities()->Add(text);
    SetExtentsStale(1);
    PdfPageFormat letter;
    letter.fitToDrawing = 0;
    letter.width = 8.5;
    letter.height = 11;
    struct Case {
        const char* what;
        std::vector<PdfPageFormat> formats;
        double points;
    };
    // Without a format the page takes the drawing's size at scale 1 and 0.25 x 72 = 18 points
    // stay; on Letter they become 18 x 2.125 = 38.25.
    const Case cases[] = {{"the drawing's size", {}, 18.0}, {"Letter", {letter}, 18.0 * 612 / 288}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestOptions o;
        o.pages = {{1}};
        o.formats = c.formats;
        o.unit = kPdfUnitInches;
        ASSERT_EQ(Export(o), 1);
        ExpectPeersAccept();
        // The one page's content (the other streams are the embedded fonts').
        std::string page;
        for (const std::string& content : PageContents())
            if (content.find(" Tf\n") != std::string::npos)
                page = content;
        const size_t at = page.find(" Tf\n");
        ASSERT_NE(at, std::string::npos);
        // With a single font operator there is no doubt which size belongs to the text.
        EXPECT_EQ(pdftest::Count(page, " Tf\n"), 1);
        // The size is the operand right before " Tf". In "/F1 18.0 Tf" the search back from the
        // character before that blank finds the one in front of 18.0, and the cut between the two
        // gives the number.
        const size_t from = page.rfind(' ', at - 1);
        EXPECT_NEAR(std::stod(page.substr(from + 1, at - from - 1)), c.points, 0.6) << page;
    }
}

}  // namespace
